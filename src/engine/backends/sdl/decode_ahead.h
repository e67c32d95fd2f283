#pragma once
// Picture files decoded on other threads before anything asks for them: the
// first screen's pictures decode while the window and its renderer open, so
// the first frame does not wait for them.

#include <future>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace eng {

/// Decodes the picture file `path` here and now; null when it cannot be
/// read or claims more pixels than any picture of the game (see png_size.h).
/// Every decode of a picture file goes through this. An opaque picture comes
/// four bytes a pixel (SDL_PIXELFORMAT_RGB888), as the renderers keep it.
[[nodiscard]] SDL_Surface* decodePicture(const std::string& path);

/// Decodes the picture file `path` on a thread of its own (null when it
/// cannot be read); throws std::system_error when no thread can be had.
[[nodiscard]] std::future<SDL_Surface*> decodeOnThread(const std::string& path);

class DecodeAhead {
  public:
    DecodeAhead() = default;
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;
    /// Frees whatever was decoded and never taken.
    ~DecodeAhead();

    /// Starts decoding each file (a path as loadTexture is given it), one
    /// thread each; files that cannot be started are left to loadTexture.
    void start(const std::vector<std::string>& paths);
    /// The decode started for `path`, handed over once; invalid when none was.
    [[nodiscard]] std::future<SDL_Surface*> take(const std::string& path);
    /// Frees every decode not taken (waiting for those still running).
    void dropUntaken();
    /// Whether a decode was started for `path` and not taken yet.
    [[nodiscard]] bool started(const std::string& path) const { return started_.contains(path); }

  private:
    std::unordered_map<std::string, std::future<SDL_Surface*>> started_;
};

}  // namespace eng
