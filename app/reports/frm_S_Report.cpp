#include "app/reports/frm_S_Report.h"

#include "app/modMain.h"
#include "app/reports/report_texts.h"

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
        handOver(*report, QStringLiteral("frm_Message"), QStringLiteral("Sent"));
    } else {
        handOver(*report, QStringLiteral("frm_Tools"), QStringLiteral("Sent"));
    }
    setFormulas(*report, Title | Date | Company);
    return report;
}
