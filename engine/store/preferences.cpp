#include "engine/store/preferences.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>
#include <type_traits>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/data_dir.h"
#include "engine/store/persistent_sync.h"

namespace engine {

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kOpenBusyMs    = 1000;  // at start, before the first frame
constexpr int kFlushBusyMs   = 2;     // a flush runs inside a frame

// STRICT with an ANY column keeps each value's storage class as written: INTEGER for ints, REAL
// for floats, TEXT for strings. Run inside the creating transaction (create_schema).
std::string create_schema_sql() {
    return "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
           "PRAGMA user_version=" +
           std::to_string(kSchemaVersion) + ";";
}

bool same_value(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

std::string time_suffix() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool is_busy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

}  // namespace

Preferences::Preferences(std::filesystem::path data_dir) {
    if (data_dir.empty()) data_dir = default_data_dir();
    make_private_folder(data_dir);
    // Links among the folders the player set up are theirs to make; the store's own files are
    // never opened through one.
    std::error_code ec;
    if (auto real = std::filesystem::canonical(data_dir, ec); !ec) data_dir = real;
    file_ = data_dir / "prefs.sqlite";
    attach(true);
}

Preferences::~Preferences() { close_file(); }

// ---------------------------------------------------------------- reads and writes

int Preferences::get_int(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float Preferences::get_float(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string Preferences::get_string(std::string_view key, std::string fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

void Preferences::set_int(std::string_view key, int value) { write(key, value); }

void Preferences::set_float(std::string_view key, float value) {
    if (std::isnan(value)) {
        log_error("Preference \"" + std::string(key) + "\" not written: NaN cannot be stored");
        return;
    }
    write(key, value);
}

void Preferences::set_string(std::string_view key, std::string value) { write(key, std::move(value)); }

bool Preferences::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::delete_key(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    changed_.insert(it->first);
    values_.erase(it);
}

std::vector<std::pair<std::string, PrefValue>> Preferences::all() const { return {values_.begin(), values_.end()}; }

std::size_t Preferences::pending_changes() const { return changed_.size(); }

// Writing back the value a key already holds is no change (callers often do so).
void Preferences::write(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it != values_.end() && same_value(it->second, value)) return;
    if (it == values_.end())
        it = values_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    changed_.insert(it->first);
}

// ---------------------------------------------------------------- flush

bool Preferences::flush() {
    if (changed_.empty()) return true;
    if (backing_ == Backing::memory_only) {
        tell_flush_failure("the store " + file_.string() + " is kept in memory for this run");
        return false;
    }
    if (backing_ == Backing::memory_retry) {
        if (!values_read_) {
            tell_flush_failure("the store " + file_.string() +
                               " could not be read at start, so it is kept as it is for this run");
            return false;
        }
        attach(false);
        if (backing_ != Backing::file) {
            tell_flush_failure("the store " + file_.string() + " is still unusable; the next save tries again");
            return false;
        }
    }
    std::string error;
    bool busy = false;
    if (!write_pending(error, busy)) {
        tell_flush_failure(busy ? "the store " + file_.string() +
                                      " is busy (another program holds it); the next save tries again"
                                : file_.string() + ": " + error);
        return false;
    }
    if (failure_told_) log_info("Preferences saved to " + file_.string() + " again");
    failure_told_ = false;
    changed_.clear();
    request_persistent_sync();
    return true;
}

// One transaction; on any failure it is rolled back, so neither a half-written change set nor
// the write lock outlives the call. A connection that cannot even roll back is closed and opened
// afresh at the next flush.
bool Preferences::write_pending(std::string& error, bool& busy) {
    bool ok = run(begin_, error);
    for (auto it = changed_.begin(); ok && it != changed_.end(); ++it) ok = write_change(*it, error);
    if (ok) ok = run(commit_, error);
    if (ok) return true;
    busy = is_busy(sqlite3_extended_errcode(db_.handle()));
    if (!sqlite3_get_autocommit(db_.handle())) {
        std::string ignored;
        run(rollback_, ignored);
    }
    if (!sqlite3_get_autocommit(db_.handle())) {
        close_file();
        backing_ = Backing::memory_retry;
    }
    return false;
}

void Preferences::tell_flush_failure(const std::string& text) {
    if (failure_told_) return;
    failure_told_ = true;
    log_error("Preferences not saved: " + text + " (" + std::to_string(changed_.size()) +
              " changes kept in memory)");
}

bool Preferences::write_change(const std::string& key, std::string& error) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        erase_.bind_text(1, key);
        return run(erase_, error);
    }
    upsert_.bind_text(1, key);
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>)
                upsert_.bind_int(2, value);
            else if constexpr (std::is_same_v<T, float>)
                upsert_.bind_double(2, value);
            else
                upsert_.bind_text(2, value);
        },
        it->second);
    return run(upsert_, error);
}

bool Preferences::run(SqliteStatement& statement, std::string& error) {
    int rc = statement.step();
    if (rc != SQLITE_DONE) error = db_.error_message() + " (" + sqlite3_errstr(rc) + ")";
    statement.reset();
    return rc == SQLITE_DONE;
}

// ---------------------------------------------------------------- opening

// Takes the folder's lock and opens the file, deciding what a failure means (see the header).
// At start the file's values become the store's; a later attach (a flush trying again) keeps the
// values in memory and only makes the file usable.
void Preferences::attach(bool at_start) {
    std::string reason;
    std::error_code ec;
    bool existed = std::filesystem::symlink_status(file_, ec).type() != std::filesystem::file_type::not_found;
    bool created = false;
    OpenResult result = OpenResult::failed;
    switch (lock_.acquire(file_.parent_path() / "prefs.lock", reason)) {
    case FolderLock::Result::taken_by_other:
        backing_ = Backing::memory_only;
        if (at_start) {
            std::string ignored;
            read_without_writing(ignored);
            log_error("The preferences store is not used: " + reason +
                      "; this copy plays on its values and keeps its own changes in memory only");
        }
        return;
    case FolderLock::Result::failed: break;
    case FolderLock::Result::held: {
        ValueMap loaded;
        int busy_ms = at_start ? kOpenBusyMs : kFlushBusyMs;
        result = open_file(at_start ? &loaded : nullptr, busy_ms, created, reason);
        if (result == OpenResult::damaged) {
            if (in_use_elsewhere()) {
                reason += "; another program has it open, so it is left in place";
                result = OpenResult::failed;
            } else if (move_aside(reason)) {
                existed = false;
                result  = open_file(at_start ? &loaded : nullptr, busy_ms, created, reason);
                if (result == OpenResult::damaged) result = OpenResult::failed;
            } else {
                result = OpenResult::failed;
            }
        }
        if (result == OpenResult::ok) {
            if (at_start) values_ = std::move(loaded);
            // A file made afresh while the game was running holds none of the values yet.
            if (!at_start && created)
                for (auto& [key, value] : values_) changed_.insert(key);
            backing_ = Backing::file;
            return;
        }
        break;
    }
    }
    if (result == OpenResult::newer) {
        lock_.release();
        backing_ = Backing::memory_only;
        log_error("The preferences file " + file_.string() +
                  " was saved by a newer version of the game; it is left as it is and preferences are kept in "
                  "memory only for this run");
        return;
    }
    backing_ = Backing::memory_retry;
    if (!at_start) return;
    values_read_ = !existed || read_without_writing(reason);
    log_error("The preferences store " + file_.string() + " cannot be used (" + reason + "); " +
              (!existed      ? "preferences are kept in memory and saved once it can be made"
               : values_read_ ? "playing on the values read from it, kept in memory and saved once it can be written"
                              : "its values could not be read either, so the file is kept as it is and this run "
                                "plays on the defaults in memory"));
}

// The file is only read until it is trusted, and the connection leaves the journal files as
// they are when it closes, so a file moved aside keeps its bytes as found.
Preferences::OpenResult Preferences::open_file(ValueMap* loaded, int busy_ms, bool& created, std::string& reason) {
    created = false;
    int rc  = db_.open(file_);
    if (rc != SQLITE_OK) {
        std::error_code ec;
        std::string why = std::filesystem::is_symlink(file_, ec) ? "it is a symbolic link, not followed"
                                                                   : "cannot open: " + std::string(sqlite3_errstr(rc));
        OpenResult result = classify(rc);
        close_file();
        reason = why;
        return result;
    }
    sqlite3_busy_timeout(db_.handle(), busy_ms);
    bool       fresh  = false;
    OpenResult result = check_integrity(reason);
    if (result == OpenResult::ok) result = check_schema(fresh, reason);
    if (result == OpenResult::ok) result = configure_journal(reason);
    if (result == OpenResult::ok && fresh) result = create_schema(created, reason);
    if (result == OpenResult::ok) result = prepare_statements(reason);
    if (result == OpenResult::ok && loaded) {
        loaded->clear();
        result = load_rows(db_, *loaded, reason);
    }
    if (result != OpenResult::ok) {
        close_file();
        return result;
    }
    db_.keep_journal_on_close(false);  // trusted: a normal close folds the journal into the file
    sqlite3_busy_timeout(db_.handle(), kFlushBusyMs);
    return OpenResult::ok;
}

Preferences::OpenResult Preferences::classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenResult::damaged : OpenResult::failed;
}

// `what` and SQLite's message for the connection's last error, classified by its code.
Preferences::OpenResult Preferences::failure(const std::string& what, std::string& reason) {
    int rc = sqlite3_extended_errcode(db_.handle());
    reason = what + ": " + db_.error_message() + " (" + sqlite3_errstr(rc) + ")";
    return classify(rc);
}

Preferences::OpenResult Preferences::check_integrity(std::string& reason) {
    int rc = SQLITE_OK;
    std::string check = db_.query_text("PRAGMA quick_check(1)", &rc);
    if (rc != SQLITE_OK) return failure("cannot check the file", reason);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        reason = "damaged: " + check;
        return OpenResult::damaged;
    }
    return OpenResult::ok;
}

// A file without tables is new; any other file must carry this store's schema version. Another
// program's tables are as unusable as damage; a later version is left alone.
Preferences::OpenResult Preferences::check_schema(bool& fresh, std::string& reason) {
    int rc = SQLITE_OK;
    std::string tables = db_.query_text("SELECT count(*) FROM sqlite_schema", &rc);
    if (rc != SQLITE_OK) return failure("cannot read the schema", reason);
    fresh = tables == "0";
    if (fresh) return OpenResult::ok;
    std::string text = db_.query_text("PRAGMA user_version", &rc);
    if (rc != SQLITE_OK) return failure("cannot read the schema version", reason);
    long version = std::strtol(text.c_str(), nullptr, 10);
    if (version > kSchemaVersion) {
        reason = "schema version " + text;
        return OpenResult::newer;
    }
    if (version != kSchemaVersion) {
        reason = "not a preferences file (schema version " + text + ")";
        return OpenResult::damaged;
    }
    return OpenResult::ok;
}

Preferences::OpenResult Preferences::configure_journal(std::string& reason) {
    int rc = SQLITE_OK;
    std::string mode = db_.query_text("PRAGMA journal_mode=WAL", &rc);
    if (rc != SQLITE_OK) return failure("cannot switch to the WAL journal", reason);
    if (mode != "wal") {
        reason = "cannot switch to the WAL journal (" + mode + ")";
        return OpenResult::failed;
    }
    if (db_.exec("PRAGMA synchronous=NORMAL") != SQLITE_OK) return failure("cannot set the sync mode", reason);
    return OpenResult::ok;
}

// Safe against another creator at the same moment: the check and the creation happen under the
// write lock, and a table someone else made in between is taken as it is.
Preferences::OpenResult Preferences::create_schema(bool& created, std::string& reason) {
    if (db_.exec("BEGIN IMMEDIATE") != SQLITE_OK) return failure("cannot create the table", reason);
    int rc = SQLITE_OK;
    std::string version = db_.query_text("PRAGMA user_version", &rc);
    created = rc == SQLITE_OK && version == "0";
    if (rc == SQLITE_OK && created && db_.exec(create_schema_sql()) != SQLITE_OK) rc = SQLITE_ERROR;
    if (rc != SQLITE_OK || db_.exec("COMMIT") != SQLITE_OK) {
        OpenResult result = failure("cannot create the table", reason);
        db_.exec("ROLLBACK");
        created = false;
        return result;
    }
    if (created) return OpenResult::ok;
    bool fresh = false;
    return check_schema(fresh, reason);
}

Preferences::OpenResult Preferences::prepare_statements(std::string& reason) {
    struct Entry {
        SqliteStatement& statement;
        std::string_view sql;
    };
    const Entry entries[] = {
        {begin_, "BEGIN IMMEDIATE"},
        {commit_, "COMMIT"},
        {rollback_, "ROLLBACK"},
        {upsert_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {erase_, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (const Entry& e : entries)
        if (e.statement.prepare(db_, e.sql) != SQLITE_OK) return failure("unexpected schema", reason);
    return OpenResult::ok;
}

// A row whose value no longer fits the store's types is skipped with an error; the rest is kept.
Preferences::OpenResult Preferences::load_rows(SqliteDatabase& db, ValueMap& into, std::string& reason) {
    SqliteStatement select;
    int rc = select.prepare(db, "SELECT key, value FROM prefs", false);
    while (rc == SQLITE_OK && (rc = select.step()) == SQLITE_ROW) {
        rc = SQLITE_OK;
        std::string key = select.column_text(0);
        switch (select.column_type(1)) {
        case SQLITE_INTEGER: {
            long long value = select.column_int(1);
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                into[key] = int(value);
            else
                log_error("Preference \"" + key + "\" skipped: " + std::to_string(value) + " is not a 32-bit int");
            break;
        }
        case SQLITE_FLOAT: into[key] = float(select.column_double(1)); break;
        case SQLITE_TEXT: into[key] = select.column_text(1); break;
        default: log_error("Preference \"" + key + "\" skipped: its stored value has no usable type"); break;
        }
    }
    if (rc == SQLITE_DONE) return OpenResult::ok;
    int code = sqlite3_extended_errcode(db.handle());
    reason = "cannot read the values: " + db.error_message() + " (" + sqlite3_errstr(code) + ")";
    return classify(code);
}

// Reads the values with no write to the folder: read only first (which still sees the WAL), then
// as an unchanging file, which is right only when no WAL holds newer commits.
bool Preferences::read_without_writing(std::string& reason) {
    std::error_code ec;
    std::filesystem::path wal = file_.string() + "-wal";
    bool wal_has_commits = std::filesystem::is_regular_file(wal, ec) && std::filesystem::file_size(wal, ec) > 0;
    for (auto access : {SqliteDatabase::Access::read_only, SqliteDatabase::Access::unchanging}) {
        if (access == SqliteDatabase::Access::unchanging && wal_has_commits) break;
        SqliteDatabase db;
        if (db.open(file_, access) != SQLITE_OK) continue;
        sqlite3_busy_timeout(db.handle(), kOpenBusyMs);
        int rc = SQLITE_OK;
        std::string version = db.query_text("PRAGMA user_version", &rc);
        if (rc != SQLITE_OK || version != std::to_string(kSchemaVersion)) continue;
        ValueMap loaded;
        std::string why;
        if (load_rows(db, loaded, why) != OpenResult::ok) continue;
        values_ = std::move(loaded);
        return true;
    }
    reason += "; reading it failed too";
    return false;
}

void Preferences::close_file() {
    // Statements first: the connection closes only once none is left.
    for (SqliteStatement* s : {&begin_, &commit_, &rollback_, &upsert_, &erase_}) s->finalize();
    db_.close();
}

// SQLite's own locks show another connection: every connection to a WAL file holds a shared lock
// on one byte of the -shm file, and a connection in a transaction locks bytes of the file.
bool Preferences::in_use_elsewhere() const {
    auto locked = [](const std::filesystem::path& path, off_t start, off_t length) {
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return false;
        struct flock probe {};
        probe.l_type   = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start  = start;
        probe.l_len    = length;
        bool taken = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        ::close(fd);
        return taken;
    };
    constexpr off_t kShmLocks = 120, kShmLockCount = 9;         // the WAL index's lock bytes
    constexpr off_t kFileLocks = 0x40000000, kFileLockCount = 512;  // the file's lock bytes
    return locked(file_.string() + "-shm", kShmLocks, kShmLockCount) || locked(file_, kFileLocks, kFileLockCount);
}

// The damaged file and its journal files keep their contents under one new suffix, never one
// already taken (renames do not replace), so nothing is lost and a stale journal can never be
// applied to the fresh file.
bool Preferences::move_aside(const std::string& reason) {
    std::error_code ec;
    if (std::filesystem::symlink_status(file_, ec).type() == std::filesystem::file_type::not_found) return true;
    auto rename_new = [](const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef __EMSCRIPTEN__
        // The browser's file system has no renameat2; one page alone writes its data folder, so
        // a look first is as safe.
        std::error_code taken;
        if (std::filesystem::symlink_status(to, taken).type() != std::filesystem::file_type::not_found) return EEXIST;
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#else
        return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
#endif
    };
    auto journal_free = [&](const std::string& name) {
        return !std::filesystem::exists(name + "-wal", ec) && !std::filesystem::exists(name + "-shm", ec);
    };
    std::string stamp = ".broken-" + time_suffix();
    std::filesystem::path moved;
    int error = EEXIST;
    for (int n = 1; error == EEXIST && n < 1000; ++n) {
        moved = file_.string() + stamp + (n == 1 ? "" : "-" + std::to_string(n));
        error = journal_free(moved.string()) ? rename_new(file_, moved) : EEXIST;
    }
    if (error != 0) {
        log_error("The preferences file " + file_.string() + " cannot be read (" + reason +
                  ") and cannot be moved aside: " + std::strerror(error));
        return false;
    }
    for (const char* journal : {"-wal", "-shm"}) {
        std::filesystem::path from = file_.string() + journal;
        if (std::filesystem::symlink_status(from, ec).type() == std::filesystem::file_type::not_found) continue;
        if (int e = rename_new(from, moved.string() + journal); e != 0)
            log_error("The journal " + from.string() + " cannot be moved beside " + moved.string() + ": " +
                      std::strerror(e));
    }
    log_error("The preferences file " + file_.string() + " cannot be read (" + reason + "); moved it to " +
              moved.string() + " and started from the defaults");
    return true;
}

// ---------------------------------------------------------------- the engine's store

Preferences& prefs() {
    return Engine::current().require_service<Preferences>(install_preferences);
}

void install_preferences(Engine& engine) {
    // A second store on the same file would drop the first one's unflushed changes.
    if (engine.installed_already<Preferences>()) return;
    engine.set_service(std::make_shared<Preferences>(engine.config().data_dir));
    engine.on_quit([&engine] {
        if (Preferences* store = engine.service<Preferences>()) store->flush();
    });
    engine.app_focus().listen([&engine](bool foreground) {
        if (Preferences* store = engine.service<Preferences>(); store && !foreground) store->flush();
    });
}

}  // namespace engine
