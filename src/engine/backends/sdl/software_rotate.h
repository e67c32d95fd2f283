#pragma once
// A turned (and mirrored) copy of a picture drawn straight into a 32-bit
// surface in one pass: each target pixel inside the clip and the turned
// rectangle is carried back into the picture, sampled bilinearly, tinted and
// blended. SDL's software renderer turns the picture into a temporary surface
// of its own first and then blits that, which for a large picture turning
// every frame costs several times more.

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace eng {

/// A picture ready to be turned: premultiplied, so that a pixel next to a
/// transparent one fades rather than darkens, and with a transparent border
/// one pixel wide, so that sampling at its edges needs no bounds checks and
/// its edges come out smooth.
class TurnablePicture {
  public:
    /// From straight-alpha ARGB8888 pixels; `pitch` in bytes.
    TurnablePicture(const void* argb, int width, int height, int pitch);
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    /// Row `y` (-1 … height) starting at column -1, premultiplied ARGB.
    [[nodiscard]] const std::uint32_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(stride());
    }
    [[nodiscard]] int stride() const { return width_ + 2; }
    /// How far from the picture's centre (in its pixels) a sample can still
    /// pick up a pixel that is not clear: a round light in a square picture
    /// shows nothing in its corners, whatever its turn.
    [[nodiscard]] double visibleRadius() const { return visibleRadius_; }

  private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    double visibleRadius_ = 0;
};

struct TurnedCopy {
    SDL_FRect dst{};                     ///< the rectangle before it is turned; it turns about its centre
    double degrees = 0;                  ///< clockwise on the screen
    bool mirrored = false;               ///< top and bottom swapped before the turn
    SDL_Color tint{255, 255, 255, 255};  ///< colour and alpha modulation
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  ///< BLEND or ADD, as SDL blends them
};

/// How drawTurned() works its pixels out: both give the same pixels.
enum class TurnPath {
    Fastest,   ///< several pixels at once where the processor can (untinted copies)
    OneByOne,  ///< one pixel after another (what the fastest is checked against)
};

/// The target pixels `copy` of `picture` can change, whatever its turn: the
/// bounds of its visible disc, or of the whole copy where that is smaller.
[[nodiscard]] SDL_Rect turnedReach(const TurnablePicture& picture, const TurnedCopy& copy);
/// The same for a picture of `width` x `height` pixels that shows nothing
/// farther than `visibleRadius` of its pixels from its centre (as
/// TurnablePicture::visibleRadius() says), wherever it is drawn.
[[nodiscard]] SDL_Rect turnedReach(double visibleRadius, int width, int height, const TurnedCopy& copy);

/// The pixels of turnedReach() inside `clip`, in up to `bands` bands of rows,
/// top to bottom, each only as wide as the visible disc is in its rows: a
/// round light changes no pixel in its bounds' corners, a fifth of their area.
[[nodiscard]] std::vector<SDL_Rect> turnedReachInBands(const TurnablePicture& picture, const TurnedCopy& copy,
                                                       const SDL_Rect& clip, int bands);

/// Whether drawTurned() can draw into surfaces of this pixel format.
[[nodiscard]] bool canDrawTurnedInto(const SDL_Surface* target);

/// Draws `picture`, stretched over copy.dst and turned, into `target` inside
/// `clip`. The target must be locked when it needs it; false (nothing drawn)
/// when its format or the blend mode is not one drawTurned() knows.
bool drawTurned(const TurnablePicture& picture, const TurnedCopy& copy, SDL_Surface* target,
                const SDL_Rect& clip, TurnPath path = TurnPath::Fastest);

}  // namespace eng
