#pragma once
// What a finished level pays and records, settled at once: the star record,
// the best score, the next level opened, the level marked won, gold and
// medals. The result panel only shows it afterwards.

class ZQ_App;

namespace profile {

struct LevelEnd {
    int level = 0;          ///< 1..30; 0 when the level is not one of the game's
    bool won = false;       ///< this play reached the first threshold
    int stars = 0;          ///< this play's stars (0 for a loss)
    int bestStars = 0;      ///< the level's star record after this play
    bool firstWin = false;  ///< the level was never won before this play
    int gold = 0;           ///< gold this play paid: the score in whole hundreds
    int medals = 0;         ///< medals this play paid: its stars, on a first win only
    int goldBefore = 0;     ///< the purse before this level end paid
    int medalsBefore = 0;
};

/// Pays and records a play of `level` that won `stars` (0 for a loss) on
/// `app` and saves every value it changed in one batch. The level's star
/// record becomes the better of this play and the record.
LevelEnd settleLevelEnd(ZQ_App& app, int level, int stars);

}  // namespace profile
