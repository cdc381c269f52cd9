#pragma once
// One logged fax, read-only: recipient, number and text of the tbl_Fax row
// its opener names, read again at each activation. The fax log opens it.
#include "app/messaging/record_viewer.h"

class QLineEdit;
class QPlainTextEdit;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Label;
class XPButton;
} // namespace plat::forms

class frm_View_Fax : public messaging::RecordViewer {
    Q_OBJECT

public:
    frm_View_Fax();

    // Shows the logged fax with that ID, modeless.
    static void openFor(const QString& faxId);

    plat::forms::Label* Label1 = nullptr;
    QLineEdit* T1 = nullptr; // Girande
    plat::forms::Label* Label2 = nullptr;
    QLineEdit* T2 = nullptr; // Fax_No
    plat::forms::Label* Label3 = nullptr;
    QPlainTextEdit* T3 = nullptr; // F_Matn
    plat::forms::XPButton* cmd_Close = nullptr;

    plat::data::DataControl* Fax = nullptr;

protected:
    void showRecord() override;
};
