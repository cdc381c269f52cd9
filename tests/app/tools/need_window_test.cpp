// The directory window: its four tabs over one record set, the search field
// picker, the search on every keystroke and on Enter, and the sorts.
#include "app/tools/frm_Need.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/data/storage/recordset.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "tools_fixture.h"

#include <QComboBox>
#include <QLineEdit>

using namespace toolstest;
using tools::NeedTab;
namespace forms = plat::forms;

namespace {

class NeedWindow : public ToolsTest {
protected:
    frm_Need* open()
    {
        auto* w = forms::instance<frm_Need>();
        w->show();
        return w;
    }

    // One column of the rows the record set holds, in their order.
    static QStringList column(frm_Need* w, const char* field)
    {
        const plat::data::Recordset* rs = w->Needs->recordset();
        QStringList out;
        for (int i = 0; i < rs->recordCount(); ++i)
            out << rs->valueAt(i, rs->fieldIndex(QString::fromLatin1(field))).toString();
        return out;
    }

    static QStringList visibleGrids(frm_Need* w)
    {
        QStringList out;
        for (int i = 0; i < tools::NeedTabCount; ++i)
            if (w->grid(NeedTab(i))->isVisible())
                out << w->grid(NeedTab(i))->objectName();
        return out;
    }

    static QStringList pickerEntries(frm_Need* w)
    {
        QStringList out;
        for (int i = 0; i < w->Cbo->count(); ++i)
            out << w->Cbo->itemText(i);
        return out;
    }

    int rows(const char* table) { return folder.phone()->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
};

TEST_F(NeedWindow, OpensOnTheNumbersTabSortedByName)
{
    auto* w = open();
    EXPECT_EQ(w->currentTab(), NeedTab::Numbers);
    EXPECT_EQ(visibleGrids(w), QStringList{"DataGrid"});
    EXPECT_EQ(w->Picture1->current(), 0);
    EXPECT_TRUE(w->LZ->font().bold());
    EXPECT_FALSE(w->LS->font().bold());
    EXPECT_EQ(w->PZ->backColor(), 0x8000000F);
    EXPECT_EQ(w->PS->backColor(), 0x00C0C0C0);
    EXPECT_EQ(pickerEntries(w), tools::needTab(NeedTab::Numbers).entries);
    EXPECT_EQ(w->Cbo->currentIndex(), 0);
    EXPECT_EQ(w->Needs->recordset()->recordCount(), rows("tbl_Need"));
    EXPECT_EQ(column(w, "Name").first(), QStringLiteral("آتش‌نشانی")) << "sorted by name, آ first";
    // Read-only grids with the display fields
    EXPECT_TRUE(w->DataGrid->isReadOnly());
    EXPECT_EQ(w->DataGrid->columnField(0), "Name");
    EXPECT_EQ(w->DataGrid->columnCaption(1), QStringLiteral("  شماره تلفن"));
}

TEST_F(NeedWindow, SearchesTheChosenFieldOnEveryKeystrokeAndOnEnter)
{
    auto* w = open();
    click(w->LS);
    EXPECT_EQ(w->currentTab(), NeedTab::Cities);
    EXPECT_EQ(visibleGrids(w), QStringList{"DataGrid1"});
    EXPECT_TRUE(w->LS->font().bold());
    EXPECT_FALSE(w->LZ->font().bold());
    EXPECT_EQ(pickerEntries(w).size(), 3);
    EXPECT_EQ(w->Cbo->currentIndex(), 1) << "the cities tab searches the city name first";
    EXPECT_EQ(w->Needs->recordset()->recordCount(), rows("tbl_City"));

    // A city typed with Arabic yeh, blanks around it
    type(w->TFind, QStringLiteral(" شهريار "));
    EXPECT_EQ(column(w, "Shahr"), QStringList{QStringLiteral("شهریار")});
    // A code typed with Persian digits, once the code entry is chosen; the
    // choice alone searches nothing, the next keystroke or Enter does.
    retype(w->TFind, QStringLiteral("۰۲"));
    EXPECT_TRUE(column(w, "Shahr").isEmpty());
    w->Cbo->setCurrentIndex(2);
    emit w->Cbo->activated(2);
    EXPECT_TRUE(column(w, "Shahr").isEmpty());
    type(w->TFind, QStringLiteral("۶"));
    EXPECT_EQ(column(w, "Code"), QStringList(3, "026"));
    retype(w->TFind, "021");
    const QStringList provinces = column(w, "Ostan");
    EXPECT_EQ(provinces.size(), 7);
    EXPECT_EQ(provinces.count(QStringLiteral("تهران")), 7);

    // Sorted by province: typing a province shows it in the province order
    w->Cbo->setCurrentIndex(0);
    w->TFind->selectAll();
    key(w->TFind, Qt::Key_Backspace);
    EXPECT_EQ(w->Needs->recordset()->recordCount(), rows("tbl_City"));
    EXPECT_EQ(column(w, "Ostan").first(), QStringLiteral("آذربایجان شرقی"));

    // Enter searches again: a row added meanwhile shows up
    type(w->TFind, QStringLiteral("البرز"));
    EXPECT_EQ(column(w, "Shahr").size(), 3);
    folder.phone()->execute("INSERT INTO tbl_City (Ostan, Shahr, Code, S_Ostan, S_Shahr, S_Code) VALUES "
                            "('البرز', 'ماهدشت', '026', 'البرز', 'ماهدشت', '026')");
    key(w->TFind, Qt::Key_Return);
    EXPECT_EQ(column(w, "Shahr").size(), 4);
}

// The search text stays when the tab changes and finds in the new table, in
// the field the picker names there; without a text the new table shows whole.
TEST_F(NeedWindow, ATabSearchesItsTableForTheTextThatStays)
{
    folder.phone()->execute("INSERT INTO tbl_Payamak (Name, Code, S_Name, S_Code) VALUES "
                            "('بانک ملت', '20000', 'بانک ملت', '20000'), ('بیمه', '3000', NULL, NULL)");
    auto* w = open();
    type(w->TFind, QStringLiteral("پلیس"));
    EXPECT_EQ(column(w, "Code"), QStringList{"110"});

    click(w->PK);
    EXPECT_EQ(w->currentTab(), NeedTab::Countries);
    EXPECT_EQ(w->TFind->text(), QStringLiteral("پلیس"));
    EXPECT_EQ(w->Cbo->currentIndex(), 0);
    EXPECT_EQ(w->Needs->recordset()->recordCount(), 0) << "no country's name holds it";

    retype(w->TFind, QStringLiteral("بانک"));
    click(w->LP);
    EXPECT_EQ(visibleGrids(w), QStringList{"DataGrid3"});
    EXPECT_EQ(column(w, "Name"), QStringList{QStringLiteral("بانک ملت")});

    // On the cities tab the text is a city's name.
    retype(w->TFind, QStringLiteral("کرج"));
    click(w->LS);
    EXPECT_EQ(w->Cbo->currentIndex(), 1);
    EXPECT_EQ(column(w, "Shahr"), QStringList{QStringLiteral("کرج")});

    // Blanks only: the whole table, the row without a search value included.
    retype(w->TFind, " ");
    click(w->PP);
    EXPECT_EQ(column(w, "Name"), (QStringList{QStringLiteral("بیمه"), QStringLiteral("بانک ملت")}))
        << "a null search value sorts first";
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
