// Another PC changes the shared contacts file's schema while this PC runs: a
// trigger under the name of one of the program's own with another body, a
// CHECK or a DEFAULT calling a function, on a contacts table, a message table
// and the search index's copy of the values, an index on an expression. Before
// a save, a message send, a merging step and a search, the program judges the
// changed schema again: what it can remove goes (the index with a piece of it,
// to be built again), a table of its own that is not as it writes it refuses
// the write with nothing written; nothing foreign runs, nothing is lost, and the
// program goes on.
#include "app/contacts/contact_index.h"
#include "app/contacts/contact_index_objects.h"
#include "app/contacts/contact_search.h"
#include "app/database_schema.h"
#include "app/messaging/message_store.h"
#include "app/modMain.h"
#include "contacts/contacts_fixture.h"
#include "fixture/program_folder.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/search/index_merging.h"
#include "platform/data/storage/schema_objects.h"
#include "support/another_tool.h"

#include <sqlite3.h>

#include <QFile>

#include <atomic>

#include <gtest/gtest.h>

using namespace plat::data;

namespace {

// A function of the program's connection that a file's code may call (it is
// marked harmless): each call is counted, so a test sees whether foreign code ran.
std::atomic<int> spied{0};

void spy(sqlite3_context* ctx, int, sqlite3_value**)
{
    ++spied;
    sqlite3_result_int(ctx, 1);
}

void watchWithSpy(Database& db)
{
    sqlite3_create_function_v2(db.handle(), "spy", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC, nullptr, spy, nullptr, nullptr,
                               nullptr);
}

enum class Outcome { Removed, Refused };

struct Plant {
    const char* what;
    const char* sql; // as another PC's tool writes it
    Outcome outcome;
};

// The schema text changed in place, as a tool that edits the schema table does.
#define EDIT(table, from, to)                                                                                   \
    "PRAGMA writable_schema = 1; UPDATE sqlite_master SET sql = replace(sql, '" from "', '" to "') WHERE name = '" \
    table "'; PRAGMA schema_version = 900; PRAGMA writable_schema = 0;"

const Plant kPlants[] = {
    {"a trigger under the program's name with another body",
     "DROP TRIGGER trg_tbl_Contacts_Search_Add; CREATE TRIGGER trg_tbl_Contacts_Search_Add AFTER INSERT ON "
     "tbl_Contacts BEGIN DELETE FROM tbl_Contacts WHERE ID <> new.ID; DELETE FROM tbl_Message_Receive; END;",
     Outcome::Removed},
    {"a CHECK on the contacts table", EDIT("tbl_Contacts", "FName           TEXT,", "FName TEXT CHECK (spy()),"),
     Outcome::Refused},
    {"a DEFAULT on the contacts table", EDIT("tbl_Contacts", "Picture         TEXT,", "Picture TEXT DEFAULT (spy()),"),
     Outcome::Refused},
    {"a CHECK on a message table", EDIT("tbl_Message_Receive", "Matn            TEXT,", "Matn TEXT CHECK (spy()),"),
     Outcome::Refused},
    {"a DEFAULT on a message table",
     EDIT("tbl_Message_Receive", "R_Time          TEXT,", "R_Time TEXT DEFAULT (spy()),"), Outcome::Refused},
    {"a CHECK on the index's copy of the values", EDIT("tbl_Search_Values", "\"Full_Name\"", "\"Full_Name\" CHECK (spy())"),
     Outcome::Removed},
    {"a DEFAULT on the index's copy of the values",
     EDIT("tbl_Search_Values", "\"Company\"", "\"Company\" DEFAULT (spy())"), Outcome::Removed},
    {"an index on an expression", "CREATE INDEX idx_Abs ON tbl_Message_Receive (abs(ID1) + spy());", Outcome::Removed},
};

enum class Action { Save, Send, MergingStep, Search };
const char* const kActions[] = {"a save", "a message send", "a merging step", "a search"};

class PlantedSchema : public contactstest::ContactsTest {
protected:
    void SetUp() override
    {
        ContactsTest::SetUp();
        for (int i = 0; i < 5; ++i)
            addContact({{"FName", QStringLiteral("علی %1").arg(i)}, {"Mobile", QStringLiteral("0912 000 %1").arg(i)}});
        me = {folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toLongLong(), folder.values().firstUserName};
        messaging::sendNew(messaging::messageDatabase(), me, me.id, "سلام");
        // As the program opens the file: every connection of it on the file judges its schema.
        merging = Database::openSeparate(modMain.Con_Phone);
        for (Database* db : {folder.phone().get(), merging.get()}) {
            db->setSchemaJudge(contacts::contactsSchemaJudge());
            db->judgeSchema();
            watchWithSpy(*db);
        }
        spied = 0;
    }

    void plant(const Plant& p)
    {
        auto otherPc = Database::openSeparate(modMain.Con_Phone);
        testsupport::likeAnotherTool(*otherPc);
        watchWithSpy(*otherPc);
        otherPc->executeScript(QString::fromLatin1(p.sql));
    }

    // Runs the action; false when it was refused.
    bool act(Action a)
    {
        try {
            switch (a) {
            case Action::Save: addContact({{"FName", "کاوه"}}); break;
            case Action::Send: messaging::sendNew(messaging::messageDatabase(), me, me.id, "دوباره"); break;
            case Action::MergingStep: IndexMerging::mergeStep(*merging, contacts::searchIndexFeed()); break;
            case Action::Search: {
                const bool indexed = contacts::searchIndexReady(modMain.Con_Phone);
                const contacts::Statement s = contacts::searchStatement(contacts::SearchMode::Letter, "علی", 0, {}, indexed);
                EXPECT_EQ(folder.phone()->scalar("SELECT count(*) FROM (" + s.sql + ")", s.params), QVariant(qint64(5)));
                break;
            }
            }
            return true;
        } catch (const std::exception& e) {
            refusal = QString::fromUtf8(e.what());
            return false;
        }
    }

    qint64 count(const char* table) { return folder.phone()->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong(); }

    messaging::User me;
    std::shared_ptr<Database> merging;
    QString refusal;
};

} // namespace

TEST_F(PlantedSchema, WhatAnotherPcPlantsMeanwhileIsJudgedBeforeEveryWriteAndSearchAndNeverRuns)
{
    for (const Plant& p : kPlants) {
        for (int a = 0; a < 4; ++a) {
            const auto action = Action(a);
            SCOPED_TRACE(std::string(p.what) + " before " + kActions[a]);
            // A fresh file each time: the saved one, restored as it was.
            const QString saved = folder.file("saved.mdb");
            if (!QFile::exists(saved))
                folder.phone()->backupTo(saved);
            else
                folder.phone()->restoreFrom(saved);
            plant(p);
            spied = 0;
            const qint64 contacts = count("tbl_Contacts"), messages = count("tbl_Message_Receive");

            const bool done = act(action);
            EXPECT_EQ(spied, 0) << "the planted code ran";
            if (p.outcome == Outcome::Refused) {
                EXPECT_FALSE(done);
                EXPECT_TRUE(refusal.contains("not the program's own")) << refusal.toStdString();
            } else {
                EXPECT_TRUE(done) << refusal.toStdString();
            }
            // Nothing lost: what the action adds, and nothing else changed.
            const bool wrote = done && p.outcome == Outcome::Removed;
            EXPECT_EQ(count("tbl_Contacts"), contacts + (wrote && action == Action::Save ? 1 : 0));
            EXPECT_EQ(count("tbl_Message_Receive"), messages + (wrote && action == Action::Send ? 1 : 0));
            if (p.outcome == Outcome::Removed) {
                // Judged now, and gone; what went of the index comes back, and the program goes on.
                folder.phone()->judgeSchema();
                EXPECT_EQ(foreignObjects(*folder.phone(), schema::ownObjects(schema::File::Contacts)),
                          std::vector<SchemaObject>());
                contacts::ensureSearchIndex(*folder.phone());
                EXPECT_TRUE(contacts::searchIndexReady(modMain.Con_Phone));
                EXPECT_TRUE(act(Action::Save) && act(Action::Send) && act(Action::Search)) << refusal.toStdString();
                EXPECT_EQ(spied, 0);
            } else {
                // Reading goes on.
                EXPECT_EQ(folder.phone()->scalar("SELECT count(*) FROM tbl_Contacts WHERE FName LIKE 'علی%'"),
                          QVariant(qint64(5)));
            }
        }
    }
}

// One of the program's own triggers written again by another PC's tool: in
// another layout and with a comment it is still the program's own, kept and
// run; with one word of its meaning changed it is removed before the save.
TEST_F(PlantedSchema, AnOwnTriggerWrittenAnewIsKeptByItsMeaningAlone)
{
    QString name, sql;
    for (const SchemaObject& o : contacts::searchIndexObjects())
        if (o.type == QStringLiteral("trigger") && o.name.endsWith(QStringLiteral("_Add")))
            name = o.name, sql = o.sql;
    ASSERT_TRUE(sql.contains(QStringLiteral("NOT EXISTS")));
    const QString relaid = QString(sql).replace(QStringLiteral(" BEGIN "), QStringLiteral("\nBEGIN -- queued for the index\n    "))
                               .replace(QStringLiteral(" END"), QStringLiteral("\nEND"));
    const QString changed = QString(sql).replace(QStringLiteral("NOT EXISTS"), QStringLiteral("EXISTS"));
    const QString saved = folder.file("saved.mdb");
    folder.phone()->backupTo(saved);
    for (const QString& planted : {relaid, changed}) {
        const bool own = planted == relaid;
        SCOPED_TRACE(own ? "laid out anew" : "one word changed");
        folder.phone()->restoreFrom(saved);
        const QByteArray script = QStringLiteral("DROP TRIGGER %1; %2;").arg(name, planted).toUtf8();
        plant({"", script.constData(), Outcome::Removed});

        const qlonglong id = addContact({{"FName", "کاوه"}});
        EXPECT_EQ(folder.phone()->scalar("SELECT count(*) FROM sqlite_master WHERE sql = ?", {planted}),
                  QVariant(qint64(own ? 1 : 0)));
        const QVariant queued =
            folder.phone()->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ID = ?").arg(contacts::QueueTable), {id});
        if (own) {
            EXPECT_EQ(queued, QVariant(qint64(1)));
        }
        EXPECT_EQ(foreignObjects(*folder.phone(), schema::ownObjects(schema::File::Contacts)), std::vector<SchemaObject>());
    }
}
