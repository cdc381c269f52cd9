#include "app/settings/user_form.h"

#include "app/modMain.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/data/data_control.h"
#include "platform/data/db_error.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>

using namespace plat;
namespace tx = settings::texts;

namespace settings {

namespace {

constexpr double ButtonWidthTw = 1200;
constexpr double ButtonGapTw = 120;

} // namespace

UserForm::UserForm(const QString& name, const QString& caption, double widthTw, double heightTw) : Form(name)
{
    setShowInTaskbar(false);
    setBackColor(0x00E0E0E0);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    setSizeTw(widthTw, heightTw);
    frame = forms::buildFrame(this, caption, {.closePicture = false});

    Users = new data::DataControl(this);
    Users->setObjectName(QStringLiteral("Users"));
    Setting = new data::DataControl(this);
    Setting->setObjectName(QStringLiteral("Setting"));

    cmd_Save = new forms::XPButton(tx::Ok, this);
    cmd_Save->setObjectName(QStringLiteral("cmd_Save"));
    cmd_Cancel = new forms::XPButton(tx::Cancel, this);
    cmd_Cancel->setObjectName(QStringLiteral("cmd_Cancel"));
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
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    forms::place(Frame1, 150, 555, geometryTw().width() - 330, 1380);
    auto* title = new forms::Label(tx::UserFrame, Frame1);
    title->setForeColor(0x00C00000);
    title->setBackColor(0x00E0E0E0);
    title->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    title->adjustSize();
    title->move(Frame1->width() - title->width() - 8, 0);

    const double w = geometryTw().width() - 330;
    const auto row = [&](const char* box, const QString& caption, double y) {
        auto* l = new forms::Label(caption, Frame1);
        l->setReadingOrder(Qt::LeftToRight);
        l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        forms::place(l, w - 1380, y, 1200, 315);
        auto* e = new QLineEdit(Frame1);
        e->setObjectName(QString::fromLatin1(box));
        e->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        forms::place(e, 180, y, w - 1620, 315);
        connect(e, &QLineEdit::textEdited, this, [] { ResetIdle(); });
        return e;
    };
    T1 = row("T1", tx::UserNameLabel, 420);
    T1->setLayoutDirection(Qt::RightToLeft);
    T2 = row("T2", tx::PasswordLabel, 840);
    // A password is never shown as typed.
    T2->setEchoMode(QLineEdit::Password);
}

void UserForm::placeButtons(double topTw, std::initializer_list<forms::XPButton*> middle)
{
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

void UserForm::paintWithTheme()
{
    Setting->setConnectionString(modMain.Con_Setting);
    Setting->setRecordSource(QStringLiteral("SELECT * FROM tbl_Setting"));
    Setting->refresh();
    const data::Recordset* rs = Setting->recordset();
    const QVariant k = rs->hasCurrentRow() ? rs->value(QStringLiteral("Color_Theme")) : QVariant();
    forms::paintFrame(this, k.isValid() ? k.toLongLong() : forms::DesignStripColor);
}

void UserForm::openSelectedUser()
{
    Users->setConnectionString(modMain.Con_Phone);
    Users->setRecordSource(QStringLiteral("SELECT * FROM tbl_User WHERE ID = ?"), {modMain.Sel_ID});
    Users->refresh();
}

bool UserForm::entryAccepted()
{
    const UserEntryCheck check = checkUserEntry(T1->text(), T2->text());
    if (check == UserEntryCheck::Ok)
        return true;
    const QString prompt = check == UserEntryCheck::Missing ? tx::NameAndPasswordRequired : tx::UserEntryTooLong;
    if (!dialogs::errorBox(this, prompt, dialogs::texts::ErrorTitleBlanksAfter).ownerGone)
        T1->setFocus();
    return false;
}

bool UserForm::writeUser()
{
    try {
        Users->recordset()->update();
        return true;
    } catch (const data::DbError& e) {
        qWarning("users: %s", e.what());
        const bool changed = e.kind() == data::ErrorKind::RowChanged || e.kind() == data::ErrorKind::RowGone ||
                             e.kind() == data::ErrorKind::NoCurrentRow;
        dialogs::errorBox(this, changed ? tx::UserChanged : tx::NotSaved);
    } catch (const std::exception& e) {
        qWarning("users: %s", e.what());
        dialogs::errorBox(this, tx::NotSaved);
    }
    return false;
}

void UserForm::cmd_Cancel_Click()
{
    unload();
}

} // namespace settings
