// The new-message pop-up as the main window's poll opens it: once per
// message, marked at once, with its sound and the reply; two PCs sharing one
// file; and the lock, which closes every message window.
#include "message_fixture.h"

#include "app/messaging/message_store.h"
#include "app/messaging/message_texts.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/row_copy.h"
#include "platform/forms/picture.h"
#include "platform/forms/twips.h"

#include <QPointer>

using namespace message_tests;
using namespace plat;
namespace texts = messaging::texts;

namespace {

class Popup : public MessageTest {
protected:
    int sounds() const { return int(shell.playedSounds.size()); }
};

} // namespace

TEST_F(Popup, EachUnreadMessagePopsUpOnceMarkedWithItsSound)
{
    const QString text = QStringLiteral("\u200F<b>سلام</b> 50% 'x'");
    const qint64 a = receive(me, "بهرام", text);
    const qint64 b = receive(me, "کاوه", "دوم");
    receive(me, "کاوه", "read before", 1);
    receive({me.id + 100, "other"}, "کاوه", "someone else's");

    poll();
    ASSERT_EQ(popups().size(), 2);
    EXPECT_EQ(popup(0)->LFerestande->text(), " بهرام");
    EXPECT_EQ(popup(0)->T1->toPlainText(), text);
    EXPECT_EQ(popup(0)->LFerestande->textFormat(), Qt::PlainText);
    EXPECT_EQ(popup(1)->messageId(), b);
    // Marked by a look of the pop-up's own, which the window does not wait for.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return row(kReceiveTable, a)["M_State"] == QVariant(qint64(1)) && row(kReceiveTable, b)["M_State"] == QVariant(qint64(1));
    }));
    ASSERT_EQ(sounds(), 2);
    EXPECT_TRUE(shell.playedSounds[0].endsWith("/Database/Sound/Message.wav")) << shell.playedSounds[0].toStdString();

    poll();
    EXPECT_EQ(popups().size(), 2);
    EXPECT_EQ(sounds(), 2);
}

TEST_F(Popup, AMessageThatCannotBeMarkedPopsUpOnceAndAVanishedOneNotAtAll)
{
    receive(me, "بهرام", "stuck");
    refuse("UPDATE", kReceiveTable);
    poll();
    ASSERT_EQ(popups().size(), 1);
    EXPECT_EQ(popup(0)->T1->toPlainText(), "stuck");
    poll();
    poll();
    EXPECT_EQ(popups().size(), 1) << "one PC never announces a message twice";

    // A message the poll's look did not find: closes without a word.
    frm_Msg_View::popUp(999, data::copyRows(*folder.phone(), "SELECT * FROM tbl_Message_Receive WHERE ID = 999"));
    testsupport::settle();
    EXPECT_EQ(popups().size(), 1);
    EXPECT_EQ(script.shown().size(), 0);
}

TEST_F(Popup, TheReplyFollowsM_SentAndOpensAnEmptyComposer)
{
    receive(me, "بهرام", "x");
    receive(me, "بهرام", "y");
    takeRights(me.id, {"M_Sent"});
    poll();
    ASSERT_EQ(popups().size(), 2);
    EXPECT_FALSE(popup(0)->cmd_New->isEnabled());

    folder.phone()->execute("UPDATE tbl_User SET M_Sent = 1 WHERE ID = ?", {me.id});
    testsupport::tellRightsChanged();
    frm_Msg_View* p = popup(1);
    ASSERT_TRUE(p->cmd_New->isEnabled());
    EXPECT_TRUE(popup(0)->cmd_New->isEnabled()) << "every pop-up open follows";
    modMain.Idle_Count = 5;
    p->cmd_New->click();
    testsupport::settle();
    EXPECT_EQ(modMain.Idle_Count, 0);
    EXPECT_EQ(popups().size(), 1) << "the pop-up closes";
    auto* composer = forms::find<frm_New_Msg>();
    ASSERT_TRUE(composer && composer->isVisible());
    EXPECT_EQ(composer->DCombo->currentIndex(), -1);
    EXPECT_TRUE(composer->T1->toPlainText().isEmpty());
}

TEST_F(Popup, AMessageSentOnOnePcIsAnnouncedOnceOnTheOther)
{
    const Person bahram = addUser("بهرام");
    // The other PC: its own connection to the same file, logged in as بهرام.
    auto otherPc = data::Database::openSeparate(modMain.Con_Phone);
    messaging::sendNew(otherPc, {bahram.id, bahram.name}, me.id, "from the other PC");

    for (int i = 0; i < 4; ++i)
        poll();
    ASSERT_EQ(popups().size(), 1);
    EXPECT_EQ(popup(0)->T1->toPlainText(), "from the other PC");
    EXPECT_EQ(popup(0)->LFerestande->text(), " بهرام");

    // A third PC logged in as this same user found the row before the mark:
    // its pop-up's mark finds it taken, and this PC still shows it only once.
    EXPECT_FALSE(messaging::markRead(otherPc, popup(0)->messageId()));
    EXPECT_EQ(otherPc->scalar("SELECT count(*) FROM tbl_Message_Receive WHERE M_State = 0").toInt(), 0);
}

TEST_F(Popup, TheLockClosesEveryMessageWindowAndEveryPopup)
{
    frm_Main* m = mainWindow();
    receive(me, "بهرام", "x");
    const qint64 draft = keep(me, "بهرام", "d", true);
    poll();
    openCentre();
    forms::instance<frm_New_Msg>()->show();
    frm_DRF_Sent::openFor(QString::number(draft));
    frm_View_Msg::openFor(QString::number(lastId(kReceiveTable)), messaging::Side::Received);
    const QList<QPointer<forms::Form>> open = {popup(0), forms::find<frm_Message>(), forms::find<frm_New_Msg>(),
                                               forms::find<frm_DRF_Sent>(), forms::find<frm_View_Msg>()};
    for (const auto& w : open)
        ASSERT_TRUE(w && w->isVisible());

    m->lockProgram();
    testsupport::settle();
    for (const auto& w : open)
        EXPECT_TRUE(!w || w->isUnloaded()) << (w ? w->objectName().toStdString() : "");
    EXPECT_TRUE(popups().isEmpty());
    EXPECT_FALSE(forms::find<frm_Message>());
}

// Several new messages at once: their pop-ups stand side by side as reminder
// pop-ups do, each inside the desktop with its caption strip in sight.
TEST_F(Popup, SeveralPopUpsStandSideBySideEachInSight)
{
    for (const char* text : {"one", "two", "three"})
        receive(me, "بهرام", text);
    poll();
    ASSERT_EQ(popups().size(), 3);
    const QRect area = forms::desktopArea();
    for (int i = 0; i < 3; ++i) {
        const QRect placed = popup(i)->geometry();
        EXPECT_TRUE(area.contains(placed)) << i;
        const QRect strip(placed.topLeft(), QSize(placed.width(), popup(i)->frame.S1->height()));
        for (int later = i + 1; later < 3; ++later)
            EXPECT_FALSE(popup(later)->geometry().intersects(strip)) << later << " covers " << i;
    }
}
