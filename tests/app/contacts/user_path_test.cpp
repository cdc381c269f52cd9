// A new user's road through the contacts: add a contact with names, numbers, a
// group and a picture; find it in every mode of the list; open its card; edit
// it; export the group's mobile numbers; delete it.
#include "app/contacts/contact_search.h"
#include "app/contacts/contact_pictures.h"
#include "app/contacts/contact_texts.h"
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Contacts.h"
#include "app/contacts/frm_Details.h"
#include "app/contacts/frm_Edit.h"
#include "app/contacts/frm_Export.h"
#include "contacts_fixture.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/data/storage/recordset.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/xpbutton.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

using namespace contactstest;
namespace texts = contacts::texts;
using plat::forms::instance;

TEST_F(ContactsTest, ANewUsersRoadThroughTheContacts)
{
    addGroup("همکاران");
    addGroup("دوستان");
    QImage img(30, 40, QImage::Format_RGB32);
    img.fill(Qt::blue);
    img.save(folder.file("me.jpg"), "JPG");

    // Add, as from the main window's "new" command.
    auto* add = frm_Add::open(false);
    type(add->T1, "کاوه");
    type(add->T2, "یزدانی");
    add->Cbo->setCurrentIndex(2); // دوستان
    type(add->T10, QString::fromUtf8("\u06F0\u06F9\u06F1\u06F2\u06F5\u06F5\u06F5")); // mobile, Persian digits
    type(add->T9, "021-44");                                                          // work phone
    script.answerOpen(folder.file("me.jpg"));
    add->cmd_Pic->click();
    add->cmd_Save->click();
    ASSERT_EQ(contactCount(), 1);
    const qlonglong id = folder.phone()->scalar("SELECT ID FROM tbl_Contacts").toLongLong();

    // The quick search's condition (Full_Name or Company contains the text) finds it, typed in Arabic letters.
    {
        const auto s = contacts::searchStatement(contacts::SearchMode::Letter, "يزداني");
        plat::data::Recordset rs;
        rs.open(modMain.Con_Phone, s.sql, s.params);
        EXPECT_EQ(rs.recordCount(), 1);
    }

    // Every mode of the list.
    frm_Contacts::openBeside(std::nullopt);
    auto* list = plat::forms::find<frm_Contacts>();
    struct Step {
        QRadioButton* option;
        QString text;
    };
    const Step steps[] = {{list->Opt1, "زدان"}, {list->Opt2, "کاوه ی"}, {list->Opt3, "کاو"},
                          {list->Opt4, "يزد"},  {list->Opt5, "کاوه"},   {list->Opt6, "0912"}};
    list->Cbo2->setCurrentIndex(1);
    list->Cbo1->setCurrentIndex(6);
    for (const Step& s : steps) {
        s.option->click();
        list->TFind->setText(s.text);
        EXPECT_EQ(list->LCount->text(), "1") << s.option->objectName().toStdString();
        list->TFind->setText("x" + s.text);
        EXPECT_EQ(list->LCount->text(), "0") << s.option->objectName().toStdString();
    }
    list->Opt1->click();
    list->TFind->clear();

    // The card.
    emit list->DataGrid->DblClick();
    auto* card = plat::forms::find<frm_Details>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->numberBox(7)->text(), "0912555");
    EXPECT_EQ(card->Male->picture().size(), QSize(30, 40));

    // Edit from the card.
    QTimer::singleShot(0, [] {
        auto* e = plat::forms::find<frm_Edit>();
        e->T1->setText("کاوه‌");
        e->Opt3->click();
        e->cmd_Save->click();
    });
    click(card->cmd_Edit);
    settle();
    EXPECT_EQ(stored(id, "V_Sex"), QVariant(texts::VSexOther6));
    EXPECT_EQ(card->LName->text(), QString::fromUtf8(" کاوه\u200C یزدانی"));

    // Export the group's mobile numbers.
    auto* exp = instance<frm_Export>();
    exp->show();
    exp->Cbo->setCurrentIndex(2);
    emit exp->Cbo->activated(2);
    script.answerSave(folder.file("mobiles.txt"));
    exp->cmd_Select->click();
    script.answerBox(1);
    exp->cmd_Start->click();
    QFile f(folder.file("mobiles.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "\"Created by Rurar Software Team  [" + folder.values().webSiteAddress.toLatin1()
                               + "]\"\r\n\r\n\"\r\n0912555\r\n\r\n\"\r\n");

    // Delete it from the list.
    card->unload();
    list->Contact->recordset()->moveFirst();
    script.answerBox(plat::dialogs::texts::YesCaption);
    click(list->cmd_Del);
    EXPECT_EQ(contactCount(), 0);
    EXPECT_EQ(list->LCount->text(), "0");
}
