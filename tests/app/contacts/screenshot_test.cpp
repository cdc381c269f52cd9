// Pictures of the contact windows with Persian contacts, for looking at them:
// written only when RURAR_SCREENSHOTS names a folder.
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Contacts.h"
#include "app/contacts/frm_Details.h"
#include "app/contacts/frm_Edit.h"
#include "app/contacts/frm_Export.h"
#include "contacts_fixture.h"
#include "platform/forms/registry.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>

using contactstest::ContactsTest;

TEST_F(ContactsTest, Screenshots)
{
    // The variable names the output folder; when it is unset or empty, GTEST_SKIP ends the test
    // here.
    const QString out = qEnvironmentVariable("RURAR_SCREENSHOTS");
    if (out.isEmpty())
        GTEST_SKIP() << "set RURAR_SCREENSHOTS to a folder to write the pictures";
    // Creates the folder together with any parent folders it needs.
    QDir().mkpath(out);
    addGroup("دوستان");
    addGroup("همکاران");
    // The one contact with most columns filled; its ID is what the card and edit windows are
    // pointed at.
    const qlonglong id = addContact({{"FName", "علی"}, {"LName", "کریمی"}, {"Company", "شرکت نفت پارس"},
                                     {"Group", "دوستان"}, {"H_Tel", "021-88776655"}, {"Mobile", "09121234567"},
                                     {"W_Tel", "021-66554433"}, {"Fax", "021-66554434"}, {"Email", "ali@example.ir"},
                                     {"Website", "www.example.ir"}, {"H_Address", "تهران، خیابان ولیعصر، کوچه نسترن، پلاک ۱۲"},
                                     {"H_P_Code", "1234567890"}});
    addContact({{"FName", "زهرا"}, {"LName", "احمدی"}, {"Sex", "زن"}, {"Group", "همکاران"}, {"Mobile", "09351112233"}});
    addContact({{"Company", "بیمارستان میلاد"}, {"Sex", "ديگر"}, {"W_Tel", "021-8233"}});
    addContact({{"FName", "رضا"}, {"LName", "محمدی‌نژاد"}, {"Group", "دوستان"}, {"Mobile1", "09190001122"}});

    auto* list = plat::forms::instance<frm_Contacts>();
    list->show();
    // grab renders the window as it is drawn now into a picture; whether the save succeeded is not
    // checked.
    list->grab().save(out + "/contacts.png");
    // The card window is pointed at the full contact through modMain.Detail_ID, set as a decimal
    // string before the window is fetched and shown.
    modMain.Detail_ID = QString::number(id);
    auto* card = plat::forms::instance<frm_Details>();
    card->show();
    card->grab().save(out + "/card.png");
    auto* add = plat::forms::instance<frm_Add>();
    add->show();
    // The first and last name boxes are typed into, so the picture of the add window shows filled
    // fields.
    contactstest::type(add->T1, "مریم");
    contactstest::type(add->T2, "حسینی");
    add->grab().save(out + "/add.png");
    // Sel_ID is set before the edit window is fetched, in the same way as Detail_ID for the card.
    modMain.Sel_ID = QString::number(id);
    auto* edit = plat::forms::instance<frm_Edit>();
    edit->show();
    edit->grab().save(out + "/edit.png");
    auto* exp = plat::forms::instance<frm_Export>();
    exp->show();
    exp->grab().save(out + "/export.png");
}
