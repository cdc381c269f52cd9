#include "../fixture.h"
#include "support/rows.h"

#include "platform/data/storage/db_error.h"
#include "platform/data/storage/recordset.h"
#include "platform/data/storage/transaction.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

using namespace plat::data;
using datatest::errorOf;

namespace {

// The reminder pair: its definition in the contacts file, its state in the settings file.
class Transaction_ : public datatest::DataTest {
protected:
    void SetUp() override
    {
        local = make("phone.mdb",
                     "CREATE TABLE tbl_Reminder(ID INTEGER PRIMARY KEY AUTOINCREMENT, Subject TEXT, State TEXT,"
                     " R_Complete TEXT);"
                     "INSERT INTO tbl_Reminder(Subject, State, R_Complete) VALUES ('old', 'ON', '0');",
                     "phone-key");
        setting = make("setting.mdb",
                       "CREATE TABLE tbl_Reminder(ID INTEGER PRIMARY KEY, State TEXT, R_Complete TEXT);"
                       "INSERT INTO tbl_Reminder VALUES (1, 'ON', '0');"
                       "CREATE TABLE tbl_Setting(ID INTEGER PRIMARY KEY AUTOINCREMENT, Auto_Lock BOOLEAN);",
                       "setting-key");
        conLocal = conn("phone.mdb", "phone-key");
        conSetting = conn("setting.mdb", "setting-key");
    }
    QString rows(const std::shared_ptr<Database>& db)
    {
        return testsupport::joined(db, "SELECT ID || ':' || State || ':' || R_Complete FROM tbl_Reminder", {}, " ");
    }
    std::shared_ptr<Database> local, setting;
    QString conLocal, conSetting;
};

} // namespace

TEST_F(Transaction_, ANewReminderPairLandsInBothFilesAtOnce)
{
    Recordset def, state;
    def.open(conLocal, "SELECT * FROM tbl_Reminder WHERE ID = ?", {0});
    state.open(conSetting, "SELECT * FROM tbl_Reminder WHERE ID = ?", {0});
    def.addNew();
    state.addNew();
    def.setValue("Subject", "call");
    def.setValue("State", "ON");
    def.setValue("R_Complete", "0");
    state.setValue("State", "ON");
    state.setValue("R_Complete", "0");

    Transaction tx({conLocal, conSetting});
    def.update();
    state.setValue("ID", def.value("ID"));
    state.update();
    // Not visible to anyone else before the commit.
    EXPECT_EQ(Database::openSeparate(conSetting)->scalar("SELECT count(*) FROM tbl_Reminder").toInt(), 1);
    tx.commit();

    EXPECT_EQ(def.value("ID").toInt(), 2);
    EXPECT_EQ(rows(local), "1:ON:0 2:ON:0");
    EXPECT_EQ(rows(setting), "1:ON:0 2:ON:0");
    EXPECT_FALSE(tx.isActive());
    // The settings file stays attached to the contacts file's connection: the next
    // pair of writes attaches nothing again.
    auto attachedFiles = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(local->handle(), "PRAGMA database_list", -1, &st, nullptr);
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++n;
        sqlite3_finalize(st);
        return n - 1; // main
    };
    EXPECT_EQ(attachedFiles(), 1);
    {
        Transaction again({conLocal, conSetting});
        state.setValue("State", "OFF");
        state.update();
        again.commit();
    }
    EXPECT_EQ(attachedFiles(), 1);
    EXPECT_EQ(rows(setting), "1:ON:0 2:OFF:0");
}

TEST_F(Transaction_, WhenTheSecondWriteFailsNeitherRowChangesAndTheEditsAreKept)
{
    Recordset def, state;
    def.open(conLocal, "SELECT * FROM tbl_Reminder WHERE ID = ?", {0});
    state.open(conSetting, "SELECT * FROM tbl_Reminder WHERE ID = ?", {0});
    def.addNew();
    state.addNew();
    def.setValue("Subject", "call");
    state.setValue("State", "ON");
    state.setValue("R_Complete", "0");
    // A stray state row already holds the ID the definition will get.
    setting->execute("INSERT INTO tbl_Reminder VALUES (2, 'OFF', 'x')");
    const QString localBefore = rows(local), settingBefore = rows(setting);
    {
        Transaction tx({conLocal, conSetting});
        def.update();
        state.setValue("ID", def.value("ID"));
        EXPECT_EQ(errorOf([&] { state.update(); }), ErrorKind::WriteFailed);
    } // not committed: rolled back
    EXPECT_EQ(rows(local), localBefore);
    EXPECT_EQ(rows(setting), settingBefore);
    EXPECT_EQ(local->scalar("SELECT count(*) FROM tbl_Reminder").toInt(), 1);
    // The definition is a pending new row again, with what the user typed.
    EXPECT_EQ(def.editMode(), EditMode::Add);
    EXPECT_FALSE(def.value("ID").isValid());
    EXPECT_EQ(def.value("Subject").toString(), "call");

    // Once the obstacle is gone, the same save goes through.
    setting->execute("DELETE FROM tbl_Reminder WHERE ID = 2");
    Transaction tx({conLocal, conSetting});
    def.update();
    state.setValue("ID", def.value("ID"));
    state.update();
    tx.commit();
    EXPECT_EQ(rows(setting), "1:ON:0 2:ON:0");
}

TEST_F(Transaction_, AConflictOnAnEditRollsBackBothFiles)
{
    Recordset def, state;
    def.open(conLocal, "SELECT * FROM tbl_Reminder WHERE ID = ?", {1});
    state.open(conSetting, "SELECT * FROM tbl_Reminder WHERE ID = ?", {1});
    // The reminder fires meanwhile: another connection writes the state row.
    EXPECT_EQ(Database::openSeparate(conSetting)->execute("UPDATE tbl_Reminder SET R_Complete = '1402/05/17' WHERE ID = 1"), 1);
    EXPECT_EQ(setting->scalar("SELECT R_Complete FROM tbl_Reminder").toString(), "1402/05/17");
    EXPECT_EQ(state.value("R_Complete").toString(), "0");
    def.setValue("R_Complete", "0");
    def.setValue("Subject", "new text");
    state.setValue("R_Complete", "0");
    Transaction tx({conLocal, conSetting});
    def.update();
    EXPECT_EQ(errorOf([&] { state.update(); }), ErrorKind::RowChanged);
    tx.rollback();
    EXPECT_EQ(local->scalar("SELECT Subject FROM tbl_Reminder WHERE ID = 1").toString(), "old");
    EXPECT_EQ(def.value("Subject").toString(), "new text");
    EXPECT_EQ(def.editMode(), EditMode::InProgress);

    // Deleting the pair and rolling back gives both rows back, in files and record sets.
    def.cancelUpdate();
    state.requery();
    Transaction del({conLocal, conSetting});
    def.deleteRow();
    state.deleteRow();
    del.rollback();
    EXPECT_EQ(def.recordCount(), 1);
    EXPECT_EQ(state.recordCount(), 1);
    EXPECT_EQ(local->scalar("SELECT count(*) FROM tbl_Reminder").toInt(), 1);
    EXPECT_EQ(setting->scalar("SELECT count(*) FROM tbl_Reminder").toInt(), 1);
}

TEST_F(Transaction_, OneTransactionPerFileAndNoWritingAroundIt)
{
    Transaction tx({conLocal, conSetting});
    EXPECT_EQ(errorOf([&] { Transaction again({conSetting}); }), ErrorKind::Usage);
    EXPECT_EQ(errorOf([&] { setting->execute("DELETE FROM tbl_Reminder"); }), ErrorKind::Usage);
    EXPECT_EQ(errorOf([&] { Transaction bad({conn("phone.mdb", "wrong")}); }), ErrorKind::WrongPassword);
    tx.commit();
    EXPECT_EQ(errorOf([&] { tx.commit(); }), ErrorKind::Usage);
    // On one file alone, UpdateBatch and a later update share the transaction.
    Recordset def;
    def.open(conLocal, "SELECT * FROM tbl_Reminder");
    {
        Transaction one({conLocal});
        def.setValue("State", "OFF");
        def.updateBatch();
    }
    EXPECT_EQ(rows(local), "1:ON:0");
    EXPECT_EQ(def.value("State").toString(), "OFF") << "the edit is pending again";
}

TEST_F(Transaction_, AConnectionOfItsOwnHoldsItsWritesUntilTheCommit)
{
    // Another PC writing the same file.
    auto other = Database::openSeparate(conLocal);
    {
        Transaction tx(std::vector<std::shared_ptr<Database>>{other});
        other->execute("UPDATE tbl_Reminder SET State = 'OFF' WHERE ID = 1");
        EXPECT_EQ(rows(local), "1:ON:0") << "not seen before the commit";
    }
    EXPECT_EQ(rows(local), "1:ON:0") << "rolled back";
    Transaction tx(std::vector<std::shared_ptr<Database>>{other});
    other->execute("UPDATE tbl_Reminder SET State = 'OFF' WHERE ID = 1");
    tx.commit();
    EXPECT_EQ(rows(local), "1:OFF:0");
}

// A file whose schema is judged before each write: a record set's save outside
// a transaction waits for another connection's short write, as a save of a
// file without a judge does, instead of failing at once (its judge's read must
// come after the write lock, not before it).
TEST_F(Transaction_, ASaveOfAJudgedFileWaitsForAnotherConnectionsWrite)
{
    int judged = 0;
    local->setSchemaJudge({[&judged](Database&) { ++judged; }, {}});
    Recordset rs;
    rs.open(conLocal, "SELECT * FROM tbl_Reminder");
    auto other = Database::openSeparate(conLocal);
    for (int round = 0; round < 3; ++round) {
        other->executeScript("BEGIN IMMEDIATE; INSERT INTO tbl_Reminder(Subject) VALUES ('other')");
        std::thread release([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            other->executeScript("COMMIT");
        });
        rs.addNew();
        rs.setValue("Subject", QStringLiteral("mine %1").arg(round));
        EXPECT_NO_THROW(rs.update());
        release.join();
    }
    EXPECT_EQ(local->scalar("SELECT count(*) FROM tbl_Reminder WHERE Subject LIKE 'mine%'").toInt(), 3);
    EXPECT_GE(judged, 1);
}
