#include "engine/store/preferences.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>
#include <type_traits>

#include <sqlite3.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/data_dir.h"
#include "engine/store/persistent_sync.h"

namespace engine {

namespace {

constexpr int kSchemaVersion = 1;

// STRICT with an ANY column keeps each value's storage class as written: INTEGER for ints, REAL
// for floats, TEXT for strings. Creating the table and stamping the version is one transaction.
constexpr std::string_view kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
    "PRAGMA user_version=1;"
    "COMMIT;";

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
    file_ = data_dir / "prefs.sqlite";
    make_private_folder(data_dir);
    std::string reason;
    OpenResult result = open_file(reason);
    if (result == OpenResult::unreadable) {
        move_aside(reason);
        result = open_file(reason);
    }
    if (result != OpenResult::ok) {
        close_file();
        log_error("The preferences store " + file_.string() + " cannot be used (" + reason +
                  "); preferences are kept in memory only for this run");
    }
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
    if (!db_.is_open()) {
        log_error("Preferences not saved: the store " + file_.string() + " is not open (" +
                  std::to_string(changed_.size()) + " changes kept in memory)");
        return false;
    }
    std::string error;
    bool ok = run(begin_, error);
    for (auto it = changed_.begin(); ok && it != changed_.end(); ++it) ok = write_change(*it, error);
    if (ok) ok = run(commit_, error);
    if (!ok) {
        std::string ignored;
        if (!sqlite3_get_autocommit(db_.handle())) run(rollback_, ignored);
        log_error("Preferences not saved to " + file_.string() + ": " + error);
        return false;
    }
    changed_.clear();
    request_persistent_sync();
    return true;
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

// The file is only read until it is trusted, so a file moved aside keeps its bytes as found.
Preferences::OpenResult Preferences::open_file(std::string& reason) {
    int rc = db_.open(file_);
    bool ok = rc == SQLITE_OK;
    if (!ok) reason = "cannot open: " + std::string(sqlite3_errstr(rc));
    bool fresh = false;
    ok = ok && check_integrity(reason) && check_schema(fresh, reason) && configure_journal(reason) &&
         (!fresh || create_schema(reason)) && prepare_statements(reason) && load_rows(reason);
    if (ok) return OpenResult::ok;
    int code = db_.is_open() ? sqlite3_extended_errcode(db_.handle()) : rc;
    close_file();
    values_.clear();
    // Another process holding the file is no reason to throw its contents away.
    return is_busy(code) ? OpenResult::in_use : OpenResult::unreadable;
}

bool Preferences::check_integrity(std::string& reason) {
    sqlite3_busy_timeout(db_.handle(), 2000);
    int rc = SQLITE_OK;
    std::string check = db_.query_text("PRAGMA quick_check", &rc);
    if (rc != SQLITE_OK || check != "ok") {
        reason = "integrity check failed: " + (rc != SQLITE_OK ? db_.error_message() : check);
        return false;
    }
    return true;
}

// A file without tables is new; any other file must carry this store's schema version.
bool Preferences::check_schema(bool& fresh, std::string& reason) {
    int rc = SQLITE_OK;
    std::string tables = db_.query_text("SELECT count(*) FROM sqlite_schema", &rc);
    if (rc != SQLITE_OK) {
        reason = "cannot read the schema: " + db_.error_message();
        return false;
    }
    fresh = tables == "0";
    if (fresh) return true;
    std::string version = db_.query_text("PRAGMA user_version", &rc);
    if (rc != SQLITE_OK || version != std::to_string(kSchemaVersion)) {
        reason = "not a preferences file (schema version " + version + ")";
        return false;
    }
    return true;
}

bool Preferences::configure_journal(std::string& reason) {
    int rc = SQLITE_OK;
    std::string mode = db_.query_text("PRAGMA journal_mode=WAL", &rc);
    if (rc != SQLITE_OK || mode != "wal") {
        reason = "cannot switch to the WAL journal: " + db_.error_message();
        return false;
    }
    if (db_.exec("PRAGMA synchronous=NORMAL") != SQLITE_OK) {
        reason = "cannot set the sync mode: " + db_.error_message();
        return false;
    }
    return true;
}

bool Preferences::create_schema(std::string& reason) {
    if (db_.exec(kCreateSchema) == SQLITE_OK) return true;
    reason = "cannot create the table: " + db_.error_message();
    db_.exec("ROLLBACK");
    return false;
}

bool Preferences::prepare_statements(std::string& reason) {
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
    for (const Entry& e : entries) {
        if (e.statement.prepare(db_, e.sql) != SQLITE_OK) {
            reason = "unexpected schema: " + db_.error_message();
            return false;
        }
    }
    return true;
}

// A row whose value no longer fits the store's types is skipped with an error; the rest is kept.
bool Preferences::load_rows(std::string& reason) {
    SqliteStatement select;
    if (select.prepare(db_, "SELECT key, value FROM prefs", false) != SQLITE_OK) {
        reason = "unexpected schema: " + db_.error_message();
        return false;
    }
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) {
        std::string key = select.column_text(0);
        switch (select.column_type(1)) {
        case SQLITE_INTEGER: {
            long long value = select.column_int(1);
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                values_[key] = int(value);
            else
                log_error("Preference \"" + key + "\" skipped: " + std::to_string(value) + " is not a 32-bit int");
            break;
        }
        case SQLITE_FLOAT: values_[key] = float(select.column_double(1)); break;
        case SQLITE_TEXT: values_[key] = select.column_text(1); break;
        default: log_error("Preference \"" + key + "\" skipped: its stored value has no usable type"); break;
        }
    }
    if (rc != SQLITE_DONE) {
        reason = "cannot read the values: " + db_.error_message();
        return false;
    }
    return true;
}

void Preferences::close_file() {
    // Statements first: the connection closes only once none is left.
    for (SqliteStatement* s : {&begin_, &commit_, &rollback_, &upsert_, &erase_}) s->finalize();
    db_.close();
}

// The broken file and its journal files keep their contents under one new suffix, so nothing is
// lost and a stale journal can never be applied to the fresh file.
void Preferences::move_aside(const std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;  // nothing there to keep
    std::string suffix = ".broken-" + time_suffix();
    for (int n = 2; std::filesystem::exists(file_.string() + suffix, ec); ++n)
        suffix = ".broken-" + time_suffix() + "-" + std::to_string(n);
    std::filesystem::path moved = file_.string() + suffix;
    std::filesystem::rename(file_, moved, ec);
    if (ec) {
        log_error("The preferences file " + file_.string() + " cannot be read (" + reason +
                  ") and cannot be moved aside: " + ec.message());
        return;
    }
    for (const char* journal : {"-wal", "-shm"}) {
        std::filesystem::path from = file_.string() + journal;
        std::error_code ignored;
        if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, moved.string() + journal, ignored);
    }
    log_error("The preferences file " + file_.string() + " cannot be read (" + reason + "); moved it to " +
              moved.string() + " and started from the defaults");
}

// ---------------------------------------------------------------- the engine's store

Preferences& prefs() {
    Engine& engine = Engine::current();
    if (Preferences* store = engine.service<Preferences>()) return *store;
    log_error("No preferences store was installed at start-up; opening it now");
    install_preferences(engine);
    return *engine.service<Preferences>();
}

void install_preferences(Engine& engine) {
    // A second store on the same file would drop the first one's unflushed changes.
    if (engine.service<Preferences>()) {
        log_warning("The preferences store is installed already; keeping the open one");
        return;
    }
    engine.set_service(std::make_shared<Preferences>(engine.config().data_dir));
    engine.on_quit([&engine] {
        if (Preferences* store = engine.service<Preferences>()) store->flush();
    });
    engine.app_focus().listen([&engine](bool foreground) {
        if (Preferences* store = engine.service<Preferences>(); store && !foreground) store->flush();
    });
}

}  // namespace engine
