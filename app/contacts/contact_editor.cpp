/*
 * Lays out the shared window for editing one contact and keeps its boxes bound to the contact row
 * it is given. The constructor builds the frame, the portrait, the personal, contact and address
 * frames, and the commands. It then wires every edit to ResetIdle, to the full-name composition
 * and to the Save button's state. A caller runs openSources first: it reads Contact and Group and
 * binds the name boxes, and startSelectors binds nothing before that. Each selector list binds its
 * one box to the field of the chosen item, and quiet_ keeps these changes made by the program from
 * counting as user activity.
 */
#include "app/contacts/contact_editor.h"

#include "app/contacts/contact_common.h"
#include "app/contacts/contact_pictures.h"
#include "app/contacts/contact_texts.h"
#include "app/modMain.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_control.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/theme.h"
#include "platform/forms/picture.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace plat;

namespace contacts {

namespace {

// A box of Persian text, or (digits, addresses) one that reads left to right.
QLineEdit* lineBox(QWidget* parent, const char* name, bool leftToRight, const QRectF& at, bool digits = false)
{
    // Number boxes are DigitEdits; every other box is a plain QLineEdit.
    QLineEdit* e = digits ? new forms::DigitEdit(parent) : new QLineEdit(parent);
    forms::named(e, QString::fromLatin1(name));
    forms::place(e, at.x(), at.y(), at.width(), at.height());
    e->setMaxLength(32767);
    // The direction is set per box: Persian text reads right to left, while digits and addresses
    // read left to right.
    if (leftToRight)
        forms::leftToRightText(e);
    else
        forms::rightToLeftText(e);
    return e;
}

QComboBox* selectorList(QWidget* parent, const char* name, const std::vector<FieldItem>& items, double x, double y)
{
    // Every selector list has the same size of 1380 by 330; only its position differs.
    auto* c = forms::make<QComboBox>(parent, QString::fromLatin1(name), {x, y, 1380, 330});
    c->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    for (const FieldItem& i : items)
        c->addItem(i.caption);
    return c;
}

} // namespace

// The build steps must run in this order. buildCommands connects cmd_Pic and cmd_Del, which
// buildPortrait makes, and followUserActions needs every box to exist already. The closing
// compose() fills T3 for the checked Opt1 before any row is read.
ContactEditor::ContactEditor(const QString& name, const QString& caption, const QString& newCaption)
    : Form(name)
{
    setSizeTw(7650, 9015);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    frame = forms::buildFrame(this, caption);
    // The frame's close picture acts as Cancel, so closing the window through it also drops the
    // pending edits.
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &ContactEditor::cmd_Cancel_Click);

    // Both data controls start without a source; openSources gives them theirs.
    Contact = forms::named(new data::DataControl(this), QStringLiteral("Contact"));
    Group = forms::named(new data::DataControl(this), QStringLiteral("Group"));

    buildPortrait();
    buildPersonal();
    buildContactDetails();
    buildAddresses();
    buildCommands(newCaption);
    followUserActions();
    compose();
}

void ContactEditor::buildPortrait()
{
    // Male lies over Female.
    Female = forms::make<forms::Image>(this, QStringLiteral("Female"), {195, 585, 2460, 2490});
    Male = forms::make<forms::Image>(this, QStringLiteral("Male"), {195, 585, 2460, 2490});
    // Both images stretch to fill the same rectangle.
    for (forms::Image* i : {Female, Male})
        i->setStretch(true);
    // Each image gets the built-in portrait of its own sex.
    Male->setPicture(builtInPortrait(Sex::Man));
    Female->setPicture(builtInPortrait(Sex::Woman));

    cmd_Pic = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Pic"), {675, 3165, 1980, 420}, texts::CmdPic);
    cmd_Pic->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    cmd_Del = forms::make<PictureCommand>(this, QStringLiteral("cmd_Del"), {195, 3195, 360, 360},
                                          Glyph::RemovePicture, 360);
}

void ContactEditor::buildPersonal()
{
    Frame1 = forms::titledFrame(this, QStringLiteral("Frame1"), texts::FramePersonal, {2760, 540, 4710, 3060});
    // Captions sit at x 3180, to the right of boxes that start at x 150 and are 2970 wide. The
    // rows step down by 390 twips: 300, 690, 1080, 1470, 1860, 2250 and 2640.
    const double lx = 3180, lw = 1380, bx = 150, bw = 2970, h = 315;
    const auto row = [&](double y) { return QRectF(bx, y, bw, h); };
    const auto caption = [&](const QString& text, double y) { forms::caption(Frame1, QString(), text, {lx, y, lw, h}); };
    T1 = lineBox(Frame1, "T1", false, row(300));
    caption(texts::LblFName, 300);
    T2 = lineBox(Frame1, "T2", false, row(690));
    caption(texts::LblLName, 690);
    T3 = lineBox(Frame1, "T3", false, row(1080));
    // T3 is read-only because compose() fills it from the sex and the two names. The grey
    // background shows that the user cannot type in it.
    T3->setReadOnly(true);
    T3->setStyleSheet(QStringLiteral("QLineEdit { background: #D4D0C8; }"));
    caption(texts::LblFull, 1080);
    Opt1 = forms::make<QRadioButton>(Frame1, QStringLiteral("Opt1"), {2220, 1470, 900, h}, texts::OptMan);
    Opt2 = forms::make<QRadioButton>(Frame1, QStringLiteral("Opt2"), {1260, 1470, 900, h}, texts::OptWoman);
    Opt3 = forms::make<QRadioButton>(Frame1, QStringLiteral("Opt3"), {300, 1470, 900, h}, texts::OptOther);
    // Opt1 is checked from the start, so sex() gives Man before any data is shown.
    Opt1->setChecked(true);
    caption(texts::LblSex, 1470);
    T4 = lineBox(Frame1, "T4", false, row(1860));
    caption(texts::LblCompany, 1860);
    // The date box is right-aligned in the box column: 150 + 2970 − 1500 = 1620.
    T5 = forms::make<forms::MaskEdBox>(Frame1, QStringLiteral("T5"), {bx + bw - 1500, 2250, 1500, h}, texts::DateMask);
    T5->setSelectAllOnFocus(true);
    caption(texts::LblBirth, 2250);
    Cbo = forms::make<QComboBox>(Frame1, QStringLiteral("Cbo"), {bx, 2640, bw, h + 15});
    caption(texts::LblGroup, 2640);
}

void ContactEditor::buildContactDetails()
{
    // Two columns of three selectors with their boxes.
    Frame2 = forms::titledFrame(this, QStringLiteral("Frame2"), texts::FrameContact, {195, 3690, 7275, 1710});
    // rs and rb are the x positions of the right column's lists and boxes; ls and lb are the same
    // for the left column.
    const double rs = 5760, rb = 3690, ls = 2100, lb = 120, bw = 1950;
    Cbo1 = selectorList(Frame2, "Cbo1", emailFields(), rs, 300);
    T6 = lineBox(Frame2, "T6", true, {rb, 300, bw, 330});
    Cbo2 = selectorList(Frame2, "Cbo2", webFields(), rs, 750);
    T7 = lineBox(Frame2, "T7", true, {rb, 750, bw, 330});
    Cbo3 = selectorList(Frame2, "Cbo3", phoneFields(), rs, 1200);
    T8 = lineBox(Frame2, "T8", true, {rb, 1200, bw, 330}, true);
    Cbo4 = selectorList(Frame2, "Cbo4", phoneFields(), ls, 300);
    T9 = lineBox(Frame2, "T9", true, {lb, 300, bw, 330}, true);
    Cbo5 = selectorList(Frame2, "Cbo5", phoneFields(), ls, 750);
    T10 = lineBox(Frame2, "T10", true, {lb, 750, bw, 330}, true);
    Cbo6 = selectorList(Frame2, "Cbo6", phoneFields(), ls, 1200);
    T11 = lineBox(Frame2, "T11", true, {lb, 1200, bw, 330}, true);
    // The last argument is the item each list starts at. Cbo3 to Cbo6 all use phoneFields(), but
    // they start at items 0, 3, 6 and 8, so the four phone boxes first show four different fields.
    addSelector(Cbo1, T6, emailFields(), 0);
    addSelector(Cbo2, T7, webFields(), 0);
    addSelector(Cbo3, T8, phoneFields(), 0);
    addSelector(Cbo4, T9, phoneFields(), 3);
    addSelector(Cbo5, T10, phoneFields(), 6);
    addSelector(Cbo6, T11, phoneFields(), 8);
}

void ContactEditor::buildAddresses()
{
    Frame3 = forms::titledFrame(this, QStringLiteral("Frame3"), texts::FrameAddresses, {195, 5490, 7275, 2640});
    Cbo7 = selectorList(Frame3, "Cbo7", postCodeFields(), 5760, 300);
    T12 = lineBox(Frame3, "T12", true, {3690, 300, 1950, 330}, true);
    Cbo8 = selectorList(Frame3, "Cbo8", addressFields(), 5760, 750);
    auto* shape = forms::make<QFrame>(Frame3, QStringLiteral("Shape1"), {120, 750, 5580, 1770});
    shape->setFrameShape(QFrame::Box);
    T13 = forms::named(new QPlainTextEdit(shape), QStringLiteral("T13"));
    T13->setFrameShape(QFrame::NoFrame);
    T13->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    T13->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text edit is inset by one on each side, so the Shape1 border stays visible around it.
    T13->setGeometry(shape->rect().adjusted(1, 1, -1, -1));
    forms::rightToLeftText(T13);
    addSelector(Cbo7, T12, postCodeFields(), 0);
    addSelector(Cbo8, T13, addressFields(), 0);
}

void ContactEditor::buildCommands(const QString& newCaption)
{
    cmd_Save = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Save"), {5550, 8265, 1920, 465}, texts::CmdSave);
    // Save starts disabled. enableSave turns it on once the first name, the last name or the
    // company has text.
    cmd_Save->setEnabled(false);
    cmd_New = forms::make<forms::XPButton>(this, QStringLiteral("cmd_New"), {3480, 8265, 1920, 465}, newCaption);
    cmd_Cancel =
        forms::make<forms::XPButton>(this, QStringLiteral("cmd_Cancel"), {1410, 8265, 1920, 465}, texts::CmdCancel);
    // save() runs only while the button is enabled, which is the same test the F2 filter makes.
    connect(cmd_Save, &forms::XPButton::clicked, this, [this] {
        if (cmd_Save->isEnabled())
            save();
    });
    connect(cmd_New, &forms::XPButton::clicked, this, [this] { cmd_New_Click(); });
    connect(cmd_Cancel, &forms::XPButton::clicked, this, &ContactEditor::cmd_Cancel_Click);
    connect(cmd_Pic, &forms::XPButton::clicked, this, &ContactEditor::cmd_Pic_Click);
    connect(cmd_Del, &forms::PictureBox::clicked, this, &ContactEditor::cmd_Del_Click);
}

void ContactEditor::followUserActions()
{
    // Every edit of a box counts as user activity, unless quiet_ marks the change as the program's
    // own.
    for (QLineEdit* e : {T1, T2, T4, T6, T7, T8, T9, T10, T11, T12})
        connect(e, &QLineEdit::textChanged, this, [this] { userAction(); });
    connect(T13, &QPlainTextEdit::textChanged, this, [this] { userAction(); });
    connect(T5, &forms::MaskEdBox::changed, this, [this] { userAction(); });
    connect(Cbo, &QComboBox::currentIndexChanged, this, [this] { userAction(); });
    // Only the first and last names feed the composed full name. The company joins them in
    // deciding whether Save is enabled.
    for (QLineEdit* e : {T1, T2})
        connect(e, &QLineEdit::textChanged, this, [this] { compose(); });
    for (QLineEdit* e : {T1, T2, T4})
        connect(e, &QLineEdit::textChanged, this, [this] { enableSave(); });
    // The handler listens to clicked, not toggled, so a setChecked from selectSex does not fire
    // it. That is why selectSex composes the name and shows the portrait itself.
    for (QRadioButton* o : {Opt1, Opt2, Opt3})
        connect(o, &QRadioButton::clicked, this, [this] {
            ResetIdle();
            compose();
            showSexPortrait(sex());
        });
}

void ContactEditor::addSelector(QComboBox* list, QWidget* box, const std::vector<FieldItem>& items, int start)
{
    // Only the address of items is kept, so the vector that is passed in must outlive the window.
    selectors_.push_back({list, box, &items, start});
    // The lambda captures a copy of the entry rather than a reference into selectors_, because a
    // later push_back can move the vector's elements.
    const Selector s = selectors_.back();
    connect(list, &QComboBox::currentIndexChanged, this, [this, s] {
        userAction();
        bindSelector(s);
    });
}

void ContactEditor::bindSelector(const Selector& s)
{
    const int i = s.list->currentIndex();
    // An index outside the items (−1 once the list is cleared) or a closed record set leaves the
    // box unbound. startSelectors binds the boxes again after the source opens.
    if (i < 0 || i >= int(s.items->size()) || !Contact->recordset()->isOpen())
        return;
    // quiet_ is saved and then restored, not just cleared, so a bind made inside a stretch that is
    // already quiet stays quiet. The text change caused by binding therefore does not call
    // ResetIdle.
    const bool was = quiet_;
    quiet_ = true;
    data::bind(s.box, Contact, (*s.items)[size_t(i)].field);
    quiet_ = was;
}

void ContactEditor::userAction()
{
    if (!quiet_)
        ResetIdle();
}

Sex ContactEditor::sex() const
{
    // When neither Opt2 nor Opt3 is checked, the result is Man.
    if (Opt2->isChecked())
        return Sex::Woman;
    if (Opt3->isChecked())
        return Sex::Other;
    return Sex::Man;
}

void ContactEditor::selectSex(Sex s)
{
    (s == Sex::Woman ? Opt2 : s == Sex::Other ? Opt3 : Opt1)->setChecked(true);
    compose();
    showSexPortrait(s);
}

void ContactEditor::compose()
{
    // composeFullName also takes the sex, so changing the option recomposes T3 even when the names
    // stay the same.
    T3->setText(composeFullName(sex(), T1->text(), T2->text()));
}

void ContactEditor::enableSave()
{
    // T3 is left out of this test because the program composes it; only text the user typed can
    // enable Save.
    cmd_Save->setEnabled(!T1->text().isEmpty() || !T2->text().isEmpty() || !T4->text().isEmpty());
}

void ContactEditor::openSources(const QString& contactSql, const QVariantList& params)
{
    // The contact is read with the caller's SQL and parameters before the boxes are bound, so each
    // bound box shows that row.
    Contact->setConnectionString(modMain.Con_Phone);
    Contact->setRecordSource(contactSql, params);
    Contact->refresh();
    openGroups(Group);
    // The bind fills T1, T2 and T4, which fires their textChanged; quiet_ keeps that from calling
    // ResetIdle.
    const bool was = quiet_;
    quiet_ = true;
    data::bind(T1, Contact, QStringLiteral("FName"));
    data::bind(T2, Contact, QStringLiteral("LName"));
    data::bind(T4, Contact, QStringLiteral("Company"));
    quiet_ = was;
}

void ContactEditor::fillGroups()
{
    Cbo->clear();
    // Item 0 stands for no group. groupText() returns empty for it, so the group list itself
    // starts at index 1.
    Cbo->addItem(texts::NoGroup);
    Cbo->addItems(groupNames(Group));
}

void ContactEditor::selectStoredGroup(const QString& stored)
{
    if (stored.isEmpty() || stored == texts::NoGroup) {
        Cbo->setCurrentIndex(0);
        return;
    }
    // A stored group that is no longer in tbl_Group is added at the end of the list. The contact
    // then keeps its group instead of falling back to no group.
    int i = Cbo->findText(stored, Qt::MatchExactly);
    if (i <= 0) {
        Cbo->addItem(stored);
        i = Cbo->count() - 1;
    }
    Cbo->setCurrentIndex(i);
}

QString ContactEditor::groupText() const
{
    // Both index 0 (no group) and −1 (nothing chosen) give an empty text.
    return Cbo->currentIndex() > 0 ? Cbo->currentText() : QString();
}

void ContactEditor::startSelectors()
{
    // Each selector goes back to its start item and is bound again. quiet_ keeps these changes
    // from counting as user activity.
    const bool was = quiet_;
    quiet_ = true;
    for (const Selector& s : selectors_) {
        s.list->setCurrentIndex(s.start);
        // The bind is called directly because setCurrentIndex emits nothing when a list already
        // sits at its start item, so the signal alone would leave that box unbound.
        bindSelector(s);
    }
    quiet_ = was;
}

EditorValues ContactEditor::values(int sexWidth) const
{
    EditorValues v;
    v.first = T1->text();
    v.last = T2->text();
    v.company = T4->text();
    v.group = groupText();
    v.birthDate = T5->text();
    v.sex = sex();
    // chosen_ is the path of the picture file the user picked; it is empty after a removal.
    v.picture = chosen_;
    v.sexWidth = sexWidth;
    return v;
}

bool ContactEditor::writeRow(int sexWidth, const std::function<void()>& write)
{
    // The derived fields are written into the current row first, and then the caller's write runs.
    // Both steps run inside one guard, which reports a throw in an error box with the Save texts.
    // The result of guard is returned to the caller.
    return common::guard(
        this,
        [&] {
            writeDerivedFields(*Contact->recordset(), values(sexWidth));
            write();
        },
        failures::Save);
}

void ContactEditor::handleF2On(const QList<QWidget*>& widgets)
{
    // The window filters the events of these widgets, so F2 pressed in any of them reaches
    // eventFilter.
    for (QWidget* w : widgets)
        w->installEventFilter(this);
}

// The cancel button answers Esc, as its caption says: an Esc that no control
// took for itself. An open drop-down list takes the Esc that closes it, so the
// window stays.
void ContactEditor::keyPressEvent(QKeyEvent* e)
{
    // Only a plain Esc counts; Esc with a modifier goes on to the form.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        cmd_Cancel->click();
        return;
    }
    Form::keyPressEvent(e);
}

bool ContactEditor::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The filter acts on the key release, and skips auto-repeat, so holding F2 down saves only
        // once. The release is then swallowed.
        if (k->key() == Qt::Key_F2 && !k->isAutoRepeat() && cmd_Save->isEnabled()) {
            save();
            return true;
        }
    }
    return Form::eventFilter(o, e);
}

void ContactEditor::cmd_Pic_Click()
{
    ResetIdle();
    dialogs::FileDialog d;
    d.filter = texts::PictureFilter;
    d.initDir = dialogs::picturesFolder();
    const dialogs::Choice<QString> c = dialogs::openFile(this, d);
    // Cancelling the dialog, or an empty choice, keeps the previous picture.
    if (!c || c.value.isEmpty())
        return;
    chosen_ = c.value;
    // The path is recorded before the file is loaded. The portrait changes only when the file
    // gives a picture.
    const QPixmap pm = loadPicture(chosen_);
    if (!pm.isNull())
        showChosenPicture(pm);
}

void ContactEditor::cmd_Del_Click()
{
    ResetIdle();
    // Clearing chosen_ means values() carries no picture, and both images go back to the default
    // portrait files.
    chosen_.clear();
    Male->setPicture(defaultPortraitFile(Sex::Man));
    Female->setPicture(defaultPortraitFile(Sex::Woman));
    pictureRemoved();
}

void ContactEditor::cmd_Cancel_Click()
{
    ResetIdle();
    // Pending edits are dropped only when the record set is open. A window unloaded before
    // openSources has nothing to cancel.
    if (Contact->recordset()->isOpen())
        Contact->recordset()->cancelBatch();
    unload();
}

void ContactEditor::onUnload()
{
    // Both record sets are closed when the window unloads.
    for (data::DataControl* c : {Contact, Group})
        c->recordset()->close();
}

} // namespace contacts
