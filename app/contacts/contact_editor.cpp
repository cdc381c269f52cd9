#include "app/contacts/contact_editor.h"

#include "app/contacts/contact_common.h"
#include "app/contacts/contact_pictures.h"
#include "app/contacts/contact_texts.h"
#include "app/modMain.h"
#include "platform/data/binding.h"
#include "platform/data/data_control.h"
#include "platform/dialogs/dialogs.h"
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
#include <QShortcut>

using namespace plat;

namespace contacts {

namespace {

const qint64 kTitleBlue = 0x00C00000;

// A frame with its blue title at the top right.
QFrame* titledFrame(QWidget* parent, const QString& name, const QString& title, double x, double y, double w, double h)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    forms::place(f, x, y, w, h);
    auto* l = new forms::Label(title, f);
    l->setObjectName(name + QStringLiteral("_Title"));
    l->setForeColor(kTitleBlue);
    l->setBackColor(0x00E0E0E0);
    l->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    l->adjustSize();
    l->move(f->width() - l->width() - 8, 0);
    return f;
}

forms::Label* label(QWidget* parent, const QString& text, double x, double y, double w, double h)
{
    auto* l = new forms::Label(text, parent);
    l->setReadingOrder(Qt::LeftToRight);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(l, x, y, w, h);
    return l;
}

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLineEdit* lineBox(QWidget* parent, const char* name, bool leftToRight, double x, double y, double w, double h,
                   bool digits = false)
{
    QLineEdit* e = digits ? new forms::DigitEdit(parent) : new QLineEdit(parent);
    named(e, name);
    e->setMaxLength(32767);
    if (leftToRight) {
        e->setLayoutDirection(Qt::LeftToRight);
        e->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    forms::place(e, x, y, w, h);
    return e;
}

QComboBox* selectorList(QWidget* parent, const char* name, const std::vector<FieldItem>& items, double x, double y)
{
    auto* c = named(new QComboBox(parent), name);
    c->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    for (const FieldItem& i : items)
        c->addItem(i.caption);
    forms::place(c, x, y, 1380, 330);
    return c;
}

} // namespace

void rightToLeftText(QPlainTextEdit* e)
{
    e->setLayoutDirection(Qt::RightToLeft);
    QTextOption o = e->document()->defaultTextOption();
    o.setAlignment(Qt::AlignRight);
    o.setTextDirection(Qt::RightToLeft);
    e->document()->setDefaultTextOption(o);
}

ContactEditor::ContactEditor(const QString& name, const QString& caption, const QString& newCaption)
    : Form(name)
{
    setSizeTw(7650, 9015);
    setShowInTaskbar(false);
    setBackColor(0x00E0E0E0);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    frame = forms::buildFrame(this, caption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &ContactEditor::cmd_Cancel_Click);

    Contact = named(new data::DataControl(this), "Contact");
    Group = named(new data::DataControl(this), "Group");
    Setting = named(new data::DataControl(this), "Setting");

    // Portrait: Male lies over Female.
    Female = named(new forms::Image(this), "Female");
    Female->setStretch(true);
    forms::place(Female, 195, 585, 2460, 2490);
    Male = named(new forms::Image(this), "Male");
    Male->setStretch(true);
    forms::place(Male, 195, 585, 2460, 2490);
    Male->setPicture(builtInPortrait(Sex::Man));
    Female->setPicture(builtInPortrait(Sex::Woman));

    cmd_Pic = named(new forms::XPButton(texts::CmdPic, this), "cmd_Pic");
    cmd_Pic->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    forms::place(cmd_Pic, 675, 3165, 1980, 420);
    cmd_Del = named(new PictureCommand(Glyph::RemovePicture, 360, this), "cmd_Del");
    forms::place(cmd_Del, 195, 3195, 360, 360);

    // Personal details.
    QFrame* personal = titledFrame(this, QStringLiteral("Frame1"), texts::FramePersonal, 2760, 540, 4710, 3060);
    const double lx = 3180, lw = 1380, bx = 150, bw = 2970, h = 315;
    T1 = lineBox(personal, "T1", false, bx, 300, bw, h);
    label(personal, texts::LblFName, lx, 300, lw, h);
    T2 = lineBox(personal, "T2", false, bx, 690, bw, h);
    label(personal, texts::LblLName, lx, 690, lw, h);
    T3 = lineBox(personal, "T3", false, bx, 1080, bw, h);
    T3->setReadOnly(true);
    T3->setStyleSheet(QStringLiteral("QLineEdit { background: #D4D0C8; }"));
    label(personal, texts::LblFull, lx, 1080, lw, h);
    Opt1 = named(new QRadioButton(texts::OptMan, personal), "Opt1");
    forms::place(Opt1, 2220, 1470, 900, h);
    Opt2 = named(new QRadioButton(texts::OptWoman, personal), "Opt2");
    forms::place(Opt2, 1260, 1470, 900, h);
    Opt3 = named(new QRadioButton(texts::OptOther, personal), "Opt3");
    forms::place(Opt3, 300, 1470, 900, h);
    Opt1->setChecked(true);
    label(personal, texts::LblSex, lx, 1470, lw, h);
    T4 = lineBox(personal, "T4", false, bx, 1860, bw, h);
    label(personal, texts::LblCompany, lx, 1860, lw, h);
    T5 = named(new forms::MaskEdBox(texts::DateMask, personal), "T5");
    T5->setSelectAllOnFocus(true);
    T5->setLayoutDirection(Qt::LeftToRight);
    forms::place(T5, bx + bw - 1500, 2250, 1500, h);
    label(personal, texts::LblBirth, lx, 2250, lw, h);
    Cbo = named(new QComboBox(personal), "Cbo");
    forms::place(Cbo, bx, 2640, bw, h + 15);
    label(personal, texts::LblGroup, lx, 2640, lw, h);

    // Contact details: two columns of three selectors with their boxes.
    QFrame* contact = titledFrame(this, QStringLiteral("Frame2"), texts::FrameContact, 195, 3690, 7275, 1710);
    const double rs = 5760, rb = 3690, ls = 2100, lb = 120, bw2 = 1950;
    Cbo1 = selectorList(contact, "Cbo1", emailFields(), rs, 300);
    T6 = lineBox(contact, "T6", true, rb, 300, bw2, 330);
    Cbo2 = selectorList(contact, "Cbo2", webFields(), rs, 750);
    T7 = lineBox(contact, "T7", true, rb, 750, bw2, 330);
    Cbo3 = selectorList(contact, "Cbo3", phoneFields(), rs, 1200);
    T8 = lineBox(contact, "T8", false, rb, 1200, bw2, 330, true);
    Cbo4 = selectorList(contact, "Cbo4", phoneFields(), ls, 300);
    T9 = lineBox(contact, "T9", false, lb, 300, bw2, 330, true);
    Cbo5 = selectorList(contact, "Cbo5", phoneFields(), ls, 750);
    T10 = lineBox(contact, "T10", false, lb, 750, bw2, 330, true);
    Cbo6 = selectorList(contact, "Cbo6", phoneFields(), ls, 1200);
    T11 = lineBox(contact, "T11", false, lb, 1200, bw2, 330, true);

    // Addresses.
    QFrame* addresses = titledFrame(this, QStringLiteral("Frame3"), texts::FrameAddresses, 195, 5490, 7275, 2640);
    Cbo7 = selectorList(addresses, "Cbo7", postCodeFields(), rs, 300);
    T12 = lineBox(addresses, "T12", true, rb, 300, bw2, 330, true);
    Cbo8 = selectorList(addresses, "Cbo8", addressFields(), rs, 750);
    auto* shape = named(new QFrame(addresses), "Shape1");
    shape->setFrameShape(QFrame::Box);
    forms::place(shape, 120, 750, 5580, 1770);
    T13 = named(new QPlainTextEdit(shape), "T13");
    T13->setFrameShape(QFrame::NoFrame);
    T13->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    T13->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    T13->setGeometry(shape->rect().adjusted(1, 1, -1, -1));
    rightToLeftText(T13);

    addSelector(Cbo1, T6, emailFields(), 0);
    addSelector(Cbo2, T7, webFields(), 0);
    addSelector(Cbo3, T8, phoneFields(), 0);
    addSelector(Cbo4, T9, phoneFields(), 3);
    addSelector(Cbo5, T10, phoneFields(), 6);
    addSelector(Cbo6, T11, phoneFields(), 8);
    addSelector(Cbo7, T12, postCodeFields(), 0);
    addSelector(Cbo8, T13, addressFields(), 0);

    // Commands.
    cmd_Save = named(new forms::XPButton(texts::CmdSave, this), "cmd_Save");
    forms::place(cmd_Save, 5550, 8265, 1920, 465);
    cmd_Save->setEnabled(false);
    cmd_New = named(new forms::XPButton(newCaption, this), "cmd_New");
    forms::place(cmd_New, 3480, 8265, 1920, 465);
    cmd_Cancel = named(new forms::XPButton(texts::CmdCancel, this), "cmd_Cancel");
    forms::place(cmd_Cancel, 1410, 8265, 1920, 465);

    // The user's changes.
    for (QLineEdit* e : {T1, T2, T4, T6, T7, T8, T9, T10, T11, T12})
        connect(e, &QLineEdit::textChanged, this, [this] { userAction(); });
    connect(T13, &QPlainTextEdit::textChanged, this, [this] { userAction(); });
    connect(T5, &forms::MaskEdBox::changed, this, [this] { userAction(); });
    connect(Cbo, &QComboBox::currentIndexChanged, this, [this] { userAction(); });
    for (QLineEdit* e : {T1, T2})
        connect(e, &QLineEdit::textChanged, this, [this] { compose(); });
    for (QLineEdit* e : {T1, T2, T4})
        connect(e, &QLineEdit::textChanged, this, [this] { enableSave(); });
    for (QRadioButton* o : {Opt1, Opt2, Opt3})
        connect(o, &QRadioButton::clicked, this, [this] {
            ResetIdle();
            compose();
            showSexPortrait(sex());
        });
    connect(cmd_Save, &forms::XPButton::clicked, this, [this] {
        if (cmd_Save->isEnabled())
            save();
    });
    connect(cmd_New, &forms::XPButton::clicked, this, [this] { cmd_New_Click(); });
    connect(cmd_Cancel, &forms::XPButton::clicked, this, &ContactEditor::cmd_Cancel_Click);
    connect(cmd_Pic, &forms::XPButton::clicked, this, &ContactEditor::cmd_Pic_Click);
    connect(cmd_Del, &forms::PictureBox::clicked, this, &ContactEditor::cmd_Del_Click);
    // The cancel button answers Esc, as its caption says.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, cmd_Cancel, &forms::XPButton::click);

    compose();
}

void ContactEditor::addSelector(QComboBox* list, QWidget* box, const std::vector<FieldItem>& items, int start)
{
    selectors_.push_back({list, box, &items, start});
    const Selector s = selectors_.back();
    connect(list, &QComboBox::currentIndexChanged, this, [this, s] {
        userAction();
        bindSelector(s);
    });
}

void ContactEditor::bindSelector(const Selector& s)
{
    const int i = s.list->currentIndex();
    if (i < 0 || i >= int(s.items->size()) || !Contact->recordset()->isOpen())
        return;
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
    T3->setText(composeFullName(sex(), T1->text(), T2->text()));
}

void ContactEditor::enableSave()
{
    cmd_Save->setEnabled(!T1->text().isEmpty() || !T2->text().isEmpty() || !T4->text().isEmpty());
}

void ContactEditor::openSources(const QString& contactSql, const QVariantList& params)
{
    Contact->setConnectionString(modMain.Con_Phone);
    Contact->setRecordSource(contactSql, params);
    Contact->refresh();
    Group->setConnectionString(modMain.Con_Phone);
    Group->setRecordSource(QStringLiteral("SELECT * FROM tbl_Group"));
    Group->refresh();
    Setting->setConnectionString(modMain.Con_Setting);
    Setting->setRecordSource(QStringLiteral("SELECT * FROM tbl_Setting"));
    Setting->refresh();
    const bool was = quiet_;
    quiet_ = true;
    data::bind(T1, Contact, QStringLiteral("FName"));
    data::bind(T2, Contact, QStringLiteral("LName"));
    data::bind(T4, Contact, QStringLiteral("Company"));
    quiet_ = was;
}

void ContactEditor::fillGroups()
{
    const data::Recordset* rs = Group->recordset();
    const int f = rs->fieldIndex(QStringLiteral("G_Name"));
    Cbo->clear();
    Cbo->addItem(texts::NoGroup);
    for (int i = 0; i < rs->recordCount(); ++i)
        Cbo->addItem(rs->valueAt(i, f).toString());
}

void ContactEditor::paintWithTheme()
{
    const data::Recordset* rs = Setting->recordset();
    if (rs->hasCurrentRow())
        forms::paintTheme(this, rs->value(QStringLiteral("Color_Theme")).toLongLong());
}

void ContactEditor::startSelectors()
{
    const bool was = quiet_;
    quiet_ = true;
    for (const Selector& s : selectors_) {
        s.list->setCurrentIndex(s.start);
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
    v.group = Cbo->currentText();
    v.birthDate = T5->text();
    v.sex = sex();
    v.picture = chosen_;
    v.sexWidth = sexWidth;
    return v;
}

bool ContactEditor::writeRow(int sexWidth, const std::function<void()>& write)
{
    return guard(
        this,
        [&] {
            writeDerivedFields(*Contact->recordset(), values(sexWidth));
            write();
        },
        messages::SaveFailed);
}

void ContactEditor::handleF2On(const QList<QWidget*>& widgets)
{
    for (QWidget* w : widgets)
        w->installEventFilter(this);
}

bool ContactEditor::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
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
    const dialogs::Choice<QString> c = dialogs::openFile(this, d);
    if (!c || c.value.isEmpty())
        return;
    chosen_ = c.value;
    const QPixmap pm = loadPicture(chosen_);
    if (!pm.isNull())
        showChosenPicture(pm);
}

void ContactEditor::cmd_Del_Click()
{
    ResetIdle();
    chosen_.clear();
    Male->setPicture(defaultPortraitFile(Sex::Man));
    Female->setPicture(defaultPortraitFile(Sex::Woman));
    pictureRemoved();
}

void ContactEditor::cmd_Cancel_Click()
{
    ResetIdle();
    if (Contact->recordset()->isOpen())
        Contact->recordset()->cancelBatch();
    unload();
}

void ContactEditor::onUnload()
{
    for (data::DataControl* c : {Contact, Group, Setting})
        c->recordset()->close();
}

} // namespace contacts
