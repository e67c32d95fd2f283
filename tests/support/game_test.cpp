#include "support/game_test.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/core/settings_store.h"

void GameTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orchard-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot make a save folder";
    saveFolder_ = pattern;
    restart();
}

void GameTest::TearDown() {
    // The store outlives the test: a write observer a test installed (often
    // capturing its fixture) must not be called by the next test's writes.
    eng::SettingsStore::shared().setWriteObserver({});
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(saveFolder_, ignored);
}

void GameTest::restart(harness::SessionOptions options) {
    // Ending the old session first keeps two sessions from sharing a save folder; assignment alone
    // would build the new one before destroying the old.
    session_.reset();
    if (options.saveDir.empty()) options.saveDir = saveFolder_;
    session_ = std::make_unique<harness::HeadlessSession>(std::move(options));
    ASSERT_TRUE(session_->booted()) << "the game did not start";
}

int GameTest::logCount(const std::string& line) const {
    const auto& lines = session_->logLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}
