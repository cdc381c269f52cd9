/*
 * Builds the table of rights from the RURAR_RIGHTS list, reads the logged-in user's tbl_User row
 * into a bitset, and enables controls by it. It also keeps a list of windows to notify when the
 * rights change. rightsChanged drops the windows that are gone, reads the rights once, and calls
 * each remaining window's apply with them.
 */
#include "app/common/rights.h"

#include "app/common/guard.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/recordset.h"
#include "platform/forms/form.h"

#include <QPointer>
#include <QWidget>
#include <QtDebug>

#include <stdexcept>
#include <vector>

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

struct Follower {
    QPointer<plat::forms::Form> window;
    std::function<void(const UserRights&)> apply;

    // QPointer becomes null when the form is destroyed; a form that still exists but is unloaded
    // also counts as gone.
    bool gone() const { return !window || window->isUnloaded(); }
};

std::vector<Follower>& followers()
{
    static std::vector<Follower> list;
    return list;
}

} // namespace

const std::array<RightInfo, RightCount>& allRights()
{
    // The table is built on the first call, in RURAR_RIGHTS order, so each entry's index equals
    // its enumerator's value; fieldOf and rightsOf rely on that.
    static const std::array<RightInfo, RightCount> rights = {{
#define RURAR_RIGHT_INFO(name, caption) {Right::name, QStringLiteral(#name), QStringLiteral(caption)},
        RURAR_RIGHTS(RURAR_RIGHT_INFO)
#undef RURAR_RIGHT_INFO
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
        // A column that the row lacks leaves that right false, and a null value converts to false.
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

void applyGates(const QList<Gate>& gates, const UserRights& rights)
{
    // Every gate is checked before any control changes, so a missing control leaves all of them as
    // they were.
    for (const Gate& g : gates)
        if (!g.control)
            throw std::logic_error("a rights gate has no control");
    for (const Gate& g : gates) {
        bool allowed = false;
        for (Right r : g.anyOf)
            allowed = allowed || rights.has(r);
        g.control->setEnabled(allowed);
    }
}

void followRights(plat::forms::Form* window, std::function<void(const UserRights&)> apply)
{
    followers().push_back({window, std::move(apply)});
}

void rightsChanged()
{
    // Gone windows are removed first, so with no followers left nothing is read and no error box
    // can appear.
    std::erase_if(followers(), [](const Follower& f) { return f.gone(); });
    if (followers().empty())
        return;
    UserRights rights; // none while they cannot be read
    // On failure the box appears over the active form, and every follower gets the empty rights.
    guard(plat::forms::activeForm(), [&] { rights = readUserRights(); });
    // A window's own answer may open or close windows: the list as it stands now.
    const std::vector<Follower> now = followers();
    for (const Follower& f : now)
        if (!f.gone())
            f.apply(rights);
}

} // namespace common
