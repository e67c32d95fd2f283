/*
 * Measures, wraps and draws text with one SDL_ttf face onto an ARGB surface. measure(), extent()
 * and render() get the face through font(), which opens it at the first need and sets it to the
 * size asked for. That size is state shared by all texts, so line metrics must be read from the
 * face only after font() has run for the same size. Without a face, widths and line heights are
 * worked out from the pixel size alone, so layout still gets numbers while nothing is drawn.
 */
#include "engine/backends/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backends/sdl/system_font.h"
#include "engine/backends/sdl/text_layout.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// Rounds to the nearest whole pixel and never below 1: 17.5 gives 18, 0.3 gives 1.
int pixelSizeOf(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

// Without a face: half the size per ASCII character, the full size per other one.
float fallbackWidth(std::string_view line, float size) {
    // At size 20, two ASCII letters and one Chinese character give 10 + 10 + 20 = 40. The loop
    // ends only because each step moves on by at least one byte.
    float w = 0;
    for (std::size_t i = 0; i < line.size();) {
        auto len = static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(line[i])));
        w += len == 1 ? size / 2 : size;
        i += len;
    }
    return w;
}

// `free` is negative when the text is larger than its box: -7 gives -3 centred and -7 at the end,
// so the blit cuts the overhang.
int alignedOffset(int free, int align) {  // align: 0 start, 1 centre, 2 end
    if (align == 0) return 0;
    return align == 1 ? free / 2 : free;
}

}  // namespace

SdlText::SdlText(std::string fontPath)
    : path_(fontPath.empty() ? findFontFile(kDefaultFontFamily, "zh-cn") : std::move(fontPath)) {
    if (path_.empty()) logf("sdl: fontconfig knows no face of %s nor any Chinese face", kDefaultFontFamily);
}

SdlText::SdlText(std::future<std::string> lookup) : lookup_(std::move(lookup)) {}

const std::string& SdlText::path() {
    // get() waits for the search and leaves the future invalid, so this branch runs once and later
    // calls return path_ directly.
    if (lookup_.valid()) {
        path_ = lookup_.get();
        if (path_.empty())
            logf("sdl: fontconfig knows no face of %s nor any Chinese face", kDefaultFontFamily);
    }
    return path_;
}

SdlText::~SdlText() {
    if (face_) TTF_CloseFont(face_);
}

// Clearing warned_ lets the new file be tried even if the last one failed to open, and dropping
// lookup_ keeps path() from overwriting the new path with the search's result.
void SdlText::useFace(std::string fontPath) {
    if (face_) TTF_CloseFont(face_);
    face_ = nullptr;
    facePixels_ = 0;
    warned_ = false;
    lookup_ = {};
    path_ = std::move(fontPath);
}

TTF_Font* SdlText::font(float pixelSize) {
    const int px = pixelSizeOf(pixelSize);
    if (!face_) {
        // After a failed open, warned_ stops every later text from trying and logging the same
        // file again.
        if (path().empty() || warned_) return nullptr;
        face_ = TTF_OpenFont(path_.c_str(), px);
        if (!face_) {
            logf("sdl: cannot open the font %s: %s", path_.c_str(), TTF_GetError());
            warned_ = true;
            return nullptr;
        }
        facePixels_ = px;
    }
    if (px != facePixels_) {
        // On failure facePixels_ keeps the old size, so the next text tries to set it again.
        if (TTF_SetFontSize(face_, px) != 0) return nullptr;
        facePixels_ = px;
    }
    return face_;
}

float SdlText::measure(std::string_view line, float pixelSize) {
    TTF_Font* f = font(pixelSize);
    if (!f) return fallbackWidth(line, pixelSize);
    if (line.empty()) return 0;
    // A string_view need not end in a zero byte, which SDL_ttf needs.
    std::string copy(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, copy.c_str(), &w, &h) != 0) return fallbackWidth(line, pixelSize);
    return static_cast<float>(w);
}

Size SdlText::extent(std::string_view text, float pixelSize, float wrapWidth) {
    TTF_Font* f = font(pixelSize);
    auto measureLine = [&](std::string_view s) { return measure(s, pixelSize); };
    const std::vector<std::string> lines = breakLines(text, wrapWidth, measureLine);
    const float lineSkip = f ? static_cast<float>(TTF_FontLineSkip(f)) : pixelSize * 1.25f;
    const float lineHeight = f ? static_cast<float>(TTF_FontHeight(f)) : pixelSize * 1.25f;
    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, measureLine(l));
    // Three lines with a skip of 24 and a height of 22 need 2 · 24 + 22 = 70. The subtraction is
    // unsigned and counts on breakLines() giving at least one line.
    return {widest, lineSkip * static_cast<float>(lines.size() - 1) + lineHeight};
}

RenderedText SdlText::render(std::string_view text, float pixelSize, Size box, HAlign h, VAlign v) {
    TTF_Font* f = font(pixelSize);
    auto measureLine = [&](std::string_view s) { return measure(s, pixelSize); };
    std::vector<std::string> lines = breakLines(text, box.width, measureLine);

    float lineSkip = f ? static_cast<float>(TTF_FontLineSkip(f)) : pixelSize * 1.25f;
    float lineHeight = f ? static_cast<float>(TTF_FontHeight(f)) : pixelSize * 1.25f;
    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, measureLine(l));
    float textHeight = lineSkip * static_cast<float>(lines.size() - 1) + lineHeight;

    RenderedText out;
    out.size = {box.width > 0 ? box.width : std::ceil(widest), box.height > 0 ? box.height : textHeight};
    // Rounded up so that a fractional size is not cut: 100.5 gets 101 pixels, while out.size stays
    // 100.5.
    int W = static_cast<int>(std::ceil(out.size.width));
    int H = static_cast<int>(std::ceil(out.size.height));
    // The size is already set here, so the caller can lay out a text that has no surface.
    if (!f || widest <= 0 || W <= 0 || H <= 0) return out;

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return out;
    // Transparent white, so that blending glyph edges leaves no dark fringe.
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 255, 255, 255, 0));

    int hAlign = h == HAlign::Left ? 0 : (h == HAlign::Center ? 1 : 2);
    int vAlign = v == VAlign::Top ? 0 : (v == VAlign::Center ? 1 : 2);
    int y = alignedOffset(H - static_cast<int>(std::lround(textHeight)), vAlign);
    const SDL_Color white{255, 255, 255, 255};
    for (const auto& line : lines) {
        // A blank line draws nothing, but y still moves down by one skip below.
        if (!line.empty()) {
            if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, line.c_str(), white)) {
                SDL_Rect at{alignedOffset(W - glyphs->w, hAlign), y, glyphs->w, glyphs->h};
                // Blended rather than copied, so the clear pixels of one line's surface do not
                // wipe out glyph parts of the line above where the two overlap.
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(glyphs, nullptr, target, &at);
                SDL_FreeSurface(glyphs);
            }
        }
        y += static_cast<int>(std::lround(lineSkip));
    }
    out.surface = target;
    return out;
}

}  // namespace eng
