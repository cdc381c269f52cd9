// The directory's searches: the field chosen by tab and picker index, and the
// statements run on the shipped tables, with Arabic and Persian letter forms,
// Persian digits, blanks, wildcards typed by the user and null search fields.
#include "app/modMain.h"
#include "app/tools/need_search.h"
#include "fixture/program_folder.h"
#include "platform/data/storage/recordset.h"

#include <QStringList>

#include <gtest/gtest.h>

using tools::NeedTab;

namespace {

TEST(NeedSearchField, FollowsTabAndPickerIndex)
{
    struct Case {
        NeedTab tab;
        int index;
        const char* field;
    };
    const Case cases[] = {
        {NeedTab::Numbers, 0, "S_Name"},   {NeedTab::Numbers, 1, "S_Code"},   {NeedTab::Numbers, 2, "S_Code"},
        {NeedTab::Numbers, -1, "S_Code"},  {NeedTab::Cities, 0, "S_Ostan"},   {NeedTab::Cities, 1, "S_Shahr"},
        {NeedTab::Cities, 2, "S_Code"},    {NeedTab::Cities, 7, "S_Code"},    {NeedTab::Cities, -1, "S_Code"},
        {NeedTab::Countries, 0, "S_Name"}, {NeedTab::Countries, 1, "S_Code"}, {NeedTab::Sms, 0, "S_Name"},
        {NeedTab::Sms, 1, "S_Code"},       {NeedTab::Sms, 5, "S_Code"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tools::needSearchField(c.tab, c.index), QString::fromLatin1(c.field))
            << "tab " << int(c.tab) << " index " << c.index;
}

TEST(NeedSearchField, TabsPickTheirEntryAndSort)
{
    struct Case {
        NeedTab tab;
        const char* table;
        const char* grid;
        int entries;
        int entryOnSwitch;
        const char* sort;
    };
    const Case cases[] = {
        {NeedTab::Numbers, "tbl_Need", "DataGrid", 2, 0, "S_Name"},
        {NeedTab::Cities, "tbl_City", "DataGrid1", 3, 1, "S_Ostan"},
        {NeedTab::Countries, "tbl_Country", "DataGrid2", 2, 0, "S_Name"},
        {NeedTab::Sms, "tbl_Payamak", "DataGrid3", 2, 0, "S_Name"},
    };
    for (const Case& c : cases) {
        const auto& t = tools::needTab(c.tab);
        EXPECT_EQ(t.table, QString::fromLatin1(c.table));
        EXPECT_EQ(t.grid, QString::fromLatin1(c.grid));
        EXPECT_EQ(t.entries.size(), c.entries);
        EXPECT_EQ(t.searchFields.size(), c.entries);
        EXPECT_EQ(t.entryOnSwitch, c.entryOnSwitch);
        EXPECT_EQ(t.sortField, QString::fromLatin1(c.sort));
        EXPECT_EQ(tools::needWholeTable(c.tab).sql, QStringLiteral("SELECT * FROM ") + c.table);
        // The cities tab starts on the city name.
        EXPECT_EQ(tools::needSearchField(c.tab, c.entryOnSwitch),
                  c.tab == NeedTab::Cities ? QStringLiteral("S_Shahr") : QStringLiteral("S_Name"));
    }
}

TEST(NeedSearchPattern, FoldsTrimsAndEscapesWildcards)
{
    const std::pair<QString, QString> cases[] = {
        {"", "%%"},
        {"   ", "%%"},
        {QStringLiteral("  كرج "), QStringLiteral("%کرج%")},
        {QStringLiteral("شهريار"), QStringLiteral("%شهریار%")},
        {QStringLiteral("۰۲۱"), "%021%"},
        {QStringLiteral("٠٢١"), "%021%"},
        {QString::fromUtf8("آتش\u200Cنشانی"), QStringLiteral("%آتشنشانی%")},
        {"100%", "%100\\%%"},
        {"a_b", "%a\\_b%"},
        {"c:\\x", "%c:\\\\x%"},
    };
    for (const auto& [typed, pattern] : cases)
        EXPECT_EQ(tools::containsPattern(typed), pattern) << typed.toStdString();
}

class NeedSearchRows : public ::testing::Test {
protected:
    // The display field of every row found, in the order read, through the
    // kind of record set the window reads the search into.
    QStringList found(NeedTab tab, int index, const QString& text, const char* shown = "Code")
    {
        const auto s = tools::needSearch(tab, index, text);
        plat::data::Recordset rs;
        rs.setCursorType(s.cursor);
        rs.open(modMain.Con_Phone, s.sql, s.params);
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.value(QString::fromLatin1(shown)).toString();
        return out;
    }

    testsupport::ProgramFolder folder;
};

TEST_F(NeedSearchRows, TypedFormsFindTheShippedRows)
{
    // Arabic yeh and kaf as an older keyboard types them
    EXPECT_EQ(found(NeedTab::Cities, 1, QStringLiteral("شهريار"), "Shahr"), QStringList{QStringLiteral("شهریار")});
    EXPECT_EQ(found(NeedTab::Cities, 1, QStringLiteral(" كرج  "), "Shahr"), QStringList{QStringLiteral("کرج")});
    // A code typed with Persian digits finds the same rows as with ASCII ones
    const QStringList tehran = found(NeedTab::Cities, 2, "021", "Shahr");
    EXPECT_EQ(tehran.size(), 7);
    EXPECT_EQ(found(NeedTab::Cities, 2, QStringLiteral("۰۲۱"), "Shahr"), tehran);
    // The name without its ZWNJ
    EXPECT_EQ(found(NeedTab::Numbers, 0, QStringLiteral("آتشنشانی")), QStringList{"125"});
    // The province entry searches the province, not the city
    EXPECT_EQ(found(NeedTab::Cities, 0, QStringLiteral("البرز"), "Shahr").size(), 3);
    EXPECT_TRUE(found(NeedTab::Cities, 1, QStringLiteral("البرز"), "Shahr").isEmpty());
    // Part of a code, anywhere in it
    EXPECT_EQ(found(NeedTab::Numbers, 1, "48"), QStringList{"1480"});
}

TEST_F(NeedSearchRows, WildcardsMatchThemselvesAndNullsNeverMatch)
{
    folder.phone()->execute(
        "INSERT INTO tbl_Payamak (Name, Code, S_Name, S_Code) VALUES "
        "('a', '100', '100%', '100'), ('b', '1000', '1000', '1000'), ('c', '20', 'x_y', '20'), "
        "('d', '21', 'xzy', '21'), ('e', '22', NULL, NULL)");
    EXPECT_EQ(found(NeedTab::Sms, 0, "%"), QStringList{"100"});
    EXPECT_EQ(found(NeedTab::Sms, 0, "0%"), QStringList{"100"});
    EXPECT_EQ(found(NeedTab::Sms, 0, "_"), QStringList{"20"});
    EXPECT_EQ(found(NeedTab::Sms, 0, "x_y"), QStringList{"20"});
    // An empty text shows every row whose search field holds a value
    EXPECT_EQ(found(NeedTab::Sms, 0, "  "), (QStringList{"100", "1000", "20", "21"}));
    EXPECT_EQ(found(NeedTab::Sms, 1, ""), (QStringList{"100", "1000", "20", "21"}));
}

TEST_F(NeedSearchRows, QuotesAndSqlInTheTextAreOnlyText)
{
    for (const char* t : {"'", "' OR 1=1 --", "\"", "); DROP TABLE tbl_Need; --"})
        EXPECT_TRUE(found(NeedTab::Numbers, 0, QString::fromLatin1(t)).isEmpty()) << t;
    EXPECT_EQ(folder.phone()->scalar("SELECT COUNT(*) FROM tbl_Need").toInt(), 12);
}

} // namespace
