#pragma once
// The headless backend: no window, no sound. Pictures have their real sizes
// (read from PNG headers), text is measured by a fixed rule (half the font
// size per ASCII character, the full size per other character, 1.25 × the
// size per line), music calls are recorded. Every test runs on it.

#include <string>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/png_size.h"  // readPngSize, for the backends and their tests

namespace eng {

class HeadlessBackend : public Backend {
  public:
    /// `countsDraws` false: a frame is not walked to count its quads (for
    /// runs that look at no picture, such as the built-in player's).
    explicit HeadlessBackend(bool countsDraws = true) : countsDraws_(countsDraws) {}

    [[nodiscard]] TexturePtr loadTexture(const std::string& path) override;
    [[nodiscard]] TexturePtr placeholderTexture(const std::string& name, Size size) override;
    [[nodiscard]] TexturePtr renderText(std::string_view text, const TextStyle& style) override;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    [[nodiscard]] bool isMusicPlaying() const override { return musicPlaying_; }

    void render(Node* scene) override;

    /// Music calls so far, as "play PATH", "stop", "pause", "resume".
    [[nodiscard]] const std::vector<std::string>& musicCalls() const { return musicCalls_; }
    /// Number of textured quads drawn by the last render (quads wholly outside a clip are not drawn).
    [[nodiscard]] int lastDrawCount() const { return lastDraws_; }
    /// Frames drawn so far (the director draws only frames whose picture changed).
    [[nodiscard]] std::uint64_t framesDrawn() const { return framesDrawn_; }
    /// Number of solid quads (colour layers) drawn by the last render.
    [[nodiscard]] int lastSolidCount() const { return lastSolids_; }

  private:
    std::vector<std::string> musicCalls_;
    bool musicPlaying_ = false;
    int lastDraws_ = 0;
    int lastSolids_ = 0;
    std::uint64_t framesDrawn_ = 0;
    bool countsDraws_ = true;
};

}  // namespace eng
