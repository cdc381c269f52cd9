// The report windows' rules: the contact list's sort field and style, the date
// ranges' bounds and the profile's contact.
#include "app/reports/report_rules.h"
#include "app/reports/report_texts.h"

#include <gtest/gtest.h>

using namespace reports;

// Sort indexes 0 to 4 map to field positions 1, 2, 4, 7 and 9. Any index outside that range, such
// as -1 or 5, gives no field.
TEST(ReportRules, TheSortChoicePicksTheLayoutsFieldPosition)
{
    const std::pair<int, std::optional<int>> cases[] = {
        {0, 1}, {1, 2}, {2, 4}, {3, 7}, {4, 9}, {-1, std::nullopt}, {5, std::nullopt}};
    for (const auto& [index, field] : cases)
        EXPECT_EQ(contactSortField(index), field) << index;
}

// Portrait uses zoom 150 and landscape uses zoom 100. Each orientation has its own layout file and
// title ending.
TEST(ReportRules, TheOrientationPicksLayoutZoomAndTitle)
{
    const ContactListStyle portrait = contactListStyle(false);
    EXPECT_EQ(portrait.layout, "\\Report\\TelBook.rpt");
    EXPECT_EQ(portrait.zoom, 150);
    EXPECT_EQ(portrait.title, "چاپ ليست مخاطبين - چاپ به صورت عمودي");
    const ContactListStyle landscape = contactListStyle(true);
    EXPECT_EQ(landscape.layout, "\\Report\\TelBook-Landscape.rpt");
    EXPECT_EQ(landscape.zoom, 100);
    EXPECT_TRUE(landscape.title.endsWith("افقي"));
}

TEST(ReportRules, SelectionsCarryTheStoredFormOfTheirField)
{
    // Received dates are stored with a leading blank and reminder dates are not, so each builder
    // returns its bounds in its own stored form.
    const auto received = receivedBetween("1392/03/01", "1392/03/31");
    EXPECT_EQ(received.field, "R_Date");
    EXPECT_TRUE(received.range);
    EXPECT_EQ(received.from, " 1392/03/01") << "received dates are stored behind a blank";
    EXPECT_EQ(received.to, " 1392/03/31");
    const auto reminders = remindersBetween("1392/03/01", "1392/03/31");
    EXPECT_EQ(reminders.from, "1392/03/01") << "reminder dates carry no blank";
    EXPECT_EQ(reminders.to, "1392/03/31");

    // A bound still holding "_" is no date: the selection asks for a null date,
    // which no row has.
    for (const auto& [from, to] : {std::pair{"1392/03/01", "1392/04/__"}, std::pair{"____/__/__", "1392/03/31"}}) {
        // Both builders handle an unfinished bound the same way: the selection is not a range, and
        // its bound holds no value.
        for (const auto& s : {receivedBetween(from, to), remindersBetween(from, to)}) {
            EXPECT_FALSE(s.range) << from << " " << to;
            EXPECT_FALSE(s.from.isValid());
        }
    }

    // A leading blank is still read as a number, giving 42 as a 64-bit integer. Empty text, or
    // text with anything after the number, gives no value.
    EXPECT_EQ(contactWithId(" 42").from, QVariant(42LL));
    EXPECT_FALSE(contactWithId("").from.isValid()) << "no number selects no row";
    EXPECT_FALSE(contactWithId("1 OR 1=1").from.isValid());
}
