#pragma once
// The settings window's page "مناسبت ها": the occasions by date, their date
// and text, add, edit, delete and search, and the switch of the main window's
// occasion panel (Check14).
//
//   Occasions = new settings::OccasionsPage(this, XTab->page(2));
//   Occasions->open();    // in the window's load: the occasion rows
//   Occasions->load();    // the list, its first occasion picked
//   Occasions->shown();   // the page was chosen
#include <QObject>
#include <QString>
#include <QVariantList>

#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace plat::data {
class DataControl;
enum class Bookmark : quint64;
} // namespace plat::data
namespace plat::forms {
class Form;
class Label;
class MaskEdBox;
class TitledFrame;
class XPButton;
} // namespace plat::forms

namespace settings {

class OccasionsPage : public QObject {
    Q_OBJECT

public:
    // Builds the page into `page` of `window`.
    OccasionsPage(plat::forms::Form* window, QWidget* page);

    plat::forms::TitledFrame* Frame6 = nullptr;
    QCheckBox* Check14 = nullptr;
    QListWidget* LstMonasebat = nullptr;
    plat::forms::TitledFrame* Frame4 = nullptr; // the occasion's date and text
    plat::forms::MaskEdBox* T1 = nullptr;
    QPlainTextEdit* T2 = nullptr;
    plat::forms::XPButton* cmd_Add_M = nullptr;
    plat::forms::XPButton* cmd_Edit_M = nullptr;
    plat::forms::XPButton* cmd_Del_M = nullptr;
    plat::forms::TitledFrame* Frame5 = nullptr; // the search
    QLineEdit* TFind = nullptr;
    plat::forms::Label* LFind = nullptr;
    QRadioButton* Opt1 = nullptr; // by date
    QRadioButton* Opt2 = nullptr; // by title

    plat::data::DataControl* Monasebat = nullptr;  // occasions: the list's rows
    plat::data::DataControl* Monasebat1 = nullptr; // occasions: the date lookup

    // Reads the occasion rows.
    void open();
    // Fills the occasion list, its first occasion picked.
    void load();
    // The page was chosen.
    void shown();

private:
    void refillOccasions();
    void readOccasions();
    void LstMonasebat_Click();
    void pickOccasion(int entry);
    bool moveToEntry(int entry);
    void showOccasion(bool firstRow);
    void setOccasionButtons(bool rows);
    void cmd_Add_M_Click();
    void cmd_Edit_M_Click();
    void cmd_Del_M_Click();
    void searchOccasions();
    void searchModeChosen();
    bool occasionDateAccepted(const QString& date, bool ownDate);

    plat::forms::Form* window_;
    // The list's query (all rows, or the last search), and the row of each
    // entry of the list in its order.
    QString Find_SQL;
    QVariantList findParams_;
    std::vector<plat::data::Bookmark> occasionEntries_;
    bool occasionCurrent_ = false; // an occasion was picked since the last refill
};

} // namespace settings
