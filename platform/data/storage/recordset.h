#pragma once
// Record sets: a client-side snapshot of a query's rows, written back optimistically.
//
//     plat::data::Recordset rs;
//     rs.open(Con_Phone, "SELECT * FROM tbl_Contacts WHERE fold(Full_Name) LIKE '%' || fold(?) || '%'", {text});
//     while (!rs.eof()) { qDebug() << rs.value("Full_Name"); rs.moveNext(); }
//
// Every value goes in as a parameter ("?", in order). The rows are read once; what
// others write is seen after requery(). Fields are found by name (any letter case);
// a null field reads as an invalid QVariant, kept apart from "" (QString). BOOLEAN
// fields read as bool and are stored as 1/0.
//
// Editing: setValue() changes the copy of the current row (a value set counts as a
// change even when it equals the one read); update() writes the changed fields of
// that row (addNew() then update() inserts, and the new ID is in
// the row afterwards); updateBatch() writes every pending row at once, all or
// nothing; cancelUpdate()/cancelBatch() drop pending changes; deleteRow() deletes
// at once. A write compares the fields it writes with the values read: if another
// connection or record set changed one of them, or deleted the row, it throws
// DbError(RowChanged / RowGone) and changes nothing; fields it does not write are not
// compared. A delete compares every field read from the table. Tables without a
// key are written through the hidden rowid, and there every field read is compared. A query over more than one table, or with GROUP BY,
// DISTINCT, UNION and the like, gives a read-only record set.
//
// Moving: moveFirst/Last/Next/Previous, bof()/eof(), recordCount(),
// absolutePosition() (1-based), bookmark()/setBookmark(), find(field, value) forward
// from the current row (not found: eof()), setSort("LName, FName DESC") with Persian
// collation ("" gives back the order read). After deleteRow() there is no current
// row until the next move. Each move emits currentChanged().
//
// Keyset record sets (setCursorType(CursorType::Keyset) before open) hold only
// the keys of their rows, in order, and read a row's fields when it is first
// shown or moved to, so a large list opens at once. The first keys are read by
// open(); the rest while the program is idle (rowsFetched), or at once when
// something needs them all (recordCount(), moveLast(), setSort(), addNew()).
// Without an ORDER BY of its own the rows come in the order of their keys. A
// caller that has a cheaper statement for the keys gives it as a KeySource: it
// must list the rowids of exactly the rows of the record set's statement, in
// ascending order. Moves, find, bookmarks, the sort and the writes behave as in
// a snapshot; a row's fields are those of its latest reading. A statement that
// is not a SELECT of plain columns of one table gives a snapshot all the same.
//
// Writes made while a Transaction (transaction.h) holds the file go into it.
// Errors come as DbError (db_error.h).
#include "platform/data/storage/db_error.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

namespace plat::data {

class Database;
struct Snapshot;

enum class FieldType { Text, Integer, Real, Boolean, Blob, Other };

struct Field {
    QString name;
    FieldType type = FieldType::Other;
    bool updatable = false; // a column of the table the record set writes to
};

// Stands for one row of one reading of a record set; a requery makes old ones invalid.
enum class Bookmark : quint64 {};

enum class EditMode { None, InProgress, Add };

enum class CursorType {
    Static, // every row read at open (the default)
    Keyset, // the keys read at open, each row's fields when it is needed
};

// A statement that lists the keys (rowids) of a keyset record set's rows; with
// no statement, the record set's own gives them. `apart`: the keys come from
// reading the whole table (a search no index answers), so they are read on a
// connection of their own with a small cache: the table read passes through
// it, and the shared connection's cache and the process's memory stay as they
// were.
// The keys of a keyset record set, read apart from its statement.
struct KeySource {
    QString sql;
    QVariantList params;
    bool apart = false;
    // A few keys more, read at once and merged in among the keys of `sql` in
    // their order, a key found by both once (with `sql` only).
    QString pending{};
    QVariantList pendingParams{};
    // With `sql` only: a statement of one value, with `damagedParams` bound in
    // their order and the key to :key, that is 1 when the key's row shows what
    // `sql` reads to be damaged (a search index that lists a row which does not
    // meet the search, and was not changed since). It runs for each row as its
    // fields are read (the row's page is read then anyway); a row that shows it
    // fails the reading (DbError of kind NotADatabase, or `failed` below).
    QString damaged{};
    QVariantList damagedParams{};
    // Called once, on the record set's thread after its reading returned, when
    // reading the keys failed with an error of the file's contents (a damaged
    // index: not a busy or unreachable file); the reading ends there, with
    // the rows read so far. Without it such an error reaches the reader.
    std::function<void(const DbError&)> failed{};
};

class Recordset : public QObject {
    Q_OBJECT
public:
    static constexpr int PosUnknown = -1; // absolutePosition() after deleteRow()
    static constexpr int PosBOF = -2;
    static constexpr int PosEOF = -3;

    explicit Recordset(QObject* parent = nullptr);
    ~Recordset() override;

    // Opens the database the connection text names (shared, see database.h) and
    // reads the rows. On failure the record set is closed and DbError is thrown.
    void open(const QString& connectionText, const QString& sql, const QVariantList& params = {},
              const KeySource& keys = {});
    void open(std::shared_ptr<Database> db, const QString& sql, const QVariantList& params = {},
              const KeySource& keys = {});
    // Reads the same query with the same values again; drops pending changes and the sort.
    void requery();
    void close();
    bool isOpen() const;

    QString connectionText() const;
    QString source() const;
    QVariantList parameters() const;
    std::shared_ptr<Database> database() const;
    bool isUpdatable() const;

    // Takes effect at the next open() (requery() keeps the kind the rows were read with).
    void setCursorType(CursorType type) { cursorType_ = type; }
    CursorType cursorType() const { return cursorType_; }
    bool isKeyset() const; // the rows open now are a keyset
    int fetchedCount() const; // rows whose keys are read so far (all of them in a snapshot)
    bool isFetching() const;  // keys are still to be read

    int fieldCount() const;
    const Field& field(int index) const;
    int fieldIndex(const QString& name) const; // -1 when there is no such field

    // The current row. Throw NoCurrentRow at BOF/EOF or after deleteRow().
    QVariant value(const QString& field) const;
    QVariant value(int field) const;
    void setValue(const QString& field, const QVariant& value);
    void setValue(int field, const QVariant& value);
    // Forgets the pending change of one field of the current row.
    void revertValue(const QString& field);
    bool isNull(const QString& field) const { return !value(field).isValid(); }

    // Rows by position in the present order (0-based), without moving.
    QVariant valueAt(int position, int field) const;
    Bookmark bookmarkAt(int position) const;
    int positionOf(Bookmark bookmark) const; // -1 when the bookmark names no row here
    int currentPosition() const;             // -1 when there is no current row

    bool bof() const;
    bool eof() const;
    bool hasCurrentRow() const;
    void moveFirst(); // on an empty record set these two do nothing
    void moveLast();
    void moveNext();     // throws NoCurrentRow at EOF
    void movePrevious(); // throws NoCurrentRow at BOF
    int recordCount() const;
    int absolutePosition() const;
    void setAbsolutePosition(int position);
    Bookmark bookmark() const;
    void setBookmark(Bookmark bookmark); // throws Usage for a bookmark of no row here
    bool find(const QString& field, const QVariant& value, int skipRows = 0);
    void setSort(const QString& sort);
    QString sort() const;

    void addNew();
    void update();
    void cancelUpdate();
    void deleteRow();
    void updateBatch();
    void cancelBatch();
    EditMode editMode() const;
    bool hasPendingChanges() const;

signals:
    void currentChanged();           // the current row moved (or was deleted)
    void rowsReset();                // opened, read again, sorted, closed
    void rowChanged(int position);   // values of a row changed (edit or write)
    void rowInserted(int position);  // addNew()
    void rowRemoved(int position);   // deleteRow(), a cancelled new row
    void rowsFetched(int first, int last); // a keyset read more keys, at the end
    void fetchFinished();            // a keyset has read its last key

private:
    friend struct Snapshot;
    Snapshot& live() const; // throws Usage when closed
    void load(std::shared_ptr<Database> db, const QString& conn, const QString& sql, const QVariantList& params,
              const KeySource& keys, CursorType type);
    void writeRows(const std::vector<quint32>& rows);
    void setCurrent(int position);
    void dropNewRow(quint32 index);

    std::shared_ptr<Snapshot> d_;
    CursorType cursorType_ = CursorType::Static;
};

} // namespace plat::data

Q_DECLARE_METATYPE(plat::data::Bookmark)
