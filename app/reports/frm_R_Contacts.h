#pragma once
// The contact list printed: exactly the rows the contact list holds when this window
// loads, sorted by the field of the list's sort choice, in portrait or landscape as
// the print chooser says.
#include "app/reports/report_window.h"

class frm_R_Contacts : public reports::ReportWindow {
    Q_OBJECT
public:
    frm_R_Contacts();

protected:
    std::shared_ptr<plat::report::Report> buildReport() override;
    int zoom() const override { return zoom_; }

private:
    int zoom_ = 150;
};
