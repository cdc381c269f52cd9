// A record set: opening and closing it, its fields, its values and its moves;
// its other parts are named in recordset_rows.h.
#include "platform/data/storage/recordset.h"

#include "platform/data/storage/database.h"
#include "platform/data/storage/recordset_rows.h"
#include "platform/data/storage/sort_order.h"

namespace plat::data {

using detail::Cell;

namespace {

QVariant toVariant(const Cell& c, FieldType type)
{
    switch (c.tag) {
    case detail::TNull: return QVariant();
    case detail::TInt: return type == FieldType::Boolean ? QVariant(c.i != 0) : QVariant(qlonglong(c.i));
    case detail::TReal: return type == FieldType::Boolean ? QVariant(c.d != 0) : QVariant(c.d);
    case detail::TText: return QVariant(QString::fromUtf8(c.p, qsizetype(c.n)));
    case detail::TBlob: return QVariant(QByteArray(c.p, qsizetype(c.n)));
    }
    return QVariant();
}

// Equality for find(): numbers by value, text as text, null only with null.
bool findMatch(const QVariant& cell, const QVariant& wanted)
{
    const bool cnull = !cell.isValid();
    const bool wnull = !wanted.isValid() || wanted.isNull();
    if (cnull || wnull)
        return cnull && wnull;
    if (isNumber(cell)) {
        bool ok = isNumber(wanted);
        const double w = ok ? wanted.toDouble() : wanted.toString().trimmed().toDouble(&ok);
        return ok && cell.toDouble() == w;
    }
    return cell.toString() == wanted.toString();
}

} // namespace

QVariant Snapshot::cellValue(quint32 idx, int f)
{
    auto p = pending.find(idx);
    if (p != pending.end()) {
        auto v = p->second.find(f);
        if (v != p->second.end()) {
            if (fields[size_t(f)].type == FieldType::Boolean && isNumber(v->second))
                return QVariant(v->second.toBool());
            return v->second;
        }
    }
    // rowData() reads a keyset row's fields first when they are not yet held; a row that still has
    // no data reads as null in every field.
    const char* data = rowData(idx);
    if (!data)
        return QVariant();
    return toVariant(detail::cellAt(data, f), fields[size_t(f)].type);
}

// d_ is never null: a closed record set holds an empty Snapshot whose open flag is false, and the
// owner back-pointer lets the snapshot emit this object's signals.
Recordset::Recordset(QObject* parent) : QObject(parent), d_(std::make_shared<Snapshot>())
{
    d_->owner = this;
}

Recordset::~Recordset() = default;

Snapshot& Recordset::live() const
{
    if (!d_->open)
        throw DbError(ErrorKind::Usage, QStringLiteral("the record set is not open"));
    return *d_;
}

void Recordset::open(const QString& connectionText, const QString& sql, const QVariantList& params,
                     const KeySource& keys)
{
    std::shared_ptr<Database> db;
    try {
        db = Database::open(connectionText);
    } catch (...) {
        // The record set is reset before rethrowing, so one opened earlier does not stay open
        // after a failed open().
        close();
        throw;
    }
    load(std::move(db), connectionText, sql, params, keys, cursorType_);
}

void Recordset::open(std::shared_ptr<Database> db, const QString& sql, const QVariantList& params,
                     const KeySource& keys)
{
    if (!db)
        throw DbError(ErrorKind::Usage, QStringLiteral("no database"));
    // The empty connection text passed here is what connectionText() returns for a record set
    // opened on a Database object.
    load(std::move(db), QString(), sql, params, keys, cursorType_);
}

void Recordset::requery()
{
    Snapshot& d = live();
    // The cursor type is taken from the snapshot, not from cursorType_, so setCursorType() after
    // open() does not change what requery() reads.
    load(d.db, d.conn, d.sql, d.params, d.keySource, d.cursorType);
}

void Recordset::close()
{
    // Closing replaces the snapshot instead of clearing it. The idle key reading holds the
    // snapshot only weakly, so once the old one is released it stops. Both signals are emitted
    // even when the record set was already closed.
    d_ = std::make_shared<Snapshot>();
    d_->owner = this;
    emit rowsReset();
    emit currentChanged();
}

bool Recordset::isOpen() const { return d_->open; }
bool Recordset::isKeyset() const { return d_->open && d_->keyset != nullptr; }
bool Recordset::isFetching() const { return d_->open && d_->fetching(); }
int Recordset::fetchedCount() const { return int(d_->order.size()); }
QString Recordset::connectionText() const { return d_->conn; }
QString Recordset::source() const { return d_->sql; }
QVariantList Recordset::parameters() const { return d_->params; }
std::shared_ptr<Database> Recordset::database() const { return d_->db; }
bool Recordset::isUpdatable() const { return d_->open && !d_->table.isEmpty(); }
int Recordset::fieldCount() const { return int(d_->fields.size()); }

const Field& Recordset::field(int index) const
{
    if (index < 0 || index >= int(d_->fields.size()))
        throw DbError(ErrorKind::Usage, QStringLiteral("there is no field %1").arg(index));
    return d_->fields[size_t(index)];
}

int Recordset::fieldIndex(const QString& name) const
{
    // The name is lowercased before the byName lookup, which gives -1 when there is no such field.
    return d_->byName.value(name.toLower(), -1);
}

int requireField(const Recordset& rs, const QString& name)
{
    const int f = rs.fieldIndex(name);
    if (f < 0)
        throw DbError(ErrorKind::Usage, QStringLiteral("there is no field %1").arg(name));
    return f;
}

bool Recordset::bof() const
{
    // The first key is read so that a keyset still reading is not taken for an empty one.
    d_->fetchUntil(1);
    return d_->order.empty() || (!d_->curDeleted && d_->cur < 0);
}

bool Recordset::eof() const
{
    // One row past cur is asked for. With 10 keys read and cur at 10, this tries to read an
    // eleventh key; if one comes, position 10 is a row and eof() is false.
    d_->fetchUntil(size_t(qMax(d_->cur, 0)) + 1);
    return d_->order.empty() || (!d_->curDeleted && d_->cur >= int(d_->order.size()));
}

bool Recordset::hasCurrentRow() const
{
    return d_->open && !d_->curDeleted && d_->cur >= 0 && d_->cur < int(d_->order.size());
}

int Recordset::currentPosition() const { return hasCurrentRow() ? d_->cur : -1; }

QVariant Recordset::value(const QString& field) const
{
    // live() runs first, so a closed record set throws "not open" rather than "there is no field".
    live();
    return value(requireField(*this, field));
}

QVariant Recordset::value(int field) const
{
    Snapshot& d = live();
    if (!hasCurrentRow())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("there is no current row"));
    return valueAt(d.cur, field);
}

QVariant Recordset::valueAt(int position, int field) const
{
    Snapshot& d = live();
    if (position >= 0)
        d.fetchUntil(size_t(position) + 1);
    if (position < 0 || position >= int(d.order.size()) || field < 0 || field >= int(d.fields.size()))
        throw DbError(ErrorKind::Usage, QStringLiteral("no such row or field"));
    // An unread keyset row brings in its whole block of neighbours through readAround(), not just
    // itself.
    if (d.unread(d.order[size_t(position)]))
        d.readAround(position);
    return d.cellValue(d.order[size_t(position)], field);
}

void Recordset::setValue(const QString& field, const QVariant& value)
{
    live();
    setValue(requireField(*this, field), value);
}

void Recordset::setValue(int field, const QVariant& value)
{
    Snapshot& d = live();
    if (field < 0 || field >= int(d.fields.size()))
        throw DbError(ErrorKind::Usage, QStringLiteral("there is no field %1").arg(field));
    if (!d.fields[size_t(field)].updatable)
        throw DbError(ErrorKind::Usage, QStringLiteral("the field %1 cannot be changed here").arg(d.fields[size_t(field)].name));
    if (!hasCurrentRow())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("there is no current row"));
    // A value set is written, even when it equals the one read: the caller means it,
    // and the write checks that nobody changed the field meanwhile.
    d.rowData(d.order[size_t(d.cur)]);
    d.pending[d.order[size_t(d.cur)]][field] = value;
    emit rowChanged(d.cur);
}

void Recordset::revertValue(const QString& field)
{
    Snapshot& d = live();
    const int f = requireField(*this, field);
    if (!hasCurrentRow())
        return;
    const quint32 idx = d.order[size_t(d.cur)];
    auto p = d.pending.find(idx);
    // erase() returns 0 when the field had no pending change; then nothing is emitted.
    if (p == d.pending.end() || !p->second.erase(f))
        return;
    // An empty entry is removed so the row no longer counts as pending.
    if (p->second.empty())
        d.pending.erase(p);
    emit rowChanged(d.cur);
}

Bookmark Recordset::bookmarkAt(int position) const
{
    const Snapshot& d = live();
    if (position >= 0)
        d_->fetchUntil(size_t(position) + 1);
    if (position < 0 || position >= int(d.order.size()))
        throw DbError(ErrorKind::Usage, QStringLiteral("no row at position %1").arg(position));
    // The generation goes in the high 32 bits and the row's index into rows (not its position) in
    // the low 32. Generation 3 with index 7 gives 0x0000000300000007, and because the index is
    // kept rather than the position, the bookmark still names the same row after setSort().
    return Bookmark((quint64(d.generation) << 32) | d.order[size_t(position)]);
}

int Recordset::positionOf(Bookmark bookmark) const
{
    const Snapshot& d = *d_;
    const auto b = quint64(bookmark);
    // This never throws. A closed record set, or a bookmark from an earlier generation, gives -1.
    if (!d.open || quint32(b >> 32) != d.generation)
        return -1;
    const quint32 idx = quint32(b & 0xffffffffu);
    if (idx >= d.rows.size())
        return -1;
    return d.positionOf(idx);
}

// The position is not range-checked here; -1 and order.size() stand for BOF and EOF.
void Recordset::setCurrent(int position)
{
    d_->curDeleted = false;
    d_->cur = position;
    // A keyset reads the rows it moves to (and their neighbours) now: their
    // values as of now are those a later write compares with.
    if (d_->keyset && position >= 0 && position < int(d_->order.size()))
        d_->readAround(position);
    emit currentChanged();
}

void Recordset::moveFirst()
{
    live().fetchUntil(1);
    setCurrent(d_->order.empty() ? -1 : 0);
}

void Recordset::moveLast()
{
    // Every key is read first, so the last row is the true last one.
    live().fetchAll();
    setCurrent(int(d_->order.size()) - 1);
}

void Recordset::moveNext()
{
    Snapshot& d = live();
    if (d.curDeleted) {
        // After deleteRow() the move lands on cur itself rather than cur + 1; the fetch makes sure
        // a key at that position is read if one exists.
        d.fetchUntil(size_t(d.cur) + 1);
        setCurrent(d.cur);
        return;
    }
    if (eof())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("moving past the last row"));
    // The row after is read first, so that the end is known to be the end.
    d.fetchUntil(size_t(d.cur) + 2);
    setCurrent(d.cur + 1);
}

void Recordset::movePrevious()
{
    Snapshot& d = live();
    if (d.curDeleted) {
        // After deleteRow() this goes straight to cur - 1 without the BOF check.
        setCurrent(d.cur - 1);
        return;
    }
    if (bof())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("moving before the first row"));
    setCurrent(d.cur - 1);
}

int Recordset::recordCount() const
{
    d_->fetchAll();
    return int(d_->order.size());
}

int Recordset::absolutePosition() const
{
    // The checks are ordered: a deleted current row gives PosUnknown before any BOF/EOF test, and
    // an empty set gives PosBOF. Otherwise the result is 1-based, so cur 0 gives 1.
    if (d_->curDeleted)
        return PosUnknown;
    if (bof())
        return PosBOF;
    if (eof())
        return PosEOF;
    return d_->cur + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    Snapshot& d = live();
    // Positions are 1-based, so reading keys up to n rows is enough to reach row n. Zero or a
    // negative position throws.
    if (position > 0)
        d.fetchUntil(size_t(position));
    if (position < 1 || position > int(d.order.size()))
        throw DbError(ErrorKind::Usage, QStringLiteral("there is no row %1").arg(position));
    setCurrent(position - 1);
}

Bookmark Recordset::bookmark() const
{
    if (!hasCurrentRow())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("there is no current row"));
    return bookmarkAt(d_->cur);
}

void Recordset::setBookmark(Bookmark bookmark)
{
    // live() runs first, so a closed record set throws "not open" rather than the bookmark error.
    live();
    const int pos = positionOf(bookmark);
    if (pos < 0)
        throw DbError(ErrorKind::Usage, QStringLiteral("the bookmark names no row of this record set"));
    setCurrent(pos);
}

bool Recordset::find(const QString& field, const QVariant& value, int skipRows)
{
    Snapshot& d = live();
    const int f = requireField(*this, field);
    // After deleteRow() the row now at cur is searched first; from BOF the search starts at 0. A
    // negative skipRows counts as 0, so with cur 5 and skipRows 1 the search starts at 6.
    int start = d.curDeleted ? d.cur : qMax(d.cur, 0);
    start += qMax(skipRows, 0);
    // In a keyset the rowid of a row is known without reading its fields.
    const bool byKey = d.keyset && d.keyed && d.origin[size_t(f)].compare(d.keyColumn, Qt::CaseInsensitive) == 0;
    for (int pos = start;; ++pos) {
        d.fetchUntil(size_t(pos) + 1);
        if (pos >= int(d.order.size()))
            break;
        const quint32 idx = d.order[size_t(pos)];
        bool match;
        // Rows with pending changes, and new rows, are compared by their cell values instead,
        // since their field may no longer equal the rowid held.
        if (byKey && !d.pending.count(idx) && !(d.rows[idx].flags & RowNew)) {
            match = findMatch(QVariant(qlonglong(d.rows[idx].rowid)), value);
        } else {
            if (d.unread(idx))
                d.readAround(pos);
            match = findMatch(d.cellValue(idx, f), value);
        }
        if (match) {
            setCurrent(pos);
            return true;
        }
    }
    // When nothing is found the loop has read every key, and the current row becomes EOF.
    setCurrent(int(d.order.size()));
    return false;
}

} // namespace plat::data
