#include "engine/core/music.h"

#include "engine/core/director.h"
#include "engine/core/log.h"

#include <string>

namespace eng::music {

void play(std::string_view name) {
    Director& director = Director::get();
    const auto path = director.resources().resolve(name);
    if (!path) {
        tellUserOnce("music missing: " + std::string(name));
        return;
    }
    if (Backend* backend = director.backend()) backend->playMusic(path->string(), true);
}

void stop() {
    if (Backend* backend = Director::get().backend()) backend->stopMusic();
}

void pause() {
    if (Backend* backend = Director::get().backend()) backend->pauseMusic();
}

void resume() {
    if (Backend* backend = Director::get().backend()) backend->resumeMusic();
}

bool isPlaying() {
    const Backend* backend = Director::get().backend();
    return backend != nullptr && backend->isMusicPlaying();
}

}  // namespace eng::music
