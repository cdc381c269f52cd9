#pragma once
// The settings window's page "اوقاعات شرعي": the prayer-time cities with their
// coordinates (Frame8), the city whose times the main window announces and
// the preview of a city's five times for a chosen month and day (Frame7).
//
//   Cities = new settings::CitiesPage(this, XTab->page(3), Setting);
//   Cities->open();        // in the window's load: the city rows
//   Cities->load();        // the lists, the saved city and its times
//   Cities->beforeSave();  // the close: the chosen city into the settings row
#include "libs/prayer/Revoduzu.h"
#include "platform/com/dispatch.h"

#include <QObject>

struct Coordinates;

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Form;
class Label;
class TitledFrame;
class XPButton;
} // namespace plat::forms

namespace settings {

class CitiesPage : public QObject {
    Q_OBJECT

public:
    // Builds the page into `page` of `window`; `setting` is the window's settings row.
    CitiesPage(plat::forms::Form* window, QWidget* page, plat::data::DataControl* setting);

    plat::forms::TitledFrame* Frame8 = nullptr;
    QListWidget* LstOgat = nullptr;
    QLineEdit* T3 = nullptr; // name
    QLineEdit* T4 = nullptr; // longitude
    QLineEdit* T5 = nullptr; // latitude
    plat::forms::XPButton* cmd_Add_O = nullptr;
    plat::forms::XPButton* cmd_Edit_O = nullptr;
    plat::forms::XPButton* cmd_Del_O = nullptr;
    plat::forms::TitledFrame* Frame7 = nullptr;
    QComboBox* CboCity = nullptr;
    QComboBox* cmbMonth = nullptr;
    QComboBox* cmbDays = nullptr;
    std::array<plat::forms::Label*, 5> L{}; // L1 .. L5: dawn, sunrise, noon, sunset, maghrib
    QCheckBox* Azan = nullptr;
    plat::forms::Label* LAzan = nullptr;

    plat::data::DataControl* Ogat = nullptr;  // cities, sorted by City

    // The page's own prayer-time object, for the preview of a city's times.
    plat::com::ComPtr<revoduzu::_Rozudo_Revoduzu> Prayer_Calc;

    // Reads the city rows.
    void open();
    // Fills the city lists, selects today and the saved city, shows its times.
    void load();
    // The close is about to write the settings row.
    void beforeSave();
    void unload();

private:
    bool refillCities();
    int savedCityEntry() const;
    void chooseCity(int entry);
    void selectSavedCity();
    void showEditedCity(const QString& name);
    void pickCity(int entry);
    void LstOgat_Click();
    void CboCity_Click();
    void dateChanged();
    void previewCity(const QString& name);
    void showTimes(const Coordinates& at);
    void cmd_Add_O_Click();
    void cmd_Edit_O_Click();
    void cmd_Del_O_Click();
    bool cityAccepted(bool ownName);

    plat::forms::Form* window_;
    plat::data::DataControl* setting_;
    bool refilling_ = false;
};

} // namespace settings
