#include "harness/player.h"

#include "harness/autoplay.h"

namespace harness {

int BuiltInPlayer::chooseTap(const ZQ_Game& game) {
    return chooseCell(game);
}

const std::vector<std::string>& playerNames() {
    static const std::vector<std::string> names = {"builtin"};
    return names;
}

std::string playerDescription(std::string_view name) {
    if (name == "builtin") return "taps the largest group, and of equal ones the first that leaves a special";
    return {};
}

std::unique_ptr<Player> makePlayer(std::string_view name, long /*seed*/) {
    if (name == "builtin") return std::make_unique<BuiltInPlayer>();
    return nullptr;
}

}  // namespace harness
