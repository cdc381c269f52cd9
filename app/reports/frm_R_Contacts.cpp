#include "app/reports/frm_R_Contacts.h"

#include "app/reports/report_rules.h"
#include "app/reports/report_texts.h"

#include <QComboBox>
#include <QRadioButton>

using namespace reports;

RURAR_REGISTER_FORM(frm_R_Contacts);

frm_R_Contacts::frm_R_Contacts() : ReportWindow("frm_R_Contacts", texts::ContactsCaption, texts::TelBookLayout)
{
    setShowInTaskbar(false);
}

std::shared_ptr<plat::report::Report> frm_R_Contacts::buildReport()
{
    openSetting();
    auto* landscape = controlOf<QRadioButton>("frm_N_Print", "Opt2");
    const ContactListStyle style = contactListStyle(landscape && landscape->isChecked());
    setLayoutPath(style.layout);
    zoom_ = style.zoom;
    auto report = openLayout();
    handOver(*report, QStringLiteral("frm_Contacts"), QStringLiteral("Contact"));
    setFormulas(*report, Title | Date | Company | HeaderFooter);
    auto* sort = controlOf<QComboBox>("frm_Contacts", "Cbo");
    if (const auto field = contactSortField(sort ? sort->currentIndex() : -1))
        report->addSortField(*field);
    return report;
}
