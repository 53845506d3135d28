#pragma once
// An owned prepared SQLite statement. Parameters are bound, never spliced into the text.
// Finalising an empty statement is harmless.
#include <memory>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

class SqliteDatabase;

class SqliteStatement {
public:
    SqliteStatement() = default;

    // `persistent` tells SQLite the statement is kept for the life of the connection.
    int  prepare(SqliteDatabase& db, std::string_view sql, bool persistent = true);
    void finalize();
    bool is_prepared() const { return stmt_ != nullptr; }

    // Parameters are 1-based, as in SQLite.
    int bind_int(int index, long long value);
    int bind_double(int index, double value);
    int bind_text(int index, std::string_view value);

    int  step();   // SQLITE_ROW, SQLITE_DONE or an error code
    void reset();  // ready for another run; bindings are cleared too

    int         column_type(int column) const;
    long long   column_int(int column) const;
    double      column_double(int column) const;
    std::string column_text(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

}  // namespace engine
