#include "app/contacts/contact_index.h"

#include "app/contacts/contact_index_objects.h"
#include "app/contacts/contact_search.h"
#include "app/contacts/contact_texts.h"
#include "app/database_schema.h"
#include "platform/core/memory.h"
#include "platform/core/persian_text.h"
#include "platform/data/storage/authorizer.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/search/index_build.h"
#include "platform/data/search/index_merging.h"
#include "platform/data/search/search_index.h"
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

// True when the file holds an object of the index's earlier form as that
// version wrote it (its SQL as the engine reads it).
bool holdsEarlierForm(plat::data::Database& db)
{
    const std::vector<plat::data::SchemaObject> earlier = earlierSearchIndexObjects();
    for (const plat::data::SchemaObject& o : plat::data::schemaObjects(db))
        if (std::any_of(earlier.begin(), earlier.end(), [&](const auto& e) { return plat::data::sameObject(e, o); }))
            return true;
    return false;
}

// True when the file holds the index's tables and triggers as the program
// writes them, their SQL as the engine reads it (another tool may have dropped
// or changed any of them).
bool indexObjectsIntact(plat::data::Database& db)
{
    const std::vector<plat::data::SchemaObject> present = plat::data::schemaObjects(db);
    for (const plat::data::SchemaObject& wanted : searchIndexObjects())
        if (std::none_of(present.begin(), present.end(), [&](const auto& o) { return plat::data::sameObject(o, wanted); }))
            return false;
    return true;
}

// How long a PC waits for the lock while another builds the index (at a
// million contacts a build takes about 15 s, on a busy machine twice that).
constexpr int kOtherBuildWaitMs = 120000;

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
    plat::data::IndexesProgress indexes; // the B-tree indexes
    std::atomic<int> values{0};  // the index's copy of the values, per mille
};

BuildProgress progressOf(const BuildState& s)
{
    BuildProgress p;
    p.rows = s.fill.rows;
    p.rowsDone = s.fill.rowsDone;
    p.taken = s.fill.taken;
    p.sorted = s.fill.sorted;
    p.indexes = s.indexes.permille();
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
    const QString columns = QStringLiteral("ID, ") + indexValuesColumns();
    const QString copy = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM main.tbl_Contacts WHERE ID >= ? AND ID < ?")
                             .arg(QLatin1String(ValuesTable), columns);
    for (int slice = 0; slice < kSlices; ++slice) {
        const qint64 from = slice == 0 ? std::numeric_limits<qint64>::min() : first + span * slice / kSlices;
        const qint64 to = slice == kSlices - 1 ? std::numeric_limits<qint64>::max() : first + span * (slice + 1) / kSlices;
        db.execute(copy, {qlonglong(from), qlonglong(to)});
        // What went past the cache goes to the disk as the copy goes, so
        // that the commit has little left to wait for.
        if ((slice + 1) % 10 == 0)
            plat::data::syncWritten(db);
        permille = 1000 * (slice + 1) / kSlices;
    }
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
        db->executeScript(indexDropScript() + indexTablesScript());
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
        for (const plat::data::FullTextTable& t : fullTextTables())
            db->execute(QStringLiteral("INSERT INTO main.%1 (%1) VALUES (?)").arg(t.name),
                        {QStringLiteral("automerge=%1").arg(kAutoMerge)});
        db->executeScript(indexTriggersScript() + indexVersionTableScript()
                          + QStringLiteral("DELETE FROM main.tbl_Search_Index;\n"));
        db->execute(QStringLiteral("INSERT INTO main.tbl_Search_Index (Version) VALUES (?)"), {IndexVersion});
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

bool searchIndexReady(plat::data::Database& db)
{
    // Asked before every search: the objects change only with the schema.
    const bool objects = db.whileSchemaUnchanged("search index objects", [&db] {
        return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                         {QStringLiteral("tbl_Search_Index")})
                       .toInt()
                   != 0
               && indexObjectsIntact(db);
    });
    return objects && db.scalar(QStringLiteral("SELECT max(Version) FROM tbl_Search_Index")).toInt() == IndexVersion;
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
    feed.judge = contactsSchemaJudge();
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

plat::data::SchemaJudge contactsSchemaJudge()
{
    return {&judgeContactsSchema, searchIndexTriggers()};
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
    // The share done as told: never less than told before (a part's estimate
    // may have run ahead of it), and a part's jump (a piece merged, an index
    // sorted) spread over the next looks, a quarter of what is left at each,
    // so the bar goes on moving through the slower work after it.
    int shown = 0;
    auto report = [&] {
        if (!progress)
            return;
        BuildProgress p = progressOf(state);
        if (p.permille > shown)
            shown += qMax(1, (p.permille - shown) / 4);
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
    own->setSchemaJudge(contactsSchemaJudge());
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
    QString sql = indexDropScript() + QStringLiteral("DROP TABLE IF EXISTS main.tbl_Search_Index;\n");
    for (const auto& [index, column] : btreeIndexes())
        sql += QStringLiteral("DROP INDEX IF EXISTS main.%1;\n").arg(index);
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
        db->setSchemaJudge(contactsSchemaJudge());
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
