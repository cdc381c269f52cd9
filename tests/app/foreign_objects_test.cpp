// A file from outside (a backup, a shared contacts file) is judged by what
// the SQL of each of its objects makes, not by what its rows say. Each
// crafted file below hides an object behind a row that lies (or holds one
// plainly): a restore and a join refuse it and leave every file as it was;
// opening it removes the object as what it is, or refuses a file whose
// tables are not the program's own.
#include "app/contacts/contact_index.h"
#include "app/contacts/contact_index_objects.h"
#include "app/database_schema.h"
#include "app/installation.h"
#include "app/modMain.h"
#include "app/settings/restore_check.h"
#include "fixture/older_file.h"
#include "fixture/program_folder.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"
#include "support/another_tool.h"
#include "support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace plat::data;

namespace {

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Lie {
    const char* what;
    const char* made; // the object, made as SQL makes it
    const char* lie;  // then its row changed (PRAGMA writable_schema)
    const char* name;
    bool refusedAtOpen;
};

const Lie kLies[] = {
    {"a trigger stored as a table",
     "CREATE TRIGGER trg_Lie AFTER INSERT ON tbl_Contacts BEGIN UPDATE tbl_Contacts SET Mobile = '0' WHERE ID = new.ID; END;",
     "UPDATE sqlite_master SET type = 'table' WHERE name = 'trg_Lie'", "trg_Lie", false},
    {"a view stored as a table", "CREATE VIEW v_Lie AS SELECT Password FROM tbl_User;",
     "UPDATE sqlite_master SET type = 'table' WHERE name = 'v_Lie'", "v_Lie", false},
    {"a full-text table stored as an index", "CREATE VIRTUAL TABLE v_Words USING fts4(w);",
     "UPDATE sqlite_master SET type = 'index', tbl_name = 'tbl_Contacts' WHERE name = 'v_Words'", "v_Words", false},
    {"a partial index with a forged table", "CREATE INDEX idx_Part ON tbl_Contacts (ID) WHERE FName = 'x';",
     "UPDATE sqlite_master SET tbl_name = 'tbl_Other' WHERE name = 'idx_Part'", "idx_Part", false},
    {"a trigger with a forged table",
     "CREATE TRIGGER trg_Forged AFTER INSERT ON tbl_Contacts BEGIN UPDATE tbl_Contacts SET Mobile = '0'; END;",
     "UPDATE sqlite_master SET tbl_name = 'tbl_Other' WHERE name = 'trg_Forged'", "trg_Forged", false},
    {"tbl_Group replaced by a view",
     "DROP TABLE tbl_Group; CREATE VIEW tbl_Group AS SELECT FName AS G_Name FROM tbl_Contacts;",
     "UPDATE sqlite_master SET type = 'table' WHERE name = 'tbl_Group'", "tbl_Group", true},
    {"a plain trigger", "CREATE TRIGGER trg_Plain AFTER INSERT ON tbl_Contacts BEGIN DELETE FROM tbl_User; END;", "",
     "trg_Plain", false},
    {"a plain index on an expression", "CREATE INDEX idx_Expr ON tbl_Contacts (FName || 'x');", "", "idx_Expr", false},
    {"tbl_Group with a rule of its own", "DROP TABLE tbl_Group; CREATE TABLE tbl_Group (G_Name TEXT CHECK (G_Name <> ''));",
     "", "tbl_Group", true},
};

class ForeignObjects : public ::testing::Test {
protected:
    QString key() const { return folder.values().contactsDbPassword; }
    // A backup of the live contacts file, with the lie in it.
    QString crafted(const Lie& l, const QString& name)
    {
        const QString file = away.file(name);
        folder.phone()->backupTo(file);
        auto db = Database::openSeparate(connectionText(file, key()));
        testsupport::likeAnotherTool(*db);
        db->executeScript(QString::fromLatin1(l.made));
        if (*l.lie)
            db->executeScript(QStringLiteral("PRAGMA writable_schema = 1; %1; PRAGMA writable_schema = 0;")
                                  .arg(QString::fromLatin1(l.lie)));
        return file;
    }

    testsupport::ProgramFolder folder;
    testsupport::TempDir away;
};

} // namespace

TEST_F(ForeignObjects, ARestoreAndAJoinRefuseEachLieAndOpeningRemovesIt)
{
    folder.phone()->execute("INSERT INTO tbl_Contacts (FName, Mobile) VALUES ('Kaveh', '0912')");
    testsupport::TempDir pc2;
    ASSERT_TRUE(installation::install(pc2.path(), testsupport::sourceDir() + "/data"));
    int n = 0;
    for (const Lie& l : kLies) {
        SCOPED_TRACE(l.what);
        const QString file = crafted(l, QStringLiteral("lie%1.CDB").arg(++n));
        const QByteArray offered = bytesOf(file);

        // The restore.
        const QByteArray live = bytesOf(folder.phonePath());
        try {
            Database::open(modMain.Con_Local_Phone)->restoreFrom(file, [](Database& backup) {
                settings::checkRestorable(backup, schema::File::Contacts);
            });
            ADD_FAILURE() << "restored";
        } catch (const settings::RestoreRefused& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(l.name))) << e.text().toStdString();
        }
        EXPECT_EQ(bytesOf(folder.phonePath()), live);

        // The join of another PC.
        const auto before = testsupport::filesUnder(pc2.path());
        QString error;
        EXPECT_FALSE(installation::joinServer(pc2.path(), file, folder.file("installation.json"), &error));
        EXPECT_TRUE(error.contains(QLatin1String(l.name)) && error.contains("Nothing was changed")) << error.toStdString();
        EXPECT_EQ(testsupport::filesUnder(pc2.path()), before);
        EXPECT_EQ(bytesOf(file), offered);

        // The file opened as the contacts file in use.
        auto db = Database::openSeparate(connectionText(file, key()));
        if (l.refusedAtOpen) {
            EXPECT_THROW(contacts::removeForeignObjects(*db), contacts::FileRefused);
            db.reset();
            EXPECT_EQ(bytesOf(file), offered);
            continue;
        }
        EXPECT_GE(contacts::removeForeignObjects(*db), 1);
        db.reset();
        db = testsupport::programConnection(connectionText(file, key()));
        EXPECT_EQ(foreignObjects(*db, schema::ownObjects(schema::File::Contacts)), std::vector<SchemaObject>());
        EXPECT_EQ(db->scalar("PRAGMA integrity_check"), QVariant("ok"));
        EXPECT_TRUE(contacts::searchIndexReady(*db));
        db->execute("INSERT INTO tbl_Contacts (FName, Mobile) VALUES ('Kamran', '0935')");
        EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Contacts WHERE Mobile IN ('0912', '0935')"), QVariant(qint64(2)));
        EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_User"), QVariant(qint64(1)));
    }
}

// The program's own files are its own: new ones, with the contacts' index.
TEST_F(ForeignObjects, TheProgramsOwnFilesHoldNothingForeign)
{
    EXPECT_EQ(foreignObjects(*folder.phone(), schema::ownObjects(schema::File::Contacts)), std::vector<SchemaObject>());
    EXPECT_EQ(foreignObjects(*folder.setting(), schema::ownObjects(schema::File::Settings)), std::vector<SchemaObject>());
    EXPECT_EQ(contacts::removeForeignObjects(*folder.phone()), 0);
}

namespace {

struct Edit {
    const char* what;
    const char* from; // in the contacts schema script
    const char* to;
    const char* table; // the table whose meaning it changes, or null
};

const Edit kEdits[] = {
    {"a comment reworded", "-- full path of the picture file", "-- the picture file, with its whole path", nullptr},
    {"the comment of a line an earlier version changed", "-- plain text of the page", "-- the page as plain text",
     nullptr},
    {"a column laid out anew", "    FName           TEXT,\n", "FName\tTEXT\n  ,\n", nullptr},
    {"a comment inside a column", "    Sex             TEXT,", "    Sex /* as chosen */ TEXT,", nullptr},
    {"a column's type", "    Sex             TEXT,", "    Sex             INTEGER,", "tbl_Contacts"},
    {"a right's default", "C_Add           BOOLEAN DEFAULT 1,", "C_Add           BOOLEAN DEFAULT 0,", "tbl_User"},
};

} // namespace

// The schema script edited in its comments or layout: the files that the
// script wrote before (and those of an older version, without a column added
// since) are still the program's own, with no word of the edit elsewhere; an
// edit of what a table means makes the files of before foreign.
TEST(SchemaScript, ACommentOrLayoutEditKeepsEarlierFilesTheProgramsOwnAndAChangeOfMeaningDoesNot)
{
    const QString script = schema::script(schema::File::Contacts);
    auto current = Database::openMemory();
    current->executeScript(script);
    contacts::makeEmptySearchIndex(*current);
    auto older = Database::openMemory();
    older->executeScript(script);
    contacts::makeEmptySearchIndex(*older);
    testsupport::makeOlderContactsFile(*older);
    for (const Edit& e : kEdits) {
        SCOPED_TRACE(e.what);
        ASSERT_TRUE(script.contains(QString::fromUtf8(e.from)));
        const auto own = schema::objectsOfScript(schema::File::Contacts,
                                                 QString(script).replace(QString::fromUtf8(e.from), QString::fromUtf8(e.to)));
        const std::vector<SchemaObject> foreign = foreignObjects(*current, own);
        if (!e.table) {
            EXPECT_EQ(foreign, std::vector<SchemaObject>());
            EXPECT_EQ(foreignObjects(*older, own), std::vector<SchemaObject>());
        } else {
            ASSERT_EQ(foreign.size(), 1u);
            EXPECT_EQ(foreign[0].name, QString::fromUtf8(e.table));
        }
    }
}
