#pragma once
// The key-value settings store: typed int, bool and UTF-8 text values under
// text keys, kept in an SQLite database in WAL mode. A set outside a batch is
// one committed transaction; the sets of a batch are committed together when
// it ends, so a program that dies keeps all of a batch or none of it.
// A damaged or foreign file at the store's path is renamed aside (kept), the
// values it still yields are copied into a fresh store, and the reason is
// logged: the player is never locked out. One process owns a store at a
// time, through a lock file beside it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/file_lock.h"

struct sqlite3;

namespace eng {

/// How hard a committed set is pushed to the disk.
enum class Durability {
    /// Survives the program dying at any point; the last sets before a power
    /// cut may be lost. The default.
    Normal,
    /// Also survives a power cut: every commit waits for the disk.
    Full,
    /// Nothing waits for the disk and the journal stays in memory: for a
    /// profile thrown away when its run ends (a headless session's own scratch
    /// folder), where neither a sync nor a journal file buys anything.
    Scratch,
};

class SettingsStore {
  public:
    /// The process-wide store (opened by the application at start-up).
    static SettingsStore& shared();

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The format this build writes, kept in the file's `user_version`.
    static constexpr int kFormatVersion = 2;

    /// Opens (or creates) the store file `file`, creating its folder. False
    /// when no store can be had there: another process holds it
    /// (`inUseElsewhere`, and nothing is open), or values live in memory (a
    /// readable but unwritable file, or one of a newer format, is copied into
    /// memory first and left untouched).
    bool open(const std::filesystem::path& file, Durability durability = Durability::Normal);
    /// Commits an unfinished batch, then closes the file and lets go of its lock.
    void close();
    /// Whether values can be read and set (from the file or, as a fallback, in memory).
    [[nodiscard]] bool isOpen() const;
    /// Whether the values live in memory only and are lost when the program ends.
    [[nodiscard]] bool inMemory() const;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    /// Where a damaged file was moved, if the last open found one.
    [[nodiscard]] const std::optional<std::filesystem::path>& setAside() const { return setAside_; }
    /// How many values the last open copied from the damaged file it set aside.
    [[nodiscard]] int salvagedValues() const { return salvaged_; }
    /// Where a journal that belonged to another store was moved, if the last open found one.
    [[nodiscard]] const std::optional<std::filesystem::path>& foreignJournal() const {
        return foreignJournal_;
    }
    /// Something beside the store that was no regular file of the game's,
    /// moved aside by the last open.
    struct OddFile {
        std::filesystem::path path;
        std::string what;  ///< "a link", "a folder", "a pipe (FIFO)", …
        std::filesystem::path keptAs;
    };
    [[nodiscard]] const std::vector<OddFile>& oddFilesSetAside() const { return oddFilesSetAside_; }
    /// The last open found the store file empty (0 bytes, no journal) and began afresh.
    [[nodiscard]] bool foundEmpty() const { return foundEmpty_; }
    /// The longest store path SQLite takes, in bytes.
    static constexpr std::size_t kLongestPath = 511;
    /// Whether a running process owns the store file `file` now (see inUseElsewhere).
    [[nodiscard]] static bool isInUse(const std::filesystem::path& file);
    /// The last open found the store locked by another running process.
    [[nodiscard]] bool inUseElsewhere() const { return inUseElsewhere_; }
    /// Why progress is not being kept in the file (empty while it is): the
    /// store lives in memory, or a commit failed.
    [[nodiscard]] const std::string& problem() const { return problem_; }
    /// The reason alone ("cannot create the save folder", SQLite's message).
    [[nodiscard]] const std::string& problemCause() const { return problemCause_; }
    /// Called with the new text each time `problem` changes to a new complaint.
    void setProblemListener(std::function<void(const std::string&)> listener) {
        problemListener_ = std::move(listener);
    }
    /// The `user_version` the last open found in the file (0 for a new store).
    [[nodiscard]] int foundFormatVersion() const { return foundVersion_; }
    /// Copies the store as it stands to "<name>.damaged-N" beside it, before
    /// something overwrites it; the copy's path, or nothing if none could be made.
    std::optional<std::filesystem::path> keepCopy();

    /// Typed reads. A value stored under another type is converted where that
    /// makes sense (an int reads as a bool, "12" as an int); otherwise, and for
    /// an absent key, the fallback comes back.
    [[nodiscard]] int getInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] bool getBool(std::string_view key, bool fallback = false) const;
    [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = {}) const;
    [[nodiscard]] bool has(std::string_view key) const;

    /// Outside a batch each set is one committed transaction; inside one it
    /// joins the batch's. Text is kept byte for byte. A set of the value and
    /// type already stored changes nothing and writes nothing to the file.
    void setInt(std::string_view key, int value);
    void setBool(std::string_view key, bool value);
    void setString(std::string_view key, std::string_view value);
    /// Several sets as one batch (used for the first-run values).
    void setMany(const std::vector<std::pair<std::string, int>>& ints,
                 const std::vector<std::pair<std::string, bool>>& bools,
                 const std::vector<std::pair<std::string, std::string>>& texts);
    /// Makes every set so far durable in the file (each set is already
    /// committed); inside a batch this waits for the batch to end.
    void flush();
    /// Commits written to store files by this process so far. A platform whose
    /// files live in memory until copied out (a browser page) copies them when
    /// this changes.
    [[nodiscard]] static std::uint64_t fileCommitCount();

    /// Sets made between these two (nested pairs count once) are committed
    /// together at the outermost end. Prefer the `Batch` scope.
    void beginBatch();
    void endBatch();
    [[nodiscard]] bool inBatch() const { return batchDepth_ > 0; }

    /// A scope whose sets are committed together when it ends (or when the
    /// outermost batch around it ends). The profile opens one around each
    /// step of the program (eng::StepHooks), so a step is kept whole or not at all.
    class Batch {
      public:
        explicit Batch(SettingsStore& store = SettingsStore::shared()) : store_(store) {
            store_.beginBatch();
        }
        ~Batch() { store_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SettingsStore& store_;
    };

    /// What the store has just done, for tests and tools that stop a program
    /// at a chosen write.
    enum class WriteEvent { Set, Commit };
    /// Called after each set and after each commit that reached the file (a
    /// set outside a batch is both).
    void setWriteObserver(std::function<void(WriteEvent)> observer) { writeObserver_ = std::move(observer); }

    /// Every key with its stored text form (ints in decimal, bools as "true"
    /// or "false"), sorted by key; for tests and tools.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> dump() const;

  private:
    struct Db;
    struct Pending;
    /// Sets need somewhere to go even before `open`: a memory store then.
    /// Null only when not even that can be made.
    Db* writable();
    /// `writable`, with the batch's transaction begun when one is open.
    Db* forWrite();
    void commitBatch();
    void reportProblem(const std::string& cause);
    void afterSet(bool ok);
    void put(std::string_view key, const Pending& value);
    bool setOddFileAside(const std::filesystem::path& path, const std::string& what);
    bool fallBackToMemory(sqlite3* copyFrom, const char* why, Durability durability);

    std::unique_ptr<Db> db_;
    std::filesystem::path path_;
    std::optional<std::filesystem::path> setAside_;
    std::optional<std::filesystem::path> foreignJournal_;
    std::vector<OddFile> oddFilesSetAside_;
    bool foundEmpty_ = false;
    int salvaged_ = 0;
    int foundVersion_ = 0;
    bool inUseElsewhere_ = false;
    int batchDepth_ = 0;
    bool flushWanted_ = false;
    std::string problem_;
    std::string problemCause_;
    std::function<void(const std::string&)> problemListener_;
    std::function<void(WriteEvent)> writeObserver_;
    FileLock lock_;
};

}  // namespace eng
