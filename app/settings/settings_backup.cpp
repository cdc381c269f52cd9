// Backup and restore of the settings window: the contacts file and then the
// settings file of this PC (page "کاربردي"), and the server file named in the
// network frame (page "شبکه و چاپ").
//
// Every backup is the database layer's online backup of an open connection,
// so a copy of a file in use is consistent; it never replaces a database file
// of the program. A restore checks the chosen file first (this installation's
// key for that file, whole, and as the program will use it: restore_check.h)
// and copies it into the live file in one write; afterwards every connection is closed and opened
// again and the program returns to its password page, as the lock does. What
// this window had not stored yet is dropped. Each button tells what it came to
// in one message, after both files.
#include "app/settings/frm_Setting.h"

#include "app/common/guard.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "app/settings/restore_check.h"
#include "app/settings/settings_network.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"

#include <QFileInfo>
#include <QLineEdit>

using namespace plat;
namespace tx = settings::texts;

namespace {

QString backupFolder()
{
    return programPath(QStringLiteral("\\DataBase\\Backup\\"));
}

// The dialog of a copy step of the contacts or the settings file.
dialogs::FileDialog copyDialog(const QString& filter, const QString& fileName, const QString& title)
{
    dialogs::FileDialog d;
    d.filter = filter;
    d.initDir = backupFolder();
    d.fileName = fileName;
    d.title = title;
    return d;
}

// The file a connection text names, or the empty text.
QString fileOf(const QString& connectionText)
{
    try {
        return data::parseConnectionText(connectionText).file;
    } catch (const data::DbError&) {
        return QString();
    }
}

} // namespace

void frm_Setting::buildBackup()
{
    TBackup = forms::make<QLineEdit>(Frame2, QStringLiteral("TBackup"), {});
    TBackup->hide();
    forms::label(Frame2, QStringLiteral("Label14"), tx::BackupHint1, {180, 420, 6120, 300});
    forms::label(Frame2, QStringLiteral("Label15"), tx::BackupHint2, {180, 720, 6120, 300});
    forms::label(Frame2, QStringLiteral("Label16"), tx::RestoreHint1, {180, 1200, 6120, 300});
    forms::label(Frame2, QStringLiteral("Label17"), tx::RestoreHint2, {180, 1500, 6120, 300});
    forms::caption(Frame2, QStringLiteral("Label18"), tx::BackupFirst, {180, 1860, 8460, 300})->setForeColor(forms::DarkRed);
    connect(cmd_Backup, &forms::XPButton::clicked, this, &frm_Setting::cmd_Backup_Click);
    connect(cmd_Restore, &forms::XPButton::clicked, this, &frm_Setting::cmd_Restore_Click);
}

void frm_Setting::loadBackup()
{
    TBackup->setText(settings::backupStamp(ToShamsi(plat::today(), 0), modMain.Program_Code, plat::now().time()));
    lastFilter_ = tx::ContactsBackupFilter;
}

// The program's database files (and the server file named in the box) are
// never a backup's target.
bool frm_Setting::namesProgramDatabase(const QString& file) const
{
    const QString target = QFileInfo(file).canonicalFilePath();
    if (target.isEmpty())
        return false; // a new file
    const QString files[] = {fileOf(modMain.Con_Local_Phone), fileOf(modMain.Con_Setting), fileOf(modMain.Con_Phone),
                             Network->T8->text()};
    for (const QString& f : files)
        if (!f.isEmpty() && QFileInfo(f).canonicalFilePath() == target)
            return true;
    return false;
}

frm_Setting::CopyStep frm_Setting::backupStep(const dialogs::FileDialog& d, const QString& extension,
                                              const QString& source, bool ownConnection)
{
    if (!d.filter.isEmpty())
        lastFilter_ = d.filter;
    const dialogs::Choice<QString> c = dialogs::saveFile(this, d);
    if (c.ownerGone())
        return {true, {}};
    if (!c || c.value.isEmpty())
        return {};
    const QString target = extension.isEmpty() ? c.value : settings::withExtension(c.value, extension);
    if (namesProgramDatabase(c.value) || namesProgramDatabase(target))
        return {false, tx::BackupOverDatabase};
    // A failed backup is told in the copy's report (tell()).
    if (!common::logOnly(this, "making a backup", [&] {
            const auto db = ownConnection ? data::Database::openSeparate(source) : data::Database::open(source);
            db->backupTo(target, backupFolder());
        }))
        return {false, tx::BackupFailed};
    return {false, tx::BackupDone};
}

bool frm_Setting::tell(const QList<std::pair<QString, CopyStep>>& steps, const QString& title)
{
    QList<settings::CopyResult> ran;
    for (const auto& [step, s] : steps)
        if (!s.result.isEmpty())
            ran.append({step, s.result});
    if (ran.isEmpty())
        return true;
    return !dialogs::okBox(this, settings::copyReport(ran), title, dialogs::Icon::Information).ownerGone;
}

// Both files, then one message.
void frm_Setting::cmd_Backup_Click()
{
    ResetIdle();
    const auto d = copyDialog(tx::ContactsBackupFilter, tx::ContactPrefix + TBackup->text(), tx::ContactsBackupTitle);
    // The contacts backup is always of this PC's own file, also in network mode.
    const CopyStep contacts = backupStep(d, settings::ContactsBackupExtension, modMain.Con_Local_Phone, false);
    if (contacts.ownerGone)
        return;
    const CopyStep setting = Backup_Setting();
    if (setting.ownerGone)
        return;
    tell({{tx::ContactsBackupTitle, contacts}, {tx::SettingsBackupTitle, setting}}, tx::BackupBoxTitle);
}

frm_Setting::CopyStep frm_Setting::Backup_Setting()
{
    ResetIdle();
    const auto d = copyDialog(tx::SettingsBackupFilter, tx::SettingPrefix + TBackup->text(), tx::SettingsBackupTitle);
    return backupStep(d, settings::SettingsBackupExtension, modMain.Con_Setting, false);
}

frm_Setting::CopyStep frm_Setting::restoreStep(const dialogs::FileDialog& d, const QString& target,
                                               schema::File kind, bool* restored)
{
    lastFilter_ = d.filter;
    const dialogs::Choice<QString> c = dialogs::openFile(this, d);
    if (c.ownerGone())
        return {true, {}};
    if (!c || c.value.isEmpty())
        return {};
    try {
        data::Database::open(target)->restoreFrom(
            c.value, [kind](data::Database& backup) { settings::checkRestorable(backup, kind); });
        *restored = true;
        return {false, tx::RestoreDone};
    } catch (const settings::RestoreRefused& e) {
        common::logFailure(this, "restoring a backup", std::current_exception());
        return {false, e.text()};
    } catch (const data::DbError& e) {
        common::logFailure(this, "restoring a backup", std::current_exception());
        const bool notABackup = e.kind() == data::ErrorKind::WrongPassword || e.kind() == data::ErrorKind::NotADatabase;
        return {false, notABackup ? tx::NotABackup : tx::RestoreFailed};
    } catch (...) {
        common::logFailure(this, "restoring a backup", std::current_exception());
        return {false, tx::RestoreFailed};
    }
}

// Both files, then one message; a file restored opens everything again.
void frm_Setting::cmd_Restore_Click()
{
    ResetIdle();
    const auto d = copyDialog(tx::ContactsBackupFilter, tx::ContactPrefix, tx::ContactsRestoreTitle);
    bool restored = false;
    const CopyStep contacts = restoreStep(d, modMain.Con_Local_Phone, schema::File::Contacts, &restored);
    if (!contacts.ownerGone) {
        const CopyStep setting = Restore_Setting(&restored);
        if (!setting.ownerGone)
            tell({{tx::ContactsRestoreTitle, contacts}, {tx::SettingsRestoreTitle, setting}}, tx::RestoreBoxTitle);
    }
    if (restored)
        reopenDatabases();
}

frm_Setting::CopyStep frm_Setting::Restore_Setting(bool* restored)
{
    ResetIdle();
    const auto d = copyDialog(tx::SettingsBackupFilter, tx::SettingPrefix, tx::SettingsRestoreTitle);
    return restoreStep(d, modMain.Con_Setting, schema::File::Settings, restored);
}

// No window goes on with what it read before a restore: the main window locks
// the program (which unloads this window, dropping its pending options), lets
// go of every connection and opens the databases again.
void frm_Setting::reopenDatabases()
{
    forms::KeepAlive keep(this);
    schema::upgradeFilesInUse(this); // a backup of an older version
    if (keep.gone())
        return;
    emit databasesRestored();
    if (keep.gone())
        return;
    unload();
    data::Database::closeAll();
}

void frm_Setting::cmd_S_Backup_Click()
{
    ResetIdle();
    Network->startServerTest([this](bool ok) {
        if (ok)
            Backup_Server();
    });
}

void frm_Setting::Backup_Server()
{
    dialogs::FileDialog d;
    d.filter = lastFilter_;
    d.fileName = backupFolder() + tx::ServerPrefix + TBackup->text();
    d.title = tx::ServerBackupTitle;
    const CopyStep server = backupStep(d, QString(), data::connectionText(Network->T8->text(), ServerDbPassword()), true);
    if (!server.ownerGone && tell({{tx::ServerBackupTitle, server}}, tx::BackupBoxTitle))
        Network->showServerTest(true);
}
