#pragma once
// The directory of useful numbers: four read-only tables shipped filled
// (emergency numbers, city dialling codes, country codes, SMS services), one
// tab each over one record set, and a search on every keystroke in the field
// the picker names.
#include "app/tools/need_search.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <array>

class QComboBox;
class QLineEdit;

namespace plat::data {
class DataControl;
class DataGrid;
} // namespace plat::data
namespace plat::forms {
class Label;
class PictureBox;
class TabStrip;
} // namespace plat::forms

class frm_Need : public plat::forms::Form {
    Q_OBJECT

public:
    static constexpr double WidthTw = 7305;
    static constexpr double HeightTw = 9330;

    frm_Need();

    plat::forms::Frame frame;
    plat::data::DataControl* Needs = nullptr;   // the one record set behind the four grids
    plat::data::DataGrid* DataGrid = nullptr;   // numbers
    plat::data::DataGrid* DataGrid1 = nullptr;  // cities
    plat::data::DataGrid* DataGrid2 = nullptr;  // countries
    plat::data::DataGrid* DataGrid3 = nullptr;  // SMS services
    plat::forms::TabStrip* Picture1 = nullptr;  // the tabs, from the right: numbers, cities, countries, SMS
    plat::forms::PictureBox *PZ = nullptr, *PS = nullptr, *PK = nullptr, *PP = nullptr;
    plat::forms::Label *LZ = nullptr, *LS = nullptr, *LK = nullptr, *LP = nullptr;
    QComboBox* Cbo = nullptr;   // the field to search
    QLineEdit* TFind = nullptr; // the search text

    // The tab whose grid is visible.
    tools::NeedTab currentTab() const;
    plat::data::DataGrid* grid(tools::NeedTab tab) const { return grids_[size_t(tab)]; }
    // Chooses a tab, as a click on it does.
    void chooseTab(tools::NeedTab tab);

protected:
    void onLoad() override;

private:
    void buildTabs();
    void buildSearch();
    void buildGrids();
    void showTab(tools::NeedTab tab);
    void fillPicker(tools::NeedTab tab, int entry);
    void search();

    std::array<plat::data::DataGrid*, tools::NeedTabCount> grids_{};
};
