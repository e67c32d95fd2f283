// Sound effects preloaded on a thread of their own: each handed over once,
// the same sound a load on the spot gives, whether it was still queued, in
// hand or done when it was asked for.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/backends/sdl/effect_loader.h"

namespace {

const std::string kSounds = std::string(ORCHARD_TEST_RES_DIR) + "/sound/";

class EffectLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_Quit();
    }
};

}  // namespace

TEST_F(EffectLoaderTest, EachSoundIsHandedOverOnceAsALoadOnTheSpotGivesIt) {
    const std::vector<std::string> files = {kSounds + "click.wav", kSounds + "bomb.wav",
                                            kSounds + "power0.mp3", kSounds + "win.wav",
                                            kSounds + "no-such-sound.wav"};
    eng::EffectLoader loader;
    for (const auto& file : files) loader.add(file);
    loader.add(files.front());  // once is enough
    // Taken from the back: the last ones are most likely still queued, the first in hand or done.
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        SCOPED_TRACE(*file);
        std::optional<eng::LoadedEffect> taken = loader.take(*file);
        ASSERT_TRUE(taken.has_value());
        const eng::LoadedEffect direct = eng::loadEffect(*file);
        if (direct.chunk == nullptr) {
            EXPECT_EQ(taken->chunk, nullptr);
            EXPECT_FALSE(taken->error.empty());
        } else {
            ASSERT_NE(taken->chunk, nullptr) << taken->error;
            EXPECT_EQ(taken->chunk->alen, direct.chunk->alen);
            Mix_FreeChunk(direct.chunk);
            Mix_FreeChunk(taken->chunk);
        }
        EXPECT_FALSE(loader.take(*file).has_value());
    }
    EXPECT_FALSE(loader.take(kSounds + "never-asked-for.wav").has_value());
}

TEST_F(EffectLoaderTest, StoppingDropsWhatIsQueuedAndFreesWhatWasNotTaken) {
    eng::EffectLoader loader;
    const std::vector<std::string> files = {kSounds + "bomb.wav", kSounds + "click.wav",
                                            kSounds + "lose.wav"};
    for (const auto& file : files) loader.add(file);
    loader.stop();  // the sanitizer build finds any chunk left behind
    for (const auto& file : files) EXPECT_FALSE(loader.take(file).has_value()) << file;
    // A stopped loader takes new work again.
    loader.add(files[1]);
    std::optional<eng::LoadedEffect> taken = loader.take(files[1]);
    ASSERT_TRUE(taken.has_value());
    ASSERT_NE(taken->chunk, nullptr) << taken->error;
    Mix_FreeChunk(taken->chunk);
}
