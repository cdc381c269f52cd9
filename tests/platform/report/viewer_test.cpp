// The viewer: the report's pages on the print preview, page moves, zoom, the PDF
// export through the save dialog, and a layout stopped by the window's unloading.
#include "report_fixture.h"

#include "platform/data/storage/recordset.h"
#include "platform/dialogs/script.h"
#include "platform/forms/registry.h"
#include "platform/report/viewer.h"
#include "support/ui.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using plat::report::Report;
using plat::report::Viewer;
using reporttest::has;
using reporttest::pdfText;
using reporttest::ReportTest;

namespace {

class ViewerTest : public ReportTest {
protected:
    // Inserts count contacts between BEGIN and COMMIT, so they go in as one transaction. It then
    // hands over a TelBook report with the rows copied and fetched. The mobile number is 0912
    // followed by i padded to seven digits, so i = 89 gives 09120000089.
    std::shared_ptr<Report> contacts(int count, bool uniqueCompanies = false)
    {
        db->executeScript("BEGIN");
        for (int i = 0; i < count; ++i)
            insert("tbl_Contacts", {{"FName", "سارا"}, {"LName", "کریمی"},
                                    {"Company", uniqueCompanies ? QString("شرکت %1").arg(i) : QString("آریا")},
                                    {"Mobile", QString("0912%1").arg(i, 7, 10, QChar('0'))}});
        db->executeScript("COMMIT");
        plat::data::Recordset rs;
        rs.open(conn(), "SELECT * FROM tbl_Contacts");
        auto r = std::make_shared<Report>(open("TelBook.rpt"));
        r->setRows(rs);
        r->fetch();
        return r;
    }

    template <class T>
    static T* child(QWidget* w, const char* name)
    {
        // A missing child adds a failure naming it and comes back null.
        T* c = w->findChild<T*>(name);
        EXPECT_TRUE(c) << name;
        return c;
    }
};

TEST_F(ViewerTest, ShowsThePagesMovesZoomsAndExportsToPdf)
{
    Viewer v;
    v.resize(1000, 800);
    // Ninety contacts fill at least two pages, which the page moves below need.
    v.setReport(contacts(90));
    v.setZoom(150);
    QSignalSpy laidOut(&v, &Viewer::laidOut);
    v.show();
    // The pages are laid out once the viewer is shown. laidOut marks the end, and up to 30 seconds
    // are allowed.
    ASSERT_TRUE(laidOut.wait(30000));

    const int pages = v.document()->pageCount();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(v.pageCount(), pages);
    EXPECT_FALSE(child<QProgressBar>(&v, "ProgressBar")->isVisible());
    EXPECT_EQ(child<QComboBox>(&v, "CboZoom")->currentText(), "150%");
    EXPECT_DOUBLE_EQ(v.preview()->zoomFactor(), 1.5);
    v.setZoom(90);
    EXPECT_EQ(child<QComboBox>(&v, "CboZoom")->currentText(), "90%");

    child<QToolButton>(&v, "cmd_Last")->click();
    EXPECT_EQ(v.currentPage(), pages);
    // On the last page there is no page further on, so Next is off.
    EXPECT_FALSE(child<QToolButton>(&v, "cmd_Next")->isEnabled());
    child<QToolButton>(&v, "cmd_First")->click();
    child<QToolButton>(&v, "cmd_Next")->click();
    EXPECT_EQ(v.currentPage(), 2);
    EXPECT_EQ(child<QLabel>(&v, "LPage")->text(), QString("صفحه 2 از %1").arg(pages));

    plat::dialogs::Script script;
    script.answerSave(dir.file("contacts")); // no extension typed: ".pdf" is added
    child<QToolButton>(&v, "cmd_Pdf")->click();
    ASSERT_TRUE(QFileInfo::exists(dir.file("contacts.pdf")));
    // The dialog proposes the layout's name with .pdf. The number of the ninetieth contact (i =
    // 89) shows that the whole list reached the file.
    EXPECT_EQ(script.shown().at(0).fileName, "TelBook.pdf");
    EXPECT_TRUE(has(pdfText(dir.file("contacts.pdf")), "09120000089"));

    const QString unwritable = dir.file("no-such-folder/x.pdf");
    script.answerSave(unwritable);
    script.answerBox(1);
    child<QToolButton>(&v, "cmd_Pdf")->click();
    // Three dialogs in all: the first save, the second save, and the error box for the missing
    // folder, answered by answerBox. A pending count of 0 shows that every scripted answer was
    // used.
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_EQ(script.shown().at(2).title, "!خطا");
    EXPECT_TRUE(script.shown().at(2).prompt.contains(unwritable));
    EXPECT_EQ(script.pending(), 0);
}

// A report window holding a viewer.
class frm_Report_Stub : public plat::forms::Form {
public:
    frm_Report_Stub() : Form("frm_Report_Stub", Border::Sizable)
    {
        viewer = new Viewer(this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(viewer);
    }
    Viewer* viewer;
};

// The PDF's save dialog starts in the documents folder, or in the home folder when
// there is none (never in the process's working folder).
TEST_F(ViewerTest, ThePdfDialogStartsInTheDocumentsFolderOrAtHome)
{
    // HOME and XDG_CONFIG_HOME point at a new folder, so the documents location is looked up
    // there. Both are put back at the end, and the config variable is unset again if it was unset
    // before.
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    testsupport::TempDir user;
    qputenv("HOME", user.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", user.file("config").toLocal8Bit());
    Viewer v;
    v.resize(800, 600);
    v.setReport(contacts(3));
    // The pages are laid out here while the viewer is never shown.
    ASSERT_TRUE(v.layOutNow());
    plat::dialogs::Script script;
    for (const bool documents : {false, true}) {
        if (documents) {
            ASSERT_TRUE(QDir(user.path()).mkdir("Documents"));
        }
        // Cancelling the save dialog writes no file; only the folder it started in is checked.
        script.cancel(plat::dialogs::Script::Kind::Save);
        child<QToolButton>(&v, "cmd_Pdf")->click();
        // Canonical paths let the two sides match through symbolic links or dotted parts.
        EXPECT_EQ(QDir(script.shown().last().initDir).canonicalPath(),
                  QDir(documents ? user.file("Documents") : user.path()).canonicalPath());
    }
    qputenv("HOME", home);
    config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
}

// The window stands maximised without a caption of its own: the tool bar's close
// picture and Esc close it.
TEST_F(ViewerTest, TheClosePictureAndEscCloseTheReportWindow)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "the close picture");
        // The QPointer turns null once the window is deleted, which is how the unloading is seen.
        QPointer<frm_Report_Stub> w = plat::forms::createNew<frm_Report_Stub>();
        w->viewer->setReport(contacts(3));
        QSignalSpy laidOut(w->viewer, &Viewer::laidOut);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // laidOut may already have come while waiting for the window to become active, so a signal
        // caught earlier counts too.
        ASSERT_TRUE(!laidOut.isEmpty() || laidOut.wait(30000));
        auto* close = child<QToolButton>(w->viewer, "cmd_Close");
        ASSERT_TRUE(close && close->isVisible());
        EXPECT_FALSE(close->icon().isNull()) << "a picture";
        if (escape)
            QTest::keyClick(w->viewer->preview(), Qt::Key_Escape);
        else
            QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_TRUE(testsupport::waitUntil([&] { return w.isNull(); })) << "the window is unloaded";
    }
}

TEST_F(ViewerTest, APageWiderThanThePreviewOpensAtItsRightEdgeAndStaysThere)
{
    Viewer v;
    v.resize(700, 600);
    v.setReport(contacts(90));
    v.setZoom(150);
    QSignalSpy laidOut(&v, &Viewer::laidOut);
    v.show();
    ASSERT_TRUE(laidOut.wait(30000));
    // In this 700-wide view at 150%, a page is wider than the preview. The test reads the bar at
    // its maximum as the page's right edge.
    QScrollBar* bar = v.preview()->findChild<QGraphicsView*>()->horizontalScrollBar();
    const auto atRightEdge = [&] {
        // waitUntil polls, since the view may reach the edge only after later events.
        return testsupport::waitUntil([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); });
    };
    EXPECT_TRUE(atRightEdge()) << bar->value() << " of " << bar->maximum();

    // The window grows to its full size after it is shown; the pages move on.
    v.resize(900, 700);
    EXPECT_TRUE(atRightEdge()) << bar->value() << " of " << bar->maximum();
    child<QToolButton>(&v, "cmd_Next")->click();
    EXPECT_TRUE(atRightEdge()) << bar->value() << " of " << bar->maximum();
    child<QToolButton>(&v, "cmd_Last")->click();
    EXPECT_TRUE(atRightEdge()) << bar->value() << " of " << bar->maximum();
    v.setZoom(200);
    EXPECT_TRUE(atRightEdge()) << bar->value() << " of " << bar->maximum();

    // Where the user scrolls to, the view stays.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    const int moved = bar->value();
    EXPECT_LT(moved, bar->maximum());
    const int range = bar->maximum();
    v.resize(1200, 700);
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->maximum() != range; })) << "the view grew";
    testsupport::settle();
    EXPECT_LT(bar->value(), bar->maximum());
}

TEST_F(ViewerTest, PrintingToAPdfFileGivesTheWordsAsTyped)
{
    Viewer v;
    v.setReport(contacts(3));
    ASSERT_TRUE(v.layOutNow());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("printed.pdf"));
    ASSERT_TRUE(v.printTo(&printer));
    const QString text = reporttest::pdfTypedText(dir.file("printed.pdf"));
    // Each of the three contacts has this first and last name once, so each should appear three
    // times when the words come out as typed.
    EXPECT_EQ(text.count("سارا"), 3) << text.toStdString();
    EXPECT_EQ(text.count("کریمی"), 3) << text.toStdString();
}


TEST_F(ViewerTest, UnloadingTheWindowStopsTheLayout)
{
    // Twenty thousand contacts make the layout long enough to be stopped partway.
    auto report = contacts(20000, true);
    QPointer<frm_Report_Stub> w = plat::forms::createNew<frm_Report_Stub>();
    w->viewer->setReport(report);
    QSignalSpy laidOut(w->viewer, &Viewer::laidOut);
    // The lock comes while the pages are being laid out: once the layout has
    // told some progress.
    bool duringLayout = false;
    auto* progress = w->viewer->findChild<QProgressBar*>("ProgressBar");
    // The first positive progress value queues the unload, and duringLayout records whether the
    // bar was shown then. The zero-delay timer runs the unload from the event loop after this slot
    // returns. Once duringLayout is set, later values are ignored.
    QObject::connect(progress, &QProgressBar::valueChanged, w, [&](int value) {
        if (value <= 0 || duringLayout)
            return;
        duringLayout = progress->isVisible();
        QTimer::singleShot(0, w, [&] { w->unload(); });
    });
    w->show();
    EXPECT_TRUE(testsupport::waitUntil([&] { return w.isNull(); }, 30000)) << "the unloaded window is gone";
    EXPECT_TRUE(duringLayout);
    // laidOut never came, so the layout stopped before it finished.
    EXPECT_EQ(laidOut.count(), 0);
}

} // namespace
