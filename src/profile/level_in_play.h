#pragma once
// The level being played: chosen on the level map (or by the result panel's
// next button), read by the story and the play screen, and scored by the
// play. It lives while the program runs and is never saved; the profile
// holds it beside what the player owns, under the same names.

namespace profile {

struct LevelInPlay {
    int curLevel = 0;    ///< level being played, 1..30
    int winScore1 = 0;   ///< score for one star in the current level
    int winScore2 = 0;   ///< score for two stars
    int winScore3 = 0;   ///< score for three stars
    int levelTime = 0;   ///< play time of the current level, seconds
    int levelScore = 0;  ///< score of the level in play
};

}  // namespace profile
