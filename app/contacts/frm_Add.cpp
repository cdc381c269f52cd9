/*
 * Fills in the new-contact editor on top of ContactEditor. On load it opens a query that returns
 * no rows, fills and picks a group, and starts a new row. Each save writes that row and, when
 * opened for the list, emits the new ID.
 */
#include "app/contacts/frm_Add.h"

#include "app/common/theme.h"
#include "app/contacts/contact_common.h"
#include "app/contacts/contact_texts.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/xpbutton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace plat;
using namespace contacts;

RURAR_REGISTER_FORM(frm_Add);

frm_Add::frm_Add() : ContactEditor(QStringLiteral("frm_Add"), texts::AddCaption, texts::CmdSaveNew)
{
    handleF2On({T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, Cbo, Cbo1, Cbo2, Cbo3, Cbo4, Cbo5, Cbo6,
                Cbo7, Cbo8, Opt1, Opt2, Opt3, cmd_Pic, cmd_Save, cmd_New, cmd_Cancel});
}

frm_Add* frm_Add::open(bool forList)
{
    forms::Form* f = forms::unloaded<frm_Add>();
    auto* add = dynamic_cast<frm_Add*>(f);
    if (add)
        add->forList = forList;
    // The form is shown even when the cast fails, and the caller then receives null.
    f->show();
    return add;
}

void frm_Add::onLoad()
{
    quiet_ = true;
    // Only the new rows are ever used, so no stored contact is read.
    openSources(QStringLiteral("SELECT * FROM tbl_Contacts WHERE 0 = 1"), {});
    fillGroups();
    // Index 0 is the NoGroup entry, so the first real group is picked when one exists, and nothing
    // when only that entry is listed.
    Cbo->setCurrentIndex(Cbo->count() > 1 ? 1 : -1);
    common::paintTheme(this);
    startSelectors();
    Contact->recordset()->addNew();
    T5->clear();
    compose();
    enableSave();
    quiet_ = false;
}

void frm_Add::showChosenPicture(const QPixmap& picture)
{
    Male->setPicture(picture);
    Female->setPicture(picture);
}

void frm_Add::showSexPortrait(Sex sex)
{
    Male->setVisible(sex != Sex::Woman);
}

bool frm_Add::saveRow()
{
    ResetIdle();
    data::Recordset* rs = Contact->recordset();
    // On a false return nothing is emitted and the editor stays open.
    if (!writeRow(7, [rs] { rs->update(); }))
        return false;
    if (forList)
        emit contactAdded(rs->value(QStringLiteral("ID")).toString());
    return true;
}

void frm_Add::save()
{
    if (saveRow())
        unload();
}

void frm_Add::cmd_New_Click()
{
    // A failed save keeps the typed row for another try. Only after a successful save is the form
    // replaced by a blank new row.
    if (!saveRow())
        return;
    quiet_ = true;
    Contact->recordset()->addNew();
    T5->clear();
    quiet_ = false;
    T1->setFocus();
}
