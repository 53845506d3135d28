/*
 * Wraps one compiled statement through its cycle: prepare, bind, step, read the columns, reset,
 * and round again. stmt_ is the only state; while it is empty, binds and steps give SQLITE_MISUSE
 * and column reads give SQLITE_NULL, zero or empty text. Columns hold values only after step() has
 * returned SQLITE_ROW.
 */
#include "engine/store/sqlite_statement.h"

#include <sqlite3.h>

#include "engine/store/sqlite_database.h"

namespace engine {

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

int SqliteStatement::prepare(SqliteDatabase& db, std::string_view sql, bool persistent) {
    finalize();
    if (!db.is_open()) return SQLITE_MISUSE;
    sqlite3_stmt* raw = nullptr;
    // The length is passed, so the view needs no terminating zero. Only the first statement in the
    // text is compiled, as the tail is not asked for.
    int rc = sqlite3_prepare_v3(db.handle(), sql.data(), int(sql.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0,
                                &raw, nullptr);
    stmt_.reset(raw);
    if (rc == SQLITE_OK && !raw) rc = SQLITE_MISUSE;  // empty statement text
    return rc;
}

void SqliteStatement::finalize() { stmt_.reset(); }

int SqliteStatement::bind_int(int index, long long value) {
    return stmt_ ? sqlite3_bind_int64(stmt_.get(), index, value) : SQLITE_MISUSE;
}

int SqliteStatement::bind_double(int index, double value) {
    return stmt_ ? sqlite3_bind_double(stmt_.get(), index, value) : SQLITE_MISUSE;
}

int SqliteStatement::bind_text(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the viewed string may be
    // gone before step().
    return stmt_ ? sqlite3_bind_text64(stmt_.get(), index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8)
                 : SQLITE_MISUSE;
}

int SqliteStatement::step() { return stmt_ ? sqlite3_step(stmt_.get()) : SQLITE_MISUSE; }

void SqliteStatement::reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_.get());
    // sqlite3_reset keeps the bindings; without this call a parameter left unbound would carry the
    // previous run's value.
    sqlite3_clear_bindings(stmt_.get());
}

int SqliteStatement::column_type(int column) const {
    return stmt_ ? sqlite3_column_type(stmt_.get(), column) : SQLITE_NULL;
}

long long SqliteStatement::column_int(int column) const {
    return stmt_ ? sqlite3_column_int64(stmt_.get(), column) : 0;
}

double SqliteStatement::column_double(int column) const {
    return stmt_ ? sqlite3_column_double(stmt_.get(), column) : 0.0;
}

std::string SqliteStatement::column_text(int column) const {
    if (!stmt_) return {};
    const unsigned char* text = sqlite3_column_text(stmt_.get(), column);
    int bytes = sqlite3_column_bytes(stmt_.get(), column);  // after column_text, as SQLite asks
    // An SQL NULL gives a null pointer and so an empty string; the byte count keeps zero bytes
    // inside the text.
    return text ? std::string(reinterpret_cast<const char*>(text), std::size_t(bytes)) : std::string();
}

}  // namespace engine
