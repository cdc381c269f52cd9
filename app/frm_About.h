#pragma once
// The about box: the program's name and version, the maker's web and mail
// addresses, and the check for a newer version on the update server. The
// check does not block: the button waits disabled until both files came, or
// until TUpdate ends the check after UpdateCheckBudgetMs.
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <QPointer>

class QFrame;

namespace plat::forms {
class Image;
class Label;
class Timer;
class TitledFrame;
class XPButton;
} // namespace plat::forms

class frm_About : public plat::forms::Form {
    Q_OBJECT

public:
    frm_About();

    plat::forms::Frame frame;
    plat::forms::TitledFrame* Frame2 = nullptr;
    plat::forms::Label* LSoftware = nullptr;
    plat::forms::Label* lbl_Version = nullptr;
    QFrame* Line1 = nullptr;
    plat::forms::Image* img_Company = nullptr;
    plat::forms::Label* Label11 = nullptr;
    plat::forms::Label* lbl_Website = nullptr;
    plat::forms::Label* Label12 = nullptr;
    plat::forms::Label* lbl_Email = nullptr;
    plat::forms::TitledFrame* Frame1 = nullptr;
    plat::forms::Label* Label9 = nullptr;
    plat::forms::Label* Label10 = nullptr;
    plat::forms::XPButton* cmd_Update = nullptr;
    plat::forms::Label* lbl_Update = nullptr;
    plat::forms::Timer* TUpdate = nullptr; // the update check's one time limit

    // The download address after a check that found a newer version; empty otherwise.
    QString Update_Link;

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void buildProgramFrame();
    void buildUpdateFrame();
    void cmd_Update_Click();
    void lbl_Update_Click();
    void openWebSite();
    void writeMail();
    void showUpdateState(const QString& text, bool link);
    // Ends a running check with its result (the download address when newer).
    void endUpdateCheck(const QString& state, const QString& link = {});

    QPointer<QObject> updateWait_; // the running check's downloads live as long as it
};
