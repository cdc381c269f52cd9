#include "app/reports/frm_I_Report.h"

#include "app/messaging/frm_Message.h"
#include "app/modMain.h"
#include "app/reports/report_rules.h"
#include "app/reports/report_texts.h"
#include "app/tools/frm_Tools.h"
#include "platform/forms/textboxes.h"

#include <QRadioButton>

using namespace reports;

RURAR_REGISTER_FORM(frm_I_Report);

frm_I_Report::frm_I_Report() : ReportWindow("frm_I_Report", texts::StatementCaption, texts::InboxLayout) {}

std::shared_ptr<plat::report::Report> frm_I_Report::buildReport()
{
    auto report = openLayout();
    report->setDatabase(contactsFile());
    if (modMain.Report_From_Msg) {
        modMain.Report_From_Msg = false;
        const frm_Message* centre = plat::forms::find<frm_Message>();
        handOver(*report, centre ? centre->Receive : nullptr, QStringLiteral("frm_Message"));
    } else {
        const frm_Tools* tools = plat::forms::find<frm_Tools>();
        if (tools && tools->Opt4->isChecked())
            report->setSelection(receivedBetween(tools->T3->text(), tools->T4->text()));
    }
    setFormulas(*report, Title | Date | Company);
    return report;
}
