#pragma once
// Text through SDL_ttf in one CJK face at any pixel size: white glyphs on a
// transparent surface, so a label's colour tints them. Lines are broken to
// fit the box and aligned by hand.

#include <future>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/label.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace eng {

/// A rendered text: `surface` is null when nothing is visible (the caller frees it otherwise).
struct RenderedText {
    SDL_Surface* surface = nullptr;
    Size size;
};

class SdlText {
  public:
    /// `fontPath` empty = the face fontconfig finds for the default family (system_font.h).
    /// SDL_ttf must be initialised.
    explicit SdlText(std::string fontPath);
    /// The face's file comes from `lookup` (a fontconfig search running on
    /// another thread while the window opens), waited for at the first text.
    explicit SdlText(std::future<std::string> lookup);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    /// Renders `text` at `pixelSize` into `box` (a zero side fits the text).
    /// Without a usable face the size follows a fixed rule and nothing is drawn.
    [[nodiscard]] RenderedText render(std::string_view text, float pixelSize, Size box, HAlign h, VAlign v);
    /// Width of one line of text in pixels.
    [[nodiscard]] float measure(std::string_view line, float pixelSize);
    /// The pixels `text` needs at `pixelSize`, broken into lines `wrapWidth`
    /// wide (0: no breaking): its widest line and the height of all its lines.
    /// render() cuts what lies beyond a box of its own.
    [[nodiscard]] Size extent(std::string_view text, float pixelSize, float wrapWidth);

    /// From the next text on, the face comes from `fontPath` (one with more
    /// characters, say). Texts drawn before keep their pixels.
    void useFace(std::string fontPath);

  private:
    /// The face, set to `pixelSize`; null without a usable face.
    TTF_Font* font(float pixelSize);

    /// The face's file, once `lookup_` has given it.
    [[nodiscard]] const std::string& path();

    std::string path_;
    std::future<std::string> lookup_;
    /// Opened once; each text sets its size on it.
    TTF_Font* face_ = nullptr;
    int facePixels_ = 0;
    bool warned_ = false;
};

}  // namespace eng
