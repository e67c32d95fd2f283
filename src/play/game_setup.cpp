// The one entry through which scenarios, screenshots, tests and benchmarks put
// the play in the state they start from.

#include "play/zq_game.h"

void ZQ_Game::setUp(const PlaySetup& setup) {
    if (setup.magic) {
        magic = *setup.magic;
        dealGameMagic();
    }
    if (setup.timeLeft) timeLeft_ = *setup.timeLeft;
    if (setup.timeTick) timeTick_ = *setup.timeTick;
    if (setup.timeLeft || setup.timeTick) showTimeLeft();
}
