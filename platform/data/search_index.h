#pragma once
// A substring index for text searches, kept in the database file itself.
//
// The index is an FTS4 table whose tokenizer ("rurar_grams", known to every
// connection of this layer) cuts the folded text (fold.h, ASCII letters in lower
// case) into runs of characters: a Contains column keeps every run of one, two
// and three characters, a StartsWith column every run of three and its first
// one, two and three characters. A search is a phrase of such runs, so the index
// answers exactly the rows that the folded comparison finds:
//
//     "fold(Full_Name) LIKE '%' || fold(?) || '%'"      -> TextMatch::Contains
//     "Left(fold(LName), n) = fold(?) COLLATE NOCASE"    -> TextMatch::StartsWith
//
// Values go into the index through indexDocument() (the table's triggers use it),
// and a search through indexPhrase(), as the one parameter of MATCH:
//
//     CREATE VIRTUAL TABLE tbl_X_Search USING fts4(Name, tokenize=rurar_grams);
//     INSERT INTO tbl_X_Search(docid, Name) VALUES (new.ID, <indexDocument("new.Name", IndexKind::Contains)>);
//     const QString p = indexPhrase(text, TextMatch::Contains);
//     if (!p.isEmpty()) "SELECT docid FROM tbl_X_Search WHERE Name MATCH ?", {p}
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
};

// What a column of the index answers: contains-searches of any length (and
// starts-with searches of three characters or more), or starts-with searches.
enum class IndexKind { Contains, StartsWith };

// The tokenizer's name, as written in "tokenize=...".
inline constexpr const char* kSearchTokenizer = "rurar_grams";

// The SQL expression that hands a column's value to the index (null stays null).
QString indexDocument(const QString& columnExpression, IndexKind kind);

// The MATCH text of a search, or an empty text when the index cannot answer: a
// text that folds to nothing, a contains-search with a LIKE wildcard (% _), and
// any text with a double quote or a NUL character.
QString indexPhrase(const QString& text, TextMatch how);

namespace detail {
// Makes the tokenizer known to a connection (done at every open).
void registerSearchTokenizer(sqlite3* db);
// The tokens the index keeps for one value, or those of a search phrase, in order
// with their positions (for tests).
struct IndexToken {
    QByteArray bytes;
    int position;
};
std::vector<IndexToken> indexTokens(const QByteArray& input);
} // namespace detail

} // namespace plat::data
