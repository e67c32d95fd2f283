#pragma once
// A player of the headless runs: on a board at rest it names the cell to tap.
// The tap itself always goes through the real touch path (PlayRunner), so
// whatever a player decides, the score is a real play's score.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZQ_Game;

namespace harness {

class Player {
  public:
    virtual ~Player() = default;
    /// The player's name on the command line and in reports ("builtin", "search").
    [[nodiscard]] virtual std::string_view name() const = 0;
    /// The cell to tap on `game`, which waits for a tap; −1 when the player taps nothing now.
    [[nodiscard]] virtual int chooseTap(const ZQ_Game& game) = 0;
};

/// The built-in player (chooseCell): the largest group, then one that leaves a special.
class BuiltInPlayer final : public Player {
  public:
    [[nodiscard]] std::string_view name() const override { return "builtin"; }
    [[nodiscard]] int chooseTap(const ZQ_Game& game) override;
};

/// The names makePlayer knows, in the order reports list the players.
[[nodiscard]] const std::vector<std::string>& playerNames();
/// How the player of that name plays, in one line for reports.
[[nodiscard]] std::string playerDescription(std::string_view name);
/// A fresh player of that name for a run of `seed` (a player that draws lots
/// draws its own, from the seed); null for an unknown name.
[[nodiscard]] std::unique_ptr<Player> makePlayer(std::string_view name, long seed);

}  // namespace harness
