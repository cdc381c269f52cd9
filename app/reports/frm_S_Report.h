#pragma once
// The sent-messages report: the rows handed over, either the message centre's
// current list or the sent messages the tools window selected.
#include "app/reports/report_window.h"

class frm_S_Report : public reports::ReportWindow {
    Q_OBJECT
public:
    frm_S_Report();

    // Prints the rows of the message centre's list, shown modally.
    static void openForList(const plat::data::DataControl& list);
    // Prints the rows a selection read (the tools window's), shown modally.
    static void openForSelection(const plat::data::DataControl& selected);

protected:
    std::shared_ptr<plat::report::Report> buildReport() override;
};
