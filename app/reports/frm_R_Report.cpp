#include "app/reports/frm_R_Report.h"

#include "app/reports/report_rules.h"
#include "app/reports/report_texts.h"
#include "app/tools/frm_Tools.h"
#include "platform/forms/textboxes.h"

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
    const frm_Tools* tools = plat::forms::find<frm_Tools>();
    if (tools && tools->Opt2->isChecked())
        report->setSelection(remindersBetween(tools->T1->text(), tools->T2->text()));
    setFormulas(*report, Title | Date | Company);
    return report;
}
