#pragma once
// The splash window: its progress bar counts from 0 to 100 on two 30 ms
// timers, and the start-up's steps run at fixed values of the count: 20 the
// second-instance guard, 35 and 60 the settings database, 80 the choice and
// probe of the contacts database in use (and, once, the building of its search
// index), 100 the hand-over to the main window.
#include "platform/forms/form.h"

namespace plat::data {
class DataControl;
}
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

    void Timer_Timer();
    void Timer1_Timer();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void removeLeftoverJournals();
    bool openSetting();
    void chooseContactsDatabase();
    bool refusesContacts();
    void prepareFiles(); // the columns of this version and the search index, while the steps wait
    void handOver();
    void useLocalContacts();
    void showNoNetworkDatabase(QWidget* owner);
    // Ends the program that could not start (a failure exit status).
    void endProgram();
    void endWithBrokenDatabase(const char* what);
};
