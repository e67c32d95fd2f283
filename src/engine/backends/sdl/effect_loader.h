#pragma once
// Sound effect files loaded on a thread of their own, in the order asked:
// preloading every sound of the game then keeps off the frames, and off the
// way to the first one.

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace eng {

struct LoadedEffect {
    Mix_Chunk* chunk = nullptr;  ///< null when the file could not be loaded
    std::string error;           ///< the mixer's reason then
};

class EffectLoader {
  public:
    EffectLoader() = default;
    EffectLoader(const EffectLoader&) = delete;
    EffectLoader& operator=(const EffectLoader&) = delete;
    ~EffectLoader();

    /// Queues `path` for loading (once: a path queued or loaded before is ignored).
    void add(const std::string& path);
    /// The effect of `path`, handed over once: loaded here and now when it was
    /// still queued, waited for when it is being loaded. Nothing when it was never added.
    [[nodiscard]] std::optional<LoadedEffect> take(const std::string& path);
    /// Stops loading (after the file in hand) and frees every effect not taken;
    /// called before the audio device closes.
    void stop();

  private:
    void loadQueued();

    std::mutex mutex_;
    std::condition_variable loaded_;
    std::deque<std::string> queue_;
    std::string loading_;  ///< the file the thread has in hand
    std::unordered_map<std::string, LoadedEffect> done_;
    bool running_ = false;
    std::future<void> worker_;
};

/// Loads one effect file as the mixer's device plays it.
[[nodiscard]] LoadedEffect loadEffect(const std::string& path);

}  // namespace eng
