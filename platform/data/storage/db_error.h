#pragma once
// Errors of the database layer.
//
// Every failure of plat::data is thrown as a DbError; nothing is swallowed and a
// failed write is never reported as done. Catch it where the window decides what
// to tell the user, and switch on kind():
//
//     try { rs.update(); }
//     catch (const plat::data::DbError& e) {
//         if (e.kind() == plat::data::ErrorKind::RowChanged) ... // someone else wrote it
//         showError(e.message());
//     }
//
// Messages name files and tables, never a password or a connection text.
#include <QString>
#include <stdexcept>

namespace plat::data {

enum class ErrorKind {
    BadConnectionText, // the connection text cannot be read or names something unknown
    FileMissing,       // the database file does not exist (nothing was created)
    WrongPassword,     // the file is not readable with the password given
    NotADatabase,      // the file is not a database (empty, text, damaged)
    IoError,           // the file could not be read (share gone, device error)
    Sql,               // the statement is wrong: unknown table or field, syntax
    RowChanged,        // a field this write compares was changed by someone else
    RowGone,           // the row was deleted by someone else
    Busy,              // another connection holds the database locked too long
    WriteFailed,       // the write was refused: read-only, disk full, constraint
    NoCurrentRow,      // BOF, EOF or the current row was deleted
    Usage,             // a call the record set cannot honour (unknown field, bad bookmark)
    NoAnswer,          // the file's share did not answer within its limit (nothing was read)
};

// A short English name of the kind, for logs and test output.
const char* kindName(ErrorKind kind);

class DbError : public std::runtime_error {
public:
    DbError(ErrorKind kind, const QString& message, int engineCode = 0);

    ErrorKind kind() const { return kind_; }
    QString message() const { return message_; }
    // The engine's result code when the engine reported the failure, else 0.
    int engineCode() const { return code_; }

private:
    ErrorKind kind_;
    QString message_;
    int code_;
};

} // namespace plat::data
