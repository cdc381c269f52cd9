#include "report_fixture.h"

#include "platform/data/fold.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace reporttest {

void ReportTest::SetUp()
{
    db = plat::data::Database::create(conn());
    QFile schema(testsupport::sourceDir() + "/data/schema/phone.sql");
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

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString& pdf, int page)
{
    QStringList args{"-layout", "-enc", "UTF-8"};
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    QString text = run("pdftotext", args << pdf << "-").normalized(QString::NormalizationForm_KC);
    static const QRegularExpression marks("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]");
    return plat::data::fold(text.remove(marks));
}

QStringList pdfImages(const QString& pdf)
{
    QStringList out;
    const QStringList lines = run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    // Two heading lines, then: page num type width height ...
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines[i].simplified().split(' ');
        if (cols.size() > 4 && cols[2] == "image")
            out << cols[3] + "x" + cols[4];
    }
    return out;
}

QString squeezed(const QString& text)
{
    QString out = plat::data::fold(text);
    out.removeIf([](QChar c) { return c.isSpace(); });
    return out;
}

bool has(const QString& haystack, const QString& text)
{
    return squeezed(haystack).contains(squeezed(text));
}

bool inOrder(const QString& haystack, const QStringList& texts, QString* missing)
{
    const QString h = squeezed(haystack);
    qsizetype at = 0;
    for (const QString& text : texts) {
        const QString t = squeezed(text);
        const qsizetype i = h.indexOf(t, at);
        if (i < 0) {
            if (missing)
                *missing = t;
            return false;
        }
        at = i + t.size();
    }
    return true;
}

} // namespace reporttest
