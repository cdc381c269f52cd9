#pragma once
// The settings window: the options of the settings row, the colour theme, the
// contact groups and the users, on five pages chosen through a grey selector
// strip under the caption strip. Opened modeless by the main window's settings
// button, which learns of a restore by signal (databasesRestored); exists once;
// closed by its close picture (which writes the row and the start with the
// desktop session) or unloaded by the lock (which saves nothing).
//
// Page 0 "کاربردي": users, groups, backup and restore.
// Page 1 "نمايشي": colour theme, automatic lock and start, grid columns.
// Page 2 "مناسبت ها": occasions (Occasions).  Page 3 "اوقاعات شرعي": prayer-time cities (Cities).
// Page 4 "شبکه و چاپ": server database, report header and footer.
//
// Each page is a class of its own (settings::GeneralPage, settings::DisplayPage,
// settings::OccasionsPage, settings::CitiesPage, settings::NetworkPage); the
// backup frame of page 0 and its commands, with the server backup of page 4,
// are this window's own (settings_backup.cpp).
#include "app/common/rights.h"
#include "app/database_schema.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <QList>
#include <QVariantMap>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace plat::data {
class DataControl;
class DataCombo;
} // namespace plat::data
namespace plat::dialogs {
struct FileDialog;
}
namespace plat::forms {
class Image;
class Label;
class PictureBox;
class TabStrip;
class TitledFrame;
class XPButton;
class XTab;
} // namespace plat::forms
namespace settings {
class CitiesPage;
class DisplayPage;
class GeneralPage;
class NetworkPage;
class OccasionsPage;
} // namespace settings

class frm_Setting : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Setting();
    ~frm_Setting() override;

    plat::forms::Frame frame;

    // The selector strip and the pages.
    plat::forms::TabStrip* Picture1 = nullptr;
    plat::forms::PictureBox* PK = nullptr;
    plat::forms::Label* LK = nullptr;
    plat::forms::PictureBox* PN = nullptr;
    plat::forms::Label* LN = nullptr;
    plat::forms::PictureBox* PM = nullptr;
    plat::forms::Label* LM = nullptr;
    plat::forms::PictureBox* PO = nullptr;
    plat::forms::Label* LO = nullptr;
    plat::forms::PictureBox* PP = nullptr;
    plat::forms::Label* LP = nullptr;
    plat::forms::XTab* XTab = nullptr;

    // Page 0: users and groups.
    settings::GeneralPage* General = nullptr;
    // Page 0: backup and restore.
    plat::forms::TitledFrame* Frame2 = nullptr;
    plat::forms::XPButton* cmd_Backup = nullptr;
    plat::forms::XPButton* cmd_Restore = nullptr;
    QLineEdit* TBackup = nullptr; // hidden: the stamp of the proposed backup names

    // Page 1: colour theme, automatic lock, grid columns.
    settings::DisplayPage* Display = nullptr;

    // Page 2: occasions.
    settings::OccasionsPage* Occasions = nullptr;
    // Page 3: prayer-time cities.
    settings::CitiesPage* Cities = nullptr;
    // Page 4: server database, report header and footer.
    settings::NetworkPage* Network = nullptr;

    // Data controls.
    plat::data::DataControl* Users1 = nullptr;     // the logged-in user's row: his rights
    plat::data::DataControl* Setting = nullptr;    // the settings row

    // Shows a page as a click on its selector does (a disabled one too:
    // callers check).
    void selectPage(int page);
    // The controls that the user's rights enable: set at the load and when told that they changed.
    QList<common::Gate> RightsTable() const;

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void buildSelectors();
    void buildBackupFrame();
    void bindOptions();

    void openDataControls();
    void paintTheme();
    void pageChosen(int page);

    void cmd_Exit_Click();
    QVariantMap rowValues() const;
    bool writeRow();
    void colorChosen(qint64 k, int swatch);
    bool storeColor(qint64 k);

    // The backup frame (settings_backup.cpp).
    void buildBackup();            // into Frame2, around cmd_Backup and cmd_Restore
    void loadBackup();             // the backup names of this opening

    // Backup and restore (settings_backup.cpp).
    // What a copy step came to: the text of its result, none when it was
    // cancelled; ownerGone when the window was unloaded meanwhile (nothing more
    // is to be done).
    struct CopyStep {
        bool ownerGone = false;
        QString result;
    };
    void cmd_Backup_Click();
    CopyStep Backup_Setting();
    void cmd_Restore_Click();
    CopyStep Restore_Setting(bool* restored);
    void cmd_S_Backup_Click();
    void Backup_Server();
    // One copy step: the dialog and the copy.
    CopyStep backupStep(const plat::dialogs::FileDialog& d, const QString& extension, const QString& source,
                        bool ownConnection);
    CopyStep restoreStep(const plat::dialogs::FileDialog& d, const QString& target, schema::File kind,
                         bool* restored);
    // Tells in one box what the steps that ran came to (settings::copyReport);
    // false when the window was unloaded meanwhile.
    bool tell(const QList<std::pair<QString, CopyStep>>& steps, const QString& title);
    bool namesProgramDatabase(const QString& file) const;
    void reopenDatabases();

signals:
    // A restore replaced the databases' contents. The window that opened this
    // one locks the program (which unloads it) and opens the databases again;
    // with no one to do so, this window unloads and lets go of the connections.
    void databasesRestored();

private:
    QVariantMap snapshot_;   // the settings row as last read or written

    // The file type that the window's file dialog had last (the server backup takes it).
    QString lastFilter_;
};
