// Files that the earlier engine wrote (tests/data/earlier-engine) open with
// their keys as they are, pages of 4 KiB and of 1 KiB, and the program goes on
// with them: it judges them its own, takes the rows waiting in the index in,
// finds through the index what the scan finds, restores a backup of the other
// page size both ways; and what this engine writes still opens in Debian's
// sqlcipher command as the README tells.
#include "app/contacts/contact_index.h"
#include "app/contacts/contact_search.h"
#include "app/database_schema.h"
#include "app/modMain.h"
#include "app/settings/restore_check.h"
#include "fixture/program_folder.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/search/index_merging.h"
#include "platform/data/storage/schema_objects.h"
#include "support/rows.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using namespace plat::data;

namespace {

QString fixture(const QString& name)
{
    return testsupport::sourceDir() + "/tests/data/earlier-engine/" + name;
}

QString key(const char* which)
{
    QFile f(fixture("keys.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String(which)).toString();
}

// What Debian's sqlcipher command prints for a script on a file.
QString sqlcipher(const QString& file, const QString& script)
{
    QProcess p;
    p.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), file});
    if (!p.waitForStarted()) {
        ADD_FAILURE() << "the sqlcipher command is missing (packages.txt: sqlcipher)";
        return {};
    }
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// The keys of the contacts a letter search finds, through the index or by the scan.
QList<qlonglong> found(const QString& text, bool indexed)
{
    const contacts::Statement s = contacts::searchStatement(contacts::SearchMode::Letter, text, 0, {}, indexed);
    QList<qlonglong> ids;
    auto db = Database::open(modMain.Con_Phone);
    for (const QString& id : testsupport::joined(db, "SELECT ID FROM (" + s.sql + ")", s.params).split(',', Qt::SkipEmptyParts))
        ids << id.toLongLong();
    return ids;
}

class EarlierEngine : public ::testing::Test {
protected:
    // A copy of a fixture in the program folder, as the contacts file in use.
    QString useAsContacts(const QString& name)
    {
        const QString copy = folder.file(name);
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(fixture(name), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        modMain.Con_Phone = connectionText(copy, key("contacts"));
        return copy;
    }

    void expectIndexFindsWhatTheScanFinds()
    {
        ASSERT_TRUE(contacts::searchIndexReady(modMain.Con_Phone));
        for (const QString& t : {QStringLiteral("علی"), QStringLiteral("على"), QStringLiteral("ka"),
                                 QStringLiteral("Sales Team"), QStringLiteral("کریمی"), QStringLiteral("احمدی"),
                                 QStringLiteral("Changed Co")}) {
            SCOPED_TRACE(t.toStdString());
            const QList<qlonglong> scan = found(t, false);
            EXPECT_EQ(found(t, true), scan);
        }
    }

    testsupport::ProgramFolder folder;
};

} // namespace

TEST_F(EarlierEngine, ItsContactsAndSettingsFilesOpenAndTheProgramGoesOnWithThem)
{
    const QString phone = useAsContacts("rurar-phone.mdb");
    auto db = Database::open(modMain.Con_Phone);
    EXPECT_EQ(db->pageSize(), 4096);
    EXPECT_EQ(db->scalar("PRAGMA integrity_check"), QVariant("ok"));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Contacts"), QVariant(qint64(338)));
    EXPECT_EQ(contacts::removeForeignObjects(*db), 0);
    // Its index, of an earlier version, went whole (with the 45 rows it had
    // queued), and is built again.
    EXPECT_FALSE(contacts::searchIndexReady(*db));
    ASSERT_TRUE(contacts::ensureSearchIndex(*db));
    db->setSchemaJudge(contacts::contactsSchemaJudge()); // as the program opens its file
    db->execute("UPDATE tbl_Contacts SET Company = 'Changed Co' WHERE ID % 7 = 0");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Search_Queue"), QVariant(qint64(48)));
    // The rows waiting are found while they wait, and after the merging took them in.
    expectIndexFindsWhatTheScanFinds();
    while (IndexMerging::mergeStep(*db, contacts::searchIndexFeed())) {
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Search_Queue"), QVariant(qint64(0)));
    expectIndexFindsWhatTheScanFinds();
    for (const char* table : {contacts::FindTable, contacts::StartsTable})
        db->execute(QStringLiteral("INSERT INTO %1 (%1) VALUES ('integrity-check')").arg(QLatin1String(table)));
    EXPECT_EQ(db->scalar("SELECT Matn FROM tbl_Message_Receive"), QVariant("سلام، جلسه ساعت 10:30"));

    const QString settings = folder.file("earlier-setting.mdb");
    ASSERT_TRUE(QFile::copy(fixture("rurar-setting.mdb"), settings));
    auto setting = Database::openSeparate(connectionText(settings, key("settings")));
    EXPECT_EQ(setting->pageSize(), 4096);
    EXPECT_EQ(foreignObjects(*setting, schema::ownObjects(schema::File::Settings)), std::vector<SchemaObject>());
    EXPECT_EQ(setting->scalar("SELECT count(*) FROM tbl_Setting"), QVariant(qint64(1)));

    // What this engine wrote opens in Debian's sqlcipher, as the README tells.
    db.reset();
    Database::closeAll();
    const QString check = sqlcipher(phone, QStringLiteral("PRAGMA key = '%1';\nPRAGMA cipher_page_size = 4096;\n"
                                                          "PRAGMA integrity_check;\nSELECT count(*) FROM tbl_Contacts;\n")
                                               .arg(key("contacts")));
    EXPECT_EQ(check, "ok\n338");
}

TEST_F(EarlierEngine, AnOlderBackupOfSmallPagesIsRestoredAndABackupOfLargePagesIsRestoredIntoAnOlderFile)
{
    auto check = [](Database& backup) { settings::checkRestorable(backup, schema::File::Contacts); };
    // Pages of 1 KiB into a file of 4 KiB.
    useAsContacts("rurar-phone.mdb");
    auto db = Database::open(modMain.Con_Phone);
    db->restoreFrom(fixture("older-1k.CDB"), check);
    EXPECT_EQ(db->pageSize(), 4096);
    EXPECT_EQ(db->scalar("PRAGMA page_size"), QVariant(qint64(4096)));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Contacts"), QVariant(qint64(60)));
    EXPECT_EQ(db->scalar("SELECT F_Matn FROM tbl_Fax"), QVariant("Older fax"));
    schema::addMissingColumns(*db, schema::File::Contacts);
    EXPECT_EQ(foreignObjects(*db, schema::ownObjects(schema::File::Contacts)), std::vector<SchemaObject>());
    EXPECT_TRUE(contacts::ensureSearchIndex(*db));
    expectIndexFindsWhatTheScanFinds();
    const QString backup = folder.file("Database/Backup/large.CDB");
    db->backupTo(backup);
    db.reset();
    Database::closeAll();

    // Pages of 4 KiB, with the index, into a file of 1 KiB.
    const QString older = useAsContacts("older-1k.CDB");
    db = Database::open(modMain.Con_Phone);
    EXPECT_EQ(db->pageSize(), 1024);
    db->restoreFrom(backup, check);
    EXPECT_EQ(db->pageSize(), 1024);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM tbl_Contacts"), QVariant(qint64(60)));
    EXPECT_EQ(db->scalar("PRAGMA integrity_check"), QVariant("ok"));
    EXPECT_EQ(foreignObjects(*db, schema::ownObjects(schema::File::Contacts)), std::vector<SchemaObject>());
    expectIndexFindsWhatTheScanFinds();
    // The keys came along: a contact's key is what it was.
    EXPECT_EQ(testsupport::joined(db, "SELECT ID FROM tbl_Contacts ORDER BY ID LIMIT 3"), "1,2,3");
    db.reset();
    Database::closeAll();
    EXPECT_EQ(sqlcipher(older, QStringLiteral("PRAGMA key = '%1';\nPRAGMA integrity_check;\n"
                                              "SELECT count(*) FROM tbl_Contacts;\n")
                                   .arg(key("contacts"))),
              "ok\n60");
}

// A new installation's files, written by this engine, open in Debian's
// sqlcipher with the README's two lines.
TEST_F(EarlierEngine, ANewInstallationsFilesOpenInDebiansSqlcipher)
{
    folder.phone()->execute("INSERT INTO tbl_Contacts (FName, Full_Name) VALUES ('کاوه', 'کاوه')");
    Database::closeAll();
    for (const auto& [file, password] : {std::pair{folder.phonePath(), folder.values().contactsDbPassword},
                                         std::pair{folder.settingPath(), folder.values().settingsDbPassword}})
        EXPECT_EQ(sqlcipher(file, QStringLiteral("PRAGMA key = '%1';\nPRAGMA cipher_page_size = 4096;\n"
                                                 "PRAGMA integrity_check;\n")
                                      .arg(password)),
                  "ok");
    EXPECT_EQ(sqlcipher(folder.phonePath(), QStringLiteral("PRAGMA key = '%1';\nPRAGMA cipher_page_size = 4096;\n"
                                                           "SELECT FName FROM tbl_Contacts;\n")
                                                .arg(folder.values().contactsDbPassword)),
              "کاوه");
}
