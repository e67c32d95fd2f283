#pragma once
// Music and sound effects through SDL_mixer: one looped music track, effects
// on free channels from a cache loaded once per file (preloaded effects on a
// thread of their own). Without an audio device
// every call is accepted and nothing is heard; the music state is still kept,
// so the game behaves the same. The music asked for and the effects to
// preload before the device opens are taken up when it opens.

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/effect_loader.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

/// The format sounds are mixed in. Each effect is held converted to it: mixed
/// at the rate and channels its files have, an effect stays the size of its
/// file's samples, where a richer mix would hold it resampled, larger.
struct MixFormat {
    int rate = 44100;
    int channels = 2;
};

class SdlAudio {
  public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Starts SDL's audio and opens a device, keeping the sound libraries'
    /// own complaints off standard error; false with a log line. The music
    /// asked for meanwhile starts (paused if it was paused), and the effects
    /// asked to be preloaded begin loading.
    bool open(MixFormat format = {});
    /// Frees every sound and closes the device.
    void close();
    [[nodiscard]] bool isOpen() const { return open_; }

    void playMusic(const std::string& path, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    /// True from playMusic until stopMusic (also while paused).
    [[nodiscard]] bool isMusicPlaying() const { return musicOn_; }

    void playEffect(const std::string& path);
    void preloadEffect(const std::string& path);

  private:
    Mix_Chunk* chunk(const std::string& path);
    void warnOnce(const std::string& path, const char* what, const std::string& why);

    bool open_ = false;
    bool tried_ = false;  ///< open() was called: what is asked for later is not kept for it
    bool musicOn_ = false;
    // Asked for before the device opened.
    std::string musicWanted_;
    bool musicLoops_ = false;
    bool musicPaused_ = false;
    std::vector<std::string> preloadsWanted_;
    Mix_Music* music_ = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    EffectLoader preloads_;
    std::set<std::string> warned_;
};

}  // namespace eng
