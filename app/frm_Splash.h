#pragma once
// The splash window: its progress bar counts from 0 to 100 on two 30 ms
// timers, and the start-up's steps run at fixed values of the count: 20 the
// second-instance guard, 35 and 60 the settings database, 80 the choice and
// probe of the contacts database in use (and, once, the building of its search
// index), 100 the hand-over to the main window. A server file is opened and
// probed on a thread of its own: the count waits at 80 and the splash says
// that it waits for the server, until the file has opened or failed, or
// until the server has not answered within contactsFile::noAnswerLimitMs();
// then the start goes on (with the local file when the server's failed).
#include "platform/forms/form.h"

#include <exception>
#include <memory>

namespace plat::data {
class DataControl;
class Database;
} // namespace plat::data
namespace plat::forms {
class Label;
class Timer;
class XPProgressBar;
} // namespace plat::forms

class frm_Splash : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Splash();

    plat::forms::Label* Label1 = nullptr;
    plat::forms::XPProgressBar* PB = nullptr;
    plat::forms::XPProgressBar* PBIndex = nullptr; // the search index being built, shown only then
    plat::forms::Timer* Timer = nullptr;
    plat::forms::Timer* Timer1 = nullptr;
    plat::data::DataControl* Setting = nullptr;
    plat::data::DataControl* Test = nullptr;

    // The prompts of the three message boxes.
    static const QString kSecondInstance;
    static const QString kDatabaseBroken;
    static const QString kNoNetworkDatabase;
    static const QString kServerNoAnswer;
    // What Label1 says while the server's file is being opened.
    static const QString kWaitingForServer;

    void Timer_Timer();
    void Timer1_Timer();
    // True while the server's file is being opened (the count waits at 80).
    bool waitingForServer() const { return waitingForServer_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void removeLeftoverJournals();
    bool openSetting();
    void chooseContactsDatabase();
    void openServer(const QString& serverPath);
    void serverOpened(std::shared_ptr<plat::data::Database> db, std::exception_ptr failure, bool noAnswer);
    // The contacts database in use is chosen: checked and prepared; false when the program ends.
    bool contactsChosen();
    bool refusesContacts();
    void prepareFiles(); // the columns of this version and the search index, while the steps wait
    void handOver();
    void useLocalContacts();
    void showNoNetworkDatabase(QWidget* owner);
    // Ends the program that could not start (a failure exit status).
    void endProgram();
    void endWithBrokenDatabase(const char* what);

    bool waitingForServer_ = false;
};
