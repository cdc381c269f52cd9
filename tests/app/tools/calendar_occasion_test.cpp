// The calendar window's occasion key and the occasions it finds.
#include "app/modMain.h"
#include "app/tools/calendar_occasion.h"
#include "fixture/program_folder.h"
#include "platform/data/storage/recordset.h"

#include <gtest/gtest.h>

namespace {

TEST(OccasionKey, OnlyAFullDateGivesMonthAndDay)
{
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"1405/09/23", QStringLiteral("09/23")},
        {"1387/01/01", QStringLiteral("01/01")},
        {"1399/12/30", QStringLiteral("12/30")},
        {"", std::nullopt},
        {"1405/09", std::nullopt},
        {"1405/09/2", std::nullopt},
        {"05/09/23", std::nullopt},
        {"1405/09/23 ", std::nullopt},
        {"1405-09-23", std::nullopt},
        {"1405/9/023", std::nullopt},
        {QStringLiteral("۱۴۰۵/۰۹/۲۳"), std::nullopt},
        {"1405/__/__", std::nullopt},
    };
    for (const auto& [date, key] : cases)
        EXPECT_EQ(tools::occasionKey(date), key) << date.toStdString();
}

TEST(OccasionKey, FindsTheYearlyOccasionsOfTheDayOnly)
{
    testsupport::ProgramFolder folder;
    auto db = folder.phone();
    db->execute("DELETE FROM tbl_Shamsi");
    db->execute("INSERT INTO tbl_Shamsi (Date, Des) VALUES ('01/01', 'a'), ('01/01', 'b'), ('01/10', 'c'), "
                "('1/1', 'd'), ('01/01 later', 'e')");
    auto des = [&](const QString& date) {
        QStringList out;
        if (const auto key = tools::occasionKey(date)) {
            plat::data::Recordset rs;
            rs.open(modMain.Con_Phone, tools::OccasionOfDay, {*key});
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                out << rs.value("Des").toString();
        }
        return out;
    };
    // Any year; two rows of one day in table order; a stored "1/1" is never found
    EXPECT_EQ(des("1405/01/01"), (QStringList{"a", "b", "e"}));
    EXPECT_EQ(des("1360/01/01"), (QStringList{"a", "b", "e"}));
    EXPECT_EQ(des("1405/01/10"), QStringList{"c"});
    EXPECT_TRUE(des("1405/01/02").isEmpty());
    // Not a full date: no lookup, so no row that merely begins with "01/"
    EXPECT_TRUE(des("1405/01/").isEmpty());
}

} // namespace
