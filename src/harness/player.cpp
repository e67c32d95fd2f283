/*
 * Ties the two player names to their descriptions and to new player objects. The names are spelled
 * out separately in the list, in the descriptions and in makePlayer, so a new player has to be
 * added to all three.
 */
#include "harness/player.h"

#include "harness/autoplay.h"
#include "harness/searching_player.h"

namespace harness {

int BuiltInPlayer::chooseTap(const ZQ_Game& game) {
    return chooseCell(game);
}

const std::vector<std::string>& playerNames() {
    // Built on the first call and kept, so the returned reference stays good.
    static const std::vector<std::string> names = {"builtin", "search"};
    return names;
}

std::string playerDescription(std::string_view name) {
    if (name == "builtin") return "taps the largest group, and of equal ones the first that leaves a special";
    if (name == "search")
        return "looks ahead over rules-only turns (a Monte-Carlo search: rollouts of the built-in player's "
               "choices over the next play steps, on draws of its own) and taps the best";
    return {};
}

std::unique_ptr<Player> makePlayer(std::string_view name, long seed) {
    if (name == "builtin") return std::make_unique<BuiltInPlayer>();
    if (name == "search") return std::make_unique<SearchingPlayer>(seed);
    return nullptr;
}

}  // namespace harness
