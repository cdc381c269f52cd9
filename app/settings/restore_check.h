#pragma once
// The check of a file offered for a restore, as the program will use it. A
// backup is input from outside, not code: it must hold every table of its kind
// of file with the columns the program reads (names and kinds), the rows the
// program cannot start without (the settings row, a user to log in), and no
// object but the program's own, as the program writes them (schema::ownObjects(),
// judged by their SQL as the engine reads it, whatever their rows say).
//
//     db->restoreFrom(file, [](plat::data::Database& backup) {
//         settings::checkRestorable(backup, schema::File::Contacts);   // throws RestoreRefused
//     });
#include "app/database_schema.h"

#include <QString>

#include <stdexcept>

namespace plat::data {
class Database;
}

namespace settings {

// A refused file; text() says why, in the words the restore's message box shows.
class RestoreRefused : public std::runtime_error {
public:
    explicit RestoreRefused(const QString& text);
    QString text() const { return text_; }

private:
    QString text_;
};

void checkRestorable(plat::data::Database& backup, schema::File file);

} // namespace settings
