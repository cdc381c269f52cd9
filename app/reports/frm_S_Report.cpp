/*
 * Sent-messages report window. Both openers hand over a list control as the rows, and buildReport
 * copies those rows over the contacts file with the title, date and company formulas.
 */
#include "app/reports/frm_S_Report.h"

#include "app/reports/report_texts.h"

using namespace reports;

RURAR_REGISTER_FORM(frm_S_Report);

frm_S_Report::frm_S_Report() : ReportWindow("frm_S_Report", texts::StatementCaption, texts::SentLayout)
{
    setShowInTaskbar(false);
}

void frm_S_Report::openForList(const plat::data::DataControl& list)
{
    open<frm_S_Report>({.title = texts::SentReportTitle, .rows = &list});
}

void frm_S_Report::openForSelection(const plat::data::DataControl& selected)
{
    open<frm_S_Report>({.title = texts::SentReportTitle, .rows = &selected});
}

std::shared_ptr<plat::report::Report> frm_S_Report::buildReport()
{
    auto report = openLayout();
    report->setDatabase(contactsFile());
    // There is no range path here: an opening without rows throws ReportError, and the window
    // unloads behind an error box.
    handOver(*report);
    setFormulas(*report, Title | Date | Company);
    return report;
}
