// Super-journals left by a killed commit across two files.
#include "../fixture.h"

#include "platform/data/storage/super_journal.h"

#include <QFile>
#include <QFileInfo>

using namespace plat::data;

namespace {

// Adds to the data-test fixture a helper that puts raw bytes into a file of the test's directory.
class SuperJournal : public datatest::DataTest {
protected:
    // Replaces any earlier file of that name. The ASSERT only returns from this helper, so the
    // test goes on after a failed open.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

} // namespace

TEST_F(SuperJournal, OnlyTheFilesOwnOrphansAreRemoved)
{
    make("p.mdb", "CREATE TABLE t(x)");
    make("other.mdb", "CREATE TABLE t(x)");
    Database::closeAll();
    // A super-journal's body lists journal paths, each ended by a NUL. Neither p.mdb-journal nor
    // s.mdb-journal exists on disk here.
    const QByteArray gone = QFile::encodeName(path("p.mdb-journal")) + '\0' + QFile::encodeName(path("s.mdb-journal")) + '\0';
    write("still-there.mdb-journal", "journal");
    struct Case {
        const char* name;
        QByteArray content;
        bool removed;
    };
    // The first two cases are p.mdb's orphans. The others keep a listed journal alive, belong to
    // other.mdb, or don't match p.mdb's "-mj" plus hex name.
    const Case cases[] = {
        {"p.mdb-mj1A2B3C9D4", gone, true},                                     // every journal it lists is gone
        {"p.mdb-mj00000090F", "", true},                                       // killed while it was written
        {"p.mdb-mjABCDEF9AB", gone + QFile::encodeName(path("still-there.mdb-journal")) + '\0', false},
        {"other.mdb-mj1A2B3C9D4", gone, false},                                // another file's
        {"p.mdb-mjnothex", gone, false},                                       // not a super-journal's name
        {"p.mdb-journal-mj1A2B3C9D4", gone, false},
    };
    for (const Case& c : cases)
        write(c.name, c.content);
    // The return value counts the files removed: the two orphans only.
    EXPECT_EQ(removeOrphanedSuperJournals(conn("p.mdb")), 2);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(path(c.name)), !c.removed) << c.name;
    // The journal named by the kept super-journal is left as it is.
    EXPECT_TRUE(QFileInfo::exists(path("still-there.mdb-journal")));
    EXPECT_TRUE(QFileInfo::exists(path("p.mdb")));
    // The file's write lock is given back.
    Database::open(conn("p.mdb"))->execute("INSERT INTO t VALUES (1)");
}
