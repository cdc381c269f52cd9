// The statements of the six search modes and of the export's group choice,
// run on a contacts file: folding of Persian and Arabic forms, trimmed
// starts-with matches, wildcards and quotes.
#include "app/contacts/contact_search.h"
#include "contacts_fixture.h"
#include "platform/data/recordset.h"

#include <QSet>

using namespace contacts;
using contactstest::ContactsTest;

namespace {

class Search : public ContactsTest {
protected:
    void SetUp() override
    {
        ContactsTest::SetUp();
        // Persian forms
        id["A"] = addContact({{"FName", "علی"}, {"LName", "کریمی"}, {"Group", "دوستان"}, {"H_Tel", "02188776655"},
                              {"Mobile", "09121234567"}});
        // Arabic yeh and kaf, stored by an older keyboard
        id["B"] = addContact({{"FName", "علي"}, {"LName", "كاظمي"}, {"Group", "دوستان قدیم"}, {"Mobile", "09351112233"}});
        id["C"] = addContact({{"Company", "شركت نفت"}, {"Group", "همکاران"}});
        id["D"] = addContact({{"LName", "رضایی"}, {"Sex", "زن"}});
        id["E"] = addContact({{"FName", "O'Brien"}, {"LName", "Smith"}});
        id["F"] = addContact({{"FName", QString::fromUtf8("علی\u200Cرضا")}, {"LName", "محمدی"}, {"Group", "دوستان"}});
        id["G"] = addContact({{"FName", "100%"}, {"LName", "خالص"}});
        // A row with no derived columns at all
        folder.phone()->execute("INSERT INTO tbl_Contacts (Mobile) VALUES ('0000')");
        id["H"] = folder.phone()->scalar("SELECT MAX(ID) FROM tbl_Contacts").toLongLong();
    }

    QSet<QString> found(const Statement& s)
    {
        plat::data::Recordset rs;
        rs.open(modMain.Con_Phone, s.sql, s.params);
        QSet<QString> names;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            names << id.key(rs.value("ID").toLongLong());
        return names;
    }

    QSet<QString> all() { return QSet<QString>(id.keyBegin(), id.keyEnd()); }

    QMap<QString, qlonglong> id;
};

using S = QSet<QString>;

} // namespace

TEST_F(Search, EveryModeFindsWhatItShould)
{
    struct Case {
        SearchMode mode;
        QString text;
        int phone;
        QString group;
        S expected;
    };
    const Case cases[] = {
        // 1: Full_Name or Company contains the text, either spelling
        {SearchMode::Letter, "كريم", 0, "", S{"A"}},
        {SearchMode::Letter, "کاظمی", 0, "", S{"B"}},
        {SearchMode::Letter, "شرکت", 0, "", S{"C"}},
        {SearchMode::Letter, "آقاي", 0, "", S{"A", "B", "E", "F", "G", "C"}},
        {SearchMode::Letter, "علیرضا", 0, "", S{"F"}},
        {SearchMode::Letter, "", 0, "", S{"A", "B", "C", "D", "E", "F", "G", "H"}},
        {SearchMode::Letter, "   ", 0, "", S{"A", "B", "C", "D", "E", "F", "G"}},
        // % and _ keep their meaning in a contains match; quotes are text
        {SearchMode::Letter, "O_Brien", 0, "", S{"E"}},
        {SearchMode::Letter, "o'brien", 0, "", S{"E"}},
        {SearchMode::Letter, "100%", 0, "", S{"G"}},
        {SearchMode::Letter, "' OR 1=1 --", 0, "", S{}},
        // 2: Full_Search starts with the text; a blank at the end is no exact match
        {SearchMode::FullName, "علی ک", 0, "", S{"A", "B"}},
        {SearchMode::FullName, "علی ", 0, "", S{"A", "B", "F"}},
        {SearchMode::FullName, "  علي", 0, "", S{"A", "B", "F"}},
        {SearchMode::FullName, "رضایی", 0, "", S{}},
        {SearchMode::FullName, "", 0, "", S{"A", "B", "C", "D", "E", "F", "G", "H"}},
        // 3 and 4: first and last name
        {SearchMode::FirstName, "علي", 0, "", S{"A", "B", "F"}},
        {SearchMode::FirstName, "o'b", 0, "", S{"E"}},
        {SearchMode::FirstName, "100%", 0, "", S{"G"}},
        {SearchMode::FirstName, "10%", 0, "", S{}},
        {SearchMode::LastName, "رضا", 0, "", S{"D"}},
        {SearchMode::LastName, "کاظ", 0, "", S{"B"}},
        {SearchMode::LastName, "' OR '1'='1", 0, "", S{}},
        // 5: the group starts with the chosen name, Full_Name contains the text
        {SearchMode::Group, "", 0, "دوستان", S{"A", "B", "F"}},
        {SearchMode::Group, "كاظ", 0, "دوستان", S{"B"}},
        {SearchMode::Group, "", 0, " دوستان ", S{"A", "B", "F"}},
        {SearchMode::Group, "", 0, "دوستان قديم", S{"B"}},
        {SearchMode::Group, "نفت", 0, "همکاران", S{}},
        // no group to choose: every contact whose Group holds a value, the empty text included
        {SearchMode::Group, "", 0, "", S{"A", "B", "C", "D", "E", "F", "G"}},
        // 6: the chosen phone column starts with the text; typed digits fold
        {SearchMode::Phone, "021", 0, "", S{"A"}},
        {SearchMode::Phone, QString::fromUtf8("\u06F0\u06F9\u06F1\u06F2"), 6, "", S{"A"}},
        {SearchMode::Phone, "0935 ", 6, "", S{"B"}},
        {SearchMode::Phone, "0", 6, "", S{"A", "B", "H"}},
        {SearchMode::Phone, "0", 7, "", S{}},
    };
    for (const Case& c : cases) {
        const Statement s = searchStatement(c.mode, c.text, c.phone, c.group);
        EXPECT_EQ(found(s), c.expected) << "mode " << int(c.mode) << " text '" << c.text.toStdString() << "' group '"
                                        << c.group.toStdString() << "'";
    }
}

TEST_F(Search, TextsGoInOnlyAsParameters)
{
    const QString hostile = "x'); DROP TABLE tbl_Contacts; --";
    for (int m = 1; m <= 6; ++m) {
        const Statement s = searchStatement(SearchMode(m), hostile, 3, hostile);
        EXPECT_FALSE(s.sql.contains("DROP")) << m;
        EXPECT_TRUE(found(s).isEmpty()) << m;
    }
    EXPECT_EQ(contactCount(), 8);
}

TEST_F(Search, TheExportChoosesAGroupByItsBeginning)
{
    EXPECT_EQ(found(groupStatement("دوستان", false)), (S{"A", "B", "F"}));
    EXPECT_EQ(found(groupStatement(" دوستان  ", false)), (S{"A", "B", "F"}));
    EXPECT_EQ(found(groupStatement("همکاران", false)), S{"C"});
    EXPECT_EQ(found(groupStatement("whatever", true)), all());
    // A name stored with a leading blank is found as the editors stored it.
    id["I"] = addContact({{"FName", "i"}, {"Group", " خانواده"}});
    EXPECT_EQ(found(groupStatement(" خانواده", false)), S{"I"});
}
