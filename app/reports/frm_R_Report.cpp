#include "app/reports/frm_R_Report.h"

#include "app/reports/report_rules.h"
#include "app/reports/report_texts.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace reports;

RURAR_REGISTER_FORM(frm_R_Report);

frm_R_Report::frm_R_Report() : ReportWindow("frm_R_Report", texts::StatementCaption, texts::ReminderLayout)
{
    setShowInTaskbar(false);
}

std::shared_ptr<plat::report::Report> frm_R_Report::buildReport()
{
    auto report = openLayout();
    report->setDatabase(localContactsFile());
    auto* between = controlOf<QRadioButton>("frm_Tools", "Opt2");
    auto* from = controlOf<QLineEdit>("frm_Tools", "T1");
    auto* to = controlOf<QLineEdit>("frm_Tools", "T2");
    if (between && between->isChecked() && from && to)
        report->setSelection(remindersBetween(from->text(), to->text()));
    setFormulas(*report, Title | Date | Company);
    return report;
}
