#pragma once
// The fixture of every game test: the real application booted on the
// headless backend into a save folder of the test's own, with a fixed seed
// and date (see harness::HeadlessSession).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "harness/headless_session.h"

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// The running session.
    harness::HeadlessSession& session() { return *session_; }
    /// Ends the running session and starts the game again, as a player who
    /// quits and comes back would. Unless `options` names a save folder the
    /// new start reads the same save as the last one.
    void restart(harness::SessionOptions options = {});

    /// The folder this test's saves live in (removed after the test).
    [[nodiscard]] const std::filesystem::path& saveFolder() const { return saveFolder_; }
    /// Times `line` was logged in the running session.
    [[nodiscard]] int logCount(const std::string& line) const;

  private:
    std::filesystem::path saveFolder_;
    std::unique_ptr<harness::HeadlessSession> session_;
};
