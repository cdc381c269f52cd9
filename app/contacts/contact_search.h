#pragma once
// The statements that find contacts: the six modes of the contact list and the
// group choice of the export.
//
//     const auto s = contacts::searchStatement(SearchMode::LastName, TFind->text());
//     Contact->setRecordSource(s.sql, s.params);
//     Contact->refresh();
//
// Every statement selects every column of tbl_Contacts without an order; the
// texts go in only as parameters. Both sides of every comparison are folded
// (fold(): ی/ي, ک/ك, Persian digits, ZWNJ), so a text typed on today's keyboard
// finds stored text of either form. A "contains" match is a LIKE between two %
// (so % and _ typed by the user keep their meaning); a "starts with" match
// compares the first characters of the column with the trimmed text, as many as
// the trimmed text has, so a blank typed at either end changes nothing.
// Letter case is ignored for ASCII letters in both kinds of match. The phone
// mode compares the digits apart from blanks, dashes, dots, slashes and
// parentheses on both sides (foldPhone(), fold.h): "0912123" finds "0912 123 4567".
//
// With `indexed` (the file holds the search index, contact_index.h) a search the
// index can answer reads its rows through the index, and compares the rows the
// index has not taken in yet as the scan does, with the same rows and order as
// the scan; `keys` then lists their keys for a keyset record set (the waiting
// rows' in `keys.pending`). A
// text the index cannot answer (a LIKE wildcard in a contains-search, a double
// quote, nothing left after folding) scans as without the index; a statement
// that scans has its keys read apart (keys.apart, recordset.h).
#include "platform/data/storage/recordset.h"

#include <QString>
#include <functional>
#include <QStringList>
#include <QVariantList>

namespace plat::data {
class DataControl;
}

namespace contacts {

enum class SearchMode {
    Letter = 1,    // Full_Name or Company contains the text
    FullName = 2,  // Full_Search starts with it
    FirstName = 3, // FName starts with it
    LastName = 4,  // LName starts with it
    Group = 5,     // Group is the group's whole name, and Full_Name contains the text
    Phone = 6,     // the chosen phone column starts with it, both without phone separators
};

struct Statement {
    QString sql;
    QVariantList params;
    plat::data::KeySource keys; // empty: the record set reads the keys from `sql`
};

// The columns the searches compare, declared once: the statements below scan
// them and the search index (contact_index.h) holds them.
struct SearchedColumns {
    QStringList contains;   // found anywhere: the letter mode in each, the group mode in the first
    QStringList startsWith; // found at the start: the full name, first and last name modes, then the
                            // phone mode's columns in the order of phoneFields()
};
const SearchedColumns& searchedColumns();

// Every contact, in the order the table returns them.
inline const QString AllContacts = QStringLiteral("SELECT * FROM tbl_Contacts");

// The statement of a search. `text` is the search box as typed; `phoneIndex`
// (0..9) picks the column of mode 6 from phoneFields(); `group` is the chosen
// group's name for mode 5. An empty text lists every contact, in mode 5 every
// contact of the group whose Full_Name holds a value.
Statement searchStatement(SearchMode mode, const QString& text, int phoneIndex = 0, const QString& group = {},
                          bool indexed = false);

// The contacts of one group: Group is the whole name, both compared folded
// and without the blanks at their ends; every contact when `allContacts` is
// true.
Statement groupStatement(const QString& group, bool allContacts);

// Lists a search's rows in `list`: `statement` gives the search's statement,
// through the search index when the contacts file in use has it (its schema
// judged first: contact_index.h), else by the scan. A search that meets a
// damaged index (an engine error while its keys are read, at once or later
// while the program is idle) is told once in the log (reportIndexDamage()) and
// its rows are read by the scan: at once, or by `again` (the window's own
// search, run later on the window's thread). Returns the statement listed.
Statement listSearch(plat::data::DataControl* list, const std::function<Statement(bool indexed)>& statement,
                     const std::function<void()>& again);

} // namespace contacts
