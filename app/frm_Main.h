#pragma once
// The main window: a narrow borderless bar along the right edge of the screen,
// loaded once by the start-up and kept until the program ends.
//
// From top to bottom: the caption strip (close, minimise and lock pictures),
// the week strip with today's date, the toolbar of ten buttons, the quick
// search box and three pages: 0 the password page, 1 the search results, 2 the
// reminder list with the day's occasion. A current page above 0 means that a
// user is logged in.
//
// Other windows are opened through their own openers (frm_Details::openFor(id))
// or by type through the registry (plat::forms::show<frm_Tools>()). What they
// tell back comes by signal: the reminders' changes (the reminder list is read
// again), a restore in the settings window (reopenAfterRestore), and what the
// settings window changed (common::settingChanges(): the city and its times,
// today's occasion, the automatic lock, the user's rights are read again when
// told, not when the window is activated).
//
// Its jobs live beside it, each an object of its own that it owns: the message
// poll (Poll), the prayer-time announcer (Announcer), the lock and its idle
// count (Lock, which unloads every other window in its order; the reminder
// pop-ups and their snooze dialogs stay open), the tray icon (TrayIcon) and
// the reminder engine (reminders::ReminderEngine, at each tick of TReminder).
//
// Today's values (the week strip, T1, TShamsi, the occasion, the prayer
// times' month and day) follow plat::today(): the first tick of TOgat or
// TReminder after midnight, or the next activation, moves them to the new day.
//
// Its timers never wait for the contacts file (contacts_file.h): the poll,
// the lock's list of users and a new day's occasions are read by looks on a
// thread of their own; an activation reads neither the rights nor the settings.
#include "app/common/rights.h"
#include "app/common/setting_changes.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <QDate>
#include <QRectF>

#include <array>
#include <optional>

class QFrame;
class QLineEdit;

class MainTray;
class MessagePoll;
class PrayerAnnouncer;
class ProgramLock;

namespace common {
class SettingRow;
}
namespace plat::data {
class DataControl;
class DataCombo;
class DataGrid;
} // namespace plat::data
namespace plat::forms {
class Image;
class Label;
class PictureBox;
class Timer;
class XPButton;
class XTab;
} // namespace plat::forms

// The main window's size and place on a desktop area (twips): the bar fills
// the height but 430 twips and stands 5 twips inside the right edge.
struct MainPlacement {
    QRectF window;
    double stabHeight = 0;
};
MainPlacement MainPlacementFor(const QRectF& availableTw);

class frm_Main : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Main();
    ~frm_Main() override;

    plat::forms::Frame frame;
    plat::forms::PictureBox* cmd_Min = nullptr;
    plat::forms::Image* cmd_Lock = nullptr;

    // Week strip and today's date.
    plat::forms::PictureBox* PTagvim = nullptr;
    std::array<plat::forms::Label*, 7> WeekHeaders{}; // Label4, Label11 .. Label16
    std::array<plat::forms::Label*, 7> W{};           // W1 .. W7, Saturday to Friday
    QFrame* Line1 = nullptr;
    plat::forms::Label* LDate = nullptr;

    // Toolbar.
    plat::forms::XPButton* cmd_Add = nullptr;
    plat::forms::XPButton* cmd_Contact = nullptr;
    plat::forms::XPButton* cmd_Export = nullptr;
    plat::forms::XPButton* cmd_Fax = nullptr;
    plat::forms::XPButton* cmd_Setting = nullptr;
    plat::forms::XPButton* cmd_Reminder = nullptr;
    plat::forms::XPButton* cmd_Message = nullptr;
    plat::forms::XPButton* cmd_Tools = nullptr;
    plat::forms::XPButton* cmd_Need = nullptr;
    plat::forms::XPButton* cmd_About = nullptr;

    QLineEdit* TFind = nullptr;
    plat::forms::XTab* STab = nullptr;

    // Page 0: the password page.
    plat::forms::PictureBox* Pic_Pass = nullptr;
    QFrame* Shape = nullptr;
    QFrame* Shape1 = nullptr;
    plat::forms::Label* Label1 = nullptr;
    plat::forms::Label* Label3 = nullptr;
    plat::data::DataCombo* DCombo = nullptr;
    QLineEdit* txtPass = nullptr;
    plat::forms::Image* Image1 = nullptr;
    // Page 1: the search results.
    plat::data::DataGrid* S_DataGrid = nullptr;
    // Page 2: the reminders and the day's occasion.
    plat::data::DataGrid* R_DataGrid = nullptr;
    plat::forms::PictureBox* PMonasebat = nullptr;
    plat::forms::Label* LMonasebat = nullptr;

    // Hidden boxes: T1 weekday name, TShamsi "mm/dd" (today's occasions).
    QLineEdit* T1 = nullptr;
    QLineEdit* TShamsi = nullptr;

    // Data controls.
    plat::data::DataControl* Setting = nullptr;       // the settings row (Con_Setting)
    plat::data::DataControl* Users = nullptr;         // tbl_User: all users while locked, the user's row after a login
    plat::data::DataControl* Contact = nullptr;       // the quick search's results (Con_Phone)
    plat::data::DataControl* Reminder = nullptr;      // every reminder of this PC, by R_Date (Con_Local_Phone)
    plat::data::DataControl* Monasebat = nullptr;     // today's occasions (Con_Phone)

    // Timers: today, the tray icon and the prayer-time announcements (1 s);
    // today and the reminder engine (10 s).
    plat::forms::Timer* TOgat = nullptr;
    plat::forms::Timer* TReminder = nullptr;

    // The jobs.
    MessagePoll* Poll = nullptr;
    PrayerAnnouncer* Announcer = nullptr;
    ProgramLock* Lock = nullptr;
    MainTray* TrayIcon = nullptr;

    // Reads the reminder list again and sorts it by R_Date.
    void refreshReminders();

    // Colours the day labels by the week-strip rule for today, with `theme`
    // as the theme colour (the repaint of a stored colour).
    void paintWeekStrip(qint64 theme);

    // The toolbar's rights: each control and the rights of which one must be true.
    QList<common::Gate> RightsTable() const;

    // Handlers that are not a control's own signal.
    void lockProgram();       // cmd_Lock, and the automatic lock
    // After a restore replaced the databases' contents: locks the program as
    // the lock does, lets go of every connection and reads every data control
    // of this window again on new ones (the settings row, the city, today's
    // occasion and prayer times, the users, the reminders).
    void reopenAfterRestore();
    void Tray_LeftMouseUp();  // the tray icon's left button released

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildCaptionStrip();
    void buildWeekStrip();
    void buildToolbar();
    void buildQuickSearch();
    void buildPasswordPage();
    void buildListPages();
    void buildHidden();
    void buildData();
    void buildTimers();
    void openData();
    void placeOnDesktop();

    void colourWeek(int todayPosition, qint64 theme);
    // The day's texts, prayer times' day and occasions' record source, and its
    // occasions read (the load and the restore).
    void applyToday(const QDate& day);
    void applyDay(const QDate& day);
    void followToday();
    void readOccasions();
    void readAllUsers();
    void showOccasionPanel();
    void releaseComObjects();
    // Reads again what the settings window changed.
    void settingsChanged(common::Changes what);
    void applyUserRights();

    common::SettingRow settingRow() const;
    // The rights of the logged-in user's row in Users.
    common::UserRights userRights() const;
    void setToolbarLocked();
    void pickFirstUser();
    void pickerChanged();

    void login();
    void cmd_Fax_Click();
    void cmd_Min_Click();
    void minimiseToTaskbar();
    void cmd_Exit_Click();
    void restoreWindows();
    void R_DataGrid_DblClick();
    void S_DataGrid_DblClick();
    void TFind_Change(const QString& text);
    void setFindPlaceholder();
    void setFindTyping();
    void TOgat_Timer();
    void openSettings();
    void remindersChanged(const QString& current);
    void readReminderList(const QString& current);

    // The reminder list could not be read after a change: the reminder to move
    // to once TReminder's ticks have read it (empty: none).
    std::optional<QString> reminderListUnread_;
    QDate todayShown_;
    QDate occasionsOf_;          // the day whose occasions Monasebat holds
    bool allUsersShown_ = false; // the picker lists every user (not only the last logged in)
    // The last looks at the contacts file for them (plat::data::Looks::Ticket).
    quint64 occasionsLook_ = 0;
    quint64 usersLook_ = 0;
    int todayPosition_ = 0;
    qint64 theme_ = 0;
    double stabHeightTw_ = 0;
    bool findResetting_ = false;
    bool minimisedToTaskbar_ = false;
    bool hiddenInTray_ = false; // hidden by the minimise picture behind the tray icon
};
