#pragma once
// The rows of one reading of a record set (recordset.h), which its parts share.
// The record set is written in parts of one job each:
//   recordset.cpp        opening and closing, the fields, the values and the moves
//   recordset_load.cpp   reading a statement: its fields, the table it writes to, its rows
//   recordset_keys.cpp   a keyset: its keys, and the rows' fields read as they are needed
//   recordset_sort.cpp   the sort
//   recordset_write.cpp  adding, changing and deleting rows, and writing them
// Not for use outside this folder.
#include "platform/data/storage/recordset.h"

#include "platform/data/storage/keyset.h"
#include "platform/data/storage/row_storage.h"
#include "platform/data/storage/sql_text.h"
#include "platform/data/storage/statement.h"

#include <QHash>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace plat::data {

enum RowFlag : quint32 { RowNew = 1, RowDeleted = 2, RowDiscarded = 4 };

// A keyset reads this many keys at open, so the first screen of a grid is there at once
// (a grid filling a large screen shows about forty rows),
constexpr size_t kFirstKeys = 64;
constexpr int kFirstKeysMs = 30;
// and on, up to this many more, until so many microseconds have passed since it began: a
// scroll bar that knows more rows paints a shorter handle, which is quicker to paint (Qt
// paints a tall one in strips on its threads); a search whose rows are many finds them in a
// moment, one whose rows are few (a long name) would spend milliseconds on them,
constexpr size_t kSoonKeys = 136;
constexpr int kSoonKeysUs = 1000;
// the rest in slices of this many milliseconds while the program is idle,
constexpr int kKeySliceMs = 10;
// and the fields of rows in blocks of this many, keeping at most so many rows' fields.
constexpr int kRowBlock = 64;
constexpr size_t kMaxHeldRows = 50000;

struct RowRec {
    const char* data = nullptr; // encoded cells of every field; null for a new row not yet written
                                // and, in a keyset, for a row whose fields are not held
    qint64 rowid = 0;
    quint32 flags = 0;
};

// What a keyset adds to the rows: the reading of further keys and of rows' fields.
struct KeysetPart {
    ~KeysetPart(); // its statements end; the connection `apart` is kept for the next (Database::keepSpare)
    std::shared_ptr<Database> apart;           // the connection the keys are read on, when not the shared one
    std::unique_ptr<detail::KeyReader> reader; // null once every key is read
    std::unique_ptr<detail::Stmt> row;         // the fields of one row by its rowid
    std::unique_ptr<detail::Stmt> damaged;     // KeySource::damaged, its parameters bound but :key
    int damagedKey = 0;                        // where :key is bound
    QTimer idle;                               // reads more keys while the program is idle
    size_t held = 0;                           // rows whose fields are held
    bool wholeTable = false;                   // the keys are those of every row of the table
};

struct Snapshot {
    Recordset* owner = nullptr;
    bool open = false;
    quint32 generation = 0;
    std::shared_ptr<Database> db;
    QString conn, sql, sort;
    QVariantList params;
    KeySource keySource;
    CursorType cursorType = CursorType::Static;
    std::unique_ptr<KeysetPart> keyset; // null for a snapshot

    std::vector<Field> fields;
    QHash<QString, int> byName; // lower-case name -> first field of that name
    std::vector<QString> origin; // column of the base table behind each field, "" for none

    QString table;      // the table written to; empty: read-only
    QString keyColumn;  // its INTEGER PRIMARY KEY, or empty: hidden rowid
    bool keyed = false;

    detail::Arena arena;
    std::vector<RowRec> rows;     // in the order read; never shrinks until the next reading
    std::vector<quint32> order;   // the visible rows, in the present order
    std::unordered_map<quint32, std::map<int, QVariant>> pending;

    int cur = -1;             // position in order; -1 BOF, order.size() EOF
    bool curDeleted = false;  // the current row was deleted: no current row until a move
    std::optional<quint32> beforeAdd;

    QString target(const QString& schema) const { return detail::quoteIdent(schema) + u'.' + detail::quoteIdent(table); }
    QString keyWhere() const { return keyed ? detail::quoteIdent(keyColumn) + QStringLiteral(" = ?") : QStringLiteral("_rowid_ = ?"); }

    int positionOf(quint32 idx) const
    {
        auto it = std::find(order.begin(), order.end(), idx);
        return it == order.end() ? -1 : int(it - order.begin());
    }

    // The value of a field of a row: its pending change, else as read (a
    // keyset reads the row first when it does not hold it).
    QVariant cellValue(quint32 idx, int f);

    // --- keysets (recordset_keys.cpp) ---

    bool unread(quint32 idx) const { return keyset && !rows[idx].data && !(rows[idx].flags & RowNew); }

    // The fields of a row, read first when a keyset does not hold them.
    const char* rowData(quint32 idx);
    // Reads the fields of rows of a keyset; a row gone meanwhile reads as nulls.
    void readRows(const std::vector<quint32>& idxs);
    // Reads the block of rows around a position, as a grid shows them.
    void readAround(int position);
    // Lets go of the fields held, but for rows with changes not yet written.
    void dropHeldRows();
    // True when the row shows the keys' source damaged (KeySource::damaged).
    bool showsDamage(qint64 key);
    // The keys' source met an error of the file's contents: told to `failed`
    // after this reading, once, and no more keys are read (without `failed`,
    // the error reaches the reader).
    void sourceFailed(const DbError& e);
    // Appends keys read as rows at the end. Returns the number appended.
    size_t appendKeys(size_t count, int budgetMs, size_t soon = 0, int soonUs = 0);
    // Reads more keys and tells the owner.
    void fetchKeys(size_t count, int budgetMs);
    bool fetching() const { return keyset && keyset->reader; }
    // Until at least n rows are in order, or every key is read.
    void fetchUntil(size_t n);
    void fetchAll();
};

// The index of the field of that name; throws DbError (Usage) when there is none.
int requireField(const Recordset& rs, const QString& name);

// The keyset of a statement, or nothing when the statement cannot give one (recordset_keys.cpp).
std::unique_ptr<KeysetPart> openKeyset(Database& db, const QString& sql, const QVariantList& params,
                                       const KeySource& keys, const QString& table, const std::vector<QString>& columns);
// Reads the rest of a keyset's keys while the program is idle, a slice at a time.
void readKeysWhileIdle(const std::shared_ptr<Snapshot>& snapshot);

} // namespace plat::data
