/*
 * Export window: the user picks one of five contact columns, a group or all contacts, and an
 * output file, and Start appends the chosen column's values to that file as one block. Contact
 * holds the rows of the chosen group, opened by openGroup() at load and again on each pick in Cbo,
 * while Group only feeds the combo's names. Start refreshes Contact, reads the column and builds
 * the list text, and only then checks the path and the emptiness of the list before writing. Both
 * record sets are closed when the window unloads.
 */
#include "app/contacts/frm_Export.h"

#include "app/common/theme.h"
#include "app/contacts/contact_common.h"
#include "app/contacts/contact_search.h"
#include "app/contacts/contact_texts.h"
#include "app/modMain.h"
#include "platform/core/config.h"
#include "platform/data/widgets/data_control.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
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

#include <algorithm>

using namespace plat;
using namespace contacts;

RURAR_REGISTER_FORM(frm_Export);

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
    // Contact is the record set that Start reads; Group only lists the groups for the combo.
    Contact = forms::named(new data::DataControl(this), QStringLiteral("Contact"));
    Group = forms::named(new data::DataControl(this), QStringLiteral("Group"));
    buildChoices();
    buildCommands();
}

void frm_Export::buildChoices()
{
    // The column: five options in one row, Opt1 rightmost.
    Frame1 = forms::titledFrame(this, QStringLiteral("Frame1"), texts::FrameExportList, {180, 540, 7860, 780},
                                QStringLiteral("Label1"));
    Label1 = Frame1->title();
    QRadioButton** opts[] = {&Opt1, &Opt2, &Opt3, &Opt4, &Opt5};
    const QString* captions[] = {&texts::ExportMobile, &texts::ExportMobile1, &texts::ItemEmail, &texts::ItemEmail1,
                                 &texts::ItemEmail2};
    for (int i = 0; i < 5; ++i) {
        *opts[i] = forms::make<QRadioButton>(Frame1, QStringLiteral("Opt%1").arg(i + 1), {6270.0 - i * 1530, 330, 1440, 315},
                                             *captions[i]);
        // Picking an option only counts as activity; the column is read from the buttons when
        // Start is pressed (column()).
        connect(*opts[i], &QRadioButton::clicked, this, [] { ResetIdle(); });
    }
    // Opt1 starts checked, so column() has a choice before the user picks one.
    Opt1->setChecked(true);

    // The file.
    Frame2 = forms::titledFrame(this, QStringLiteral("Frame2"), texts::FrameExportPath, {180, 1410, 7860, 780},
                                QStringLiteral("Label2"));
    Label2 = Frame2->title();
    T1 = forms::make<QLineEdit>(Frame2, QStringLiteral("T1"), {1530, 330, 6150, 315});
    // The path comes only from the save dialog (chooseFile()) and is never typed.
    T1->setReadOnly(true);
    forms::leftToRightText(T1); // a file path
    cmd_Select = forms::make<forms::XPButton>(Frame2, QStringLiteral("cmd_Select"), {150, 300, 1260, 375},
                                              texts::CmdSelect);

    // The group.
    Label21 = forms::caption(this, QStringLiteral("Label21"), texts::LblExportGroup, {6600, 2400, 1440, 330});
    Cbo = forms::make<QComboBox>(this, QStringLiteral("Cbo"), {3960, 2400, 2580, 330});
    // activated fires only on a user's pick, so the setCurrentIndex in onLoad does not run
    // Cbo_Click; onLoad opens the group itself.
    connect(Cbo, &QComboBox::activated, this, [this] { Cbo_Click(); });
    connect(cmd_Select, &forms::XPButton::clicked, this, &frm_Export::cmd_Select_Click);
}

void frm_Export::buildCommands()
{
    cmd_Start = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Start"), {1740, 2370, 1260, 420}, texts::CmdStart);
    cmd_Cancel = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Cancel"), {360, 2370, 1260, 420},
                                              texts::CmdExportCancel);
    // T2 stays hidden and only keeps the last list text that was built.
    T2 = forms::make<QPlainTextEdit>(this, QStringLiteral("T2"), {});
    T2->setReadOnly(true);
    T2->hide();
    connect(cmd_Start, &forms::XPButton::clicked, this, &frm_Export::cmd_Start_Click);
    connect(cmd_Cancel, &forms::XPButton::clicked, this, [this] {
        ResetIdle();
        unload();
    });
}

ExportColumn frm_Export::column() const
{
    // The options are checked from Opt2 down; when none of them is checked, the answer is Opt1's
    // Mobile column.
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
    openGroups(Group);
    common::paintTheme(this);
    // Index 0 is the no-group entry, so the group names start at index 1, and openGroup() tells
    // the two cases apart by the index.
    Cbo->addItem(texts::NoGroup);
    Cbo->addItems(groupNames(Group));
    Cbo->setCurrentIndex(0);
    openGroup();
}

void frm_Export::openGroup()
{
    // The flag is true for the no-group entry at index 0, and also for index -1, an empty combo.
    const Statement s = groupStatement(Cbo->currentText(), Cbo->currentIndex() <= 0);
    Contact->setRecordSource(s.sql, s.params);
    Contact->refresh();
}

void frm_Export::Cbo_Click()
{
    ResetIdle();
    common::guard(this, [this] { openGroup(); }, failures::Read);
}

void frm_Export::chooseFile()
{
    dialogs::FileDialog d;
    d.filter = texts::ExportFilter;
    const dialogs::Choice<QString> c = dialogs::saveFile(this, d);
    // A cancelled dialog leaves the earlier path as it was.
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
    // The rows are read from the store again on each Start, so contacts changed since the group
    // was opened are included. A read failure ends the export before anything is written.
    const bool read = common::guard(this, [&] {
        Contact->refresh();
        const data::Recordset* rs = Contact->recordset();
        const int f = rs->fieldIndex(exportField(col));
        for (int i = 0; i < rs->recordCount(); ++i)
            values << rs->valueAt(i, f);
    }, failures::Read);
    if (!read)
        return;
    const QString list = exportList(values, col);
    T2->setPlainText(list);

    // With no file chosen yet, the user is told and the save dialog opens, but the export does not
    // run; Start must be pressed again after choosing.
    if (T1->text().isEmpty()) {
        setEnabled(false);
        dialogs::errorBox(this, texts::NoPathPrompt, texts::NoPathTitle, dialogs::Icon::Exclamation);
        // The window may have been unloaded while the box was up, and then it is not touched
        // again.
        if (isUnloaded())
            return;
        setEnabled(true);
        chooseFile();
        return;
    }

    // A group with nothing to export says so rather than append an empty list.
    const bool nothing = std::none_of(values.cbegin(), values.cend(),
                                      [](const QVariant& v) { return v.isValid() && !v.toString().isEmpty(); });
    // For all contacts (index 0), an empty list still goes to the file; only a chosen group stops
    // here. Example: a group whose three contacts have no e-mail gives three invalid or empty
    // values, and the message is shown.
    if (nothing && Cbo->currentIndex() > 0) {
        dialogs::okBox(this, messages::ExportGroupEmpty, texts::DoneTitle, dialogs::Icon::Information);
        return;
    }

    const InstallationValues* inst = installation();
    // Without installation values, the block gets an empty web-site address.
    const QByteArray block = exportBlock(inst ? inst->webSiteAddress : QString(), list);
    QString error;
    if (!appendToFile(T1->text(), block, &error)) {
        // The error text goes only to the log; the user sees the fixed ExportFailed message.
        qWarning("export: %s", qPrintable(error));
        dialogs::errorBox(this, messages::ExportFailed, texts::NoPathTitle, dialogs::Icon::Exclamation);
        return;
    }
    // As above: the window is disabled while the box is shown, and enabled again only if it has
    // not been unloaded.
    setEnabled(false);
    dialogs::okBox(this, texts::DonePrompt, texts::DoneTitle, dialogs::Icon::Information);
    if (!isUnloaded())
        setEnabled(true);
}

void frm_Export::onUnload()
{
    for (data::DataControl* c : {Contact, Group})
        c->recordset()->close();
}
