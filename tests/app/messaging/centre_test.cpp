// The message centre: its folders, the enabling of its buttons by right and
// folder, delete, view and print.
#include "message_fixture.h"

#include "app/messaging/message_texts.h"
#include "app/reports/report_texts.h"
#include "app/reports/report_window.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/dialogs/texts.h"
#include "platform/forms/picture.h"
#include "support/ink.h"

#include <QLineEdit>
#include <QTest>

#include <numeric>

using namespace message_tests;
using namespace plat;
namespace texts = messaging::texts;

namespace {

// Adds two more users, so messages can have other senders and owners besides the logged-in user.
class Centre : public MessageTest {
protected:
    Person bahram;
    Person kaveh;
    void SetUp() override
    {
        bahram = addUser("بهرام");
        kaveh = addUser("کاوه");
    }

    // The fields follow the order that buttons() reads: new, send, delete, view, print. The
    // defaulted == lets EXPECT_EQ compare whole sets.
    struct Buttons {
        bool add, send, del, view, print;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons buttons(frm_Message* c)
    {
        return {c->cmd_New->isEnabled(), c->cmd_Sent->isEnabled(), c->cmd_Del->isEnabled(),
                c->cmd_View->isEnabled(), c->cmd_Print->isEnabled()};
    }
    // The label of the folder that is shown is drawn bold, so boldness tells which folder is
    // chosen.
    static bool bold(forms::Label* l) { return l->font().bold(); }
};

// A report window standing in for the real one: notes what it was handed.
class FakeReport : public reports::ReportWindow {
public:
    explicit FakeReport(const QString& name) : ReportWindow(name, name, QString()) {}
    static QStringList& seen()
    {
        static QStringList s;
        return s;
    }

protected:
    // Records one line per report as name|title|list-or-range|row count, and uses -1 for the count
    // when no centre is open.
    void onLoad() override
    {
        // The list it takes from the centre: Receive or Sent, by the report.
        auto* centre = forms::find<frm_Message>();
        const bool inbox = objectName() == QLatin1String("frm_I_Report");
        const data::Recordset* list = centre ? (inbox ? centre->Receive : centre->Sent)->recordset() : nullptr;
        seen() << objectName() + "|" + request().title + "|" + (request().rows ? "list" : "range") + "|"
                      + QString::number(list ? list->recordCount() : -1);
    }
    // Closes itself when activated, so each print leaves no report window open.
    void onActivate() override { unload(); }
    std::shared_ptr<plat::report::Report> buildReport() override { return nullptr; }
};

} // namespace

TEST_F(Centre, OpensOnTheInboxAndTheTabsShowEachFolderOfTheUser)
{
    receive(me, "بهرام", "to me");
    receive(bahram, "کاوه", "not mine");
    // The last argument marks a kept message as a draft, which the Draft folder lists and the Sent
    // folder does not.
    keep(me, "بهرام", "sent", false);
    keep(me, "کاوه", "draft", true);
    keep(bahram, "کاوه", "his", false);

    frm_Message* c = openCentre();
    EXPECT_TRUE(c->DataGrid->isVisible());
    EXPECT_FALSE(c->DataGrid1->isVisible());
    EXPECT_TRUE(bold(c->LD));
    EXPECT_FALSE(bold(c->LE));
    EXPECT_EQ(column(c->Receive, "Matn"), QStringList{"to me"});
    EXPECT_EQ(c->folder(), messaging::Folder::Inbox);
    // The Inbox grid's first column shows the receive date.
    EXPECT_EQ(c->DataGrid->columnCaption(0), texts::ColReceiveDate);

    testsupport::click(c->LE);
    EXPECT_TRUE(bold(c->LE));
    EXPECT_FALSE(bold(c->LD));
    EXPECT_TRUE(c->DataGrid1->isVisible());
    EXPECT_FALSE(c->DataGrid->isVisible());
    EXPECT_EQ(column(c->Sent, "Matn"), QStringList{"sent"});
    EXPECT_EQ(c->folder(), messaging::Folder::Sent);

    // Clicking the picture behind a folder label chooses the Draft folder, just as clicking the
    // label does.
    c->PP->clicked(); // the picture behind the label does the same
    EXPECT_TRUE(bold(c->LP));
    EXPECT_EQ(column(c->Sent, "Matn"), QStringList{"draft"});
    EXPECT_EQ(c->folder(), messaging::Folder::Draft);

    // A message that came meanwhile appears when the Inbox is chosen again.
    receive(me, "کاوه", "new");
    testsupport::click(c->LD);
    EXPECT_EQ(column(c->Receive, "Matn"), (QStringList{"to me", "new"}));
}

TEST_F(Centre, ButtonsFollowTheRightsAndTheFolder)
{
    struct Case {
        QStringList without;
        Buttons inbox, sent, draft; // new, send, delete, view, print
    };
    // Send is enabled only in the Draft folder. Without M_Sent, both new and send are disabled in
    // every folder. Without M_Del, delete is disabled; without C_Print, print is disabled.
    const Case cases[] = {
        {{}, {true, false, true, true, true}, {true, false, true, true, true}, {true, true, true, true, true}},
        {{"M_Sent"}, {false, false, true, true, true}, {false, false, true, true, true},
         {false, false, true, true, true}},
        {{"M_Del"}, {true, false, false, true, true}, {true, false, false, true, true},
         {true, true, false, true, true}},
        {{"C_Print"}, {true, false, true, true, false}, {true, false, true, true, false},
         {true, true, true, true, false}},
    };
    receive(me, "بهرام", "x");
    keep(me, "بهرام", "y", false);
    keep(me, "بهرام", "z", true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.without.join(',').toStdString());
        // Gives all three rights back at the start of each round, so each case takes away only its
        // own.
        folder.phone()->execute("UPDATE tbl_User SET M_Sent = 1, M_Del = 1, C_Print = 1 WHERE ID = ?", {me.id});
        takeRights(me.id, k.without);
        frm_Message* c = openCentre();
        EXPECT_EQ(buttons(c), k.inbox);
        c->showFolder(messaging::Folder::Sent);
        EXPECT_EQ(buttons(c), k.sent);
        c->showFolder(messaging::Folder::Draft);
        EXPECT_EQ(buttons(c), k.draft);
        // Unloads and settles, so the next openCentre builds a new window that reads the rights
        // again.
        c->unload();
        testsupport::settle();
    }

    // Empty folders: only the new-message button, by its right.
    folder.phone()->execute("DELETE FROM tbl_Message_Receive");
    folder.phone()->execute("UPDATE tbl_User SET M_Sent = 1, M_Del = 1, C_Print = 1 WHERE ID = ?", {me.id});
    frm_Message* c = openCentre();
    EXPECT_EQ(buttons(c), (Buttons{true, false, false, false, false}));

    // A right taken away counts when it is told, and not at an activation alone.
    c->showFolder(messaging::Folder::Draft);
    // Hiding and showing the window activates it without a notice, so the withdrawn right has no
    // effect yet.
    takeRights(me.id, {"M_Del"});
    c->hide();
    c->show();
    EXPECT_EQ(buttons(c), (Buttons{true, true, true, true, true})) << "an activation reads nothing";
    testsupport::tellRightsChanged();
    EXPECT_EQ(buttons(c), (Buttons{true, true, false, true, true}));
}

TEST_F(Centre, DeleteRemovesTheCurrentRowAfterTheQuestionAndReadsTheListAgain)
{
    receive(me, "بهرام", "first");
    receive(me, "کاوه", "second");
    frm_Message* c = openCentre();
    // Selects the second message, so the delete must remove the current row and not the first one.
    c->Receive->recordset()->moveLast();

    // Answering No leaves both rows in place.
    script.answerBox(dialogs::texts::NoCaption);
    c->cmd_Del->click();
    EXPECT_EQ(count(kReceiveTable), 2);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].prompt, texts::DeleteQuestion);
    EXPECT_EQ(script.shown()[0].title, dialogs::texts::QuestionTitleSpaced);

    // After a delete the list is read again, so the row inserted after the centre opened appears,
    // and the deleted row does not.
    receive(me, "کاوه", "arrived meanwhile");
    script.answerBox(dialogs::texts::YesCaption);
    c->cmd_Del->click();
    EXPECT_EQ(column(c->Receive, "Matn"), (QStringList{"first", "arrived meanwhile"}));

    // A row already deleted elsewhere counts as deleted; the list follows.
    c->Receive->recordset()->moveFirst();
    // Removes the selected row behind the centre's back; the delete below still finishes quietly
    // and the list follows the table.
    folder.phone()->execute("DELETE FROM tbl_Message_Receive WHERE Matn = 'first'");
    script.answerBox(dialogs::texts::YesCaption);
    c->cmd_Del->click();
    EXPECT_EQ(column(c->Receive, "Matn"), QStringList{"arrived meanwhile"});
    // Three boxes in all, one question for each delete, with no error box added.
    EXPECT_EQ(script.shown().size(), 3) << "no error box";

    script.answerBox(dialogs::texts::YesCaption);
    c->cmd_Del->click();
    EXPECT_EQ(count(kReceiveTable), 0);
    // With the last row gone, only the new-message button stays enabled.
    EXPECT_EQ(buttons(c), (Buttons{true, false, false, false, false})) << "the last row gone";
}

TEST_F(Centre, DeletingOneSideLeavesTheOtherSidesCopyWhole)
{
    const qint64 mine = keep(me, "بهرام", "sent text", false);
    // Adds the other user's received copy of the same message. Its sender and recipient are stored
    // with a leading space, as the other rows are.
    folder.phone()->execute("INSERT INTO tbl_Message_Receive (ID1, R_Date, R_Time, Frestande, Girande, Matn, M_State)"
                            " VALUES (?, ' 1402/05/16', ' 09:00:00', ?, ' بهرام', 'sent text', 1)",
                            {bahram.id, QString(u' ' + me.name)});
    // Takes a snapshot of the other copy, so the check after the delete can compare the whole row.
    const QVariantMap theirs = row(kReceiveTable, lastId(kReceiveTable));
    frm_Message* c = openCentre();
    c->showFolder(messaging::Folder::Sent);
    script.answerBox(dialogs::texts::YesCaption);
    c->cmd_Del->click();
    EXPECT_TRUE(row(kSentTable, mine).isEmpty());
    EXPECT_EQ(row(kReceiveTable, lastId(kReceiveTable)), theirs);
}

TEST_F(Centre, ADeleteAnsweredAfterTheLockClosedTheCentreDoesNothing)
{
    receive(me, "بهرام", "x");
    frm_Main* m = mainWindow();
    frm_Message* c = openCentre();
    // The answer callback locks the program while the question is still open, and only then
    // answers.
    script.answerBoxWith([m](const dialogs::Box&) {
        m->lockProgram();
        return 2; // "بله", too late
    });
    c->cmd_Del->click();
    // The message stays, because the lock had closed the centre before the answer came.
    EXPECT_EQ(count(kReceiveTable), 1);
    EXPECT_FALSE(forms::find<frm_Message>());
}

TEST_F(Centre, ViewShowsTheCurrentRowOfTheShownList)
{
    // Markup, a percent sign and quotes in the text must be shown literally.
    receive(me, "بهرام", "<b>hello</b> 100% 'x'");
    keep(me, "کاوه", "draft text", true);
    frm_Message* c = openCentre();
    c->cmd_View->click();
    auto* v = forms::find<frm_View_Msg>();
    ASSERT_TRUE(v && v->isVisible());
    EXPECT_EQ(v->L1->text(), texts::SenderOf);
    EXPECT_EQ(v->T1->text(), " بهرام");
    EXPECT_EQ(v->T2->toPlainText(), "<b>hello</b> 100% 'x'");
    // Opening the viewer leaves the stored read state unchanged.
    EXPECT_EQ(row(kReceiveTable, lastId(kReceiveTable))["M_State"], QVariant(qint64(0))) << "viewing marks nothing";

    testsupport::click(c->LP);
    testsupport::click(c->cmd_View);
    // A second view reuses the open viewer and fills it from the Draft row, with a recipient label
    // instead of a sender label.
    EXPECT_EQ(forms::find<frm_View_Msg>(), v) << "the open viewer shows the other message";
    EXPECT_EQ(v->L1->text(), texts::RecipientOf);
    EXPECT_EQ(v->T1->text(), " کاوه");
    EXPECT_EQ(v->T2->toPlainText(), "draft text");
}

// A name too long for the viewer's box shows its beginning at the box's right
// edge and ends with an ellipsis, as other cut texts do; the box keeps it whole.
TEST_F(Centre, TheViewerShowsTheBeginningOfALongName)
{
    const QString first = QString::fromUtf8("عبدالرحیم");
    const QString name = first + QString::fromUtf8(" محمدحسین‌زاده اصفهانی کارشناس ارشد بخش فروش و بازرگانی");
    receive(me, name, "x");
    frm_Message* c = openCentre();
    c->cmd_View->click();
    auto* v = forms::find<frm_View_Msg>();
    ASSERT_TRUE(v && v->isVisible());
    EXPECT_EQ(v->T1->text().trimmed(), name);
    // The name must be wider than the box, or there would be nothing to cut.
    ASSERT_GT(v->T1->fontMetrics().horizontalAdvance(name), v->T1->width());

    // An Ink holds the amount of ink in each pixel column of the box, with left and right as the
    // outermost inked columns.
    const auto show = testsupport::setterOf(v->T1);
    const testsupport::Ink whole = testsupport::inkOf(v->T1, show, name);
    const testsupport::Ink word = testsupport::inkOf(v->T1, show, first);
    const testsupport::Ink dots = testsupport::inkOf(v->T1, show, QString(QChar(0x2026)));
    ASSERT_TRUE(whole.drawn() && word.drawn() && dots.drawn());
    // The first word stands where it stands alone, at the right edge (give or
    // take the few pixels a line edit keeps for its cursor).
    const QList<int> alone = word.columns.mid(word.left, word.right - word.left + 1);
    bool beginning = false;
    // Looks for the same columns in the long name's ink, allowing the few pixels of shift that the
    // line edit keeps for its cursor.
    for (int shift = -4; shift <= 4 && !beginning; ++shift)
        beginning = whole.columns.mid(word.left + shift, alone.size()) == alone;
    EXPECT_TRUE(beginning);
    // It ends, at its left, with the ellipsis: three dots' ink, where a cut letter
    // would leave far more.
    const auto ink = [](const QList<int>& columns) { return std::accumulate(columns.cbegin(), columns.cend(), 0); };
    const qsizetype dotsWidth = dots.right - dots.left + 1;
    // The leftmost dots-wide strip of the cut name must carry about the ink of the ellipsis,
    // within a third of its total.
    EXPECT_NEAR(ink(whole.columns.mid(whole.left, dotsWidth)), ink(dots.columns.mid(dots.left, dotsWidth)),
                ink(dots.columns) / 3.0);

    // The same while the user is in the box: clicked into, nothing selected.
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    v->T1->setFocus();
    ASSERT_TRUE(v->T1->hasFocus());
    // Sets the text, puts the cursor at its start, and clicks into the box, so the box is drawn
    // while it has the focus and nothing is selected.
    const auto clickedInto = [&](const QString& t) {
        v->T1->setText(t);
        v->T1->setCursorPosition(0);
        QTest::mouseClick(v->T1, Qt::LeftButton, Qt::NoModifier, v->T1->rect().center());
    };
    const testsupport::Ink focused = testsupport::inkOf(v->T1, clickedInto, name);
    EXPECT_EQ(focused.columns, whole.columns) << "the beginning and the ellipsis, as without the focus";
}

TEST_F(Centre, PrintHandsTheShownListToItsReportWindow)
{
    receive(me, "بهرام", "x");
    keep(me, "کاوه", "d1", true);
    keep(me, "کاوه", "d2", true);
    frm_Message* c = openCentre();
    // Stands in fake report windows for both report names before printing, so each print only
    // records what it was handed.
    standIns.replace("frm_I_Report", [] { return new FakeReport("frm_I_Report"); });
    standIns.replace("frm_S_Report", [] { return new FakeReport("frm_S_Report"); });
    FakeReport::seen().clear();
    c->cmd_Print->click();
    // The Draft folder prints through the sent report with the Sent list, which holds the two
    // drafts.
    c->showFolder(messaging::Folder::Draft);
    c->cmd_Print->click();
    EXPECT_EQ(FakeReport::seen(), (QStringList{"frm_I_Report|" + reports::texts::ReceivedReportTitle + "|list|1",
                                               "frm_S_Report|" + reports::texts::SentReportTitle + "|list|2"}));
}
