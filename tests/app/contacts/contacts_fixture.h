#pragma once
// What the contact tests share: a program folder with a logged-in first user,
// scripted dialogs, a fake desktop shell, and helpers that store contacts the
// way the editors do.
#include "app/contacts/contact_record.h"
#include "app/modMain.h"
#include "fixture/program_folder.h"
#include "platform/dialogs/script.h"
#include "platform/shell/fake_shell.h"
#include "support/ui.h"

#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace contactstest {

using testsupport::click;
using testsupport::key;
using testsupport::settle;
using testsupport::type;

// Stores a contact as an editor would: the typed columns as given (a "Sex"
// of "زن" or "ديگر" picks that sex) and the derived columns from them.
// Returns its ID.
inline qlonglong storeContact(plat::data::Database& phone, const QVariantMap& typed, int sexWidth = 7)
{
    contacts::EditorValues v;
    v.first = typed.value("FName").toString();
    v.last = typed.value("LName").toString();
    v.company = typed.value("Company").toString();
    v.group = typed.value("Group").toString();
    v.birthDate = typed.value("T_Tavalod", QStringLiteral("____/__/__")).toString();
    v.sex = contacts::sexOf(typed.value("Sex"));
    v.picture = typed.value("Picture").toString();
    v.sexWidth = sexWidth;
    QVariantMap row = typed;
    for (const auto& [f, value] : contacts::derivedFields(v, [&](const QString& c) { return typed.value(c); }))
        row.insert(f, value);
    for (const char* name : {"FName", "LName", "Company"})
        if (!typed.contains(name))
            row.insert(name, QVariant());
    QStringList cols, marks;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        cols << QStringLiteral("\"%1\"").arg(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    phone.execute(QStringLiteral("INSERT INTO tbl_Contacts (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')),
                  values);
    return phone.scalar("SELECT MAX(ID) FROM tbl_Contacts").toLongLong();
}

class ContactsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modMain.User_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString();
        modMain.User_Name = folder.values().firstUserName;
    }

    // Stores a contact as an editor would (storeContact); returns its ID.
    qlonglong addContact(const QVariantMap& typed, int sexWidth = 7)
    {
        return storeContact(*folder.phone(), typed, sexWidth);
    }

    void addGroup(const QString& name)
    {
        folder.phone()->execute("INSERT INTO tbl_Group (G_Name) VALUES (?)", {name});
    }

    QVariant stored(qlonglong id, const QString& field)
    {
        return folder.phone()->scalar(QStringLiteral("SELECT \"%1\" FROM tbl_Contacts WHERE ID = ?").arg(field), {id});
    }

    int contactCount() { return folder.phone()->scalar("SELECT COUNT(*) FROM tbl_Contacts").toInt(); }

    void setRight(const char* column, bool on)
    {
        folder.phone()->execute(QStringLiteral("UPDATE tbl_User SET %1 = ?").arg(QString::fromLatin1(column)), {on});
    }

    void setSetting(const char* column, const QVariant& value)
    {
        folder.setting()->execute(QStringLiteral("UPDATE tbl_Setting SET %1 = ?").arg(QString::fromLatin1(column)),
                                  {value});
    }

    QVariant setting(const char* column)
    {
        return folder.setting()->scalar(QStringLiteral("SELECT %1 FROM tbl_Setting").arg(QString::fromLatin1(column)));
    }

    testsupport::ProgramFolder folder;
    plat::dialogs::Script script;
    plat::shell::FakeShell shell;
};

} // namespace contactstest
