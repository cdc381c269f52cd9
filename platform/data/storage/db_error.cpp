/*
 * Gives each error kind a short English name and builds a DbError whose what() text is that name,
 * a colon and the message, while the kind, the bare message and the engine's code stay readable on
 * their own.
 */
#include "platform/data/storage/db_error.h"

namespace plat::data {

const char* kindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::BadConnectionText: return "bad connection text";
    case ErrorKind::FileMissing: return "file missing";
    case ErrorKind::WrongPassword: return "wrong password";
    case ErrorKind::NotADatabase: return "not a database";
    case ErrorKind::IoError: return "read failed";
    case ErrorKind::Sql: return "sql error";
    case ErrorKind::RowChanged: return "row changed";
    case ErrorKind::RowGone: return "row gone";
    case ErrorKind::Busy: return "busy";
    case ErrorKind::WriteFailed: return "write failed";
    case ErrorKind::NoCurrentRow: return "no current row";
    case ErrorKind::Usage: return "usage";
    case ErrorKind::NoAnswer: return "no answer";
    }
    // Reached only by a value outside the listed kinds, such as one cast from a stray integer.
    return "unknown";
}

// Example: RowGone with the message "tbl_User" gives what() "row gone: tbl_User", while message()
// stays "tbl_User".
DbError::DbError(ErrorKind kind, const QString& message, int engineCode)
    : std::runtime_error(QStringLiteral("%1: %2").arg(QLatin1String(kindName(kind)), message).toStdString()),
      kind_(kind), message_(message), code_(engineCode)
{
}

} // namespace plat::data
