/*
 * Contact-list print window. openFor carries the list, its sort choice and its orientation in the
 * Request. buildReport picks the layout, zoom and title from the orientation, copies the list's
 * rows and adds the sort field.
 */
#include "app/reports/frm_R_Contacts.h"

#include "app/reports/report_rules.h"
#include "app/reports/report_texts.h"

using namespace reports;

RURAR_REGISTER_FORM(frm_R_Contacts);

frm_R_Contacts::frm_R_Contacts() : ReportWindow("frm_R_Contacts", texts::ContactsCaption, texts::TelBookLayout)
{
    setShowInTaskbar(false);
}

void frm_R_Contacts::openFor(const plat::data::DataControl* list, int sortIndex, bool landscape)
{
    open<frm_R_Contacts>(
        {.title = contactListStyle(landscape).title, .rows = list, .sortIndex = sortIndex, .landscape = landscape});
}

std::shared_ptr<plat::report::Report> frm_R_Contacts::buildReport()
{
    // This must run before setFormulas, whose HeaderFooter step reads this settings row.
    openSetting();
    const ContactListStyle style = contactListStyle(request().landscape);
    setLayoutPath(style.layout);
    // Stored so that the zoom() override hands the viewer 100 for landscape or 150 for portrait
    // after the build.
    zoom_ = style.zoom;
    auto report = openLayout();
    // The list as it stands: its rows copied, its sort choice.
    handOver(*report);
    setFormulas(*report, Title | Date | Company | HeaderFooter);
    // A sort index outside 0..4 adds no sort field, so the copied rows keep their order.
    if (const auto field = contactSortField(request().sortIndex))
        report->addSortField(*field);
    return report;
}
