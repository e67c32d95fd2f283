/*
 * Answers the questions a running program puts to its backend with computed values alone: texture
 * sizes, music state and quad counts. Loaded pictures and rendered text both become textures
 * holding a name and a size, without pixels. The music methods append to one log and keep a
 * playing flag beside it; resuming reads the log back to set that flag. Rendering sends a counting
 * context through the scene, which tests each quad against the innermost clip, and then copies the
 * totals into the backend.
 */
#include "engine/backends/headless/headless_backend.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "engine/core/node.h"
#include "engine/core/render_context.h"

namespace eng {
namespace {

class HeadlessTexture final : public Texture {
  public:
    HeadlessTexture(std::string path, Size size, bool placeholder)
        : Texture(std::move(path), size, placeholder) {}
};

/// Counts what would be drawn; a quad wholly outside the clip is not drawn.
class CountingContext final : public RenderContext {
  public:
    void drawTexture(const Texture&, const Rect&, const Quad& quad, Color4, Blend) override {
        if (visible(quad)) ++textured;
    }
    void drawSolid(const Quad& quad, Color4) override {
        if (visible(quad)) ++solid;
    }
    void pushClip(const Rect& windowRect) override {
        Rect clip = windowRect;
        // Each pushed clip is cut by the one below it, so the top entry already holds the effect
        // of the whole stack and visible() tests that one alone.
        if (!clips_.empty()) clip = intersect(clips_.back(), windowRect);
        clips_.push_back(clip);
    }
    void popClip() override {
        if (!clips_.empty()) clips_.pop_back();
    }

    int textured = 0;
    int solid = 0;

  private:
    static Rect intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.minX(), b.minX());
        const float y0 = std::max(a.minY(), b.minY());
        const float x1 = std::min(a.maxX(), b.maxX());
        const float y1 = std::min(a.maxY(), b.maxY());
        // Clips that do not meet, such as x 0..10 and 20..30, give x1 - x0 = -10; the width is
        // held at 0.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    [[nodiscard]] bool visible(const Quad& q) const {
        if (clips_.empty()) return true;
        const Rect& clip = clips_.back();
        // The corners may come rotated, so the test uses their bounding box: a slanted quad whose
        // box reaches into the clip counts even if its shape misses it.
        const float minX = std::min({q.bl.x, q.br.x, q.tr.x, q.tl.x});
        const float maxX = std::max({q.bl.x, q.br.x, q.tr.x, q.tl.x});
        const float minY = std::min({q.bl.y, q.br.y, q.tr.y, q.tl.y});
        const float maxY = std::max({q.bl.y, q.br.y, q.tr.y, q.tl.y});
        // Strict comparisons: a quad that only touches the clip's edge is not counted.
        return maxX > clip.minX() && minX < clip.maxX() && maxY > clip.minY() && minY < clip.maxY();
    }
    std::vector<Rect> clips_;
};

/// Width of one code point under the measuring rule: half the size for ASCII, the full size otherwise.
float advanceOf(unsigned char lead, float size) {
    return lead < 0x80 ? size * 0.5f : size;
}

/// The lines of `text` as lists of per-character widths, wrapped at `wrapWidth` when it is positive.
std::vector<float> lineWidths(std::string_view text, float size, float wrapWidth) {
    // Starts with one line, so empty text still measures one line high and the caller's
    // max_element has an element to find.
    std::vector<float> widths{0.0f};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte of the code point already counted
        if (byte == '\n') {
            widths.push_back(0.0f);
            continue;
        }
        const float advance = advanceOf(byte, size);
        // Wraps between any two characters, not at words. At size 20 and width 50, five ASCII
        // characters of 10 fit and the sixth starts a line. A character wider than the box stays
        // on its empty line.
        if (wrapWidth > 0.0f && widths.back() > 0.0f && widths.back() + advance > wrapWidth)
            widths.push_back(0.0f);
        widths.back() += advance;
    }
    return widths;
}

}  // namespace

TexturePtr HeadlessBackend::loadTexture(const std::string& path) {
    int width = 0;
    int height = 0;
    if (!readPngSize(path, width, height)) return nullptr;
    return std::make_shared<HeadlessTexture>(
        path, Size{static_cast<float>(width), static_cast<float>(height)}, false);
}

TexturePtr HeadlessBackend::placeholderTexture(const std::string& name, Size size) {
    return std::make_shared<HeadlessTexture>(name, size, true);
}

TexturePtr HeadlessBackend::renderText(std::string_view text, const TextStyle& style) {
    const bool boxed = style.box.width > 0.0f;
    const std::vector<float> widths = lineWidths(text, style.size, boxed ? style.box.width : 0.0f);
    // "ab\nc" at size 20 has line widths 20 and 10, giving 20 by 2 * 20 * 1.25 = 50.
    Size size{*std::max_element(widths.begin(), widths.end()),
              static_cast<float>(widths.size()) * style.size * 1.25f};
    if (boxed) size = {style.box.width, style.box.height > 0.0f ? style.box.height : size.height};
    return std::make_shared<HeadlessTexture>("text:" + std::string(text), size, false);
}

void HeadlessBackend::playMusic(const std::string& path, bool loop) {
    musicCalls_.push_back("play " + path);
    (void)loop;
    musicPlaying_ = true;
}

void HeadlessBackend::stopMusic() {
    musicCalls_.emplace_back("stop");
    musicPlaying_ = false;
}

void HeadlessBackend::pauseMusic() {
    musicCalls_.emplace_back("pause");
    musicPlaying_ = false;
}

void HeadlessBackend::resumeMusic() {
    musicCalls_.emplace_back("resume");
    // Resuming brings back only a track that was started and not stopped.
    const auto lastStartOrStop =
        std::find_if(musicCalls_.rbegin(), musicCalls_.rend(),
                     [](const std::string& c) { return c == "stop" || c.starts_with("play "); });
    // Pauses and earlier resumes are skipped by the backward search: play, pause, resume ends up
    // playing, while play, stop, resume stays silent, as does a resume with no play before it.
    musicPlaying_ = lastStartOrStop != musicCalls_.rend() && lastStartOrStop->starts_with("play ");
}

void HeadlessBackend::render(Node* scene) {
    ++framesDrawn_;
    // The frame is already counted here, while the draw and solid counts keep their former values.
    if (!countsDraws_) return;
    CountingContext ctx;
    if (scene) scene->visit(ctx, Affine{}, 1.0f);
    lastDraws_ = ctx.textured;
    lastSolids_ = ctx.solid;
}

}  // namespace eng
