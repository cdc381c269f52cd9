#include "app/contacts/contact_index.h"

#include "app/contacts/contact_record.h"
#include "platform/data/database.h"
#include "platform/data/db_error.h"
#include "platform/data/search_index.h"

#include <QStringList>

namespace contacts {

namespace {

using plat::data::IndexKind;
using plat::data::indexDocument;

// Raised when the index changes its form: a file with another version is built again.
constexpr int kIndexVersion = 1;
// Rows handed to the index per step of a build.
constexpr qint64 kBuildStep = 20000;

QString quoted(const QString& name)
{
    return u'"' + name + u'"';
}

QStringList findColumns()
{
    return {QStringLiteral("Full_Name"), QStringLiteral("Company")};
}

QStringList startsColumns()
{
    QStringList c = {QStringLiteral("Full_Search"), QStringLiteral("FName"), QStringLiteral("LName")};
    for (const FieldItem& f : phoneFields())
        c << f.field;
    return c;
}

// "docid, c1, c2" and the values of a row ("ID, char(4) || Full_Name, ...").
struct Insert {
    QString columns;
    QString values;
};

Insert insertOf(const QStringList& columns, IndexKind kind, const QString& row)
{
    QStringList names{QStringLiteral("docid")};
    QStringList values{row + QStringLiteral("ID")};
    for (const QString& c : columns) {
        names << quoted(c);
        values << indexDocument(row + quoted(c), kind);
    }
    return {names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))};
}

struct Part {
    QString table;
    QStringList columns;
    IndexKind kind;
};

std::vector<Part> parts()
{
    return {{QString::fromLatin1(FindTable), findColumns(), IndexKind::Contains},
            {QString::fromLatin1(StartsTable), startsColumns(), IndexKind::StartsWith}};
}

QString triggerName(const Part& p, const char* event)
{
    return QStringLiteral("trg_%1_%2").arg(p.table, QString::fromLatin1(event));
}

QString dropScript()
{
    QString sql;
    for (const Part& p : parts()) {
        for (const char* e : {"Add", "Change", "Remove"})
            sql += QStringLiteral("DROP TRIGGER IF EXISTS %1;\n").arg(triggerName(p, e));
        sql += QStringLiteral("DROP TABLE IF EXISTS %1;\n").arg(p.table);
    }
    return sql;
}

QString tablesScript()
{
    QString sql;
    for (const Part& p : parts()) {
        QStringList cols;
        for (const QString& c : p.columns)
            cols << quoted(c);
        sql += QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts4(%2, tokenize=%3);\n")
                   .arg(p.table, cols.join(QStringLiteral(", ")), QString::fromLatin1(plat::data::kSearchTokenizer));
    }
    return sql;
}

QString triggersScript()
{
    QString sql;
    for (const Part& p : parts()) {
        const Insert ins = insertOf(p.columns, p.kind, QStringLiteral("new."));
        const QString add = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);").arg(p.table, ins.columns, ins.values);
        const QString remove = QStringLiteral("DELETE FROM %1 WHERE docid = old.ID;").arg(p.table);
        QStringList watched{QStringLiteral("ID")};
        for (const QString& c : p.columns)
            watched << quoted(c);
        sql += QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON tbl_Contacts BEGIN %2 END;\n")
                   .arg(triggerName(p, "Add"), add);
        sql += QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON tbl_Contacts BEGIN %3 %4 END;\n")
                   .arg(triggerName(p, "Change"), watched.join(QStringLiteral(", ")), remove, add);
        sql += QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON tbl_Contacts BEGIN %2 END;\n")
                   .arg(triggerName(p, "Remove"), remove);
    }
    return sql;
}

// The keys alone (a list in the order of the keys reads only this), and the
// fields the list sorts by (a sort reads the field of every row from these).
const char* const kBtreeIndexes =
    "CREATE INDEX IF NOT EXISTS idx_Contacts_Key ON tbl_Contacts (ID);\n"
    "CREATE INDEX IF NOT EXISTS idx_Contacts_FName ON tbl_Contacts (FName);\n"
    "CREATE INDEX IF NOT EXISTS idx_Contacts_LName ON tbl_Contacts (LName);\n"
    "CREATE INDEX IF NOT EXISTS idx_Contacts_Full_Search ON tbl_Contacts (Full_Search);\n"
    "CREATE INDEX IF NOT EXISTS idx_Contacts_Company ON tbl_Contacts (Company);\n";

} // namespace

bool searchIndexReady(plat::data::Database& db)
{
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                  {QStringLiteral("tbl_Search_Index")})
            .toInt()
        == 0)
        return false;
    return db.scalar(QStringLiteral("SELECT max(Version) FROM tbl_Search_Index")).toInt() == kIndexVersion;
}

bool searchIndexReady(const QString& connectionText)
{
    return searchIndexReady(*plat::data::Database::open(connectionText));
}

bool ensureSearchIndex(plat::data::Database& db, const std::function<void(int)>& progress)
{
    if (searchIndexReady(db))
        return false;
    auto report = [&](int percent) {
        if (progress)
            progress(percent);
    };
    report(0);
    db.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        db.executeScript(dropScript() + tablesScript());
        const qint64 lo = db.scalar(QStringLiteral("SELECT min(ID) FROM tbl_Contacts")).toLongLong();
        const qint64 hi = db.scalar(QStringLiteral("SELECT max(ID) FROM tbl_Contacts")).toLongLong();
        const qint64 span = qMax<qint64>(1, hi - lo + 1);
        for (qint64 from = lo; from <= hi; from += kBuildStep) {
            for (const Part& p : parts()) {
                const Insert ins = insertOf(p.columns, p.kind, QString());
                db.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM tbl_Contacts WHERE ID BETWEEN ? AND ?")
                               .arg(p.table, ins.columns, ins.values),
                           {from, from + kBuildStep - 1});
            }
            report(int(80 * qMin(span, from + kBuildStep - lo) / span));
        }
        db.executeScript(QString::fromLatin1(kBtreeIndexes));
        report(90);
        for (const Part& p : parts())
            db.execute(QStringLiteral("INSERT INTO %1 (%1) VALUES ('optimize')").arg(p.table));
        db.executeScript(triggersScript()
                         + QStringLiteral("CREATE TABLE IF NOT EXISTS tbl_Search_Index (Version INTEGER);\n"
                                          "DELETE FROM tbl_Search_Index;\n"));
        db.execute(QStringLiteral("INSERT INTO tbl_Search_Index (Version) VALUES (?)"), {kIndexVersion});
        db.executeScript(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            db.executeScript(QStringLiteral("ROLLBACK"));
        } catch (const plat::data::DbError&) {
        }
        throw;
    }
    report(100);
    return true;
}

} // namespace contacts
