// The contact groups of the settings window.
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Contacts.h"
#include "app/settings/settings_texts.h"
#include "platform/forms/xpbutton.h"
#include "platform/data/widgets/data_grid.h"
#include "settings_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QLineEdit>
#include <QListWidget>

using settingstest::SettingsTest;
using testsupport::type;
namespace tx = settings::texts;

namespace {

// Each test starts with two groups added after the base setup, in this order, so rowid order is
// "دوستان" then "همکاران" and row 0 and row 1 of the settings list are those two.
class GroupsTest : public SettingsTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, before the inserts below use folder.phone().
        SettingsTest::SetUp();
        for (const char* g : {"دوستان", "همکاران"})
            folder.phone()->execute("INSERT INTO tbl_Group (G_Name) VALUES (?)", {QString::fromUtf8(g)});
    }

    // Counts the rows first, then reads one name per query with OFFSET i in rowid order, so names
    // come back in insertion order: a third group added by a test appears at i = 2, and listed()
    // is compared against that order.
    QStringList stored()
    {
        QStringList names;
        const int n = int(folder.phone()->scalar("SELECT count(*) FROM tbl_Group").toLongLong());
        for (int i = 0; i < n; ++i)
            names << folder.phone()->scalar("SELECT G_Name FROM tbl_Group ORDER BY rowid LIMIT 1 OFFSET ?", {i}).toString();
        return names;
    }
    static QStringList listed(const frm_Setting* w) { return settingstest::entriesOf(w->General->ListBox); }
    // setCurrentRow alone does not emit itemClicked, so the click is emitted by hand; that signal
    // is what loads txtGroup and enables rename and delete, as the rename test checks.
    static void pick(frm_Setting* w, int row)
    {
        w->General->ListBox->setCurrentRow(row);
        emit w->General->ListBox->itemClicked(w->General->ListBox->item(row));
    }
    // Clears first so earlier text cannot prefix the new name, then types it key by key as a user
    // would.
    static void setName(frm_Setting* w, const QString& name)
    {
        w->General->txtGroup->clear();
        type(w->General->txtGroup, name);
    }
    // Rename and delete act only on a group picked since the last refill.
    static void expectNothingPicked(const frm_Setting* w)
    {
        EXPECT_FALSE(w->General->cmd_Edit->isEnabled());
        EXPECT_FALSE(w->General->cmd_Del->isEnabled());
        EXPECT_EQ(w->General->ListBox->currentRow(), -1);
    }
};

} // namespace

TEST_F(GroupsTest, AddStoresTheTrimmedName)
{
    auto* w = open();
    EXPECT_EQ(listed(w), (QStringList{"دوستان", "همکاران"}));
    // Spaces on both sides must be trimmed, and the single quotes inside must be stored as typed.
    setName(w, "  خانواده 'ما' ");
    w->General->cmd_Add->click();
    EXPECT_EQ(stored(), (QStringList{"دوستان", "همکاران", "خانواده 'ما'"}));
    EXPECT_EQ(listed(w), stored());
    EXPECT_TRUE(w->General->txtGroup->text().isEmpty());
    expectNothingPicked(w);
}

TEST_F(GroupsTest, BlankAndTakenNamesAreRefused)
{
    auto* w = open();
    const struct {
        const char* name;
        QString message;
    } cases[] = {{"", tx::GroupNameRequired}, {"   ", tx::GroupNameRequired}, {" دوستان ", tx::GroupNameTaken}};
    for (const auto& c : cases) {
        setName(w, QString::fromUtf8(c.name));
        // Each refusal shows a box whose OK answer is queued beforehand; script.pending() at the
        // end checks that every queued answer was used.
        script.answerBox(plat::dialogs::texts::OkCaption);
        w->General->cmd_Add->click();
        EXPECT_EQ(script.shown().last().prompt, c.message) << c.name;
        EXPECT_EQ(w->General->txtGroup->text(), QString::fromUtf8(c.name)) << "the box keeps what was typed";
    }
    // Renaming one group to another's name, or to blanks, is refused too.
    pick(w, 1);
    for (const auto& c : cases) {
        setName(w, QString::fromUtf8(c.name));
        script.answerBox(plat::dialogs::texts::OkCaption);
        w->General->cmd_Edit->click();
        EXPECT_EQ(script.shown().last().prompt, c.message) << c.name;
    }
    EXPECT_EQ(stored(), (QStringList{"دوستان", "همکاران"}));

    // Names compare as the searches compare them: Arabic kaf and yeh, Persian
    // digits and the zero-width non-joiner make no other name.
    folder.phone()->execute("INSERT INTO tbl_Group (G_Name) VALUES ('گروه ۲ ی')");
    // Each spelling differs from a stored name: an Arabic kaf, a zero-width non-joiner, and an
    // ASCII 2 with an Arabic yeh against "گروه ۲ ی". Each one is tried as an add and as a rename
    // of row 0, "دوستان".
    for (const char* name : {"همكاران", "هم\u200cکاران", "گروه 2 ي"}) {
        setName(w, QString::fromUtf8(name));
        script.answerBox(plat::dialogs::texts::OkCaption);
        w->General->cmd_Add->click();
        EXPECT_EQ(script.shown().last().prompt, tx::GroupNameTaken) << name;
        pick(w, 0);
        setName(w, QString::fromUtf8(name));
        script.answerBox(plat::dialogs::texts::OkCaption);
        w->General->cmd_Edit->click();
        EXPECT_EQ(script.shown().last().prompt, tx::GroupNameTaken) << name;
    }
    // A group's own name in another spelling is no clash.
    pick(w, 1);
    setName(w, QString::fromUtf8("همكاران"));
    w->General->cmd_Edit->click();
    EXPECT_EQ(stored(), (QStringList{"دوستان", "همكاران", "گروه ۲ ی"}));
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(GroupsTest, RenameAndDeleteActOnThePickedGroupOnly)
{
    auto* w = open();
    expectNothingPicked(w);
    pick(w, 1);
    EXPECT_EQ(w->General->txtGroup->text(), "همکاران");
    EXPECT_TRUE(w->General->cmd_Edit->isEnabled());
    setName(w, " همکاران اداره ");
    // After the rename the list is refilled and the pick is cleared, while txtGroup keeps the
    // untrimmed text.
    w->General->cmd_Edit->click();
    EXPECT_EQ(stored(), (QStringList{"دوستان", "همکاران اداره"}));
    EXPECT_EQ(w->General->txtGroup->text(), " همکاران اداره ") << "the box keeps the new name";
    expectNothingPicked(w);

    // A rename to its own name is no clash.
    pick(w, 0);
    // The pick has just loaded "دوستان" into txtGroup, so this rename is to the group's own name.
    w->General->cmd_Edit->click();
    EXPECT_EQ(stored(), (QStringList{"دوستان", "همکاران اداره"}));

    // Delete asks first; "خير" keeps the group.
    pick(w, 0);
    // The first answer is No and keeps both groups; the Yes on the next delete removes row 0.
    script.answerBox(plat::dialogs::texts::NoCaption);
    w->General->cmd_Del->click();
    EXPECT_EQ(script.shown().last().prompt, tx::DeleteQuestion);
    EXPECT_EQ(script.shown().last().title, plat::dialogs::texts::QuestionTitle);
    EXPECT_EQ(stored().size(), 2);
    script.answerBox(plat::dialogs::texts::YesCaption);
    w->General->cmd_Del->click();
    EXPECT_EQ(stored(), (QStringList{"همکاران اداره"}));
    expectNothingPicked(w);
}

TEST_F(GroupsTest, AGroupChangedOnAnotherPcMeanwhileIsNotOverwritten)
{
    auto* w = open();
    pick(w, 0);
    // The row changes in the store after it is picked, so the rename finds a different stored
    // name, refuses with GroupChanged and refills the list from the store.
    folder.phone()->execute("UPDATE tbl_Group SET G_Name = 'رفقا' WHERE G_Name = 'دوستان'");
    setName(w, "آشنایان");
    script.answerBox(plat::dialogs::texts::OkCaption);
    w->General->cmd_Edit->click();
    EXPECT_EQ(script.shown().last().prompt, tx::GroupChanged);
    EXPECT_EQ(stored(), (QStringList{"رفقا", "همکاران"}));
    EXPECT_EQ(listed(w), stored()) << "the list shows what is stored";
}

TEST_F(GroupsTest, TheContactEditorListsTheGroupsWhenItOpens)
{
    auto* w = open();
    pick(w, 0);
    setName(w, "رفقا");
    w->General->cmd_Edit->click();
    pick(w, 1);
    script.answerBox(plat::dialogs::texts::YesCaption);
    w->General->cmd_Del->click();

    auto* editor = plat::forms::instance<frm_Add>();
    QStringList offered;
    for (int i = 0; i < editor->Cbo->count(); ++i)
        offered << editor->Cbo->itemText(i);
    // After "دوستان" is renamed to "رفقا" and "همکاران" is deleted, the editor opened afterwards
    // offers its no-choice entry and then the one group left.
    EXPECT_EQ(offered, (QStringList{"<بدون انتخاب>", "رفقا"}));
}

// The contact list open beside the settings follows their groups as they are
// stored: the group chosen for its group search stays chosen under a rename of
// another, and when it is deleted the first group is chosen and read.
TEST_F(GroupsTest, AnOpenContactListFollowsTheGroupsAsTheyAreStored)
{
    // One contact per group; "Group" is quoted because GROUP is an SQL keyword.
    folder.phone()->execute("INSERT INTO tbl_Contacts (FName, Full_Name, \"Group\") VALUES ('علی', 'علی', 'دوستان'), "
                            "('مریم', 'مریم', 'همکاران')");
    auto* list = plat::forms::instance<frm_Contacts>();
    list->show();
    QCoreApplication::processEvents();
    // Index 1 of Cbo2 is "همکاران". activated is emitted by hand because setCurrentIndex does not
    // emit it, and the grid then shows only "مریم".
    list->Opt5->click();
    list->Cbo2->setCurrentIndex(1);
    emit list->Cbo2->activated(1);
    ASSERT_EQ(list->DataGrid->model()->rowCount(), 1);

    auto* w = open();
    setName(w, "خانواده");
    w->General->cmd_Add->click();
    pick(w, 0);
    setName(w, "رفقا");
    w->General->cmd_Edit->click();
    QStringList offered;
    for (int i = 0; i < list->Cbo2->count(); ++i)
        offered << list->Cbo2->itemText(i);
    // The added group is appended and the rename replaces its entry in place, so "همکاران" stays
    // the current choice.
    EXPECT_EQ(offered, (QStringList{"رفقا", "همکاران", "خانواده"}));
    EXPECT_EQ(list->Cbo2->currentText(), "همکاران");

    // Row 1 in the settings list is now "همکاران", the group the contact list has chosen.
    pick(w, 1);
    script.answerBox(plat::dialogs::texts::YesCaption);
    w->General->cmd_Del->click();
    EXPECT_EQ(list->Cbo2->count(), 2);
    EXPECT_EQ(list->Cbo2->currentText(), "رفقا");
    // The contacts of the first group, read again (a rename carries its contacts or not, as the settings do).
    const qlonglong inFirst =
        folder.phone()->scalar("SELECT count(*) FROM tbl_Contacts WHERE \"Group\" = 'رفقا'").toLongLong();
    // The expected count is read from the store rather than fixed, because whether "علی" moved
    // with the rename is left to the settings code.
    EXPECT_EQ(list->DataGrid->model()->rowCount(), inFirst);
}
