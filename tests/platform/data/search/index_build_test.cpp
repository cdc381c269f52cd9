// Full-text tables filled in scratch files on several threads and copied in
// hold what the same tables filled row by row hold: every search finds the same
// rows, the totals agree, and the copied pieces lie on the settled level, where
// the merging after later writes leaves them alone.
#include "../fixture.h"
#include "support/rows.h"

#include "platform/data/search/index_build.h"
#include "platform/data/search/index_merging.h"
#include "platform/data/storage/recordset.h"
#include "platform/data/search/search_index.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

using namespace plat::data;

namespace {

class IndexBuild : public datatest::DataTest {
protected:
    void SetUp() override
    {
        db = make("f.mdb", "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, A TEXT, B TEXT);");
        const QStringList words = {"علی", "علي", "کریمی", "كريمي", "زهرا", "پارس", "Ali", "SARA", "۰۹۱۲", "0912",
                                   "علی\u200Cرضا", "نیک", "", "شرکت نفت"};
        QRandomGenerator r(7);
        auto word = [&] { return words[int(r.bounded(quint32(words.size())))]; };
        db->executeScript("BEGIN");
        for (int i = 0; i < 3000; ++i)
            db->execute("INSERT INTO T (A, B) VALUES (?, ?)",
                        {word() + u' ' + word(), r.bounded(3u) ? QVariant() : QVariant(word())});
        // Gaps in the keys, as deleted contacts leave them.
        db->execute("DELETE FROM T WHERE ID % 7 = 3");
        db->executeScript("COMMIT");
    }

    void createTable(Database& on, const QString& name)
    {
        on.executeScript(QStringLiteral("CREATE VIRTUAL TABLE main.%1 USING fts4(content=\"T\", A, B, %2)")
                             .arg(name, tokenizeOption(IndexKind::Contains)));
    }

    // Fills the full-text table `name` of T in scratch files, `rowsPerThread`
    // rows to each, and copies it in, as the build does; tells how far in `progress`.
    void fillInPieces(const QString& name, qint64 rowsPerThread, FillProgress& progress)
    {
        auto own = Database::openSeparate(conn("f.mdb"));
        FullTextFill fill(*own, {{name, {"A", "B"}, IndexKind::Contains}}, "T", "ID", dir.path(), rowsPerThread);
        own->executeScript("BEGIN");
        FullTextFill::lockFile(*own);
        createTable(*own, name);
        fill.start(progress);
        fill.copy();
        own->executeScript("COMMIT");
    }
    void fillInPieces(const QString& name, qint64 rowsPerThread)
    {
        FillProgress progress;
        fillInPieces(name, rowsPerThread, progress);
    }

    QList<qlonglong> found(const QString& table, const QString& text)
    {
        QList<qlonglong> out;
        const QByteArray phrase = indexPhrase(text, TextMatch::Contains);
        Recordset rs;
        rs.open(db, QStringLiteral("SELECT docid FROM %1 WHERE %1 MATCH ?").arg(table), {phrase});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.value(0).toLongLong();
        return out;
    }

    std::shared_ptr<Database> db;
};

} // namespace

TEST_F(IndexBuild, AFillInPiecesHoldsWhatAFillRowByRowHolds)
{
    createTable(*db, "ByRow");
    db->execute("INSERT INTO ByRow (docid, A, B) SELECT ID, A, B FROM T");

    FillProgress progress;
    fillInPieces("InPieces", 500, progress);
    EXPECT_EQ(progress.rows, db->scalar("SELECT count(*) FROM T").toLongLong());
    EXPECT_EQ(progress.rowsDone, progress.rows);
    EXPECT_EQ(progress.permille, 1000);

    for (const char* text : {"ی", "ع", "0", "کر", "علی", "كريمي", "علیرضا", "ali", "SA", "۰۹۱۲", "شرکت نفت",
                                "علی کریمی", "zzz"})
        EXPECT_EQ(found("InPieces", text), found("ByRow", text)) << text;
    // The totals of rows and tokens (what the engine weighs its searches by).
    EXPECT_EQ(db->scalar("SELECT value FROM InPieces_stat WHERE id = 0"),
              db->scalar("SELECT value FROM ByRow_stat WHERE id = 0"));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM InPieces_docsize").toInt(), db->scalar("SELECT count(*) FROM T").toInt());
    // One piece per thread, every one on the settled level.
    EXPECT_GT(db->scalar("SELECT count(*) FROM InPieces_segdir").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM InPieces_segdir WHERE level <> ?", {SettledIndexLevel}).toInt(), 0);
    // Nothing of the scratch files stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList({"rurar-index-*"}, QDir::AllEntries).size(), 0);
}

TEST_F(IndexBuild, PiecesOfManyMegabytesAreCopiedWholeStatementByStatement)
{
    // Pieces far larger than what one statement of the copy takes.
    db->executeScript("BEGIN");
    for (int i = 0; i < 40000; ++i)
        db->execute("INSERT INTO T (A, B) VALUES (?, ?)",
                    {QStringLiteral("کریمی %1 %2").arg(i * 7919 % 100003).arg(i % 97), QString::number(i * 31 % 65537)});
    db->executeScript("COMMIT");
    fillInPieces("X", 15000);
    qlonglong bytes = 0;
    Recordset lengths;
    lengths.open(db, "SELECT length(block) FROM X_segments");
    for (lengths.moveFirst(); !lengths.eof(); lengths.moveNext())
        bytes += lengths.value(0).toLongLong();
    EXPECT_GT(bytes, 3 << 20);
    EXPECT_NO_THROW(db->execute("INSERT INTO X (X) VALUES ('integrity-check')"));
    createTable(*db, "ByRow");
    db->execute("INSERT INTO ByRow (docid, A, B) SELECT ID, A, B FROM T");
    for (const char* text : {"کریمی", "7919", "12", "99", "65536", "علی", "zzz"})
        EXPECT_EQ(found("X", text), found("ByRow", text)) << text;
}

TEST_F(IndexBuild, WritesAndTheirMergingLeaveTheSettledPiecesAlone)
{
    fillInPieces("X", 1000);
    createTable(*db, "ByRow");
    db->execute("INSERT INTO ByRow (docid, A, B) SELECT ID, A, B FROM T");
    const QString settled = QStringLiteral("SELECT start_block || '-' || end_block FROM X_segdir WHERE level = %1")
                                .arg(SettledIndexLevel);
    const QString before = testsupport::joined(db, settled);
    ASSERT_FALSE(before.isEmpty());

    // Single writes, as saves make them, with merging steps now and then;
    // every 40th stretch without any, so that sixteen pieces gather on a level.
    QRandomGenerator r(11);
    int merged = 0;
    db->executeScript("PRAGMA synchronous = OFF"); // the writes' syncs are not what is tested
    for (int i = 0; i < 240; ++i) {
        db->executeScript("BEGIN");
        const qlonglong id = 1 + r.bounded(3200u);
        const QString value = QStringLiteral("علی %1 کریمی").arg(i);
        for (const char* table : {"X", "ByRow"}) {
            // The content changes between the index's removal and its insertion, as the triggers do it.
            if (db->scalar("SELECT count(*) FROM T WHERE ID = ?", {id}).toInt())
                db->execute(QStringLiteral("DELETE FROM %1 WHERE docid = ?").arg(table), {id});
        }
        if (i % 3 == 0) {
            db->execute("DELETE FROM T WHERE ID = ?", {id});
        } else {
            db->execute("INSERT OR REPLACE INTO T (ID, A, B) VALUES (?, ?, NULL)", {id, value});
            for (const char* table : {"X", "ByRow"})
                db->execute(QStringLiteral("INSERT INTO %1 (docid, A, B) VALUES (?, ?, NULL)").arg(table), {id, value});
        }
        db->executeScript("COMMIT");
        if ((i / 40) % 2 == 0 && i % 10 == 0 && IndexMerging::mergeStep(*db, QStringList{"X"}, 50))
            ++merged;
    }
    while (IndexMerging::mergeStep(*db, QStringList{"X"}, 50))
        ++merged;
    EXPECT_GT(merged, 0);
    EXPECT_EQ(testsupport::joined(db, settled), before);
    for (const char* text : {"ی", "علی", "کریمی", "علی 12", "ali", "۰۹۱۲", "zzz"})
        EXPECT_EQ(found("X", text), found("ByRow", text)) << text;
}

TEST_F(IndexBuild, AMergingStepDoesNotWaitForAnotherConnectionsLock)
{
    createTable(*db, "X");
    for (int i = 0; i < 10; ++i) // a piece per write: enough to merge
        db->execute("INSERT INTO X (docid, A) VALUES (?, 'کریمی')", {20000 + i});
    db->setBusyTimeout(60000);
    {
        auto other = Database::openSeparate(conn("f.mdb"));
        other->executeScript("BEGIN IMMEDIATE");
        EXPECT_FALSE(IndexMerging::mergeStep(*db, QStringList{"X"}));
        EXPECT_EQ(db->busyTimeout(), 60000);
        other->executeScript("ROLLBACK");
    }
    EXPECT_TRUE(IndexMerging::mergeStep(*db, QStringList{"X"}));
}

TEST_F(IndexBuild, TheIdleProgramMergesWhatTheWritesAddedAndGivesWayToWriters)
{
    createTable(*db, "X");
    for (int i = 0; i < 12; ++i) // a piece per write
        db->execute("INSERT INTO X (docid, A) VALUES (?, 'کریمی')", {20000 + i});
    auto piecesOnLevel0 = [&] { return db->scalar("SELECT count(*) FROM X_segdir WHERE level = 0").toInt(); };
    ASSERT_EQ(piecesOnLevel0(), 12);

    // Another connection writes again and again: a step is taken about once a
    // second all the same, no more (the writer waits for a step at most).
    IndexMerging::watch(conn("f.mdb"), QStringList{"X"});
    const IndexMerging* merging = IndexMerging::current();
    auto writeFor = [&](int ms) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; t.elapsed() < ms; ++i) {
            db->execute("UPDATE T SET B = ? WHERE ID = 1", {i});
            QThread::msleep(10);
        }
    };
    writeFor(300);
    const int writing = merging->steps();
    writeFor(2600);
    EXPECT_GE(merging->steps(), writing + 1) << "no step while another connection was writing";
    EXPECT_LE(merging->steps(), writing + 6) << "steps one after another while another connection was writing";
    const int stepsBefore = merging->steps();

    // Quiet again: it merges, a step at a time, until it finds nothing to do.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && (merging->steps() == stepsBefore || merging->merging()))
        QThread::msleep(20);
    EXPECT_FALSE(merging->merging()) << "steps while there is work, and one that finds none";
    EXPECT_LT(piecesOnLevel0(), 8);
    EXPECT_EQ(found("X", "کریمی").size(), 12);
    IndexMerging::stop();
    EXPECT_EQ(IndexMerging::current(), nullptr);
}

// Rows queued by their writes are taken in a batch at a time: the old values
// leave the index (read from its own copy of them), the new ones enter. A
// batch is taken in only while the smallest level has room, so the engine
// never merges a full level on its own, and at the end the index holds what a
// table filled row by row from the rows as they are now holds.
namespace {

// The index X of T's columns A and B with its copy of the values V and its
// queue Q, as the program keeps them: taken in by the merging.
IndexFeed queuedIndex(Database& db)
{
    db.executeScript("CREATE TABLE V (ID INTEGER PRIMARY KEY, A, B); INSERT INTO V SELECT ID, A, B FROM T;"
                     "CREATE TABLE Q (ID INTEGER PRIMARY KEY);");
    db.executeScript(QStringLiteral("CREATE VIRTUAL TABLE X USING fts4(content=\"V\", A, B, %1);"
                                    "INSERT INTO X (docid, A, B) SELECT ID, A, B FROM V;")
                         .arg(tokenizeOption(IndexKind::Contains)));
    IndexFeed feed;
    feed.tables = {{"X", {"A", "B"}, IndexKind::Contains}};
    feed.source = "T";
    feed.key = "ID";
    feed.queue = "Q";
    feed.values = "V";
    return feed;
}

} // namespace

// Under writes that never pause, the idle program takes the queued rows in all
// the same once the queue has grown long, between two of the writes.
TEST_F(IndexBuild, UnderWritesThatNeverPauseALongQueueIsTakenIn)
{
    const IndexFeed feed = queuedIndex(*db);
    db->executeScript("BEGIN");
    for (int id = 1; id <= 200; ++id) {
        db->execute("UPDATE T SET A = ? WHERE ID = ?", {QStringLiteral("زهرا %1").arg(id), id});
        db->execute("INSERT OR IGNORE INTO Q (ID) VALUES (?)", {id});
    }
    db->executeScript("COMMIT");
    auto queued = [&] { return db->scalar("SELECT count(*) FROM Q").toInt(); };
    IndexMerging::watch(conn("f.mdb"), feed);
    QElapsedTimer t;
    t.start();
    // Taken in until fewer than 128 rows wait (the merging's long queue).
    for (int i = 0; t.elapsed() < 20000 && queued() >= 128; ++i) {
        db->execute("UPDATE T SET B = ? WHERE ID = 1000", {i}); // not queued: the file is written
        QThread::msleep(10);
    }
    EXPECT_LT(queued(), 128) << "the queue waited for a quiet file";
    IndexMerging::stop();
}

TEST_F(IndexBuild, QueuedRowsAreTakenInWithoutTheSmallestLevelFillingUp)
{
    const IndexFeed feed = queuedIndex(*db);

    // Writes of every kind, each queueing its key (as the triggers do).
    QRandomGenerator r(3);
    db->executeScript("PRAGMA synchronous = OFF");
    for (int i = 0; i < 400; ++i) {
        const qlonglong id = 1 + r.bounded(3300u);
        if (i % 4 == 0)
            db->execute("DELETE FROM T WHERE ID = ?", {id});
        else
            db->execute("INSERT OR REPLACE INTO T (ID, A, B) VALUES (?, ?, ?)",
                        {id, QStringLiteral("زهرا %1 نیک").arg(i), i % 3 ? QVariant() : QVariant("پارس")});
        db->execute("INSERT OR IGNORE INTO Q (ID) VALUES (?)", {id});
    }
    // Pieces on the smallest level already, as rows taken in one at a time leave them.
    auto smallest = [&] { return db->scalar("SELECT count(*) FROM X_segdir WHERE level = 0").toInt(); };
    for (qlonglong id = 1; smallest() < 14; ++id) {
        db->executeScript("BEGIN");
        db->execute("DELETE FROM X WHERE docid = ?", {id});
        db->execute("INSERT INTO X (docid, A, B) SELECT ID, A, B FROM V WHERE ID = ?", {id});
        db->executeScript("COMMIT");
    }
    int steps = 0, most = 0;
    while (IndexMerging::mergeStep(*db, feed, 20, 8) && steps < 2000) {
        ++steps;
        most = qMax(most, smallest());
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Q").toInt(), 0);
    EXPECT_LT(most, 16) << "a level the engine would have merged in the write";
    EXPECT_EQ(testsupport::joined(db, "SELECT ID FROM V ORDER BY ID"), testsupport::joined(db, "SELECT ID FROM T ORDER BY ID"));
    db->executeScript(QStringLiteral("CREATE VIRTUAL TABLE ByRow USING fts4(content=\"T\", A, B, %1);"
                                     "INSERT INTO ByRow (docid, A, B) SELECT ID, A, B FROM T;")
                          .arg(tokenizeOption(IndexKind::Contains)));
    for (const char* text : {"ی", "زهرا", "زهرا 12", "نیک", "پارس", "کریمی", "علی", "zzz"})
        EXPECT_EQ(found("X", text), found("ByRow", text)) << text;
    EXPECT_NO_THROW(db->execute("INSERT INTO X (X) VALUES ('integrity-check')"));
}

TEST_F(IndexBuild, TheProgressOfIndexesMadeNeverGoesBackAndEndsAtTheWhole)
{
    // Enough rows that each index's sort and writing are seen by a reader on
    // another thread; a key span a seventh larger than the rows, as gaps leave it.
    db->executeScript("BEGIN");
    for (int i = 0; i < 150000; ++i)
        db->execute("INSERT INTO T (A, B) VALUES (?, ?)", {QString::number(i * 7919 % 150001) + " کریمی", i});
    db->executeScript("COMMIT");
    const qint64 span = db->scalar("SELECT max(ID) - min(ID) + 1 FROM T").toLongLong();
    IndexesProgress progress;
    EXPECT_EQ(progress.permille(), 0);
    std::atomic<bool> made{false};
    std::vector<int> seen;
    std::thread reader([&] {
        while (!made)
            seen.push_back(progress.permille());
    });
    createIndexes(*db, "T", {{"IA", "A"}, {"IB", "B"}, {"IKey", "ID"}}, span, progress);
    made = true;
    reader.join();
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(std::set<int>(seen.begin(), seen.end()).size(), 3u);
    EXPECT_EQ(progress.permille(), 1000);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN ('IA', 'IB', 'IKey')")
                  .toInt(),
              3);
}
