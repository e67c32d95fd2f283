#pragma once
// Background music: one looped track, through the backend.

#include <string_view>

namespace eng::music {

/// Plays the sound file `name` (a resource name such as "sound/game_music.wav") looped.
/// A track whose file is not there yet is remembered for playMissed().
void play(std::string_view name);
/// Plays the track last asked for while its file was missing, unless it was
/// stopped or is paused since; whether it plays now.
bool playMissed();
void stop();
void pause();
void resume();
[[nodiscard]] bool isPlaying();

}  // namespace eng::music
