#pragma once
// A settings store test's own empty folder, made before each test and gone
// after it, with the log captured from a clean start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "file_bytes.h"

class StoreFolderTest : public ::testing::Test {
  protected:
    /// `name` keeps the folder apart from other suites running at the same time.
    explicit StoreFolderTest(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() /
               ("orchard-" + name + "-" + std::to_string(::getpid()))) {}

    void SetUp() override {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::LogCapture::shared().clear();
    }
    void TearDown() override {
        // A test may have taken the rights away to make writes fail.
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path dir_;
};
