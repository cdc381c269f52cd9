/*
 * Single-contact profile window. openFor stores the contact's ID on the unloaded window before
 * showing it modally, and buildReport selects that contact from the contacts file, with company,
 * header and footer formulas.
 */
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
    // An empty ID returns before any window is taken.
    if (contactId.isEmpty())
        return;
    plat::forms::Form* f = plat::forms::unloaded<frm_R_Profile>();
    if (auto* profile = dynamic_cast<frm_R_Profile*>(f))
        profile->contactId = contactId;
    f->showModal();
}

std::shared_ptr<plat::report::Report> frm_R_Profile::buildReport()
{
    // Needed before setFormulas, whose HeaderFooter step reads the settings row.
    openSetting();
    auto report = openLayout();
    report->setDatabase(contactsFile());
    report->setSelection(contactWithId(contactId));
    setFormulas(*report, Company | HeaderFooter);
    return report;
}
