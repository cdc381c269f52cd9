#include "app/reports/frm_R_Contacts.h"

#include "app/contacts/frm_Contacts.h"
#include "app/reports/frm_N_Print.h"
#include "app/reports/report_rules.h"
#include "app/reports/report_texts.h"
#include "platform/data/data_control.h"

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
    const frm_N_Print* chooser = plat::forms::find<frm_N_Print>();
    const ContactListStyle style = contactListStyle(chooser && chooser->Opt2->isChecked());
    setLayoutPath(style.layout);
    zoom_ = style.zoom;
    auto report = openLayout();
    // The list as it stands: its rows copied, its sort choice.
    const frm_Contacts* list = plat::forms::find<frm_Contacts>();
    handOver(*report, list ? list->Contact : nullptr, QStringLiteral("frm_Contacts"));
    setFormulas(*report, Title | Date | Company | HeaderFooter);
    if (const auto field = contactSortField(list->Cbo->currentIndex()))
        report->addSortField(*field);
    return report;
}
