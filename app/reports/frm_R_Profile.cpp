#include "app/reports/frm_R_Profile.h"

#include "app/modMain.h"
#include "app/reports/report_rules.h"
#include "app/reports/report_texts.h"

using namespace reports;

RURAR_REGISTER_FORM(frm_R_Profile);

frm_R_Profile::frm_R_Profile() : ReportWindow("frm_R_Profile", texts::ProfileCaption, texts::ProfileLayout)
{
    setShowInTaskbar(false);
}

void frm_R_Profile::openFor(const QString& contactId)
{
    if (contactId.isEmpty())
        return;
    modMain.Sel_ID = contactId;
    plat::forms::show<frm_R_Profile>(plat::forms::ShowMode::Modal);
}

std::shared_ptr<plat::report::Report> frm_R_Profile::buildReport()
{
    openSetting();
    auto report = openLayout();
    report->setDatabase(contactsFile());
    report->setSelection(contactWithId(modMain.Sel_ID));
    setFormulas(*report, Company | HeaderFooter);
    return report;
}
