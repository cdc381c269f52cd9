/*
 * Shows one contact read-only as a card. The constructor builds a heading (four portraits stacked
 * in one rectangle, a name label, a row of four commands) and a two-tab strip that switches the
 * XTab pages holding the numbers and the addresses. onLoad binds those boxes to the Contact data
 * control and begins following rights changes. Each onActivate then reads the row whose ID is in
 * contactId and sets shown_, which gates the commands, the dial icons and the portrait. field()
 * returns a column of the current row, or empty text when there is none, and every command reads
 * the contact through it.
 */
#include "app/contacts/frm_Details.h"

#include "app/common/activation.h"
#include "app/common/rights.h"
#include "app/common/theme.h"
#include "app/contacts/contact_common.h"
#include "app/contacts/contact_pictures.h"
#include "app/contacts/contact_record.h"
#include "app/contacts/contact_texts.h"
#include "app/contacts/frm_Edit.h"
#include "app/modMain.h"
#include "app/reports/frm_R_Profile.h"
#include "platform/core/units.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_control.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/theme.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace plat;
using namespace contacts;
using common::Right;
using plat::forms::named;

// Registers the form with the platform's form registry, from which openFor obtains it through
// forms::unloaded<frm_Details>().
RURAR_REGISTER_FORM(frm_Details);

namespace {

// Pairs the tbl_Contacts column that a number box binds to with the caption shown beside that box.
struct Number {
    const char* field;
    const QString* caption;
};

// T1..T10 in order: the right-hand column holds the odd ones, the left-hand the even.
const Number kNumbers[] = {
    {"H_Tel", &texts::CardHTel},   {"H_Tel1", &texts::CardHTel1},     {"H_Fax", &texts::CardHFax},
    {"W_Tel", &texts::CardWTel},   {"W_Tel1", &texts::CardWTel1},     {"W_Fax", &texts::CardWFax},
    {"Mobile", &texts::CardMobile}, {"Mobile1", &texts::CardMobile1}, {"Fax", &texts::CardFax},
    {"Other_Tel", &texts::CardOtherTel},
};

} // namespace

frm_Details::frm_Details() : Form(QStringLiteral("frm_Details"))
{
    // Size in twips; all positions below are twips as well.
    setSizeTw(7980, 6330);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    frame = forms::buildFrame(this, texts::CardCaption);
    // The exit picture resets the idle timer before it unloads the card.
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, [this] {
        ResetIdle();
        unload();
    });
    // Contact has no connection until onLoad sets Con_Phone, so nothing is read before the first
    // load.
    Contact = named(new data::DataControl(this), QStringLiteral("Contact"));

    // buildTabs must run before buildNumbers and buildAddresses, because they place their frames
    // on XTab's pages.
    buildHeading();
    buildTabs();
    buildNumbers();
    buildAddresses();
    // Opens on the numbers tab.
    Picture1->select(0);
    forms::declareThemed(this, {{QStringLiteral("LName"), forms::ThemePart::Fore}});
}

void frm_Details::buildHeading()
{
    // Portraits: Male uppermost, then Female, Female1, Male1.
    Male1 = forms::make<forms::Image>(this, QStringLiteral("Male1"), {195, 585, 2460, 2490});
    // All four portraits share one rectangle; each one made later stacks above the earlier ones,
    // so Male is created last to be uppermost.
    Female1 = forms::make<forms::Image>(this, QStringLiteral("Female1"), {195, 585, 2460, 2490});
    Female = forms::make<forms::Image>(this, QStringLiteral("Female"), {195, 585, 2460, 2490});
    Male = forms::make<forms::Image>(this, QStringLiteral("Male"), {195, 585, 2460, 2490});
    for (forms::Image* i : {Male1, Female1, Female, Male})
        i->setStretch(true);
    // Male1 and Female1 hold the built-in portraits; Male and Female receive the stored picture in
    // showPortrait.
    Male1->setPicture(builtInPortrait(Sex::Man));
    Female1->setPicture(builtInPortrait(Sex::Woman));
    // Until a contact is read, the built-in male portrait is the only one visible.
    Female1->hide();
    Female->hide();
    Male->hide();

    // Empty until onLoad binds it to Full_Name.
    LName = forms::label(this, QStringLiteral("LName"), QString(), {2790, 570, 4980, 780});
    LName->setFont(forms::designFont(texts::CardNameFont, 20.25, true));

    // Right to left.
    placeCommandRow(this,
                    {{&cmd_Edit, Glyph::Edit, "cmd_Edit", &texts::TipEdit, [this] { cmd_Edit_Click(); }},
                     {&cmd_Email, Glyph::Email, "cmd_Email", &texts::TipEmail, [this] { cmd_Email_Click(); }},
                     {&cmd_Website, Glyph::Website, "cmd_Website", &texts::TipWebsite, [this] { cmd_Website_Click(); }},
                     {&cmd_Profile, Glyph::Profile, "cmd_Profile", &texts::TipProfile, [this] { cmd_Profile_Click(); }}},
                    {7200, 1560}, 540, -780);
}

void frm_Details::buildTabs()
{
    // Tab 0 (numbers) sits at x 2505 and tab 1 (addresses) at x 30, so the first tab is drawn on
    // the right.
    Picture1 = forms::make<forms::TabStrip>(this, QStringLiteral("Picture1"), {2790, 2640, 4980, 435});
    Picture1->addTab(QStringLiteral("PT"), QStringLiteral("LT"), texts::TabNumbers, {2505, 30, 2445, 375});
    Picture1->addTab(QStringLiteral("PA"), QStringLiteral("LA"), texts::TabAddresses, {30, 30, 2445, 375});
    PT = Picture1->picture(0);
    LT = Picture1->label(0);
    PA = Picture1->picture(1);
    LA = Picture1->label(1);
    connect(Picture1, &forms::TabStrip::chosen, this, [] { ResetIdle(); });
    XTab = forms::make<forms::XTab>(this, QStringLiteral("XTab"), {195, 3120, 7575, 3060}, 2);
    // Lets the strip switch XTab's two pages; choosing a tab otherwise only resets the idle timer.
    Picture1->setPages(XTab);
}

void frm_Details::buildNumbers()
{
    // Two columns of five: the right-hand column holds the odd ones.
    Frame1 = forms::titledFrame(XTab->page(0), QStringLiteral("Frame1"), texts::FrameNumbers, {0, 0, 7575, 3060});
    // Pointers to the members, so the loop fills the named T1..T10 and C1..C10 as well as numbers_
    // and icons_.
    QLineEdit** boxes[] = {&T1, &T2, &T3, &T4, &T5, &T6, &T7, &T8, &T9, &T10};
    forms::Image** dials[] = {&C1, &C2, &C3, &C4, &C5, &C6, &C7, &C8, &C9, &C10};
    for (int i = 1; i <= 10; ++i) {
        // Odd i goes to the right column (base 3780), even i to the left (base 0).
        const bool right = i % 2 == 1;
        // Each pair shares a row: for i = 5 and i = 6, (i - 1) / 2 is 2, so y = 390 + 2 * 510 =
        // 1410.
        const double y = 390 + ((i - 1) / 2) * 510;
        const double base = right ? 3780 : 0;
        // Within a column the dial icon sits at base+120, the box at base+510 and the caption at
        // base+2580.
        forms::caption(Frame1, QString(), *kNumbers[i - 1].caption, {base + 2580, y, 1140, 330});
        auto* t = forms::make<QLineEdit>(Frame1, QStringLiteral("T%1").arg(i), {base + 510, y, 2040, 330});
        t->setReadOnly(true);
        forms::leftToRightText(t);
        *boxes[i - 1] = numbers_[size_t(i - 1)] = t;
        auto* c = forms::make<forms::Image>(Frame1, QStringLiteral("C%1").arg(i), {base + 120, y, 330, 330});
        // The glyph is rendered at twice the pixel size of 330 twips and stretched down to fit.
        c->setPicture(glyph(Glyph::Dial, twipsToPx(330) * 2));
        c->setStretch(true);
        c->setToolTip(texts::TipDial);
        c->setHandCursor(true);
        // Hidden until onActivate finds text in its box.
        c->hide();
        *dials[i - 1] = icons_[size_t(i - 1)] = c;
        // i is captured by value, so each icon dials its own box.
        connect(c, &forms::PictureBox::clicked, this, [this, i] { dial(i); });
    }
}

void frm_Details::buildAddresses()
{
    Frame2 = forms::titledFrame(XTab->page(1), QStringLiteral("Frame2"), texts::FrameAddressCodes, {0, 0, 7575, 3060});
    Cbo = forms::make<QComboBox>(Frame2, QStringLiteral("Cbo"), {5370, 390, 2040, 330});
    // The item order matches postCodeFields(), so an index picks the column to bind in the handler
    // below.
    for (const FieldItem& f : postCodeFields())
        Cbo->addItem(f.caption);
    forms::caption(Frame2, QString(), texts::Colon, {5160, 390, 180, 330});
    T11 = forms::make<QLineEdit>(Frame2, QStringLiteral("T11"), {2520, 390, 2610, 330});
    T11->setReadOnly(true);
    forms::leftToRightText(T11);
    Cbo1 = forms::make<QComboBox>(Frame2, QStringLiteral("Cbo1"), {5370, 930, 2040, 330});
    for (const FieldItem& f : addressFields())
        Cbo1->addItem(f.caption);
    forms::caption(Frame2, QString(), texts::Colon, {5160, 930, 180, 330});
    auto* shape = forms::make<QFrame>(Frame2, QStringLiteral("Shape2"), {150, 930, 4980, 1950});
    shape->setFrameShape(QFrame::Box);
    T12 = named(new QPlainTextEdit(shape), QStringLiteral("T12"));
    forms::storedTextBox(T12);
    T12->setFrameShape(QFrame::NoFrame);
    T12->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    T12->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    T12->setGeometry(shape->rect().adjusted(1, 1, -1, -1));
    forms::rightToLeftText(T12);

    // Rebinds T11 to the chosen column; an index of -1 (no item) leaves the binding as it is.
    connect(Cbo, &QComboBox::currentIndexChanged, this, [this](int i) {
        ResetIdle();
        if (i >= 0)
            data::bind(T11, Contact, postCodeFields()[size_t(i)].field);
    });
    connect(Cbo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        ResetIdle();
        if (i >= 0)
            data::bind(T12, Contact, addressFields()[size_t(i)].field);
    });
    connect(T11, &QLineEdit::textChanged, this, [] { ResetIdle(); });
    connect(T12, &QPlainTextEdit::textChanged, this, [] { ResetIdle(); });
}

void frm_Details::onLoad()
{
    // Must be set before onActivate issues the first read.
    Contact->setConnectionString(modMain.Con_Phone);
    common::paintTheme(this);
    // The boxes follow the contact's row whatever it is read again.
    data::bind(LName, Contact, QStringLiteral("Full_Name"));
    for (int i = 1; i <= 10; ++i)
        data::bind(numberBox(i), Contact, QString::fromLatin1(kNumbers[i - 1].field));
    // Adding the first item already made index 0 current, before the handlers were connected, so
    // setting 0 here emits nothing; the two binds below cover T11 and T12 either way.
    Cbo->setCurrentIndex(0);
    Cbo1->setCurrentIndex(0);
    data::bind(T11, Contact, postCodeFields()[0].field);
    data::bind(T12, Contact, addressFields()[0].field);
    rights_ = common::readUserRights();
    // Later rights changes update rights_ and re-enable the commands without waiting for an
    // activation.
    common::followRights(this, [this](const common::UserRights& rights) {
        rights_ = rights;
        applyCommands();
    });
}

void frm_Details::onActivate()
{
    const auto readContact = [&] {
        bool ok = false;
        // An ID that does not parse becomes -1 in the query.
        const qlonglong id = contactId.trimmed().toLongLong(&ok);
        // The ID is passed as a parameter of the statement, not spliced into its text.
        Contact->setRecordSource(QStringLiteral("SELECT * FROM tbl_Contacts WHERE ID = ?"), {ok ? id : qlonglong(-1)});
        Contact->refresh();
    };
    bool read = true;
    // The first activation reports a read failure and then continues with read false, so the card
    // shows empty.
    if (common::activationOf(this) == common::Activation::First)
        read = common::guard(this, readContact, failures::Read);
    else if (!common::readOnReturn(this, "reading the contact", readContact))
        return; // the card keeps what it shows
    // The read or its message may have unloaded the card; nothing below may touch it then.
    if (isUnloaded())
        return;
    // A contact that is gone (or could not be read) shows empty, with its commands off.
    shown_ = read && Contact->recordset()->isOpen() && Contact->recordset()->hasCurrentRow();
    applyCommands();
    for (int i = 1; i <= 10; ++i)
        dialIcon(i)->setVisible(shown_ && !numberBox(i)->text().isEmpty());
    showPortrait();
}

void frm_Details::applyCommands()
{
    // Every command needs a shown contact. Email also needs its right and an address, Website
    // needs only an address, and Profile uses the print right.
    cmd_Edit->setEnabled(shown_ && rights_.has(Right::C_Edit));
    cmd_Email->setEnabled(shown_ && rights_.has(Right::S_Email) && !field("Email").isEmpty());
    cmd_Profile->setEnabled(shown_ && rights_.has(Right::C_Print));
    cmd_Website->setEnabled(shown_ && !field("Website").isEmpty());
}

QString frm_Details::field(const char* name) const
{
    const data::Recordset* rs = Contact->recordset();
    // A closed recordset or one without a current row yields empty text, so a missing contact
    // reads like empty fields.
    if (!rs->isOpen() || !rs->hasCurrentRow())
        return {};
    return rs->value(QString::fromLatin1(name)).toString();
}

void frm_Details::showPortrait()
{
    const QPixmap pm = loadPicture(field("Picture"));
    // A stored picture goes to both Male and Female, and Male, stacked uppermost, is the one seen.
    if (!pm.isNull()) {
        Male1->hide();
        Female1->hide();
        Male->setPicture(pm);
        Female->setPicture(pm);
        Male->show();
        Female->show();
        return;
    }
    Male->hide();
    Female->hide();
    // Without a picture the built-in portrait follows the Sex column; anything other than Woman,
    // an empty value included, gets the male one.
    const bool woman = sexOf(field("Sex")) == Sex::Woman;
    Female1->setVisible(woman);
    Male1->setVisible(!woman);
}

void frm_Details::openFor(const QString& contactId)
{
    forms::Form* f = forms::unloaded<frm_Details>();
    // The ID is set before show, so the activation that show triggers reads this contact.
    if (auto* card = dynamic_cast<frm_Details*>(f))
        card->contactId = contactId;
    f->show();
}

void frm_Details::dial(int i)
{
    ResetIdle();
    // A failed dial is reported; the card stays as it is.
    if (!shell::dial(numberBox(i)->text()))
        dialogs::errorBox(this, messages::DialFailed);
}

void frm_Details::cmd_Edit_Click()
{
    ResetIdle();
    // frm_Edit::openFor does nothing for an empty ID, as happens when no contact is shown.
    common::guard(this, [this] { frm_Edit::openFor(field("ID")); }, failures::Read);
}

void frm_Details::cmd_Email_Click()
{
    ResetIdle();
    const QString mail = field("Email");
    // An empty address does nothing; the command is disabled then anyway.
    if (!mail.isEmpty() && !shell::openMailAddress(mail))
        dialogs::errorBox(this, messages::MailFailed);
}

void frm_Details::cmd_Website_Click()
{
    ResetIdle();
    const QString site = field("Website");
    if (site.isEmpty())
        return;
    // Only a web address is opened; anything else a record may hold is refused.
    const QUrl url = shell::webUrl(site);
    // A value that shell::webUrl cannot turn into a valid address is refused with a message rather
    // than opened.
    if (!url.isValid()) {
        dialogs::errorBox(this, messages::BadWebAddress);
        return;
    }
    if (!shell::current().openUrl(url))
        dialogs::errorBox(this, messages::WebFailed);
}

void frm_Details::cmd_Profile_Click()
{
    ResetIdle();
    common::guard(this, [this] { frm_R_Profile::openFor(field("ID")); }, failures::Read);
}

void frm_Details::onUnload()
{
    // The next load reads again through onActivate.
    Contact->recordset()->close();
}
