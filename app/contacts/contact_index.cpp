#include "app/contacts/contact_index.h"

#include "app/contacts/contact_search.h"
#include "app/contacts/contact_texts.h"
#include "app/database_schema.h"
#include "platform/core/memory.h"
#include "platform/core/persian_text.h"
#include "platform/data/authorizer.h"
#include "platform/data/connection_text.h"
#include "platform/data/database.h"
#include "platform/data/db_error.h"
#include "platform/data/index_build.h"
#include "platform/data/index_merging.h"
#include "platform/data/search_index.h"
#include "platform/forms/picture.h"
#include "platform/forms/progressbar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <future>
#include <limits>
#include <mutex>
#include <set>

namespace contacts {

namespace {

using plat::data::IndexKind;

// Raised when the index changes its form: a file with another version is built again.
// 2: the built pieces lie on a level of their own, merged after writes when idle.
// 3: phone numbers also without their separators.
// 4: the saves queue the rows they change; the idle program takes them in.
constexpr int kIndexVersion = 4;
// Shares of a build's time (per mille), as measured (at 1,000,000 contacts):
// the rows taken into the scratch files, their pieces merged into one there,
// the B-tree indexes (made meanwhile, on the file's connection), the copy into
// the file, the index's copy of the values; the rest is the commit. Each moves
// only with its own work done.
constexpr int kTakenShare = 380;
constexpr int kSortedShare = 150;
constexpr int kIndexesShare = 100;
constexpr int kCopiedShare = 220;
constexpr int kValuesShare = 130;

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

// The index's earlier form (up to version 3), as that version wrote it: the
// full-text tables read the values from tbl_Contacts, and triggers wrote them
// in each save, a row's old values out before it changed, its new ones in after.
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

std::vector<plat::data::SchemaObject> earlierObjects()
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
    return out;
}

// True when the file holds an object of the index's earlier form, exactly as
// that version wrote it.
bool holdsEarlierForm(plat::data::Database& db)
{
    const std::vector<plat::data::SchemaObject> earlier = earlierObjects();
    for (const plat::data::SchemaObject& o : plat::data::schemaObjects(db))
        if (std::find(earlier.begin(), earlier.end(), o) != earlier.end())
            return true;
    return false;
}

QString dropScript()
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

// The index's tables (its copy of the values, its queue, its full-text tables)
// and triggers, each as the program writes it (its SQL as the engine keeps it).
std::vector<plat::data::SchemaObject> tableObjects()
{
    const QString values = QLatin1String(ValuesTable), queue = QLatin1String(QueueTable);
    std::vector<plat::data::SchemaObject> out;
    out.push_back({QStringLiteral("table"), values, values,
                   QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, %2)").arg(values, columnList(allColumns()))});
    out.push_back({QStringLiteral("table"), queue, queue, QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY)").arg(queue)});
    for (const Part& p : parts())
        out.push_back({QStringLiteral("table"), p.table, p.table,
                       QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts4(content=\"%2\", %3, %4)")
                           .arg(p.table, values, columnList(p.columns), plat::data::tokenizeOption(p.kind))});
    return out;
}

std::vector<plat::data::SchemaObject> triggerObjects()
{
    const QString queue = QLatin1String(QueueTable);
    auto queued = [&](const QString& row) {
        return QStringLiteral("INSERT INTO %1 (ID) SELECT %2.ID WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE ID = %2.ID);")
            .arg(queue, row);
    };
    std::vector<plat::data::SchemaObject> out;
    for (const auto& e : kEvents) {
        QString when = QString::fromLatin1(e[1]);
        if (when.contains(QStringLiteral("%1")))
            when = when.arg(QStringLiteral("ID, ") + columnList(allColumns()));
        const QByteArray event(e[0]);
        const QString body = event == "Add"      ? queued(QStringLiteral("new"))
                             : event == "Remove" ? queued(QStringLiteral("old"))
                                                 : queued(QStringLiteral("old")) + u' ' + queued(QStringLiteral("new"));
        const QString name = triggerName(e[0]);
        out.push_back({QStringLiteral("trigger"), name, QStringLiteral("tbl_Contacts"),
                       QStringLiteral("CREATE TRIGGER %1 %2 ON tbl_Contacts BEGIN %3 END").arg(name, when, body)});
    }
    return out;
}

// The index's triggers, the only code of the program kept in its files, and
// the tables they touch: what every connection lets them do (authorizer.h).
std::vector<plat::data::OwnTrigger> ownTriggers()
{
    std::vector<plat::data::OwnTrigger> out;
    for (const auto& e : kEvents)
        out.push_back({triggerName(e[0]), {QStringLiteral("tbl_Contacts"), QLatin1String(QueueTable)},
                       {QLatin1String(QueueTable)}});
    return out;
}
const bool ownTriggersKnown = (plat::data::setOwnTriggers(&ownTriggers), true);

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
// Made in this order: the keys, already in order, sort fastest, and come last,
// when nothing else moves the build's bar.
const char* const kBtreeIndexes[][2] = {
    {"idx_Contacts_Full_Search", "Full_Search"},
    {"idx_Contacts_LName", "LName"},
    {"idx_Contacts_FName", "FName"},
    {"idx_Contacts_Company", "Company"},
    {"idx_Contacts_Key", "ID"},
};

// How long a PC waits for the lock while another builds the index (at a
// million contacts a build takes about 15 s, on a busy machine twice that).
constexpr int kOtherBuildWaitMs = 120000;

std::vector<std::pair<QString, QString>> btreeIndexes()
{
    std::vector<std::pair<QString, QString>> indexes;
    for (const auto& index : kBtreeIndexes)
        indexes.emplace_back(QString::fromLatin1(index[0]), QString::fromLatin1(index[1]));
    return indexes;
}

// The table that tells the index's version.
const auto kVersionTable = "CREATE TABLE IF NOT EXISTS main.tbl_Search_Index (Version INTEGER);\n";

// Pieces of a level merged together by a write that adds many pieces at once
// (small writes leave the merging to the idle program).
constexpr int kAutoMerge = 8;

// The files whose index a search found damaged, in this process: they are
// searched by the scan until the index is built again.
class Damage {
public:
    bool add(const QString& file)
    {
        const std::lock_guard lock(m_);
        return files_.insert(file).second;
    }
    bool has(const QString& file)
    {
        const std::lock_guard lock(m_);
        return files_.count(file) > 0;
    }
    void repaired(const QString& file)
    {
        const std::lock_guard lock(m_);
        files_.erase(file);
    }

private:
    std::mutex m_;
    std::set<QString> files_;
};

Damage& damage()
{
    static Damage d;
    return d;
}

void damageFound(const QString& file, const std::exception& error)
{
    if (damage().add(file))
        qWarning("%s: the search index is damaged (%s); the searches read the contacts themselves until it is "
                 "built again",
                 qPrintable(QFileInfo(file).fileName()), error.what());
}

// How far a build running on another thread is.
struct BuildState {
    plat::data::FillProgress fill;
    std::atomic<bool> started{false}; // the rows are counted and being taken in
    std::atomic<int> indexes{0}; // the B-tree indexes' share done, per mille
    std::atomic<int> values{0};  // the index's copy of the values, per mille
};

BuildProgress progressOf(const BuildState& s)
{
    BuildProgress p;
    p.rows = s.fill.rows;
    p.rowsDone = s.fill.rowsDone;
    p.taken = s.fill.taken;
    p.sorted = s.fill.sorted;
    p.indexes = s.indexes;
    p.values = s.values;
    p.copied = s.fill.copied;
    p.permille = (kTakenShare * p.taken + kSortedShare * p.sorted + kIndexesShare * p.indexes
                  + kValuesShare * p.values + kCopiedShare * p.copied)
                 / 1000;
    p.stage = !s.started || p.rows == 0 ? BuildProgress::Stage::Starting
              : p.rowsDone < p.rows ? BuildProgress::Stage::Rows
                                    : BuildProgress::Stage::Finishing;
    return p;
}

// About as many rows as the table has (its keys' span: no row read).
qint64 keySpan(plat::data::Database& db)
{
    return db.scalar(QStringLiteral("SELECT max(ID) FROM tbl_Contacts")).toLongLong()
           - db.scalar(QStringLiteral("SELECT min(ID) FROM tbl_Contacts")).toLongLong() + 1;
}

// Fills the index's copy of the values from tbl_Contacts, a slice of the keys
// at a time, telling how far it is.
void copyValues(plat::data::Database& db, std::atomic<int>& permille)
{
    constexpr int kSlices = 50;
    const qint64 first = db.scalar(QStringLiteral("SELECT min(ID) FROM tbl_Contacts")).toLongLong();
    const qint64 span = keySpan(db);
    const QString columns = QStringLiteral("ID, ") + columnList(allColumns());
    const QString copy = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM main.tbl_Contacts WHERE ID >= ? AND ID < ?")
                             .arg(QLatin1String(ValuesTable), columns);
    for (int slice = 0; slice < kSlices; ++slice) {
        const qint64 from = slice == 0 ? std::numeric_limits<qint64>::min() : first + span * slice / kSlices;
        const qint64 to = slice == kSlices - 1 ? std::numeric_limits<qint64>::max() : first + span * (slice + 1) / kSlices;
        db.execute(copy, {qlonglong(from), qlonglong(to)});
        permille = 1000 * (slice + 1) / kSlices;
    }
}

std::vector<plat::data::FullTextTable> fullTextTables()
{
    std::vector<plat::data::FullTextTable> tables;
    for (const Part& p : parts())
        tables.push_back({p.table, p.columns, p.kind});
    return tables;
}

// The build itself, on a connection of its own (`db`, with its fill's scratch
// files attached): the write lock first, then a second look, then everything
// in one transaction.
bool buildLocked(plat::data::Database* db, plat::data::FullTextFill& fill, BuildState& state, bool again)
{
    const QString path = db->filePath();
    plat::data::FullTextFill::beginLocked(*db, kOtherBuildWaitMs);
    try {
        // Another PC may have built it while this one waited for the lock.
        if (!again && searchIndexReady(*db)) {
            db->executeScript(QStringLiteral("ROLLBACK"));
            return false;
        }
        db->executeScript(dropScript() + tablesScript());
        {
            // The fill's threads read the table while this connection makes the
            // B-tree indexes, each reading the whole table (from the cache after
            // the first). The pages written stay in the cache until the threads
            // have done their reading: writing them out would wait for that.
            const plat::data::QuietWait noWait(*db, 0);
            db->executeScript(QStringLiteral("PRAGMA cache_size = -%1")
                                  .arg(qBound(qint64(32768), 2 * QFileInfo(path).size() / 1024, qint64(2048 * 1024))));
            fill.start(state.fill);
            state.started = true;
            plat::data::createIndexes(*db, QStringLiteral("tbl_Contacts"), btreeIndexes(), keySpan(*db), state.indexes);
            fill.wait();
        }
        // The pages copied go to the file as the copy goes, not all at the commit.
        db->executeScript(QStringLiteral("PRAGMA cache_size = -32768"));
        fill.copy();
        copyValues(*db, state.values);
        for (const Part& p : parts())
            db->execute(QStringLiteral("INSERT INTO main.%1 (%1) VALUES (?)").arg(p.table),
                        {QStringLiteral("automerge=%1").arg(kAutoMerge)});
        db->executeScript(triggersScript() + QLatin1String(kVersionTable)
                          + QStringLiteral("DELETE FROM main.tbl_Search_Index;\n"));
        db->execute(QStringLiteral("INSERT INTO main.tbl_Search_Index (Version) VALUES (?)"), {kIndexVersion});
        db->executeScript(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            db->executeScript(QStringLiteral("ROLLBACK"));
        } catch (const plat::data::DbError&) {
        }
        throw;
    }
    return true;
}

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

int removeForeignObjects(plat::data::Database& db)
{
    using plat::data::SchemaObject;
    const std::vector<SchemaObject>& own = schema::ownObjects(schema::File::Contacts);
    auto programs = [](const QString& table) {
        return schema::isProgramTable(schema::File::Contacts, table) || isSearchIndexTable(table);
    };
    const QString file = QFileInfo(db.filePath()).fileName();
    for (const SchemaObject& o : plat::data::foreignObjects(db, own)) {
        const plat::data::DeclaredObject d = plat::data::declaredBy(o.sql);
        if ((d.type == QLatin1String("table") || d.type == QLatin1String("view"))
            && schema::isProgramTable(schema::File::Contacts, d.name))
            throw FileRefused(plat::data::ErrorKind::NotADatabase,
                              QStringLiteral("%1: the table %2 is not the program's own").arg(file, d.name));
    }
    // The index of an earlier version goes whole, and is built again: its
    // triggers wrote the index in each save, which this version no longer lets
    // a trigger do.
    if (holdsEarlierForm(db)) {
        removeSearchIndex(db);
        qInfo("%s: the search index of an earlier version was removed, to be built again", qPrintable(file));
    }
    int removed = 0;
    bool indexTouched = false;
    std::vector<SchemaObject> kept;
    for (;;) {
        // Each removal may take others with it (a virtual table its own tables).
        const std::vector<SchemaObject> foreign = plat::data::foreignObjects(db, own);
        const auto next = std::find_if(foreign.begin(), foreign.end(), [&](const SchemaObject& o) {
            return std::find(kept.begin(), kept.end(), o) == kept.end();
        });
        if (next == foreign.end())
            break;
        const SchemaObject o = *next;
        const plat::data::DeclaredObject d = plat::data::declaredBy(o.sql);
        const bool code = d.type != QLatin1String("table") || d.isVirtual;
        const bool lies = d.type != o.type || d.name.compare(o.name, Qt::CaseInsensitive) != 0
                          || d.table.compare(o.table, Qt::CaseInsensitive) != 0;
        if (!lies && !(code && (programs(d.table) || programs(o.table))) && !isSearchIndexTable(d.name)) {
            kept.push_back(o);
            continue;
        }
        plat::data::removeObject(db, o);
        indexTouched = indexTouched || isSearchIndexTable(d.name) || isSearchIndexTable(d.table);
        ++removed;
        qWarning("%s: the %s \"%s\" (its row says %s \"%s\") is not the program's own and was removed", qPrintable(file),
                 qPrintable(d.type.isEmpty() ? QStringLiteral("object") : d.type), qPrintable(d.name),
                 qPrintable(o.type), qPrintable(o.name));
    }
    if (indexTouched)
        removeSearchIndex(db);
    return removed;
}

void makeEarlierSearchIndex(plat::data::Database& db)
{
    db.executeScript(scriptOf(earlierObjects()));
}

void makeEmptySearchIndex(plat::data::Database& db)
{
    std::atomic<int> done{0};
    db.executeScript(tablesScript());
    plat::data::createIndexes(db, QStringLiteral("tbl_Contacts"), btreeIndexes(), 0, done);
    db.executeScript(triggersScript() + QLatin1String(kVersionTable));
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
    auto db = plat::data::Database::open(connectionText);
    // Before a search: what another PC changed meanwhile is judged first.
    db->judgeSchema();
    return searchIndexReady(*db) && !indexDamaged(db->filePath());
}

plat::data::IndexFeed searchIndexFeed()
{
    plat::data::IndexFeed feed;
    feed.tables = fullTextTables();
    feed.source = QStringLiteral("tbl_Contacts");
    feed.key = QStringLiteral("ID");
    feed.queue = QLatin1String(QueueTable);
    feed.values = QLatin1String(ValuesTable);
    feed.judge = &judgeContactsSchema;
    feed.ready = [](plat::data::Database& db) { return searchIndexReady(db) && !indexDamaged(db.filePath()); };
    feed.damaged = [](plat::data::Database& db, const plat::data::DbError& e) { damageFound(db.filePath(), e); };
    feed.rebuild = [](plat::data::Database& db) {
        const bool damaged = indexDamaged(db.filePath());
        qInfo("%s: building the search index again", qPrintable(QFileInfo(db.filePath()).fileName()));
        ensureSearchIndex(db, {}, damaged);
        if (damaged)
            damage().repaired(db.filePath());
    };
    return feed;
}

void judgeContactsSchema(plat::data::Database& db)
{
    removeForeignObjects(db);
}

bool indexDamaged(const QString& file)
{
    return damage().has(file);
}

void reportIndexDamage(const QString& connectionText, const std::exception& error)
{
    try {
        damageFound(plat::data::Database::open(connectionText)->filePath(), error);
    } catch (const plat::data::DbError&) {
        // The file cannot be opened: no search reaches it.
    }
}

bool ensureSearchIndex(plat::data::Database& db, const std::function<void(const BuildProgress&)>& progress, bool again)
{
    if (!again && searchIndexReady(db))
        return false;
    // What the build takes (its caches, the rows it reads) goes back to the system.
    plat::FreedMemoryHandedBack handedBack;
    BuildState state;
    // The share done, never less than told before (a part's estimate may
    // have run ahead of it).
    int shown = 0;
    auto report = [&] {
        if (!progress)
            return;
        BuildProgress p = progressOf(state);
        shown = qMax(shown, p.permille);
        p.permille = shown;
        progress(p);
    };
    report();
    // The build runs on threads of their own; this one stays free to paint.
    // The build's connections are opened here, its threads only run statements
    // (see index_build.h); they are closed by the thread that used them, so
    // that what it freed goes back to its own heap as it ends.
    auto own = plat::data::Database::openSeparate(plat::data::connectionText(db.filePath(), db.password()));
    auto fill = std::make_unique<plat::data::FullTextFill>(*own, fullTextTables(), QStringLiteral("tbl_Contacts"),
                                                           QStringLiteral("ID"));
    own->setSchemaJudge(&judgeContactsSchema);
    auto build = std::async(std::launch::async, [&state, &own, &fill, again] {
        struct Close {
            std::shared_ptr<plat::data::Database>& own;
            std::unique_ptr<plat::data::FullTextFill>& fill;
            ~Close()
            {
                fill.reset();
                own.reset();
            }
        } close{own, fill};
        return buildLocked(own.get(), *fill, state, again);
    });
    while (build.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        report();
    const bool built = build.get();
    if (built) {
        BuildProgress done = progressOf(state);
        done.stage = BuildProgress::Stage::Finishing;
        done.permille = 1000;
        if (progress)
            progress(done);
    }
    return built;
}

void removeSearchIndex(plat::data::Database& db)
{
    QString sql = dropScript() + QStringLiteral("DROP TABLE IF EXISTS main.tbl_Search_Index;\n");
    for (const auto& index : kBtreeIndexes)
        sql += QStringLiteral("DROP INDEX IF EXISTS main.%1;\n").arg(QString::fromLatin1(index[0]));
    db.executeScript(sql);
}

QString buildProgressText(const BuildProgress& p)
{
    switch (p.stage) {
    case BuildProgress::Stage::Starting: return texts::IndexStarting;
    case BuildProgress::Stage::Rows:
        return texts::IndexRows.arg(plat::isolatedLeftToRight(QString::number(p.rowsDone)),
                                    plat::isolatedLeftToRight(QString::number(p.rows)));
    case BuildProgress::Stage::Finishing: break;
    }
    return texts::IndexFinishing;
}

void buildSearchIndexShowing(const QString& connectionText, plat::forms::XPProgressBar* bar,
                             plat::forms::Label* text)
{
    try {
        auto db = plat::data::Database::open(connectionText);
        // From now on every write and search of the program judges again what
        // another PC changed in the file's schema.
        db->setSchemaJudge(&judgeContactsSchema);
        try {
            db->judgeSchema();
        } catch (const std::exception& e) {
            qWarning("the objects of the contacts file could not be checked: %s", e.what());
        }
        if (!searchIndexReady(*db)) {
            const QString before = text ? text->text() : QString();
            const Qt::LayoutDirection order = text ? text->readingOrder() : Qt::RightToLeft;
            if (text)
                text->setReadingOrder(Qt::RightToLeft);
            bar->setRange(0, 1000);
            bar->setValue(0);
            bar->show();
            try {
                ensureSearchIndex(*db, [bar, text](const BuildProgress& p) {
                    bar->setValue(p.permille);
                    if (text)
                        text->setText(buildProgressText(p));
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                });
            } catch (const std::exception& e) {
                qWarning("building the search index of the contacts file failed: %s", e.what());
            }
            bar->hide();
            if (text) {
                text->setText(before);
                text->setReadingOrder(order);
            }
        }
        plat::data::IndexMerging::watch(connectionText, searchIndexFeed());
    } catch (const std::exception& e) {
        qWarning("the contacts file could not be checked for its search index: %s", e.what());
    }
}

} // namespace contacts
