// The window opens its sound device only once its first frame is on the
// screen: what the game asked of the music before then is what plays after.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_audio.h"

namespace {

enum class Ask { Play, Pause, Resume, Stop };

struct Case {
    const char* what;
    std::vector<Ask> asks;
    bool playing;
    bool paused;
};

}  // namespace

TEST(SdlAudio, MusicAskedForBeforeTheDeviceOpensPlaysAsAskedOnceItOpens) {
    const std::string track = std::string(ORCHARD_TEST_RES_DIR) + "/sound/game_music.wav";
    const Case cases[] = {
        {"played", {Ask::Play}, true, false},
        {"played then paused (the window lost its focus)", {Ask::Play, Ask::Pause}, true, true},
        {"paused and resumed", {Ask::Play, Ask::Pause, Ask::Resume}, true, false},
        {"played then stopped", {Ask::Play, Ask::Stop}, false, false},
        {"stopped then played", {Ask::Stop, Ask::Play}, true, false},
    };
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
        {
            eng::SdlAudio audio;
            for (Ask ask : c.asks) {
                if (ask == Ask::Play) audio.playMusic(track, true);
                if (ask == Ask::Pause) audio.pauseMusic();
                if (ask == Ask::Resume) audio.resumeMusic();
                if (ask == Ask::Stop) audio.stopMusic();
            }
            EXPECT_EQ(audio.isMusicPlaying(), c.playing);  // the game sees its wish at once
            ASSERT_TRUE(audio.open());
            EXPECT_EQ(audio.isMusicPlaying(), c.playing);
            EXPECT_EQ(Mix_PlayingMusic() != 0, c.playing);
            EXPECT_EQ(Mix_PausedMusic() != 0, c.paused);
        }
        SDL_Quit();
    }
}
