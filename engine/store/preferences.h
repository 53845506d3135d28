#pragma once
// The preferences store: a persistent map from case-sensitive keys to 32-bit ints, floats or
// UTF-8 strings, kept in data_dir/prefs.sqlite.
//
// Reads and writes work on memory; flush() writes every change since the previous flush (new
// values and deletions) in one SQLite transaction, so a process killed at any moment leaves the
// file exactly as of the last completed flush. Destroying the store does not flush: the engine's
// quit and the app going to the background do (install_preferences).
//
// Opening trusts the file only after a quick integrity check and a schema check, and what goes
// wrong decides what happens to the file:
//   - SQLite finds it damaged or not a database (or it holds another program's tables): it is
//     moved aside with its journal files (its name gets a time suffix), an error is logged, and
//     the store starts empty, which is the game's first-run state. A file another process has
//     open is never moved.
//   - Any other error (a full disk, no file handles left, a read-only folder, a path too long for
//     the journal): the file is left as it is, the store plays on the values it could still read
//     (read only), says so once, and each later flush tries again; the first that succeeds writes
//     everything pending. When nothing could be read from an existing file, nothing is ever
//     written over it in this run, so defaults never replace the player's progress.
//   - A file from a newer version of the game, or a data folder another copy of the game is using
//     (data_dir/prefs.lock): said once, and the store runs in memory without touching the file
//     (the other copy's values are read).
// A flush never waits for a busy file more than a few milliseconds: it fails, and the pending
// changes wait for the next flush.
#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/store/folder_lock.h"
#include "engine/store/sqlite_database.h"
#include "engine/store/sqlite_statement.h"

namespace engine {

class Engine;

using PrefValue = std::variant<int, float, std::string>;

class Preferences {
public:
    // Where the values go: the file, memory with a new try at each flush, or memory for the run.
    enum class Backing { file, memory_retry, memory_only };

private:
    std::filesystem::path                         file_;        // data_dir/prefs.sqlite
    FolderLock                                    lock_;        // data_dir/prefs.lock, held while the file is used
    Backing                                       backing_ = Backing::memory_only;
    bool                                          values_read_ = true;  // values_ hold the file's values (or there was no file)
    bool                                          failure_told_ = false;  // a failed flush is logged once until one succeeds
    SqliteDatabase                                db_;          // closed when running in memory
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
    Backing     backing() const { return backing_; }

private:
    // What opening the file ended in: usable, damaged (may be moved aside), from a newer version
    // of the game, or any other failure (the file is left alone).
    enum class OpenResult { ok, damaged, newer, failed };
    using ValueMap = std::map<std::string, PrefValue, std::less<>>;

    void       attach(bool at_start);
    OpenResult open_file(ValueMap* loaded, int busy_ms, bool& created, std::string& reason);
    static OpenResult classify(int sqlite_code);
    OpenResult check_integrity(std::string& reason);
    OpenResult check_schema(bool& fresh, std::string& reason);
    OpenResult configure_journal(std::string& reason);
    OpenResult create_schema(bool& created, std::string& reason);
    OpenResult prepare_statements(std::string& reason);
    static OpenResult load_rows(SqliteDatabase& db, ValueMap& into, std::string& reason);
    OpenResult failure(const std::string& what, std::string& reason);
    bool       read_without_writing(std::string& reason);
    void       close_file();
    bool       in_use_elsewhere() const;
    bool       move_aside(const std::string& reason);
    void       write(std::string_view key, PrefValue value);
    bool       write_pending(std::string& error, bool& busy);
    bool       write_change(const std::string& key, std::string& error);
    bool       run(SqliteStatement& statement, std::string& error);
    void       tell_flush_failure(const std::string& text);
};

// The current engine's store (installed by install_modules).
Preferences& prefs();
// Creates the store in config().data_dir (default_data_dir() when empty), registers it as a
// service, and flushes it when the engine quits and when the app goes to the background. An
// engine that has a store keeps it.
void install_preferences(Engine& engine);

}  // namespace engine
