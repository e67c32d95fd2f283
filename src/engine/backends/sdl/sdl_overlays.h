#pragma once
// What the desktop host shows over the game's frame: short notices (a compact
// dark toast in the top band that fades out and lets touches through). Drawn
// in drawable pixels after the scene.

#include <optional>
#include <string>

#include <SDL.h>

namespace eng {

class SdlText;

class SdlOverlays {
  public:
    SdlOverlays() = default;
    ~SdlOverlays();
    SdlOverlays(const SdlOverlays&) = delete;
    SdlOverlays& operator=(const SdlOverlays&) = delete;

    void showNotice(std::string text, double until);
    [[nodiscard]] bool hasNotice(double now) const { return !notice_.empty() && now < noticeUntil_; }

    /// Whether anything of them shows at `now`.
    [[nodiscard]] bool shown(double now) const { return hasNotice(now); }

    /// Draws the overlays over `area` (the visible frame, drawable pixels) at
    /// `now` seconds, only inside `clip` when given.
    void draw(SDL_Renderer* renderer, SdlText& text, SDL_Rect area, double now,
              const SDL_Rect* clip = nullptr);
    /// The pixels to draw again at `now` for the overlays' sake, on top of
    /// whatever changed under them: a notice's box while it fades or as it
    /// ends, none while it stands still; nothing at all when the whole frame
    /// must be drawn (a notice new or changed).
    [[nodiscard]] std::optional<SDL_Rect> damage(double now) const;
    /// Whether the overlays look different at `now` from the frame last drawn
    /// (a notice fades or ends).
    [[nodiscard]] bool needsDrawing(double now) const { return lookAt(now) != drawn_; }
    /// Whether the overlays drawn at `now` would differ from the last drawn ones in any way.
    [[nodiscard]] bool changedSinceDrawn(double now) const { return contentChanged_ || needsDrawing(now); }
    /// Seconds from `now` until they change by themselves; a large number when never.
    [[nodiscard]] double secondsUntilChange(double now) const;
    /// Frees cached text pictures; call before the renderer goes.
    void releaseTextures();

  private:
    struct CachedText {
        std::string key;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    /// What time alone changes on screen.
    struct Look {
        Uint8 noticeAlpha = 0;
        bool operator==(const Look&) const = default;
    };
    [[nodiscard]] Look lookAt(double now) const;
    [[nodiscard]] Uint8 noticeAlpha(double now) const;
    void drawNotice(SDL_Renderer* r, SdlText& text, SDL_Rect area, double now);
    CachedText& textPicture(CachedText& slot, SDL_Renderer* r, SdlText& text, const std::string& s,
                            float size, int wrapWidth);

    std::string notice_;
    double noticeUntil_ = 0;
    CachedText noticeText_;
    Look drawn_;
    SDL_Rect noticeBox_{};         ///< the pixels the notice last drawn covers
    bool contentChanged_ = false;  ///< a notice changed since the last draw
};

/// Fills a rectangle with rounded corners of `radius` pixels.
void fillRoundedRect(SDL_Renderer* renderer, SDL_FRect rect, float radius, SDL_Color color);

}  // namespace eng
