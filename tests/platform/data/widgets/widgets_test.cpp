/*
 * Checks widgets bound to a DataControl whose record set reads tbl_User of w.mdb. The fixture
 * opens the file with three users and refreshes the control, so each test starts on row ID 1. The
 * tests move the record set and check the widgets, grid or combo, and drive the widgets by keys,
 * clicks or setters and check the record set and the file. Edits reach the file only through
 * update() on the same record set, which the control owns.
 */
#include "../fixture.h"

#include "platform/core/persian_text.h"
#include "platform/core/units.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/data/storage/db_error.h"
#include "support/ink.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

using namespace plat::data;
using datatest::errorOf;

namespace {

// Stands for a masked date box: its text is its USER property.
class DateBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
public:
    QString text() const { return text_; }
    // An empty text shows the mask, so a null field reads as "____/__/__". A text equal to the one
    // shown emits nothing, so writing the mask again raises no change.
    void setText(const QString& t)
    {
        const QString shown = t.isEmpty() ? QStringLiteral("____/__/__") : t;
        if (shown == text_)
            return;
        text_ = shown;
        emit textChanged(text_);
    }
signals:
    void textChanged(const QString&);

private:
    QString text_;
};

// Types text as a keyboard would, letters outside ASCII included.
void typeText(QWidget* w, const QString& text)
{
    // Each key event carries key code 0 and the character as its text, so the widget takes the
    // character from the text alone, whatever the letter.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

class Widgets : public datatest::DataTest {
protected:
    void SetUp() override
    {
        // ID 1 has a null Note, ID 2 a null R_Date and P_User 0, and ID 3 an empty Note: the null
        // and empty cases the bindings must show alike.
        db = make("w.mdb",
                  "CREATE TABLE tbl_User(ID INTEGER PRIMARY KEY AUTOINCREMENT, U_Name TEXT, Note TEXT, R_Date TEXT,"
                  " P_User BOOLEAN);"
                  "INSERT INTO tbl_User(U_Name, Note, R_Date, P_User) VALUES"
                  " ('مدیر', NULL, '1402/05/17', 1), ('رضا', 'n', NULL, 0), ('سارا', '', '1402/01/01', 1);");
        control.setConnectionString(conn("w.mdb"));
        control.setRecordSource("SELECT * FROM tbl_User ORDER BY ID");
        control.refresh();
        // The pointer is borrowed from the control and stays valid as long as the fixture's
        // control does.
        rs = control.recordset();
    }
    std::shared_ptr<Database> db;
    DataControl control;
    Recordset* rs = nullptr;
};

} // namespace

TEST_F(Widgets, TheDataControlRaisesItsErrorsAndSignals)
{
    DataControl dc;
    // With no connection text, refresh throws before any file is touched. A missing file and then
    // an unknown table each give their own kind.
    EXPECT_EQ(errorOf([&] { dc.refresh(); }), ErrorKind::BadConnectionText);
    dc.setConnectionString(conn("missing.mdb"));
    dc.setRecordSource("SELECT * FROM tbl_Shamsi");
    EXPECT_EQ(errorOf([&] { dc.refresh(); }), ErrorKind::FileMissing);
    dc.setConnectionString(conn("w.mdb"));
    EXPECT_EQ(errorOf([&] { dc.refresh(); }), ErrorKind::Sql);
    // After the failed SQL the record set stays closed rather than keeping a partial result.
    EXPECT_FALSE(dc.recordset()->isOpen());

    QSignalSpy refreshed(&dc, &DataControl::refreshed), moved(&dc, &DataControl::currentChanged),
        changed(&dc, &DataControl::dataChanged);
    // The list after the SQL binds its "?" placeholders in order, here ID 2.
    dc.setRecordSource("SELECT * FROM tbl_User WHERE ID = ?", {2});
    dc.refresh();
    EXPECT_EQ(dc.recordset()->value("U_Name").toString(), "رضا");
    EXPECT_EQ(refreshed.count(), 1);
    dc.recordset()->setValue("Note", "x");
    dc.recordset()->moveNext();
    // Counted with GE, since the number of emissions per setValue or move isn't pinned, only that
    // each step raised them.
    EXPECT_GE(moved.count(), 2);
    EXPECT_GE(changed.count(), 2);
}

TEST_F(Widgets, BoundControlsFollowTheRowAndWriteOnlyRealEdits)
{
    QLineEdit name;
    QLabel label;
    QCheckBox check;
    QPlainTextEdit note;
    DateBox date;
    bind(&name, &control, "U_Name");
    bind(&label, &control, "U_Name");
    bind(&check, &control, "P_User");
    bind(&note, &control, "Note");
    bind(&date, &control, "R_Date");
    EXPECT_EQ(name.text(), "مدیر");
    EXPECT_EQ(label.text(), "مدیر");
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(note.toPlainText(), "");
    EXPECT_EQ(date.text(), "1402/05/17");

    rs->moveNext();
    EXPECT_EQ(name.text(), "رضا");
    EXPECT_FALSE(check.isChecked());
    // R_Date of ID 2 is null and reaches DateBox as an empty text, which it shows as its mask.
    EXPECT_EQ(date.text(), "____/__/__") << "null shows as the empty mask";
    EXPECT_EQ(rs->editMode(), EditMode::None) << "showing a row changes nothing";

    // Typing and undoing it leaves the field unchanged; so does the null Note shown empty.
    name.setFocus();
    // Typing "x" starts an edit; the backspace brings the text back to the stored value, and the
    // edit mode drops back to None.
    QTest::keyClicks(&name, "x");
    EXPECT_EQ(rs->editMode(), EditMode::InProgress);
    QTest::keyClick(&name, Qt::Key_Backspace);
    EXPECT_EQ(rs->editMode(), EditMode::None);

    // Meanwhile another PC changes U_Name; our edit of other fields must not overwrite it.
    Database::openSeparate(conn("w.mdb"))->execute("UPDATE tbl_User SET U_Name = 'Reza' WHERE ID = 2");
    // Only P_User, R_Date and Note change here. update() must write just those, so the "Reza"
    // written meanwhile by the other connection survives in the file.
    check.setChecked(true);
    date.setText("1402/02/02");
    note.setPlainText("second line\nthird");
    rs->update();
    EXPECT_EQ(db->scalar("SELECT U_Name || '|' || P_User || '|' || R_Date || '|' || Note FROM tbl_User WHERE ID = 2")
                  .toString(),
              "Reza|1|1402/02/02|second line\nthird");

    // A label does not write; a value typed with no current row is refused, not lost silently.
    rs->moveLast();
    // Moving past the last row leaves no current row, and the bound box shows an empty text.
    rs->moveNext();
    EXPECT_EQ(name.text(), "");
    // With no row to write to, setText makes the binding emit writeFailed once instead of dropping
    // the text silently.
    QSignalSpy failed(bindingOf(&name), &FieldBinding::writeFailed);
    name.setText("nobody");
    EXPECT_EQ(failed.count(), 1);
    // After unbind, the widget has no binding left to look up.
    unbind(&name);
    EXPECT_EQ(bindingOf(&name), nullptr);
}

TEST_F(Widgets, AnEditOfAnotherFieldLeavesATextBoxAsItIs)
{
    QLineEdit name;
    QPlainTextEdit note;
    bind(&name, &control, "U_Name");
    bind(&note, &control, "Note");
    note.setFocus();
    QTest::keyClicks(&note, "abc");
    QTextCursor c = note.textCursor();
    c.setPosition(1);
    note.setTextCursor(c);
    // The row's dataChanged reaches every binding. The note box keeps its cursor at 1 and its undo
    // history, which shows its text was not set again when its field already matched it.
    name.setText("x"); // another field of the same row
    EXPECT_EQ(note.toPlainText(), "abc");
    EXPECT_EQ(note.textCursor().position(), 1) << "the box was not written again";
    EXPECT_TRUE(note.document()->isUndoAvailable());
    EXPECT_EQ(rs->value("Note").toString(), "abc");
}

TEST_F(Widgets, TheGridFollowsTheRecordSetBothWays)
{
    DataGrid grid;
    grid.resize(600, 300);
    // addColumn returns the new column's index and takes its width in twips. A false fourth
    // argument adds the column hidden.
    const int colName = grid.addColumn("U_Name", "  نام کاربر", 1500);
    const int colNote = grid.addColumn("Note", "  توضيح", 2400, false);
    grid.addColumn("R_Date", "تاريخ", 1200);
    grid.setDataSource(&control);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    EXPECT_EQ(grid.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->headerData(colName, Qt::Horizontal).toString(), "  نام کاربر");
    EXPECT_EQ(grid.model()->index(1, colName).data().toString(), "رضا");
    EXPECT_EQ(grid.columnWidth(colName), plat::twipsToPx(1500));
    EXPECT_TRUE(grid.isColumnHidden(colNote));
    // The hidden column still reports its set width, and showing it gives that width in pixels.
    EXPECT_EQ(grid.columnWidthTwips(colNote), 2400) << "a hidden column keeps its width";
    grid.setColumnVisible(colNote, true);
    EXPECT_EQ(grid.columnWidth(colNote), plat::twipsToPx(2400));
    // A left-to-right column isolates its values for display; edits see them as stored.
    grid.setColumnLeftToRight(colName, true);
    // The U+2066/U+2069 isolate marks wrap only the display text; the edit role still gives the
    // bare stored value.
    EXPECT_EQ(grid.model()->index(1, colName).data().toString(), QString::fromUtf8("\u2066رضا\u2069"));
    EXPECT_EQ(grid.model()->index(1, colName).data(Qt::EditRole).toString(), "رضا");
    grid.setColumnLeftToRight(colName, false);

    // Record set -> grid.
    QSignalSpy rowCol(&grid, &DataGrid::RowColChange);
    // find moves the record set, and the grid's current row follows it to index 2.
    ASSERT_TRUE(rs->find("U_Name", "سارا"));
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_GE(rowCol.count(), 1);

    // Grid -> record set, with Click and DblClick.
    QSignalSpy click(&grid, &DataGrid::Click), dbl(&grid, &DataGrid::DblClick);
    const QRect cell = grid.visualRect(grid.model()->index(1, colName));
    // Clicking row 1 makes that row current in the record set and raises one Click.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(rs->value("U_Name").toString(), "رضا");
    EXPECT_EQ(click.count(), 1);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dbl.count(), 1);

    // A column resized by the user reports its index and width in twips.
    QSignalSpy resized(&grid, &DataGrid::ColResize);
    // A 140-pixel section is reported in twips. Here 140 px × 15 = 2100, and the grid reports the
    // same width back.
    grid.horizontalHeader()->resizeSection(colName, 140);
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized.at(0).at(0).toInt(), colName);
    EXPECT_EQ(resized.at(0).at(1).toDouble(), 2100.0);
    EXPECT_EQ(grid.columnWidthTwips(colName), 2100.0);
    grid.setColumnWidthTwips(colNote, 900);
    EXPECT_EQ(resized.count(), 1) << "a width set by code is no user resize";

    // Rows follow sorting, deletion and requery; read-only unless asked.
    rs->setSort("U_Name");
    EXPECT_EQ(grid.model()->index(0, colName).data().toString(), "رضا");
    EXPECT_EQ(grid.currentIndex().row(), 0);
    rs->deleteRow();
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_FALSE(grid.currentIndex().isValid()) << "no current row after a deletion";
    // Cells are read-only until setReadOnly(false); after that, setData writes into the record
    // set's current row.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, colName)) & Qt::ItemIsEditable);
    grid.setReadOnly(false);
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(0, colName), "Sara"));
    EXPECT_EQ(rs->value("U_Name").toString(), "Sara");
    // Row 0 of the sort was ID 3. After update and a refresh ordered by ID, with ID 2 deleted,
    // that row sits at index 1 behind ID 1.
    rs->update();
    control.refresh();
    EXPECT_EQ(grid.model()->index(1, colName).data().toString(), "Sara");
}

TEST_F(Widgets, GridCellsStandAtTheRightEdgeAndNumbersKeepTheirTypedOrder)
{
    DataGrid grid;
    grid.setFont(QFont(QStringLiteral("Noto Sans Arabic"), 12));
    const QSize cell(200, 24);
    const struct {
        const char* text;
        bool leftToRight;
    } cases[] = {
        // Each left-to-right text begins with its narrower part.
        {"0912 123-4567", true}, {"10:30 1402/05/17", true}, {"x ali@example.ir", true},
        {"علی رضایی", false},     {"شرکت 12", false},
    };
    for (const auto& c : cases) {
        // cellInk draws the text with the grid's own delegate in a 200×24 cell and measures where
        // ink lands.
        const testsupport::Ink ink = testsupport::cellInk(&grid, grid.itemDelegate(), cell, QString::fromUtf8(c.text));
        EXPECT_TRUE(ink.atRightEdge()) << c.text;
        // The narrower first part of a left-to-right text must lie left of the rest, so its typed
        // order holds inside the right-aligned cell.
        if (c.leftToRight) {
            const auto [left, right] = ink.split();
            EXPECT_LT(left, right) << c.text << ": its first, narrower part stands left";
        }
    }
    // Too long for its cell, a number shows its beginning, cut short at its end.
    const testsupport::Ink cut = testsupport::cellInk(&grid, grid.itemDelegate(), QSize(110, 24), "021 8877-6655");
    const auto [left, right] = cut.split();
    EXPECT_LT(left, right) << "\"021\" first, then \"8877...\": not broken at its blank";
}

// Stored text drawn by the grid and by a bound box of stored text: numbers and
// Latin words inside Persian text in their typed order; nothing goes back.
TEST_F(Widgets, StoredTextIsDrawnInItsTypedOrderAndNeverWrittenBack)
{
    const QString note = QString::fromUtf8("تماس با 0912 123-4567");
    db->execute("UPDATE tbl_User SET Note = ? WHERE ID = 1", {note});
    control.refresh();
    DataGrid grid;
    grid.addColumn("Note", "Note");
    grid.setDataSource(&control);
    // The display role reorders the stored text for drawing, while the edit role keeps it as
    // stored.
    EXPECT_EQ(grid.model()->index(0, 0).data(Qt::DisplayRole).toString(), plat::inTypedOrder(note));
    EXPECT_EQ(grid.model()->index(0, 0).data(Qt::EditRole).toString(), note);

    QPlainTextEdit box;
    // The marked box shows the typed-order text. Its own edits must leave the field, and the edit
    // mode, untouched.
    box.setProperty("plat_storedText", true); // as plat::forms::storedTextBox marks it
    bind(&box, &control, "Note");
    EXPECT_EQ(box.document()->toRawText(), plat::inTypedOrder(note));
    box.setPlainText(QStringLiteral("x"));
    EXPECT_EQ(rs->editMode(), EditMode::None);
    EXPECT_EQ(rs->value("Note").toString(), note);
}

// A picker too narrow for a long user name shows the name up to an ellipsis
// at its logical end, as a picker of the shortened name would.
TEST_F(Widgets, APickerEndsALongNameWithAnEllipsis)
{
    const QString name = QString::fromUtf8("عبدالرحمن محمدحسین زاده اصفهانی کارشناس ارشد فروش");
    db->execute("UPDATE tbl_User SET U_Name = ? WHERE ID = 1", {name});
    control.refresh();
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto* picker = new DataCombo(&window);
    picker->setEditable(false);
    picker->setRowSource(&control);
    picker->setListField("U_Name");
    picker->setCurrentIndex(0);
    picker->setGeometry(0, 0, 180, 24);
    auto* reference = new QComboBox(&window);
    reference->setLayoutDirection(Qt::RightToLeft);
    reference->setGeometry(0, 30, 180, 24);
    window.show();
    QStyleOptionComboBox opt;
    opt.initFrom(reference);
    // The picker's expected look is built from a plain combo of the same size: the name elided to
    // its edit field's width less two pixels.
    const int field =
        reference->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, reference).width();
    const QString elided = reference->fontMetrics().elidedText(name, Qt::ElideRight, field - 2);
    ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
    reference->addItem(elided);
    EXPECT_EQ(picker->currentText(), name);
    // The two combos must match pixel for pixel, while the picker's text stays the full name.
    EXPECT_EQ(picker->grab().toImage(), reference->grab().toImage());
}

TEST_F(Widgets, TheComboSelectsFromItsListOnly)
{
    // ID 4 now has the same name as ID 2, so a selection by text alone could not tell them apart.
    db->execute("INSERT INTO tbl_User(U_Name) VALUES ('رضا')"); // a second user of that name
    control.refresh();
    DataCombo combo;
    QSignalSpy change(&combo, &DataCombo::Change), click(&combo, &DataCombo::Click);
    combo.setRowSource(&control);
    combo.setListField("U_Name");
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), "مدیر");
    EXPECT_EQ(combo.layoutDirection(), Qt::RightToLeft);
    EXPECT_FALSE(combo.selectedItem());

    // Chosen from the list: that row, also the second of two equal names.
    combo.setFocus();
    // Starting with nothing selected, four Down keys land on list index 3. That is the fourth row,
    // ID 4, not the earlier row of the same name.
    QTest::keyClick(&combo, Qt::Key_Down);
    QTest::keyClick(&combo, Qt::Key_Down);
    QTest::keyClick(&combo, Qt::Key_Down);
    QTest::keyClick(&combo, Qt::Key_Down);
    ASSERT_TRUE(combo.selectedItem());
    EXPECT_GE(click.count(), 1);
    // selectedItem is a bookmark of the control's record set; setting it moves the set to that
    // row.
    rs->setBookmark(*combo.selectedItem());
    EXPECT_EQ(rs->value("ID").toInt(), 4);

    // Typed: an exact name selects its row; a text naming no entry selects nothing.
    combo.setText("سارا");
    ASSERT_TRUE(combo.selectedItem());
    rs->setBookmark(*combo.selectedItem());
    EXPECT_EQ(rs->value("ID").toInt(), 3);
    combo.lineEdit()->selectAll();
    // typeText edits character by character. A partial name must clear the earlier selection
    // rather than keep it.
    typeText(combo.lineEdit(), "سار");
    EXPECT_EQ(combo.text(), "سار");
    EXPECT_FALSE(combo.selectedItem()) << "no stale selection from before";
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.count(), 4) << "typed text is never added to the list";
    EXPECT_FALSE(combo.selectedItem());
    EXPECT_GT(change.count(), 3);

    // The list follows the record set; the selection is taken again from the text shown.
    combo.setText("مدیر");
    // With ID > 1 the list has three rows. The shown text stays, but it names no listed row, so
    // nothing is selected.
    control.setRecordSource("SELECT * FROM tbl_User WHERE ID > ? ORDER BY ID", {1});
    control.refresh();
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.text(), "مدیر");
    EXPECT_FALSE(combo.selectedItem());
    combo.setText("رضا");
    ASSERT_TRUE(combo.selectedItem());
    // Two listed rows carry this name, and the text selects the first of them, at position 0.
    EXPECT_EQ(rs->positionOf(*combo.selectedItem()), 0);
}

#include "widgets_test.moc"
