#include "app/contacts/frm_Export.h"

#include "app/contacts/contact_common.h"
#include "app/contacts/contact_search.h"
#include "app/contacts/contact_texts.h"
#include "app/modMain.h"
#include "platform/core/config.h"
#include "platform/data/data_control.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/fonts.h"
#include "platform/forms/theme.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace plat;
using namespace contacts;

RURAR_REGISTER_FORM(frm_Export);

namespace {

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QFrame* titledFrame(QWidget* parent, const char* name, forms::Label** title, const char* titleName,
                    const QString& text, double x, double y, double w, double h)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    forms::place(f, x, y, w, h);
    auto* l = named(new forms::Label(text, f), titleName);
    l->setForeColor(0x00C00000);
    l->setBackColor(0x8000000F);
    l->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    l->adjustSize();
    l->move(f->width() - l->width() - 8, 0);
    *title = l;
    return f;
}

void message(QWidget* owner, const QString& prompt, const QString& title, dialogs::Icon icon, int sound)
{
    dialogs::Box b;
    b.prompt = prompt;
    b.title = title;
    b.icon = icon;
    b.iconSound = sound;
    b.buttons = {dialogs::texts::OkCaption};
    (void)dialogs::messageBox(owner, b);
}

} // namespace

frm_Export::frm_Export() : Form(QStringLiteral("frm_Export"))
{
    setSizeTw(8280, 3360);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    frame = forms::buildFrame(this, texts::ExportCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, [this] {
        ResetIdle();
        unload();
    });

    Contact = named(new data::DataControl(this), "Contact");
    Group = named(new data::DataControl(this), "Group");
    Setting = named(new data::DataControl(this), "Setting");

    // The column: five options in one row, Opt1 rightmost.
    Frame1 = titledFrame(this, "Frame1", &Label1, "Label1", texts::FrameExportList, 180, 540, 7860, 780);
    QRadioButton** opts[] = {&Opt1, &Opt2, &Opt3, &Opt4, &Opt5};
    const QString* captions[] = {&texts::ExportMobile, &texts::ExportMobile1, &texts::ItemEmail, &texts::ItemEmail1,
                                 &texts::ItemEmail2};
    for (int i = 0; i < 5; ++i) {
        auto* o = new QRadioButton(*captions[i], Frame1);
        o->setObjectName(QStringLiteral("Opt%1").arg(i + 1));
        forms::place(o, 6270 - i * 1530, 330, 1440, 315);
        connect(o, &QRadioButton::clicked, this, [] { ResetIdle(); });
        *opts[i] = o;
    }
    Opt1->setChecked(true);

    // The file.
    Frame2 = titledFrame(this, "Frame2", &Label2, "Label2", texts::FrameExportPath, 180, 1410, 7860, 780);
    T1 = named(new QLineEdit(Frame2), "T1");
    T1->setReadOnly(true);
    T1->setLayoutDirection(Qt::LeftToRight);
    forms::place(T1, 1530, 330, 6150, 315);
    cmd_Select = named(new forms::XPButton(texts::CmdSelect, Frame2), "cmd_Select");
    forms::place(cmd_Select, 150, 300, 1260, 375);

    // The group and the commands.
    Label21 = named(new forms::Label(texts::LblExportGroup, this), "Label21");
    Label21->setReadingOrder(Qt::LeftToRight);
    Label21->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(Label21, 6600, 2400, 1440, 330);
    Cbo = named(new QComboBox(this), "Cbo");
    forms::place(Cbo, 3960, 2400, 2580, 330);
    cmd_Start = named(new forms::XPButton(texts::CmdStart, this), "cmd_Start");
    forms::place(cmd_Start, 1740, 2370, 1260, 420);
    cmd_Cancel = named(new forms::XPButton(texts::CmdExportCancel, this), "cmd_Cancel");
    forms::place(cmd_Cancel, 360, 2370, 1260, 420);

    T2 = named(new QPlainTextEdit(this), "T2");
    T2->setReadOnly(true);
    T2->hide();

    connect(Cbo, &QComboBox::activated, this, [this] { Cbo_Click(); });
    connect(cmd_Select, &forms::XPButton::clicked, this, &frm_Export::cmd_Select_Click);
    connect(cmd_Start, &forms::XPButton::clicked, this, &frm_Export::cmd_Start_Click);
    connect(cmd_Cancel, &forms::XPButton::clicked, this, [this] {
        ResetIdle();
        unload();
    });
}

ExportColumn frm_Export::column() const
{
    if (Opt2->isChecked())
        return ExportColumn::Mobile1;
    if (Opt3->isChecked())
        return ExportColumn::Email;
    if (Opt4->isChecked())
        return ExportColumn::Email1;
    if (Opt5->isChecked())
        return ExportColumn::Email2;
    return ExportColumn::Mobile;
}

void frm_Export::onLoad()
{
    Contact->setConnectionString(modMain.Con_Phone);
    Group->setConnectionString(modMain.Con_Phone);
    Group->setRecordSource(QStringLiteral("SELECT * FROM tbl_Group"));
    Group->refresh();
    Setting->setConnectionString(modMain.Con_Setting);
    Setting->setRecordSource(QStringLiteral("SELECT * FROM tbl_Setting"));
    Setting->refresh();
    if (Setting->recordset()->hasCurrentRow())
        forms::paintTheme(this, Setting->recordset()->value(QStringLiteral("Color_Theme")).toLongLong());

    const data::Recordset* groups = Group->recordset();
    const int g = groups->fieldIndex(QStringLiteral("G_Name"));
    Cbo->addItem(texts::NoGroup);
    for (int i = 0; i < groups->recordCount(); ++i)
        Cbo->addItem(groups->valueAt(i, g).toString());
    Cbo->setCurrentIndex(0);
    openGroup();
}

void frm_Export::openGroup()
{
    const Statement s = groupStatement(Cbo->currentText(), Cbo->currentIndex() <= 0);
    Contact->setRecordSource(s.sql, s.params);
    Contact->refresh();
}

void frm_Export::Cbo_Click()
{
    ResetIdle();
    guard(this, [this] { openGroup(); });
}

void frm_Export::chooseFile()
{
    dialogs::FileDialog d;
    d.filter = texts::ExportFilter;
    const dialogs::Choice<QString> c = dialogs::saveFile(this, d);
    if (c)
        T1->setText(c.value);
}

void frm_Export::cmd_Select_Click()
{
    ResetIdle();
    chooseFile();
}

void frm_Export::cmd_Start_Click()
{
    ResetIdle();
    const ExportColumn col = column();
    QVariantList values;
    const bool read = guard(this, [&] {
        Contact->refresh();
        const data::Recordset* rs = Contact->recordset();
        const int f = rs->fieldIndex(exportField(col));
        for (int i = 0; i < rs->recordCount(); ++i)
            values << rs->valueAt(i, f);
    });
    if (!read)
        return;
    const QString list = exportList(values, col);
    T2->setPlainText(list);

    if (T1->text().isEmpty()) {
        setEnabled(false);
        dialogs::errorBox(this, texts::NoPathPrompt, texts::NoPathTitle, dialogs::Icon::Exclamation);
        if (isUnloaded())
            return;
        setEnabled(true);
        chooseFile();
        return;
    }

    const InstallationValues* inst = installation();
    const QByteArray block = exportBlock(inst ? inst->webSiteAddress : QString(), list);
    QString error;
    if (!appendToFile(T1->text(), block, &error)) {
        qWarning("export: %s", qPrintable(error));
        dialogs::errorBox(this, messages::ExportFailed, texts::NoPathTitle, dialogs::Icon::Exclamation);
        return;
    }
    setEnabled(false);
    message(this, texts::DonePrompt, texts::DoneTitle, dialogs::Icon::Information, 64);
    if (!isUnloaded())
        setEnabled(true);
}

void frm_Export::onUnload()
{
    for (data::DataControl* c : {Contact, Group, Setting})
        c->recordset()->close();
}
