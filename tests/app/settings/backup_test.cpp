// Backup and restore of the settings window: the dialogs and names, the
// copies of files in use, the checks before a restore and the program's
// return to its password page with every connection opened anew.
#include "app/contacts/contact_index.h"
#include "app/contacts/contact_search.h"
#include "app/database_schema.h"
#include "app/frm_Main.h"
#include "app/installation.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/core/persian_text.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/data/storage/database.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/xpbutton.h"
#include "settings_fixture.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QCoreApplication>
#include <QPointer>

using settingstest::SettingsTest;
using testsupport::click;
namespace tx = settings::texts;
using namespace plat;
using Kind = plat::dialogs::Script::Kind;

namespace {

class BackupTest : public SettingsTest {
protected:
    // 15 Aban 1402, 14:30.
    BackupTest() : clock(QDateTime(QDate(2023, 11, 6), QTime(14, 30))) {}

    QString backupFolder() const { return programPath("\\DataBase\\Backup\\"); }
    QString stamp() const { return "14020815_S" + folder.values().programCode + "_1430"; }
    int contacts() { return folder.phone()->scalar("SELECT count(*) FROM tbl_Contacts").toInt(); }
    void addContact(const QString& name)
    {
        folder.phone()->execute("INSERT INTO tbl_Contacts (FName, Full_Name) VALUES (?, ?)", {name, name});
    }
    // Both backups, or both restores, of these files through the window's button.
    void backUp(frm_Setting* w, const QString& contactsFile, const QString& settingsFile)
    {
        copyBoth(w->cmd_Backup, Kind::Save, contactsFile, settingsFile);
    }
    void restore(frm_Setting* w, const QString& contactsFile, const QString& settingsFile)
    {
        copyBoth(w->cmd_Restore, Kind::Open, contactsFile, settingsFile);
    }
    // Both dialogs, then the one message of the two.
    void copyBoth(QWidget* button, Kind kind, const QString& contactsFile, const QString& settingsFile)
    {
        for (const QString& file : {contactsFile, settingsFile}) {
            if (kind == Kind::Save)
                script.answerSave(file);
            else
                script.answerOpen(file);
        }
        script.answerBox(1);
        click(button);
    }
    QStringList prompts(int last) const
    {
        QStringList out;
        for (int i = int(script.shown().size()) - last; i < script.shown().size(); ++i)
            out << script.shown().at(i).prompt;
        return out;
    }

    plat::FakeClock clock;
    testsupport::TempDir away;
};

} // namespace

TEST_F(BackupTest, BackupsProposeTheirNamesAndGetTheirExtensions)
{
    addContact("علی");
    auto* w = open();
    EXPECT_EQ(w->TBackup->text(), stamp());
    backUp(w, away.file("Contact_x"), away.file("mine.sdb"));
    ASSERT_EQ(script.shown().size(), 3) << "the two dialogs, then one message";
    const auto& c = script.shown().at(0);
    EXPECT_EQ(c.kind, Kind::Save);
    EXPECT_EQ(c.title, tx::ContactsBackupTitle);
    EXPECT_EQ(c.filter, tx::ContactsBackupFilter);
    EXPECT_EQ(c.initDir, backupFolder());
    EXPECT_EQ(c.fileName, "Contact_" + stamp());
    const auto& s = script.shown().at(1);
    EXPECT_EQ(s.title, tx::SettingsBackupTitle);
    EXPECT_EQ(s.filter, tx::SettingsBackupFilter);
    EXPECT_EQ(s.fileName, "Setting_" + stamp());
    EXPECT_EQ(script.shown().at(2).kind, Kind::MessageBox);
    EXPECT_EQ(script.shown().at(2).prompt, tx::BackupDone);
    EXPECT_EQ(script.shown().at(2).title, tx::BackupBoxTitle);

    // Each backup opens with its own file's key and holds its rows.
    auto copy = data::Database::openSeparate(data::connectionText(away.file("Contact_x.CDB"), folder.values().contactsDbPassword));
    EXPECT_EQ(copy->scalar("SELECT FName FROM tbl_Contacts").toString(), "علی");
    auto settingsCopy = data::Database::openSeparate(data::connectionText(away.file("mine.sdb"), folder.values().settingsDbPassword));
    EXPECT_EQ(settingsCopy->scalar("SELECT count(*) FROM tbl_Setting").toInt(), 1);
    EXPECT_FALSE(QFile::exists(away.file("mine.sdb.SDB")));

    // A cancelled contacts backup still asks for the settings backup, and tells
    // what that one came to; two cancels say nothing.
    script.cancel(Kind::Save);
    script.answerSave(away.file("again.SDB"));
    script.answerBox(1);
    click(w->cmd_Backup);
    EXPECT_EQ(script.shown().size(), 6);
    EXPECT_EQ(script.shown().last().prompt, tx::BackupDone);
    script.cancel(Kind::Save);
    script.cancel(Kind::Save);
    click(w->cmd_Backup);
    EXPECT_EQ(script.shown().size(), 8);
    EXPECT_EQ(script.shown().last().title, tx::SettingsBackupTitle);
    EXPECT_EQ(script.pending(), 0);

    // Two ends: a line for each file, named.
    script.answerSave(folder.phonePath());
    script.answerSave(away.file("third.SDB"));
    script.answerBox(1);
    click(w->cmd_Backup);
    EXPECT_EQ(script.shown().last().prompt,
              settings::copyReport({{tx::ContactsBackupTitle, tx::BackupOverDatabase},
                                    {tx::SettingsBackupTitle, tx::BackupDone}}));
}

// A backup aimed at a database file of the program is refused and the file
// stays as it was; a folder that cannot be written gives the failure message.
TEST_F(BackupTest, ABackupNeverReplacesADatabaseFile)
{
    addContact("علی");
    const auto phone = testsupport::filesUnder(QFileInfo(folder.phonePath()).absolutePath());
    auto* w = open();
    backUp(w, folder.settingPath(), folder.phonePath());
    EXPECT_EQ(prompts(1), QStringList{tx::BackupOverDatabase});
    backUp(w, away.file("no-folder/x.CDB"), away.file("no-folder/x.SDB"));
    EXPECT_EQ(prompts(1), QStringList{tx::BackupFailed});
    data::Database::closeAll();
    EXPECT_EQ(testsupport::filesUnder(QFileInfo(folder.phonePath()).absolutePath()), phone);
    EXPECT_EQ(contacts(), 1);
}

// Back up, change contacts and settings, restore both: the old data are back,
// the program stands on its password page, and nothing reads through the
// connections it had before.
TEST_F(BackupTest, RestoreBringsBackTheDataAndReopensEverything)
{
    addContact("علی");
    // The backup is of a file made before the search index.
    folder.phone()->execute("DELETE FROM tbl_Search_Index");
    auto* main = forms::instance<frm_Main>();
    main->show();
    main->STab->setCurrentPage(2); // logged in
    // Opened by the main window's button, which takes the restore's signal.
    main->cmd_Setting->setEnabled(true);
    main->cmd_Setting->click();
    auto* w = forms::find<frm_Setting>();
    ASSERT_TRUE(w && w->isVisible());
    QPointer<frm_Setting> settingsWindow = w;
    backUp(w, away.file("c"), away.file("s"));

    addContact("رضا");
    setSetting("R_Header", "سربرگ تازه");
    std::weak_ptr<data::Database> oldPhone = folder.phone(), oldSetting = folder.setting();
    // Another PC holds the contacts file open meanwhile.
    auto otherPc = data::Database::openSeparate(modMain.Con_Local_Phone);
    EXPECT_EQ(otherPc->scalar("SELECT count(*) FROM tbl_Contacts").toInt(), 2);

    // An option changed but not stored is not written into the restored file.
    columnBox(w, "Check1")->click();
    restore(w, away.file("c.CDB"), away.file("s.SDB"));
    const auto& open = script.shown().at(script.shown().size() - 3);
    EXPECT_EQ(open.kind, Kind::Open);
    EXPECT_EQ(open.title, tx::ContactsRestoreTitle);
    EXPECT_EQ(open.filter, tx::ContactsBackupFilter);
    EXPECT_EQ(open.fileName, "Contact_");
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).title, tx::SettingsRestoreTitle);
    EXPECT_EQ(prompts(1), QStringList{tx::RestoreDone}) << "once, after both files";
    EXPECT_EQ(script.shown().last().title, tx::RestoreBoxTitle);

    // The lock's return to the password page.
    testsupport::settle();
    EXPECT_FALSE(forms::isLoaded<frm_Setting>());
    EXPECT_EQ(main->STab->currentPage(), 0);
    EXPECT_FALSE(main->cmd_Setting->isEnabled());

    // The old rows are back, for this program and for the other PC.
    EXPECT_EQ(contacts(), 1);
    EXPECT_EQ(otherPc->scalar("SELECT count(*) FROM tbl_Contacts").toInt(), 1);
    EXPECT_EQ(setting("R_Header").toString(), folder.setting()->scalar("SELECT R_Header FROM tbl_Setting").toString());
    EXPECT_NE(setting("R_Header").toString(), "سربرگ تازه");
    EXPECT_EQ(setting("C_LName").toInt(), 1);
    EXPECT_FALSE(QFile::exists(folder.phonePath() + "-journal"));

    // Every connection the program had is gone; its windows read through new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the unloaded windows go
    EXPECT_FALSE(settingsWindow);
    EXPECT_TRUE(oldPhone.expired());
    EXPECT_TRUE(oldSetting.expired());
    for (data::DataControl* c : {main->Setting, main->Users, main->Reminder, main->Monasebat}) {
        ASSERT_TRUE(c->recordset()->isOpen()) << c->objectName().toStdString();
        EXPECT_EQ(c->recordset()->database(), data::Database::open(c->connectionString())) << c->objectName().toStdString();
    }
    EXPECT_EQ(main->DCombo->currentText(), folder.values().firstUserName);

    // The restored file got its search index again, and a search reads through it.
    auto phone = data::Database::open(modMain.Con_Phone);
    EXPECT_TRUE(contacts::searchIndexReady(*phone));
    const contacts::Statement found = contacts::searchStatement(contacts::SearchMode::Letter, "علی", 0, {}, true);
    ASSERT_TRUE(found.sql.contains(contacts::FindTable));
    EXPECT_EQ(phone->scalar(QStringLiteral("SELECT count(*) FROM (%1)").arg(found.sql), found.params).toInt(), 1);
}

// Each file is checked before anything is replaced: a file of the other kind,
// one cut short, one of another installation or no database at all is refused
// with a message, and both live files stay as they were.
TEST_F(BackupTest, ARestoreRefusesWhatIsNoBackupOfThatFile)
{
    addContact("علی");
    auto* w = open();
    backUp(w, away.file("c"), away.file("s"));
    QFile::copy(away.file("c.CDB"), away.file("cut.CDB"));
    {
        QFile f(away.file("cut.CDB"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() * 2 / 3));
    }
    {
        QFile f(away.file("text.CDB"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a backup");
    }
    testsupport::TempDir other;
    installation::install(other.path(), testsupport::sourceDir() + "/data", {});
    addContact("رضا");
    setSetting("R_Header", "سربرگ");
    const QVariant header = setting("R_Header");

    const std::pair<QString, QString> offered[] = {
        {away.file("s.SDB"), away.file("c.CDB")}, // each kind offered as the other
        {away.file("cut.CDB"), away.file("text.CDB")},
        {other.file("Database/Data/rurar-phone.mdb"), other.file("Database/Data/rurar-setting.mdb")},
    };
    for (const auto& [contactsFile, settingsFile] : offered) {
        restore(w, contactsFile, settingsFile);
        EXPECT_EQ(prompts(1), QStringList{tx::NotABackup}) << contactsFile.toStdString();
        EXPECT_TRUE(forms::isLoaded<frm_Setting>()) << "nothing was restored: no reopening";
        EXPECT_EQ(contacts(), 2);
        EXPECT_EQ(setting("R_Header"), header);
    }

    // A cancel of the one dialog still offers the other.
    script.cancel(Kind::Open);
    script.cancel(Kind::Open);
    click(w->cmd_Restore);
    EXPECT_EQ(script.shown().last().title, tx::SettingsRestoreTitle);
    EXPECT_EQ(script.pending(), 0);
}

// A backup is input from outside: a file with the right key and table names
// is restored only when the program could use it as it is, and holds no code
// but the program's own. Each refusal says why and changes neither file.
TEST_F(BackupTest, ARestoreRefusesAFileThatTheProgramCouldNotUseAsItIs)
{
    addContact("علی");
    auto* w = open();
    backUp(w, away.file("c"), away.file("s"));
    const QString contactsKey = folder.values().contactsDbPassword;
    const QString settingsKey = folder.values().settingsDbPassword;
    // A copy of a good backup, changed by another tool.
    auto changed = [&](const QString& from, const QString& name, const QString& key, const QString& sql) {
        const QString file = away.file(name);
        QFile::copy(away.file(from), file);
        data::Database::openSeparate(data::connectionText(file, key))->executeScript(sql);
        return file;
    };
    // The program's table names, each with one column x.
    const QString bare = away.file("bare.CDB");
    {
        auto db = data::Database::createSeparate(data::connectionText(bare, contactsKey));
        for (const char* t : {"tbl_Contacts", "tbl_Group", "tbl_User", "tbl_Shamsi", "tbl_City_Oghat", "tbl_Reminder",
                                 "tbl_Message_Sent", "tbl_Message_Receive", "tbl_Fax"})
            db->executeScript(QStringLiteral("CREATE TABLE %1 (x); INSERT INTO %1 VALUES (1);").arg(t));
    }
    const QString ltr = QChar(0x2066), end = QChar(0x2069);
    auto named = [&](const QString& text, const QString& name) { return text.arg(plat::isolatedLeftToRight(name)); };
    const struct {
        QString contactsFile, settingsFile, contactsWhy, settingsWhy;
    } offered[] = {
        {bare, changed("s.SDB", "one-column.SDB", settingsKey, "DROP TABLE tbl_Reminder; CREATE TABLE tbl_Reminder (x);"),
         tx::BackupTableDiffers.left(tx::BackupTableDiffers.indexOf("%1")), named(tx::BackupTableDiffers, "tbl_Reminder")},
        {changed("c.CDB", "trigger.CDB", contactsKey,
                 "CREATE TRIGGER trg_Mine AFTER INSERT ON tbl_Message_Sent BEGIN DELETE FROM tbl_User; END;"),
         changed("s.SDB", "view.SDB", settingsKey, "CREATE VIEW v_Setting AS SELECT * FROM tbl_Setting;"),
         named(tx::BackupForeignPart, "trg_Mine"), named(tx::BackupForeignPart, "v_Setting")},
        {changed("c.CDB", "index-trigger.CDB", contactsKey,
                 "DROP TRIGGER trg_tbl_Contacts_Search_Add; CREATE TRIGGER trg_tbl_Contacts_Search_Add AFTER INSERT ON "
                 "tbl_Contacts BEGIN SELECT fts3_tokenizer('rurar_grams', x'4141414141414141'); END;"),
         changed("s.SDB", "virtual.SDB", settingsKey, "CREATE VIRTUAL TABLE tbl_Words USING fts4(Word);"),
         named(tx::BackupForeignPart, "trg_tbl_Contacts_Search_Add"), named(tx::BackupForeignPart, "tbl_Words")},
        {changed("c.CDB", "expression.CDB", contactsKey, "CREATE INDEX idx_Mine ON tbl_Contacts (FName || 'x');"),
         changed("s.SDB", "partial.SDB", settingsKey, "CREATE INDEX idx_Part ON tbl_Reminder (ID) WHERE State = 'ON';"),
         named(tx::BackupForeignPart, "idx_Mine"), named(tx::BackupForeignPart, "idx_Part")},
        {changed("c.CDB", "no-user.CDB", contactsKey, "DELETE FROM tbl_User;"),
         changed("s.SDB", "no-row.SDB", settingsKey, "DELETE FROM tbl_Setting;"), tx::BackupWithoutUsers,
         tx::BackupWithoutSettings},
        {changed("c.CDB", "other-kind.CDB", contactsKey, "DROP TABLE tbl_Fax; CREATE TABLE tbl_Fax (ID TEXT, F_Date TEXT);"),
         changed("s.SDB", "no-table.SDB", settingsKey, "DROP TABLE tbl_Setting;"), named(tx::BackupTableDiffers, "tbl_Fax"),
         named(tx::BackupTableDiffers, "tbl_Setting")},
    };
    addContact("رضا");
    setSetting("R_Header", "سربرگ");
    const QVariant header = setting("R_Header");
    for (const auto& o : offered) {
        restore(w, o.contactsFile, o.settingsFile);
        const QStringList lines = prompts(1).at(0).split('\n');
        ASSERT_EQ(lines.size(), 2) << "a line for each file";
        // Each named first, its full stop at the line's start as the designs write it.
        EXPECT_TRUE(lines[0].startsWith("." + tx::ContactsRestoreTitle + ": " + o.contactsWhy.mid(1)))
            << o.contactsFile.toStdString();
        EXPECT_EQ(lines[1], "." + tx::SettingsRestoreTitle + ": " + o.settingsWhy.mid(1)) << o.settingsFile.toStdString();
        EXPECT_TRUE(forms::isLoaded<frm_Setting>()) << "nothing was restored: no reopening";
        EXPECT_EQ(contacts(), 2);
        EXPECT_EQ(setting("R_Header"), header);
    }
    EXPECT_TRUE(prompts(1).at(0).contains(ltr + "tbl_Fax" + end));

    // The good backups, with the search index as the program writes it, are
    // restored; so is a contacts backup of an older version, whose fax log
    // lacks the column of the hand-over mark.
    // (Its table exactly as those versions wrote it.)
    const QString older = changed("c.CDB", "older.CDB", contactsKey,
                                  "DROP TABLE tbl_Fax; CREATE TABLE tbl_Fax (\n"
                                  "    ID              INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                  "    F_Date          TEXT,\n"
                                  "    F_Time          TEXT,\n"
                                  "    Girande         TEXT,       -- recipient's name as typed (not a user)\n"
                                  "    Fax_No          TEXT,\n"
                                  "    F_Matn          TEXT        -- plain text of the page\n"
                                  ")");
    restore(w, older, away.file("s.SDB"));
    EXPECT_EQ(prompts(1), QStringList{tx::RestoreDone});
    EXPECT_EQ(contacts(), 1);
    // Once it has the added column, it is still all the program's own.
    auto phone = data::Database::open(modMain.Con_Local_Phone);
    schema::addMissingColumns(*phone, schema::File::Contacts);
    EXPECT_EQ(data::foreignObjects(*phone, schema::ownObjects(schema::File::Contacts)),
              std::vector<data::SchemaObject>());
    w = open();
    restore(w, away.file("c.CDB"), away.file("s.SDB"));
    EXPECT_EQ(prompts(1), QStringList{tx::RestoreDone});
    EXPECT_EQ(contacts(), 1);
}

// The server backup tests the connection first; its dialog keeps the file
// type the window's dialog had last.
TEST_F(BackupTest, TheServerBackupFollowsASuccessfulTest)
{
    const QString server = away.file("server.mdb");
    folder.phone()->backupTo(server);
    setSetting("R_Network", true);
    setSetting("Server_Path", server);
    auto* w = open();
    w->selectPage(4);
    ASSERT_TRUE(testEnds(w)) << "the page's own test";

    script.answerSave(away.file("server-copy"));
    script.answerBox(1);
    click(w->Network->cmd_S_Backup);
    ASSERT_TRUE(testEnds(w));
    ASSERT_EQ(script.shown().size(), 2);
    const auto& d = script.shown().at(0);
    EXPECT_EQ(d.title, tx::ServerBackupTitle);
    EXPECT_EQ(d.fileName, backupFolder() + "Server_" + stamp());
    EXPECT_EQ(d.filter, tx::ContactsBackupFilter);
    EXPECT_EQ(script.shown().last().prompt, tx::BackupDone);
    EXPECT_TRUE(!w->Network->imgOK->isHidden() && w->Network->imgError->isHidden());
    EXPECT_EQ(data::Database::openSeparate(data::connectionText(away.file("server-copy"), ServerDbPassword()))
                  ->scalar("SELECT count(*) FROM tbl_Shamsi")
                  .toInt(),
              folder.phone()->scalar("SELECT count(*) FROM tbl_Shamsi").toInt());

    // After a settings backup the dialog shows the settings type; the server
    // file itself is never the target.
    script.cancel(Kind::Save);
    script.answerSave(away.file("s"));
    script.answerBox(1);
    click(w->cmd_Backup);
    script.answerSave(server);
    script.answerBox(1);
    click(w->Network->cmd_S_Backup);
    ASSERT_TRUE(testEnds(w));
    EXPECT_EQ(script.shown().at(script.shown().size() - 2).filter, tx::SettingsBackupFilter);
    EXPECT_EQ(script.shown().last().prompt, tx::BackupOverDatabase);

    // A failed test shows the failure and nothing else.
    w->Network->T8->setText(away.file("missing.mdb"));
    const auto shown = script.shown().size();
    click(w->Network->cmd_S_Backup);
    ASSERT_TRUE(testEnds(w));
    EXPECT_EQ(script.shown().size(), shown);
    EXPECT_TRUE(w->Network->imgOK->isHidden() && !w->Network->imgError->isHidden());
}
