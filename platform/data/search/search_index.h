#pragma once
// A substring index for text searches, kept in the database file itself.
//
// The index is an FTS4 table over columns of a table of the file (its content
// table) whose tokenizer ("rurar_grams", known to every connection of this layer)
// cuts the folded text (fold.h, ASCII letters in lower case) into runs of
// characters: a Contains table keeps every run of one, two and three characters,
// a StartsWith table every run of three and the first one, two and three
// characters of each value (and of its text without phone separators, when it
// has a digit and any separator, behind marks of their own). A search is a
// phrase of such runs, so the index answers exactly the rows that the folded
// comparison finds:
//
//     "fold(Full_Name) LIKE '%' || fold(?) || '%'"      -> TextMatch::Contains
//     "Left(fold(LName), n) = fold(?) COLLATE NOCASE"    -> TextMatch::StartsWith
//     the same without phone separators (fold.h)         -> TextMatch::PhoneStartsWith
//
//     CREATE VIRTUAL TABLE tbl_X_Find USING fts4(content="tbl_X", Name, <tokenizeOption(IndexKind::Contains)>);
//     (kept up to date from tbl_X by triggers, or through a queue: index_merging.h)
//     const QByteArray p = indexPhrase(text, TextMatch::Contains);
//     if (!p.isEmpty()) "SELECT docid FROM tbl_X_Find WHERE Name MATCH ?", {p}
//
// A text the index cannot answer gives an empty phrase: the caller scans instead.
#include <QByteArray>
#include <QString>

#include <vector>

struct sqlite3;

namespace plat::data {

enum class TextMatch {
    Contains,   // the value holds the text anywhere (LIKE '%text%', the text without % or _)
    StartsWith, // the value begins with the text
    PhoneStartsWith, // the value begins with the text, both without phone separators (fold.h)
};

// What the columns of a full-text table answer: contains-searches of any length,
// or starts-with searches (and contains-searches of three characters or more).
enum class IndexKind { Contains, StartsWith };

// The tokenizer's name, as written in "tokenize=...".
inline constexpr const char* kSearchTokenizer = "rurar_grams";

// The "tokenize=..." option of a full-text table of the kind.
QString tokenizeOption(IndexKind kind);

// The MATCH value of a search (bytes, since it starts with a mark no text has),
// or nothing when the index cannot answer: a text that folds to nothing, a
// contains-search with a LIKE wildcard (% _), and any text with a double quote or
// a NUL character. A contains-search of one or two characters needs a Contains
// table; a phone search a StartsWith table and a digit.
QByteArray indexPhrase(const QString& text, TextMatch how);

// A phone search of four characters or more (TextMatch::PhoneStartsWith)
// asked by the runs of three it ends with: the last one, and the one before
// it for seven characters or more. The phrase of its first characters and
// every run would read the whole list of rows of each, and the first
// characters of the numbers of one column are mostly the same few, each held
// by a good part of the rows; the last ones typed are the rarest. The rows
// that hold the runs (as runs of their text, or of their phone tokens) are
// candidates: the caller compares each as the scan does.
//
//     const QByteArray m = phoneRuns(text);
//     if (!m.isEmpty())
//         "SELECT docid FROM tbl_X_Starts WHERE tbl_X_Starts.Phone MATCH ? AND <phone starts-with compare>", {m, ...}
//
// Nothing for a shorter text or one the index cannot answer.
QByteArray phoneRuns(const QString& text);

class Database;

// A long contains-search asked by its rarest pieces. The engine reads the whole
// list of rows of every run of a phrase before it gives the first row, unless
// the phrase has four runs or fewer; a name of twenty letters has eighteen, and
// the common ones hold a good part of the table. A sample of a few hundred rows
// (taken once per file, table and target, again when the file has grown much)
// tells which runs are common; up to
// four of the rarer ones, of different words first, are asked how many rows
// they have (up to a few dozen, a row at a time; what the index answered is
// kept for later searches, so a name typed letter by letter asks of its newest
// run only), and the MATCH value of the rarest, with the others not much more
// common, is returned: a row must hold each, and their rows come a few at a time
// in the order of their keys, so the first screen is found early. They are
// candidates only (the runs may lie elsewhere in the value, or in another
// column): the caller compares each as the scan does.
//
//     const QByteArray m = rarestRuns(db, "tbl_X_Find", "tbl_X_Find.Name", text);
//     if (!m.isEmpty())
//         "SELECT docid FROM tbl_X_Find CROSS JOIN tbl_X ON tbl_X.ID = docid "
//         "WHERE tbl_X_Find.Name MATCH ? AND fold(tbl_X.Name) LIKE fold(?)", {m, '%' + text + '%'}
//
// Nothing when the whole phrase serves as well (four runs or fewer) or the index
// cannot answer the text (indexPhrase(text, TextMatch::Contains) is empty).
// `table` is the full-text table, `target` the left side of MATCH (the table, or
// one of its columns).
QByteArray rarestRuns(Database& db, const QString& table, const QString& target, const QString& text);

namespace detail {
// Makes the tokenizer known to a connection (done at every open).
void registerSearchTokenizer(sqlite3* db);
// Forgets what rarestRuns() learnt of the runs, as a new process starts (for measures).
void forgetRunRarities();
} // namespace detail

} // namespace plat::data
