#pragma once
// The contact list: every contact (or the result of the last search) in a grid
// beside the main window, with the six search modes, the sort order, the
// columns and widths of the settings row, and eight picture commands that add,
// edit, delete, print, mail and fax contacts. One instance; the main window's
// contacts command shows it (openBeside).
#include "app/common/rights.h"
#include "app/contacts/contact_search.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <optional>

class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;

namespace plat::data {
class DataControl;
class DataGrid;
} // namespace plat::data
namespace plat::forms {
class Label;
class TitledFrame;
} // namespace plat::forms
namespace contacts {
class PictureCommand;
}

class frm_Contacts : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Contacts();

    // Shows the list, forgetting a contact saved before. A list that loads
    // now stands beside the window whose left edge is at `leftTw` (twips on the
    // screen); without one it stands beside the desktop's right edge.
    static void openBeside(std::optional<double> leftTw);
    // Shows the list again as it is (the main window coming back), placed as
    // openBeside() places it when it loads now.
    static void showBeside(std::optional<double> leftTw);

    plat::forms::Frame frame;

    // Search and sort.
    plat::forms::TitledFrame* Frame1 = nullptr;
    plat::forms::Label* Label12 = nullptr; // Frame1's title
    QLineEdit* TFind = nullptr;
    plat::forms::Label* LFind = nullptr;
    QComboBox* Cbo = nullptr; // sort order; its index is Sort_ID
    plat::forms::Label* Label10 = nullptr;
    QRadioButton* Opt1 = nullptr;
    QRadioButton* Opt2 = nullptr;
    QRadioButton* Opt3 = nullptr;
    QRadioButton* Opt4 = nullptr;
    QRadioButton* Opt5 = nullptr;
    QRadioButton* Opt6 = nullptr;
    QComboBox* Cbo1 = nullptr; // the phone column of mode 6
    QFrame* Line1 = nullptr;
    QComboBox* Cbo2 = nullptr; // the group of mode 5

    // Commands, left to right.
    contacts::PictureCommand* cmd_Add = nullptr;
    contacts::PictureCommand* cmd_Edit = nullptr;
    contacts::PictureCommand* cmd_Del = nullptr;
    contacts::PictureCommand* cmd_Profile = nullptr;
    contacts::PictureCommand* cmd_Print = nullptr;
    contacts::PictureCommand* cmd_Email = nullptr;
    contacts::PictureCommand* cmd_Fax = nullptr;
    contacts::PictureCommand* cmd_Ref = nullptr;

    plat::data::DataGrid* DataGrid = nullptr;
    plat::forms::Label* LC = nullptr;
    plat::forms::Label* LCount = nullptr;

    plat::data::DataControl* Contact = nullptr; // the list
    plat::data::DataControl* Group = nullptr;
    plat::data::DataControl* Setting = nullptr; // this window's copy of the settings row

    contacts::SearchMode mode() const;

    // Enables the pictures by the rows, the current row and the user's rights.
    void Apply_Command_Rule();
    // Reads the list with the search of the chosen mode and applies the sort.
    void Search_Contacts();
    // Orders the list by the sort choice (index 0: reads it again).
    void Apply_Sort();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildSearch();
    void buildCommands();
    void buildGrid();
    void Cbo_Click();
    void Cbo1_Click();
    void Cbo2_Click();
    void modeChosen(int mode);
    void cmd_Add_Click();
    void cmd_Edit_Click();
    void cmd_Del_Click();
    void cmd_Profile_Click();
    void cmd_Print_Click();
    void cmd_Email_Click();
    void cmd_Fax_Click();
    void cmd_Ref_Click();
    void cmd_Exit_Click();
    void DataGrid_ColResize();
    void DataGrid_DblClick();
    void DataGrid_RowColChange();

    // Lists a search (contacts::listSearch()), in the order of the sort choice.
    void readSearch(const std::function<contacts::Statement(bool indexed)>& statement);
    // Reads the list again with its query, in the order of the sort choice.
    void rereadList();
    // Puts the chosen sort order into the settings row (written at the close).
    void storeSortOrder();
    void showCount();
    // The rows of the list so far: while a search reads the whole table (it
    // reads apart, idle), the rows found until now; the list is shown and
    // counted as they come.
    int rowCount() const;
    void rowsArrived();
    void readRights();
    void groupsChanged();
    void columnsChanged();
    bool hasRows() const;
    bool currentHasEmail() const;
    // The list's current row is the one highlighted and the one its commands
    // act on: when none was chosen (a deletion, a saved contact the search
    // leaves out) it is the first row.
    void keepACurrentRow();
    // The current row's ID as text; empty when there is no current row.
    QString currentId() const;
    void placeBeside(std::optional<double> leftTw);
    void contactAdded(const QString& id);
    void contactSaved(const QString& id);
    void saveSettingsCopy();

    common::UserRights rights_; // the logged-in user's: read at the load, when told, and by searches
    std::optional<double> besideLeftTw_; // where the load places the list (its opener's)
    QString savedId_;                    // a contact saved meanwhile: the next activation moves to it
};
