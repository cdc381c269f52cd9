// Every text widget of the program's windows as a Persian reader sees it: the
// test puts a Persian text, a Latin text or (in the fields of numbers,
// addresses, dates and times) a phone number into each visible box, label,
// list and grid cell, reads from its pixels where the text is drawn, and
// checks that it stands at the right edge (centred where the design centres
// it) and that numbers keep their typed order.
#include "app/contacts/contact_pictures.h"
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Contacts.h"
#include "app/contacts/frm_Details.h"
#include "app/contacts/frm_Edit.h"
#include "app/contacts/frm_Export.h"
#include "app/frm_About.h"
#include "app/frm_Azan.h"
#include "app/frm_Main.h"
#include "app/frm_Splash.h"
#include "app/modMain.h"
#include "app/reminders/frm_Add_Reminder.h"
#include "app/reminders/frm_Edit_Reminder.h"
#include "app/reminders/frm_Pause.h"
#include "app/reminders/frm_Reminder_On.h"
#include "app/messaging/frm_DRF_Sent.h"
#include "app/messaging/frm_Fax.h"
#include "app/messaging/frm_Fax_List.h"
#include "app/messaging/frm_Message.h"
#include "app/messaging/frm_Msg_View.h"
#include "app/messaging/frm_New_Msg.h"
#include "app/messaging/frm_View_Fax.h"
#include "app/messaging/frm_View_Msg.h"
#include "app/reports/frm_I_Report.h"
#include "app/reports/frm_N_Print.h"
#include "app/reports/frm_R_Contacts.h"
#include "app/reports/frm_R_Profile.h"
#include "app/reports/frm_R_Report.h"
#include "app/reports/frm_S_Report.h"
#include "app/settings/frm_Access.h"
#include "app/settings/frm_New_User.h"
#include "app/settings/frm_Setting.h"
#include "app/settings/frm_User.h"
#include "app/settings/settings_cities.h"
#include "app/settings/settings_general.h"
#include "app/tools/frm_Calander.h"
#include "app/tools/frm_Need.h"
#include "app/tools/frm_Tools.h"
#include "contacts/contacts_fixture.h"
#include "platform/core/clock.h"
#include "platform/core/persian_text.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/pages.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/timer.h"
#include "platform/forms/xpbutton.h"
#include "support/ink.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <numeric>

using namespace plat;

namespace {

// Each probe in a long and a short form, for narrow places.
const QStringList kPersian = {QStringLiteral("علی رضا"), QStringLiteral("علی")};
// Latin probes check that left-to-right script placed in a right-to-left widget still stands at
// the right edge.
const QStringList kLatin = {QStringLiteral("Ali Reza"), QStringLiteral("Ali")};
// Read left to right, its narrow first part stands left of the wide second one.
const QStringList kNumber = {QStringLiteral("0 123-4567"), QStringLiteral("1 23")};
// Date boxes get a single form, the full length of their mask.
const QStringList kDate = {QStringLiteral("1402/05/17")};

// The fields of numbers, addresses, dates and times of each window.
const QHash<QString, QStringList>& leftToRightFields()
{
    // The table is built once, on first use. A window missing from the table gets an empty list
    // from value(), so all of its widgets are probed as right-to-left text.
    static const QHash<QString, QStringList> f = {
        {"frm_Add", {"T5", "T6", "T7", "T8", "T9", "T10", "T11", "T12"}},
        {"frm_Edit", {"T5", "T6", "T7", "T8", "T9", "T10", "T11", "T12"}},
        {"frm_Details", {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "T11"}},
        {"frm_Export", {"T1"}},
        {"frm_About", {"lbl_Website", "lbl_Email"}},
        {"frm_Add_Reminder", {"T3", "THour", "TMin"}},
        {"frm_Edit_Reminder", {"T3", "THour", "TMin"}},
        {"frm_Reminder_On", {"Label2"}},
        {"frm_Pause", {"T1"}},
        {"frm_Fax", {"T2"}},
        {"frm_View_Fax", {"T2"}},
        {"frm_Setting", {"txtTime", "T4", "T5", "T8", "L1", "L2", "L3", "L4", "L5"}},
        {"frm_Tools", {"T1", "T2", "T3", "T4", "T5", "T6"}},
    };
    return f;
}

// Text widgets not checked: the calendar control's year and month lists,
// whose style sheet draws the chosen item at the left edge of the box.
const QSet<std::string>& leftOut()
{
    // Keys take the form "window.widget", as checkWindow's where builds them.
    static const QSet<std::string> names = {"frm_Calander.cmbYear", "frm_Calander.cmbMonth"};
    return names;
}

// Reads the alignment of line edits and labels only. Any other widget keeps an empty alignment and
// never counts as centred. The mask keeps only the horizontal bits, so AlignCenter counts as
// centred as well.
bool centredByDesign(QWidget* w)
{
    Qt::Alignment a;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        a = e->alignment();
    else if (auto* l = qobject_cast<QLabel*>(w))
        a = l->alignment();
    return (a & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter;
}

bool isTextWidget(QWidget* w)
{
    // A label that shows a pixmap draws no text.
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->pixmap().isNull();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return !c->isEditable(); // an editable list's text is its line edit's
    // Any other widget, a button for example, is not a text widget here.
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

// The room a widget gives its text.
int room(QWidget* w)
{
    // A plain text edit draws its text in its viewport, which can be narrower than its contents
    // rectangle.
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->viewport()->width();
    return w->contentsRect().width();
}

// Each test gets a fresh program folder with a logged-in user, one row for each kind of window, a
// fixed clock, scripted dialogs and a fake shell.
class RightToLeft : public ::testing::Test {
protected:
    // The clock is set before any window is built, so every window reads the same fixed time.
    RightToLeft() : clock(QDateTime(QDate(2024, 6, 4), QTime(10, 30, 5))) {}

    void SetUp() override
    {
        // The group is stored first, so the contact's Group value names a stored group.
        folder.phone()->execute("INSERT INTO tbl_Group (G_Name) VALUES ('دوستان')");
        contactId = contactstest::storeContact(
            *folder.phone(), {{"FName", "علی"}, {"LName", "کریمی"}, {"Group", "دوستان"}, {"Mobile", "0912 123-4567"},
                              {"H_Tel", "021-88776655"}, {"Email", "ali@example.ir"}, {"H_P_Code", "1234567890"},
                              {"H_Address", "تهران، خیابان ولیعصر"}});
        // The reminder gets ID 1, the id the reminder windows are opened with below. The settings
        // database gets a row with the same ID.
        folder.phone()->execute(
            "INSERT INTO tbl_Reminder (ID, Subject, Subject_V, Matn, R_Type, View_Type, R_Date, R_Hour, R_Min, "
            "R_Time, R_Pause, Count, State, R_Complete, U_Creator) VALUES (1, 'جلسه', ' جلسه', 'متن يادآور', 'EDay', "
            "'هر روز', '1403/03/15', '10', '30', '10:30', '10', '0', 'ON', '0', 'مدير')");
        folder.setting()->execute("INSERT INTO tbl_Reminder (ID, State, R_Complete) VALUES (1, 'ON', '0')");
        // The received message, the draft and the fax each give a message or fax window a row to
        // show.
        folder.phone()->execute("INSERT INTO tbl_Message_Receive (ID1, R_Date, R_Time, Frestande, Girande, Matn, "
                                "M_State) VALUES (1, ' 1403/03/14', ' 09:00:00', ' سارا', ' مدير', 'سلام', 0)");
        folder.phone()->execute("INSERT INTO tbl_Message_Sent (ID1, S_Date, S_Time, Girande, Frestande, Matn, Draft) "
                                "VALUES (1, ' 1403/03/14', ' 09:10:00', ' سارا', NULL, 'پيش نويس', 1)");
        folder.phone()->execute("INSERT INTO tbl_Fax (F_Date, F_Time, Girande, Fax_No, F_Matn) VALUES "
                                "('1403/03/14', '09:20:00', 'دفتر مرکزي', '021-88776655', 'متن فکس')");
        modMain.User_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString();
        modMain.User_Name = folder.values().firstUserName;
    }
    // Unloading every window keeps forms from one test out of the next.
    void TearDown() override { testsupport::unloadAllWindows(); }

    // Checks every visible text widget and grid of the window as it stands.
    void checkWindow(forms::Form* window)
    {
        const QStringList ltr = leftToRightFields().value(window->objectName());
        const auto where = [window](QWidget* w) {
            return window->objectName().toStdString() + "." + w->objectName().toStdString();
        };
        int checked = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || !isTextWidget(w) || leftOut().contains(where(w)))
                continue;
            // A field named in the table reads left to right unless its parent is the child named
            // S1. There the same object name counts as right-to-left text.
            const bool leftToRight = ltr.contains(w->objectName()) && w->parent() != window->findChild<QWidget*>("S1");
            const bool isDate = qobject_cast<forms::MaskEdBox*>(w) != nullptr;
            // Left-to-right fields get one probe set, either a date or a number. All other widgets
            // are probed with both Persian and Latin text.
            const QList<QStringList> probes = leftToRight ? QList<QStringList>{isDate ? kDate : kNumber}
                                                          : QList<QStringList>{kPersian, kLatin};
            for (const QStringList& forms : probes) {
                // The longest form that leaves room to tell where it stands.
                QString probe;
                // The forms are ordered long to short, and the first one that fits with 12 pixels
                // to spare is taken. For example, with 60 pixels of room, a 55-pixel long form
                // needs 67 and is skipped, while a 20-pixel short form needs 32 and is taken.
                for (const QString& f : forms)
                    if (probe.isEmpty() && w->fontMetrics().horizontalAdvance(f) + 12 <= room(w))
                        probe = f;
                if (probe.isEmpty())
                    continue; // a colon's place, too narrow for any text
                auto show = testsupport::setterOf(w);
                // A mask box gets the probe through the QLineEdit base setText rather than
                // MaskEdBox's own setText.
                if (isDate)
                    show = [box = static_cast<forms::MaskEdBox*>(w)](const QString& t) { box->QLineEdit::setText(t); };
                // inkOf shows the probe through the setter and reads from the widget's pixels
                // where the text was drawn.
                const testsupport::Ink ink = testsupport::inkOf(w, show, probe);
                // The count feeds the check at the end, which fails a window that had nothing to
                // check.
                ++checked;
                // In this void helper, a failed ASSERT only leaves checkWindow; the calling test
                // goes on.
                ASSERT_TRUE(ink.drawn()) << where(w) << " draws nothing";
                if (centredByDesign(w))
                    EXPECT_TRUE(ink.centred()) << where(w) << ": " << probe.toStdString() << " not centred";
                else
                    EXPECT_TRUE(ink.atRightEdge()) << where(w) << ": " << probe.toStdString() << " drawn from "
                                                   << ink.left << " to " << ink.right << " of " << ink.width;
                // Only number probes are checked for typed order. A date mask is only checked for
                // where it stands.
                if (leftToRight && !isDate) {
                    EXPECT_EQ(w->layoutDirection(), Qt::LeftToRight) << where(w);
                    // split gives one value for each of the number's two parts. The first must be
                    // below the second, as it is when the narrow part stands left of the wide one.
                    const auto [first, second] = ink.split();
                    EXPECT_LT(first, second) << where(w) << ": the number is not in its typed order";
                }
            }
        }
        // Grids are probed by cell, not by widget. Every probe must stand at the right edge, and
        // the number must also keep its typed order.
        for (auto* grid : window->findChildren<data::DataGrid*>()) {
            if (!grid->isVisibleTo(window))
                continue;
            // The cell takes its width from the first column and its height from the default row
            // height.
            const QSize cell(grid->columnWidth(0), grid->verticalHeader()->defaultSectionSize());
            for (const QString& probe : {kPersian[0], kLatin[0], kNumber[0]}) {
                const testsupport::Ink ink = testsupport::cellInk(grid, grid->itemDelegate(), cell, probe);
                ++checked;
                EXPECT_TRUE(ink.atRightEdge()) << where(grid) << ": " << probe.toStdString();
                if (probe == kNumber[0]) {
                    EXPECT_LT(ink.split().first, ink.split().second) << where(grid) << ": typed order";
                }
            }
        }
        EXPECT_GT(checked, 0) << window->objectName().toStdString();
    }

    // Settling lets layout and painting finish before any pixels are read.
    void checkShown(forms::Form* window)
    {
        window->show();
        testsupport::settle();
        checkWindow(window);
    }

    // Checks the window that a button shows modally, while it is open.
    template <class T>
    void checkShownBy(QWidget* button)
    {
        // seen shows that the scheduled body ran; if the window never appeared, the body did not
        // run.
        bool seen = false;
        // The click blocks in the window's modal loop, so the check is scheduled first and runs
        // inside that loop.
        testsupport::soon([&] {
            T* w = forms::find<T>();
            ASSERT_NE(w, nullptr);
            testsupport::settle();
            checkWindow(w);
            seen = true;
            // Unloading ends the modal loop, so the click can return.
            w->unload();
        });
        testsupport::click(button);
        testsupport::settle();
        EXPECT_TRUE(seen);
    }

    testsupport::ProgramFolder folder;
    dialogs::Script script;
    shell::FakeShell shell;
    FakeClock clock;
    // contactId holds 0 until SetUp stores the contact.
    qlonglong contactId = 0;
};

} // namespace

TEST_F(RightToLeft, EveryTextOfTheMainWindowStandsAtTheRightEdge)
{
    auto* splash = forms::instance<frm_Splash>();
    // The splash timer is turned off so it cannot fire while the splash is being checked.
    splash->Timer->setEnabled(false);
    checkShown(splash);
    splash->unload();

    auto* main = forms::instance<frm_Main>();
    checkShown(main); // the password page
    // Choosing the first user and pressing Return in the password box must open page 2, the
    // reminders, before that page is checked.
    main->DCombo->setCurrentIndex(0);
    QTest::keyClick(main->txtPass, Qt::Key_Return);
    ASSERT_EQ(main->STab->currentPage(), 2);
    checkWindow(main); // the reminders
    // Typing in the quick search must switch to page 1, where the results are shown.
    main->TFind->setText(QStringLiteral("علی"));
    ASSERT_EQ(main->STab->currentPage(), 1);
    checkWindow(main); // the quick search's results
    checkShown(forms::instance<frm_About>());
    frm_Azan::announce(2, QStringLiteral("تهران"));
    checkShown(forms::instance<frm_Azan>());

    // The message box's prompt, Persian or Latin.
    for (const QString& prompt : {kPersian[0], kLatin[0]}) {
        // The next message box is shown as a real window, so the label of its prompt can be
        // measured.
        script.showReal(dialogs::Script::Kind::MessageBox);
        testsupport::Ink ink;
        // The box is modal, so it is inspected from the scheduled body and closed there, which
        // lets errorBox return.
        testsupport::soon([&] {
            auto* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box);
            auto* label = box->findChild<QLabel*>("prompt");
            ink = testsupport::inkOf(label, testsupport::setterOf(label), prompt);
            box->close();
        });
        (void)dialogs::errorBox(main, prompt);
        EXPECT_TRUE(ink.atRightEdge()) << "message box: " << prompt.toStdString();
    }
}

TEST_F(RightToLeft, EveryTextOfTheContactWindowsStandsAtTheRightEdge)
{
    auto* list = forms::instance<frm_Contacts>();
    checkShown(list);
    // Choosing the phone search turns the search box left to right. Choosing Opt1 afterwards must
    // turn it back.
    list->Opt6->click(); // the phone search reads left to right
    EXPECT_EQ(list->TFind->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(testsupport::inkOf(list->TFind, testsupport::setterOf(list->TFind), kNumber[0]).atRightEdge());
    list->Opt1->click();
    EXPECT_EQ(list->TFind->layoutDirection(), Qt::RightToLeft);

    // The form is taken before it loads, so its contactId is set before show loads the contact.
    auto* card = dynamic_cast<frm_Details*>(forms::unloaded<frm_Details>());
    card->contactId = QString::number(contactId);
    checkShown(card);
    card->Picture1->select(1); // the addresses
    checkWindow(card);
    checkShown(forms::instance<frm_Add>());
    auto* editor = dynamic_cast<frm_Edit*>(forms::unloaded<frm_Edit>());
    editor->contactId = QString::number(contactId);
    checkShown(editor);
    checkShown(forms::instance<frm_Export>());
}

TEST_F(RightToLeft, EveryTextOfTheReminderWindowsStandsAtTheRightEdge)
{
    checkShown(forms::instance<frm_Add_Reminder>());
    auto* editor = dynamic_cast<frm_Edit_Reminder*>(forms::unloaded<frm_Edit_Reminder>());
    editor->reminderId = QStringLiteral("1");
    checkShown(editor);
    auto* fired = forms::createNew<frm_Reminder_On>();
    fired->setReminderId(QStringLiteral("1"));
    checkShown(fired);
    auto* snooze = forms::createNew<frm_Pause>();
    snooze->reminderId = QStringLiteral("1");
    checkShown(snooze);
}

TEST_F(RightToLeft, EveryTextOfTheMessageAndFaxWindowsStandsAtTheRightEdge)
{
    checkShown(forms::instance<frm_Message>());
    checkShown(forms::instance<frm_New_Msg>());
    auto* draft = dynamic_cast<frm_DRF_Sent*>(forms::unloaded<frm_DRF_Sent>());
    draft->draftId = QStringLiteral("1");
    checkShown(draft);
    auto* viewer = dynamic_cast<frm_View_Msg*>(forms::unloaded<frm_View_Msg>());
    viewer->recordId = QStringLiteral("1"); // a received message
    checkShown(viewer);
    auto* popup = forms::createNew<frm_Msg_View>();
    popup->setMessageId(1);
    checkShown(popup);
    checkShown(forms::instance<frm_Fax>());
    checkShown(forms::instance<frm_Fax_List>());
    auto* fax = dynamic_cast<frm_View_Fax*>(forms::unloaded<frm_View_Fax>());
    fax->recordId = QStringLiteral("1");
    checkShown(fax);
}

TEST_F(RightToLeft, EveryTextOfTheSettingsAndUserWindowsStandsAtTheRightEdge)
{
    auto* settings = forms::instance<frm_Setting>();
    checkShown(settings);
    // Settings pages 1 to 4 are checked after the page that show opens.
    for (int page = 1; page < 5; ++page) {
        settings->selectPage(page);
        testsupport::settle();
        checkWindow(settings);
    }
    // The user windows' user.
    auto* user = dynamic_cast<frm_User*>(forms::unloaded<frm_User>());
    user->userId = modMain.User_ID;
    checkShown(user);
    checkShown(forms::instance<frm_New_User>());
    auto* access = dynamic_cast<frm_Access*>(forms::unloaded<frm_Access>());
    access->userId = modMain.User_ID;
    checkShown(access);
}

TEST_F(RightToLeft, EveryTextOfTheToolAndReportWindowsStandsAtTheRightEdge)
{
    auto* tools = forms::instance<frm_Tools>();
    checkShown(tools);
    // Each report window shows modally from its tools button, so it is checked through
    // checkShownBy.
    checkShownBy<frm_R_Report>(tools->cmd_R_Print);
    checkShownBy<frm_I_Report>(tools->cmd_I_Print);
    checkShownBy<frm_S_Report>(tools->cmd_S_Print);
    checkShown(forms::instance<frm_Calander>());
    auto* directory = forms::instance<frm_Need>();
    checkShown(directory);
    for (int tab = 1; tab < 4; ++tab) {
        directory->Picture1->select(tab);
        testsupport::settle();
        checkWindow(directory);
    }
    // The contact list's print chooser, and the report it asks the list for.
    auto* list = forms::instance<frm_Contacts>();
    list->show();
    // The chooser exists only once the list opens it, so it is found after the click and then
    // checked.
    testsupport::click(list->cmd_Print);
    auto* chooser = forms::find<frm_N_Print>();
    ASSERT_NE(chooser, nullptr);
    checkShown(chooser);
    checkShownBy<frm_R_Contacts>(chooser->cmd_Print);
    auto* profile = dynamic_cast<frm_R_Profile*>(forms::unloaded<frm_R_Profile>());
    profile->contactId = QString::number(contactId);
    checkShown(profile);
}

namespace {

// The ink of the columns at the ink's left end, as wide as `dots`' ink: where a
// right-to-left text too long for its place ends.
int inkAtLeftEnd(const testsupport::Ink& ink, const testsupport::Ink& dots)
{
    // Takes as many columns as the dots' ink spans, starting at the ink's left end, and sums their
    // ink. For example, dots inked from column 3 to column 10 span 8 columns, so the first 8 inked
    // columns of the entry are summed.
    const QList<int> columns = ink.columns.mid(ink.left, dots.right - dots.left + 1);
    return std::accumulate(columns.cbegin(), columns.cend(), 0);
}

int inkOfAll(const testsupport::Ink& ink)
{
    // The total ink of all columns, the measure the ellipsis check compares against.
    return std::accumulate(ink.columns.cbegin(), ink.columns.cend(), 0);
}

} // namespace

// The pickers of stored names (the login's and the settings' user, the message's
// recipient, the prayer city, the contact list's group) draw their drop-down
// entries as the grid draws its cells: in typed order at the right edge, "(IT) 2"
// as typed; a long entry ends with an ellipsis there and in the box.
TEST_F(RightToLeft, EveryPickerOfStoredNamesDrawsItsEntriesAsTheGridDoes)
{
    QList<QComboBox*> pickers;
    auto* main = forms::instance<frm_Main>();
    main->show();
    pickers << main->DCombo;
    auto* settings = forms::instance<frm_Setting>();
    settings->show();
    pickers << settings->General->DCombo << settings->Cities->CboCity;
    auto* message = forms::instance<frm_New_Msg>();
    message->show();
    pickers << message->DCombo;
    auto* list = forms::instance<frm_Contacts>();
    list->show();
    // The group picker Cbo2 is added to the pickers after Opt5 is clicked.
    list->Opt5->click();
    pickers << list->Cbo2;
    testsupport::settle();

    // This grid is never shown. Its delegate serves as the reference for how a cell is drawn.
    data::DataGrid grid;
    const QString longName = QStringLiteral("گروه فروش و بازاریابی دفتر مرکزی و شعبه های استان های شمالی کشور");
    for (QComboBox* c : pickers) {
        const std::string where = c->window()->objectName().toStdString() + "." + c->objectName().toStdString();
        SCOPED_TRACE(where);
        QAbstractItemView* view = c->view();
        // Room for the whole entry (the list is at least as wide as its picker).
        const QSize cell(std::max(c->width(), 320), c->fontMetrics().height() + 8);
        for (const QString& probe : {QStringLiteral("(IT) 2"), QStringLiteral("تیم (Sales Team) 3"), kPersian[0]}) {
            const testsupport::Ink entry = testsupport::cellInk(view, view->itemDelegate(), cell, probe);
            const testsupport::Ink cellOfGrid =
                testsupport::cellInk(view, grid.itemDelegate(), cell, plat::inTypedOrder(probe));
            EXPECT_EQ(entry.columns, cellOfGrid.columns) << probe.toStdString();
            EXPECT_TRUE(entry.atRightEdge()) << probe.toStdString();
        }
        const auto [first, second] = testsupport::cellInk(view, view->itemDelegate(), cell, "(IT) 2").split();
        // Here split must give its first value above its second, the opposite of the number probes
        // in checkWindow.
        EXPECT_GT(first, second) << "\"(IT)\" stands left of \"2\"";

        // Cut, it ends with the ellipsis: three dots' ink at its left end.
        ASSERT_GT(c->fontMetrics().horizontalAdvance(longName), c->width());
        // U+2026 is the single-character horizontal ellipsis.
        const QString dots(QChar(0x2026));
        const QSize place(c->width(), cell.height());
        const testsupport::Ink longEntry = testsupport::cellInk(view, view->itemDelegate(), place, longName);
        const testsupport::Ink entryDots = testsupport::cellInk(view, view->itemDelegate(), place, dots);
        // The ink at the cut entry's left end may differ from the ellipsis's own ink by up to a
        // third.
        EXPECT_NEAR(inkAtLeftEnd(longEntry, entryDots), inkOfAll(entryDots), inkOfAll(entryDots) / 3.0) << "in the list";
        // The picker's own box is checked the same way, using the box's width.
        const testsupport::Ink shown = testsupport::inkOf(c, testsupport::setterOf(c), longName);
        const testsupport::Ink shownDots = testsupport::inkOf(c, testsupport::setterOf(c), dots);
        EXPECT_NEAR(inkAtLeftEnd(shown, shownDots), inkOfAll(shownDots), inkOfAll(shownDots) / 3.0) << "in the box";
    }
}
