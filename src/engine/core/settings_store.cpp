#include "engine/core/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/store_page_scan.h"

namespace eng {

namespace {

// Marks a database as one of ours, so another program's file is never mistaken
// for a store (and ours for theirs).
constexpr int kApplicationId = 0x4f524348;  // "ORCH"
constexpr int kFormatVersion = SettingsStore::kFormatVersion;

// Journal frames after which a flush folds the journal into the main file,
// and after which a commit does so even without a flush.
constexpr int kFlushFoldFrames = 200;
constexpr int kAutoFoldFrames = 1000;

/// Commits written to any store file by this process.
std::uint64_t fileCommits = 0;

constexpr const char* kTypeInt = "int";
constexpr const char* kTypeBool = "bool";
constexpr const char* kTypeText = "text";

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

/// A prepared statement that lives as long as its connection.
class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    bool prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
    }
    [[nodiscard]] sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

/// Resets a cached statement when a use of it ends, however it ends.
class Use {
  public:
    explicit Use(sqlite3_stmt* stmt) : stmt_(stmt) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* operator*() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_;
};

// An empty view may carry a null pointer, which SQLite would store as NULL.
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (bytes == nullptr) return {};
    return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

std::optional<long long> parseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

/// One stored value as read back: its declared type and what the value column holds.
struct Stored {
    std::string type;
    bool isNumber = false;
    long long number = 0;
    std::string text;
};

/// Reads a row's type and value columns.
Stored readStored(sqlite3_stmt* stmt, int typeColumn, int valueColumn) {
    Stored v;
    v.type = columnText(stmt, typeColumn);
    const int kind = sqlite3_column_type(stmt, valueColumn);
    v.isNumber = kind == SQLITE_INTEGER || kind == SQLITE_FLOAT;
    if (v.isNumber)
        v.number = sqlite3_column_int64(stmt, valueColumn);
    else
        v.text = columnText(stmt, valueColumn);
    return v;
}

std::string textForm(const Stored& v) {
    if (v.type == kTypeBool && v.isNumber) return v.number != 0 ? "true" : "false";
    if (v.isNumber) return std::to_string(v.number);
    return v.text;
}

std::optional<int> asInt(const Stored& v) {
    if (v.isNumber) return clampToInt(v.number);
    if (auto parsed = parseInteger(v.text)) return clampToInt(*parsed);
    return std::nullopt;
}

std::optional<bool> asBool(const Stored& v) {
    if (v.isNumber) return v.number != 0;
    if (v.text == "true") return true;
    if (v.text == "false") return false;
    if (auto parsed = parseInteger(v.text)) return *parsed != 0;
    return std::nullopt;
}

bool execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    logf("settings store: \"%s\" failed: %s", sql, error != nullptr ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    return false;
}

/// First column of the first row of `sql` as text; nothing when the query fails.
std::optional<std::string> queryText(sqlite3* db, const char* sql) {
    Statement stmt;
    if (!stmt.prepare(db, sql)) return std::nullopt;
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) return columnText(stmt.get(), 0);
    if (rc == SQLITE_DONE) return std::string();
    return std::nullopt;
}

/// What a look at an existing file found.
struct Inspection {
    enum Verdict { Usable, Unusable, Unknown, Newer } verdict = Usable;
    std::string why;
    int version = 0;  ///< the file's user_version, when Usable or Newer
};

/// SQLite codes that say something about the machine (busy, no room, no
/// right) rather than the file: a file that fails with one may be good.
bool isEnvironmentCode(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

/// A failed query means a bad file only when SQLite blames the file; a busy
/// or unreadable file may be perfectly good and must not be moved aside.
Inspection failedQuery(sqlite3* db, const char* what) {
    const int code = sqlite3_errcode(db);
    return {isEnvironmentCode(code) ? Inspection::Unknown : Inspection::Unusable,
            std::string(what) + sqlite3_errmsg(db)};
}

Inspection inspect(sqlite3* db) {
    // The full check: the quick one skips the order of keys, and a table
    // whose keys are out of order gives wrong answers and takes duplicates.
    const auto check = queryText(db, "PRAGMA integrity_check(1)");
    if (!check) return failedQuery(db, "not a readable database: ");
    if (*check != "ok") return {Inspection::Unusable, "a damaged database: " + *check};

    const auto appId = queryText(db, "PRAGMA application_id");
    if (!appId) return failedQuery(db, "an unreadable database: ");
    if (*appId != "0" && *appId != std::to_string(kApplicationId))
        return {Inspection::Unusable, "a database of another program"};

    const auto ourTable =
        queryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'");
    const auto anyObject = queryText(db, "SELECT count(*) FROM sqlite_schema");
    const auto version = queryText(db, "PRAGMA user_version");
    if (!ourTable || !anyObject || !version) return failedQuery(db, "an unreadable schema: ");
    Inspection usable;
    usable.version = static_cast<int>(parseInteger(*version).value_or(0));
    if (*ourTable == "0") {
        // An empty database gets its table below; anything else belongs to someone else.
        if (*anyObject != "0") return {Inspection::Unusable, "a database of another program"};
        return usable;
    }
    const auto columns = queryText(db, "SELECT group_concat(name, ',') FROM pragma_table_info('settings')");
    if (!columns) return failedQuery(db, "an unreadable schema: ");
    if (*columns != "key,type,value") return {Inspection::Unusable, "a settings table of another layout"};
    if (usable.version > kFormatVersion) {
        usable.verdict = Inspection::Newer;
        usable.why = "written by a newer version of the game (format " + std::to_string(usable.version) + ")";
    }
    return usable;
}

/// The fixed fields of the 100-byte file header that SQLite refuses or
/// half-uses when they are wrong (a bad write version opens read-only, a bad
/// schema format not at all), checked before SQLite sees the file.
std::optional<std::string> headerDamage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[100] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;  // SQLite judges short files
    static const char magic[] = "SQLite format 3";
    if (!std::equal(magic, magic + sizeof magic, h)) return std::nullopt;  // not SQLite: judged below
    const auto be32 = [&](int at) {
        return static_cast<std::uint32_t>(h[at]) << 24 | static_cast<std::uint32_t>(h[at + 1]) << 16 |
               static_cast<std::uint32_t>(h[at + 2]) << 8 | h[at + 3];
    };
    const unsigned pageSize = static_cast<unsigned>(h[16]) << 8 | h[17];
    if (pageSize != 1 && (pageSize < 512 || (pageSize & (pageSize - 1)) != 0))
        return "a damaged header (page size " + std::to_string(pageSize) + ")";
    if (h[18] < 1 || h[18] > 2 || h[19] < 1 || h[19] > 2)
        return "a damaged header (file format " + std::to_string(h[18]) + "/" + std::to_string(h[19]) + ")";
    if (h[21] != 64 || h[22] != 32 || h[23] != 32) return std::string("a damaged header (payload fractions)");
    if (be32(44) > 4) return "a damaged header (schema format " + std::to_string(be32(44)) + ")";
    if (be32(56) > 3) return "a damaged header (text encoding " + std::to_string(be32(56)) + ")";
    return std::nullopt;
}

/// A read-only look at a store in WAL mode makes the journal's shared index
/// file; the store itself keeps that index in memory, so one made by a look
/// goes again when the look ends.
class IndexFileOfALook {
  public:
    explicit IndexFileOfALook(const std::filesystem::path& file) : index_(file.string() + "-shm") {
        std::error_code ec;
        existed_ = std::filesystem::exists(std::filesystem::symlink_status(index_, ec));
    }
    IndexFileOfALook(const IndexFileOfALook&) = delete;
    IndexFileOfALook& operator=(const IndexFileOfALook&) = delete;
    ~IndexFileOfALook() {
        std::error_code ec;
        if (!existed_) std::filesystem::remove(index_, ec);
    }

  private:
    std::filesystem::path index_;
    bool existed_ = false;
};

/// Looks at an existing file through a read-only connection: closing a
/// writing one would delete the file's journal, which must be kept with it.
Inspection inspectFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The game writes only its own file: what a link points to may be another program's.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec)))
        return {Inspection::Unusable, "a link to another file"};
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return {};
    // A pipe or a folder in the file's place would hang or fail every start.
    if (!std::filesystem::is_regular_file(status)) return {Inspection::Unusable, "not a regular file"};
    if (std::filesystem::file_size(file, ec) == 0) return {};
    if (auto damage = headerDamage(file)) return {Inspection::Unusable, *damage};
    const IndexFileOfALook look(file);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        Inspection result{Inspection::Unknown, std::string("cannot be read: ") + sqlite3_errmsg(db)};
        sqlite3_close_v2(db);
        return result;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 2000);
    Inspection result = inspect(db);
    sqlite3_close_v2(db);
    return result;
}

/// A read-only view of the main file alone (no locks, no journal): what a
/// file holds before its journal is replayed.
sqlite3* openMainFileOnly(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
        return db;
    sqlite3_close_v2(db);
    return nullptr;
}

/// The main file alone, for a file in a folder nobody may write; null unless
/// it holds a store this build can read.
sqlite3* openImmutable(const std::filesystem::path& file) {
    sqlite3* db = openMainFileOnly(file);
    if (db == nullptr) return nullptr;
    const auto verdict = inspect(db).verdict;
    if (verdict == Inspection::Usable || verdict == Inspection::Newer) return db;
    sqlite3_close_v2(db);
    return nullptr;
}

/// The random salt a store is given when it is made: it tells a store's own
/// journal from one that belongs to another store.
std::optional<std::string> identityOf(sqlite3* db) {
    if (db == nullptr) return std::nullopt;
    auto salt = queryText(db, "SELECT salt FROM store_identity");
    if (!salt || salt->empty()) return std::nullopt;
    return salt;
}

/// Whether the journal beside `file` was written by another store. Judged by
/// the salt of the main file alone and the salt with the journal replayed
/// (through a read-only connection, which never folds the journal in). A main
/// file without a salt (a store from before salts) cannot be judged and keeps
/// its journal.
bool journalIsForeign(const std::filesystem::path& file) {
    std::error_code ec;
    const auto journal = std::filesystem::path(file.string() + "-wal");
    if (!std::filesystem::exists(journal, ec)) return false;
    if (std::filesystem::is_regular_file(journal, ec) && std::filesystem::file_size(journal, ec) == 0)
        return false;
    if (!std::filesystem::is_regular_file(journal, ec)) return true;  // a pipe would hang the replay
    sqlite3* mainOnly = openMainFileOnly(file);
    const auto own = identityOf(mainOnly);
    sqlite3_close_v2(mainOnly);
    if (!own) return false;

    const IndexFileOfALook look(file);
    sqlite3* replayed = nullptr;
    bool foreign = false;
    if (sqlite3_open_v2(file.c_str(), &replayed, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_db_config(replayed, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        const auto seen = identityOf(replayed);
        // Unreadable with the journal replayed counts against the journal,
        // unless the machine is to blame (no right to make the index file).
        foreign = seen ? *seen != *own : !isEnvironmentCode(sqlite3_errcode(replayed));
    }
    sqlite3_close_v2(replayed);
    return foreign;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

/// Moves a bad store and its journal files to "<name>.damaged-<N>", keeping them.
/// The journal must go too: left behind, it would be replayed into the fresh store.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const auto target = withSuffix(file, ".damaged-" + std::to_string(n));
        if (std::filesystem::exists(target, ec) || std::filesystem::exists(withSuffix(target, "-wal"), ec))
            continue;
        std::filesystem::rename(file, target, ec);
        if (ec) {
            logf("settings store: could not move %s aside: %s", file.string().c_str(), ec.message().c_str());
            return std::nullopt;
        }
        for (const char* journal : {"-wal", "-shm", "-journal"}) {
            const auto from = withSuffix(file, journal);
            if (std::filesystem::exists(from, ec))
                std::filesystem::rename(from, withSuffix(target, journal), ec);
        }
        return target;
    }
    return std::nullopt;
}

/// Moves a journal that belongs to another store to "<name>-wal.foreign-<N>".
std::optional<std::filesystem::path> moveJournalAside(const std::filesystem::path& file) {
    std::error_code ec;
    const auto journal = withSuffix(file, "-wal");
    for (int n = 1; n < 10000; ++n) {
        const auto target = withSuffix(journal, ".foreign-" + std::to_string(n));
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(journal, target, ec);
        if (ec) return std::nullopt;
        std::filesystem::remove(withSuffix(file, "-shm"), ec);
        return target;
    }
    return std::nullopt;
}

/// What stands at `path` when it is no regular file ("a link", "a folder",
/// "a pipe (FIFO)"); nothing when it is a regular file or nothing is there.
std::optional<std::string> notAFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::exists(st) || std::filesystem::is_regular_file(st)) return std::nullopt;
    switch (st.type()) {
        case std::filesystem::file_type::symlink:
            return "a link";
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::fifo:
            return "a pipe (FIFO)";
        case std::filesystem::file_type::socket:
            return "a socket";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "a device";
        default:
            return "no regular file";
    }
}

/// Moves what stands at `path` (itself, never what a link points to) to
/// "<path>.not-a-file-N"; where it went.
std::optional<std::filesystem::path> moveOddAside(const std::filesystem::path& path) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const auto target = withSuffix(path, ".not-a-file-" + std::to_string(n));
        if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
        std::filesystem::rename(path, target, ec);
        if (ec) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

/// Closes the connection last, after the statements declared below it.
struct Connection {
    sqlite3* handle = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close_v2(handle); }
};

/// Schema, journal and sync settings of a fresh or verified connection.
bool setUp(sqlite3* db, bool memory, Durability durability) {
    if (!memory) {
        // Before the switch to a journal, which would otherwise sync already.
        if (durability == Durability::Scratch && !execute(db, "PRAGMA synchronous = OFF")) return false;
        if (!execute(db, "PRAGMA locking_mode = EXCLUSIVE")) return false;
        // A scratch store keeps its undo journal in memory: a commit writes its
        // pages in place instead of growing a journal file it would only delete.
        const bool scratch = durability == Durability::Scratch;
        const auto mode =
            queryText(db, scratch ? "PRAGMA journal_mode = MEMORY" : "PRAGMA journal_mode = WAL");
        if (!mode || *mode != (scratch ? "memory" : "wal")) return false;
        const char* sync = durability == Durability::Full      ? "PRAGMA synchronous = FULL"
                           : durability == Durability::Scratch ? "PRAGMA synchronous = OFF"
                                                               : "PRAGMA synchronous = NORMAL";
        if (!execute(db, sync)) return false;
    }
    return true;
}

/// The one place a store is brought up to this build's format, from the
/// `user_version` it was found with (0: new). Every step and the new version
/// number are one transaction, so a kill leaves the old format or the new.
/// A future format adds its step at the end.
bool upgrade(sqlite3* db, int from, bool memory) {
    if (from >= kFormatVersion) return true;
    if (!execute(db, "BEGIN IMMEDIATE")) return false;
    bool ok = true;
    // 0 → 1: the settings table.
    if (from < 1) ok = ok && execute(db, kCreateTable);
    // 1 → 2: the store's salt, which its journal is recognised by. Every
    // write also touches the salt's row, so every commit in a journal carries
    // the salt of the store that wrote it.
    if (from < 2) {
        unsigned char bytes[8];
        sqlite3_randomness(sizeof bytes, bytes);
        std::string salt;
        for (const unsigned char b : bytes)
            salt += "0123456789abcdef"[b >> 4], salt += "0123456789abcdef"[b & 15];
        const std::string sql =
            "CREATE TABLE IF NOT EXISTS store_identity (salt TEXT NOT NULL, writes INTEGER NOT NULL); "
            "DELETE FROM store_identity; INSERT INTO store_identity VALUES ('" +
            salt +
            "', 0); "
            "CREATE TRIGGER IF NOT EXISTS stamp_insert AFTER INSERT ON settings BEGIN "
            "UPDATE store_identity SET writes = (writes + 1) % 1000000007; END; "
            "CREATE TRIGGER IF NOT EXISTS stamp_update AFTER UPDATE ON settings BEGIN "
            "UPDATE store_identity SET writes = (writes + 1) % 1000000007; END";
        ok = ok && execute(db, sql.c_str());
    }
    const std::string ids = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kFormatVersion);
    ok = ok && execute(db, ids.c_str());
    if (!ok || !execute(db, "COMMIT")) {
        execute(db, "ROLLBACK");
        return false;
    }
    // The salt must be in the main file itself, where a journal is judged by it.
    if (!memory) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return true;
}

/// Copies every row `damaged` still yields into `into`, skipping keys it
/// already holds; the count copied, or nothing when not even its table can
/// be read. Reading stops at the first damaged page.
std::optional<int> copyRows(const std::filesystem::path& damaged, sqlite3* into) {
    sqlite3* from = openMainFileOnly(damaged);
    if (from == nullptr) return std::nullopt;
    std::optional<int> copied;
    {
        Statement read, write;
        if (read.prepare(from, "SELECT key, type, value FROM settings") &&
            write.prepare(into, "INSERT OR IGNORE INTO settings (key, type, value) VALUES (?1, ?2, ?3)") &&
            execute(into, "BEGIN IMMEDIATE")) {
            copied = 0;
            while (sqlite3_step(read.get()) == SQLITE_ROW) {
                const std::string type = columnText(read.get(), 1);
                if (sqlite3_column_type(read.get(), 0) != SQLITE_TEXT ||
                    (type != kTypeInt && type != kTypeBool && type != kTypeText))
                    continue;
                Use use(write.get());
                bindText(*use, 1, columnText(read.get(), 0));
                bindText(*use, 2, type);
                sqlite3_bind_value(*use, 3, sqlite3_column_value(read.get(), 2));
                if (sqlite3_step(*use) == SQLITE_DONE && sqlite3_changes(into) > 0) *copied += 1;
            }
            if (!execute(into, "COMMIT")) {
                execute(into, "ROLLBACK");
                copied = std::nullopt;
            }
        }
    }
    sqlite3_close_v2(from);
    return copied;
}

/// The fixed header fields every store of ours is written with (the magic,
/// 4096-byte pages, the rollback journal's format numbers, which ignore a
/// journal, UTF-8, the page count), put back on a copy whose own header
/// SQLite cannot read.
std::string withOurHeader(std::string bytes) {
    if (bytes.size() < 100) return bytes;
    static const std::pair<std::size_t, unsigned char> fields[] = {
        {16, 0x10}, {17, 0x00}, {18, 1}, {19, 1}, {20, 0}, {21, 64}, {22, 32}, {23, 32},
        {44, 0},    {45, 0},    {46, 0}, {47, 4}, {56, 0}, {57, 0},  {58, 0},  {59, 1}};
    for (const auto& [at, value] : fields) bytes[at] = static_cast<char>(value);
    static const char magic[] = "SQLite format 3";
    std::copy(magic, magic + sizeof magic, bytes.begin());
    // The page count the file's length gives, in place of one that may be damaged.
    const auto pages = static_cast<std::uint32_t>(bytes.size() / 4096);
    for (int i = 0; i < 4; ++i)
        bytes[28 + static_cast<std::size_t>(i)] = static_cast<char>(pages >> (24 - 8 * i));
    return bytes;
}

/// Inserts the rows read from a damaged file's pages, skipping keys `into`
/// already holds; the count inserted.
int insertScanned(const std::vector<ScannedRow>& rows, sqlite3* into) {
    if (rows.empty()) return 0;
    Statement write;
    if (!write.prepare(into, "INSERT OR IGNORE INTO settings (key, type, value) VALUES (?1, ?2, ?3)") ||
        !execute(into, "BEGIN IMMEDIATE"))
        return 0;
    int copied = 0;
    for (const ScannedRow& row : rows) {
        Use use(write.get());
        bindText(*use, 1, row.key);
        bindText(*use, 2, row.type);
        if (const auto* i = std::get_if<std::int64_t>(&row.value))
            sqlite3_bind_int64(*use, 3, *i);
        else if (const auto* d = std::get_if<double>(&row.value))
            sqlite3_bind_double(*use, 3, *d);
        else
            bindText(*use, 3, std::get<std::string>(row.value));
        if (sqlite3_step(*use) == SQLITE_DONE && sqlite3_changes(into) > 0) ++copied;
    }
    if (!execute(into, "COMMIT")) {
        execute(into, "ROLLBACK");
        return 0;
    }
    return copied;
}

/// Copies what a damaged store still yields into `into` (see copyRows); a
/// file whose header is what keeps it from being read is read again through
/// a copy with the header mended, and the rows on its pages that neither
/// reached are read from the pages themselves. The count copied.
int salvage(const std::filesystem::path& damaged, sqlite3* into) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(damaged, ec)) return 0;
    int copied = copyRows(damaged, into).value_or(0);
    std::string bytes;
    {
        std::ifstream in(damaged, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (copied == 0 && bytes.size() >= 100) {
        const auto mended = withSuffix(damaged, ".mending");
        {
            std::ofstream out(mended, std::ios::binary | std::ios::trunc);
            out << withOurHeader(bytes);
        }
        copied += copyRows(mended, into).value_or(0);
        std::filesystem::remove(mended, ec);
    }
    // What SQLite could not reach (behind a lost first page or a broken
    // inner page) may still lie on the table's leaf pages.
    return copied + insertScanned(scanSettingsRows(bytes), into);
}

/// An in-memory store, optionally filled from a readable file first.
sqlite3* openMemory(sqlite3* copyFrom) {
    sqlite3* memory = nullptr;
    if (sqlite3_open(":memory:", &memory) != SQLITE_OK) {
        sqlite3_close(memory);
        return nullptr;
    }
    if (copyFrom != nullptr) {
        if (sqlite3_backup* backup = sqlite3_backup_init(memory, "main", copyFrom, "main")) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
    }
    return memory;
}

}  // namespace

/// One set as the store was asked for it, kept until a commit carries it.
struct SettingsStore::Pending {
    const char* type = kTypeInt;
    long long number = 0;
    std::string text;  ///< for kTypeText
};

struct SettingsStore::Db {
    Connection connection;
    sqlite3* handle = nullptr;
    bool memory = false;
    /// Told when folding the journal into the file fails (a failed sync too).
    std::function<void(const char*)> onFoldFailed;
    /// Frames in the journal after the last commit, and how many of them are
    /// already folded into the main file.
    int journalFrames = 0;
    int foldedFrames = 0;
    /// A batch's transaction is open, and whether a set inside it failed.
    bool inTransaction = false;
    bool transactionFailed = false;
    /// The sets of the open batch, and those a failed commit did not keep:
    /// the next commit writes those again first, so the file catches up with
    /// what the game holds as soon as a write can succeed.
    std::map<std::string, Pending, std::less<>> batchSets;
    std::map<std::string, Pending, std::less<>> unsaved;
    Statement get, put, has, dump, begin, commit, rollback;

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() {
        if (handle != nullptr && !memory) sqlite3_wal_hook(handle, nullptr, nullptr);
    }

    /// Takes over `db` and prepares every statement; null (and `db` closed) if that fails.
    static std::unique_ptr<Db> make(sqlite3* db, bool inMemory) {
        auto made = std::make_unique<Db>();
        made->connection.handle = db;
        made->handle = db;
        made->memory = inMemory;
        if (!inMemory) sqlite3_wal_hook(db, &Db::afterCommit, made.get());
        if (made->prepareAll()) return made;
        logf("settings store: preparing statements failed: %s", sqlite3_errmsg(db));
        return nullptr;
    }

    bool prepareAll() {
        return get.prepare(handle, "SELECT type, value FROM settings WHERE key = ?1") &&
               put.prepare(
                   handle,
                   "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value "
                   // A set that changes nothing updates no row, so the identity stamp
                   // does not move and the commit writes nothing to the journal.
                   "WHERE settings.type IS NOT excluded.type OR settings.value IS NOT excluded.value") &&
               has.prepare(handle, "SELECT 1 FROM settings WHERE key = ?1") &&
               dump.prepare(handle, "SELECT key, type, value FROM settings ORDER BY key") &&
               begin.prepare(handle, "BEGIN IMMEDIATE") && commit.prepare(handle, "COMMIT") &&
               rollback.prepare(handle, "ROLLBACK");
    }

    std::optional<Stored> read(std::string_view key) {
        Use use(get.get());
        bindText(*use, 1, key);
        const int rc = sqlite3_step(*use);
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE) logf("settings store: reading a value failed: %s", sqlite3_errmsg(handle));
            return std::nullopt;
        }
        return readStored(*use, 0, 1);
    }

    bool run(Statement& stmt) {
        Use use(stmt.get());
        return sqlite3_step(*use) == SQLITE_DONE;
    }

    bool putNumber(std::string_view key, const char* type, long long value) {
        Use use(put.get());
        bindText(*use, 1, key);
        bindText(*use, 2, type);
        sqlite3_bind_int64(*use, 3, value);
        return sqlite3_step(*use) == SQLITE_DONE;
    }

    bool putValue(std::string_view key, const Pending& value) {
        return value.type == kTypeText ? putText(key, value.text) : putNumber(key, value.type, value.number);
    }

    /// Keeps a set of the open batch, or one that failed on its own, for the next commit.
    void remember(std::map<std::string, Pending, std::less<>>& into, std::string_view key,
                  const Pending& value) {
        if (auto it = into.find(key); it != into.end())
            it->second = value;
        else
            into.emplace(std::string(key), value);
    }

    /// The batch failed: its sets wait for the next commit, newer over older.
    void keepBatchUnsaved() {
        if (memory) return;
        for (auto& [key, value] : batchSets) remember(unsaved, key, value);
        batchSets.clear();
    }

    bool putText(std::string_view key, std::string_view value) {
        Use use(put.get());
        bindText(*use, 1, key);
        bindText(*use, 2, kTypeText);
        bindText(*use, 3, value);
        return sqlite3_step(*use) == SQLITE_DONE;
    }

    /// Runs after every commit. It replaces SQLite's own automatic fold, so it
    /// does that job too when a writer never flushes.
    static int afterCommit(void* self, sqlite3* db, const char* /*schema*/, int frames) {
        auto* me = static_cast<Db*>(self);
        ++fileCommits;
        if (frames < me->foldedFrames) me->foldedFrames = 0;  // the journal started over
        me->journalFrames = frames;
        if (frames >= kAutoFoldFrames) me->fold(db);
        return SQLITE_OK;
    }

    void fold(sqlite3* db) {
        int logFrames = 0, copied = 0;
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) !=
            SQLITE_OK) {
            logf("settings store: writing the journal into the file failed: %s", sqlite3_errmsg(db));
            if (onFoldFailed) onFoldFailed(sqlite3_errmsg(db));
            return;
        }
        foldedFrames = std::max(copied, 0);
    }

    /// False (and the reason logged) when a set failed.
    bool reportWrite(bool ok, std::string_view key) {
        if (ok) return true;
        logf("settings store: saving \"%.*s\" failed: %s", static_cast<int>(key.size()), key.data(),
             sqlite3_errmsg(handle));
        if (inTransaction) transactionFailed = true;
        return false;
    }
};

std::uint64_t SettingsStore::fileCommitCount() {
    return fileCommits;
}

SettingsStore& SettingsStore::shared() {
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() {
    close();
}

bool SettingsStore::fallBackToMemory(sqlite3* copyFrom, const char* why, Durability durability) {
    logf("settings store: %s (%s); this session's settings are kept in memory only", why,
         path_.string().c_str());
    reportProblem(why);
    sqlite3* memory = openMemory(copyFrom);
    sqlite3_close_v2(copyFrom);
    if (memory == nullptr || !setUp(memory, true, durability) || !upgrade(memory, 0, true)) {
        sqlite3_close_v2(memory);
        logLine("settings store: no memory store either; settings are not kept");
        return false;
    }
    db_ = Db::make(memory, true);
    return false;
}

bool SettingsStore::setOddFileAside(const std::filesystem::path& path, const std::string& what) {
    const auto target = moveOddAside(path);
    if (!target) return false;
    logf("settings store: %s was %s; kept it as %s", path.string().c_str(), what.c_str(),
         target->string().c_str());
    oddFilesSetAside_.push_back({path, what, *target});
    return true;
}

bool SettingsStore::open(const std::filesystem::path& file, Durability durability) {
    close();
    path_ = file;
    setAside_.reset();
    foreignJournal_.reset();
    salvaged_ = 0;
    foundVersion_ = 0;
    inUseElsewhere_ = false;
    oddFilesSetAside_.clear();
    foundEmpty_ = false;
    problem_.clear();
    problemCause_.clear();

    // SQLite takes no longer path: say so, rather than that the file cannot be opened.
    if (file.string().size() > kLongestPath) {
        const std::string why = "its path is " + std::to_string(file.string().size()) +
                                " bytes long, and a save file's may be " + std::to_string(kLongestPath) +
                                " at most";
        return fallBackToMemory(nullptr, why.c_str(), durability);
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return fallBackToMemory(nullptr, "cannot create the save folder", durability);

    // One process owns a store: a second one would overwrite the first's
    // progress with its own, or lose its own. Without a lock file (a folder
    // nobody may write) nothing can be written anyway.
    // A lock file that is a link (to /dev/null, say) or no regular file of
    // this user's locks nothing: it is set aside and a real one made.
    const auto lockFile = withSuffix(file, ".lock");
    auto locked = lock_.tryTake(lockFile);
    if (locked == FileLock::Outcome::NotOurFile) {
        if (!setOddFileAside(lockFile, notAFile(lockFile).value_or("another user's file")))
            return fallBackToMemory(nullptr, "its lock file is no file of the game's and cannot be moved",
                                    durability);
        locked = lock_.tryTake(lockFile);
    }
    if (locked == FileLock::Outcome::HeldElsewhere) {
        inUseElsewhere_ = true;
        logf("settings store: %s is in use by another running copy of the game", file.string().c_str());
        return false;
    }

    sqlite3* handle = nullptr;
    const auto openFile = [&] {
        sqlite3_close_v2(handle);
        handle = nullptr;
        const int rc =
            sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(handle);
            handle = nullptr;
            return false;
        }
        sqlite3_busy_timeout(handle, 2000);
        return true;
    };
    // Every file SQLite keeps beside the store must be a regular file: a pipe
    // would hang the first read of it, a link would have another file written.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const auto path = withSuffix(file, side);
        if (const auto what = notAFile(path); what && !setOddFileAside(path, *what)) {
            const std::string why = "the " + path.filename().string() + " beside it is " + *what +
                                    ", not a file, and cannot be moved";
            return fallBackToMemory(nullptr, why.c_str(), durability);
        }
    }
    {
        // An empty file with no journal holding its pages is no save, but a
        // player who had one must hear that it is gone.
        const auto journal = withSuffix(file, "-wal");
        foundEmpty_ =
            std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec)) &&
            std::filesystem::file_size(file, ec) == 0 &&
            (!std::filesystem::is_regular_file(journal, ec) || std::filesystem::file_size(journal, ec) == 0);
        if (foundEmpty_)
            logf("settings store: %s was empty (0 bytes); a fresh store begins", file.string().c_str());
    }
    Inspection found = inspectFile(file);
    if (found.verdict == Inspection::Newer) {
        logf("settings store: %s was %s; it is left as it is", file.string().c_str(), found.why.c_str());
        return fallBackToMemory(openImmutable(file), "the save file is of a newer version of the game",
                                durability);
    }
    if (found.verdict == Inspection::Unusable) {
        setAside_ = moveAside(file);
        if (!setAside_)
            return fallBackToMemory(nullptr, "the save file is unusable and cannot be moved aside",
                                    durability);
        logf("settings store: %s was %s; kept it as %s and started a fresh store", file.string().c_str(),
             found.why.c_str(), setAside_->string().c_str());
        found = {};
    } else if (!foreignJournal_ && journalIsForeign(file)) {
        foreignJournal_ = moveJournalAside(file);
        if (!foreignJournal_)
            return fallBackToMemory(
                nullptr, "the save file's journal belongs to another store and cannot be moved", durability);
        logf("settings store: the journal beside %s belongs to another store; kept it as %s",
             file.string().c_str(), foreignJournal_->string().c_str());
    }
    if (!openFile()) return fallBackToMemory(nullptr, "cannot open the save file", durability);
    if (found.verdict == Inspection::Unknown) {
        // The read-only look was inconclusive; the writing connection decides,
        // and never moves a file that may be good.
        found = inspect(handle);
        if (found.verdict != Inspection::Usable) {
            logf("settings store: the save file is %s", found.why.c_str());
            sqlite3_close_v2(handle);
            // A file in a folder we may not write can still be read as it stands.
            return fallBackToMemory(openImmutable(file), "the save file cannot be used now", durability);
        }
    }
    foundVersion_ = found.version;

    // A file that passed every check can still fail once it is used (a
    // damaged schema entry the checks do not read): that is damage too, and
    // it is set aside once; a machine that refuses the writes is not.
    for (int attempt = 0;; ++attempt) {
        if (sqlite3_db_readonly(handle, "main") == 1)
            return fallBackToMemory(handle, "the save file cannot be written", durability);
        const bool ready = setUp(handle, false, durability) && upgrade(handle, foundVersion_, false);
        const int code = sqlite3_errcode(handle);
        if (ready) {
            if (setAside_) {
                salvaged_ = salvage(*setAside_, handle);
                if (salvaged_ > 0) logf("settings store: %d values of the damaged file were kept", salvaged_);
            }
            db_ = Db::make(handle, false);
            if (db_ != nullptr) {
                // A failed sync loses what the disk was asked to keep, as a failed write does.
                db_->onFoldFailed = [this](const char* why) {
                    reportProblem(std::string("writing to the disk failed: ") + why);
                };
                return true;
            }
            handle = nullptr;  // closed by make
        }
        if (attempt > 0 || setAside_ || (!ready && isEnvironmentCode(code))) {
            return fallBackToMemory(ready ? nullptr : handle, "the save file cannot be used", durability);
        }
        sqlite3_close_v2(handle);
        handle = nullptr;
        setAside_ = moveAside(file);
        if (!setAside_)
            return fallBackToMemory(nullptr, "the save file is unusable and cannot be moved aside",
                                    durability);
        logf("settings store: %s failed when used; kept it as %s and started a fresh store",
             file.string().c_str(), setAside_->string().c_str());
        foundVersion_ = 0;
        if (!openFile()) return fallBackToMemory(nullptr, "cannot open the save file", durability);
    }
}

void SettingsStore::close() {
    if (db_ != nullptr && db_->inTransaction) commitBatch();
    if (db_ != nullptr && !db_->unsaved.empty()) {
        // A last try for what a failed commit did not keep.
        const Batch last(*this);
        forWrite();
    }
    // The journal is folded in now rather than by SQLite's close, which would not tell a failed sync.
    if (db_ != nullptr && !db_->memory && batchDepth_ == 0) db_->fold(db_->handle);
    db_.reset();
    lock_.release();
}

bool SettingsStore::isOpen() const {
    return db_ != nullptr;
}
bool SettingsStore::inMemory() const {
    return db_ != nullptr && db_->memory;
}

void SettingsStore::reportProblem(const std::string& cause) {
    std::string text = "progress cannot be saved in " + path_.string() + ": " + cause;
    if (text == problem_) return;
    problemCause_ = cause;
    problem_ = std::move(text);
    if (problemListener_) problemListener_(problem_);
}

SettingsStore::Db* SettingsStore::writable() {
    if (db_ == nullptr) {
        logLine("settings store: used before it was opened; keeping settings in memory only");
        sqlite3* memory = openMemory(nullptr);
        if (memory != nullptr && setUp(memory, true, Durability::Normal) && upgrade(memory, 0, true)) {
            db_ = Db::make(memory, true);
        } else {
            sqlite3_close_v2(memory);
        }
        if (db_ == nullptr) logLine("settings store: no memory store can be made; the value is not kept");
    }
    return db_.get();
}

SettingsStore::Db* SettingsStore::forWrite() {
    Db* db = writable();
    if (db == nullptr || batchDepth_ == 0 || db->inTransaction) return db;
    if (db->run(db->begin)) {
        db->inTransaction = true;
        db->transactionFailed = false;
        for (const auto& [key, value] : db->unsaved) {
            db->remember(db->batchSets, key, value);
            if (!db->reportWrite(db->putValue(key, value), key)) break;
        }
    } else {
        logf("settings store: starting a transaction failed: %s", sqlite3_errmsg(db->handle));
    }
    return db;
}

void SettingsStore::beginBatch() {
    ++batchDepth_;
}

void SettingsStore::endBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    if (db_ != nullptr && db_->inTransaction) commitBatch();
    if (flushWanted_) {
        flushWanted_ = false;
        flush();
    }
}

// A batch is kept whole or not at all: when one of its sets failed, the rest
// are rolled back too, so no half of a step ever reaches the file.
void SettingsStore::commitBatch() {
    Db& db = *db_;
    db.inTransaction = false;
    if (sqlite3_get_autocommit(db.handle) != 0) {
        // SQLite already rolled the transaction back (a full disk does).
        db.keepBatchUnsaved();
        reportProblem(sqlite3_errmsg(db.handle));
        return;
    }
    if (!db.transactionFailed && db.run(db.commit)) {
        db.batchSets.clear();
        if (!db.unsaved.empty()) {
            logf("settings store: %zu values a failed commit did not keep are saved now", db.unsaved.size());
            db.unsaved.clear();
            problem_.clear();
            problemCause_.clear();
        }
        if (writeObserver_ && !db.memory) writeObserver_(WriteEvent::Commit);
        return;
    }
    logf("settings store: committing a batch failed: %s", sqlite3_errmsg(db.handle));
    reportProblem(sqlite3_errmsg(db.handle));
    db.run(db.rollback);
    db.keepBatchUnsaved();
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    if (db_ == nullptr) return fallback;
    const auto v = db_->read(key);
    return v ? asInt(*v).value_or(fallback) : fallback;
}

bool SettingsStore::getBool(std::string_view key, bool fallback) const {
    if (db_ == nullptr) return fallback;
    const auto v = db_->read(key);
    return v ? asBool(*v).value_or(fallback) : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    if (db_ != nullptr)
        if (const auto v = db_->read(key)) return textForm(*v);
    return std::string(fallback);
}

bool SettingsStore::has(std::string_view key) const {
    if (db_ == nullptr) return false;
    Use use(db_->has.get());
    bindText(*use, 1, key);
    return sqlite3_step(*use) == SQLITE_ROW;
}

void SettingsStore::afterSet(bool ok) {
    if (!ok) reportProblem(sqlite3_errmsg(db_->handle));
    if (!writeObserver_) return;
    writeObserver_(WriteEvent::Set);
    if (ok && batchDepth_ == 0 && !db_->memory) writeObserver_(WriteEvent::Commit);
}

void SettingsStore::put(std::string_view key, const Pending& value) {
    // A set on its own after a failed commit takes what that commit lost along.
    std::optional<Batch> catchUp;
    if (batchDepth_ == 0 && db_ != nullptr && !db_->unsaved.empty()) catchUp.emplace(*this);
    Db* db = forWrite();
    if (db == nullptr) return;
    if (db->inTransaction) {
        db->remember(db->batchSets, key, value);
        // A failed batch is rolled back whole; its later sets only wait for the next commit.
        if (db->transactionFailed) {
            afterSet(true);
            return;
        }
    }
    const bool ok = db->reportWrite(db->putValue(key, value), key);
    if (!ok && !db->inTransaction && !db->memory) db->remember(db->unsaved, key, value);
    afterSet(ok);
}

void SettingsStore::setInt(std::string_view key, int value) {
    put(key, Pending{kTypeInt, value, {}});
}

void SettingsStore::setBool(std::string_view key, bool value) {
    put(key, Pending{kTypeBool, value ? 1 : 0, {}});
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    put(key, Pending{kTypeText, 0, std::string(value)});
}

void SettingsStore::setMany(const std::vector<std::pair<std::string, int>>& ints,
                            const std::vector<std::pair<std::string, bool>>& bools,
                            const std::vector<std::pair<std::string, std::string>>& texts) {
    const Batch together(*this);
    for (const auto& [key, value] : ints) setInt(key, value);
    for (const auto& [key, value] : bools) setBool(key, value);
    for (const auto& [key, value] : texts) setString(key, value);
}

// Every set is already committed to the journal next to the file, which a
// program crash cannot undo. Folding the journal into the main file costs two
// disk syncs, so doing it on every flush would make a burst of saves (a level
// end writes hundreds of keys) take a third of a second; it is done once a
// few dozen commits have gathered, and on close.
void SettingsStore::flush() {
    if (batchDepth_ > 0) {
        flushWanted_ = true;
        return;
    }
    if (db_ == nullptr || db_->memory) return;
    if (db_->journalFrames - db_->foldedFrames >= kFlushFoldFrames) db_->fold(db_->handle);
}

std::optional<std::filesystem::path> SettingsStore::keepCopy() {
    if (db_ == nullptr || db_->memory) return std::nullopt;
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const auto target = withSuffix(path_, ".damaged-" + std::to_string(n));
        if (std::filesystem::exists(target, ec) || std::filesystem::exists(withSuffix(target, "-wal"), ec))
            continue;
        sqlite3* copy = nullptr;
        bool ok = sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_->handle, "main");
            ok = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        }
        sqlite3_close_v2(copy);
        if (ok) return target;
        std::filesystem::remove(target, ec);
        logf("settings store: could not keep a copy of %s", path_.string().c_str());
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> SettingsStore::dump() const {
    std::vector<std::pair<std::string, std::string>> rows;
    if (db_ == nullptr) return rows;
    Use use(db_->dump.get());
    while (sqlite3_step(*use) == SQLITE_ROW) {
        rows.emplace_back(columnText(*use, 0), textForm(readStored(*use, 1, 2)));
    }
    return rows;
}

bool SettingsStore::isInUse(const std::filesystem::path& file) {
    return FileLock::isHeld(withSuffix(file, ".lock"));
}

}  // namespace eng
