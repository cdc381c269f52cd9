// Looks at a file from a thread and connection of their own, the rows they
// copy, and a share that stops answering: the asking thread never waits for
// it beyond the limit it gives.
#include "../fixture.h"

#include "platform/data/search/index_merging.h"
#include "platform/data/storage/looks.h"
#include "platform/data/storage/recordset.h"
#include "platform/data/storage/row_copy.h"
#include "support/dead_share.h"
#include "support/ui.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace plat::data;
using Answer = Looks::Answer;

namespace {

class LooksTest : public datatest::DataTest {
protected:
    std::shared_ptr<Database> people()
    {
        auto db = make("people.db", "CREATE TABLE tbl_People (ID INTEGER PRIMARY KEY, Name TEXT, Ok BOOLEAN, "
                                    "Picture BLOB, Note VARCHAR(50), Born DATETIME);");
        db->execute("INSERT INTO tbl_People (Name, Ok, Picture, Note, Born) VALUES (?, ?, ?, ?, ?), (?, ?, ?, ?, ?)",
                    {QStringLiteral("علی ي ك"), true, QByteArray("\x00\x01", 2), QVariant(), 1.5, QStringLiteral(""), false,
                     QVariant(), QStringLiteral("x"), QVariant()});
        return db;
    }
    static int count(const Looks::Db& db) { return db->scalar("SELECT count(*) FROM tbl_People").toInt(); }

    QObject context;
};

} // namespace

// A record set over the copy reads the fields as the file's own record set
// does: names, kinds and values, null kept apart from the empty text.
TEST_F(LooksTest, ACopyOfRowsReadsAsTheFileDoes)
{
    auto db = people();
    Recordset file;
    file.open(db, "SELECT * FROM tbl_People ORDER BY ID");
    Recordset copy;
    copy.open(copyRows(*db, "SELECT * FROM tbl_People WHERE ID > ? ORDER BY ID", {0}), CopiedRows);
    ASSERT_EQ(copy.recordCount(), 2);
    ASSERT_EQ(copy.fieldCount(), file.fieldCount());
    for (int f = 0; f < file.fieldCount(); ++f) {
        EXPECT_EQ(copy.field(f).name, file.field(f).name);
        EXPECT_EQ(copy.field(f).type, file.field(f).type) << file.field(f).name.toStdString();
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(copy.valueAt(r, f), file.valueAt(r, f)) << file.field(f).name.toStdString() << " " << r;
    }
    EXPECT_EQ(copy.valueAt(0, copy.fieldIndex("Ok")), QVariant(true));
    EXPECT_FALSE(copy.valueAt(0, copy.fieldIndex("Note")).isValid());
    EXPECT_TRUE(copy.valueAt(1, copy.fieldIndex("Name")).isValid());

    Recordset one;
    one.open(copyRows(*db, "SELECT * FROM tbl_People"), copiedRowsWhere("ID"), {2});
    ASSERT_EQ(one.recordCount(), 1);
    EXPECT_EQ(one.value("Note").toString(), "x");
}

// A look runs on its own thread and comes back on this one, at once when
// awaited, else from the event loop; another connection's lock makes it give
// up after its short wait, and nothing comes to a context that is gone.
TEST_F(LooksTest, ALookComesBackHereAndGivesUpOnALockAfterItsShortWait)
{
    people();
    Looks looks(conn("people.db"), 100);
    QThread* ranOn = nullptr;
    int n = -1;
    auto t = looks.look<int>(
        &context,
        [&ranOn](const Looks::Db& db) {
            ranOn = QThread::currentThread();
            return count(db);
        },
        [&n](int& v) { n = v; });
    ASSERT_TRUE(looks.await(t, 5000));
    EXPECT_EQ(n, 2);
    EXPECT_NE(ranOn, QThread::currentThread());

    n = -1;
    looks.look<int>(&context, &LooksTest::count, [&n](int& v) { n = v; });
    EXPECT_TRUE(testsupport::waitUntil([&] { return n == 2; })) << "handed over from the event loop";

    auto other = Database::openSeparate(conn("people.db"));
    other->execute("BEGIN EXCLUSIVE");
    ErrorKind kind = ErrorKind::Usage;
    QElapsedTimer clock;
    clock.start();
    t = looks.look<int>(&context, &LooksTest::count, [](int&) {}, [&kind](std::exception_ptr failure) {
        kind = datatest::errorOf([&] { std::rethrow_exception(failure); });
    });
    ASSERT_TRUE(looks.await(t, 5000));
    EXPECT_EQ(kind, ErrorKind::Busy);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(looks.answers(1000, false), Answer::Busy) << "the file answered, held";
    other->execute("ROLLBACK");

    bool came = false;
    {
        QObject gone;
        looks.look<int>(&gone, &LooksTest::count, [&came](int&) { came = true; });
    }
    QTest::qWait(200);
    EXPECT_FALSE(came);
}

// The share stops answering: a look does not come, the asking thread waits
// no longer than it said and, once the share has been silent past the limit,
// hears so at once; with the wait shown, its event loop runs meanwhile under
// the wait cursor. When the share answers again the looks come, in order.
TEST_F(LooksTest, AShareThatStopsAnsweringNeverHoldsTheAskingThread)
{
    testsupport::DeadShare share(dir.path());
    people();
    Database::closeAll();
    Looks looks(conn("people.db"), 100);
    ASSERT_EQ(looks.answers(5000, false), Answer::Read);

    share.stopAnswering();
    QTest::qWait(300); // what the last look told counts no more
    std::vector<int> came;
    QElapsedTimer clock;
    clock.start();
    const auto t = looks.look<int>(&context, &LooksTest::count, [&came](int& v) { came.push_back(v); });
    EXPECT_FALSE(looks.await(t, 150));
    EXPECT_EQ(looks.answers(300, false), Answer::NoAnswer);
    EXPECT_LT(clock.elapsed(), 1000);
    clock.restart();
    EXPECT_EQ(looks.answers(300, false), Answer::NoAnswer);
    EXPECT_LT(clock.elapsed(), 100) << "silent past the limit: told at once";
    looks.look<int>(&context, &LooksTest::count, [&came](int& v) { came.push_back(-v); });

    Looks fresh(conn("people.db"), 100);
    int ticks = 0;
    bool waitCursor = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        const QCursor* c = QGuiApplication::overrideCursor();
        waitCursor = waitCursor || (c && c->shape() == Qt::WaitCursor);
    });
    tick.start(10);
    clock.restart();
    EXPECT_EQ(fresh.answers(400, true), Answer::NoAnswer);
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_GT(ticks, 20);
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    share.answerAgain();
    EXPECT_TRUE(testsupport::waitUntil([&] { return came.size() == 2; }));
    EXPECT_EQ(came, (std::vector<int>{2, -2}));
    EXPECT_EQ(looks.answers(1000, false), Answer::Read);
    EXPECT_EQ(fresh.answers(1000, false), Answer::Read);
    EXPECT_EQ(share.windowThreadCalls(), 0);
}

// The search index's merging waits for the share on its own thread: stopping
// it (a restore, the program's end) waits a moment for it, not for the share.
TEST_F(LooksTest, StoppingTheMergingNeverWaitsForADeadShare)
{
    testsupport::DeadShare share(dir.path());
    people();
    Database::closeAll();
    IndexMerging::watch(conn("people.db"), IndexFeed(QStringList{}));
    ASSERT_TRUE(testsupport::waitUntil([] { return IndexMerging::current() && !IndexMerging::current()->merging(); }));
    share.stopAnswering();
    ASSERT_TRUE(testsupport::waitUntil([&] { return share.waitingCalls() > 0; })) << "the merging looks at the file";
    QElapsedTimer clock;
    clock.start();
    IndexMerging::stop();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(IndexMerging::current(), nullptr);
    share.answerAgain();
    EXPECT_EQ(share.windowThreadCalls(), 0);
}
