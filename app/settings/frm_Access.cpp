#include "app/settings/frm_Access.h"

#include "app/modMain.h"
#include "app/settings/settings_texts.h"
#include "platform/data/binding.h"
#include "platform/data/data_control.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"

#include <QCheckBox>
#include <QFrame>

using namespace plat;
namespace tx = settings::texts;

RURAR_REGISTER_FORM(frm_Access);

namespace settings {

const std::array<AccessRight, 30>& accessRights()
{
    static const std::array<AccessRight, 30> rights = {{
        {"C_Add", QStringLiteral("امکان اضافه کردن مخاطب")},
        {"C_Edit", QStringLiteral("امکان ويرايش مخاطب")},
        {"C_Del", QStringLiteral("امکان حذف کردن مخاطب")},
        {"R_Add", QStringLiteral("امکان افزودن يادآور")},
        {"R_Edit", QStringLiteral("امکان ويرايش يادآور")},
        {"R_Del", QStringLiteral("امکان حذف يادآور")},
        {"P_Tools", QStringLiteral("امکان دسترسي به ابزارها")},
        {"S_Email", QStringLiteral("امکان ارسال ايميل")},
        {"C_Print", QStringLiteral("امکان گزارش گيري و چاپ")},
        {"P_Detail", QStringLiteral("امکان مشاهده جزئيات مخاطب")},
        {"P_Export", QStringLiteral("امکان خروجي گرفتن به txt")},
        {"P_Group", QStringLiteral("امکان تعريف و حذف گروه")},
        {"F_Send", QStringLiteral("امکان ارسال فکس")},
        {"F_Recive", QStringLiteral("امکان دريافت فکس")},
        {"F_View", QStringLiteral("امکان مشاهده فکس ها")},
        {"M_Window", QStringLiteral("امکان مشاهده صفحه پيام ها")},
        {"M_Sent", QStringLiteral("امکان ارسال پيام")},
        {"M_Del", QStringLiteral("امکان حذف پيام")},
        {"P_Backup", QStringLiteral("امکان پشتيبان گيري")},
        {"P_Restore", QStringLiteral("امکان بازيابي اطلاعات")},
        {"P_User", QStringLiteral("امکان مديريت کاربران")},
        {"P_Need", QStringLiteral("امکان مشاهده شماره هاي ضروري")},
        {"S_Window", QStringLiteral("امکان مشاهده صفحه تنظيمات")},
        {"P_Skin", QStringLiteral("امکان تغيير پوسته برنامه")},
        {"P_Lock", QStringLiteral("امکان دسترسي به تنظيمات قفل")},
        {"P_Column", QStringLiteral("امکان دسترسي به تنظيمات ستون ها")},
        {"P_Monasebat", QStringLiteral("امکان دسترسي به مناسبت ها")},
        {"P_Ogat", QStringLiteral("امکان دسترسي به اوقات شرعي")},
        {"P_Print", QStringLiteral("امکان دسترسي به تنظيمات چاپ")},
        {"P_Network", QStringLiteral("امکان دسترسي به تنظيمات شبکه")},
    }};
    return rights;
}

} // namespace settings

namespace {

constexpr double WidthTw = 9750;
constexpr double ColumnTw = 3000;
constexpr double RowTw = 345;

} // namespace

frm_Access::frm_Access() : UserForm(QStringLiteral("frm_Access"), tx::AccessCaption, WidthTw, 5580)
{
    auto* nameLabel = new forms::Label(tx::UserNameLabel, this);
    nameLabel->setReadingOrder(Qt::LeftToRight);
    nameLabel->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    forms::place(nameLabel, WidthTw - 1380, 540, 1170, 360);
    lbl_User = new forms::Label(this);
    lbl_User->setObjectName(QStringLiteral("lbl_User"));
    lbl_User->setReadingOrder(Qt::RightToLeft);
    lbl_User->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    lbl_User->setFont(forms::designFont(QStringLiteral("B Yekan"), 11, true));
    lbl_User->setForeColor(0x00C00000);
    forms::place(lbl_User, 180, 540, WidthTw - 1620, 360);
    data::bind(lbl_User, Users, QStringLiteral("U_Name"));

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::Box);
    Frame2->setFrameShadow(QFrame::Sunken);
    forms::place(Frame2, 150, 960, WidthTw - 330, 3900);
    auto* title = new forms::Label(tx::AccessFrame, Frame2);
    title->setForeColor(0x00C00000);
    title->setBackColor(0x00E0E0E0);
    title->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    title->adjustSize();
    title->move(Frame2->width() - title->width() - 8, 0);

    const double frameW = WidthTw - 330;
    for (int i = 0; i < 30; ++i) {
        const settings::AccessRight& r = settings::accessRights()[size_t(i)];
        auto* c = new QCheckBox(r.caption, Frame2);
        c->setObjectName(QStringLiteral("Chk%1").arg(i + 1));
        c->setLayoutDirection(Qt::RightToLeft);
        const int row = i / 3, column = i % 3;
        forms::place(c, frameW - 120 - (column + 1) * ColumnTw, 300 + row * RowTw, ColumnTw - 60, 300);
        data::bind(c, Users, QString::fromLatin1(r.field));
        connect(c, &QCheckBox::clicked, this, [] { ResetIdle(); });
        Chk[size_t(i)] = c;
    }
    placeButtons(4950);
}

void frm_Access::onLoad()
{
    openSelectedUser();
    paintWithTheme();
}

void frm_Access::cmd_Save_Click()
{
    if (writeUser())
        unload();
}
