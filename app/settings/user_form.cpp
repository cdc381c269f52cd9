/*
 * Builds the parts the user windows share and gives their subclasses the steps that use them. The
 * constructor sets up the window, the data control Users and the two buttons, and sends each click
 * first to ResetIdle and then to the virtual handler. The protected helpers lay out the entry
 * frame and the button row, open Users on the row whose ID is userId, check T1 and T2, and write
 * the row. userId must be set before openSelectedUser runs, since it is the query's only
 * parameter.
 */
#include "app/settings/user_form.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/modMain.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/data/widgets/data_control.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QLineEdit>

using namespace plat;
namespace tx = settings::texts;

namespace settings {

namespace {

// Each button is 1200 twips wide with 120 between, so every button moves the next one 1320 twips
// to the left.
constexpr double ButtonWidthTw = 1200;
constexpr double ButtonGapTw = 120;

} // namespace

UserForm::UserForm(const QString& name, const QString& caption, double widthTw, double heightTw) : Form(name)
{
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    setSizeTw(widthTw, heightTw);
    frame = forms::buildFrame(this, caption, {.closePicture = false});

    Users = forms::named(new data::DataControl(this), QStringLiteral("Users"));
    cmd_Save = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Save"), {}, tx::Ok);
    cmd_Cancel = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Cancel"), {}, tx::Cancel);
    connect(cmd_Save, &forms::XPButton::clicked, this, [this] {
        ResetIdle();
        cmd_Save_Click();
    });
    connect(cmd_Cancel, &forms::XPButton::clicked, this, [this] {
        ResetIdle();
        cmd_Cancel_Click();
    });
}

void UserForm::buildEntryFrame()
{
    // The frame leaves 150 twips on the left and 180 on the right: on a 6000-twip window it is
    // 5670 wide, its labels run from 4290 to 5490 and its boxes from 180 to 4230.
    const double w = geometryTw().width() - 330;
    Frame1 = forms::titledFrame(this, QStringLiteral("Frame1"), tx::UserFrame, {150, 555, w, 1380});
    forms::caption(Frame1, QStringLiteral("Label1"), tx::UserNameLabel, {w - 1380, 420, 1200, 315});
    T1 = forms::make<QLineEdit>(Frame1, QStringLiteral("T1"), {180, 420, w - 1620, 315});
    forms::rightToLeftText(T1);
    forms::caption(Frame1, QStringLiteral("Label2"), tx::PasswordLabel, {w - 1380, 840, 1200, 315});
    T2 = forms::make<QLineEdit>(Frame1, QStringLiteral("T2"), {180, 840, w - 1620, 315});
    forms::rightToLeftText(T2);
    // A password is never shown as typed.
    T2->setEchoMode(QLineEdit::Password);
    // textEdited fires only on typing, not on setText, so filling the boxes from code does not
    // reset the idle time.
    for (QLineEdit* e : {T1, T2})
        connect(e, &QLineEdit::textEdited, this, [] { ResetIdle(); });
}

void UserForm::placeButtons(double topTw, std::initializer_list<forms::XPButton*> middle)
{
    // Buttons fill from the right: on a 6000-twip window cmd_Save spans 4620 to 5820 and the next
    // one 3300 to 4500, and cmd_Cancel always comes last, leftmost.
    double right = geometryTw().width() - 180;
    const auto put = [&](forms::XPButton* b) {
        b->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
        forms::place(b, right - ButtonWidthTw, topTw, ButtonWidthTw, 420);
        right -= ButtonWidthTw + ButtonGapTw;
    };
    put(cmd_Save);
    for (forms::XPButton* b : middle)
        put(b);
    put(cmd_Cancel);
}

void UserForm::openSelectedUser()
{
    Users->setConnectionString(modMain.Con_Phone);
    Users->setRecordSource(QStringLiteral("SELECT * FROM tbl_User WHERE ID = ?"), {userId});
    Users->refresh();
}

bool UserForm::entryAccepted()
{
    const UserEntryCheck check = checkUserEntry(T1->text(), T2->text());
    if (check == UserEntryCheck::Ok)
        return true;
    // Any result other than Ok and Missing gets the too-long text.
    const QString prompt = check == UserEntryCheck::Missing ? tx::NameAndPasswordRequired : tx::UserEntryTooLong;
    if (!dialogs::errorBox(this, prompt, dialogs::texts::ErrorTitleBlanksAfter).ownerGone)
        T1->setFocus();
    return false;
}

bool UserForm::writeUser()
{
    return common::guard(this, [this] { Users->recordset()->update(); }, {tx::NotSaved, tx::UserChanged});
}

void UserForm::cmd_Cancel_Click()
{
    unload();
}

} // namespace settings
