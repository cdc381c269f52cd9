#include "app/reports/frm_S_Report.h"

#include "app/messaging/frm_Message.h"
#include "app/modMain.h"
#include "app/reports/report_texts.h"
#include "app/tools/frm_Tools.h"
#include "platform/data/data_control.h"

using namespace reports;

RURAR_REGISTER_FORM(frm_S_Report);

frm_S_Report::frm_S_Report() : ReportWindow("frm_S_Report", texts::StatementCaption, texts::SentLayout)
{
    setShowInTaskbar(false);
}

std::shared_ptr<plat::report::Report> frm_S_Report::buildReport()
{
    auto report = openLayout();
    report->setDatabase(contactsFile());
    if (modMain.Report_From_Msg) {
        modMain.Report_From_Msg = false;
        const frm_Message* centre = plat::forms::find<frm_Message>();
        handOver(*report, centre ? centre->Sent : nullptr, QStringLiteral("frm_Message"));
    } else {
        const frm_Tools* tools = plat::forms::find<frm_Tools>();
        handOver(*report, tools ? tools->Sent : nullptr, QStringLiteral("frm_Tools"));
    }
    setFormulas(*report, Title | Date | Company);
    return report;
}
