#include "engine/backends/sdl/sdl_overlays.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backends/sdl/notice_placement.h"
#include "engine/backends/sdl/sdl_text.h"
#include "engine/backends/sdl/text_layout.h"
#include "engine/core/redraw.h"

namespace eng {

namespace {

constexpr double kNoticeFadeSeconds = 0.3;
constexpr double kCaretPeriod = 1.0;  ///< the caret shows for kCaretOn of every period
constexpr double kCaretOn = 0.6;
constexpr double kNeverChanges = 1e9;

bool caretShown(double now) {
    return std::fmod(now, kCaretPeriod) < kCaretOn;
}
constexpr int kCornerSegments = 6;

void freeSlot(SDL_Texture*& t) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
}

}  // namespace

void fillRoundedRect(SDL_Renderer* renderer, SDL_FRect rect, float radius, SDL_Color color) {
    radius = std::max(0.0f, std::min({radius, rect.w / 2, rect.h / 2}));
    const SDL_FPoint centres[4] = {{rect.x + rect.w - radius, rect.y + radius},
                                   {rect.x + radius, rect.y + radius},
                                   {rect.x + radius, rect.y + rect.h - radius},
                                   {rect.x + rect.w - radius, rect.y + rect.h - radius}};
    std::vector<SDL_Vertex> v;
    v.push_back({{rect.x + rect.w / 2, rect.y + rect.h / 2}, color, {0, 0}});
    constexpr float kQuarter = 1.5707963f;
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= kCornerSegments; ++s) {
            float angle = kQuarter * static_cast<float>(corner) +
                          kQuarter * static_cast<float>(s) / static_cast<float>(kCornerSegments);
            SDL_FPoint p{centres[corner].x + radius * std::cos(angle),
                         centres[corner].y - radius * std::sin(angle)};
            v.push_back({p, color, {0, 0}});
        }
    }
    std::vector<int> idx;
    int ring = static_cast<int>(v.size()) - 1;
    for (int i = 0; i < ring; ++i) {
        idx.push_back(0);
        idx.push_back(1 + i);
        idx.push_back(1 + (i + 1) % ring);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

SdlOverlays::~SdlOverlays() {
    releaseTextures();
}

void SdlOverlays::releaseTextures() {
    for (CachedText* slot : {&noticeText_, &titleText_, &valueText_, &hintText_}) {
        freeSlot(slot->texture);
        slot->key.clear();
    }
}

void SdlOverlays::showNotice(std::string text, double until) {
    contentChanged_ = true;
    redraw::request();
    notice_ = std::move(text);
    noticeUntil_ = until;
}

void SdlOverlays::openPrompt(std::string title, std::string initial,
                             std::function<void(std::optional<std::string>)> done) {
    contentChanged_ = true;
    redraw::request();
    while (utf8Length(initial) > kPromptMaxChars) popUtf8Char(initial);
    prompt_ = Prompt{std::move(title), std::move(initial), {}, std::move(done)};
    imeRect_ = SDL_Rect{};
}

void SdlOverlays::promptInsert(const char* utf8) {
    contentChanged_ = true;
    redraw::request();
    if (!prompt_) return;
    prompt_->composition.clear();
    std::string_view in(utf8);
    for (std::size_t i = 0; i < in.size();) {
        auto len = static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(in[i])));
        if (utf8Length(prompt_->value) >= kPromptMaxChars) break;
        if (static_cast<unsigned char>(in[i]) >= 0x20) prompt_->value.append(in.substr(i, len));
        i += len;
    }
}

void SdlOverlays::promptComposition(const char* utf8) {
    contentChanged_ = true;
    redraw::request();
    if (prompt_) prompt_->composition = utf8;
}

void SdlOverlays::promptErase() {
    contentChanged_ = true;
    redraw::request();
    if (prompt_ && prompt_->composition.empty()) popUtf8Char(prompt_->value);
}

void SdlOverlays::promptConfirm() {
    if (!prompt_ || prompt_->value.empty()) return;
    close(prompt_->value);
}

void SdlOverlays::promptCancel() {
    close(std::nullopt);
}

void SdlOverlays::close(std::optional<std::string> result) {
    contentChanged_ = true;
    redraw::request();
    if (!prompt_) return;
    auto done = std::move(prompt_->done);
    prompt_.reset();
    SDL_StopTextInput();
    if (done) done(std::move(result));
}

SdlOverlays::CachedText& SdlOverlays::textPicture(CachedText& slot, SDL_Renderer* r, SdlText& text,
                                                  const std::string& s, float size, int wrapWidth) {
    std::string key =
        s + '\x1f' + std::to_string(static_cast<int>(size)) + '\x1f' + std::to_string(wrapWidth);
    if (slot.key == key && (slot.texture || s.empty())) return slot;
    freeSlot(slot.texture);
    slot.key = key;
    slot.w = slot.h = 0;
    RenderedText out =
        text.render(s, size, {static_cast<float>(wrapWidth), 0}, HAlign::Center, VAlign::Center);
    if (out.surface) {
        slot.texture = SDL_CreateTextureFromSurface(r, out.surface);
        slot.w = out.surface->w;
        slot.h = out.surface->h;
        SDL_FreeSurface(out.surface);
    }
    return slot;
}

void SdlOverlays::draw(SDL_Renderer* renderer, SdlText& text, SDL_Rect area, double now, float pixelsPerUnit,
                       const SDL_Rect* clip) {
    drawn_ = lookAt(now);
    contentChanged_ = false;
    if (!hasNotice(now)) noticeBox_ = SDL_Rect{};
    SDL_Rect inside = area;
    if (clip && SDL_IntersectRect(&area, clip, &inside) == SDL_FALSE) return;
    SDL_RenderSetClipRect(renderer, &inside);
    if (prompt_) drawPrompt(renderer, text, area, now, pixelsPerUnit);
    if (hasNotice(now)) drawNotice(renderer, text, area, now);
    SDL_RenderSetClipRect(renderer, nullptr);
}

std::optional<SDL_Rect> SdlOverlays::damage(double now) const {
    if (prompt_ || contentChanged_) return std::nullopt;
    return lookAt(now) != drawn_ ? noticeBox_ : SDL_Rect{};
}

Uint8 SdlOverlays::noticeAlpha(double now) const {
    if (!hasNotice(now)) return 0;
    return static_cast<Uint8>(255.0 * std::clamp((noticeUntil_ - now) / kNoticeFadeSeconds, 0.0, 1.0));
}

SdlOverlays::Look SdlOverlays::lookAt(double now) const {
    return {prompt_.has_value() && caretShown(now), noticeAlpha(now)};
}

double SdlOverlays::secondsUntilChange(double now) const {
    double soonest = kNeverChanges;
    if (prompt_) {
        const double phase = std::fmod(now, kCaretPeriod);
        soonest = phase < kCaretOn ? kCaretOn - phase : kCaretPeriod - phase;
    }
    if (hasNotice(now)) {
        const double left = noticeUntil_ - now;
        // Still until its fade begins, then every frame.
        soonest = std::min(soonest, left > kNoticeFadeSeconds ? left - kNoticeFadeSeconds : 0.0);
    }
    return soonest;
}

void SdlOverlays::drawNotice(SDL_Renderer* r, SdlText& text, SDL_Rect area, double now) {
    const Uint8 alpha = noticeAlpha(now);
    const NoticeText look = noticeText(area);
    CachedText& t = textPicture(noticeText_, r, text, notice_, look.size, look.wrapWidth);
    if (!t.texture) return;
    const float pad = noticePadding(area);
    const SDL_FRect box = noticeBox(area, t.w, t.h);
    // Rounded outwards, a pixel to spare for the rounded corners' blending.
    const int x0 = static_cast<int>(std::floor(box.x)) - 1, y0 = static_cast<int>(std::floor(box.y)) - 1;
    noticeBox_ = SDL_Rect{x0, y0, static_cast<int>(std::ceil(box.x + box.w)) + 1 - x0,
                          static_cast<int>(std::ceil(box.y + box.h)) + 1 - y0};
    fillRoundedRect(r, box, pad, SDL_Color{20, 20, 20, static_cast<Uint8>(alpha * 220 / 255)});
    SDL_Rect at{static_cast<int>(box.x + pad), static_cast<int>(box.y + pad), t.w, t.h};
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.texture, alpha);
    SDL_RenderCopy(r, t.texture, nullptr, &at);
}

void SdlOverlays::drawPrompt(SDL_Renderer* r, SdlText& text, SDL_Rect area, double now, float pixelsPerUnit) {
    float unit = static_cast<float>(area.w) / 20.0f;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 150);
    SDL_RenderFillRect(r, &area);

    SDL_FRect panel{area.x + area.w * 0.08f, area.y + area.h / 2.0f - unit * 3.2f, area.w * 0.84f,
                    unit * 6.4f};
    fillRoundedRect(r, panel, unit * 0.6f, SDL_Color{34, 30, 28, 240});

    auto blit = [r](CachedText& t, float cx, float top, SDL_Color tint) {
        if (!t.texture) return;
        SDL_Rect at{static_cast<int>(cx - t.w / 2.0f), static_cast<int>(top), t.w, t.h};
        SDL_SetTextureColorMod(t.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t.texture, tint.a);
        SDL_RenderCopy(r, t.texture, nullptr, &at);
    };
    float cx = panel.x + panel.w / 2;
    blit(textPicture(titleText_, r, text, prompt_->title, unit, 0), cx, panel.y + unit * 0.6f,
         {255, 255, 255, 255});

    SDL_FRect field{panel.x + unit * 0.8f, panel.y + unit * 2.1f, panel.w - unit * 1.6f, unit * 1.8f};
    fillRoundedRect(r, field, unit * 0.3f, SDL_Color{250, 246, 236, 255});
    std::string shown = prompt_->value + prompt_->composition;
    CachedText& value = textPicture(valueText_, r, text, shown, unit * 0.95f, 0);
    float textTop = field.y + (field.h - static_cast<float>(std::max(value.h, 1))) / 2;
    blit(value, field.x + field.w / 2, textTop, {40, 30, 20, 255});
    // A blinking caret after the text.
    if (caretShown(now)) {
        float caretX = field.x + field.w / 2 + static_cast<float>(value.w) / 2 + unit * 0.1f;
        SDL_FRect caret{caretX, field.y + unit * 0.35f, std::max(1.0f, unit * 0.08f), field.h - unit * 0.7f};
        SDL_SetRenderDrawColor(r, 40, 30, 20, 255);
        SDL_RenderFillRectF(r, &caret);
    }
    if (!promptHint_.empty())
        blit(textPicture(hintText_, r, text, promptHint_, unit * 0.7f, 0), cx, panel.y + unit * 4.6f,
             {200, 200, 200, 255});

    if (pixelsPerUnit > 0) {
        SDL_Rect ime{static_cast<int>(field.x / pixelsPerUnit), static_cast<int>(field.y / pixelsPerUnit),
                     static_cast<int>(field.w / pixelsPerUnit), static_cast<int>(field.h / pixelsPerUnit)};
        // Told only on change: the IME repositions its candidate window each time.
        if (ime.x != imeRect_.x || ime.y != imeRect_.y || ime.w != imeRect_.w || ime.h != imeRect_.h) {
            imeRect_ = ime;
            SDL_SetTextInputRect(&ime);
        }
    }
}

}  // namespace eng
