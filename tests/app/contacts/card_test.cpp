// The contact card: what it shows for the rights and the contact, the dial
// icons, mail and web site through the shell, the portrait, and editing.
#include "app/contacts/contact_changes.h"
#include "app/contacts/contact_common.h"
#include "app/contacts/contact_pictures.h"
#include "app/contacts/contact_texts.h"
#include "app/contacts/frm_Details.h"
#include "app/contacts/frm_Edit.h"
#include "contacts_fixture.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

#include <sys/stat.h>

using namespace contactstest;
namespace texts = contacts::texts;
using plat::forms::instance;

namespace {

// The fixture from contacts_fixture supplies the fake shell, the scripted boxes, the folder and
// the helpers addContact, setRight and click.
class Card : public ContactsTest {
protected:
    // Opens the card of the given contact, with the ID passed as text, and returns the one
    // frm_Details instance.
    frm_Details* open(qlonglong id)
    {
        // Hidden first, so that the show activates it again.
        if (auto* shown = plat::forms::find<frm_Details>(); shown && shown->isVisible())
            shown->hide();
        frm_Details::openFor(QString::number(id));
        return plat::forms::find<frm_Details>();
    }
};

} // namespace

TEST_F(Card, ShowsTheContactWithItsCommandsAndDialIcons)
{
    // A fax number of blanks still counts as a number and shows its dial icon; the work postcode
    // and address show up on the second page.
    const qlonglong id = addContact({{"FName", "علی"}, {"LName", "کریمی"}, {"H_Tel", "021-88"}, {"Fax", "   "},
                                     {"Mobile1", "0912"}, {"Email", "ali@x.ir"}, {"Website", "www.x.ir"},
                                     {"W_P_Code", "12345"}, {"W_Address", "تهران"}});
    frm_Details* w = open(id);
    EXPECT_EQ(w->LName->text(), " " + texts::TitleMan + "علی کریمی");
    EXPECT_EQ(w->numberBox(1)->text(), "021-88");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(w->dialIcon(i)->isVisible(), i == 1 || i == 8 || i == 9) << i; // blanks count as a number
    EXPECT_TRUE(w->cmd_Edit->isEnabled());
    EXPECT_TRUE(w->cmd_Email->isEnabled());
    EXPECT_TRUE(w->cmd_Website->isEnabled());
    EXPECT_TRUE(w->cmd_Profile->isEnabled());
    EXPECT_TRUE(w->Male1->isVisible());
    EXPECT_EQ(w->XTab->currentPage(), 0);

    click(w->dialIcon(1));
    ASSERT_EQ(shell.opened.size(), 1);
    // The dialled number reaches the shell as a tel: URL and not as a typed command.
    EXPECT_EQ(shell.opened[0].toString(), "tel:021-88");

    // Clicking LA turns to page 1, and the two combo boxes pick the entries whose postcode and
    // address appear in T11 and T12.
    click(w->LA);
    EXPECT_EQ(w->XTab->currentPage(), 1);
    w->Cbo->setCurrentIndex(1);
    w->Cbo1->setCurrentIndex(1);
    EXPECT_EQ(w->T11->text(), "12345");
    EXPECT_EQ(w->T12->toPlainText(), "تهران");

    // Rights: e-mail and profile follow them; the web site needs none.
    setRight("S_Email", false);
    setRight("C_Print", false);
    setRight("C_Edit", false);
    // The open card updates as soon as the rights change, with no need to reopen it.
    testsupport::tellRightsChanged();
    EXPECT_FALSE(w->cmd_Email->isEnabled() || w->cmd_Profile->isEnabled() || w->cmd_Edit->isEnabled())
        << "the card shown follows at once";
    // The second contact has no number, no web site and no mail, is a woman, and has only a work
    // address.
    const qlonglong other = addContact({{"FName", "زهرا"}, {"Sex", texts::SexWoman}, {"W_Address", "قم"}});
    w = open(other);
    EXPECT_FALSE(w->cmd_Email->isEnabled() || w->cmd_Profile->isEnabled() || w->cmd_Edit->isEnabled());
    // Without a web site the command stays disabled, even though it needs no right.
    EXPECT_FALSE(w->cmd_Website->isEnabled());
    EXPECT_EQ(w->XTab->currentPage(), 1);           // kept while loaded
    EXPECT_EQ(w->T12->toPlainText(), "قم");          // the chosen address of the new contact
    EXPECT_FALSE(w->dialIcon(1)->isVisible());
    EXPECT_TRUE(w->Female1->isVisible());
    EXPECT_FALSE(w->Male1->isVisible());
}

TEST_F(Card, ALongNameShowsItsBeginningAtTheRightEdge)
{
    const QString first = QStringLiteral("عبدالحسین");
    const qlonglong id = addContact({{"FName", first + " غلامرضا محمدعلی"}, {"LName", "حسینی‌نژاد اصفهانی تهرانی"}});
    frm_Details* w = open(id);
    // The test means nothing unless the name is wider than the label.
    ASSERT_GT(w->LName->fontMetrics().horizontalAdvance(w->LName->text()), w->LName->width()) << "too long to fit";
    const QImage whole = w->LName->grab().toImage();
    w->LName->setText(" " + texts::TitleMan + first);
    const QImage beginning = w->LName->grab().toImage();
    // The title and the first name stand where they stand alone: at the right edge.
    const QRect right(whole.width() * 2 / 3, 0, whole.width() / 3, whole.height());
    // Only the right third of the two grabs is compared, where the title and the first name must
    // be drawn the same in both.
    EXPECT_EQ(whole.copy(right), beginning.copy(right));
}

TEST_F(Card, MailAndWebAddressesAreOpenedOnlyAsTheyShouldBe)
{
    struct Case {
        QString website;
        QString opened; // empty: refused with a message
    };
    const Case cases[] = {
        {"www.example.ir", "http://www.example.ir"},
        {"https://example.ir/a?b=1", "https://example.ir/a?b=1"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"ftp://example.ir", ""},
    };
    for (const Case& c : cases) {
        // Every contact's mail address carries a query, which must be dropped when mail is opened.
        const qlonglong id = addContact({{"FName", "x"}, {"Website", c.website}, {"Email", "a@x.ir?bcc=b@y.ir&body=hi"}});
        frm_Details* w = open(id);
        shell.opened.clear();
        const auto boxes = script.shown().size();
        // A refused address shows a box, which is answered ahead of time.
        if (c.opened.isEmpty())
            script.answerBox(1);
        click(w->cmd_Website);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(shell.opened.isEmpty()) << c.website.toStdString();
            ASSERT_EQ(script.shown().size(), boxes + 1);
            EXPECT_EQ(script.shown().last().prompt, contacts::messages::BadWebAddress);
        } else {
            ASSERT_EQ(shell.opened.size(), 1) << c.website.toStdString();
            EXPECT_EQ(shell.opened[0].toString(), c.opened);
        }
        shell.opened.clear();
        click(w->cmd_Email);
        ASSERT_EQ(shell.opened.size(), 1);
        EXPECT_EQ(shell.opened[0].scheme(), "mailto");
        // A mailto without a query cannot carry the bcc or the body text that the contact's mail
        // address held.
        EXPECT_FALSE(shell.opened[0].hasQuery());
    }
}

TEST_F(Card, DialMailAndWebThatTheDesktopCannotOpenAreSaidInABox)
{
    const qlonglong id = addContact({{"FName", "x"}, {"H_Tel", "021 8888-1234"}, {"W_Tel", "  "},
                                     {"Email", "a@x.ir"}, {"Website", "www.x.ir"}});
    frm_Details* w = open(id);
    click(w->dialIcon(1));
    ASSERT_EQ(shell.opened.size(), 1);
    // The blank inside the number is taken out before dialling: "021 8888-1234" becomes
    // "0218888-1234".
    EXPECT_EQ(shell.opened[0].toString(), "tel:0218888-1234");
    // A number of blanks alone has nothing to dial.
    script.answerBox(1);
    // The work number of blanks shows its icon, but clicking it opens nothing and says DialFailed
    // instead.
    click(w->dialIcon(4));
    EXPECT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(script.shown().last().prompt, contacts::messages::DialFailed);

    // When the shell fails to open, each command says its own failure in a box, and the card stays
    // enabled.
    shell.openSucceeds = false;
    const std::pair<QWidget*, QString> commands[] = {{w->dialIcon(1), contacts::messages::DialFailed},
                                                     {w->cmd_Email, contacts::messages::MailFailed},
                                                     {w->cmd_Website, contacts::messages::WebFailed}};
    for (const auto& [command, message] : commands) {
        const auto boxes = script.shown().size();
        script.answerBox(1);
        click(command);
        ASSERT_EQ(script.shown().size(), boxes + 1) << message.toStdString();
        EXPECT_EQ(script.shown().last().prompt, message);
        EXPECT_TRUE(w->isEnabled());
    }
}

TEST_F(Card, PortraitByPictureOrSex)
{
    QImage img(20, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(folder.file("p.jpg"), "JPG");
    const qlonglong withPicture = addContact({{"FName", "a"}, {"Picture", folder.file("p.jpg")}, {"Sex", texts::SexWoman}});
    frm_Details* w = open(withPicture);
    // A picture that loads is shown in Male whatever the sex, at the picture's own size of 20 by
    // 30, and both portraits of sex are hidden.
    EXPECT_TRUE(w->Male->isVisible());
    EXPECT_EQ(w->Male->picture().size(), QSize(20, 30));
    EXPECT_FALSE(w->Male1->isVisible() || w->Female1->isVisible());

    // A picture file that does not exist falls back to the portrait of the contact's sex.
    const qlonglong gone = addContact({{"FName", "b"}, {"Picture", folder.file("gone.jpg")}, {"Sex", texts::SexWoman}});
    w = open(gone);
    EXPECT_FALSE(w->Male->isVisible() || w->Female->isVisible());
    EXPECT_TRUE(w->Female1->isVisible());

    // A sex other than woman gets the man's portrait.
    const qlonglong other = addContact({{"FName", "c"}, {"Sex", texts::SexOther}});
    w = open(other);
    EXPECT_TRUE(w->Male1->isVisible());
    EXPECT_FALSE(w->Female1->isVisible());

    // A path that names a FIFO (directly or through a link) shows the portrait
    // of the sex at once: nothing waits for a writer that never comes.
    const QString fifo = folder.file("picture.fifo");
    // The FIFO has no writer, so a plain read of it would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, folder.file("link.jpg")));
    for (const QString& path : {fifo, folder.file("link.jpg")}) {
        w = open(addContact({{"FName", "d"}, {"Picture", path}, {"Sex", texts::SexWoman}}));
        EXPECT_FALSE(w->Male->isVisible() || w->Female->isVisible()) << path.toStdString();
        EXPECT_TRUE(w->Female1->isVisible()) << path.toStdString();
        // loadPicture returns a null image for the FIFO and for the link to it, instead of
        // blocking.
        EXPECT_TRUE(contacts::loadPicture(path).isNull());
    }
}

TEST_F(Card, AContactThatIsGoneShowsEmpty)
{
    // No contact has ID 999: the card is shown empty, with every command disabled and no icon, and
    // no box is shown.
    frm_Details* w = open(999);
    EXPECT_EQ(w->LName->text(), "");
    EXPECT_FALSE(w->cmd_Edit->isEnabled() || w->cmd_Email->isEnabled() || w->cmd_Website->isEnabled()
                 || w->cmd_Profile->isEnabled());
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(w->dialIcon(i)->isVisible());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(Card, EditingShowsTheSavedContactAfterwards)
{
    const qlonglong id = addContact({{"FName", "علی"}, {"Mobile", "0912"}});
    frm_Details* w = open(id);
    EXPECT_TRUE(w->dialIcon(7)->isVisible());
    QSignalSpy saved(&contacts::contactChanges(), &contacts::ContactChanges::saved);
    // The queued callback runs from the event loop once clicking cmd_Edit has opened frm_Edit; an
    // ASSERT inside it only leaves the callback.
    QTimer::singleShot(0, [] {
        auto* e = plat::forms::find<frm_Edit>();
        ASSERT_TRUE(e);
        e->T2->setText("کریمی");
        e->T10->clear(); // the mobile number
        e->cmd_Save->click();
    });
    click(w->cmd_Edit);
    // Events are let run until the edit has saved and the card has been redrawn.
    settle();
    ASSERT_EQ(saved.size(), 1); // the contact list moves to it when it is next activated
    // The saved signal carries the contact's ID as text.
    EXPECT_EQ(saved.at(0).at(0).toString(), QString::number(id));
    EXPECT_EQ(w->LName->text(), " " + texts::TitleMan + "علی کریمی");
    // Clearing the mobile number in the edit hides icon 7 on the card.
    EXPECT_FALSE(w->dialIcon(7)->isVisible());
}
