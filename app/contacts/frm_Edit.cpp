/*
 * Edits one contact in a modal window built on ContactEditor. onLoad opens the row whose ID is in
 * contactId and, if it exists, fills the sex, birth date, group and portrait from it, keeping
 * quiet_ true for the whole load. A row that is missing is only recorded there; the next
 * onActivate disables the buttons, reports it and closes. save writes the row, announces its ID
 * through contactChanges().saved, then unloads. Male and Female show a stored or chosen picture,
 * and the built-in portraits Male1 and Female1 sit beneath them.
 */
#include "app/contacts/frm_Edit.h"

#include "app/common/theme.h"
#include "app/contacts/contact_changes.h"
#include "app/contacts/contact_common.h"
#include "app/contacts/contact_pictures.h"
#include "app/contacts/contact_texts.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_control.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace plat;
using namespace contacts;

RURAR_REGISTER_FORM(frm_Edit);

frm_Edit::frm_Edit() : ContactEditor(QStringLiteral("frm_Edit"), texts::EditCaption, texts::CmdBlankForm)
{
    // Under Male and Female: Female1, then Male1 at the bottom.
    Male1 = forms::make<forms::Image>(this, QStringLiteral("Male1"), {195, 585, 2460, 2490});
    Female1 = forms::make<forms::Image>(this, QStringLiteral("Female1"), {195, 585, 2460, 2490});
    // Both built-in portraits start hidden; showStoredPortrait decides which one appears.
    for (forms::Image* i : {Male1, Female1}) {
        i->setStretch(true);
        i->hide();
    }
    Male1->setPicture(builtInPortrait(Sex::Man));
    Female1->setPicture(builtInPortrait(Sex::Woman));
    // Leaves the stack, from top down, as Female, Female1, Male1 at the bottom.
    Male1->lower();
    Female1->stackUnder(Female);
    Male1->stackUnder(Female1);

    handleF2On({T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, Cbo, Cbo1, Cbo2, Cbo3, Cbo4, Cbo5, Cbo6,
                Cbo7, Cbo8, Opt1, Opt2, Opt3, cmd_Save, cmd_New, cmd_Cancel});
}

void frm_Edit::openFor(const QString& contactId)
{
    // No ID means no window.
    if (contactId.isEmpty())
        return;
    forms::Form* f = forms::unloaded<frm_Edit>();
    if (auto* edit = dynamic_cast<frm_Edit*>(f))
        edit->contactId = contactId;
    f->showModal();
}

void frm_Edit::onLoad()
{
    quiet_ = true;
    bool ok = false;
    // An ID that does not parse becomes -1 in the query.
    const qlonglong id = contactId.trimmed().toLongLong(&ok);
    openSources(QStringLiteral("SELECT * FROM tbl_Contacts WHERE ID = ?"), {ok ? id : qlonglong(-1)});
    data::Recordset* rs = Contact->recordset();
    // Acted on in onActivate, once the window is shown.
    missing_ = !rs->hasCurrentRow();
    fillGroups();
    if (!missing_) {
        selectSex(sexOf(rs->value(QStringLiteral("Sex"))));
        T5->setText(birthDateForBox(rs->value(QStringLiteral("T_Tavalod"))));
    }
    common::paintTheme(this);
    startSelectors();
    if (!missing_) {
        selectStoredGroup(rs->value(QStringLiteral("Group")).toString());
        showStoredPortrait();
    } else {
        // A missing row leaves the group list on its first item.
        Cbo->setCurrentIndex(0);
    }
    compose();
    enableSave();
    // quiet_ is cleared only after every box has been filled.
    quiet_ = false;
}

void frm_Edit::onActivate()
{
    // Cleared first, so later activations return here.
    if (!missing_)
        return;
    // The contact was deleted meanwhile (on another PC): nothing to edit.
    missing_ = false;
    // Every button except Cancel and the exit picture is disabled, so nothing can act on the
    // absent row.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != cmd_Cancel && w != frame.cmd_Exit && qobject_cast<QAbstractButton*>(w))
            w->setEnabled(false);
    // If the message's owner is already gone, there is nothing left to unload.
    if (dialogs::errorBox(this, messages::RowChanged).ownerGone)
        return;
    unload();
}

void frm_Edit::showStoredPortrait()
{
    const QString stored = Contact->recordset()->value(QStringLiteral("Picture")).toString();
    const QPixmap pm = loadPicture(stored);
    if (!pm.isNull()) {
        for (forms::Image* i : {Male, Female, Male1, Female1})
            i->setPicture(pm);
        // With a stored picture, Female is always shown and Male only for a contact that is not a
        // woman.
        Male->setVisible(sex() != Sex::Woman);
        Female->show();
        Male1->hide();
        Female1->hide();
        return;
    }
    Male->hide();
    Female->hide();
    const bool woman = sexOf(Contact->recordset()->value(QStringLiteral("Sex"))) == Sex::Woman;
    Female1->setVisible(woman);
    Male1->setVisible(!woman);
}

void frm_Edit::showChosenPicture(const QPixmap& picture)
{
    // Only the pixmaps change; which portraits are visible stays as it was.
    for (forms::Image* i : {Male, Female, Male1, Female1})
        i->setPicture(picture);
}

void frm_Edit::showSexPortrait(Sex sex)
{
    // Not a woman shows Male but leaves Female as it was.
    if (sex == Sex::Woman) {
        Male->hide();
        Female->show();
    } else {
        Male->show();
    }
}

void frm_Edit::pictureRemoved()
{
    // Clearing the Picture column is guarded as a save failure; the portrait then follows the
    // chosen sex.
    common::guard(this, [this] { Contact->recordset()->setValue(QStringLiteral("Picture"), QString()); }, failures::Save);
    showSexPortrait(sex());
}

void frm_Edit::save()
{
    ResetIdle();
    data::Recordset* rs = Contact->recordset();
    if (!rs->hasCurrentRow())
        return;
    // A write that fails keeps the window open and announces nothing.
    if (!writeRow(6, [rs] { rs->updateBatch(); }))
        return;
    // Announced before unload, with the ID read from the written row.
    emit contactChanges().saved(rs->value(QStringLiteral("ID")).toString());
    unload();
}

void frm_Edit::cmd_New_Click()
{
    ResetIdle();
    for (QLineEdit* e : {T1, T2, T3, T4, T6, T7, T8, T9, T10, T11, T12})
        e->clear();
    T5->clear();
    T13->clear();
    // The sex goes back to the first option; the portrait stays as it is.
    Opt1->setChecked(true);
    compose();
    T1->setFocus();
}
