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

    // Opens (or creates) the file for reading and writing; the previous connection is closed.
    int  open(const std::filesystem::path& file);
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
