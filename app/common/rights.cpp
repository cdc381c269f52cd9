#include "app/common/rights.h"

#include "app/modMain.h"
#include "platform/data/data_control.h"
#include "platform/data/recordset.h"

#include <QWidget>
#include <QtDebug>

namespace common {

namespace {

const QString UserRowSql = QStringLiteral("SELECT * FROM tbl_User WHERE ID = ?");

// The logged-in user's ID as a number; -1 (no row) when it is none.
QVariantList loggedInUser()
{
    bool ok = false;
    const qlonglong id = modMain.User_ID.trimmed().toLongLong(&ok);
    return {ok ? id : qlonglong(-1)};
}

} // namespace

const std::array<RightInfo, RightCount>& allRights()
{
    static const std::array<RightInfo, RightCount> rights = {{
        {Right::C_Add, QStringLiteral("C_Add"), QStringLiteral("امکان اضافه کردن مخاطب")},
        {Right::C_Edit, QStringLiteral("C_Edit"), QStringLiteral("امکان ويرايش مخاطب")},
        {Right::C_Del, QStringLiteral("C_Del"), QStringLiteral("امکان حذف کردن مخاطب")},
        {Right::R_Add, QStringLiteral("R_Add"), QStringLiteral("امکان افزودن يادآور")},
        {Right::R_Edit, QStringLiteral("R_Edit"), QStringLiteral("امکان ويرايش يادآور")},
        {Right::R_Del, QStringLiteral("R_Del"), QStringLiteral("امکان حذف يادآور")},
        {Right::P_Tools, QStringLiteral("P_Tools"), QStringLiteral("امکان دسترسي به ابزارها")},
        {Right::S_Email, QStringLiteral("S_Email"), QStringLiteral("امکان ارسال ايميل")},
        {Right::C_Print, QStringLiteral("C_Print"), QStringLiteral("امکان گزارش گيري و چاپ")},
        {Right::P_Detail, QStringLiteral("P_Detail"), QStringLiteral("امکان مشاهده جزئيات مخاطب")},
        {Right::P_Export, QStringLiteral("P_Export"), QStringLiteral("امکان خروجي گرفتن به txt")},
        {Right::P_Group, QStringLiteral("P_Group"), QStringLiteral("امکان تعريف و حذف گروه")},
        {Right::F_Send, QStringLiteral("F_Send"), QStringLiteral("امکان ارسال فکس")},
        {Right::F_Recive, QStringLiteral("F_Recive"), QStringLiteral("امکان دريافت فکس")},
        {Right::F_View, QStringLiteral("F_View"), QStringLiteral("امکان مشاهده فکس ها")},
        {Right::M_Window, QStringLiteral("M_Window"), QStringLiteral("امکان مشاهده صفحه پيام ها")},
        {Right::M_Sent, QStringLiteral("M_Sent"), QStringLiteral("امکان ارسال پيام")},
        {Right::M_Del, QStringLiteral("M_Del"), QStringLiteral("امکان حذف پيام")},
        {Right::P_Backup, QStringLiteral("P_Backup"), QStringLiteral("امکان پشتيبان گيري")},
        {Right::P_Restore, QStringLiteral("P_Restore"), QStringLiteral("امکان بازيابي اطلاعات")},
        {Right::P_User, QStringLiteral("P_User"), QStringLiteral("امکان مديريت کاربران")},
        {Right::P_Need, QStringLiteral("P_Need"), QStringLiteral("امکان مشاهده شماره هاي ضروري")},
        {Right::S_Window, QStringLiteral("S_Window"), QStringLiteral("امکان مشاهده صفحه تنظيمات")},
        {Right::P_Skin, QStringLiteral("P_Skin"), QStringLiteral("امکان تغيير پوسته برنامه")},
        {Right::P_Lock, QStringLiteral("P_Lock"), QStringLiteral("امکان دسترسي به تنظيمات قفل")},
        {Right::P_Column, QStringLiteral("P_Column"), QStringLiteral("امکان دسترسي به تنظيمات ستون ها")},
        {Right::P_Monasebat, QStringLiteral("P_Monasebat"), QStringLiteral("امکان دسترسي به مناسبت ها")},
        {Right::P_Ogat, QStringLiteral("P_Ogat"), QStringLiteral("امکان دسترسي به اوقات شرعي")},
        {Right::P_Print, QStringLiteral("P_Print"), QStringLiteral("امکان دسترسي به تنظيمات چاپ")},
        {Right::P_Network, QStringLiteral("P_Network"), QStringLiteral("امکان دسترسي به تنظيمات شبکه")},
    }};
    return rights;
}

const QString& fieldOf(Right right)
{
    return allRights()[size_t(right)].field;
}

bool UserRights::any(std::initializer_list<Right> rights) const
{
    for (Right r : rights)
        if (has(r))
            return true;
    return false;
}

UserRights rightsOf(const plat::data::Recordset& row)
{
    UserRights out;
    if (!row.isOpen() || !row.hasCurrentRow())
        return out;
    for (const RightInfo& r : allRights()) {
        const int f = row.fieldIndex(r.field);
        if (f >= 0)
            out.granted_.set(size_t(r.right), row.value(f).toBool());
    }
    return out;
}

void selectLoggedInUser(plat::data::DataControl* users)
{
    users->setConnectionString(modMain.Con_Phone);
    users->setRecordSource(UserRowSql, loggedInUser());
}

UserRights readUserRights()
{
    plat::data::Recordset row;
    row.open(modMain.Con_Phone, UserRowSql, loggedInUser());
    return rightsOf(row);
}

void applyGates(QWidget* window, const QList<Gate>& gates, const UserRights& rights)
{
    for (const Gate& g : gates) {
        auto* w = window->findChild<QWidget*>(g.control);
        if (!w) {
            qWarning("%s: no control %s to enable by rights", qPrintable(window->objectName()), qPrintable(g.control));
            continue;
        }
        bool allowed = false;
        for (Right r : g.anyOf)
            allowed = allowed || rights.has(r);
        w->setEnabled(allowed);
    }
}

} // namespace common
