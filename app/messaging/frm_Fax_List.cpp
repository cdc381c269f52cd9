/*
 * Runs the fax log window: a grid over the rows read through LogStatement, with view, delete and
 * resend buttons enabled only while the list holds rows. Each command first needs a current row,
 * and viewing also checks that the row still exists in the database; a row removed elsewhere makes
 * the list read again. Resend does not send: it emits resendChosen with the row's stored text and
 * leaves the rest to the connected receiver.
 */
#include "app/messaging/frm_Fax_List.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/messaging/fax_rules.h"
#include "app/messaging/fax_texts.h"
#include "app/messaging/frm_View_Fax.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/storage/recordset.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"

using namespace plat;
namespace texts = faxes::texts;

RURAR_REGISTER_FORM(frm_Fax_List);

frm_Fax_List::frm_Fax_List() : Form(QStringLiteral("frm_Fax_List"))
{
    setSizeTw(9000, 6240);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    setWindowTitle(texts::ListCaption);
    frame = forms::buildFrame(this, texts::ListCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, [this] {
        ResetIdle();
        unload();
    });
    Fax = forms::named(new data::DataControl(this), QStringLiteral("Fax"));

    DataGrid = forms::make<data::DataGrid>(this, QStringLiteral("DataGrid"), {150, 570, 8700, 4890});
    DataGrid->addColumn(QStringLiteral("F_Date"), texts::ColDate, 1260);
    DataGrid->addColumn(QStringLiteral("F_Time"), texts::ColTime, 1080);
    DataGrid->addColumn(QStringLiteral("Girande"), texts::ColName, 2100);
    // The number column reads left to right, and the sent column shows the text
    // faxes::handOverMark gives for the stored flag instead of the raw value.
    DataGrid->setColumnLeftToRight(DataGrid->addColumn(QStringLiteral("Fax_No"), texts::ColNumber, 1740), true);
    DataGrid->setColumnTexts(DataGrid->addColumn(QStringLiteral("F_Sent"), texts::ColSent, 2100), faxes::handOverMark);
    DataGrid->setDataSource(Fax);
    connect(DataGrid, &data::DataGrid::RowColChange, this, [] { ResetIdle(); });

    // Right to left: view, delete, resend; close at the far left.
    cmd_View = forms::make<forms::XPButton>(this, QStringLiteral("cmd_View"), {7350, 5610, 1500, 420}, texts::CmdView);
    cmd_Del = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Del"), {5760, 5610, 1500, 420}, texts::CmdDel);
    cmd_Send = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Send"), {4170, 5610, 1500, 420}, texts::CmdResend);
    cmd_Close = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Close"), {150, 5610, 1260, 420}, texts::CmdClose);
    connect(cmd_View, &forms::XPButton::clicked, this, &frm_Fax_List::cmd_View_Click);
    connect(cmd_Del, &forms::XPButton::clicked, this, &frm_Fax_List::cmd_Del_Click);
    connect(cmd_Send, &forms::XPButton::clicked, this, &frm_Fax_List::cmd_Send_Click);
    connect(cmd_Close, &forms::XPButton::clicked, this, [this] {
        ResetIdle();
        unload();
    });
}

void frm_Fax_List::onLoad()
{
    Fax->setConnectionString(modMain.Con_Phone);
    Fax->setRecordSource(QString::fromLatin1(faxes::LogStatement));
    Fax->refresh();
    common::paintTheme(this);
    // The buttons follow the freshly read list: an empty log, or a recordset that did not open,
    // disables all three.
    applyRowRule();
}

void frm_Fax_List::onUnload()
{
    Fax->recordset()->close();
}

void frm_Fax_List::applyRowRule()
{
    const data::Recordset* rs = Fax->recordset();
    const bool rows = rs->isOpen() && rs->recordCount() > 0;
    for (forms::XPButton* b : {cmd_View, cmd_Del, cmd_Send})
        b->setEnabled(rows);
}

void frm_Fax_List::reread()
{
    common::guard(this, [this] { Fax->refresh(); });
    // The buttons are reset even when the read fails, so they match whatever the recordset holds
    // then.
    applyRowRule();
}

// Whether the current row is still in the log; when another PC removed it,
// the list is read again.
bool frm_Fax_List::currentRowStillThere()
{
    data::Recordset* rs = Fax->recordset();
    // With no open list or no current row there is nothing to check.
    if (!rs->isOpen() || !rs->hasCurrentRow())
        return false;
    bool there = false;
    const bool read = common::guard(this, [&] {
        data::Recordset row;
        // A separate recordset asks for the current ID alone, so the grid's recordset and its
        // position are untouched.
        row.open(rs->database(), QString::fromLatin1(faxes::RowStatement), {rs->value(QStringLiteral("ID"))});
        there = row.recordCount() > 0;
    });
    // A failed query gives false without a re-read. A query that worked but found nothing re-reads
    // the list, so the vanished row leaves the grid.
    if (read && !there)
        reread();
    return read && there;
}

void frm_Fax_List::cmd_View_Click()
{
    ResetIdle();
    if (!currentRowStillThere())
        return;
    const QString id = Fax->recordset()->value(QStringLiteral("ID")).toString();
    common::guard(this, [&] { frm_View_Fax::openFor(id); });
}

void frm_Fax_List::cmd_Del_Click()
{
    ResetIdle();
    data::Recordset* rs = Fax->recordset();
    if (!rs->isOpen() || !rs->hasCurrentRow())
        return;
    const dialogs::Answer answer = dialogs::question(this, texts::DeleteQuestion);
    // The form can close while the question is open; on OwnerGone or an unloaded form nothing more
    // is done.
    if (answer == dialogs::Answer::OwnerGone || isUnloaded())
        return;
    if (answer == dialogs::Answer::Yes) {
        bool gone = false;
        common::guard(this, [&] {
            try {
                rs->deleteRow();
            } catch (const data::DbError& e) {
                // Only the row-gone error is swallowed; any other database error goes on to guard.
                if (e.kind() != data::ErrorKind::RowGone)
                    throw;
                gone = true;
            }
        });
        // Another PC removed it meanwhile: the log as it is now, and no word more.
        if (gone) {
            reread();
            return;
        }
    }
    // This is reached after No as well as after a delete that worked, so the buttons follow the
    // rows that are left.
    applyRowRule();
}

void frm_Fax_List::cmd_Send_Click()
{
    ResetIdle();
    const data::Recordset* rs = Fax->recordset();
    if (!rs->isOpen() || !rs->hasCurrentRow())
        return;
    // Only the text column is handed on, and the list itself does not change.
    emit resendChosen(rs->value(QStringLiteral("F_Matn")).toString());
}

frm_Fax_List* frm_Fax_List::open()
{
    return forms::open<frm_Fax_List>();
}
