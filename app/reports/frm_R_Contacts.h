#pragma once
// The contact list printed: exactly the rows the contact list holds when this window
// loads, sorted by the field of the list's sort choice, in portrait or landscape as
// the print chooser says. The contact list opens it when its chooser's print is chosen.
#include "app/reports/report_window.h"

class frm_R_Contacts : public reports::ReportWindow {
    Q_OBJECT
public:
    frm_R_Contacts();

    // Prints the rows of the list (none: the report says that they cannot be
    // read), ordered by the sort choice, shown modally.
    static void openFor(const plat::data::DataControl* list, int sortIndex, bool landscape);

protected:
    std::shared_ptr<plat::report::Report> buildReport() override;
    int zoom() const override { return zoom_; }

private:
    int zoom_ = 150;
};
