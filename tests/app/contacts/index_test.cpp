// The search index when the contacts file is opened: a file whose index
// another tool changed gets it built again, triggers on the program's tables
// that are not the program's own go, and of two PCs that find the index
// missing at once only one builds it, and the other waits for it.
#include "app/contacts/contact_index.h"
#include "support/rows.h"
#include "app/contacts/contact_search.h"
#include "app/database_schema.h"
#include "contacts_fixture.h"
#include "platform/forms/progressbar.h"

#include <QStringList>

#include <atomic>
#include <chrono>
#include <future>

using namespace contacts;
using contactstest::ContactsTest;

namespace {

class Index : public ContactsTest {
protected:
    // The names the letter search finds through the index.
    QStringList foundThroughIndex(const QString& text)
    {
        const Statement s = searchStatement(SearchMode::Letter, text, 0, {}, true);
        EXPECT_TRUE(s.sql.contains(FindTable));
        auto db = plat::data::Database::open(modMain.Con_Phone);
        const QString sql = QStringLiteral("SELECT FName FROM tbl_Contacts WHERE ID IN (SELECT ID FROM (%1))");
        const QString all = testsupport::joined(db, sql.arg(s.sql), s.params);
        return all.isEmpty() ? QStringList() : all.split(',');
    }

    static QStringList& warnings()
    {
        static QStringList w;
        return w;
    }
    static void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            warnings() << text;
    }
};

} // namespace

TEST_F(Index, AnIndexAnotherToolChangedIsBuiltAgainAndForeignTriggersGoWhenTheFileIsOpened)
{
    addContact({{"FName", "Kaveh"}});
    {
        auto other = plat::data::Database::openSeparate(modMain.Con_Phone);
        for (const plat::data::SchemaObject& o : searchIndexObjects())
            if (o.type == "trigger")
                other->executeScript("DROP TRIGGER " + o.name);
        other->executeScript("CREATE TRIGGER trg_Other AFTER INSERT ON tbl_User BEGIN DELETE FROM tbl_Group; END;"
                             "CREATE TRIGGER \"trg \"\"Quoted\"\"\" AFTER DELETE ON TBL_CONTACTS BEGIN SELECT 1; END;"
                             "CREATE TABLE tbl_Mine (x);"
                             "CREATE TRIGGER trg_Mine AFTER INSERT ON tbl_Mine BEGIN SELECT 1; END;");
    }
    EXPECT_FALSE(searchIndexReady(*folder.phone())) << "the version row alone does not make an index";

    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    plat::forms::XPProgressBar bar;
    buildSearchIndexShowing(modMain.Con_Phone, &bar);
    qInstallMessageHandler(previous);

    EXPECT_TRUE(searchIndexReady(*folder.phone()));
    auto triggers = [&] {
        return testsupport::joined(folder.phone(), "SELECT name FROM sqlite_master "
                                                   "WHERE type = 'trigger' AND name NOT LIKE 'trg\\_tbl\\_Contacts\\_%' ESCAPE '\\' "
                                                   "ORDER BY name");
    };
    EXPECT_EQ(triggers(), "trg_Mine") << "a trigger on another tool's own table stays";
    EXPECT_EQ(warnings().filter("trg_Other").size(), 1) << warnings().join('\n').toStdString();
    EXPECT_EQ(warnings().filter("trg \"Quoted\"").size(), 1) << warnings().join('\n').toStdString();

    // Contacts written from now on are found through the index, as the older ones.
    addContact({{"FName", "Kamran"}});
    addGroup("g");
    folder.phone()->execute("INSERT INTO tbl_User (U_Name) VALUES ('x')");
    EXPECT_EQ(folder.phone()->scalar("SELECT count(*) FROM tbl_Group").toInt(), 1) << "the dropped trigger does not run";
    EXPECT_EQ(foundThroughIndex("ka"), (QStringList{"Kaveh", "Kamran"}));
}

// A file (or a backup) an earlier version wrote holds that version's index:
// it is the program's own, so a backup of it may be restored, and when the
// file is opened it goes whole and is built again, without a word of foreign
// objects in the log.
TEST_F(Index, AnEarlierVersionsIndexIsBuiltAgainInItsNewForm)
{
    addContact({{"FName", "Kaveh"}});
    removeSearchIndex(*folder.phone());
    makeEarlierSearchIndex(*folder.phone());
    folder.phone()->executeScript("CREATE TABLE tbl_Search_Index (Version INTEGER); INSERT INTO tbl_Search_Index VALUES (3);");
    EXPECT_TRUE(plat::data::foreignObjects(*folder.phone(), schema::ownObjects(schema::File::Contacts)).empty());
    EXPECT_FALSE(searchIndexReady(*folder.phone()));

    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    plat::forms::XPProgressBar bar;
    buildSearchIndexShowing(modMain.Con_Phone, &bar);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
    EXPECT_TRUE(searchIndexReady(*folder.phone()));
    addContact({{"FName", "Kamran"}});
    EXPECT_EQ(foundThroughIndex("ka"), (QStringList{"Kaveh", "Kamran"}));
}

TEST_F(Index, OfTwoPcsThatFindTheIndexMissingOnlyTheFirstToHoldTheLockBuildsIt)
{
    addContact({{"FName", "Kaveh"}});
    folder.phone()->execute("DELETE FROM tbl_Search_Index");
    auto first = plat::data::Database::openSeparate(modMain.Con_Phone);
    auto second = plat::data::Database::openSeparate(modMain.Con_Phone);
    ASSERT_FALSE(searchIndexReady(*second));

    // The second PC has seen the index missing; the first builds it meanwhile.
    bool firstBuilt = false;
    QList<int> secondProgress;
    const bool secondBuilt = ensureSearchIndex(*second, [&](const BuildProgress& p) {
        if (secondProgress.isEmpty())
            firstBuilt = ensureSearchIndex(*first);
        secondProgress << p.permille;
    });
    EXPECT_TRUE(firstBuilt);
    EXPECT_FALSE(secondBuilt) << "the second PC does not build it again";
    ASSERT_FALSE(secondProgress.isEmpty());
    EXPECT_EQ(secondProgress.count(0), secondProgress.size()) << "the second PC built nothing";
    EXPECT_TRUE(searchIndexReady(*folder.phone()));
    EXPECT_EQ(foundThroughIndex("kav"), QStringList{"Kaveh"});
}

TEST_F(Index, APcThatLosesTheRaceToBuildTheIndexWaitsForTheWinnersAndUsesIt)
{
    {
        auto db = folder.phone();
        removeSearchIndex(*db);
        db->executeScript("BEGIN");
        for (int i = 0; i < 20000; ++i)
            db->execute("INSERT INTO tbl_Contacts (FName, Full_Name) VALUES (?, ?)",
                        {QStringLiteral("Kaveh%1").arg(i), QStringLiteral("Kaveh%1").arg(i)});
        db->executeScript("COMMIT");
    }
    auto first = plat::data::Database::openSeparate(modMain.Con_Phone);
    auto second = plat::data::Database::openSeparate(modMain.Con_Phone);

    // The first PC takes the file's lock and builds; the second finds the
    // index missing meanwhile and sets out to build it too.
    std::atomic<bool> firstHoldsTheLock{false};
    auto firstBuilt = std::async(std::launch::async, [&] {
        return ensureSearchIndex(*first, [&](const BuildProgress& p) {
            if (p.stage != BuildProgress::Stage::Starting)
                firstHoldsTheLock = true;
        });
    });
    while (!firstHoldsTheLock && firstBuilt.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    }
    ASSERT_TRUE(firstHoldsTheLock) << "the race was not run: the first build ended before it was seen";
    QList<int> secondProgress;
    bool secondBuilt = true;
    EXPECT_NO_THROW(secondBuilt = ensureSearchIndex(*second, [&](const BuildProgress& p) { secondProgress << p.permille; }));
    EXPECT_TRUE(firstBuilt.get());
    EXPECT_FALSE(secondBuilt) << "the second PC uses the first's index";
    EXPECT_EQ(secondProgress.count(0), secondProgress.size()) << "the second PC built nothing";
    EXPECT_TRUE(searchIndexReady(*second));
    EXPECT_EQ(foundThroughIndex("kaveh19999"), QStringList{"Kaveh19999"});
}
