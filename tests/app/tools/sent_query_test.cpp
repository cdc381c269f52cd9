// The sent-messages report's query: all sent messages or those of a date range,
// the bounds compared as text with the stored leading blank, drafts left out.
#include "app/modMain.h"
#include "app/tools/sent_query.h"
#include "fixture/program_folder.h"
#include "platform/data/storage/recordset.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

class SentQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two users' messages; one draft inside every range
        folder.phone()->execute(
            "INSERT INTO tbl_Message_Sent (ID1, S_Date, S_Time, Girande, Frestande, Matn, Draft) VALUES "
            "(1, ' 1392/02/31', '10:00', 'b', 'a', 'm1', 0), (1, ' 1392/03/01', '10:00', 'b', 'a', 'm2', 0), "
            "(2, ' 1392/03/05', '10:00', 'a', 'b', 'm3', 0), (1, ' 1392/03/31', '10:00', 'b', 'a', 'm4', 0), "
            "(1, ' 1392/04/01', '10:00', 'b', 'a', 'm5', 0), (1, ' 1392/03/10', '10:00', 'b', NULL, 'd', 1)");
    }

    QStringList texts(bool range, const QString& from = {}, const QString& to = {})
    {
        const auto s = tools::sentMessages(range, from, to);
        plat::data::Recordset rs;
        rs.open(modMain.Con_Phone, s.sql, s.params);
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.value("Matn").toString();
        return out;
    }

    testsupport::ProgramFolder folder;
};

TEST_F(SentQuery, RangesIncludeBothEndsAndLeaveDraftsOut)
{
    struct Case {
        bool range;
        const char* from;
        const char* to;
        QStringList found;
    };
    const Case cases[] = {
        {false, "", "", {"m1", "m2", "m3", "m4", "m5"}},
        {false, "1392/03/01", "1392/03/01", {"m1", "m2", "m3", "m4", "m5"}}, // the boxes count only with the range
        {true, "1392/03/01", "1392/03/31", {"m2", "m3", "m4"}},
        {true, "1392/03/05", "1392/03/05", {"m3"}},
        {true, "1392/03/31", "1392/03/01", {}},                              // from after to
        {true, "____/__/__", "____/__/__", {}},                              // boxes left unfilled
        {true, "1392/03/01", "____/__/__", {}},
        {true, "____/__/__", "1392/03/31", {}},
        {true, "1392/__/__", "1392/12/29", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(c.range, c.from, c.to), c.found) << c.range << " " << c.from << " " << c.to;
}

} // namespace
