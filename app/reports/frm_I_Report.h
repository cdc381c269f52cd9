#pragma once
// The received-messages report: the rows of a list handed over (the message
// centre's current list), otherwise the
// received messages of the contacts file in use, all of them or those of a range
// of dates (the tools window).
#include "app/reports/report_window.h"

class frm_I_Report : public reports::ReportWindow {
    Q_OBJECT
public:
    frm_I_Report();

    // Prints the rows of the list, shown modally.
    static void openForList(const plat::data::DataControl& list);
    // Prints the received messages of the range (none: every one), shown modally.
    static void openForRange(const std::optional<reports::DateRange>& range);

protected:
    std::shared_ptr<plat::report::Report> buildReport() override;
};
