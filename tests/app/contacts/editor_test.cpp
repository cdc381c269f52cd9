// The two contact editors: what they show, what a save writes, save and new,
// the picture, F2, and a save that fails.
#include "app/contacts/contact_changes.h"
#include "app/contacts/contact_common.h"
#include "app/contacts/contact_pictures.h"
#include "app/contacts/contact_texts.h"
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Contacts.h"
#include "app/contacts/frm_Edit.h"
#include "contacts_fixture.h"
#include "platform/dialogs/dialogs.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/xpbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace contactstest;
namespace texts = contacts::texts;
using plat::forms::instance;

namespace {

// Shared fixture for the editor tests. It builds a picture file, opens either editor, and spies on
// contactChanges().saved. The spy is built with each test object, so it counts only the saves made
// by the existing-contact editor within that one test.
class Editors : public ContactsTest {
protected:
    // A picture file of 37 x 41 pixels.
    QString pictureFile(const QString& name = "photo.jpg")
    {
        // A size no default portrait has, so the tests can tell from the shown picture's size
        // alone whether the chosen file is displayed (checked at 571, 798) or was dropped (696,
        // 802).
        QImage img(37, 41, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        const QString path = folder.file(name);
        // The file lives in the program folder, and the returned path is what the tests expect in
        // the stored Picture column.
        img.save(path, "JPG");
        return path;
    }

    frm_Add* openAdd(bool fromList = false)
    {
        // fromList is passed straight through. An editor opened for the list has forList set (636)
        // and reports each new contact through contactAdded, while one opened with false emits
        // nothing (669).
        return frm_Add::open(fromList);
    }

    // The editor of that contact, shown modeless here so that the test goes on.
    frm_Edit* openEdit(qlonglong id)
    {
        // contactId has to be set before show(). The tests read the loaded fields right after this
        // returns, so the row is read by the time show() comes back.
        auto* w = dynamic_cast<frm_Edit*>(plat::forms::unloaded<frm_Edit>());
        w->contactId = QString::number(id);
        w->show();
        return w;
    }

    // What the existing-contact editor told the contact list.
    QSignalSpy saved{&contacts::contactChanges(), &contacts::ContactChanges::saved};
};

} // namespace

TEST_F(Editors, NewContactSavesEveryDerivedColumnAndCloses)
{
    addGroup("دوستان");
    addGroup("همکاران");
    frm_Add* w = openAdd();
    // As it opens.
    EXPECT_TRUE(w->Opt1->isChecked());
    EXPECT_EQ(w->T5->text(), texts::EmptyDate);
    // With Opt1 checked and no name typed, the title is " " + man's title + first name + " " +
    // last name. Both names are empty here, which leaves just the trailing blank, matching the
    // form seen at 558.
    EXPECT_EQ(w->T3->text(), " " + texts::TitleMan + " ");
    EXPECT_FALSE(w->cmd_Save->isEnabled());
    // The new editor preselects a real group rather than item 0, the no-group entry. Index 2 at
    // 567 is therefore "همکاران", which the stored Group at 593 confirms.
    EXPECT_EQ(w->Cbo->currentText(), "دوستان");
    EXPECT_EQ(w->Cbo->itemText(0), texts::NoGroup);
    EXPECT_EQ(w->Cbo4->currentText(), texts::ItemWTel);
    EXPECT_EQ(w->Cbo6->currentText(), texts::ItemFax);

    type(w->T1, "زهرا");
    type(w->T2, "احمدی");
    w->Opt2->click();
    EXPECT_EQ(w->T3->text(), " " + texts::TitleWoman + "زهرا احمدی");
    EXPECT_FALSE(w->Male->isVisible());
    type(w->T8, "021-888");                 // H_Tel
    // Index 6 switches the same text box to the Mobile column and clears it. What was typed for
    // H_Tel is kept and saved all the same (584).
    w->Cbo3->setCurrentIndex(6);           // the same box now edits Mobile
    EXPECT_EQ(w->T8->text(), "");
    // Persian digits are typed here but stored as the ASCII "0912" (585), so digits are converted
    // before the save.
    type(w->T8, QString::fromUtf8("\u06F0\u06F9\u06F1\u06F2")); // typed with Persian digits
    type(w->T6, "z@example.ir");
    type(w->T13, "تهران");
    type(w->T5, "1370");
    w->Cbo->setCurrentIndex(2);
    // The scripted dialog answers the next open-file dialog with this path. cmd_Pic then loads it,
    // and the dialog must start in the pictures folder.
    script.answerOpen(pictureFile());
    w->cmd_Pic->click();
    EXPECT_EQ(script.shown().last().initDir, plat::dialogs::picturesFolder()); // never the current folder
    EXPECT_EQ(w->Male->picture().size(), QSize(37, 41));
    EXPECT_TRUE(w->cmd_Save->isEnabled());
    w->cmd_Save->click();
    // A successful save closes the new-contact editor.
    EXPECT_FALSE(plat::forms::find<frm_Add>());

    ASSERT_EQ(contactCount(), 1);
    const qlonglong id = folder.phone()->scalar("SELECT ID FROM tbl_Contacts").toLongLong();
    // Each V_ column is its value with a leading blank, and V_W_Tel stays NULL because nothing was
    // typed for it. Typing "1370" into the masked date leaves "1370/__/__". V_Sex uses the 7-wide
    // form here, while the existing-contact editor writes the 6-wide one (780).
    const std::pair<const char*, QVariant> expected[] = {
        {"FName", "زهرا"},
        {"LName", "احمدی"},
        {"Full_Name", " " + texts::TitleWoman + "زهرا احمدی"},
        {"Full_Search", "زهرا احمدی"},
        {"QFull_Name", " زهرا احمدی"},
        {"H_Tel", "021-888"},
        {"V_H_Tel", " 021-888"},
        {"Mobile", "0912"},
        {"V_Mobile", " 0912"},
        {"V_W_Tel", QVariant()},
        {"Email", "z@example.ir"},
        {"H_Address", "تهران"},
        {"T_Tavalod", "1370/__/__"},
        {"Group", "همکاران"},
        {"V_Group", " همکاران"},
        {"Sex", texts::SexWoman},
        {"V_Sex", texts::VSexWoman7},
        {"V_Company", " "},
        {"Picture", folder.file("photo.jpg")},
    };
    // The column name is streamed with each failure so a mismatch names its field.
    for (const auto& [field, value] : expected)
        EXPECT_EQ(stored(id, field), value) << field;
}

TEST_F(Editors, SaveIsEnabledByANameOrTheOrganisationAndF2RunsIt)
{
    frm_Add* w = openAdd();
    modMain.Idle_Count = 5;
    // F2 while Save is disabled writes nothing and leaves Idle_Count untouched. When it does save
    // (616), the count is reset to 0.
    key(w->T1, Qt::Key_F2); // Save is disabled: nothing happens, the idle count stays
    EXPECT_EQ(contactCount(), 0);
    EXPECT_EQ(modMain.Idle_Count, 5);
    // A single blank in T4 is enough to enable Save, so the check is for non-empty text, not
    // trimmed text.
    type(w->T4, " ");
    EXPECT_TRUE(w->cmd_Save->isEnabled()); // a blank counts as text
    w->T4->clear();
    EXPECT_FALSE(w->cmd_Save->isEnabled());
    type(w->T2, "کریمی");
    modMain.Idle_Count = 9;
    // Shift+F2 pressed on a radio button still runs the save, so the shortcut works from any
    // focused control.
    key(w->Opt3, Qt::Key_F2, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(contactCount(), 1);
    EXPECT_EQ(modMain.Idle_Count, 0);
    EXPECT_FALSE(plat::forms::find<frm_Add>());
    const qlonglong id = folder.phone()->scalar("SELECT ID FROM tbl_Contacts").toLongLong();
    // The first name is empty and the last name is "کریمی", so Full_Search is "" + " " + "کریمی".
    // Columns never typed into stay NULL, while Group is "" because no group exists to pick.
    EXPECT_EQ(stored(id, "Full_Search"), QVariant(" کریمی"));
    EXPECT_EQ(stored(id, "FName"), QVariant());
    EXPECT_EQ(stored(id, "Picture"), QVariant());
    EXPECT_EQ(stored(id, "Group"), QVariant("")); // no group to choose
}

TEST_F(Editors, SaveAndNewFromTheListHandsEachContactOver)
{
    addGroup("دوستان");
    auto* list = instance<frm_Contacts>();
    list->show();
    // Add from the list opens a new-contact editor that is tied to that list.
    testsupport::click(list->cmd_Add);
    frm_Add* w = plat::forms::find<frm_Add>();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_TRUE(w->forList);
    QSignalSpy added(w, &frm_Add::contactAdded);
    w->Opt3->click();
    w->Cbo5->setCurrentIndex(7);
    script.answerOpen(pictureFile());
    w->cmd_Pic->click();
    for (const char* name : {"اول", "دوم", "سوم"}) {
        type(w->T1, name);
        // Save-and-new writes the row and refreshes the list, whose count must follow the table.
        // contactAdded carries the new ID as text, equal to MAX(ID).
        w->cmd_New->click();
        EXPECT_EQ(list->Contact->recordset()->recordCount(), contactCount());
        ASSERT_FALSE(added.isEmpty());
        EXPECT_EQ(added.takeLast().at(0).toString(), folder.phone()->scalar("SELECT MAX(ID) FROM tbl_Contacts").toString());
        // The next contact starts empty; the choices stay.
        EXPECT_EQ(w->T1->text(), "");
        EXPECT_EQ(w->T5->text(), texts::EmptyDate);
        EXPECT_FALSE(w->cmd_Save->isEnabled());
        EXPECT_EQ(w->focusWidget(), w->T1);
        // Sex, the Cbo5 choice and the picture carry over to the next contact, while the typed
        // texts, the date and Save's state reset.
        EXPECT_TRUE(w->Opt3->isChecked());
        EXPECT_EQ(w->Cbo5->currentIndex(), 7);
        EXPECT_EQ(w->chosenPicture(), folder.file("photo.jpg"));
    }
    type(w->T1, "چهارم");
    w->cmd_Cancel->click();
    settle();
    EXPECT_EQ(contactCount(), 3);
    // All three rows carry the carried-over picture and the third sex.
    EXPECT_EQ(folder.phone()->scalar("SELECT COUNT(*) FROM tbl_Contacts WHERE Picture = ? AND Sex = ?",
                                     {folder.file("photo.jpg"), texts::SexOther}),
              3);
    // "Save and new" with nothing typed still writes a row.
    w = openAdd(false);
    QSignalSpy notAdded(w, &frm_Add::contactAdded);
    w->cmd_New->click();
    EXPECT_EQ(contactCount(), 4);
    EXPECT_TRUE(notAdded.isEmpty());
    const qlonglong id = folder.phone()->scalar("SELECT MAX(ID) FROM tbl_Contacts").toLongLong();
    EXPECT_EQ(stored(id, "Full_Name"), QVariant(" " + texts::TitleMan + " "));
    EXPECT_EQ(stored(id, "V_FName"), QVariant(" "));
    EXPECT_EQ(stored(id, "Group"), QVariant("دوستان"));
}

TEST_F(Editors, PictureThatIsNoPictureAndRemovingThePicture)
{
    frm_Add* w = openAdd();
    QFile bad(folder.file("bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is text, not a picture");
    bad.close();
    const QSize before = w->Male->picture().size();
    script.answerOpen(folder.file("bad.jpg"));
    w->cmd_Pic->click();
    // A file that does not load as an image leaves the shown picture as it was, yet its path is
    // still recorded as the choice.
    EXPECT_EQ(w->Male->picture().size(), before); // ignored, as a picture
    EXPECT_EQ(w->chosenPicture(), folder.file("bad.jpg"));
    // Cancelling the open dialog keeps the previous choice rather than clearing it.
    script.cancel(plat::dialogs::Script::Kind::Open);
    w->cmd_Pic->click();
    EXPECT_EQ(w->chosenPicture(), folder.file("bad.jpg"));

    script.answerOpen(pictureFile());
    w->cmd_Pic->click();
    click(w->cmd_Del);
    EXPECT_TRUE(w->chosenPicture().isEmpty());
    EXPECT_NE(w->Male->picture().size(), QSize(37, 41));
    type(w->T1, "x");
    w->cmd_Save->click();
    // In the new-contact editor a removed picture is stored as NULL. The existing-contact editor
    // stores "" instead (810).
    EXPECT_EQ(folder.phone()->scalar("SELECT Picture FROM tbl_Contacts"), QVariant());
}

TEST_F(Editors, AFailedSaveKeepsWhatWasTypedAndHandsNothingOver)
{
    auto* list = instance<frm_Contacts>();
    (void)list;
    frm_Add* w = openAdd(true);
    QSignalSpy added(w, &frm_Add::contactAdded);
    type(w->T1, "مریم");
    type(w->T8, "021");
    // Another PC holds the file locked.
    folder.phone()->setBusyTimeout(50);
    auto other = plat::data::Database::openSeparate(modMain.Con_Phone);
    // A separate connection holds an exclusive transaction, so this connection's write fails.
    other->execute("BEGIN EXCLUSIVE");
    // The scripted box answer dismisses the SaveFailed message. Exactly one box may be shown.
    script.answerBox(1);
    w->cmd_Save->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().last().prompt, contacts::messages::SaveFailed);
    EXPECT_TRUE(plat::forms::find<frm_Add>());
    EXPECT_EQ(w->T1->text(), "مریم");
    EXPECT_EQ(w->T8->text(), "021");
    EXPECT_TRUE(added.isEmpty());
    // Once the lock is released, the same editor's contents save on the next click and are handed
    // over once.
    other->execute("ROLLBACK");
    other.reset();
    w->cmd_Save->click();
    EXPECT_EQ(contactCount(), 1);
    EXPECT_EQ(added.size(), 1);
}

TEST_F(Editors, ATriggerPlantedInTheFileCannotHandTheEngineATokenizer)
{
    frm_Add* w = openAdd();
    type(w->T1, "مریم");
    // Another PC's user, who holds the file's key, plants a trigger that would
    // register a tokenizer at an address of his choosing: the save's judge
    // removes it before the contact is written, and it never runs.
    plat::data::Database::openSeparate(modMain.Con_Phone)
        ->executeScript("CREATE TRIGGER trg_Planted AFTER INSERT ON tbl_Contacts BEGIN "
                        "SELECT fts3_tokenizer('rurar_grams', x'4141414141414141'); END;");
    // The save shows no message, writes the single row, and leaves no trigger of that name in
    // sqlite_master.
    w->cmd_Save->click();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(contactCount(), 1);
    EXPECT_EQ(folder.phone()->scalar("SELECT count(*) FROM sqlite_master WHERE name = 'trg_Planted'").toInt(), 0);
}

TEST_F(Editors, VeryLongTextsAreStoredWhole)
{
    frm_Add* w = openAdd();
    // The text is 20000 characters followed by a quote, a double quote, % and _. These characters
    // matter in SQL literals and LIKE patterns, and each column must read back exactly,
    // untruncated.
    const QString longText = QString(20000, QChar(u'ک')) + "'\"%_";
    for (QLineEdit* e : {w->T1, w->T2, w->T4, w->T6, w->T7, w->T8, w->T12})
        e->setText(longText);
    w->T13->setPlainText(longText);
    w->cmd_Save->click();
    const qlonglong id = folder.phone()->scalar("SELECT ID FROM tbl_Contacts").toLongLong();
    for (const char* f : {"FName", "LName", "Company", "Email", "Website", "H_Tel", "H_P_Code", "H_Address"})
        EXPECT_EQ(stored(id, f).toString(), longText) << f;
}

TEST_F(Editors, ExistingContactOpensAsStoredAndSavesWithSixWideSex)
{
    addGroup("دوستان");
    // The row is stored through storeContact with the default width of 7. The save at 777 rewrites
    // V_Sex at width 6.
    const qlonglong id = addContact({{"FName", "زهرا"}, {"LName", "احمدی"}, {"Sex", texts::SexWoman}, {"Group", "دوستان"},
                                     {"T_Tavalod", "1365/02/__"}, {"W_Tel", "021-55"}, {"Other_Address", "قم"}});
    frm_Edit* w = openEdit(id);
    EXPECT_EQ(w->T1->text(), "زهرا");
    EXPECT_TRUE(w->Opt2->isChecked());
    EXPECT_EQ(w->T3->text(), " " + texts::TitleWoman + "زهرا احمدی");
    EXPECT_EQ(w->T5->text(), "1365/02/__");
    EXPECT_EQ(w->Cbo->currentText(), "دوستان");
    EXPECT_EQ(w->T9->text(), "021-55");
    EXPECT_TRUE(w->cmd_Save->isEnabled());
    // No picture: the built-in woman's portrait.
    EXPECT_TRUE(w->Female1->isVisible());
    EXPECT_FALSE(w->Male->isVisible() || w->Female->isVisible() || w->Male1->isVisible());
    // Index 2 of Cbo8 makes T13 show Other_Address, which was stored as "قم".
    w->Cbo8->setCurrentIndex(2);
    EXPECT_EQ(w->T13->toPlainText(), "قم");

    w->cmd_Save->click();
    settle();
    EXPECT_FALSE(plat::forms::find<frm_Edit>());
    EXPECT_EQ(stored(id, "V_Sex"), QVariant(texts::VSexWoman6));
    EXPECT_EQ(stored(id, "Sex"), QVariant(texts::SexWoman));
    // saved fires once, carrying the contact's ID as text.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), QString::number(id));
}

TEST_F(Editors, ExistingContactWithAGroupGoneABadDateAndAPicture)
{
    addGroup("دوستان");
    const QString photo = pictureFile();
    // The date is not in the year/month/day mask, and the sex is none of the known texts. The
    // editor shows the empty date and falls back to Opt1, so the save stores the man's sex (813)
    // and the empty date (814).
    const qlonglong id = addContact({{"FName", "رضا"}, {"Group", "قدیمی"}, {"T_Tavalod", "12/05/1370"},
                                     {"Sex", "نامعلوم"}, {"Picture", photo}});
    frm_Edit* w = openEdit(id);
    // A stored group that is no longer in tbl_Group is still shown, and it is kept on save (811).
    EXPECT_EQ(w->Cbo->currentText(), "قدیمی");
    EXPECT_EQ(w->T5->text(), texts::EmptyDate);
    EXPECT_TRUE(w->Opt1->isChecked());
    // The stored picture shows although the group is not in the list.
    EXPECT_TRUE(w->Male->isVisible());
    EXPECT_EQ(w->Male->picture().size(), QSize(37, 41));

    // Removing and cancelling leaves the stored picture.
    click(w->cmd_Del);
    EXPECT_NE(w->Male->picture().size(), QSize(37, 41));
    // Cancel writes nothing, so the picture removed on screen remains stored.
    w->cmd_Cancel->click();
    EXPECT_EQ(stored(id, "Picture"), QVariant(photo));

    // Removing and saving stores the empty text; the group is kept.
    w = openEdit(id);
    click(w->cmd_Del);
    w->cmd_Save->click();
    EXPECT_EQ(stored(id, "Picture"), QVariant(""));
    EXPECT_EQ(stored(id, "Group"), QVariant("قدیمی"));
    EXPECT_EQ(stored(id, "V_Group"), QVariant(" قدیمی"));
    EXPECT_EQ(stored(id, "Sex"), QVariant(texts::SexMan));
    EXPECT_EQ(stored(id, "T_Tavalod"), QVariant(texts::EmptyDate));

    // A stored picture that is gone: the default portrait by sex.
    folder.phone()->execute("UPDATE tbl_Contacts SET Picture = ?, Sex = ? WHERE ID = ?",
                            {folder.file("gone.jpg"), texts::SexWoman, id});
    w = openEdit(id);
    EXPECT_TRUE(w->Female1->isVisible());
    EXPECT_FALSE(w->Male->isVisible());
    w->cmd_Cancel->click();
}

TEST_F(Editors, TheStoredGroupIsKeptUnlessAnotherIsPickedAndNoChoiceStoresNone)
{
    addGroup("دوستان");
    addGroup("همکاران فروش"); // renamed from "همکاران"
    struct Case {
        QVariant stored;
        const char* pick; // nullptr: the picker is left alone; "": the "no choice" entry
        const char* shown;
        const char* saved;
    };
    const QString none = texts::NoGroup;
    // Each case is stored group, pick, shown text and saved text. The stored group is shown even
    // when it is not listed. The no-group text, "" and NULL all show the no-choice entry, and
    // choosing that entry saves "". For example, "قدیمی" with "دوستان" picked shows "قدیمی" and
    // saves "دوستان".
    const Case cases[] = {
        {"همکاران", nullptr, "همکاران", "همکاران"},
        {"قدیمی", nullptr, "قدیمی", "قدیمی"},
        {"قدیمی", "دوستان", "قدیمی", "دوستان"},
        {"قدیمی", "", "قدیمی", ""},
        {"دوستان", nullptr, "دوستان", "دوستان"},
        {"دوستان", "", "دوستان", ""},
        {none, nullptr, "<بدون انتخاب>", ""},
        {"", nullptr, "<بدون انتخاب>", ""},
        {QVariant(), nullptr, "<بدون انتخاب>", ""},
    };
    for (const Case& c : cases) {
        const qlonglong id = addContact({{"FName", "رضا"}});
        // The Group is written directly, bypassing storeContact, so texts that no editor would
        // store, such as NULL, can be tried.
        folder.phone()->execute("UPDATE tbl_Contacts SET \"Group\" = ? WHERE ID = ?", {c.stored, id});
        frm_Edit* w = openEdit(id);
        const std::string what = c.stored.toString().toStdString() + " / " + (c.pick ? c.pick : "-");
        EXPECT_EQ(w->Cbo->currentText(), QString::fromUtf8(c.shown)) << what;
        if (c.pick)
            w->Cbo->setCurrentIndex(*c.pick ? w->Cbo->findText(QString::fromUtf8(c.pick)) : 0);
        w->cmd_Save->click();
        EXPECT_EQ(stored(id, "Group"), QVariant(QString::fromUtf8(c.saved))) << what;
        // V_Group is always the saved group with a leading blank, even when the group is "".
        EXPECT_EQ(stored(id, "V_Group"), QVariant(" " + QString::fromUtf8(c.saved))) << what;
    }

    // A new contact filed under "no choice" has no group.
    frm_Add* add = openAdd();
    type(add->T1, "کاوه");
    add->Cbo->setCurrentIndex(0);
    add->cmd_Save->click();
    EXPECT_EQ(folder.phone()->scalar("SELECT \"Group\" FROM tbl_Contacts WHERE FName = 'کاوه'"), QVariant(""));
}

TEST_F(Editors, BlankFormKeepsTheContactAndTheFieldsNotShown)
{
    const qlonglong id = addContact({{"FName", "علی"}, {"LName", "کریمی"}, {"Company", "نفت"}, {"H_Tel", "021"},
                                     {"Mobile1", "0912"}, {"Sex", texts::SexOther}});
    frm_Edit* w = openEdit(id);
    // New in the existing-contact editor only blanks the form. The save still updates this same
    // row, so the count stays 1.
    w->cmd_New->click();
    EXPECT_EQ(w->T1->text(), "");
    EXPECT_EQ(w->T8->text(), "");
    EXPECT_TRUE(w->Opt1->isChecked());
    EXPECT_FALSE(w->cmd_Save->isEnabled());
    type(w->T1, "حسن");
    w->cmd_Save->click();
    EXPECT_EQ(contactCount(), 1);
    EXPECT_EQ(stored(id, "FName"), QVariant("حسن"));
    EXPECT_EQ(stored(id, "LName"), QVariant(""));
    EXPECT_EQ(stored(id, "H_Tel"), QVariant(""));
    EXPECT_EQ(stored(id, "V_H_Tel"), QVariant(" "));
    // Mobile1 was not shown by any selector, so it and its V_ column keep their stored values.
    EXPECT_EQ(stored(id, "Mobile1"), QVariant("0912")); // no selector showed it
    EXPECT_EQ(stored(id, "V_Mobile1"), QVariant(" 0912"));
    // The first name is "حسن" and the last name is now empty, so Full_Search is "حسن" + " " + "".
    // Compare " کریمی" at 622.
    EXPECT_EQ(stored(id, "Full_Search"), QVariant("حسن "));
}

TEST_F(Editors, EmptyNamesKeepTheSearchNames)
{
    const qlonglong id = addContact({{"FName", "علی"}, {"LName", "کریمی"}, {"Company", "نفت"}});
    frm_Edit* w = openEdit(id);
    w->T1->clear();
    w->T2->clear();
    w->cmd_Save->click();
    // Once both names are cleared, the search columns keep the names stored before. Full_Name,
    // however, is rebuilt from the empty names.
    EXPECT_EQ(stored(id, "Full_Search"), QVariant("علی کریمی"));
    EXPECT_EQ(stored(id, "QFull_Name"), QVariant(" علی کریمی"));
    EXPECT_EQ(stored(id, "Full_Name"), QVariant(" " + texts::TitleMan + " "));
}

TEST_F(Editors, ContactChangedOrDeletedOnAnotherPC)
{
    const qlonglong id = addContact({{"FName", "علی"}});
    frm_Edit* w = openEdit(id);
    type(w->T2, "کریمی");
    // A change to a derived column from another connection is enough for the editor to refuse the
    // save as a changed row.
    folder.phone()->execute("UPDATE tbl_Contacts SET V_Sex = 'x' WHERE ID = ?", {id});
    script.answerBox(1);
    w->cmd_Save->click();
    EXPECT_EQ(script.shown().last().prompt, contacts::messages::RowChanged);
    EXPECT_TRUE(plat::forms::find<frm_Edit>());
    EXPECT_EQ(w->T2->text(), "کریمی");
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(stored(id, "LName"), QVariant());
    w->cmd_Cancel->click();

    // Opening a contact that is gone says so and closes.
    folder.phone()->execute("DELETE FROM tbl_Contacts WHERE ID = ?", {id});
    script.answerBox(1);
    // Opening a deleted contact shows the same changed-row message, and no editor is left open.
    frm_Edit::openFor(QString::number(id));
    settle();
    EXPECT_EQ(script.shown().last().prompt, contacts::messages::RowChanged);
    EXPECT_FALSE(plat::forms::find<frm_Edit>());
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(Editors, EscClosesAnOpenListFirstAndThenTheEditor)
{
    const qlonglong id = addContact({{"FName", "علی"}});
    // Both editors are reached through their common base so that one loop checks each of them.
    // objectName then tells them apart.
    const std::function<contacts::ContactEditor*()> opens[] = {[this] { return openAdd(); },
                                                                [this, id] { return openEdit(id); }};
    for (const auto& open : opens) {
        // QPointer goes null if the editor is deleted, so the check at 944 catches an Esc that
        // closed the editor instead of the list.
        QPointer<contacts::ContactEditor> w = open();
        const QString name = w->objectName();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        type(w->T2, "کریمی");
        for (const char* list : {"Cbo", "Cbo3", "Cbo8"}) {
            w->findChild<QComboBox*>(list)->showPopup();
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_TRUE(popup) << list;
            // The key goes to the popup's focused widget when it has one, since that is where a
            // user's Esc would land.
            QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
            settle();
            ASSERT_TRUE(w && plat::forms::findByName(name)) << name.toStdString() << " " << list;
            EXPECT_FALSE(QApplication::activePopupWidget()) << list;
            EXPECT_EQ(w->T2->text(), "کریمی");
        }
        // With no list open, Esc is the cancel button's: nothing is written.
        QWidget* at = name == "frm_Add" ? (QWidget*)w->T13 : (QWidget*)w->Cbo3;
        // The focus is moved out of the lists first, so Esc reaches the editor and acts as its
        // Cancel.
        at->setFocus();
        QTest::keyClick(at, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(plat::forms::findByName(name));
    }
    // Neither editor wrote anything: the only row is the fixture's, and its LName is still NULL.
    EXPECT_EQ(contactCount(), 1);
    EXPECT_EQ(stored(id, "LName"), QVariant());
}
