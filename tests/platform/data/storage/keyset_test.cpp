#include "../fixture.h"

#include "platform/data/widgets/data_grid.h"
#include "platform/data/storage/recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

using namespace plat::data;
using datatest::errorOf;

namespace {

constexpr int kRows = 1500;

class Keyset_ : public datatest::DataTest {
protected:
    void SetUp() override
    {
        db = make("k.mdb", "CREATE TABLE tbl_Contacts(ID INTEGER PRIMARY KEY AUTOINCREMENT, FName TEXT, Age INTEGER);");
        db->executeScript("BEGIN");
        for (int i = 1; i <= kRows; ++i)
            db->execute("INSERT INTO tbl_Contacts(FName, Age) VALUES (?, ?)", {QStringLiteral("n%1").arg(i), i % 7});
        db->executeScript("COMMIT");
        c = conn("k.mdb");
        rs.setCursorType(CursorType::Keyset);
    }
    // Sorts a keyset of the whole table of 40,000 rows more by Age, the field
    // indexed or not: every row once, in the order of the statement's ORDER BY.
    void passOverManyRows(bool indexed);
    void idleUntilRead()
    {
        for (int i = 0; i < 1000 && rs.isFetching(); ++i)
            QCoreApplication::processEvents();
    }
    QList<qlonglong> ids()
    {
        QList<qlonglong> out;
        const int f = rs.fieldIndex("ID");
        for (int i = 0; i < rs.fetchedCount(); ++i)
            out << rs.valueAt(i, f).toLongLong();
        return out;
    }
    static QList<qlonglong> range(qlonglong from, qlonglong to)
    {
        QList<qlonglong> out;
        for (qlonglong i = from; i <= to; ++i)
            out << i;
        return out;
    }
    std::shared_ptr<Database> db;
    QString c;
    Recordset rs;
};

} // namespace

TEST_F(Keyset_, OpensWithTheFirstKeysAndReadsTheRestWhileIdle)
{
    QSignalSpy fetched(&rs, &Recordset::rowsFetched);
    QSignalSpy finished(&rs, &Recordset::fetchFinished);
    rs.open(c, "SELECT * FROM tbl_Contacts WHERE Age <> ?", {3});
    ASSERT_TRUE(rs.isKeyset());
    EXPECT_TRUE(rs.isFetching());
    EXPECT_GT(rs.fetchedCount(), 0);
    EXPECT_LT(rs.fetchedCount(), kRows / 2);
    EXPECT_EQ(rs.value("FName").toString(), "n1");

    idleUntilRead();
    EXPECT_FALSE(rs.isFetching());
    EXPECT_EQ(finished.count(), 1);
    ASSERT_GE(fetched.count(), 1);
    EXPECT_EQ(fetched.last().at(1).toInt(), rs.fetchedCount() - 1) << "keys come at the end";
    QList<qlonglong> expected;
    for (qlonglong id : range(1, kRows))
        if (id % 7 != 3)
            expected << id;
    EXPECT_EQ(ids(), expected) << "every row once, in the order of the keys";
    EXPECT_EQ(rs.recordCount(), expected.size());
}

TEST_F(Keyset_, WhatNeedsEveryRowReadsTheRestAtOnce)
{
    const std::vector<std::pair<const char*, std::function<void()>>> uses = {
        {"recordCount", [&] { EXPECT_EQ(rs.recordCount(), kRows); }},
        {"moveLast", [&] { rs.moveLast(); EXPECT_EQ(rs.value("ID").toInt(), kRows); }},
        {"setSort", [&] { rs.setSort("FName DESC"); EXPECT_EQ(rs.value("FName").toString(), "n999"); }},
        {"addNew", [&] { rs.addNew(); EXPECT_EQ(rs.absolutePosition(), kRows + 1); rs.cancelUpdate(); }},
    };
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        rs.open(c, "SELECT * FROM tbl_Contacts");
        ASSERT_TRUE(rs.isFetching());
        use();
        EXPECT_FALSE(rs.isFetching());
    }
    // Finding and positioning read as far as they need.
    rs.open(c, "SELECT * FROM tbl_Contacts");
    EXPECT_TRUE(rs.find("FName", "n1400"));
    EXPECT_EQ(rs.absolutePosition(), 1400);
    EXPECT_TRUE(rs.find("ID", "1401")) << "by the key, without reading the rows";
    EXPECT_EQ(rs.value("FName").toString(), "n1401");
    rs.setAbsolutePosition(1499);
    EXPECT_EQ(rs.value("ID").toInt(), 1499);
    EXPECT_FALSE(rs.find("ID", 1)) << "row 1 lies behind the current row";
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.fetchedCount(), kRows);
    // Deleting the last row read so far: the next move goes on to the keys after it.
    rs.open(c, "SELECT * FROM tbl_Contacts");
    const int read = rs.fetchedCount();
    rs.setAbsolutePosition(read);
    ASSERT_LT(rs.fetchedCount(), kRows);
    rs.deleteRow();
    rs.moveNext();
    EXPECT_EQ(rs.value("ID").toInt(), read + 1);
    // Moving on row by row reads keys as it goes, and ends where the rows end.
    rs.open(c, "SELECT * FROM tbl_Contacts");
    int n = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ++n;
    EXPECT_EQ(n, kRows - 1);
}

TEST_F(Keyset_, AWriteMeanwhileLetsTheReadingGoOnAfterTheLastKey)
{
    rs.open(c, "SELECT * FROM tbl_Contacts WHERE FName LIKE ?", {"n%"});
    ASSERT_TRUE(rs.isFetching());
    const int before = rs.fetchedCount();
    // Writes through the same connection: the rows of the table change under the reading.
    db->execute("DELETE FROM tbl_Contacts WHERE ID = ?", {before + 1});
    Recordset other;
    other.open(c, "SELECT * FROM tbl_Contacts WHERE ID = ?", {before + 2});
    other.setValue("Age", 99);
    other.update();
    db->execute("INSERT INTO tbl_Contacts(FName) VALUES ('n-new')");

    idleUntilRead();
    QList<qlonglong> expected = range(1, kRows + 1);
    expected.removeOne(before + 1);
    EXPECT_EQ(ids(), expected);
    rs.setAbsolutePosition(before + 1);
    EXPECT_EQ(rs.value("Age").toInt(), 99);
    EXPECT_EQ(rs.recordCount(), kRows);
}

TEST_F(Keyset_, ASortOfTheWholeTableTakesTheRestOfTheKeysFromItsOwnPass)
{
    rs.open(c, "SELECT * FROM tbl_Contacts");
    ASSERT_TRUE(rs.isFetching());
    db->execute("DELETE FROM tbl_Contacts WHERE ID IN (700, 701)");
    db->execute("INSERT INTO tbl_Contacts(FName, Age) VALUES ('late', -1)");
    QSignalSpy finished(&rs, &Recordset::fetchFinished);
    rs.setSort("Age, FName DESC");
    EXPECT_FALSE(rs.isFetching());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(rs.value("FName").toString(), "late");
    rs.setSort("");
    QList<qlonglong> expected = range(1, kRows + 1);
    expected.removeOne(700);
    expected.removeOne(701);
    EXPECT_EQ(ids(), expected) << "the keys a reading would have given, in their order";
}

// With an index on the sorted field the pass reads the index, in parts of its
// own: the rows without a value, a value held by more rows than a part, and
// every row once; without one it reads the rows by rowid, in parts too.
TEST_F(Keyset_, ASortPassInTheOrderOfAnIndexGivesEveryRowOnce)
{
    passOverManyRows(true);
}

TEST_F(Keyset_, ASortPassByRowidGivesEveryRowOnce)
{
    passOverManyRows(false);
}

void Keyset_::passOverManyRows(bool indexed)
{
    if (indexed)
        db->executeScript("CREATE INDEX ix_Age ON tbl_Contacts(Age)");
    db->executeScript("BEGIN");
    for (int i = 0; i < 40000; ++i)
        db->execute("INSERT INTO tbl_Contacts(FName, Age) VALUES ('x', ?)",
                    {i < 17000 ? QVariant() : QVariant(i < 37000 ? 3 : i % 5)});
    db->executeScript("COMMIT");
    rs.open(c, "SELECT * FROM tbl_Contacts");
    ASSERT_TRUE(rs.isFetching());
    rs.setSort("Age");
    EXPECT_FALSE(rs.isFetching());
    const int n = int(db->scalar("SELECT count(*) FROM tbl_Contacts").toLongLong());
    ASSERT_EQ(rs.fetchedCount(), n);
    Recordset expected;
    expected.open(c, "SELECT ID FROM tbl_Contacts ORDER BY Age, ID");
    QList<qlonglong> sorted;
    for (; !expected.eof(); expected.moveNext())
        sorted << expected.value("ID").toLongLong();
    EXPECT_EQ(ids(), sorted);
}

TEST_F(Keyset_, KeysFromTheCallersStatementAndRowsGoneMeanwhile)
{
    // The keys of the even rows, from a statement of the caller's.
    rs.open(c, "SELECT * FROM tbl_Contacts WHERE ID % 2 = 0", {},
            {"SELECT ID FROM tbl_Contacts WHERE ID % ? = 0", {2}});
    EXPECT_EQ(rs.recordCount(), kRows / 2);
    EXPECT_EQ(rs.valueAt(1, rs.fieldIndex("FName")).toString(), "n4");

    // Another PC deletes a row this one has not read yet: it reads as nulls, and
    // writing it says that it is gone.
    auto other = Database::openSeparate(c);
    other->execute("DELETE FROM tbl_Contacts WHERE ID = 1000");
    ASSERT_TRUE(rs.find("ID", 1000));
    EXPECT_FALSE(rs.value("FName").isValid());
    rs.setValue("Age", 1);
    EXPECT_EQ(errorOf([&] { rs.update(); }), ErrorKind::RowGone);
}

// A few keys more (rows an index has not taken in yet) join the caller's keys in
// their order, a key both give once, also when a write pauses the reading.
TEST_F(Keyset_, PendingKeysJoinTheCallersKeysInTheirOrder)
{
    KeySource keys{"SELECT ID FROM tbl_Contacts WHERE ID % ? = 0", {3}};
    keys.pending = "SELECT ID FROM tbl_Contacts WHERE ID IN (?, ?, ?, ?, 3000)";
    keys.pendingParams = {1, 6, 1000, 1499};
    QList<qlonglong> expected{1, 1000, 1499};
    for (qlonglong id = 3; id <= kRows; id += 3)
        expected << id;
    std::sort(expected.begin(), expected.end());
    rs.open(c, "SELECT * FROM tbl_Contacts", {}, keys);
    ASSERT_TRUE(rs.isFetching());
    // The first screen's keys, and those that came soon after them in the same reading.
    ASSERT_GE(rs.fetchedCount(), 4);
    EXPECT_EQ(ids(), expected.mid(0, rs.fetchedCount()));
    db->execute("UPDATE tbl_Contacts SET Age = 0 WHERE ID = 2");
    idleUntilRead();
    EXPECT_EQ(ids(), expected);
}

TEST_F(Keyset_, AGridShowsTheKeysAsTheyCome)
{
    DataGrid grid;
    grid.addColumn("FName", "name");
    grid.setRecordset(&rs);
    grid.resize(300, 200);
    rs.open(c, "SELECT * FROM tbl_Contacts");
    const int first = grid.model()->rowCount();
    EXPECT_EQ(first, rs.fetchedCount());
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), "n1");
    idleUntilRead();
    EXPECT_EQ(grid.model()->rowCount(), kRows);
    EXPECT_EQ(grid.model()->index(kRows - 1, 0).data().toString(), "n1500");
    EXPECT_TRUE(grid.currentIndex().isValid()) << "the first row stays current";
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

// Keys that only a read of the whole table finds, read apart: the table passes
// through a cache of their own, not the shared connection's, and a write of the
// shared connection meanwhile does not wait for them.
TEST_F(Keyset_, KeysReadApartLeaveTheSharedCacheAsItWas)
{
    db->executeScript("BEGIN");
    db->execute("UPDATE tbl_Contacts SET FName = FName || ' ' || ?", {QString(1000, u'x')});
    db->executeScript("COMMIT");
    Database::closeAll();
    db = Database::open(c);
    const QString scan = "SELECT * FROM tbl_Contacts WHERE FName LIKE ?";
    KeySource apart;
    apart.apart = true;

    const qint64 before = db->cacheUsed();
    rs.open(c, scan, {"n1%"}, apart);
    ASSERT_TRUE(rs.isKeyset());
    EXPECT_TRUE(rs.isFetching()) << "the first keys at once, the rest while idle";
    {
        // A save meanwhile: the key statement gives way, the save does not wait.
        const QuietWait noWait(*db, 0);
        db->execute("UPDATE tbl_Contacts SET Age = 9 WHERE ID = 2");
    }
    idleUntilRead();
    EXPECT_LT(db->cacheUsed() - before, 200 * 1024) << "the table is over 1.5 MB";
    const QList<qlonglong> found = ids();

    rs.open(c, scan, {"n1%"});
    rs.recordCount();
    EXPECT_EQ(ids(), found);
    EXPECT_GT(db->cacheUsed() - before, 1500 * 1024) << "read on the shared connection, it stays in its cache";
}

// The connections of this process that hold the file open.
int openedByThisProcess(const QString& file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    int n = 0;
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        n += fd.symLinkTarget() == target;
    return n;
}

// The connection that read keys apart is kept for the next such search: it
// lists what other PCs wrote meanwhile, and closes with the shared ones.
TEST_F(Keyset_, TheConnectionThatReadsApartIsKeptSeesOtherWritesAndClosesWithTheOthers)
{
    const QString scan = "SELECT * FROM tbl_Contacts WHERE FName LIKE ?";
    KeySource apart;
    apart.apart = true;
    rs.open(c, scan, {"n14%"}, apart);
    idleUntilRead();
    EXPECT_EQ(ids().size(), 111);
    rs.close();
    const int held = openedByThisProcess(db->filePath());
    EXPECT_EQ(held, 2) << "the shared connection, and the one that read apart kept";
    {
        auto other = Database::openSeparate(c);
        other->execute("INSERT INTO tbl_Contacts(FName, Age) VALUES ('n14 new', 1)");
        other->execute("DELETE FROM tbl_Contacts WHERE FName = 'n1401'");
    }
    for (int round = 0; round < 3; ++round) {
        rs.open(c, scan, {"n14%"}, apart);
        idleUntilRead();
        const QList<qlonglong> found = ids();
        EXPECT_EQ(found.size(), 111);
        EXPECT_TRUE(found.contains(kRows + 1));
        EXPECT_FALSE(found.contains(1401));
        rs.close();
        EXPECT_EQ(openedByThisProcess(db->filePath()), held) << "no further connection at each search";
    }
    const QString file = db->filePath();
    db.reset();
    Database::closeAll();
    EXPECT_EQ(openedByThisProcess(file), 0);
}
