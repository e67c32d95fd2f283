#include "engine/backends/sdl/effect_loader.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <system_error>

namespace eng {

namespace {

#ifndef __EMSCRIPTEN__  // the browser build loads no sound on another thread
/// SDL picks its sample converters the first time a conversion is built, and
/// does so unguarded: built once on the loop's thread before the loading
/// thread starts, no two threads can pick them at the same time.
void pickConvertersHere() {
    static bool picked = false;
    if (picked) return;
    picked = true;
    SDL_AudioCVT cvt;
    (void)SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, 22050, AUDIO_F32SYS, 2, 44100);
}
#endif

}  // namespace

LoadedEffect loadEffect(const std::string& path) {
    LoadedEffect effect;
    effect.chunk = Mix_LoadWAV(path.c_str());
    if (!effect.chunk) effect.error = Mix_GetError();
    return effect;
}

EffectLoader::~EffectLoader() {
    stop();
}

void EffectLoader::add(const std::string& path) {
    std::unique_lock lock(mutex_);
    if (path == loading_ || done_.contains(path) ||
        std::find(queue_.begin(), queue_.end(), path) != queue_.end())
        return;
    queue_.push_back(path);
    if (running_) return;
#ifndef __EMSCRIPTEN__  // the browser build has no threads: effects load when first played
    running_ = true;
    lock.unlock();
    pickConvertersHere();
    if (worker_.valid()) worker_.wait();  // the last run has left its loop already
    try {
        worker_ = std::async(std::launch::async, [this] {
            loadQueued();
            SDL_TLSCleanup();  // SDL keeps per-thread data that only its own threads free
        });
    } catch (const std::system_error&) {
        lock.lock();
        running_ = false;  // no thread to be had: each effect loads when it is first played
    }
#endif
}

void EffectLoader::loadQueued() {
    std::unique_lock lock(mutex_);
    while (!queue_.empty()) {
        loading_ = queue_.front();
        queue_.pop_front();
        const std::string path = loading_;
        lock.unlock();
        LoadedEffect effect = loadEffect(path);
        lock.lock();
        done_[path] = std::move(effect);
        loading_.clear();
        loaded_.notify_all();
    }
    running_ = false;
}

std::optional<LoadedEffect> EffectLoader::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    if (const auto queued = std::find(queue_.begin(), queue_.end(), path); queued != queue_.end()) {
        queue_.erase(queued);
        lock.unlock();
        return loadEffect(path);
    }
    loaded_.wait(lock, [&] { return loading_ != path; });
    const auto found = done_.find(path);
    if (found == done_.end()) return std::nullopt;
    LoadedEffect effect = std::move(found->second);
    done_.erase(found);
    return effect;
}

void EffectLoader::stop() {
    {
        const std::lock_guard lock(mutex_);
        queue_.clear();
    }
    if (worker_.valid()) worker_.wait();
    const std::lock_guard lock(mutex_);
    for (auto& [path, effect] : done_) {
        if (effect.chunk) Mix_FreeChunk(effect.chunk);
    }
    done_.clear();
}

}  // namespace eng
