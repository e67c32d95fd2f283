#pragma once
// Background music: one looped track, through the backend.

#include <string_view>

namespace eng::music {

/// Plays the sound file `name` (a resource name such as "sound/game_music.wav") looped.
void play(std::string_view name);
void stop();
void pause();
void resume();
[[nodiscard]] bool isPlaying();

}  // namespace eng::music
