#pragma once
// The data grid: a table over a record set, right to left, read-only unless asked.
//
//     auto* DataGrid = new plat::data::DataGrid(this);
//     DataGrid->setObjectName("DataGrid");
//     DataGrid->addColumn("V_FName", "  نام", 1500);             // field, caption, width in twips
//     DataGrid->addColumn("V_LName", "  نام خانوادگي", 1800, false); // hidden, keeps its width
//     DataGrid->setColumnLeftToRight(col, true);                  // numbers in their typed order
//     DataGrid->setDataSource(Contact);                            // a DataControl (or a Recordset)
//     connect(DataGrid, &DataGrid::DblClick, this, &frm_Contacts::DataGrid_DblClick);
//
// The grid's current row is the record set's current row, both ways: clicking a row
// moves the record set, and a move of the record set (find, bookmark, requery) moves
// the grid. Signals carry the old event names: RowColChange (the current cell changed,
// by the user or by a move of the record set), Click, DblClick, and ColResize (a
// column resized by the user: its index and new width in twips). Widths are kept in
// twips as set; a hidden column keeps its width. With setReadOnly(false) an edited
// cell becomes a pending change of the record set's row (update() writes it).
//
// Every cell's text stands at the right edge of its cell. A cell without a
// right-to-left letter (a phone number, a date and time, an address, a
// number) reads left to right, in the order it was typed: "0912 123-4567"
// never shows as "123-4567 0912". Persian text reads right to left, with its
// numbers and Latin words in their typed order (plat::inTypedOrder).
#include <QString>
#include <QTableView>
#include <QVariant>

#include <functional>
#include <vector>

namespace plat::data {

class DataControl;
class Recordset;
class GridModel;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataSource(DataControl* control);
    void setRecordset(Recordset* rs);
    Recordset* recordset() const;

    int addColumn(const QString& field, const QString& caption, double widthTwips = 1500, bool visible = true);
    void clearColumns();
    int columnCount() const;
    QString columnField(int column) const;
    QString columnCaption(int column) const;
    void setColumnCaption(int column, const QString& caption);
    double columnWidthTwips(int column) const;
    void setColumnWidthTwips(int column, double twips);
    bool isColumnVisible(int column) const;
    void setColumnVisible(int column, bool visible);
    // Values shown left to right inside their right-to-left cell, so that a
    // number such as "+98 21" or "021-88" reads as it was typed.
    bool isColumnLeftToRight(int column) const;
    void setColumnLeftToRight(int column, bool on);
    // The text a column shows for each stored value (null included), in place
    // of the value itself; an empty function shows the value.
    void setColumnTexts(int column, std::function<QString(const QVariant&)> texts);

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

signals:
    void RowColChange();
    void Click();
    void DblClick();
    void ColResize(int column, double widthTwips);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Column {
        QString field;
        QString caption;
        double widthTwips;
        bool visible;
        bool leftToRight = false;
        std::function<QString(const QVariant&)> texts;
    };
    friend class GridModel;

    void followRecordset();
    void applyColumn(int column);
    void sectionResized(int logical, int oldSize, int newSize);

    GridModel* model_;
    std::vector<Column> columns_;
    bool readOnly_ = true;
    bool syncing_ = false;
    bool sizing_ = false;
};

} // namespace plat::data
