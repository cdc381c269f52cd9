/*
 * Builds the directory window over one record set, Needs, which feeds four grids, only one of them
 * visible at a time. Choosing a tab shows its grid, refills the picker Cbo with that tab's fields,
 * and either reruns the search or loads the whole table. Each change of TFind searches the visible
 * tab in the picked field. Every query sets the cursor type and the source, refreshes, then sorts
 * by the tab's sort field; the queries after the load run inside common::guard, which shows their
 * failure.
 */
#include "app/tools/frm_Need.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/modMain.h"
#include "app/tools/tools_texts.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/data/storage/recordset.h"
#include "platform/data/search/search_limit.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"

#include <QComboBox>
#include <QLineEdit>

using namespace plat;
using tools::NeedTab;

RURAR_REGISTER_FORM(frm_Need);

namespace {

constexpr double SearchTopTw = 1020;
constexpr double GridTopTw = 1500;

} // namespace

frm_Need::frm_Need() : Form(QStringLiteral("frm_Need"))
{
    setSizeTw(WidthTw, HeightTw);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    frame = forms::buildFrame(this, tools::texts::NeedCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, [this] {
        ResetIdle();
        unload();
    });
    Needs = forms::named(new data::DataControl(this), QStringLiteral("Needs"));
    buildTabs();
    buildSearch();
    buildGrids();
}

void frm_Need::buildTabs()
{
    Picture1 = forms::make<forms::TabStrip>(this, QStringLiteral("Picture1"), {45, 435, WidthTw - 90, 480});
    // Index i of the three arrays belongs together: index 2 names the picture PK and the label LK
    // and stores them there.
    const char* names[] = {"Z", "S", "K", "P"};
    forms::PictureBox** pictures[] = {&PZ, &PS, &PK, &PP};
    forms::Label** labels[] = {&LZ, &LS, &LK, &LP};
    for (int i = 0; i < tools::NeedTabCount; ++i) {
        Picture1->addTab(QStringLiteral("P") + QLatin1String(names[i]), QStringLiteral("L") + QLatin1String(names[i]),
                         tools::needTab(NeedTab(i)).label);
        *pictures[i] = Picture1->picture(i);
        *labels[i] = Picture1->label(i);
    }
    connect(Picture1, &forms::TabStrip::chosen, this, [this](int i) { chooseTab(NeedTab(i)); });
}

void frm_Need::buildSearch()
{
    Cbo = forms::make<QComboBox>(this, QStringLiteral("Cbo"), {4080, SearchTopTw, 3060, 330});
    forms::rightToLeftText(Cbo);
    // Picking another field only resets the idle time; the search reruns on the next change of
    // TFind or on Enter.
    connect(Cbo, &QComboBox::activated, this, [] { ResetIdle(); });

    TFind = forms::make<QLineEdit>(this, QStringLiteral("TFind"), {120, SearchTopTw, 3870, 330});
    forms::rightToLeftText(TFind);
    TFind->setMaxLength(data::MaxSearchLength);
    // textChanged also fires when code sets the text, so every change, typed or not, reruns the
    // search.
    connect(TFind, &QLineEdit::textChanged, this, [this] {
        ResetIdle();
        search();
    });
    connect(TFind, &QLineEdit::returnPressed, this, [this] { search(); });
}

void frm_Need::buildGrids()
{
    for (int i = 0; i < tools::NeedTabCount; ++i) {
        const tools::NeedTabInfo& t = tools::needTab(NeedTab(i));
        // Each grid is 7035 twips wide and 7620 tall, running from 1500 down to 210 above the
        // bottom.
        auto* g = forms::make<data::DataGrid>(this, t.grid, {120, GridTopTw, WidthTw - 270, HeightTw - GridTopTw - 210});
        for (const tools::GridColumn& c : t.columns)
            g->addColumn(c.field, c.caption, c.widthTw);
        g->setDataSource(Needs);
        // Only the first grid starts visible, so currentTab gives the first tab before any tab is
        // chosen.
        g->setVisible(i == 0);
        connect(g, &data::DataGrid::RowColChange, this, [] { ResetIdle(); });
        // grids_ is indexed by the NeedTab value, which grid() relies on.
        grids_[size_t(i)] = g;
    }
    DataGrid = grids_[0];
    DataGrid1 = grids_[1];
    DataGrid2 = grids_[2];
    DataGrid3 = grids_[3];
}

// isHidden is tested rather than isVisible, because it reflects setVisible even while the window
// itself is not shown.
NeedTab frm_Need::currentTab() const
{
    // Tested in the order numbers, cities, countries, SMS.
    for (int i = 0; i < tools::NeedTabCount; ++i)
        if (!grids_[size_t(i)]->isHidden())
            return NeedTab(i);
    return NeedTab::Numbers;
}

void frm_Need::onLoad()
{
    Needs->setConnectionString(modMain.Con_Phone);
    Needs->recordset()->setCursorType(tools::needWholeTable(NeedTab::Numbers).cursor);
    Needs->setRecordSource(tools::needWholeTable(NeedTab::Numbers).sql);
    Needs->refresh();
    common::paintTheme(this);
    Picture1->select(int(NeedTab::Numbers));
    // The load starts the picker at entry 0; a tab switch uses the tab's entryOnSwitch instead.
    fillPicker(NeedTab::Numbers, 0);
    Needs->recordset()->setSort(tools::needTab(NeedTab::Numbers).sortField);
}

void frm_Need::chooseTab(NeedTab tab)
{
    ResetIdle();
    Picture1->select(int(tab));
    showTab(tab);
    // showTab must run before the search, since search finds the tab by its visible grid.
    fillPicker(tab, tools::needTab(tab).entryOnSwitch);
    // The search text stays and is applied to the new table in its field of
    // the switch; without a text the table shows whole.
    if (!TFind->text().trimmed().isEmpty()) {
        search();
    } else {
        // A text of only spaces counts as none and loads the whole table.
        common::guard(this, [&] {
            Needs->recordset()->setCursorType(tools::needWholeTable(tab).cursor);
            Needs->setRecordSource(tools::needWholeTable(tab).sql);
            Needs->refresh();
            Needs->recordset()->setSort(tools::needTab(tab).sortField);
        });
    }
    // Focus goes to the new grid on either path.
    grid(tab)->setFocus();
}

void frm_Need::showTab(NeedTab tab)
{
    for (int i = 0; i < tools::NeedTabCount; ++i)
        grids_[size_t(i)]->setVisible(NeedTab(i) == tab);
}

void frm_Need::fillPicker(NeedTab tab, int entry)
{
    Cbo->clear();
    Cbo->addItems(tools::needTab(tab).entries);
    Cbo->setCurrentIndex(entry);
}

void frm_Need::search()
{
    const NeedTab tab = currentTab();
    // The text goes to needSearch untrimmed, together with the picker's current index.
    const tools::Statement s = tools::needSearch(tab, Cbo->currentIndex(), TFind->text());
    common::guard(this, [&] {
        Needs->recordset()->setCursorType(s.cursor);
        Needs->setRecordSource(s.sql, s.params);
        Needs->refresh();
        Needs->recordset()->setSort(tools::needTab(tab).sortField);
    });
}
