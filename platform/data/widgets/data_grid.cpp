/*
 * Shows a Recordset as a right-to-left table. GridModel presents the record set's fetched rows
 * under the grid's list of columns, and DataGrid keeps the view's current row and the record set's
 * current row in step. Columns are matched to fields by name on each model reset, so adding or
 * changing columns resets the model. The syncing_ flag stops a move in one direction from echoing
 * back, and sizing_ keeps the grid's own resizes from being reported as the user's.
 */
#include "platform/data/widgets/data_grid.h"

#include "platform/core/persian_text.h"
#include "platform/core/units.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/storage/recordset.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>

namespace plat::data {

namespace {
// Unicode isolate marks put around a left-to-right column's text, so it keeps its typed order
// inside the right-to-left cell.
constexpr char16_t LeftToRightIsolate = 0x2066;
constexpr char16_t PopIsolate = 0x2069;
} // namespace

// Reads the grid's columns_ and readOnly_ directly as a friend, so column settings are never
// copied into the model.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(DataGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    // The old record set's signals to this model are dropped inside the same reset, so nothing
    // from it reaches the new rows.
    void setRecordset(Recordset* rs)
    {
        beginResetModel();
        if (rs_)
            disconnect(rs_, nullptr, this, nullptr);
        rs_ = rs;
        if (rs_) {
            // Inserts, removals and full rereads redo the whole model; single edits and appended
            // fetches are handled row by row.
            connect(rs_, &Recordset::rowsReset, this, &GridModel::reset);
            connect(rs_, &Recordset::rowInserted, this, &GridModel::reset);
            connect(rs_, &Recordset::rowRemoved, this, &GridModel::reset);
            connect(rs_, &Recordset::rowChanged, this, &GridModel::rowChanged);
            connect(rs_, &Recordset::rowsFetched, this, &GridModel::rowsFetched);
        }
        mapFields();
        rows_ = fetchedRows();
        endResetModel();
    }
    Recordset* recordset() const { return rs_; }

    void reset()
    {
        beginResetModel();
        mapFields();
        rows_ = fetchedRows();
        endResetModel();
    }

    void columnsChanged() { reset(); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(grid_->columns_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!rs_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        // fields_ holds the record set's field index for each grid column, or -1 when the field
        // was not found or no open record set was there at the last reset; such cells stay empty.
        const int f = fields_.value(index.column(), -1);
        if (f < 0 || index.row() >= rows_)
            return {};
        const QVariant v = rs_->valueAt(index.row(), f);
        // A column's texts function sees the raw value, null included, and its answer is shown
        // without the isolate marks or inTypedOrder.
        if (role == Qt::DisplayRole && grid_->columns_[size_t(index.column())].texts)
            return grid_->columns_[size_t(index.column())].texts(v);
        // Nulls and binary values show nothing; the editor gets an empty string so it opens blank.
        if (!v.isValid() || v.typeId() == QMetaType::QByteArray)
            return role == Qt::EditRole ? QVariant(QString()) : QVariant();
        if (role == Qt::DisplayRole && grid_->columns_[size_t(index.column())].leftToRight)
            return QChar(LeftToRightIsolate) + v.toString() + QChar(PopIsolate);
        if (role == Qt::DisplayRole)
            return plat::inTypedOrder(v.toString());
        return v.toString();
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(grid_->columns_.size()))
            return grid_->columns_[size_t(section)].caption;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        const int field = fields_.value(index.column(), -1);
        if (!grid_->readOnly_ && rs_ && field >= 0 && rs_->field(field).updatable)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !rs_ || grid_->readOnly_)
            return false;
        const int f = fields_.value(index.column(), -1);
        if (f < 0)
            return false;
        try {
            // currentPosition() counts from 0 and setAbsolutePosition() from 1: editing row 4
            // moves the record set to position 5 before the value is set.
            if (rs_->currentPosition() != index.row())
                rs_->setAbsolutePosition(index.row() + 1);
            rs_->setValue(f, value);
        } catch (const DbError& e) {
            qWarning("the grid could not take the edit: %s", e.what());
            return false;
        }
        return true;
    }

private:
    // The rows shown: those the record set has read (a keyset reads the rest while idle).
    int fetchedRows() const { return rs_ && rs_->isOpen() ? rs_->fetchedCount() : 0; }

    // Appends rows only when the fetch continues exactly where the model ends: with rows_ at 100,
    // a fetch of 100..149 inserts 50 rows and leaves rows_ at 150, while a fetch starting at 120
    // redoes the whole model.
    void rowsFetched(int first, int last)
    {
        if (first != rows_) {
            reset();
            return;
        }
        beginInsertRows({}, first, last);
        rows_ = last + 1;
        endInsertRows();
    }

    // Redone on each reset, since fields are found by name and a reopened record set may number
    // them differently.
    void mapFields()
    {
        fields_.clear();
        for (const auto& c : grid_->columns_)
            fields_.push_back(rs_ && rs_->isOpen() ? rs_->fieldIndex(c.field) : -1);
    }
    // An edited row repaints across all its columns; positions outside the rows shown are ignored.
    void rowChanged(int position)
    {
        if (position >= 0 && position < rowCount())
            emit dataChanged(index(position, 0), index(position, columnCount() - 1));
    }

    DataGrid* grid_;
    // A QPointer, so a destroyed record set reads as null instead of dangling.
    QPointer<Recordset> rs_;
    QList<int> fields_;
    // Rows shown, which can lag behind the record set while rows are still fetched; it changes
    // only through resets and rowsFetched.
    int rows_ = 0;
};

namespace {

// The cells' reading order and place: see the header.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // AlignAbsolute puts every cell's text at its right edge whatever the layout direction; text
    // with no right-to-left letter is laid out left to right so it keeps its typed order.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
        if (!plat::hasRightToLeftLetters(option->text))
            option->direction = Qt::LeftToRight;
    }
};

} // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this))
{
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    setWordWrap(false); // one line a row: a number too long is cut at its end, not broken at a blank
    setLayoutDirection(Qt::RightToLeft);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing stays off until setReadOnly(false), matching readOnly_'s default of true.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's height plus 8 pixels; changeEvent sets it again when the font
    // changes.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    // A user's drag of a column edge is stored in twips and reported through ColResize.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DataGrid::sectionResized);
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataSource(DataControl* control)
{
    setRecordset(control ? control->recordset() : nullptr);
}

void DataGrid::setRecordset(Recordset* rs)
{
    // Only the old record set's links to this grid are dropped here; the model drops its own in
    // its setRecordset.
    if (Recordset* old = model_->recordset())
        disconnect(old, nullptr, this, nullptr);
    model_->setRecordset(rs);
    if (rs)
        connect(rs, &Recordset::currentChanged, this, &DataGrid::followRecordset);
    // Hidden states and widths are set again after the model's reset, then the record set's
    // current row is selected.
    for (int i = 0; i < columnCount(); ++i)
        applyColumn(i);
    followRecordset();
}

Recordset* DataGrid::recordset() const
{
    return model_->recordset();
}

int DataGrid::addColumn(const QString& field, const QString& caption, double widthTwips, bool visible)
{
    // The new column is appended, so its index is the old count; every column is reapplied after
    // the model reset.
    columns_.push_back({field, caption, widthTwips, visible});
    model_->columnsChanged();
    for (int i = 0; i < columnCount(); ++i)
        applyColumn(i);
    followRecordset();
    return columnCount() - 1;
}

void DataGrid::clearColumns()
{
    // Only the model is reset; no row is selected again until a column is added or a record set is
    // set.
    columns_.clear();
    model_->columnsChanged();
}

int DataGrid::columnCount() const { return int(columns_.size()); }

namespace {
// Column numbers count from 0; any other number throws a usage DbError before columns_ is touched.
void checkColumn(int column, int count)
{
    if (column < 0 || column >= count)
        throw DbError(ErrorKind::Usage, QStringLiteral("the grid has no column %1").arg(column));
}
} // namespace

QString DataGrid::columnField(int column) const
{
    checkColumn(column, columnCount());
    return columns_[size_t(column)].field;
}

QString DataGrid::columnCaption(int column) const
{
    checkColumn(column, columnCount());
    return columns_[size_t(column)].caption;
}

void DataGrid::setColumnCaption(int column, const QString& caption)
{
    checkColumn(column, columnCount());
    columns_[size_t(column)].caption = caption;
    // Repaints only that header section, without a model reset.
    emit model_->headerDataChanged(Qt::Horizontal, column, column);
}

double DataGrid::columnWidthTwips(int column) const
{
    checkColumn(column, columnCount());
    return columns_[size_t(column)].widthTwips;
}

void DataGrid::setColumnWidthTwips(int column, double twips)
{
    checkColumn(column, columnCount());
    columns_[size_t(column)].widthTwips = twips;
    // A hidden column stores the new width, and its section is not resized until the column is
    // shown.
    applyColumn(column);
}

bool DataGrid::isColumnVisible(int column) const
{
    checkColumn(column, columnCount());
    return columns_[size_t(column)].visible;
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    checkColumn(column, columnCount());
    columns_[size_t(column)].visible = visible;
    applyColumn(column);
    // A grid whose columns were all hidden could not show the current row.
    if (visible && !currentIndex().isValid())
        followRecordset();
}

bool DataGrid::isColumnLeftToRight(int column) const
{
    checkColumn(column, columnCount());
    return columns_[size_t(column)].leftToRight;
}

void DataGrid::setColumnLeftToRight(int column, bool on)
{
    checkColumn(column, columnCount());
    columns_[size_t(column)].leftToRight = on;
    // Resets the whole model so every cell's text is read again with or without the marks.
    model_->columnsChanged();
}

void DataGrid::setColumnTexts(int column, std::function<QString(const QVariant&)> texts)
{
    checkColumn(column, columnCount());
    columns_[size_t(column)].texts = std::move(texts);
    model_->columnsChanged();
}

void DataGrid::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    // A writable grid starts editing on double-click, the edit key or any typed key.
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

void DataGrid::applyColumn(int column)
{
    const Column& c = columns_[size_t(column)];
    // sizing_ marks these header changes as the grid's own, so sectionResized neither stores nor
    // reports them; hiding a column resizes its section too.
    sizing_ = true;
    setColumnHidden(column, !c.visible);
    if (c.visible)
        horizontalHeader()->resizeSection(column, qMax(0, plat::twipsToPx(c.widthTwips)));
    sizing_ = false;
}

void DataGrid::sectionResized(int logical, int, int newSize)
{
    // Only visible, known columns take a user's resize, so a hidden column keeps the width it was
    // given.
    if (sizing_ || logical < 0 || logical >= columnCount() || !columns_[size_t(logical)].visible)
        return;
    const double twips = plat::pxToTwips(newSize);
    columns_[size_t(logical)].widthTwips = twips;
    emit ColResize(logical, twips);
}

// Keeps the current column when it is visible, else takes the lowest-numbered visible one; with
// every column hidden no cell is selected.
void DataGrid::followRecordset()
{
    Recordset* rs = recordset();
    const int pos = rs ? rs->currentPosition() : -1;
    // syncing_ stops currentChanged from moving the record set back while the view follows it.
    syncing_ = true;
    // A position outside the rows shown (no current row, or a row not fetched yet) clears the
    // selection instead.
    if (pos >= 0 && pos < model_->rowCount()) {
        int col = currentIndex().isValid() ? currentIndex().column() : -1;
        if (col < 0 || isColumnHidden(col)) {
            col = 0;
            while (col < columnCount() && isColumnHidden(col))
                ++col;
        }
        if (col < columnCount()) {
            const QModelIndex idx = model_->index(pos, col);
            if (idx != currentIndex())
                selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(idx);
        }
    } else if (currentIndex().isValid()) {
        selectionModel()->clear();
    }
    syncing_ = false;
}

// Moving the record set emits its currentChanged, which reaches followRecordset; syncing_ keeps
// that from looping back into this method.
void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    Recordset* rs = recordset();
    if (!syncing_ && rs && current.isValid() && current.row() != rs->currentPosition()) {
        syncing_ = true;
        try {
            rs->setAbsolutePosition(current.row() + 1);
        } catch (const DbError& e) {
            qWarning("the grid could not move its record set: %s", e.what());
        }
        syncing_ = false;
    }
    // Fires for a column change within a row as well as for a row change, and also when the move
    // came from the record set.
    if (current != previous)
        emit RowColChange();
}

void DataGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
}

// Click and DblClick fire after the view's own handling, for the left button only.
void DataGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

} // namespace plat::data
