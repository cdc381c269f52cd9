#pragma once
// The reminder report: every reminder of this PC, or those of the tools window's date
// range, read from the local contacts file (also when the program runs on the server
// file: reminders belong to the PC).
#include "app/reports/report_window.h"

class frm_R_Report : public reports::ReportWindow {
    Q_OBJECT
public:
    frm_R_Report();

protected:
    std::shared_ptr<plat::report::Report> buildReport() override;
};
