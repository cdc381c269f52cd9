// The users frame of the settings window and the three user windows.
#include "app/common/guard.h"
#include "app/settings/frm_Access.h"
#include "app/settings/frm_New_User.h"
#include "app/settings/frm_User.h"
#include "app/settings/settings_texts.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/data/storage/recordset.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"
#include "settings_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <functional>

using settingstest::SettingsTest;
using testsupport::type;
namespace tx = settings::texts;

namespace {

// Fixture for the users frame of the settings window. Its helpers read tbl_User straight from the
// fixture's phone database, and they drive the picker and the modal user windows the way a person
// would.
class UsersTest : public SettingsTest {
protected:
    // Counts every row of tbl_User. The fixture starts with one user, so the refusal tests expect
    // 1 to stay unchanged.
    qint64 users() { return folder.phone()->scalar("SELECT count(*) FROM tbl_User").toLongLong(); }
    QVariant userField(qint64 id, const QString& field)
    {
        // The column name is spliced into the SQL text because a column name cannot be a bound
        // parameter; only the id is bound.
        return folder.phone()->scalar("SELECT " + field + " FROM tbl_User WHERE ID = ?", {id});
    }
    // Picks a user by the text the picker shows. setCurrentIndex alone does not emit activated,
    // which Qt emits only on user interaction, so the signal is emitted by hand to run the
    // window's pick handler.
    static void choose(frm_Setting* w, const QString& name)
    {
        const int i = w->General->DCombo->findText(name);
        // ASSERT inside a void helper ends only this helper, not the test. The missing name is
        // streamed so the failure says which pick could not be found.
        ASSERT_GE(i, 0) << name.toStdString();
        w->General->DCombo->setCurrentIndex(i);
        emit w->General->DCombo->activated(i);
    }
    // Clicks a button of the settings window that opens a modal user window,
    // and runs `inside` on that window while it is open.
    template <class T>
    void whileOpen(plat::forms::XPButton* button, std::function<void(T*)> inside)
    {
        bool ran = false;
        // Queued before the click, because a modal window's click returns only after the window
        // closes. `inside` must therefore close the window itself, with Save, Cancel or Del.
        testsupport::soon([&] {
            T* u = plat::forms::find<T>();
            ASSERT_NE(u, nullptr);
            EXPECT_TRUE(u->isShownModal());
            ran = true;
            inside(u);
        });
        button->click();
        // Lets the events left after the window closed run, such as the settings window re-reading
        // its picker.
        testsupport::settle();
        EXPECT_TRUE(ran);
    }
};

} // namespace

TEST_F(UsersTest, ANewUserHasEveryRightAndAHashedPassword)
{
    auto* w = open();
    const QString name = QStringLiteral("علی \"مدیر\" 50%");
    const QString password = QStringLiteral("رمز ۱۲۳ ی");
    whileOpen<frm_New_User>(w->General->cmd_U_Add, [&](frm_New_User* u) {
        EXPECT_EQ(u->T2->echoMode(), QLineEdit::Password);
        type(u->T1, name);
        type(u->T2, password);
        u->cmd_Save->click();
    });
    // A successful save unloads the window, not just hides it.
    EXPECT_FALSE(plat::forms::isLoaded<frm_New_User>());
    // The new user is taken as the row with the highest ID.
    const qint64 id = folder.phone()->scalar("SELECT max(ID) FROM tbl_User").toLongLong();
    EXPECT_EQ(userField(id, "U_Name").toString(), name) << "stored exactly as typed";
    const QString stored = userField(id, "Password").toString();
    EXPECT_TRUE(stored.startsWith(QLatin1Char('$'))) << "the hash form";
    EXPECT_FALSE(stored.contains(password));
    EXPECT_TRUE(Verify_Password(password, stored));
    EXPECT_FALSE(Verify_Password(QStringLiteral("رمز 123 ی"), stored));
    // Each right that allRights() lists must be stored as 1 for a new user.
    for (const QString& r : allRights())
        EXPECT_EQ(userField(id, r).toInt(), 1) << r.toStdString();
    // Back in the settings window the picker lists him, and shows the first user.
    EXPECT_GE(w->General->DCombo->findText(name), 0);
    EXPECT_EQ(w->General->DCombo->currentText(), folder.values().firstUserName);
}

TEST_F(UsersTest, NamesAndPasswordsThatCannotBeStoredAreRefused)
{
    // 300 copies of one letter, used as a name and as a password longer than can be stored.
    const QString longText(300, u'ن');
    const struct {
        QString name, password, message;
    } cases[] = {
        {"", "x", tx::NameAndPasswordRequired},     {"   ", "x", tx::NameAndPasswordRequired},
        {"رضا", "", tx::NameAndPasswordRequired},   {longText, "x", tx::UserEntryTooLong},
        {"رضا", longText, tx::UserEntryTooLong},
    };
    // Shown non-modally so that each Save click returns at once and the loop can try every case in
    // the same window.
    auto* u = plat::forms::instance<frm_New_User>();
    u->show();
    for (const auto& c : cases) {
        u->T1->setText(c.name);
        u->T2->setText(c.password);
        // Each refusal shows a box that needs an answer, so one OK is queued before each click.
        script.answerBox(plat::dialogs::texts::OkCaption);
        u->cmd_Save->click();
        // ASSERT, not EXPECT: if a case closed the window, the later cases would act on an
        // unloaded form.
        ASSERT_TRUE(plat::forms::isLoaded<frm_New_User>());
        EXPECT_EQ(script.shown().last().prompt, c.message);
        EXPECT_EQ(script.shown().last().title, plat::dialogs::texts::ErrorTitleBlanksAfter);
        // Only the name is compared, but it proves the refusal did not clear the fields.
        EXPECT_EQ(u->T1->text(), c.name) << "nothing typed is lost";
    }
    // One user, the fixture's own: no refused case inserted a row.
    EXPECT_EQ(users(), 1);
    u->cmd_Cancel->click();
    EXPECT_FALSE(plat::forms::isLoaded<frm_New_User>());
    EXPECT_EQ(users(), 1);
}

// A right more is one line of the rights table and one column of tbl_User:
// the window takes its boxes, its rows and its height from the table.
TEST_F(UsersTest, TheRightsWindowIsSizedFromTheRightsTable)
{
    // The user table's flags are the table's rights, in its order.
    plat::data::Recordset user;
    // The condition 0 = 1 returns no rows but still gives the table's field list.
    user.open(modMain.Con_Phone, "SELECT * FROM tbl_User WHERE 0 = 1");
    QStringList flags, rights;
    for (int i = 0; i < user.fieldCount(); ++i)
        if (!QStringList{"ID", "U_Name", "Password"}.contains(user.field(i).name))
            flags << user.field(i).name;
    for (const common::RightInfo& r : common::allRights())
        rights << r.field;
    EXPECT_EQ(flags, rights);

    // Counts on both sides of a boundary of three per row, around 30 (ten full rows), plus 45
    // further out.
    for (int count : {1, 2, 3, 4, 29, 30, 31, 32, 33, 34, 45}) {
        SCOPED_TRACE(count);
        const frm_Access::Layout l = frm_Access::layoutFor(count);
        // The frame's rectangle at the origin, because the boxes are placed in the frame's own
        // coordinates.
        const QRectF inFrame(0, 0, l.frameTw.width(), l.frameTw.height());
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(inFrame.contains(l.boxTw(i))) << "box " << i;
            // Each pair is checked once, j < i, so no two boxes overlap.
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(l.boxTw(i).intersects(l.boxTw(j))) << "boxes " << j << " and " << i;
        }
        EXPECT_LT(l.frameTw.bottom(), l.buttonsTopTw);
        EXPECT_LE(l.buttonsTopTw + 420, l.heightTw - 150);
        // The height grows exactly when a box starts a new row. For example, 31 % 3 == 1, so 31
        // boxes need an eleventh row and are taller than 30. 30 % 3 == 0, so 30 is as tall as 29.
        // For count 1, this compares with layoutFor(0).
        EXPECT_EQ(l.heightTw > frm_Access::layoutFor(count - 1).heightTw, count % 3 == 1) << "a row more";
    }
    EXPECT_EQ(frm_Access::layoutFor(30).heightTw, 5580); // ten rows, as designed

    auto* a = plat::forms::instance<frm_Access>();
    // The form as built must match the layout for the real number of rights.
    const frm_Access::Layout l = frm_Access::layoutFor(common::RightCount);
    EXPECT_EQ(a->geometryTw().height(), l.heightTw);
    EXPECT_EQ(plat::forms::geometryTw(a->Frame2), l.frameTw);
    for (int i = 0; i < common::RightCount; ++i) {
        // The box names are one-based while Chk is zero-based. Box i is bound to the i-th right
        // column, which ties the layout order to the table order.
        EXPECT_EQ(a->Chk[size_t(i)]->objectName(), QStringLiteral("Chk%1").arg(i + 1));
        EXPECT_EQ(plat::forms::geometryTw(a->Chk[size_t(i)]), l.boxTw(i)) << i;
        EXPECT_EQ(plat::data::bindingOf(a->Chk[size_t(i)])->field(), rights[i]);
    }
    EXPECT_EQ(plat::forms::geometryTw(a->cmd_Save).y(), l.buttonsTopTw);
    // Unloaded so the instance does not stay loaded after the test.
    a->unload();
}

TEST_F(UsersTest, TheRightsWindowShowsAndStoresTheThirtyRights)
{
    const qint64 id = addUser("رضا");
    auto* w = open();
    // The rights window opens for whichever user the picker shows, so that user is picked first.
    choose(w, "رضا");
    whileOpen<frm_Access>(w->General->cmd_Access, [&](frm_Access* a) {
        EXPECT_EQ(a->lbl_User->text(), "رضا");
        EXPECT_EQ(a->Chk[0]->text(), "امکان اضافه کردن مخاطب");
        EXPECT_EQ(a->Chk[29]->text(), "امکان دسترسي به تنظيمات شبکه");
        // Ten rows of three from the right: Chk1 right of Chk2, Chk4 under Chk1.
        EXPECT_GT(a->Chk[0]->x(), a->Chk[1]->x());
        // Chk1 and Chk4 have equal right edges: the columns are right-aligned.
        EXPECT_EQ(a->Chk[0]->x() + a->Chk[0]->width(), a->Chk[3]->x() + a->Chk[3]->width());
        EXPECT_GT(a->Chk[3]->y(), a->Chk[0]->y());
        for (QCheckBox* c : a->Chk)
            EXPECT_TRUE(c->isChecked());
        a->Chk[0]->click();  // C_Add
        a->Chk[23]->click(); // P_Skin
        a->Chk[22]->click(); // S_Window
        a->cmd_Save->click();
    });
    for (const QString& r : allRights())
        EXPECT_EQ(userField(id, r).toBool(), r != "C_Add" && r != "P_Skin" && r != "S_Window") << r.toStdString();

    // Cancel stores nothing, whatever was ticked.
    choose(w, "رضا");
    whileOpen<frm_Access>(w->General->cmd_Access, [&](frm_Access* a) {
        // The window reads the stored rights again, so the right cleared in the first round shows
        // unchecked.
        EXPECT_FALSE(a->Chk[0]->isChecked());
        a->Chk[0]->click();
        a->Chk[1]->click();
        a->cmd_Cancel->click();
    });
    // C_Add stays false and C_Edit stays true even though both boxes were clicked before Cancel.
    EXPECT_FALSE(userField(id, "C_Add").toBool());
    EXPECT_TRUE(userField(id, "C_Edit").toBool());
}

TEST_F(UsersTest, RightsOfAUserDeletedMeanwhileCannotBeSaved)
{
    const qint64 id = addUser("رضا");
    // The form is set up by hand: userId must be set before show so the window loads that user's
    // record.
    auto* a = dynamic_cast<frm_Access*>(plat::forms::unloaded<frm_Access>());
    a->userId = QString::number(id);
    a->show();
    // The user's row is removed while the window still shows it.
    folder.phone()->execute("DELETE FROM tbl_User WHERE ID = ?", {id});
    a->Chk[4]->click();
    script.answerBox(plat::dialogs::texts::OkCaption);
    a->cmd_Save->click();
    EXPECT_EQ(script.shown().last().prompt, tx::UserChanged);
    EXPECT_TRUE(plat::forms::isLoaded<frm_Access>());
    // Only the fixture's user remains, so the failed save did not insert the deleted row again.
    EXPECT_EQ(users(), 1);
}

TEST_F(UsersTest, EditingAUserSetsANewPassword)
{
    const qint64 id = addUser("رضا");
    const QString old = userField(id, "Password").toString();
    auto* w = open();
    choose(w, "رضا");
    whileOpen<frm_User>(w->General->cmd_U_Edit, [&](frm_User* u) {
        EXPECT_EQ(u->T1->text(), "رضا");
        EXPECT_TRUE(u->T2->text().isEmpty()) << "no stored password is shown";
        // The first Save has an empty password and must be refused, with OK queued for its box.
        script.answerBox(plat::dialogs::texts::OkCaption);
        u->cmd_Save->click();
        EXPECT_EQ(script.shown().last().prompt, tx::NameAndPasswordRequired);
        u->T1->setText("رضا رضایی");
        type(u->T2, "تازه۴");
        u->cmd_Save->click();
    });
    EXPECT_EQ(userField(id, "U_Name").toString(), "رضا رضایی");
    const QString stored = userField(id, "Password").toString();
    EXPECT_NE(stored, old);
    EXPECT_TRUE(Verify_Password("تازه۴", stored));
    // An empty password must not verify against the new hash.
    EXPECT_FALSE(Verify_Password("", stored));
}

TEST_F(UsersTest, DeletingAUser)
{
    const qint64 id = addUser("رضا");
    // Messages that point to the user through ID1, so deleting the user must also delete them.
    folder.phone()->execute("INSERT INTO tbl_Message_Receive (ID1, Matn) VALUES (?, 'in')", {id});
    folder.phone()->execute("INSERT INTO tbl_Message_Sent (ID1, Matn) VALUES (?, 'out')", {id});
    auto* w = open();

    // "خير" changes nothing and leaves the window open.
    choose(w, "رضا");
    whileOpen<frm_User>(w->General->cmd_U_Edit, [&](frm_User* u) {
        // The answer No leaves the window loaded, so Cancel is still needed to close it.
        script.answerBox(plat::dialogs::texts::NoCaption);
        u->cmd_Del->click();
        EXPECT_EQ(script.shown().last().prompt, tx::DeleteUserQuestion);
        EXPECT_EQ(script.shown().last().title, tx::DeleteUserTitle);
        EXPECT_TRUE(plat::forms::isLoaded<frm_User>());
        u->cmd_Cancel->click();
    });
    EXPECT_EQ(users(), 2);

    // The logged-in user cannot be deleted.
    choose(w, folder.values().firstUserName);
    whileOpen<frm_User>(w->General->cmd_U_Edit, [&](frm_User* u) {
        // Two answers are queued in the order the boxes appear: Yes to the delete question, then
        // OK to the refusal.
        script.answerBox(plat::dialogs::texts::YesCaption);
        script.answerBox(plat::dialogs::texts::OkCaption);
        u->cmd_Del->click();
        EXPECT_EQ(script.shown().last().prompt, tx::CurrentUserUndeletable);
        u->cmd_Cancel->click();
    });

    // Another user goes with his messages.
    choose(w, "رضا");
    whileOpen<frm_User>(w->General->cmd_U_Edit, [&](frm_User* u) {
        script.answerBox(plat::dialogs::texts::YesCaption);
        u->cmd_Del->click();
    });
    EXPECT_FALSE(plat::forms::isLoaded<frm_User>());
    EXPECT_EQ(users(), 1);
    EXPECT_EQ(folder.phone()->scalar("SELECT count(*) FROM tbl_Message_Receive").toInt(), 0);
    EXPECT_EQ(folder.phone()->scalar("SELECT count(*) FROM tbl_Message_Sent").toInt(), 0);
    // After the delete, the picker no longer lists the user.
    EXPECT_EQ(w->General->DCombo->findText("رضا"), -1);

    // The last user, even when another one is logged in.
    modMain.User_ID = QStringLiteral("999");
    whileOpen<frm_User>(w->General->cmd_U_Edit, [&](frm_User* u) {
        script.answerBox(plat::dialogs::texts::YesCaption);
        script.answerBox(plat::dialogs::texts::OkCaption);
        u->cmd_Del->click();
        EXPECT_EQ(script.shown().last().prompt, tx::LastUser);
        u->cmd_Cancel->click();
    });
    EXPECT_EQ(users(), 1);
    // Every queued answer was consumed, so each expected box did appear.
    EXPECT_EQ(script.pending(), 0);
}

// The picker offers the listed users only, and the user shown is the one the
// windows act on, also after the list was read again.
TEST_F(UsersTest, ThePickerAndTheCurrentUserAgree)
{
    const qint64 reza = addUser("رضا");
    auto* w = open();
    // Not editable, so only names from the list can be picked.
    EXPECT_FALSE(w->General->DCombo->isEditable());
    choose(w, "رضا");
    whileOpen<frm_Access>(w->General->cmd_Access, [&](frm_Access* a) {
        EXPECT_EQ(a->userId, QString::number(reza));
        EXPECT_EQ(a->lbl_User->text(), "رضا");
        a->cmd_Cancel->click();
    });
    // The activation after the dialog read the list again and shows the first user.
    EXPECT_EQ(w->General->DCombo->currentText(), folder.values().firstUserName);
    whileOpen<frm_Access>(w->General->cmd_Access, [&](frm_Access* a) {
        // After the list was re-read, the rights window acts on the first user, matching the name
        // shown.
        EXPECT_EQ(a->userId, QString::number(firstUser()));
        a->cmd_Cancel->click();
    });
}

// The picker's entries no longer name rows of Users (the list was read again
// without the picker hearing of it): a pick that cannot be followed is told,
// and the picker shows the user whom the buttons act on.
TEST_F(UsersTest, APickThatCannotBeFollowedLeavesThePickerOnTheCurrentUser)
{
    addUser("رضا");
    auto* w = open();
    plat::data::Recordset* users = w->General->Users->recordset();
    {
        // The blocker keeps the picker from hearing the refresh; its scope ends right after, so
        // later signals reach it again.
        const QSignalBlocker quiet(users);
        w->General->Users->refresh();
    }
    // The refresh moved the recordset back to the first user's row.
    ASSERT_EQ(users->value("ID").toLongLong(), firstUser());
    // One OK is queued for the data-failure box that the pick must raise.
    script.answerBox(plat::dialogs::texts::OkCaption);
    choose(w, "رضا");
    ASSERT_EQ(script.shown().size(), 1) << "the user is told";
    EXPECT_EQ(script.shown()[0].prompt, common::DataFailure);
    EXPECT_EQ(w->General->DCombo->currentText(), folder.values().firstUserName);
    whileOpen<frm_Access>(w->General->cmd_Access, [&](frm_Access* a) {
        EXPECT_EQ(a->userId, QString::number(firstUser())) << "the user the picker shows";
        a->cmd_Cancel->click();
    });
}
