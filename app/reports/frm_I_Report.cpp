/*
 * Received-messages report window. Its two openers put either the message centre's list or an
 * optional date range into the Request, and buildReport reads whichever was given against the
 * contacts file in use.
 */
#include "app/reports/frm_I_Report.h"

#include "app/reports/report_rules.h"
#include "app/reports/report_texts.h"

using namespace reports;

RURAR_REGISTER_FORM(frm_I_Report);

frm_I_Report::frm_I_Report() : ReportWindow("frm_I_Report", texts::StatementCaption, texts::InboxLayout) {}

void frm_I_Report::openForList(const plat::data::DataControl& list)
{
    open<frm_I_Report>({.title = texts::ReceivedReportTitle, .rows = &list});
}

void frm_I_Report::openForRange(const std::optional<DateRange>& range)
{
    open<frm_I_Report>({.title = texts::ReceivedReportTitle, .range = range});
}

std::shared_ptr<plat::report::Report> frm_I_Report::buildReport()
{
    auto report = openLayout();
    report->setDatabase(contactsFile());
    // Handed rows win over a range. With neither, no selection is set, so every received message
    // of the file is printed.
    if (request().rows) {
        handOver(*report);
    } else if (const auto& range = request().range) {
        report->setSelection(receivedBetween(range->from, range->to));
    }
    setFormulas(*report, Title | Date | Company);
    return report;
}
