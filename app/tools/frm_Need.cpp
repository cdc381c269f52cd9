#include "app/tools/frm_Need.h"

#include "app/modMain.h"
#include "app/tools/tools_texts.h"
#include "platform/data/data_control.h"
#include "platform/data/data_grid.h"
#include "platform/data/recordset.h"
#include "platform/forms/fonts.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"

#include <QComboBox>
#include <QLineEdit>

using namespace plat;
using tools::NeedTab;

RURAR_REGISTER_FORM(frm_Need);

namespace {

template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

constexpr double StripTopTw = 435;
constexpr double StripHeightTw = 480;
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
    Needs = named(new data::DataControl(this), QStringLiteral("Needs"));
    Setting = named(new data::DataControl(this), QStringLiteral("Setting"));
    buildTabs();
    buildSearch();
    buildGrids();
}

void frm_Need::buildTabs()
{
    Strip = named(new forms::PictureBox(this), QStringLiteral("Strip"));
    Strip->setBackColor(0x00C0C0C0);
    forms::place(Strip, 45, StripTopTw, WidthTw - 90, StripHeightTw);

    Tabs = new forms::TabSelector(this);
    forms::PictureBox** pictures[] = {&PZ, &PS, &PK, &PP};
    forms::Label** labels[] = {&LZ, &LS, &LK, &LP};
    const char* names[] = {"Z", "S", "K", "P"};
    constexpr double TabWidthTw = 1740;
    for (int i = 0; i < tools::NeedTabCount; ++i) {
        auto* p = named(new forms::PictureBox(Strip), QStringLiteral("P") + QLatin1String(names[i]));
        p->setHandCursor(true);
        // The numbers tab stands rightmost.
        forms::place(p, WidthTw - 90 - (i + 1) * (TabWidthTw + 30), 45, TabWidthTw, 390);
        auto* l = named(new forms::Label(tools::needTab(NeedTab(i)).label, p),
                        QStringLiteral("L") + QLatin1String(names[i]));
        l->setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        forms::place(l, 0, 0, TabWidthTw, 390);
        *pictures[i] = p;
        *labels[i] = l;
        Tabs->addTab(p, l);
    }
    connect(Tabs, &forms::TabSelector::selected, this, [this](int i) { chooseTab(NeedTab(i)); });
}

void frm_Need::buildSearch()
{
    Cbo = named(new QComboBox(this), QStringLiteral("Cbo"));
    Cbo->setLayoutDirection(Qt::RightToLeft);
    forms::place(Cbo, 4080, SearchTopTw, 3060, 330);
    connect(Cbo, &QComboBox::activated, this, [] { ResetIdle(); });

    TFind = named(new QLineEdit(this), QStringLiteral("TFind"));
    TFind->setLayoutDirection(Qt::RightToLeft);
    TFind->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(TFind, 120, SearchTopTw, 3870, 330);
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
        auto* g = named(new data::DataGrid(this), t.grid);
        for (const tools::GridColumn& c : t.columns)
            g->addColumn(c.field, c.caption, c.widthTw);
        g->setDataSource(Needs);
        forms::place(g, 120, GridTopTw, WidthTw - 270, HeightTw - GridTopTw - 210);
        g->setVisible(i == 0);
        connect(g, &data::DataGrid::RowColChange, this, [] { ResetIdle(); });
        grids_[size_t(i)] = g;
    }
    DataGrid = grids_[0];
    DataGrid1 = grids_[1];
    DataGrid2 = grids_[2];
    DataGrid3 = grids_[3];
}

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
    Needs->setRecordSource(tools::needWholeTable(NeedTab::Numbers).sql);
    Needs->refresh();
    Setting->setConnectionString(modMain.Con_Setting);
    Setting->setRecordSource(QStringLiteral("SELECT * FROM tbl_Setting"));
    Setting->refresh();
    if (Setting->recordset()->hasCurrentRow())
        forms::paintFrame(this, Setting->recordset()->value(QStringLiteral("Color_Theme")).toLongLong());
    Tabs->select(int(NeedTab::Numbers));
    fillPicker(NeedTab::Numbers, 0);
    Needs->recordset()->setSort(tools::needTab(NeedTab::Numbers).sortField);
}

void frm_Need::chooseTab(NeedTab tab)
{
    ResetIdle();
    Tabs->select(int(tab));
    showTab(tab);
    fillPicker(tab, tools::needTab(tab).entryOnSwitch);
    // The whole table; the search text stays as it is until it changes again.
    Needs->setRecordSource(tools::needWholeTable(tab).sql);
    Needs->refresh();
    Needs->recordset()->setSort(tools::needTab(tab).sortField);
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
    const tools::Statement s = tools::needSearch(tab, Cbo->currentIndex(), TFind->text());
    Needs->setRecordSource(s.sql, s.params);
    Needs->refresh();
    Needs->recordset()->setSort(tools::needTab(tab).sortField);
}
