#pragma once
// One contact's profile: the contact its opener names, read from the contacts file
// in use, with its picture scaled into its box (an empty box when the file is gone).
// The contact list and the contact card open it (openFor).
#include "app/reports/report_window.h"

class frm_R_Profile : public reports::ReportWindow {
    Q_OBJECT
public:
    frm_R_Profile();

    // Prints the profile of the contact with that ID, shown modally; an
    // empty ID opens nothing.
    static void openFor(const QString& contactId);

    // The contact printed (its ID as text), set by the opener before the load.
    QString contactId;

protected:
    std::shared_ptr<plat::report::Report> buildReport() override;
    int zoom() const override { return 130; }
};
