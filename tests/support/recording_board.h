#pragma once
// A board with no play screen around it: every hook the board asks of its
// screen is written down as one call, in order, and answered as a test
// chooses. Rules tests that are about what the board asks of its screen run
// on it; tests of what a player sees run on the real play screen.

#include <ostream>
#include <string>
#include <vector>

#include "board/zq_board.h"

class RecordingBoard : public ZQ_Board {
  public:
    /// One hook call: its name and its numeric arguments.
    struct Call {
        std::string hook;
        std::vector<float> args;
        bool operator==(const Call&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Call& call);
    };

    /// A tapped group's state undone, so that the next case of a test starts
    /// from rest: not busy, no hint armed, nothing linked or marked.
    void restAfterTap();
    /// The last search linked `size` pieces, as though a group of that size was
    /// tapped (the pieces' own marks are the test's to set).
    void pretendGroupOf(int size) { linkNum = size; }

    /// A built board on `level` (the profile's curLevel), its pieces resting on their cells.
    static std::shared_ptr<RecordingBoard> onLevel(int level);

    /// Deals the current level's board, as the play screen's build does.
    bool initRes() override;
    /// Every dealt piece stands on its cell and the entry is over, as after the play screen's entry.
    void settle();
    /// Window centre of the piece on `cell`.
    [[nodiscard]] eng::Vec2 centreOf(int cell) const;

    std::vector<Call> calls;
    /// The calls of `hook` only.
    [[nodiscard]] std::vector<Call> callsOf(const std::string& hook) const;

    // What the hooks answer.
    bool takesTaps = true;
    TeachGate teachGate = TeachGate::Proceed;

    // ---- the hooks --------------------------------------------------------
    [[nodiscard]] bool screenTakesTaps() const override;
    void addParEfx(const std::string& name, float x, float y, int z, int tag) override;
    void addGoldEfx(float x, float y) override;
    void addBombEfx(float x, float y) override;
    void addFireEfx(float x, float y) override;
    void addCrossEfx(float x, float y) override;
    void addLockEfx(float x, float y) override;
    void addZhenEfx(float x, float y, int kind) override;
    void addSuperEfx() override;
    void gameShowOOO(int n) override;
    void showScore() override;
    void dealGameMagic() override;
    void showResetPanel() override;
    void showNoMagicPanel() override;
    TeachGate teachTapGate(ZQ_Sp* piece) override;
    void teachShowAfterWave() override;
    [[nodiscard]] int teachRefillKind(int kind) const override;

  private:
    void record(std::string hook, std::vector<float> args = {}) {
        calls.push_back({std::move(hook), std::move(args)});
    }
};
