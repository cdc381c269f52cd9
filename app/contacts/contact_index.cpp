#include "app/contacts/contact_index.h"

#include "app/contacts/contact_record.h"
#include "app/contacts/contact_texts.h"
#include "platform/core/memory.h"
#include "platform/core/persian_text.h"
#include "platform/data/connection_text.h"
#include "platform/data/database.h"
#include "platform/data/db_error.h"
#include "platform/data/index_build.h"
#include "platform/data/index_merging.h"
#include "platform/data/search_index.h"
#include "platform/forms/progressbar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QStringList>

#include <chrono>
#include <future>

namespace contacts {

namespace {

using plat::data::IndexKind;

// Raised when the index changes its form: a file with another version is built again.
// 2: the built pieces lie on a level of their own, merged after writes when idle.
constexpr int kIndexVersion = 2;
// Shares of a build: the full-text tables, then the B-tree indexes.
constexpr int kFilledPercent = 85;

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
            sql += QStringLiteral("DROP TRIGGER IF EXISTS main.%1;\n").arg(triggerName(p, e[0]));
        sql += QStringLiteral("DROP TABLE IF EXISTS main.%1;\n").arg(p.table);
    }
    return sql;
}

QString tablesScript()
{
    QString sql;
    for (const Part& p : parts())
        sql += QStringLiteral("CREATE VIRTUAL TABLE main.%1 USING fts4(content=\"tbl_Contacts\", %2, %3);\n")
                   .arg(p.table, columnList(p, QString()), plat::data::tokenizeOption(p.kind));
    return sql;
}

QString triggersScript()
{
    QString sql;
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
            sql += QStringLiteral("CREATE TRIGGER main.%1 %2 ON tbl_Contacts BEGIN %3 END;\n")
                       .arg(triggerName(p, e[0]), when, leaving ? leave : enter);
        }
    }
    return sql;
}

// The keys alone (a list in the order of the keys reads only this), and the
// fields the list sorts by (a sort reads the field of every row from these).
const char* const kBtreeIndexes[][2] = {
    {"idx_Contacts_Key", "ID"},
    {"idx_Contacts_FName", "FName"},
    {"idx_Contacts_LName", "LName"},
    {"idx_Contacts_Full_Search", "Full_Search"},
    {"idx_Contacts_Company", "Company"},
};

// Pieces of a level merged together by a write that adds many pieces at once
// (small writes leave the merging to the idle program).
constexpr int kAutoMerge = 8;

// How far a build running on another thread is.
struct BuildState {
    plat::data::FillProgress fill;
    std::atomic<int> indexesDone{0};
};

BuildProgress progressOf(const BuildState& s)
{
    BuildProgress p;
    p.rows = s.fill.rows;
    p.rowsDone = s.fill.rowsDone;
    const int btree = int(std::size(kBtreeIndexes));
    p.percent = kFilledPercent * s.fill.permille / 1000 + (100 - kFilledPercent) * s.indexesDone / btree;
    return p;
}

// The build itself, on a connection of its own: the write lock first, then a
// second look, then everything in one transaction.
bool buildLocked(const QString& path, const QString& password, BuildState& state)
{
    auto db = plat::data::Database::openSeparate(plat::data::connectionText(path, password));
    std::vector<plat::data::FullTextTable> tables;
    for (const Part& p : parts())
        tables.push_back({p.table, p.columns, p.kind});
    plat::data::FullTextFill fill(*db, tables, QStringLiteral("tbl_Contacts"), QStringLiteral("ID"));
    db->executeScript(QStringLiteral("BEGIN"));
    try {
        plat::data::FullTextFill::lockFile(*db);
        if (searchIndexReady(*db)) {
            db->executeScript(QStringLiteral("ROLLBACK"));
            return false;
        }
        db->executeScript(dropScript() + tablesScript());
        fill.start(state.fill);
        // The B-tree indexes meanwhile, each reading the whole table (from the
        // cache after the first). Their pages stay in the cache until the
        // fill's threads have done their reading.
        const int waited = db->busyTimeout();
        db->setBusyTimeout(0);
        db->executeScript(QStringLiteral("PRAGMA cache_size = -%1; PRAGMA threads = 2")
                              .arg(qBound(qint64(32768), 2 * QFileInfo(path).size() / 1024, qint64(2048 * 1024))));
        for (const auto& index : kBtreeIndexes) {
            db->executeScript(QStringLiteral("CREATE INDEX IF NOT EXISTS main.%1 ON tbl_Contacts (%2)")
                                  .arg(QString::fromLatin1(index[0]), quoted(QString::fromLatin1(index[1]))));
            ++state.indexesDone;
        }
        fill.finish();
        db->setBusyTimeout(waited);
        for (const Part& p : parts())
            db->execute(QStringLiteral("INSERT INTO main.%1 (%1) VALUES (?)").arg(p.table),
                        {QStringLiteral("automerge=%1").arg(kAutoMerge)});
        db->executeScript(triggersScript()
                          + QStringLiteral("CREATE TABLE IF NOT EXISTS main.tbl_Search_Index (Version INTEGER);\n"
                                           "DELETE FROM main.tbl_Search_Index;\n"));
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

QStringList searchIndexTables()
{
    QStringList t;
    for (const Part& p : parts())
        t << p.table;
    return t;
}

bool ensureSearchIndex(plat::data::Database& db, const std::function<void(const BuildProgress&)>& progress)
{
    if (searchIndexReady(db))
        return false;
    BuildState state;
    auto report = [&] {
        if (progress)
            progress(progressOf(state));
    };
    report();
    // The build runs on threads of their own; this one stays free to paint.
    auto build = std::async(std::launch::async,
                            [&state, path = db.filePath(), password = db.password()] { return buildLocked(path, password, state); });
    while (build.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        report();
    bool built = false;
    try {
        built = build.get();
    } catch (...) {
        plat::releaseFreedMemory();
        throw;
    }
    // What the build took (its caches, the rows it read) goes back to the system.
    plat::releaseFreedMemory();
    if (built) {
        BuildProgress done = progressOf(state);
        done.percent = 100;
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
    if (p.rows > 0 && p.rowsDone < p.rows)
        return texts::IndexRows.arg(plat::isolatedLeftToRight(QString::number(p.rowsDone)),
                                    plat::isolatedLeftToRight(QString::number(p.rows)));
    return texts::IndexFinishing;
}

void buildSearchIndexShowing(const QString& connectionText, plat::forms::XPProgressBar* bar, QLabel* text)
{
    try {
        auto db = plat::data::Database::open(connectionText);
        if (!searchIndexReady(*db)) {
            const QString before = text ? text->text() : QString();
            bar->setValue(0);
            bar->show();
            try {
                ensureSearchIndex(*db, [bar, text](const BuildProgress& p) {
                    bar->setValue(p.percent);
                    if (text)
                        text->setText(buildProgressText(p));
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                });
            } catch (const std::exception& e) {
                qWarning("building the search index of the contacts file failed: %s", e.what());
            }
            bar->hide();
            if (text)
                text->setText(before);
        }
        if (searchIndexReady(*db))
            plat::data::IndexMerging::watch(connectionText, searchIndexTables());
    } catch (const std::exception& e) {
        qWarning("the contacts file could not be checked for its search index: %s", e.what());
    }
}

} // namespace contacts
