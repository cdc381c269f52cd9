#include "app/contacts/contact_index_objects.h"

#include "app/contacts/contact_search.h"
#include "platform/data/search/search_index.h"
#include "platform/data/storage/database.h"

#include <QStringList>

#include <atomic>
#include <functional>

namespace contacts {

namespace {

using plat::data::IndexKind;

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
    const SearchedColumns& c = searchedColumns();
    return {{QString::fromLatin1(FindTable), c.contains, IndexKind::Contains},
            {QString::fromLatin1(StartsTable), c.startsWith, IndexKind::StartsWith}};
}

QString columnList(const QStringList& columns)
{
    QStringList c;
    for (const QString& name : columns)
        c << quoted(name);
    return c.join(QStringLiteral(", "));
}

QStringList allColumns()
{
    QStringList all;
    for (const Part& p : parts())
        all << p.columns;
    return all;
}

// The index reads the values it holds from a copy of its own (external
// content), so that a row's old values can leave it after the row changed.
// The triggers only queue the keys of the rows that changed (an insert, a
// change of a searched column or of the key, a removal); the idle program
// takes them in (index_merging.h).
const char* const kEvents[][2] = {{"Add", "AFTER INSERT"}, {"Change", "AFTER UPDATE OF %1"}, {"Remove", "AFTER DELETE"}};

QString triggerName(const char* event)
{
    return QStringLiteral("trg_tbl_Contacts_Search_%1").arg(QString::fromLatin1(event));
}

// The index's tables (its copy of the values, its queue, its full-text tables)
// and triggers, each as the program writes it (its SQL as the engine keeps it).
std::vector<plat::data::SchemaObject> tableObjects()
{
    const QString values = QLatin1String(ValuesTable), queue = QLatin1String(QueueTable);
    std::vector<plat::data::SchemaObject> out;
    out.push_back({QStringLiteral("table"), values, values,
                   QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, %2)").arg(values, columnList(allColumns()))});
    out.push_back({QStringLiteral("table"), queue, queue,
                   QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, Removed INTEGER, %2)")
                       .arg(queue, columnList(allColumns()))});
    for (const Part& p : parts())
        out.push_back({QStringLiteral("table"), p.table, p.table,
                       QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts4(content=\"%2\", %3, %4)")
                           .arg(p.table, values, columnList(p.columns), plat::data::tokenizeOption(p.kind))});
    return out;
}

// `row` (new or old) queued: its key, once.
QString queuedKey(const QString& row)
{
    return QStringLiteral("INSERT INTO %1 (ID) SELECT %2.ID WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE ID = %2.ID);")
        .arg(QLatin1String(QueueTable), row);
}

// `row` queued, then its searched values in the queue set to the row's, or,
// for a row that is no more, to none, and Removed to 1 (a search finds it by
// none). In the syntax of the engines that read the file (Debian's sqlcipher
// among them), and so that no conflict can arise, whatever the saving
// statement's own conflict clause.
QString queuedWithValues(const QString& row, bool withValues)
{
    QStringList set{QStringLiteral("Removed = ") + (withValues ? QStringLiteral("NULL") : QStringLiteral("1"))};
    for (const QString& c : allColumns())
        set << quoted(c) + QStringLiteral(" = ") + (withValues ? row + u'.' + quoted(c) : QStringLiteral("NULL"));
    return queuedKey(row)
           + QStringLiteral(" UPDATE %1 SET %2 WHERE ID = %3.ID;")
                 .arg(QLatin1String(QueueTable), set.join(QStringLiteral(", ")), row);
}

// The three triggers, each body what `queued` makes of the rows it queues (a
// changed row: its old key, then its new one; the same key ends as the new row).
std::vector<plat::data::SchemaObject> triggersQueueing(const std::function<QString(const QString& row, bool isNew)>& queued)
{
    std::vector<plat::data::SchemaObject> out;
    for (const auto& e : kEvents) {
        QString when = QString::fromLatin1(e[1]);
        if (when.contains(QStringLiteral("%1")))
            when = when.arg(QStringLiteral("ID, ") + columnList(allColumns()));
        const QByteArray event(e[0]);
        const QString oldRow = queued(QStringLiteral("old"), false), newRow = queued(QStringLiteral("new"), true);
        const QString body = event == "Add" ? newRow : event == "Remove" ? oldRow : oldRow + u' ' + newRow;
        const QString name = triggerName(e[0]);
        out.push_back({QStringLiteral("trigger"), name, QStringLiteral("tbl_Contacts"),
                       QStringLiteral("CREATE TRIGGER %1 %2 ON tbl_Contacts BEGIN %3 END").arg(name, when, body)});
    }
    return out;
}

std::vector<plat::data::SchemaObject> triggerObjects()
{
    return triggersQueueing(&queuedWithValues);
}

// The queue of version 4 and its triggers, as that version wrote them: the
// keys alone (the rest of that version's index is as this one's).
std::vector<plat::data::SchemaObject> version4QueueObjects()
{
    const QString queue = QLatin1String(QueueTable);
    std::vector<plat::data::SchemaObject> out = triggersQueueing([](const QString& row, bool) { return queuedKey(row); });
    out.insert(out.begin(), {QStringLiteral("table"), queue, queue,
                             QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY)").arg(queue)});
    return out;
}

// The index's earlier forms. Up to version 3: the full-text tables read the
// values from tbl_Contacts, and triggers wrote them in each save, a row's old
// values out before it changed, its new ones in after.
const char* const kEarlierEvents[][2] = {
    {"Add", "AFTER INSERT"}, {"Leave", "BEFORE UPDATE OF %1"}, {"Enter", "AFTER UPDATE OF %1"}, {"Remove", "BEFORE DELETE"}};

QString earlierTriggerName(const Part& p, const char* event)
{
    return QStringLiteral("trg_%1_%2").arg(p.table, QString::fromLatin1(event));
}

QStringList earlierTriggers()
{
    QStringList names;
    for (const Part& p : parts())
        for (const auto& e : kEarlierEvents)
            names << earlierTriggerName(p, e[0]);
    return names;
}

QString scriptOf(const std::vector<plat::data::SchemaObject>& objects)
{
    QString sql;
    for (const plat::data::SchemaObject& o : objects)
        sql += o.sql + QStringLiteral(";\n");
    return sql;
}

// The keys alone (a list in the order of the keys reads only this), and the
// fields the list sorts by (a sort reads the field of every row from these).
// Made in this order: the keys, already in order, sort fastest, and come last,
// when nothing else moves the build's bar.
const char* const kBtreeIndexes[][2] = {
    {"idx_Contacts_Full_Search", "Full_Search"},
    {"idx_Contacts_LName", "LName"},
    {"idx_Contacts_FName", "FName"},
    {"idx_Contacts_Company", "Company"},
    {"idx_Contacts_Key", "ID"},
};

// The table that tells the index's version.
const auto kVersionTable = "CREATE TABLE IF NOT EXISTS main.tbl_Search_Index (Version INTEGER);\n";

} // namespace

std::vector<plat::data::SchemaObject> searchIndexObjects()
{
    std::vector<plat::data::SchemaObject> out = tableObjects();
    for (plat::data::SchemaObject& t : triggerObjects())
        out.push_back(std::move(t));
    return out;
}

std::vector<plat::data::SchemaObject> earlierSearchIndexObjects()
{
    std::vector<plat::data::SchemaObject> out;
    for (const Part& p : parts()) {
        out.push_back({QStringLiteral("table"), p.table, p.table,
                       QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts4(content=\"tbl_Contacts\", %2, %3)")
                           .arg(p.table, columnList(p.columns), plat::data::tokenizeOption(p.kind))});
        QStringList fromNew;
        for (const QString& c : p.columns)
            fromNew << QStringLiteral("new.") + quoted(c);
        const QString enter = QStringLiteral("INSERT INTO %1 (docid, %2) VALUES (new.ID, %3);")
                                  .arg(p.table, columnList(p.columns), fromNew.join(QStringLiteral(", ")));
        const QString leave = QStringLiteral("DELETE FROM %1 WHERE docid = old.ID;").arg(p.table);
        for (const auto& e : kEarlierEvents) {
            QString when = QString::fromLatin1(e[1]);
            if (when.contains(QStringLiteral("%1")))
                when = when.arg(QStringLiteral("ID, ") + columnList(p.columns));
            const bool leaving = QByteArray(e[0]) == "Leave" || QByteArray(e[0]) == "Remove";
            const QString name = earlierTriggerName(p, e[0]);
            out.push_back({QStringLiteral("trigger"), name, QStringLiteral("tbl_Contacts"),
                           QStringLiteral("CREATE TRIGGER %1 %2 ON tbl_Contacts BEGIN %3 END")
                               .arg(name, when, leaving ? leave : enter)});
        }
    }
    for (plat::data::SchemaObject& o : version4QueueObjects())
        out.push_back(std::move(o));
    return out;
}

bool isSearchIndexTable(const QString& table)
{
    for (const char* own : {"tbl_Search_Index", ValuesTable, QueueTable})
        if (table.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return true;
    // The full-text tables and the tables the engine keeps for each of them.
    for (const Part& p : parts())
        for (const char* suffix : {"", "_segments", "_segdir", "_docsize", "_stat"})
            if (table.compare(p.table + QLatin1String(suffix), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

std::vector<plat::data::OwnTrigger> searchIndexTriggers()
{
    std::vector<plat::data::OwnTrigger> out;
    for (const auto& e : kEvents)
        out.push_back({triggerName(e[0]), {QStringLiteral("tbl_Contacts"), QLatin1String(QueueTable)},
                       {QLatin1String(QueueTable)}, {QLatin1String(QueueTable)}});
    return out;
}

QString indexTablesScript()
{
    return scriptOf(tableObjects());
}

QString indexTriggersScript()
{
    return scriptOf(triggerObjects());
}

QString indexDropScript()
{
    QString sql;
    QStringList triggers = earlierTriggers();
    for (const auto& e : kEvents)
        triggers << triggerName(e[0]);
    for (const QString& t : triggers)
        sql += QStringLiteral("DROP TRIGGER IF EXISTS main.%1;\n").arg(t);
    for (const Part& p : parts())
        sql += QStringLiteral("DROP TABLE IF EXISTS main.%1;\n").arg(p.table);
    sql += QStringLiteral("DROP TABLE IF EXISTS main.%1;\nDROP TABLE IF EXISTS main.%2;\n")
               .arg(QLatin1String(ValuesTable), QLatin1String(QueueTable));
    return sql;
}

QString indexVersionTableScript()
{
    return QLatin1String(kVersionTable);
}

QString indexValuesColumns()
{
    return columnList(allColumns());
}

std::vector<std::pair<QString, QString>> btreeIndexes()
{
    std::vector<std::pair<QString, QString>> indexes;
    for (const auto& index : kBtreeIndexes)
        indexes.emplace_back(QString::fromLatin1(index[0]), QString::fromLatin1(index[1]));
    return indexes;
}

std::vector<plat::data::FullTextTable> fullTextTables()
{
    std::vector<plat::data::FullTextTable> tables;
    for (const Part& p : parts())
        tables.push_back({p.table, p.columns, p.kind});
    return tables;
}

void makeEarlierSearchIndex(plat::data::Database& db)
{
    db.executeScript(scriptOf(earlierSearchIndexObjects()));
}

void makeEmptySearchIndex(plat::data::Database& db)
{
    plat::data::IndexesProgress done;
    db.executeScript(indexTablesScript());
    plat::data::createIndexes(db, QStringLiteral("tbl_Contacts"), btreeIndexes(), 0, done);
    db.executeScript(indexTriggersScript() + QLatin1String(kVersionTable));
}

} // namespace contacts
