/*
 * Lets rules tests run a board without a play screen. onLevel chooses the level, creates the board
 * and settles it; after that, hooks the board calls append their name and numbers to one ordered
 * list that tests compare. The two const hooks, screenTakesTaps and teachRefillKind, answer
 * without leaving an entry.
 */
#include "support/recording_board.h"

#include "board/zq_sp.h"
#include "engine/core/director.h"
#include "profile/zq_app.h"

std::ostream& operator<<(std::ostream& out, const RecordingBoard::Call& call) {
    out << call.hook << "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) out << (i == 0 ? "" : ", ") << call.args[i];
    return out << ")";
}

std::shared_ptr<RecordingBoard> RecordingBoard::onLevel(int level) {
    // Set before the board is created, since creation takes no level argument. The profile is
    // shared, so the level stays set after the board is gone.
    ZQ_App::share()->curLevel = level;
    auto board = createNodeOf<RecordingBoard>();
    if (board != nullptr) board->settle();
    return board;
}

bool RecordingBoard::initRes() {
    setContentSize(eng::Director::get().winSize());
    buildBoard();
    return true;
}

void RecordingBoard::settle() {
    for (int i = 0; i < kCells; ++i) {
        // Cells without a piece are skipped.
        if (ZQ_Sp* piece = pieceAt(i)) {
            piece->setPosition(ZQ_Sp::cellCentre(piece->col, piece->row));
            piece->awaitDrop = false;
        }
    }
    setBoardPhase(Phase::AtRest);
}

void RecordingBoard::restAfterTap() {
    setBoardPhase(Phase::AtRest);
    // Clears flags, link count and marks but moves no piece, so the next case sees the board as
    // the last one left it.
    isBusy = hintArmed = false;
    linkNum = 0;
    unmarkAll();
}

eng::Vec2 RecordingBoard::centreOf(int cell) const {
    // Cells count along the rows: with a side of 7, cell 10 is column 3 of row 1.
    return ZQ_Sp::cellCentre(cell % kSide, cell / kSide);
}

std::vector<RecordingBoard::Call> RecordingBoard::callsOf(const std::string& hook) const {
    std::vector<Call> found;
    for (const Call& call : calls) {
        if (call.hook == hook) found.push_back(call);
    }
    return found;
}

bool RecordingBoard::screenTakesTaps() const {
    return takesTaps;
}
// The name is dropped because a call holds only numbers; tests tell effects apart by z and tag.
void RecordingBoard::addParEfx(const std::string& /*name*/, float x, float y, int z, int tag) {
    record("addParEfx", {x, y, static_cast<float>(z), static_cast<float>(tag)});
}
void RecordingBoard::addGoldEfx(float x, float y) {
    record("addGoldEfx", {x, y});
}
void RecordingBoard::addBombEfx(float x, float y) {
    record("addBombEfx", {x, y});
}
void RecordingBoard::addFireEfx(float x, float y) {
    record("addFireEfx", {x, y});
}
void RecordingBoard::addCrossEfx(float x, float y) {
    record("addCrossEfx", {x, y});
}
void RecordingBoard::addLockEfx(float x, float y) {
    record("addLockEfx", {x, y});
}
void RecordingBoard::addZhenEfx(float x, float y, int kind) {
    record("addZhenEfx", {x, y, static_cast<float>(kind)});
}
void RecordingBoard::addSuperEfx() {
    record("addSuperEfx");
}
void RecordingBoard::gameShowOOO(int n) {
    record("gameShowOOO", {static_cast<float>(n)});
}
void RecordingBoard::showScore() {
    record("showScore");
}
void RecordingBoard::dealGameMagic() {
    record("dealGameMagic");
}
void RecordingBoard::showResetPanel() {
    record("showResetPanel");
}
void RecordingBoard::showNoMagicPanel() {
    record("showNoMagicPanel");
}
ZQ_Board::TeachGate RecordingBoard::teachTapGate(ZQ_Sp* piece) {
    // Records the tag's offset from kPieceTag. The piece must not be null.
    record("teachTapGate", {static_cast<float>(piece->tag() - kPieceTag)});
    return teachGate;
}
void RecordingBoard::teachShowAfterWave() {
    record("teachShowAfterWave");
}
int RecordingBoard::teachRefillKind(int kind) const {
    // Hands the proposed kind back unchanged, so no lesson steers the refill.
    return kind;
}
