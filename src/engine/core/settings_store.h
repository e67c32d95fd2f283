#pragma once
// The key-value settings store: typed int, bool and UTF-8 text values under
// text keys, kept in an SQLite database in WAL mode. Every set is one
// committed transaction, so nothing set is lost if the program dies after it.
// A damaged or foreign file at the store's path is renamed aside (kept) and a
// fresh store begins, with a log line: the player is never locked out.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class SettingsStore {
public:
    /// The process-wide store (opened by the application at start-up).
    static SettingsStore& shared();

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Opens (or creates) the store file `file`, creating its folder. False
    /// only when no store at all can be had there; then values live in memory.
    bool open(const std::filesystem::path& file);
    void close();
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    /// Where a damaged file was moved, if the last open found one.
    [[nodiscard]] const std::optional<std::filesystem::path>& setAside() const { return setAside_; }

    [[nodiscard]] int getInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] bool getBool(std::string_view key, bool fallback = false) const;
    [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = {}) const;
    [[nodiscard]] bool has(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setBool(std::string_view key, bool value);
    void setString(std::string_view key, std::string_view value);
    /// Several sets as one transaction (used for the first-run values).
    void setMany(const std::vector<std::pair<std::string, int>>& ints,
                 const std::vector<std::pair<std::string, bool>>& bools,
                 const std::vector<std::pair<std::string, std::string>>& texts);
    /// Makes every set so far durable in the file (each set is already committed).
    void flush();

    /// Every key with its stored text form, sorted; for tests and tools.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> dump() const;

private:
    struct Db;
    std::unique_ptr<Db> db_;
    std::filesystem::path path_;
    std::optional<std::filesystem::path> setAside_;
};

}  // namespace eng
