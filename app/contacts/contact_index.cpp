#include "app/contacts/contact_index.h"

#include "app/contacts/contact_record.h"
#include "app/database_schema.h"
#include "platform/data/database.h"
#include "platform/data/db_error.h"
#include "platform/data/search_index.h"
#include "platform/forms/progressbar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace contacts {

namespace {

using plat::data::IndexKind;

// Raised when the index changes its form: a file with another version is built again.
constexpr int kIndexVersion = 1;
// Rows handed to the index per step of a build.
constexpr qint64 kBuildStep = 20000;

QString quoted(const QString& name)
{
    return u'"' + name + u'"';
}

struct Part {
    QString table;
    QStringList columns;
    IndexKind kind;
};

std::vector<Part> parts()
{
    QStringList starts = {QStringLiteral("Full_Search"), QStringLiteral("FName"), QStringLiteral("LName")};
    for (const FieldItem& f : phoneFields())
        starts << f.field;
    return {{QString::fromLatin1(FindTable), {QStringLiteral("Full_Name"), QStringLiteral("Company")}, IndexKind::Contains},
            {QString::fromLatin1(StartsTable), starts, IndexKind::StartsWith}};
}

QString columnList(const Part& p, const QString& row)
{
    QStringList c;
    for (const QString& name : p.columns)
        c << row + quoted(name);
    return c.join(QStringLiteral(", "));
}

// The index reads the values from tbl_Contacts itself (external content): a
// row's old values leave the index before the row changes, its new ones enter after.
const char* const kEvents[][2] = {
    {"Add", "AFTER INSERT"}, {"Leave", "BEFORE UPDATE OF %1"}, {"Enter", "AFTER UPDATE OF %1"}, {"Remove", "BEFORE DELETE"}};

QString triggerName(const Part& p, const char* event)
{
    return QStringLiteral("trg_%1_%2").arg(p.table, QString::fromLatin1(event));
}

QString dropScript()
{
    QString sql;
    for (const Part& p : parts()) {
        for (const auto& e : kEvents)
            sql += QStringLiteral("DROP TRIGGER IF EXISTS %1;\n").arg(triggerName(p, e[0]));
        sql += QStringLiteral("DROP TABLE IF EXISTS %1;\n").arg(p.table);
    }
    return sql;
}

// The index's full-text tables and triggers, each as the program writes it
// (its SQL as the engine keeps it).
std::vector<plat::data::SchemaObject> tableObjects()
{
    std::vector<plat::data::SchemaObject> out;
    for (const Part& p : parts())
        out.push_back({QStringLiteral("table"), p.table, p.table,
                       QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts4(content=\"tbl_Contacts\", %2, %3)")
                           .arg(p.table, columnList(p, QString()), plat::data::tokenizeOption(p.kind))});
    return out;
}

std::vector<plat::data::SchemaObject> triggerObjects()
{
    std::vector<plat::data::SchemaObject> out;
    for (const Part& p : parts()) {
        const QString enter = QStringLiteral("INSERT INTO %1 (docid, %2) VALUES (new.ID, %3);")
                                  .arg(p.table, columnList(p, QString()), columnList(p, QStringLiteral("new.")));
        const QString leave = QStringLiteral("DELETE FROM %1 WHERE docid = old.ID;").arg(p.table);
        const QString watched = QStringLiteral("ID, ") + columnList(p, QString());
        for (const auto& e : kEvents) {
            QString when = QString::fromLatin1(e[1]);
            if (when.contains(QStringLiteral("%1")))
                when = when.arg(watched);
            const bool leaving = QByteArray(e[0]) == "Leave" || QByteArray(e[0]) == "Remove";
            const QString name = triggerName(p, e[0]);
            out.push_back({QStringLiteral("trigger"), name, QStringLiteral("tbl_Contacts"),
                           QStringLiteral("CREATE TRIGGER %1 %2 ON tbl_Contacts BEGIN %3 END")
                               .arg(name, when, leaving ? leave : enter)});
        }
    }
    return out;
}

QString scriptOf(const std::vector<plat::data::SchemaObject>& objects)
{
    QString sql;
    for (const plat::data::SchemaObject& o : objects)
        sql += o.sql + QStringLiteral(";\n");
    return sql;
}

QString tablesScript()
{
    return scriptOf(tableObjects());
}

QString triggersScript()
{
    return scriptOf(triggerObjects());
}

// True when the file holds the index's tables and triggers exactly as the
// program writes them (another tool may have dropped or changed any of them).
bool indexObjectsIntact(plat::data::Database& db)
{
    const std::vector<plat::data::SchemaObject> present = plat::data::schemaObjects(db);
    for (const plat::data::SchemaObject& wanted : searchIndexObjects()) {
        bool found = false;
        for (const plat::data::SchemaObject& o : present)
            found = found || (o.type == wanted.type && o.name == wanted.name && o.sql == wanted.sql);
        if (!found)
            return false;
    }
    return true;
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

std::vector<plat::data::SchemaObject> searchIndexObjects()
{
    std::vector<plat::data::SchemaObject> out = tableObjects();
    for (plat::data::SchemaObject& t : triggerObjects())
        out.push_back(std::move(t));
    return out;
}

bool isSearchIndexTable(const QString& table)
{
    if (table.compare(QLatin1String("tbl_Search_Index"), Qt::CaseInsensitive) == 0)
        return true;
    // The full-text tables and the tables the engine keeps for each of them.
    for (const Part& p : parts())
        for (const char* suffix : {"", "_segments", "_segdir", "_docsize", "_stat"})
            if (table.compare(p.table + QLatin1String(suffix), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

int dropForeignTriggers(plat::data::Database& db)
{
    const std::vector<plat::data::SchemaObject> own = triggerObjects();
    QStringList foreign;
    for (const plat::data::SchemaObject& o : plat::data::schemaObjects(db)) {
        if (o.type != QLatin1String("trigger")
            || !(schema::isProgramTable(schema::File::Contacts, o.table) || isSearchIndexTable(o.table)))
            continue;
        if (std::find(own.begin(), own.end(), o) == own.end())
            foreign << o.name;
    }
    for (const QString& name : foreign) {
        QString quotedName = name;
        quotedName.replace(u'"', QStringLiteral("\"\""));
        db.executeScript(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(quotedName));
        qWarning("%s: the trigger \"%s\" on the program's tables is not the program's own and was dropped",
                 qPrintable(QFileInfo(db.filePath()).fileName()), qPrintable(name));
    }
    return int(foreign.size());
}

bool searchIndexReady(plat::data::Database& db)
{
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                  {QStringLiteral("tbl_Search_Index")})
            .toInt()
        == 0)
        return false;
    return db.scalar(QStringLiteral("SELECT max(Version) FROM tbl_Search_Index")).toInt() == kIndexVersion
           && indexObjectsIntact(db);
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
        // Another PC may have built it while this one waited for the lock.
        if (searchIndexReady(db)) {
            db.executeScript(QStringLiteral("COMMIT"));
            return false;
        }
        db.executeScript(dropScript() + tablesScript());
        const qint64 lo = db.scalar(QStringLiteral("SELECT min(ID) FROM tbl_Contacts")).toLongLong();
        const qint64 hi = db.scalar(QStringLiteral("SELECT max(ID) FROM tbl_Contacts")).toLongLong();
        const qint64 span = qMax<qint64>(1, hi - lo + 1);
        for (qint64 from = lo; from <= hi; from += kBuildStep) {
            for (const Part& p : parts()) {
                const QString columns = columnList(p, QString());
                db.execute(QStringLiteral("INSERT INTO %1 (docid, %2) SELECT ID, %2 FROM tbl_Contacts WHERE ID BETWEEN ? AND ?")
                               .arg(p.table, columns),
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

void buildSearchIndexShowing(const QString& connectionText, plat::forms::XPProgressBar* bar)
{
    try {
        auto db = plat::data::Database::open(connectionText);
        try {
            dropForeignTriggers(*db);
        } catch (const std::exception& e) {
            qWarning("the triggers of the contacts file could not be checked: %s", e.what());
        }
        if (searchIndexReady(*db))
            return;
        bar->setValue(0);
        bar->show();
        try {
            ensureSearchIndex(*db, [bar](int percent) {
                bar->setValue(percent);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        } catch (const std::exception& e) {
            qWarning("building the search index of the contacts file failed: %s", e.what());
        }
        bar->hide();
    } catch (const std::exception& e) {
        qWarning("the contacts file could not be checked for its search index: %s", e.what());
    }
}

} // namespace contacts
