/*
 * Reminder report window. It always reads the local contacts file, narrowed to the handed date
 * range when one was given.
 */
#include "app/reports/frm_R_Report.h"

#include "app/reports/report_rules.h"
#include "app/reports/report_texts.h"

using namespace reports;

RURAR_REGISTER_FORM(frm_R_Report);

frm_R_Report::frm_R_Report() : ReportWindow("frm_R_Report", texts::StatementCaption, texts::ReminderLayout)
{
    setShowInTaskbar(false);
}

void frm_R_Report::openFor(const std::optional<DateRange>& range)
{
    open<frm_R_Report>({.title = texts::ReminderReportTitle, .range = range});
}

std::shared_ptr<plat::report::Report> frm_R_Report::buildReport()
{
    auto report = openLayout();
    report->setDatabase(localContactsFile());
    // Without a range no selection is set and every reminder is printed. A range with an
    // unfinished bound selects nothing.
    if (const auto& range = request().range)
        report->setSelection(remindersBetween(range->from, range->to));
    setFormulas(*report, Title | Date | Company);
    return report;
}
