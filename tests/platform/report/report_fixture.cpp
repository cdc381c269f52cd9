/*
 * Gives each report test the program's tables in a new phone.db in the test's folder, and closes
 * every database afterwards. Rows go in through insert. Layouts open from the source tree against
 * the same connection text, and pdfOf fetches, lays out and writes a report's pages.
 */
#include "report_fixture.h"


#include <QFile>

namespace reporttest {

void ReportTest::SetUp()
{
    db = plat::data::Database::create(conn());
    QFile schema(testsupport::sourceDir() + "/data/schema/phone.sql");
    // A schema that cannot be read ends SetUp with a fatal failure, so the test body does not run.
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    db->executeScript(QString::fromUtf8(schema.readAll()));
}

void ReportTest::TearDown()
{
    db.reset();
    plat::data::Database::closeAll();
}

QString layoutPath(const QString& name)
{
    return testsupport::sourceDir() + "/data/Report/" + name;
}

qint64 ReportTest::insert(const QString& table, const QVariantMap& values)
{
    QStringList names, marks;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Only the column names are built into the text and each value is bound to a ?, so {FName:
        // x} gives INSERT INTO tbl_Contacts ("FName") VALUES (?).
        names << '"' + it.key() + '"';
        marks << "?";
        params << it.value();
    }
    db->execute(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')), params);
    return db->scalar("SELECT last_insert_rowid()").toLongLong();
}

plat::report::Report ReportTest::open(const QString& layout) const
{
    auto r = plat::report::Report::open(layoutPath(layout));
    r.setDatabase(conn());
    return r;
}

QString ReportTest::pdfOf(plat::report::Report& report, const QString& name) const
{
    report.fetch();
    auto doc = plat::report::Document::layOut(report);
    const QString path = dir.file(name);
    doc->writePdf(path);
    // RURAR_REPORT_PDFS=folder keeps a copy of each PDF to look at.
    const QString keep = qEnvironmentVariable("RURAR_REPORT_PDFS");
    if (!keep.isEmpty()) {
        QFile::remove(keep + '/' + name);
        QFile::copy(path, keep + '/' + name);
    }
    return path;
}

} // namespace reporttest
