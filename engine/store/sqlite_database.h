#pragma once
// An owned SQLite connection. Closing an empty handle is harmless; every call reports SQLite's
// result code so the caller decides what a failure means.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

class SqliteDatabase {
public:
    SqliteDatabase() = default;

    // How a file is opened. None follows a symbolic link (the open fails instead).
    //   read_write: created when missing.
    //   read_only:  never written; a WAL file beside it is still applied.
    //   unchanging: read as a file nobody writes: no journal, no lock (a last resort for reading
    //               when the folder cannot hold the journal's files).
    enum class Access { read_write, read_only, unchanging };

    // Opens the file; the previous connection is closed. The connection never checkpoints or
    // removes the WAL when it closes until keep_journal_on_close(false): a file not yet trusted
    // keeps its journal files as found.
    int  open(const std::filesystem::path& file, Access access = Access::read_write);
    void keep_journal_on_close(bool keep);
    void close();
    bool is_open() const { return db_ != nullptr; }

    // Runs one or more statements with no parameters and no rows wanted.
    int exec(std::string_view sql);
    // Runs a statement that yields one text value in its first row (a pragma); empty when none.
    std::string query_text(std::string_view sql, int* rc_out = nullptr);

    sqlite3*    handle() const { return db_.get(); }
    std::string error_message() const;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace engine
