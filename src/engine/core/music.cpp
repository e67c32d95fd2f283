#include "engine/core/music.h"

#include "engine/core/director.h"
#include "engine/core/log.h"

#include <string>

namespace eng::music {

namespace {

/// The track asked for while its file was not there yet (a page whose sounds
/// arrive after the first frame), and whether it is paused meanwhile.
struct Missed {
    std::string name;
    bool paused = false;
};

Missed& missed() {
    static Missed track;
    return track;
}

}  // namespace

void play(std::string_view name) {
    Director& director = Director::get();
    const auto path = director.resources().resolve(name);
    if (!path) {
        tellUserOnce("music missing: " + std::string(name));
        missed() = Missed{std::string(name)};
        return;
    }
    missed() = Missed{};
    if (Backend* backend = director.backend()) backend->playMusic(path->string(), true);
}

bool playMissed() {
    if (missed().name.empty() || missed().paused) return false;
    const std::string name = std::move(missed().name);
    missed() = Missed{};
    play(name);
    return isPlaying();
}

void stop() {
    missed() = Missed{};
    if (Backend* backend = Director::get().backend()) backend->stopMusic();
}

void pause() {
    missed().paused = true;
    if (Backend* backend = Director::get().backend()) backend->pauseMusic();
}

void resume() {
    missed().paused = false;
    if (Backend* backend = Director::get().backend()) backend->resumeMusic();
}

bool isPlaying() {
    const Backend* backend = Director::get().backend();
    return backend != nullptr && backend->isMusicPlaying();
}

}  // namespace eng::music
