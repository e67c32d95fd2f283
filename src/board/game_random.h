#pragma once
// The play's own generators, handed to the rules: the deal, the refills and
// the reshuffle draw from the game's lrand48 and arc4random (which tests,
// scenarios and replays seed), and a refill reseeds lrand48 from the clock
// first, as the play screen always has.

#include <cstdint>

#include "engine/core/random_clock.h"
#include "rules/random.h"

class GameRandom final : public rules::Random {
  public:
    long lrand48() override { return eng::rnd::lrand48(); }
    std::uint32_t arc4random() override { return eng::rnd::arc4random(); }
    void beforeRefill() override { eng::rnd::srand48(static_cast<long>(eng::clock::now())); }
};
