// The export window: the file's bytes, the group choice, no file chosen and a
// file that cannot be written.
#include "app/contacts/contact_common.h"
#include "app/contacts/contact_texts.h"
#include "app/contacts/frm_Export.h"
#include "contacts_fixture.h"
#include "platform/core/config.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

using namespace contactstest;
namespace texts = contacts::texts;
using plat::forms::instance;

namespace {

// Adds helpers over ContactsTest for reading the exported file and for building the header the
// window is expected to write.
class ExportWindow : public ContactsTest {
protected:
    QByteArray read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, so "no file" and "empty file" compare the
        // same.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray header()
    {
        // Uses the site address held in the folder's settings, as Latin-1, so it matches the block
        // the window writes.
        return "\"Created by Rurar Software Team  [" + folder.values().webSiteAddress.toLatin1() + "]\"\r\n\r\n";
    }
};

} // namespace

TEST_F(ExportWindow, AppendsTheBlockOfTheChosenColumnAndGroup)
{
    addGroup("دوستان");
    addGroup("همکاران");
    // a's mobile is typed in Persian digits; the expected block holds it as "0912".
    addContact({{"FName", "a"}, {"Group", "دوستان"}, {"Mobile", QString::fromUtf8("\u06F0\u06F9\u06F1\u06F2")},
                {"Email", "a@x.ir"}});
    // b's group only begins with "دوستان", so a prefix match would wrongly add "0935" to the
    // block.
    addContact({{"FName", "b"}, {"Group", "دوستان قدیم"}, {"Mobile", "0935"}, {"Email1", "b@x.ir"}});
    addContact({{"FName", "c"}, {"Group", "همکاران"}, {"Mobile", "0919"}, {"Email", "c@x.ir"}});
    // d is in the group but has no mobile, so it adds no line.
    addContact({{"FName", "d"}, {"Group", "دوستان"}});

    auto* w = instance<frm_Export>();
    w->show();
    EXPECT_TRUE(w->Opt1->isChecked());
    // The combo holds the no-group entry first and then the two groups, three items in all.
    EXPECT_EQ(w->Cbo->itemText(0), texts::NoGroup);
    EXPECT_EQ(w->Cbo->count(), 3);
    const QString path = folder.file("export.txt");
    // The queued answer is the path the save dialog returns; cmd_Select copies it into T1.
    script.answerSave(path);
    w->cmd_Select->click();
    EXPECT_EQ(w->T1->text(), path);
    EXPECT_EQ(script.shown().last().filter, texts::ExportFilter);

    w->Cbo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is sent by hand, as a user's choice
    // would send it.
    emit w->Cbo->activated(1);
    // Answers the done box that cmd_Start shows after writing.
    script.answerBox(1);
    w->cmd_Start->click();
    EXPECT_EQ(script.shown().last().prompt, texts::DonePrompt);
    EXPECT_EQ(script.shown().last().title, texts::DoneTitle);
    // b belongs to "دوستان قدیم", another group whose name begins with this one.
    const QByteArray mobiles = header() + "\"\r\n0912\r\n\r\n\"\r\n";
    EXPECT_EQ(read(path), mobiles);

    // Every contact's e-mail, appended behind the first block.
    w->Cbo->setCurrentIndex(0);
    emit w->Cbo->activated(0);
    // Opt3 exports the Email column. b has only Email1, so only a and c are listed, and index 0
    // takes every contact.
    w->Opt3->click();
    script.answerBox(1);
    w->cmd_Start->click();
    EXPECT_EQ(read(path), mobiles + header() + "\"\r\na@x.ir;c@x.ir;\r\n\"\r\n");
}

TEST_F(ExportWindow, AGroupStoredWithALeadingBlankIsExportedAndAnEmptyGroupSaysSo)
{
    // The group name is stored with its leading blank and has to be matched as stored.
    addGroup(" خانواده");
    addGroup("همسايه ها");
    addContact({{"FName", "a"}, {"Group", " خانواده"}, {"Mobile", "0912"}});
    addContact({{"FName", "b"}, {"Group", "همسايه ها"}, {"Email", "b@x.ir"}});
    auto* w = instance<frm_Export>();
    w->show();
    const QString path = folder.file("export.txt");
    script.answerSave(path);
    w->cmd_Select->click();

    w->Cbo->setCurrentIndex(1);
    emit w->Cbo->activated(1);
    script.answerBox(1);
    w->cmd_Start->click();
    EXPECT_EQ(script.shown().last().prompt, texts::DonePrompt);
    EXPECT_EQ(read(path), header() + "\"\r\n0912\r\n\r\n\"\r\n");

    // The neighbours have an e-mail address but no mobile number.
    w->Cbo->setCurrentIndex(2);
    emit w->Cbo->activated(2);
    script.answerBox(1);
    w->cmd_Start->click();
    // A group with no value in the chosen column shows a message and appends nothing; the window
    // is enabled again afterwards.
    EXPECT_EQ(script.shown().last().prompt, contacts::messages::ExportGroupEmpty);
    EXPECT_EQ(read(path), header() + "\"\r\n0912\r\n\r\n\"\r\n") << "nothing appended";
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(ExportWindow, NoFileChosenAndAFileThatCannotBeWritten)
{
    addContact({{"FName", "a"}, {"Mobile", "0912"}});
    auto* w = instance<frm_Export>();
    w->show();
    script.answerBox(1);
    // With no path, cmd_Start warns first and then opens the save dialog; cancelling that dialog
    // leaves T1 empty.
    script.cancel(plat::dialogs::Script::Kind::Save);
    w->cmd_Start->click();
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].prompt, texts::NoPathPrompt);
    EXPECT_EQ(script.shown()[0].title, texts::NoPathTitle);
    EXPECT_EQ(script.shown()[1].kind, plat::dialogs::Script::Kind::Save);
    EXPECT_TRUE(w->T1->text().isEmpty());
    EXPECT_TRUE(w->isEnabled());

    script.answerSave(folder.file("no/such/folder/out.txt"));
    w->cmd_Select->click();
    script.answerBox(1);
    w->cmd_Start->click();
    // The folder does not exist, so the append fails and the failure box is shown, with no file
    // created.
    EXPECT_EQ(script.shown().last().prompt, contacts::messages::ExportFailed);
    EXPECT_FALSE(QFile::exists(folder.file("no/such/folder/out.txt")));
    // Every queued dialog answer has been used.
    EXPECT_EQ(script.pending(), 0);
}
