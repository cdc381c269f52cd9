/*
 * Builds the fax viewer: captions and three boxes bound to the Girande, Fax_No and F_Matn columns
 * of its Fax control. On each showRecord, that control is pointed at the row named by recordId.
 * openFor sets the ID on the form that forms::unloaded gives before showing it, so the read that
 * follows uses that ID.
 */
#include "app/messaging/frm_View_Fax.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/messaging/fax_rules.h"
#include "app/messaging/fax_texts.h"
#include "app/modMain.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace plat;
namespace texts = faxes::texts;

RURAR_REGISTER_FORM(frm_View_Fax);

frm_View_Fax::frm_View_Fax() : RecordViewer(QStringLiteral("frm_View_Fax"), texts::ViewCaption, 7320, 6420)
{
    setShowInTaskbar(true);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    Fax = forms::named(new data::DataControl(this), QStringLiteral("Fax"));

    Label1 = forms::caption(this, QStringLiteral("Label1"), texts::LblViewName, {6000, 600, 1140, 315});
    T1 = forms::make<QLineEdit>(this, QStringLiteral("T1"), {180, 600, 5760, 315});
    forms::rightToLeftText(T1);
    Label2 = forms::caption(this, QStringLiteral("Label2"), texts::LblViewNumber, {6000, 1020, 1140, 315});
    // Numbers in their typed order, left to right.
    T2 = forms::make<QLineEdit>(this, QStringLiteral("T2"), {3360, 1020, 2580, 315});
    forms::leftToRightText(T2);
    Label3 = forms::caption(this, QStringLiteral("Label3"), texts::LblViewText, {6000, 1440, 1140, 315});
    T3 = forms::make<QPlainTextEdit>(this, QStringLiteral("T3"), {180, 1440, 5760, 4200});
    forms::rightToLeftText(T3);
    T3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    forms::storedTextBox(T1);
    T2->setReadOnly(true);
    forms::storedTextBox(T3);
    data::bind(T1, Fax, QStringLiteral("Girande"));
    data::bind(T2, Fax, QStringLiteral("Fax_No"));
    data::bind(T3, Fax, QStringLiteral("F_Matn"));

    cmd_Close = closeButton({180, 5790, 1260, 420}, texts::CmdClose);
}

void frm_View_Fax::openFor(const QString& faxId)
{
    forms::Form* f = forms::unloaded<frm_View_Fax>();
    if (auto* view = dynamic_cast<frm_View_Fax*>(f))
        view->recordId = faxId;
    f->show();
}

void frm_View_Fax::showRecord()
{
    bool ok = false;
    // A blank or non-numeric ID (ok false) is bound as -1 rather than the 0 that toLongLong
    // returns. For example, " 42 " reads row 42, while "x" looks up -1.
    const qlonglong id = recordId.trimmed().toLongLong(&ok);
    Fax->setConnectionString(modMain.Con_Phone);
    // faxes::RowStatement takes the single ID parameter; refresh then runs it on the phone
    // database (Con_Phone).
    Fax->setRecordSource(QString::fromLatin1(faxes::RowStatement), {ok ? id : qlonglong(-1)});
    Fax->refresh();
}
