#include "engine/core/music.h"

#include "engine/core/director.h"
#include "engine/core/log.h"

namespace eng::music {

void play(std::string_view name) {
    Director& director = Director::get();
    const auto path = director.resources().resolve(name);
    if (!path) {
        logf("music missing: %.*s", static_cast<int>(name.size()), name.data());
        return;
    }
    director.backend().playMusic(path->string(), true);
}

void stop() {
    Director::get().backend().stopMusic();
}

void pause() {
    Director::get().backend().pauseMusic();
}

void resume() {
    Director::get().backend().resumeMusic();
}

bool isPlaying() {
    return Director::get().backend().isMusicPlaying();
}

}  // namespace eng::music
