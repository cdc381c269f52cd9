#include "app/contacts/contact_common.h"

#include "app/modMain.h"
#include "platform/data/data_control.h"
#include "platform/data/recordset.h"

namespace contacts {

void openGroups(plat::data::DataControl* group)
{
    group->setConnectionString(modMain.Con_Phone);
    group->setRecordSource(QStringLiteral("SELECT * FROM tbl_Group"));
    group->refresh();
}

QStringList groupNames(const plat::data::DataControl* group)
{
    QStringList names;
    const plat::data::Recordset* rs = group->recordset();
    const int f = rs->fieldIndex(QStringLiteral("G_Name"));
    for (int i = 0; i < rs->recordCount(); ++i)
        names << rs->valueAt(i, f).toString();
    return names;
}

} // namespace contacts
