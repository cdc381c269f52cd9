// The contact list printed through its chooser, as the list shows it; the lock
// while a report window is open.
#include "reports_fixture.h"

#include "app/contacts/contact_pictures.h"
#include "app/contacts/frm_Contacts.h"
#include "app/frm_Main.h"
#include "app/reports/frm_N_Print.h"
#include "app/reports/frm_R_Contacts.h"
#include "app/reports/report_rules.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"
#include "platform/shell/fake_shell.h"
#include "support/ui.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>

using namespace reportstest;
using plat::forms::find;
using plat::forms::findByName;
using plat::forms::instance;

namespace {

// Adds five contacts and a test header and footer to the shared report fixture. It also gives the
// two steps each test here starts from: a contact list that has been searched and sorted, and the
// print chooser that list opens. The fake shell is built with the fixture, so it is in place for
// every test.
class ContactListReport : public ReportsTest {
protected:
    void SetUp() override
    {
        // The shared setup runs first, so a user is logged in before any rows are stored. Each
        // contact's Full_Search and Full_Name hold the first name, a space and the last name.
        ReportsTest::SetUp();
        // Persian order differs from code-point order: پ before ت, چ before ح.
        for (const auto& [first, last, mobile] :
             std::initializer_list<std::tuple<QString, QString, QString>>{{"تینا", "کریمی", "09120000001"},
                                                                           {"پروین", "حسینی", "09120000002"},
                                                                           {"حسن", "احمدی", "09120000003"},
                                                                           {"چنگیز", "بهرامی", "09120000004"},
                                                                           {"ژاله", "صدر", "09129999999"}})
            insert("tbl_Contacts", {{"FName", first}, {"LName", last}, {"Full_Search", first + ' ' + last},
                                    {"Full_Name", first + ' ' + last}, {"Mobile", mobile}});
        // The header and footer go into the settings store, so the tests can look for them in the
        // report's printed text.
        folder.setting()->execute("UPDATE tbl_Setting SET R_Header = ?, R_Foter = ?", {"سربرگ آزمايشي", "پانويس آزمايشي"});
    }

    // The contact list searched for the letter ی, which leaves out ژاله صدر, and sorted.
    frm_Contacts* searchedList(int sortIndex)
    {
        auto* l = instance<frm_Contacts>();
        l->show();
        // The search keeps four of the five contacts. The fifth contact's mobile is the one the
        // first test checks is missing from the report.
        testsupport::type(l->TFind, "ی");
        // Setting the index only emits currentIndexChanged, not activated. So the test emits
        // activated by hand, and the list sorts as it would when a user picks the entry.
        l->Cbo->setCurrentIndex(sortIndex);
        emit l->Cbo->activated(sortIndex);
        return l;
    }

    // The list's print picture: the chooser it opens.
    static frm_N_Print* openChooser(frm_Contacts* list)
    {
        testsupport::click(list->cmd_Print);
        auto* chooser = find<frm_N_Print>();
        // This uses EXPECT rather than ASSERT, so the helper can still return the pointer, which
        // may be null.
        EXPECT_TRUE(chooser && chooser->isVisible());
        return chooser;
    }

    plat::shell::FakeShell shell;
};

// Each case sorts the searched list, picks an orientation in the chooser and prints. The report
// must hold exactly the list's rows, in the list's order, with the layout, zoom and title of that
// orientation.
TEST_F(ContactListReport, PrintsTheRowsTheListHoldsInItsSortOrderAsTheChooserSays)
{
    struct Case {
        bool landscape;
        int sortIndex;
        QStringList mobiles; // in the printed order
    };
    // By last name, the initials ا, ب, ح, ک give the mobiles ending 03, 04, 02, 01. By first name,
    // the initials پ, ت, چ, ح give 02, 01, 04, 03. This order is not the code-point order.
    const Case cases[] = {
        {false, 2, {"09120000003", "09120000004", "09120000002", "09120000001"}}, // last name
        {true, 1, {"09120000002", "09120000001", "09120000004", "09120000003"}},  // first name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landscape ? "landscape" : "portrait");
        frm_Contacts* l = searchedList(c.sortIndex);
        // A failed ASSERT leaves the whole test, so the second case is skipped as well. The order
        // checks would mean nothing without exactly four rows.
        ASSERT_EQ(l->Contact->recordset()->recordCount(), 4);

        frm_N_Print* chooser = openChooser(l);
        // Portrait (Opt1) is the chooser's default. It is checked before the next line may switch
        // to Opt2.
        EXPECT_TRUE(chooser->Opt1->isChecked());
        (c.landscape ? chooser->Opt2 : chooser->Opt1)->setChecked(true);

        QString layout;
        int zoom = 0;
        // The look callback runs while the modal report window is still open, so layout and zoom
        // are read before printedBy unloads the window.
        const QString text = printedBy([chooser] { testsupport::click(chooser->cmd_Print); }, "frm_R_Contacts",
                                       [&](reports::ReportWindow* r) {
                                           layout = r->layoutPath();
                                           zoom = r->CrystalReport->zoom();
                                       });

        // Once the modal report returns, neither the chooser nor the report window may stay
        // registered.
        EXPECT_FALSE(findByName("frm_N_Print")) << "the chooser closes after the report";
        EXPECT_FALSE(findByName("frm_R_Contacts"));
        // The expected layout, zoom and title come from reports::contactListStyle, whose values
        // rules_test pins separately.
        const auto style = reports::contactListStyle(c.landscape);
        EXPECT_EQ(layout, style.layout);
        EXPECT_EQ(zoom, style.zoom);
        EXPECT_TRUE(has(text, style.title)) << text.toStdString();
        EXPECT_TRUE(has(text, "سربرگ آزمايشي") && has(text, "پانويس آزمايشي"));
        QString missing;
        // On failure, missing holds what inOrder did not find in order, and it is printed together
        // with the whole text.
        EXPECT_TRUE(inOrder(text, c.mobiles, &missing)) << missing.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(has(text, "09129999999")) << "only the rows the list holds";
        // The list is unloaded so the next case gets a fresh window from instance.
        l->unload();
    }
}

// The list is unloaded while its report is open, then the program is locked. The report must still
// print its rows, and afterwards only the main window may remain.
TEST_F(ContactListReport, TheLockWhileTheReportIsOpenLeavesNothingPointingAtAnUnloadedWindow)
{
    // The time the windows read is fixed for the length of the test.
    plat::FakeClock clock(QDateTime(QDate(2023, 8, 8), QTime(10, 0)));
    auto* main = instance<frm_Main>();
    main->show();
    frm_Contacts* l = searchedList(0);
    frm_N_Print* chooser = openChooser(l);

    // The QPointer turns null once the report window is deleted, and the check after the loop
    // depends on that.
    QPointer<frm_R_Contacts> report;
    QString afterListGone;
    // The click below blocks in the report's modal loop, so the inspection is scheduled first and
    // runs inside that loop.
    testsupport::soon([&] {
        report = find<frm_R_Contacts>();
        ASSERT_TRUE(report);
        // The export waits up to 30 seconds for the pages to be laid out.
        if (!report->CrystalReport->isLaidOut())
            QSignalSpy(report->CrystalReport, &plat::report::Viewer::laidOut).wait(30000);
        // The lock unloads the list before the report window: the report keeps its rows.
        l->unload();
        testsupport::settle();
        const QString pdf = folder.file("after.pdf");
        // The export runs after the list is gone, so its text shows whether the report kept its
        // own rows.
        EXPECT_TRUE(report->CrystalReport->exportPdf(pdf));
        afterListGone = pdfText(pdf);
        // The lock is called from inside the modal loop, so it arrives while the report is open.
        // It is what ends the loop and lets the click return.
        main->lockProgram();
    });
    testsupport::click(chooser->cmd_Print);
    testsupport::settle();
    // Windows released with deleteLater are only deleted when DeferredDelete events are handled.
    // Sending those events here is what lets the QPointer become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Mobiles 01 and 04 both belong to the four rows the search kept.
    EXPECT_TRUE(has(afterListGone, "09120000001") && has(afterListGone, "09120000004"));
    EXPECT_FALSE(report) << "the report window is gone";
    for (const char* name : {"frm_Contacts", "frm_N_Print", "frm_R_Contacts"})
        EXPECT_FALSE(findByName(name)) << name;
    // Only the main window may still be registered after the lock.
    EXPECT_EQ(plat::forms::allForms(), QList<plat::forms::Form*>{main});
}

// With the landscape layout file gone, printing in landscape must show one error box that names
// the file, and close both windows.
TEST_F(ContactListReport, WhenTheReportCannotBeShownTheChooserClosesWithIt)
{
    QFile::remove(plat::programPath("\\Report\\TelBook-Landscape.rpt"));
    frm_N_Print* chooser = openChooser(searchedList(0));
    chooser->Opt2->setChecked(true);
    // One answer is queued, so the error box returns without a user.
    script.answerBox(1);
    testsupport::click(chooser->cmd_Print);
    testsupport::settle();
    // Exactly one box is shown: the error is not reported twice.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].title, "!خطا");
    EXPECT_TRUE(script.shown()[0].prompt.contains("TelBook-Landscape.rpt"));
    EXPECT_FALSE(findByName("frm_R_Contacts"));
    EXPECT_FALSE(findByName("frm_N_Print"));
}

} // namespace
