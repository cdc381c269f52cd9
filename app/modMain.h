#pragma once
// The process-wide state of the program: one object, modMain, that every window
// reads and writes. A window opens another only through that window's own opener
// (a static function in its header, such as frm_Edit::openFor(id)), which takes
// the window unloaded, sets its members and shows it; the window opened reads
// them when it loads or activates, and tells what comes back by signal. No
// window reads or writes another window's controls.
#include <QString>
#include <QtGlobal>

#include <functional>

struct ModMain {
    // Databases and titles: fixed during start-up, never changed afterwards.
    QString Con_Setting;      // connection text of the settings database
    QString Con_Local_Phone;  // connection text of the local contacts database (reminder definitions)
    QString Con_Phone;        // connection text of the contacts database in use (local or server)
    QString Phone_Path;       // file behind Con_Phone, handed to the reports
    QString App_Title;        // title printed on the reports
    QString Program_Code;     // the installation's five-digit program code

    // The logged-in user and the automatic lock.
    QString User_ID;          // ID of the logged-in user's tbl_User row, as text
    QString User_Name;        // U_Name of the logged-in user
    qint16 Idle_Count = 0;    // seconds since the last user action
};

extern ModMain modMain;

// The fixed title the reports print.
extern const QString kAppTitle;

// A user action: every handler of one sets the idle count to 0 as its first step.
void ResetIdle();

// One tick of the automatic-lock timer: counts the idle seconds up. The count
// stops at its largest value instead of wrapping to a negative number.
void CountIdle();

// Puts every field back to its start value (tests, and nothing else).
void ResetModMainForTests();

// Ends the program at once with this exit status: no window's unload or
// closing steps run and nothing is saved. The start-up ends with
// EndProgramFailed when it cannot go on, so that a desktop session or a
// script sees the failure.
inline constexpr int EndProgramFailed = 1;
void EndProgram(int status = 0);
// Tests replace what ending the program does (it gets the exit status).
void SetEndProgramForTests(std::function<void(int)> end);

// The contacts database password of this installation (empty when the
// installation values cannot be read).
QString ContactsDbPassword();
// The key of the contacts file shared in network mode: the key that joining
// another PC's file kept (server_db_password), else the contacts key.
QString ServerDbPassword();
