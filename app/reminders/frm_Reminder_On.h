#pragma once
// The pop-up of a reminder that has come due: a new window for each firing
// (the engine creates it with createNew<frm_Reminder_On>() and names the
// reminder before the show), showing the reminder's kind, time, subject and text and
// playing the reminder sound once. It stays until the user closes it or
// snoozes it successfully; the lock leaves it open. Pop-ups open at once (of
// one minute) stand side by side, each in sight (reminders::popupPlace).
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <QDateTime>

namespace plat::data {
class DataControl;
}

class frm_Reminder_On : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Reminder_On();

    plat::forms::Frame frame;
    plat::forms::PictureBox* cmd_Pause = nullptr;
    plat::forms::Label* LDay = nullptr;
    plat::forms::Label* Label1 = nullptr;
    plat::forms::Label* Label2 = nullptr;
    plat::forms::Label* Subject = nullptr;
    plat::forms::Label* Text = nullptr;
    plat::forms::Label* LDue = nullptr;
    plat::forms::PictureBox* Picture1 = nullptr;
    plat::data::DataControl* Reminder = nullptr;

    // The reminder this pop-up shows (its ID as text): the engine sets it
    // before the show, the load reads it.
    QString reminderId() const { return id_; }
    void setReminderId(const QString& id) { id_ = id; }

    // The moment the reminder was due (the engine sets it before the show);
    // a pop-up that comes a minute or more after it says when that was.
    void setDueAt(const QDateTime& due) { due_ = due; }

    void cmd_Exit_Click();
    void cmd_Pause_Click();

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void buildTexts();
    // Clear of the other reminder pop-ups open, each of them in sight.
    void placeBesideOthers();
    void refreshMainList();

    QString id_;
    QDateTime due_;
    bool once_ = false;
};
