#pragma once
// The preferences store: a persistent map from case-sensitive keys to 32-bit ints, floats or
// UTF-8 strings, kept in data_dir/prefs.sqlite.
//
// Reads and writes work on memory; flush() writes every change since the previous flush (new
// values and deletions) in one SQLite transaction, so a process killed at any moment leaves the
// file exactly as of the last completed flush. Destroying the store does not flush: the engine's
// quit and the app going to the background do (install_preferences).
//
// Opening trusts the file only after a quick integrity check and a schema check. A file that
// cannot be opened or read is moved aside (its name gets a time suffix), an error is logged, and
// the store starts empty, which is the game's first-run state. When not even a fresh file can be
// made, the store keeps working in memory and every flush reports the failure.
#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/store/sqlite_database.h"
#include "engine/store/sqlite_statement.h"

namespace engine {

class Engine;

using PrefValue = std::variant<int, float, std::string>;

class Preferences {
    std::filesystem::path                         file_;        // data_dir/prefs.sqlite
    SqliteDatabase                                db_;          // closed when running in memory only
    SqliteStatement                               begin_;       // the flush transaction's statements,
    SqliteStatement                               commit_;      //   prepared once at opening
    SqliteStatement                               rollback_;
    SqliteStatement                               upsert_;
    SqliteStatement                               erase_;
    std::map<std::string, PrefValue, std::less<>> values_;      // the current values
    std::set<std::string, std::less<>>            changed_;     // keys written or deleted since the last flush

public:
    explicit Preferences(std::filesystem::path data_dir);  // opens data_dir/"prefs.sqlite"
    ~Preferences();
    Preferences(const Preferences&)            = delete;
    Preferences& operator=(const Preferences&) = delete;

    // A read of an absent key, or of a key holding another type, yields the fallback.
    int         get_int(std::string_view key, int fallback = 0) const;
    float       get_float(std::string_view key, float fallback = 0) const;
    std::string get_string(std::string_view key, std::string fallback = {}) const;
    void        set_int(std::string_view key, int value);
    void        set_float(std::string_view key, float value);  // NaN is refused (SQLite cannot keep it)
    void        set_string(std::string_view key, std::string value);
    bool        has_key(std::string_view key) const;
    void        delete_key(std::string_view key);   // tools and tests only
    bool        flush();                             // false (and an error logged) on failure
    std::vector<std::pair<std::string, PrefValue>> all() const;  // sorted by key, as read now
    std::size_t pending_changes() const;

private:
    enum class OpenResult { ok, in_use, unreadable };
    OpenResult open_file(std::string& reason);
    bool       check_integrity(std::string& reason);
    bool       check_schema(bool& fresh, std::string& reason);
    bool       configure_journal(std::string& reason);
    bool       create_schema(std::string& reason);
    bool       prepare_statements(std::string& reason);
    bool       load_rows(std::string& reason);
    void       close_file();
    void       move_aside(const std::string& reason);
    void       write(std::string_view key, PrefValue value);
    bool       write_change(const std::string& key, std::string& error);
    bool       run(SqliteStatement& statement, std::string& error);
};

// The current engine's store (installed by install_modules).
Preferences& prefs();
// Creates the store in config().data_dir (default_data_dir() when empty), registers it as a
// service, and flushes it when the engine quits and when the app goes to the background. An
// engine that has a store keeps it.
void install_preferences(Engine& engine);

}  // namespace engine
