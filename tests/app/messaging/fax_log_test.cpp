// The fax log and its viewer: the list by date, the row buttons, viewing,
// deleting after the question, resending the text into the editor, and rows
// that another PC removed meanwhile.
#include "app/database_schema.h"
#include "app/messaging/fax_texts.h"
#include "app/messaging/frm_Fax.h"
#include "app/messaging/frm_Fax_List.h"
#include "app/messaging/frm_View_Fax.h"
#include "fax_fixture.h"
#include "fixture/older_file.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace faxtest;
namespace texts = faxes::texts;
using plat::forms::find;
using plat::forms::instance;

namespace {

// Fixture for the log list and viewer tests.
class FaxLog : public FaxTest {
protected:
    frm_Fax_List* open() { return openWindow<frm_Fax_List>(); }

    // Moves the list's recordset to the row with that ID; an ASSERT in a void helper ends only the
    // helper, not the test.
    static void moveTo(frm_Fax_List* w, qlonglong id)
    {
        ASSERT_TRUE(w->Fax->recordset()->find("ID", id));
    }

    // View, delete and send are on or off together; gives whether they are on after checking that
    // the other two agree.
    static bool rowButtons(frm_Fax_List* w)
    {
        const bool on = w->cmd_View->isEnabled();
        EXPECT_EQ(w->cmd_Del->isEnabled(), on);
        EXPECT_EQ(w->cmd_Send->isEnabled(), on);
        return on;
    }
};

} // namespace

TEST_F(FaxLog, ListsEveryFaxByDateAndDeletesAfterTheQuestion)
{
    frm_Fax_List* w = open();
    // The list is closed so that the next open reads the two rows added next.
    EXPECT_FALSE(rowButtons(w)) << "an empty log";
    click(w->frame.cmd_Exit);
    settle();

    // The later date is added first, so the order checked below is by date, not by ID.
    const qlonglong later = addLogRow(" 1402/05/18", " 08:00:00", " b", " 022", "second");
    const qlonglong earlier = addLogRow(" 1402/05/17", " 10:00:00", " a", " 021", "first");
    w = open();
    EXPECT_TRUE(rowButtons(w));
    const plat::data::DataGrid* grid = w->DataGrid;
    ASSERT_EQ(grid->columnCount(), 5);
    const QStringList captions{texts::ColDate, texts::ColTime, texts::ColName, texts::ColNumber, texts::ColSent};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(grid->columnCaption(c), captions[c]);
    EXPECT_EQ(w->Fax->recordset()->valueAt(0, 0).toLongLong(), earlier);
    EXPECT_EQ(w->Fax->recordset()->valueAt(1, 0).toLongLong(), later);

    moveTo(w, earlier);
    // The first question is answered No and nothing goes; the second is answered Yes.
    script.answerBox(plat::dialogs::texts::NoCaption);
    click(w->cmd_Del);
    EXPECT_EQ(script.shown().last().prompt, texts::DeleteQuestion);
    EXPECT_EQ(script.shown().last().title, plat::dialogs::texts::QuestionTitleSpaced);
    EXPECT_EQ(logCount(), 2);
    script.answerBox(plat::dialogs::texts::YesCaption);
    click(w->cmd_Del);
    EXPECT_EQ(logCount(), 1);
    // One row is left, so the buttons stay on.
    EXPECT_TRUE(rowButtons(w));
    // Moves to the remaining row before deleting it.
    w->Fax->recordset()->moveFirst();
    script.answerBox(plat::dialogs::texts::YesCaption);
    click(w->cmd_Del);
    EXPECT_EQ(logCount(), 0);
    EXPECT_FALSE(rowButtons(w)) << "the last row deleted";
    // The window stays enabled after its last row is gone.
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(FaxLog, TheViewerShowsTheRowAsStoredAndFollowsTheLog)
{
    const qlonglong a = addLogRow(" 1402/05/17", " 10:00:00", QString::fromUtf8(" علی"), " 021", "line 1\nline 2");
    const qlonglong b = addLogRow(" 1402/05/18", " 11:00:00", QString::fromUtf8(" رضا"), " +98", "other");
    frm_Fax_List* w = open();
    moveTo(w, a);
    click(w->cmd_View);
    frm_View_Fax* v = find<frm_View_Fax>();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->recordId, QString::number(a));
    // Fields are shown as stored, leading blank and all.
    EXPECT_EQ(v->T1->text(), QString::fromUtf8(" علی")) << "leading blank included";
    EXPECT_EQ(v->T2->text(), " 021");
    EXPECT_EQ(v->T3->toPlainText(), "line 1\nline 2");
    EXPECT_TRUE(v->T1->isReadOnly() && v->T2->isReadOnly() && v->T3->isReadOnly());

    // Viewing another row refills the viewer already open.
    moveTo(w, b);
    click(w->cmd_View);
    EXPECT_EQ(v->T1->text(), QString::fromUtf8(" رضا"));
    EXPECT_EQ(v->T3->toPlainText(), "other");
    click(v->cmd_Close);
    settle();
    EXPECT_FALSE(find<frm_View_Fax>());
}

TEST_F(FaxLog, ResendPutsTheTextAloneIntoTheEditorAndClosesTheLog)
{
    addLogRow(" 1402/05/17", " 10:00:00", " a", " 021", QString::fromUtf8("متن قبلی"));

    // The editor is open with another recipient: they stay.
    auto* editor = instance<frm_Fax>();
    // The editor holds another name, number and draft.
    editor->show();
    editor->T1->setText("b");
    editor->T2->setText("0999");
    editor->RTF_Text->setPlainText("draft");
    click(editor->cmd_Faxs);
    frm_Fax_List* w = find<frm_Fax_List>();
    ASSERT_TRUE(w && w->isVisible());
    // The list's send puts the row's text in place of the draft, keeps the name and number, and
    // closes the list.
    click(w->cmd_Send);
    settle();
    EXPECT_FALSE(find<frm_Fax_List>());
    EXPECT_EQ(editor->RTF_Text->toPlainText(), QString::fromUtf8("متن قبلی"));
    EXPECT_EQ(editor->T1->text(), "b");
    EXPECT_EQ(editor->T2->text(), "0999");
    EXPECT_EQ(fax.submitted.size(), 0u) << "nothing is sent";

    // With the editor closed meanwhile, the resend loads it hidden with the text.
    click(editor->cmd_Faxs);
    w = find<frm_Fax_List>();
    ASSERT_TRUE(w);
    // The editor is closed while the list stays open.
    click(editor->frame.cmd_Exit);
    settle();
    // The resend then makes a new editor that is not shown.
    click(w->cmd_Send);
    settle();
    editor = find<frm_Fax>();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->RTF_Text->toPlainText(), QString::fromUtf8("متن قبلی"));
}

TEST_F(FaxLog, ARowRemovedElsewhereIsReadAgainWithoutAWord)
{
    const qlonglong a = addLogRow(" 1402/05/17", " 10:00:00", " a", " 021", "x");
    addLogRow(" 1402/05/18", " 10:00:00", " b", " 022", "y");
    frm_Fax_List* w = open();

    moveTo(w, a);
    // The row goes behind the list's back, as another PC would remove it.
    folder.phone()->execute("DELETE FROM tbl_Fax WHERE ID = ?", {a});
    // Viewing the missing row opens no viewer and reads the list again with no message.
    click(w->cmd_View);
    EXPECT_FALSE(find<frm_View_Fax>());
    EXPECT_EQ(w->Fax->recordset()->recordCount(), 1) << "the list read again";

    const qlonglong b = w->Fax->recordset()->valueAt(0, 0).toLongLong();
    moveTo(w, b);
    folder.phone()->execute("DELETE FROM tbl_Fax WHERE ID = ?", {b});
    const qlonglong c = addLogRow(" 1402/05/19", " 10:00:00", " c", " 023", "z"); // another PC's send
    script.answerBox(plat::dialogs::texts::YesCaption);
    // Deleting a row already gone reads the list again, which now holds only the new row, and
    // shows no box beyond the question.
    click(w->cmd_Del);
    ASSERT_EQ(w->Fax->recordset()->recordCount(), 1) << "the list read again";
    EXPECT_EQ(w->Fax->recordset()->valueAt(0, 0).toLongLong(), c);
    EXPECT_TRUE(rowButtons(w));
    EXPECT_EQ(script.shown().size(), 1) << "the question alone";
}

TEST_F(FaxLog, AQuestionAnsweredAfterTheLockClosedTheLogDoesNothing)
{
    addLogRow(" 1402/05/17", " 10:00:00", " a", " 021", "x");
    frm_Fax_List* w = open();
    // While the question is still open, the callback closes the forms as the lock would, then
    // answers with button 2.
    script.answerBoxWith([&](const plat::dialogs::Box&) {
        plat::forms::unloadOthers(nullptr, {"frm_Fax_List"});
        return 2; // "بله"
    });
    click(w->cmd_Del);
    settle();
    EXPECT_FALSE(find<frm_Fax_List>());
    // The row survives: the answer that came after the list closed deletes nothing.
    EXPECT_EQ(logCount(), 1);
}

// The task bar names each fax window by its caption, not by the program's file.
TEST_F(FaxLog, EachFaxWindowHasItsCaptionAsWindowTitle)
{
    EXPECT_EQ(openWindow<frm_Fax>()->windowTitle(), texts::FaxCaption);
    EXPECT_EQ(openWindow<frm_Fax_List>()->windowTitle(), texts::ListCaption);
    EXPECT_EQ(openWindow<frm_View_Fax>()->windowTitle(), texts::ViewCaption);
}

// Each fax is marked as handed to the fax service or not; the rows of a log
// from before the mark (an older file, which gets the column when the
// program opens it) have none.
TEST_F(FaxLog, TheLogMarksWhichFaxesWereHandedOver)
{
    // The older file has no F_Sent, so the row added now gets no mark.
    testsupport::makeOlderContactsFile(*folder.phone());
    const qlonglong old = addLogRow(" 1402/05/16", " 08:00:00", " a", " 021", "old");
    // upgradeFilesInUse gives the file the column.
    schema::upgradeFilesInUse(nullptr); // as the program does when it opens its files
    ASSERT_NO_THROW(folder.phone()->scalar("SELECT count(F_Sent) FROM tbl_Fax")) << "the file took the column";
    frm_Fax_List* w = open();
    click(w->frame.cmd_Exit);
    settle();

    const qlonglong handed = addLogRow(" 1402/05/17", " 08:00:00", " b", " 022", "handed");
    const qlonglong failed = addLogRow(" 1402/05/18", " 08:00:00", " c", " 023", "failed");
    // handed is marked 1, failed 0, and old stays without a mark.
    folder.phone()->execute("UPDATE tbl_Fax SET F_Sent = 1 WHERE ID = ?", {handed});
    folder.phone()->execute("UPDATE tbl_Fax SET F_Sent = 0 WHERE ID = ?", {failed});
    w = open();
    // Column 4 of the grid shows the mark: empty for none, Handed for 1, NotHanded for 0.
    const QAbstractItemModel* m = w->DataGrid->model();
    const struct {
        qlonglong id;
        QString mark;
    } rows[] = {{old, QString()}, {handed, texts::Handed}, {failed, texts::NotHanded}};
    // Rows come in date order, which here is also ID order.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(w->Fax->recordset()->valueAt(r, 0).toLongLong(), rows[r].id);
        EXPECT_EQ(m->index(r, 4).data().toString(), rows[r].mark) << r;
    }
}
