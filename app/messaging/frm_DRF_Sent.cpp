/*
 * The draft window, built on MessageWriter. openFor hands a draft ID to the form, and onActivate
 * loads that draft's text from tbl_Message_Sent together with the user list. write then either
 * sends the draft or saves it again through the messaging functions, using the ID loaded at the
 * last activation.
 */
#include "app/messaging/frm_DRF_Sent.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/builders.h"
#include "platform/forms/registry.h"

#include <QPlainTextEdit>

using namespace plat;

RURAR_REGISTER_FORM(frm_DRF_Sent);

frm_DRF_Sent::frm_DRF_Sent() : MessageWriter(QStringLiteral("frm_DRF_Sent"), messaging::Writer::DraftWindow)
{
    Sent = forms::named(new data::DataControl(this), QStringLiteral("Sent"));
}

void frm_DRF_Sent::openFor(const QString& draftId)
{
    // The ID is set only when the form found is a frm_DRF_Sent; the form is shown either way.
    forms::Form* f = forms::unloaded<frm_DRF_Sent>();
    if (auto* draft = dynamic_cast<frm_DRF_Sent*>(f))
        draft->draftId = draftId;
    f->show();
}

void frm_DRF_Sent::onLoad()
{
    common::paintTheme(this);
}

void frm_DRF_Sent::onActivate()
{
    // The check compares against the ID loaded last, not only the flag, so an openFor with another
    // ID reloads at the next activation.
    if (holdsDraft_ && draftId_ == draftId)
        return; // the same draft: what the user typed stays
    holdsDraft_ = true;
    draftId_ = draftId;
    // The box is cleared before the read, so a failed read or a missing row leaves it empty and
    // not holding the previous draft's text.
    T1->clear();
    common::guard(this, [this] {
        Sent->setConnectionString(modMain.Con_Phone);
        Sent->setRecordSource(QStringLiteral("SELECT * FROM tbl_Message_Sent WHERE ID = ?"), {draftId_});
        Sent->refresh();
        if (Sent->recordset()->hasCurrentRow())
            T1->setPlainText(Sent->recordset()->value(QStringLiteral("Matn")).toString());
        readUsers();
    });
}

void frm_DRF_Sent::onUnload()
{
    // The base class's unload runs first, and then the draft's record set is closed.
    MessageWriter::onUnload();
    Sent->recordset()->close();
}

void frm_DRF_Sent::write(Action action, const messaging::User& to, const QString& text)
{
    // IDs are kept as text and converted with toLongLong, which gives 0 for text that is not a
    // number.
    const messaging::User me{modMain.User_ID.toLongLong(), modMain.User_Name};
    if (action == Action::Send)
        messaging::sendDraft(messaging::messageDatabase(), draftId_.toLongLong(), me, to.id, text);
    else
        messaging::saveDraft(messaging::messageDatabase(), draftId_.toLongLong(), me.id, to, text);
}
