#pragma once
// The sent-messages report: the rows of the message centre's current list when the
// centre asked (Report_From_Msg, set back to false here), otherwise those the tools
// window selected into its own Sent.
#include "app/reports/report_window.h"

class frm_S_Report : public reports::ReportWindow {
    Q_OBJECT
public:
    frm_S_Report();

protected:
    std::shared_ptr<plat::report::Report> buildReport() override;
};
