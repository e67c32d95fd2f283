#pragma once
// The key-value settings store: typed int, bool and UTF-8 text values under
// text keys, kept in an SQLite database in WAL mode. Every set is one
// committed transaction, so nothing set is lost if the program dies after it.
// A damaged or foreign file at the store's path is renamed aside (kept) and a
// fresh store begins, with a log line: the player is never locked out.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

/// How hard a committed set is pushed to the disk.
enum class Durability {
    /// Survives the program dying at any point; the last sets before a power
    /// cut may be lost. The default.
    Normal,
    /// Also survives a power cut: every commit waits for the disk.
    Full,
};

class SettingsStore {
  public:
    /// The process-wide store (opened by the application at start-up).
    static SettingsStore& shared();

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Opens (or creates) the store file `file`, creating its folder. False
    /// only when no store at all can be had there; then values live in memory
    /// (a readable but unwritable file is copied into memory first).
    bool open(const std::filesystem::path& file, Durability durability = Durability::Normal);
    void close();
    /// Whether values can be read and set (from the file or, as a fallback, in memory).
    [[nodiscard]] bool isOpen() const;
    /// Whether the values live in memory only and are lost when the program ends.
    [[nodiscard]] bool inMemory() const;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    /// Where a damaged file was moved, if the last open found one.
    [[nodiscard]] const std::optional<std::filesystem::path>& setAside() const { return setAside_; }

    /// Typed reads. A value stored under another type is converted where that
    /// makes sense (an int reads as a bool, "12" as an int); otherwise, and for
    /// an absent key, the fallback comes back.
    [[nodiscard]] int getInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] bool getBool(std::string_view key, bool fallback = false) const;
    [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = {}) const;
    [[nodiscard]] bool has(std::string_view key) const;

    /// Each set is one committed transaction. Text is kept byte for byte.
    void setInt(std::string_view key, int value);
    void setBool(std::string_view key, bool value);
    void setString(std::string_view key, std::string_view value);
    /// Several sets as one transaction (used for the first-run values).
    void setMany(const std::vector<std::pair<std::string, int>>& ints,
                 const std::vector<std::pair<std::string, bool>>& bools,
                 const std::vector<std::pair<std::string, std::string>>& texts);
    /// Makes every set so far durable in the file (each set is already committed).
    void flush();
    /// Commits written to store files by this process so far. A platform whose
    /// files live in memory until copied out (a browser page) copies them when
    /// this changes.
    [[nodiscard]] static std::uint64_t fileCommitCount();

    /// Every key with its stored text form (ints in decimal, bools as "true"
    /// or "false"), sorted by key; for tests and tools.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> dump() const;

  private:
    struct Db;
    /// Sets need somewhere to go even before `open`: a memory store then.
    /// Null only when not even that can be made.
    Db* writable();

    std::unique_ptr<Db> db_;
    std::filesystem::path path_;
    std::optional<std::filesystem::path> setAside_;
};

}  // namespace eng
