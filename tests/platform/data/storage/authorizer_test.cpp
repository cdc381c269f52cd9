// What SQL a connection runs: the functions of the allow-list only, and no
// access at all from a trigger or view that the program did not write (this
// executable knows none of the program's own).
#include "../fixture.h"

#include "platform/data/storage/authorizer.h"

using namespace plat::data;
using datatest::errorOf;

namespace {

class Authorizer : public datatest::DataTest {
protected:
    std::shared_ptr<Database> open()
    {
        make("phone.mdb", "CREATE TABLE tbl_X (ID INTEGER PRIMARY KEY, Name TEXT, Mobile TEXT);"
                          "INSERT INTO tbl_X (Name) VALUES ('Kermani');");
        Database::closeAll();
        return Database::open(conn("phone.mdb"));
    }
};

} // namespace

TEST_F(Authorizer, OnlyTheFunctionsOfTheAllowListRun)
{
    auto db = open();
    const struct {
        const char* sql;
        bool runs;
    } calls[] = {
        {"SELECT count(*), max(ID), min(ID) FROM tbl_X", true},
        {"SELECT Left(Name, 3), fold(Name) FROM tbl_X", true},
        {"SELECT count(*) FROM tbl_X WHERE Name LIKE 'K%'", true},
        {"SELECT last_insert_rowid()", true},
        // The engine's debugging functions, the tokenizer's and the extension
        // loader, in any case; and functions that the program does not use.
        {"SELECT rtreenode(2, x'0000FFFF')", false},
        {"SELECT RtreeDepth(x'00000004')", false},
        {"SELECT fts3_tokenizer('simple')", false},
        {"SELECT load_extension('/tmp/x.so')", false},
        {"SELECT hex(randomblob(8))", false},
        {"SELECT sqlite_version()", false},
        {"SELECT Name FROM tbl_X WHERE Name GLOB 'K*'", false},
    };
    for (const auto& c : calls) {
        if (c.runs) {
            EXPECT_NO_THROW(db->scalar(QString::fromLatin1(c.sql))) << c.sql;
        } else {
            try {
                db->scalar(QString::fromLatin1(c.sql));
                ADD_FAILURE() << c.sql << " ran";
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), ErrorKind::Sql) << c.sql;
                // Refused, or not in this engine at all.
                EXPECT_TRUE(e.message().contains("not authorized") || e.message().contains("no such function"))
                    << e.message().toStdString();
            }
        }
    }
    for (const QString& f : allowedFunctions())
        EXPECT_EQ(f, f.toLower());
}

// Stored SQL of a file: a trigger and a view calling the engine's debugging
// functions (which read and write the program's memory) fail their statement,
// and so does a trigger that calls nothing but writes what it should not.
TEST_F(Authorizer, StoredTriggersAndViewsRunNothing)
{
    auto db = open();
    db->executeScript("CREATE TABLE tbl_Log (Words BLOB);"
                      "CREATE VIEW v_Node AS SELECT rtreenode(2, x'0000FFFF') AS n FROM tbl_X;"
                      "CREATE VIEW v_Depth AS SELECT rtreedepth(x'00000004') AS d;"
                      "CREATE VIEW v_Plain AS SELECT Name FROM tbl_X;"
                      "CREATE TRIGGER trg_Node AFTER INSERT ON tbl_X BEGIN "
                      "INSERT INTO tbl_Log VALUES (rtreenode(1, x'00000004')); END;"
                      "CREATE TRIGGER trg_Depth BEFORE UPDATE ON tbl_X BEGIN SELECT rtreedepth(x'0000FFFF'); END;"
                      "CREATE TRIGGER trg_Rewrite AFTER DELETE ON tbl_X BEGIN UPDATE tbl_X SET Mobile = '0'; END;");
    // Another PC's connection sees the schema change as this one would.
    Database::closeAll();
    db = Database::open(conn("phone.mdb"));
    for (const char* sql : {"SELECT n FROM v_Node", "SELECT d FROM v_Depth", "SELECT Name FROM v_Plain"})
        EXPECT_EQ(errorOf([&] { db->scalar(QString::fromLatin1(sql)); }), ErrorKind::Sql) << sql;
    for (const char* sql : {"INSERT INTO tbl_X (Name) VALUES ('Ahmadi')", "UPDATE tbl_X SET Name = 'A'",
                            "DELETE FROM tbl_X"})
        EXPECT_EQ(errorOf([&] { db->execute(QString::fromLatin1(sql)); }), ErrorKind::Sql) << sql;
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Log"), QVariant(qint64(0)));
    EXPECT_EQ(db->scalar("SELECT Name FROM tbl_X"), QVariant("Kermani"));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_X WHERE Mobile IS NULL"), QVariant(qint64(1)));
}

// The program's own triggers come with the judge of a connection: there they
// do what they may (read their tables, add rows to their queue) and nothing
// more; a connection without a judge, or whose judge names other triggers, of
// this process or another, runs none.
TEST_F(Authorizer, OwnTriggersRunOnlyOnAConnectionWhoseJudgeNamesThem)
{
    auto db = open();
    db->executeScript("CREATE TABLE tbl_Queue (ID INTEGER PRIMARY KEY);"
                      "CREATE TRIGGER trg_Queue AFTER INSERT ON tbl_X BEGIN "
                      "INSERT INTO tbl_Queue (ID) SELECT new.ID WHERE NOT EXISTS (SELECT 1 FROM tbl_Queue WHERE ID = new.ID); END;"
                      "CREATE TRIGGER trg_Wipe AFTER UPDATE ON tbl_X BEGIN DELETE FROM tbl_Queue; END;"
                      "CREATE TRIGGER trg_Renumber AFTER DELETE ON tbl_X BEGIN UPDATE tbl_Queue SET ID = -ID; END;");
    const std::vector<OwnTrigger> own = {
        {"trg_Queue", {"tbl_X", "tbl_Queue"}, {"tbl_Queue"}},
        {"trg_Wipe", {"tbl_X", "tbl_Queue"}, {"tbl_Queue"}},     // may add rows, never delete them
        {"trg_Renumber", {"tbl_X", "tbl_Queue"}, {"tbl_Queue"}}, // nor change them
    };
    int judged = 0;
    db->setSchemaJudge({[&](Database&) { ++judged; }, own});
    db->execute("INSERT INTO tbl_X (Name) VALUES ('Ahmadi')");
    EXPECT_GE(judged, 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Queue"), QVariant(qint64(1)));
    EXPECT_EQ(errorOf([&] { db->execute("UPDATE tbl_X SET Name = 'A'"); }), ErrorKind::Sql) << "a delete it may not make";
    EXPECT_EQ(errorOf([&] { db->execute("DELETE FROM tbl_X"); }), ErrorKind::Sql) << "a change it may not make";

    auto other = Database::openSeparate(conn("phone.mdb"));
    EXPECT_EQ(errorOf([&] { other->execute("INSERT INTO tbl_X (Name) VALUES ('Rahimi')"); }), ErrorKind::Sql);
    // A judge that names other triggers runs none of these.
    other->setSchemaJudge({[](Database&) {}, {{"trg_Other", {"tbl_X", "tbl_Queue"}, {"tbl_Queue"}}}});
    EXPECT_EQ(errorOf([&] { other->execute("INSERT INTO tbl_X (Name) VALUES ('Rahimi')"); }), ErrorKind::Sql);
    db->setSchemaJudge({});
    EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO tbl_X (Name) VALUES ('Rahimi')"); }), ErrorKind::Sql);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_X"), QVariant(qint64(2)));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Queue"), QVariant(qint64(1)));
}
