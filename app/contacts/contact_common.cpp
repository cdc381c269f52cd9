/*
 * Builds the wording of the delete question and reads the group list that the contact windows
 * share. The list comes from tbl_Group through a data control on Con_Phone. openGroups must read
 * the control before groupNames walks its records.
 */
#include "app/contacts/contact_common.h"

#include "app/contacts/contact_texts.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/recordset.h"

namespace contacts {

QString deletePrompt(const QString& first, const QString& last, const QString& company)
{
    // The join is trimmed again so that a missing half leaves no stray space. For example, first "
    // A " and last "" give "A" and not "A ".
    QString name = QStringList{first.trimmed(), last.trimmed()}.join(u' ').trimmed();
    if (name.isEmpty())
        name = company.trimmed();
    // The organisation is used only when both names are blank. When the organisation is blank too,
    // the question uses the unnamed wording.
    if (name.isEmpty())
        return texts::DeletePrompt;
    // First strong isolate: the name reads in its own direction inside the question.
    return texts::DeletePromptNamed.arg(QChar(0x2068) + name + QChar(0x2069));
}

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
    // The field index is looked up once, outside the loop, and then used for every record.
    const int f = rs->fieldIndex(QStringLiteral("G_Name"));
    for (int i = 0; i < rs->recordCount(); ++i)
        names << rs->valueAt(i, f).toString();
    return names;
}

} // namespace contacts
