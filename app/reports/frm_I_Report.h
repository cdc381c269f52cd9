#pragma once
// The received-messages report: the message centre's current list when the centre
// asked (Report_From_Msg, set back to false here), otherwise the received messages
// of the contacts file in use, all of them or those of the tools window's date range.
#include "app/reports/report_window.h"

class frm_I_Report : public reports::ReportWindow {
    Q_OBJECT
public:
    frm_I_Report();

protected:
    std::shared_ptr<plat::report::Report> buildReport() override;
};
