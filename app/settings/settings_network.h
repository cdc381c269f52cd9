#pragma once
// The settings window's page "شبکه و چاپ": the server database (fram_Network:
// the option, the server file's path, the connection test, the logged-in
// user) and the report header and footer (fram_Print). The server backup's
// command is the window's own (settings_backup.cpp).
//
//   Network = new settings::NetworkPage(this, XTab->page(4), Setting);
//   Network->load();        // in the window's load: the logged-in user
//   Network->shown();       // the page was chosen
//   Network->beforeSave();  // the close is about to write the row
#include <QObject>

#include <functional>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Form;
class Image;
class Label;
class TitledFrame;
class XPButton;
} // namespace plat::forms

namespace settings {

class NetworkPage : public QObject {
    Q_OBJECT

public:
    // Builds the page into `page` of `window`; `setting` is the window's settings row.
    NetworkPage(plat::forms::Form* window, QWidget* page, plat::data::DataControl* setting);

    plat::forms::TitledFrame* fram_Network = nullptr;
    QCheckBox* chkConnect = nullptr;
    QLineEdit* T8 = nullptr;
    plat::forms::XPButton* cmd_Path = nullptr;
    plat::forms::XPButton* cmd_Test = nullptr;
    plat::forms::XPButton* cmd_S_Backup = nullptr;
    plat::forms::Image* imgOK = nullptr;
    plat::forms::Image* imgError = nullptr;
    plat::forms::Label* lblOK = nullptr;
    plat::forms::Label* lblError = nullptr;
    plat::forms::Label* T9 = nullptr;
    plat::forms::TitledFrame* fram_Print = nullptr;
    QLineEdit* T10 = nullptr;
    QLineEdit* T11 = nullptr;

    // Shows the logged-in user.
    void load();
    // The page was chosen.
    void shown();
    // The close is about to write the settings row.
    void beforeSave();

    // Tests the server file named in T8 on a thread of its own: the window
    // answers meanwhile, with the wait cursor over it and the test's buttons
    // off; the result shows when the file has opened or failed, or, failed,
    // when it has not answered within contactsFile::noAnswerLimitMs(). `then`
    // gets it, unless the window is unloaded by then. A test under way takes
    // no second one.
    void startServerTest(std::function<void(bool)> then = {});
    bool testing() const { return testing_; }
    // Shows the result of a test.
    void showServerTest(bool ok);

private:
    void applyNetworkEnabling();
    void chkConnect_Click();
    void cmd_Path_Click();
    void cmd_Test_Click();

    plat::forms::Form* window_;
    bool testing_ = false;
};

} // namespace settings
