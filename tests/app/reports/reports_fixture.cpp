/*
 * Gives the report tests their shared steps. SetUp logs in as the lowest-numbered user, insert
 * stores one row from a map of column names to values, and printed and printedBy get a report
 * window's page text by exporting it to a PDF in the program folder. printedBy schedules its
 * inspection with testsupport::soon before it runs the command, because the command shows the
 * window modal and blocks. The scheduled body reads the text, lets the caller look, then unloads
 * the window so the command can return. Both paths go through textOf, which waits for layout
 * before exporting.
 */
#include "reports_fixture.h"

#include "platform/forms/registry.h"
#include "support/ui.h"

#include <QSignalSpy>

namespace reportstest {

void ReportsTest::SetUp()
{
    modMain.User_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString();
    modMain.User_Name = folder.values().firstUserName;
}

qint64 ReportsTest::insert(const QString& table, const QVariantMap& values) const
{
    QStringList names, marks;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Column names are put in double quotes. Values are always bound as parameters, never
        // spliced into the SQL.
        names << '"' + it.key() + '"';
        marks << "?";
        params << it.value();
    }
    auto db = folder.phone();
    db->execute(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')), params);
    // last_insert_rowid is read on the same connection that made the insert, so it returns that
    // row's id.
    return db->scalar("SELECT last_insert_rowid()").toLongLong();
}

reports::ReportWindow* ReportsTest::reportWindow(const QString& name)
{
    return qobject_cast<reports::ReportWindow*>(plat::forms::findByName(name));
}

namespace {

// The text of the PDF of a report window that is open.
QString textOf(reports::ReportWindow* w, const QString& pdf)
{
    if (!w->CrystalReport->isLaidOut()) {
        QSignalSpy laidOut(w->CrystalReport, &plat::report::Viewer::laidOut);
        // If layout never finishes within 30 seconds, the function records a failure and returns
        // empty text without exporting.
        if (!laidOut.wait(30000)) {
            ADD_FAILURE() << w->objectName().toStdString() << " laid out no pages";
            return {};
        }
    }
    if (!w->CrystalReport->exportPdf(pdf))
        ADD_FAILURE() << "no PDF of " << w->objectName().toStdString();
    return pdfText(pdf);
}

} // namespace

QString ReportsTest::printedBy(const std::function<void()>& command, const QString& window,
                               const std::function<void(reports::ReportWindow*)>& look)
{
    QString text;
    testsupport::soon([&] {
        reports::ReportWindow* w = reportWindow(window);
        if (!w) {
            ADD_FAILURE() << window.toStdString() << " did not show";
            return;
        }
        EXPECT_TRUE(w->isShownModal());
        text = textOf(w, folder.file(window + ".pdf"));
        if (look)
            look(w);
        // Unloading the window ends its modal loop, which lets command() below return.
        w->unload();
    });
    command();
    testsupport::settle();
    return text;
}

QString ReportsTest::printed(const QString& window)
{
    plat::forms::Form* shown = plat::forms::instanceByName(window);
    if (!shown) {
        ADD_FAILURE() << "no window " << window.toStdString();
        return {};
    }
    shown->show();
    reports::ReportWindow* w = reportWindow(window);
    if (!w) {
        ADD_FAILURE() << window.toStdString() << " did not stay open";
        return {};
    }
    return textOf(w, folder.file(window + ".pdf"));
}

} // namespace reportstest
