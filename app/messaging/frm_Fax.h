#pragma once
// The fax editor: the recipient's name and number, one page of rich text
// (bold, italic, underline, alignment, fonts, pictures), sending it through
// the fax service, answering a call to receive a fax, and the way to the log
// of sent faxes.
//
// Sending logs the fax in tbl_Fax first, then saves the page as RTF
// ("\DataBase\rurar-fax.rtf") and as PDF beside it, and hands both to the fax
// service. Each step that fails says why in an error box; the log row stays,
// marked as handed to the service only when the service took it. A send that
// worked says nothing.
//
// The main window opens it as it is; the contact list with a recipient
// (openFor). Its log (cmd_Faxs) hands a stored text back by signal.
#include "app/common/rights.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/textboxes.h"

#include <optional>

class QLineEdit;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Label;
class TitledFrame;
class XPButton;
} // namespace plat::forms

class frm_Fax : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Fax();

    // Shows the editor modeless and fills in the recipient's name and fax number.
    static void openFor(const QString& name, const QString& number);

    plat::forms::Frame frame;
    plat::forms::Label* Label1 = nullptr;
    QLineEdit* T1 = nullptr; // the recipient's name
    plat::forms::Label* Label2 = nullptr;
    plat::forms::DigitEdit* T2 = nullptr; // the recipient's fax number

    plat::forms::TitledFrame* Frame2 = nullptr;
    plat::forms::Label* Label3 = nullptr;
    QToolButton* cmd_Insert = nullptr;
    QToolButton* cmd_Font = nullptr;
    QToolButton* cmd_Bold = nullptr;
    QToolButton* cmd_Italic = nullptr;
    QToolButton* cmd_Underline = nullptr;
    QToolButton* cmd_Left = nullptr;
    QToolButton* cmd_Center = nullptr;
    QToolButton* cmd_Right = nullptr;
    QTextEdit* RTF_Text = nullptr; // the page
    plat::forms::XPButton* cmd_Send = nullptr;
    plat::forms::XPButton* cmd_Faxs = nullptr;

    plat::forms::TitledFrame* Frame1 = nullptr;
    plat::forms::Label* Label4 = nullptr;
    plat::forms::Label* Label5 = nullptr;
    plat::forms::XPButton* cmd_Start = nullptr;

    plat::data::DataControl* Fax = nullptr; // appends to tbl_Fax

    // The page's text replaced by a plain text (the log's resend).
    void putText(const QString& text);
    // The editor, loaded hidden when it is not open, takes a stored text (the
    // log's resend).
    static void takeText(const QString& text);

    // Where the page is kept for the fax service.
    static QString bodyPath();
    static QString pagePath();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildRecipient();
    void buildPage();
    void buildReceive();
    void applySendRule();
    void applyRights(); // the commands that the rights enable
    void toggle(bool (*has)(const QTextCharFormat&), void (*set)(QTextCharFormat&, bool));
    void align(Qt::Alignment alignment);
    void cmd_Font_Click();
    void cmd_Insert_Click();
    void insertPicture(const QString& path);
    void cmd_Send_Click();
    std::optional<qint64> logFax(const QString& number);
    void markHanded(qint64 id);
    void cmd_Start_Click();
    void cmd_Faxs_Click();
    void cmd_Exit_Click();
    void failed(const QString& prompt, const QString& detail);

    common::UserRights rights_;
    int pictures_ = 0;
};
