#include "engine/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/backends/sdl/effect_headroom.h"
#include "engine/core/log.h"

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace eng {

namespace {
constexpr int kEffectChannels = 16;

/// Standard error goes to nowhere while it lives. The sound libraries print
/// their probing of every absent device there, line after line; the game says
/// in one line of its own what came of it.
class QuietStandardError {
  public:
    QuietStandardError() {
#if defined(__unix__)
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) ::close(nowhere);
#endif
    }
    ~QuietStandardError() {
#if defined(__unix__)
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    [[maybe_unused]] int saved_ = -1;
};

}  // namespace

SdlAudio::~SdlAudio() {
    close();
}

bool SdlAudio::open(MixFormat format) {
    if (open_) return true;
    tried_ = true;
    std::string failure;
    {
        const QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = std::string("no audio driver: ") + SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            if (Mix_OpenAudio(format.rate, MIX_DEFAULT_FORMAT, format.channels, 1024) != 0) {
                failure = std::string("no audio device: ") + Mix_GetError();
                Mix_Quit();
                // The audio subsystem stays up: shutting it down waits a tenth of a
                // second when no device answers, on the way to the first frame.
                // SDL_Quit ends it with the rest.
            }
        }
    }
    std::vector<std::string> preloads = std::move(preloadsWanted_);
    preloadsWanted_.clear();
    if (!failure.empty()) {
        logf("sdl: %s; playing silently", failure.c_str());
        return false;
    }
    Mix_AllocateChannels(kEffectChannels);
    open_ = true;
    if (musicOn_ && !musicWanted_.empty()) {
        playMusic(musicWanted_, musicLoops_);
        if (musicPaused_) Mix_PauseMusic();
    }
    musicWanted_.clear();
    for (const std::string& path : preloads) preloadEffect(path);
    return true;
}

void SdlAudio::close() {
    if (!open_) return;
    preloads_.stop();
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlAudio::warnOnce(const std::string& path, const char* what, const std::string& why) {
    if (warned_.insert(path).second) logf("sdl: cannot %s %s: %s", what, path.c_str(), why.c_str());
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
    musicOn_ = true;
    if (!open_) {
        if (tried_) return;
        musicWanted_ = path;
        musicLoops_ = loop;
        musicPaused_ = false;
        return;
    }
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    // The format is read from the content, not the name: the web build ships
    // its tracks as Ogg Vorbis under the WAV names the game plays.
    music_ = Mix_LoadMUS_RW(SDL_RWFromFile(path.c_str(), "rb"), SDL_TRUE);
    if (!music_) {
        warnOnce(path, "load the music", Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) warnOnce(path, "play the music", Mix_GetError());
}

void SdlAudio::stopMusic() {
    musicOn_ = false;
    musicWanted_.clear();
    if (open_) Mix_HaltMusic();
}

void SdlAudio::pauseMusic() {
    musicPaused_ = true;
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeMusic() {
    musicPaused_ = false;
    if (open_) Mix_ResumeMusic();
}

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    std::optional<LoadedEffect> preloaded = preloads_.take(path);
    const LoadedEffect effect = preloaded ? std::move(*preloaded) : loadEffect(path);
    if (!effect.chunk) warnOnce(path, "load the sound", effect.error);
    chunks_.emplace(path, effect.chunk);  // a failed file is remembered too, so it is not retried every press
    return effect.chunk;
}

void SdlAudio::playEffect(const std::string& path) {
    if (!open_) return;
    Mix_Chunk* c = chunk(path);
    if (c == nullptr) return;
    const int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) return;
    // Every effect sounding now, the new one among them, takes its share of the scale.
    const int volume = effectVolume(Mix_Playing(-1), MIX_MAX_VOLUME);
    for (int k = 0; k < kEffectChannels; ++k)
        if (k == channel || Mix_Playing(k))
            Mix_Volume(k, k == channel ? volume : std::min(volume, Mix_Volume(k, -1)));
}

void SdlAudio::preloadEffect(const std::string& path) {
    // Loaded on the preloading thread; a press before it is done loads or waits for it.
    if (!open_) {
        if (!tried_) preloadsWanted_.push_back(path);
    } else if (!chunks_.contains(path)) {
        preloads_.add(path);
    }
}

}  // namespace eng
