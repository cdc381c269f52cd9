#include "../fixture.h"
#include "support/rows.h"

#include "platform/data/storage/db_error.h"
#include "platform/data/search/fold.h"
#include "platform/data/storage/recordset.h"
#include "platform/data/search/search_limit.h"
#include "platform/data/storage/super_journal.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <thread>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace plat::data;
using datatest::errorOf;

namespace {

class Database_ : public datatest::DataTest {};

const char* kPeople = "CREATE TABLE tbl_People(ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT);"
                      "INSERT INTO tbl_People(Name) VALUES('Ali');";

// A file as the engine made it before pages were 4 KiB: pages of 1 KiB.
void makeOldFile(const QString& file, const QString& password)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    const QByteArray k = password.toUtf8();
    sqlite3_key(db, k.constData(), int(k.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 1024", nullptr, nullptr, nullptr);
    sqlite3_exec(db, kPeople, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

mode_t modeOf(const QString& file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A restore's check that refuses a file without these tables.
Database::RestoreCheck withTables(const QStringList& tables)
{
    return [tables](Database& backup) {
        for (const QString& t : tables)
            if (backup.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {t}).toInt() == 0)
                throw DbError(ErrorKind::NotADatabase, "no table " + t);
    };
}

} // namespace

TEST_F(Database_, OpeningFailuresAreToldApart)
{
    make("good.mdb", kPeople);
    Database::closeAll();

    // A missing file is reported and not created.
    EXPECT_EQ(errorOf([&] { Database::open(conn("missing.mdb")); }), ErrorKind::FileMissing);
    EXPECT_FALSE(QFileInfo::exists(path("missing.mdb")));

    EXPECT_EQ(errorOf([&] { Database::open(conn("good.mdb", "wrong")); }), ErrorKind::WrongPassword);
    EXPECT_EQ(errorOf([&] { Database::open(conn("good.mdb", "")); }), ErrorKind::WrongPassword);

    QFile text(path("notes.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray("just some notes, not a database\n").repeated(64));
    text.close();
    EXPECT_EQ(errorOf([&] { Database::open(conn("notes.mdb")); }), ErrorKind::NotADatabase);

    QFile empty(path("empty.mdb"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(errorOf([&] { Database::open(conn("empty.mdb")); }), ErrorKind::NotADatabase);
    EXPECT_EQ(QFileInfo(path("empty.mdb")).size(), 0) << "a failed open must not write";

    EXPECT_EQ(errorOf([&] { Database::open("Data Source=" + path("good.mdb") + ";Mode=Share Deny None;"); }),
              ErrorKind::BadConnectionText);

    // The right password still opens after the failures; a missing table is an SQL error.
    auto db = Database::open(conn("good.mdb"));
    EXPECT_EQ(db->scalar("SELECT Name FROM tbl_People").toString(), "Ali");
    EXPECT_EQ(errorOf([&] { db->scalar("SELECT * FROM tbl_Shamsi"); }), ErrorKind::Sql);
}

TEST_F(Database_, TheFileIsUnreadableWithoutItsKey)
{
    make("secret.mdb", "CREATE TABLE t(x TEXT); INSERT INTO t VALUES('findme-plaintext');");
    Database::closeAll();
    QFile f(path("secret.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_FALSE(raw.contains("findme-plaintext"));
    EXPECT_FALSE(raw.startsWith("SQLite format 3"));
}

TEST_F(Database_, OneSharedConnectionPerFileAndTheRollbackJournal)
{
    make("a.mdb", kPeople);
    auto a = Database::open(conn("a.mdb"));
    // Another spelling of the same file reaches the same connection.
    auto b = Database::open(connectionText(dir.path() + "/./a.mdb", "s3cret;\"key'"));
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(Database::openSeparate(conn("a.mdb")).get(), a.get());
    EXPECT_EQ(a->scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_LE(a->scalar("PRAGMA cache_size").toLongLong(), -65536);
    // Once open, another password for the same file is still refused.
    EXPECT_EQ(errorOf([&] { Database::open(conn("a.mdb", "other")); }), ErrorKind::WrongPassword);
    // Creating over an existing file is refused.
    EXPECT_EQ(errorOf([&] { Database::create(conn("a.mdb")); }), ErrorKind::WriteFailed);
}

TEST_F(Database_, ALockHeldTooLongIsReportedAsBusy)
{
    auto db = make("busy.mdb", kPeople);
    Recordset rs;
    rs.open(conn("busy.mdb"), "SELECT * FROM tbl_People");
    auto other = Database::openSeparate(conn("busy.mdb"));
    other->executeScript("BEGIN EXCLUSIVE");
    db->setBusyTimeout(50);
    EXPECT_EQ(errorOf([&] { db->scalar("SELECT count(*) FROM tbl_People"); }), ErrorKind::Busy);
    rs.setValue("Name", "Ali2");
    EXPECT_EQ(errorOf([&] { rs.update(); }), ErrorKind::Busy);
    EXPECT_EQ(rs.editMode(), EditMode::InProgress);
    other->executeScript("COMMIT");
    rs.update();
    EXPECT_EQ(db->scalar("SELECT Name FROM tbl_People").toString(), "Ali2");
}

TEST_F(Database_, TheFirstOpenWaitsForALockHeldElsewhere)
{
    // Another PC writes the file while this one starts: its first read waits for
    // the write lock instead of failing, and sees what was committed.
    make("busy.mdb", kPeople);
    auto other = Database::openSeparate(conn("busy.mdb"));
    Database::closeAll();
    other->executeScript("BEGIN EXCLUSIVE; UPDATE tbl_People SET Name = 'Reza';");
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        other->executeScript("COMMIT");
    });
    std::shared_ptr<Database> db;
    EXPECT_NO_THROW(db = Database::open(conn("busy.mdb")));
    writer.join();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->scalar("SELECT Name FROM tbl_People").toString(), "Reza");
}

TEST_F(Database_, FoldMakesTheSpellingsOneInCppAndSql)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"علي", "علی"},                 // Arabic yeh
        {"كاظم", "کاظم"},               // Arabic kaf
        {"۰۹۱۲-٣٤٥", "0912-345"},       // Persian and Arabic-Indic digits
        {"می\u200Cخواهم", "میخواهم"},   // ZWNJ dropped
        {"Ali 12", "Ali 12"},
        {"", ""},
    };
    auto db = make("f.mdb", "CREATE TABLE t(x TEXT);");
    for (const Case& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(fold(in), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(db->scalar("SELECT fold(?)", {in}).toString(), QString::fromUtf8(c.out)) << c.in;
    }
    EXPECT_FALSE(db->scalar("SELECT fold(NULL)").isValid());

    // Applied to both sides, a search typed with Persian letters finds Arabic-lettered text.
    db->execute("INSERT INTO t VALUES(?)", {QString::fromUtf8("مهندس علي كريمي ۱۲")});
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE fold(x) LIKE '%' || fold(?) || '%'",
                         {QString::fromUtf8("علی کریمی 12")})
                  .toInt(),
              1);
}

TEST_F(Database_, HoldsAsksForEachLetterAnywhereInTheTextsFolding)
{
    auto db = make("h.mdb", "CREATE TABLE t(x TEXT);");
    struct Case {
        const char* text;
        const char* letters;
        int held;
    };
    const Case cases[] = {
        {"رضا کریمی", "یض", 1},   // anywhere, in any order
        {"رضا کریمی", "ضژ", 0},   // one missing is enough
        {"علي", "ی", 1},          // Arabic yeh folds to Persian yeh
        {"علی", "ي", 0},          // and no folding holds an Arabic yeh
        {"(۰۹۱۲) ٣4", "2431", 1}, // Persian, Arabic-Indic and ASCII digits alike
        {"۰۹۱۲", "5", 0},
        {"a€b", "€", 1},          // three bytes
        {"a😀b", "😀", 1},        // a character of two UTF-16 units
        {"Ali", "a", 0},          // no case: the search passes it no letter LIKE compares apart from its case
        {"", "ض", 0},
        {"ض", "", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db->scalar("SELECT holds(?, ?)", {QString::fromUtf8(c.text), QString::fromUtf8(c.letters)}).toInt(),
                  c.held)
            << c.text << " / " << c.letters;
    // Past the 64 letters a statement's table keeps, each further one is looked for alone.
    const QString many = QString(64, QChar(0x0627)) + QChar(0x0636);
    EXPECT_EQ(db->scalar("SELECT holds(?, ?)", {QString::fromUtf8("ضا"), many}).toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT holds(?, ?)", {QString::fromUtf8("اب"), many}).toInt(), 0);
    EXPECT_FALSE(db->scalar("SELECT holds(NULL, 'a')").isValid());
    EXPECT_FALSE(db->scalar("SELECT holds('a', NULL)").isValid());
    EXPECT_EQ(db->scalar("SELECT holds(1205, '0')").toInt(), 1);
}

TEST_F(Database_, LeftAndLikeBehaveAsTheOldEngine)
{
    auto db = make("l.mdb", "CREATE TABLE t(x TEXT); INSERT INTO t VALUES('Tehran'),('tehran-2'),('Qom');");
    EXPECT_EQ(db->scalar("SELECT Left(?, 3)", {QString::fromUtf8("تهران")}).toString(), QString::fromUtf8("تهر"));
    EXPECT_EQ(db->scalar("SELECT Left('ab', 5)").toString(), "ab");
    EXPECT_EQ(db->scalar("SELECT 'Left(' || LEFT ('xyz', 1) -- Left(").toString(), "Left(x");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t AS a LEFT JOIN t AS b ON a.x = b.x").toInt(), 3);
    EXPECT_EQ(db->scalar("SELECT Left('ab', 0)").toString(), "");
    EXPECT_FALSE(db->scalar("SELECT Left(NULL, 2)").isValid());
    EXPECT_EQ(db->scalar("SELECT Left(12345, 2)").toString(), "12");
    EXPECT_EQ(errorOf([&] { db->scalar("SELECT Left('ab', -1)"); }), ErrorKind::Sql);
    // Case-insensitive for ASCII; % and _ are wildcards; an apostrophe is just a letter.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE x LIKE ?", {"TEH%"}).toInt(), 2);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE x LIKE ?", {"Q_m"}).toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE Left(x, 4) = ?", {"Tehr"}).toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE x LIKE ?", {"%'%"}).toInt(), 0);
    // The longest search text, in the widest characters, makes a pattern the engine takes.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE fold(x) LIKE '%' || fold(?) || '%'",
                         {QString(MaxSearchLength, QChar(0x4E00))})
                  .toInt(),
              0);
}

TEST_F(Database_, BackupWhileInUseCarriesTheKeyAndRestores)
{
    auto db = make("live.mdb", kPeople);
    Recordset rs;
    rs.open(conn("live.mdb"), "SELECT * FROM tbl_People");
    rs.addNew();
    rs.setValue("Name", "Reza");
    rs.update();

    // An older file under the target name is replaced only by a complete copy.
    QFile old(path("copy.CDB"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous backup");
    old.close();
    db->backupTo(path("copy.CDB"));

    EXPECT_EQ(errorOf([&] { Database::openSeparate(conn("copy.CDB", "")); }), ErrorKind::WrongPassword);
    auto copy = Database::openSeparate(conn("copy.CDB"));
    EXPECT_EQ(testsupport::joined(copy, "SELECT Name FROM tbl_People"), "Ali,Reza");
    copy.reset();

    // After a change, restoring the copy brings the old rows back under the open connection.
    db->execute("DELETE FROM tbl_People");
    db->restoreFrom(path("copy.CDB"));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_People").toInt(), 2);
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 2);

    // A file that is not a database of this key is refused and the live file stays whole.
    EXPECT_EQ(errorOf([&] { db->restoreFrom(path("missing.CDB")); }), ErrorKind::FileMissing);
    QFile junk(path("junk.CDB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a backup at all");
    junk.close();
    EXPECT_EQ(errorOf([&] { db->restoreFrom(path("junk.CDB")); }), ErrorKind::NotADatabase);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_People").toInt(), 2);
    EXPECT_EQ(errorOf([&] { db->backupTo(path("no-such-folder/x.CDB")); }), ErrorKind::WriteFailed);
    EXPECT_EQ(QDir(dir.path()).entryList({".backup-*"}, QDir::Hidden | QDir::Files).size(), 0);
}

TEST_F(Database_, NewFilesHave4KiBPagesAndOlderFilesStillOpen)
{
    auto fresh = make("new.mdb", kPeople);
    EXPECT_EQ(fresh->pageSize(), Database::NewPageSize);
    makeOldFile(path("old.mdb"), "s3cret;\"key'");
    Database::prepareKey(conn("old.mdb"));
    auto old = Database::open(conn("old.mdb"));
    EXPECT_EQ(old->pageSize(), 1024);
    EXPECT_EQ(old->scalar("SELECT Name FROM tbl_People").toString(), "Ali");
    EXPECT_EQ(errorOf([&] { Database::openSeparate(conn("old.mdb", "wrong")); }), ErrorKind::WrongPassword);

    // A backup keeps the size of its file's pages; each opens again.
    old->backupTo(path("old.CDB"));
    fresh->backupTo(path("new.CDB"));
    EXPECT_EQ(Database::openSeparate(conn("old.CDB"))->pageSize(), 1024);
    EXPECT_EQ(Database::openSeparate(conn("new.CDB"))->pageSize(), Database::NewPageSize);

    // A backup of the other page size is restored all the same, either way round.
    old->execute("INSERT INTO tbl_People(Name) VALUES ('from the old file')");
    old->backupTo(path("old.CDB"));
    fresh->restoreFrom(path("old.CDB"));
    EXPECT_EQ(testsupport::joined(fresh, "SELECT Name FROM tbl_People"), "Ali,from the old file");
    EXPECT_EQ(fresh->pageSize(), Database::NewPageSize);
    fresh->execute("DELETE FROM tbl_People WHERE ID = 1");
    fresh->backupTo(path("new.CDB"));
    old->restoreFrom(path("new.CDB"));
    EXPECT_EQ(testsupport::joined(old, "SELECT Name FROM tbl_People"), "from the old file");
    Database::closeAll();
    EXPECT_EQ(Database::open(conn("new.mdb"))->scalar("SELECT count(*) FROM tbl_People").toInt(), 1);
    EXPECT_EQ(Database::open(conn("old.mdb"))->scalar("SELECT count(*) FROM tbl_People").toInt(), 1);
    EXPECT_EQ(QDir(dir.path()).entryList({".restore-*"}, QDir::Hidden | QDir::Files).size(), 0);

    // A file of the old page size is attached to a connection of the new, and the other way round.
    auto a = Database::open(conn("new.mdb"));
    auto b = Database::open(conn("old.mdb"));
    EXPECT_EQ(a->scalar(QStringLiteral("SELECT count(*) FROM %1.tbl_People").arg(a->attach(*b))).toInt(), 1);
    EXPECT_EQ(b->scalar(QStringLiteral("SELECT count(*) FROM %1.tbl_People").arg(b->attach(*a))).toInt(), 1);
    EXPECT_EQ(a->attach(*b), a->attach(*b)) << "attached once";
}

// The program's connection to a file keeps the plain text of the pages it has
// read and checked; after another connection's commit (its page cache is then
// dropped) a page is handed out again without its check only while its bytes
// on the file are those it had, every one of them.
TEST_F(Database_, APageReadAgainAfterAnotherCommitIsCheckedAgainWhenItsBytesChanged)
{
    QStringList rows;
    for (int i = 1; i <= 3000; ++i)
        rows << QStringLiteral("(%1, '%2')").arg(i).arg(QString(60 + i % 40, u'a'));
    auto a = make("pages.mdb", "CREATE TABLE t(id INTEGER PRIMARY KEY, x TEXT); INSERT INTO t VALUES " +
                                   rows.join(u',') + u';');
    EXPECT_EQ(a->scalar("SELECT total(length(x)) FROM t").toLongLong(), 3000 * 60 + 75 * (39 * 40 / 2));
    auto other = Database::openSeparate(conn("pages.mdb"));
    other->execute("UPDATE t SET x = 'changed' WHERE id % 500 = 0");
    // The pages the other connection wrote are read as they are now, the rest as they were.
    EXPECT_EQ(a->scalar("SELECT count(*) FROM t WHERE x = 'changed'").toInt(), 6);
    EXPECT_EQ(a->scalar("SELECT total(length(x)) FROM t WHERE x <> 'changed'").toLongLong(),
              other->scalar("SELECT total(length(x)) FROM t WHERE x <> 'changed'").toLongLong());

    // One byte of a page's body changed on the file, its end (where its check
    // lies) left as it was: after the next commit elsewhere, reading it fails.
    const qint64 pageSize = a->pageSize();
    const qint64 page = QFileInfo(path("pages.mdb")).size() / pageSize - 1; // the last page (from 0), one of t's
    {
        QFile f(path("pages.mdb"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(page * pageSize + 200));
        char c = 0;
        ASSERT_TRUE(f.getChar(&c));
        ASSERT_TRUE(f.seek(page * pageSize + 200));
        ASSERT_TRUE(f.putChar(char(c ^ 0x20)));
    }
    other->execute("CREATE TABLE elsewhere(x)");
    EXPECT_NE(errorOf([&] { a->scalar("SELECT total(length(x)) FROM t"); }), ErrorKind::Usage);

    // A connection whose key is set again reads nothing it read under the key before.
    auto b = make("keyed.mdb", kPeople);
    EXPECT_EQ(b->scalar("SELECT Name FROM tbl_People").toString(), "Ali");
    ASSERT_EQ(sqlite3_key(b->handle(), "wrong", 5), SQLITE_OK);
    Database::openSeparate(conn("keyed.mdb"))->execute("CREATE TABLE elsewhere(x)");
    EXPECT_NE(errorOf([&] { b->scalar("SELECT Name FROM tbl_People"); }), ErrorKind::Usage);
}

// A restore is one write of the live connection: a reader on a connection of
// its own (another PC's), reading two tables in one transaction over and over
// while the restore runs, sees the old contents or the new, never a mix.
TEST_F(Database_, ARestoreIsSeenWholeOrNotAtAllByOtherConnections)
{
    // Both files keep one rule: tbl_Count holds the number of rows of tbl_Rows
    // and the word that every one of them holds. Enough rows for many pages.
    const auto fill = [](Database& db, int rows, const QString& word) {
        db.executeScript("CREATE TABLE tbl_Rows(ID INTEGER PRIMARY KEY, Word TEXT, Pad TEXT);"
                         "CREATE TABLE tbl_Count(N INTEGER, Word TEXT);");
        db.execute("BEGIN");
        for (int i = 0; i < rows; ++i)
            db.execute("INSERT INTO tbl_Rows(Word, Pad) VALUES(?, ?)", {word, QString(200, QChar(u'x'))});
        db.execute("INSERT INTO tbl_Count VALUES(?, ?)", {rows, word});
        db.execute("COMMIT");
    };
    auto live = make("live.mdb", "");
    fill(*live, 1500, "old");
    auto backup = Database::createSeparate(conn("new.CDB"));
    fill(*backup, 2500, "new");
    backup.reset();

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0}, mixed{0}, sawNew{0};
    std::thread reader([&] {
        auto other = Database::openSeparate(conn("live.mdb"));
        other->setBusyTimeout(60000);
        while (!stop) {
            other->execute("BEGIN");
            const int n = other->scalar("SELECT count(*) FROM tbl_Rows").toInt();
            const QString words = testsupport::joined(other, "SELECT DISTINCT Word FROM tbl_Rows");
            const int counted = other->scalar("SELECT N FROM tbl_Count").toInt();
            const QString word = other->scalar("SELECT Word FROM tbl_Count").toString();
            other->execute("COMMIT");
            if (n != counted || words != word)
                ++mixed;
            if (word == "new")
                ++sawNew;
            ++reads;
        }
    });
    while (reads < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    live->restoreFrom(path("new.CDB"), withTables({"tbl_Rows", "tbl_Count"}));
    // The reader's next transaction sees the new contents.
    for (int i = 0; i < 1000 && sawNew == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stop = true;
    reader.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_GT(sawNew, 0);
    EXPECT_EQ(live->scalar("SELECT N FROM tbl_Count").toInt(), 2500);
    EXPECT_FALSE(QFile::exists(path("live.mdb-journal"))) << "no journal is left to be replayed";
}

// What a restore refuses leaves the live file as it was; a backup never
// replaces a database that is open.
TEST_F(Database_, RestoreChecksTheFileAndBackupSparesOpenDatabases)
{
    auto live = make("live.mdb", kPeople);
    live->execute("INSERT INTO tbl_People(Name) VALUES('Reza')");
    make("other.mdb", "CREATE TABLE tbl_Other(x);");
    live->backupTo(path("good.CDB"));
    // Cut in the middle of its pages: the file of a copy that was broken off.
    QFile::copy(path("good.CDB"), path("cut.CDB"));
    {
        QFile f(path("cut.CDB"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 2 + 100));
    }
    Database::open(conn("other.mdb"))->backupTo(path("wrong-kind.CDB"));
    make("other-key.mdb", kPeople, "another key")->backupTo(path("other-key.CDB"));

    const std::pair<const char*, ErrorKind> refused[] = {
        {"cut.CDB", ErrorKind::NotADatabase},
        {"wrong-kind.CDB", ErrorKind::NotADatabase},
        {"other-key.CDB", ErrorKind::WrongPassword},
        {"live.mdb", ErrorKind::Usage},
    };
    for (const auto& [file, kind] : refused) {
        EXPECT_EQ(errorOf([&] { live->restoreFrom(path(file), withTables({"tbl_People"})); }), kind) << file;
        EXPECT_EQ(testsupport::joined(live, "SELECT Name FROM tbl_People"), "Ali,Reza") << file;
    }

    // The same with its tables: restored.
    live->execute("DELETE FROM tbl_People");
    live->restoreFrom(path("good.CDB"), withTables({"tbl_People"}));
    EXPECT_EQ(live->scalar("SELECT count(*) FROM tbl_People").toInt(), 2);

    // Neither this file nor another open one is a backup's target.
    const qint64 before = QFileInfo(path("other.mdb")).size();
    for (const char* target : {"live.mdb", "other.mdb"})
        EXPECT_EQ(errorOf([&] { live->backupTo(path(target)); }), ErrorKind::Usage) << target;
    auto separate = Database::openSeparate(conn("good.CDB"));
    EXPECT_EQ(errorOf([&] { separate->backupTo(path("good.CDB")); }), ErrorKind::Usage) << "its own file";
    EXPECT_EQ(Database::open(conn("other.mdb"))->scalar("SELECT count(*) FROM sqlite_master").toInt(), 1);
    EXPECT_EQ(QFileInfo(path("other.mdb")).size(), before);
}

// The temporary copies of a backup or a restore are readable by their owner
// only while they exist; what a killed process left of them goes at the next
// start, and nothing else of the folder does.
TEST_F(Database_, TemporaryCopiesAreTheOwnersOnlyAndLeftoversAreRemoved)
{
    const mode_t mask = umask(022);
    auto fresh = make("new.mdb", kPeople);
    makeOldFile(path("old.mdb"), "s3cret;\"key'");
    Database::open(conn("old.mdb"))->backupTo(path("old.CDB"));
    QFile::setPermissions(path("old.CDB"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    // A backup of the other page size is converted beside the database first.
    QStringList seen;
    fresh->restoreFrom(path("old.CDB"), [&](Database&) {
        for (const QFileInfo& f : QDir(dir.path()).entryInfoList({".restore-*"}, QDir::Hidden | QDir::Files)) {
            seen << f.fileName();
            EXPECT_EQ(modeOf(f.filePath()), 0600) << f.fileName().toStdString();
        }
    });
    EXPECT_GE(seen.size(), 2) << "the copy and the converted file were looked at";
    EXPECT_EQ(QDir(dir.path()).entryList({".restore-*"}, QDir::Hidden | QDir::Files), QStringList());
    fresh->backupTo(path("new.CDB"));
    EXPECT_EQ(modeOf(path("new.CDB")), 0600);
    umask(mask);

    const QStringList left = {".restore-a1B2c3", ".restore-a1B2c3-journal", ".backup-Zz9yX8", ".backup-Zz9yX8-journal"};
    const QStringList kept = {".restore-", ".backup-toolongname", "restore-a1B2c3", "x.backup-a1B2c3", "new.mdb", "new.CDB"};
    for (const QString& name : left + kept) {
        QFile f(path(name));
        if (!f.exists()) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        }
    }
    EXPECT_EQ(removeLeftoverCopies(dir.path()), left.size());
    for (const QString& name : left)
        EXPECT_FALSE(QFile::exists(path(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(path(name))) << name.toStdString();
}

// A backup into a folder of the user's choice, killed while it waits for the
// file, leaves its copy there; the sweep of the folder it was given for its
// record finds and removes it, and nothing else of that folder.
TEST_F(Database_, AKilledBackupIntoAChosenFolderIsSweptThroughItsRecord)
{
    make("phone.mdb", kPeople, QString());
    testsupport::TempDir chosen, backups;
    QFile mine(chosen.file("mine.txt"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    // The backup, in a process of its own, opens the file and then waits for
    // the lock that this one takes meanwhile.
    auto wait = [](const QString& file) {
        for (int i = 0; i < 200 && !QFile::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    const pid_t child = fork();
    if (child == 0) {
        try {
            auto db = Database::openSeparate(conn("phone.mdb", QString()));
            QFile(path("opened")).open(QIODevice::WriteOnly);
            wait(path("locked"));
            db->backupTo(chosen.file("c.CDB"), backups.path());
        } catch (...) {
        }
        _exit(0);
    }
    ASSERT_GT(child, 0);
    wait(path("opened"));
    auto holder = Database::openSeparate(conn("phone.mdb", QString()));
    holder->executeScript("BEGIN EXCLUSIVE");
    QFile(path("locked")).open(QIODevice::WriteOnly);
    auto copies = [&] { return QDir(chosen.path()).entryList({".backup-*"}, QDir::Hidden | QDir::Files); };
    for (int i = 0; i < 200 && copies().isEmpty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    holder->executeScript("ROLLBACK");
    ASSERT_EQ(copies().size(), 1) << "the backup was under way";
    EXPECT_EQ(modeOf(chosen.file(copies().first())), 0600);

    EXPECT_EQ(removeLeftoverCopies(backups.path()), 1);
    EXPECT_EQ(QDir(chosen.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"mine.txt"});
    EXPECT_EQ(QDir(backups.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A backup that ends leaves neither its copy nor its record.
    Database::open(conn("phone.mdb", QString()))->backupTo(chosen.file("c.CDB"), backups.path());
    EXPECT_EQ(QDir(chosen.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"c.CDB", "mine.txt"}));
    EXPECT_EQ(QDir(backups.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A backup of the other page size larger than a connection's page cache (64
// MiB: the copy's pages go to the file before its end) is restored, and
// exported unencrypted, whole.
TEST_F(Database_, ALargeBackupOfTheOtherPageSizeIsRestoredWhole)
{
    makeOldFile(path("big.CDB"), "s3cret;\"key'");
    {
        auto old = Database::openSeparate(conn("big.CDB"));
        old->executeScript("BEGIN");
        for (int i = 0; i < 3600; ++i)
            old->execute("INSERT INTO tbl_People(Name) VALUES (?)", {QString(20000, QChar(u'a' + i % 26))});
        old->executeScript("COMMIT");
    }
    auto fresh = make("new.mdb", kPeople);
    fresh->restoreFrom(path("big.CDB"));
    EXPECT_EQ(fresh->scalar("SELECT count(*) FROM tbl_People").toInt(), 3601);
    EXPECT_EQ(fresh->scalar("SELECT total(length(Name)) FROM tbl_People").toLongLong(), 3600 * 20000 + 3);
    fresh->exportTo(path("plain.db"));
    auto plain = Database::openSeparate(connectionText(path("plain.db"), QString()));
    EXPECT_EQ(plain->pageSize(), 0);
    EXPECT_EQ(plain->scalar("SELECT count(*) FROM tbl_People").toInt(), 3601);
}
