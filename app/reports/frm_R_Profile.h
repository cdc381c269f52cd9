#pragma once
// One contact's profile: the contact whose ID is Sel_ID, read from the contacts file
// in use, with its picture scaled into its box (an empty box when the file is gone).
#include "app/reports/report_window.h"

class frm_R_Profile : public reports::ReportWindow {
    Q_OBJECT
public:
    frm_R_Profile();

protected:
    std::shared_ptr<plat::report::Report> buildReport() override;
    int zoom() const override { return 130; }
};
