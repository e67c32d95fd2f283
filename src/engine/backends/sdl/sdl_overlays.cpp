/*
 * Draws one timed notice over the finished frame as text on a dark rounded box, and tells the loop
 * when that picture will change. A new notice marks the content changed and asks for a redraw;
 * after that the alpha, worked out from the time left, is all that differs. Damage is judged
 * against the look and box recorded by the last draw, so it has to be asked for before drawing
 * again. The text is rendered once and kept as a texture until its key changes.
 */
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
// Larger than any real wait, so it drops out when the loop takes the minimum.
constexpr double kNeverChanges = 1e9;

constexpr int kCornerSegments = 6;

void freeSlot(SDL_Texture*& t) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
}

}  // namespace

void fillRoundedRect(SDL_Renderer* renderer, SDL_FRect rect, float radius, SDL_Color color) {
    // At most half the shorter side: a 100 by 20 box asked for 16 gets 10.
    radius = std::max(0.0f, std::min({radius, rect.w / 2, rect.h / 2}));
    const SDL_FPoint centres[4] = {{rect.x + rect.w - radius, rect.y + radius},
                                   {rect.x + radius, rect.y + radius},
                                   {rect.x + radius, rect.y + rect.h - radius},
                                   {rect.x + rect.w - radius, rect.y + rect.h - radius}};
    std::vector<SDL_Vertex> v;
    v.push_back({{rect.x + rect.w / 2, rect.y + rect.h / 2}, color, {0, 0}});
    constexpr float kQuarter = 1.5707963f;
    // Corners run top right, top left, bottom left, bottom right, matching centres; sine is
    // subtracted because y grows downwards.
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
    // A fan round the centre vertex 0. With 28 ring points the last triangle is 0, 28, 1, which
    // closes the outline.
    for (int i = 0; i < ring; ++i) {
        idx.push_back(0);
        idx.push_back(1 + i);
        idx.push_back(1 + (i + 1) % ring);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

// SDL destroys a renderer's textures with it, so they must go first; slots already released are
// null here.
SdlOverlays::~SdlOverlays() {
    releaseTextures();
}

void SdlOverlays::releaseTextures() {
    for (CachedText* slot : {&noticeText_}) {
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

// The size is cut to whole units in the key, so 17.2 and 17.9 share a picture. A failed render
// leaves no texture, and the next call tries again.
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

void SdlOverlays::draw(SDL_Renderer* renderer, SdlText& text, SDL_Rect area, double now,
                       const SDL_Rect* clip) {
    // Recorded before the clip test, so a draw that misses the clip still counts as drawn.
    drawn_ = lookAt(now);
    contentChanged_ = false;
    if (!hasNotice(now)) noticeBox_ = SDL_Rect{};
    SDL_Rect inside = area;
    if (clip && SDL_IntersectRect(&area, clip, &inside) == SDL_FALSE) return;
    SDL_RenderSetClipRect(renderer, &inside);
    if (hasNotice(now)) drawNotice(renderer, text, area, now);
    SDL_RenderSetClipRect(renderer, nullptr);
}

std::optional<SDL_Rect> SdlOverlays::damage(double now) const {
    if (contentChanged_) return std::nullopt;
    // Once a notice ends its alpha is 0, unlike the last drawn one, so its old box is returned to
    // be wiped.
    return lookAt(now) != drawn_ ? noticeBox_ : SDL_Rect{};
}

Uint8 SdlOverlays::noticeAlpha(double now) const {
    if (!hasNotice(now)) return 0;
    // With 0.15 s left the ratio is 0.5 and the alpha 127.
    return static_cast<Uint8>(255.0 * std::clamp((noticeUntil_ - now) / kNoticeFadeSeconds, 0.0, 1.0));
}

SdlOverlays::Look SdlOverlays::lookAt(double now) const {
    return {noticeAlpha(now)};
}

// With 2 s left this gives 1.7; with 0.2 s left it gives 0, which the loop takes as one animation
// interval.
double SdlOverlays::secondsUntilChange(double now) const {
    double soonest = kNeverChanges;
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
    // For x 10.4 and width 50.2, x0 is 9 and the right edge 62, so the width is 53.
    noticeBox_ = SDL_Rect{x0, y0, static_cast<int>(std::ceil(box.x + box.w)) + 1 - x0,
                          static_cast<int>(std::ceil(box.y + box.h)) + 1 - y0};
    // The box stays slightly see-through: alpha 255 gives 220, and 127 gives 109.
    fillRoundedRect(r, box, pad, SDL_Color{20, 20, 20, static_cast<Uint8>(alpha * 220 / 255)});
    SDL_Rect at{static_cast<int>(box.x + pad), static_cast<int>(box.y + pad), t.w, t.h};
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    // The cached texture keeps its last alpha, so it is set at each draw.
    SDL_SetTextureAlphaMod(t.texture, alpha);
    SDL_RenderCopy(r, t.texture, nullptr, &at);
}

}  // namespace eng
