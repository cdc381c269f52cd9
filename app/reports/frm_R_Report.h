#pragma once
// The reminder report: every reminder of this PC, or those of a range of dates,
// read from the local contacts file (also when the program runs on the server
// file: reminders belong to the PC). The tools window opens it.
#include "app/reports/report_window.h"

class frm_R_Report : public reports::ReportWindow {
    Q_OBJECT
public:
    frm_R_Report();

    // Prints the reminders of the range (none: every reminder), shown modally.
    static void openFor(const std::optional<reports::DateRange>& range);

protected:
    std::shared_ptr<plat::report::Report> buildReport() override;
};
