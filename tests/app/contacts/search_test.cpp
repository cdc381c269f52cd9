// The statements of the six search modes and of the export's group choice,
// run on a contacts file: folding of Persian and Arabic forms, trimmed
// starts-with matches, wildcards and quotes; through the search index they
// find the same rows in the same order as the scan.
#include "app/contacts/contact_index.h"
#include "support/another_tool.h"
#include "support/rows.h"
#include "app/contacts/contact_search.h"
#include "contacts_fixture.h"
#include "platform/data/search/index_merging.h"
#include "platform/data/storage/recordset.h"
#include "platform/data/search/search_index.h"

#include <QCoreApplication>
#include <QRandomGenerator>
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
        id["A"] = addContact({{"FName", "علی"}, {"LName", "کریمی"}, {"Group", "دوستان"}, {"H_Tel", "021 8877-6655"},
                              {"Mobile", "0912 123 4567"}});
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

    // The IDs a statement gives, in order; a keyset over it (with its keys) gives the same.
    static QList<qlonglong> ids(const Statement& s, bool alsoKeyset = true)
    {
        QList<qlonglong> out, keyset;
        plat::data::Recordset rs;
        rs.open(modMain.Con_Phone, s.sql, s.params);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.value("ID").toLongLong();
        if (!alsoKeyset)
            return out;
        rs.setCursorType(plat::data::CursorType::Keyset);
        rs.open(modMain.Con_Phone, s.sql, s.params, s.keys);
        EXPECT_TRUE(rs.isKeyset());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            keyset << rs.value("ID").toLongLong();
        EXPECT_EQ(keyset, out) << s.sql.toStdString();
        return out;
    }

    QSet<QString> found(const Statement& s)
    {
        QSet<QString> names;
        for (qlonglong i : ids(s))
            names << id.key(i);
        return names;
    }

    QSet<QString> all() { return QSet<QString>(id.keyBegin(), id.keyEnd()); }

public:
    plat::data::Database& phone() { return *folder.phone(); }

protected:
    int expectIndexFindsWhatTheScanFinds(const QStringList& texts);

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
        // a long text, asked of the index by its rarest pieces
        {SearchMode::Letter, "آقاي علي كريمي", 0, "", S{"A"}},
        {SearchMode::Letter, "کریمی آقاي علی", 0, "", S{}},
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
        // 5: the group is the chosen one, its whole name as the export takes it ("دوستان قدیم"
        // begins with "دوستان" and is another group); Full_Name contains the text
        {SearchMode::Group, "", 0, "دوستان", S{"A", "F"}},
        {SearchMode::Group, "كاظ", 0, "دوستان", S{}},
        {SearchMode::Group, "كاظ", 0, "دوستان قديم", S{"B"}},
        {SearchMode::Group, "", 0, " دوستان ", S{"A", "F"}},
        {SearchMode::Group, "", 0, "دوستان قديم", S{"B"}},
        {SearchMode::Group, "", 0, "دوست", S{}},
        {SearchMode::Group, "نفت", 0, "همکاران", S{}},
        {SearchMode::Group, "آقاي علی کاظمی", 0, "دوستان قديم", S{"B"}},
        {SearchMode::Group, "آقاي علی کاظمی", 0, "دوستان", S{}},
        // no group to choose: every contact whose Group holds a value, the empty text included
        {SearchMode::Group, "", 0, "", S{"A", "B", "C", "D", "E", "F", "G"}},
        // 6: the chosen phone column starts with the text; typed digits fold
        {SearchMode::Phone, "021", 0, "", S{"A"}},
        {SearchMode::Phone, QString::fromUtf8("\u06F0\u06F9\u06F1\u06F2"), 6, "", S{"A"}},
        {SearchMode::Phone, "0935 ", 6, "", S{"B"}},
        {SearchMode::Phone, "0", 6, "", S{"A", "B", "H"}},
        {SearchMode::Phone, "0", 7, "", S{}},
        // the digits compare apart from blanks, dashes, dots, slashes and parentheses, in every digit set
        {SearchMode::Phone, "02188776655", 0, "", S{"A"}},
        {SearchMode::Phone, "0912123", 6, "", S{"A"}},
        {SearchMode::Phone, "(0912) 123-45.67", 6, "", S{"A"}},
        {SearchMode::Phone, QString::fromUtf8("٠٢١/٨٨٧"), 0, "", S{"A"}},
        {SearchMode::Phone, QString::fromUtf8("۰۹۳۵ ۱۱۱"), 6, "", S{"B"}},
        {SearchMode::Phone, "0912 123 4567 8", 6, "", S{}},
        {SearchMode::Phone, "-", 6, "", S{"A", "B", "H"}},
        // the name modes keep their blanks
        {SearchMode::FullName, "علیک", 0, "", S{}},
    };
    ASSERT_TRUE(searchIndexReady(*folder.phone()));
    for (const bool indexed : {false, true}) {
        for (const Case& c : cases) {
            const Statement s = searchStatement(c.mode, c.text, c.phone, c.group, indexed);
            EXPECT_EQ(found(s), c.expected) << "mode " << int(c.mode) << " text '" << c.text.toStdString()
                                            << "' group '" << c.group.toStdString() << "' indexed " << indexed;
        }
    }
}

// A save writes only the row's key and searched values into the index's
// queue; the searches find it as the scan does, both while it waits and once
// the idle program's merging has taken it in.
TEST_F(Search, TheIndexFollowsEveryWriteOfAContact)
{
    auto throughIndex = [&](SearchMode mode, const QString& text) {
        const Statement s = searchStatement(mode, text, 6, {}, true);
        EXPECT_TRUE(s.sql.contains(FindTable) || s.sql.contains(StartsTable)) << text.toStdString();
        return found(s);
    };
    auto pieces = [&] { return phone().scalar(QStringLiteral("SELECT count(*) FROM %1_segdir").arg(FindTable)).toInt(); };
    auto queued = [&] { return testsupport::joined(folder.phone(), QStringLiteral("SELECT ID FROM %1").arg(QueueTable)); };
    auto takeIn = [&] {
        while (plat::data::IndexMerging::mergeStep(phone(), searchIndexFeed())) {
        }
        EXPECT_EQ(queued(), "");
    };
    takeIn();
    const int before = pieces();

    plat::data::Recordset rs;
    rs.open(modMain.Con_Phone, "SELECT * FROM tbl_Contacts WHERE ID = ?", {id["A"]});
    rs.setValue("Full_Name", " آقاي علی کرمانی");
    rs.setValue("LName", "کرمانی");
    rs.setValue("Mobile", "0935 000-1111");
    rs.update();
    EXPECT_EQ(pieces(), before) << "the save wrote the index";
    EXPECT_EQ(queued(), QString::number(id["A"]));
    for (const bool takenIn : {false, true}) {
        if (takenIn)
            takeIn();
        EXPECT_EQ(throughIndex(SearchMode::Letter, "کرمان"), S{"A"});
        EXPECT_EQ(throughIndex(SearchMode::Letter, "کریمی"), S{});
        EXPECT_EQ(throughIndex(SearchMode::LastName, "کرم"), S{"A"});
        EXPECT_EQ(throughIndex(SearchMode::Phone, "0935"), (S{"A", "B"}));
        EXPECT_EQ(throughIndex(SearchMode::Phone, "09350001"), S{"A"});
    }
    const QString match = QStringLiteral("SELECT count(*) FROM %1 WHERE %1 MATCH ?").arg(FindTable);
    EXPECT_EQ(phone().scalar(match, {plat::data::indexPhrase("کرمان", plat::data::TextMatch::Contains)}).toInt(), 1)
        << "taken into the index itself";

    rs.deleteRow();
    for (const bool takenIn : {false, true}) {
        if (takenIn)
            takeIn();
        EXPECT_EQ(throughIndex(SearchMode::Letter, "کرمان"), S{});
        EXPECT_EQ(throughIndex(SearchMode::Phone, "0935"), S{"B"});
    }
    EXPECT_EQ(phone().scalar(match, {plat::data::indexPhrase("کرمان", plat::data::TextMatch::Contains)}).toInt(), 0);
}

TEST_F(Search, TextsGoInOnlyAsParameters)
{
    const QString hostile = "x'); DROP TABLE tbl_Contacts; --";
    for (int m = 1; m <= 6; ++m) {
        for (const bool indexed : {false, true}) {
            const Statement s = searchStatement(SearchMode(m), hostile, 3, hostile, indexed);
            EXPECT_FALSE(s.sql.contains("DROP")) << m;
            EXPECT_FALSE(s.keys.sql.contains("DROP")) << m;
            EXPECT_TRUE(found(s).isEmpty()) << m;
        }
    }
    EXPECT_EQ(contactCount(), 8);
}

TEST_F(Search, TheExportChoosesOneGroupByItsWholeName)
{
    // "دوستان قدیم" begins with "دوستان" and is another group.
    EXPECT_EQ(found(groupStatement("دوستان", false)), (S{"A", "F"}));
    EXPECT_EQ(found(groupStatement(" دوستان  ", false)), (S{"A", "F"}));
    EXPECT_EQ(found(groupStatement("دوستان قديم", false)), S{"B"}) << "Arabic yeh";
    EXPECT_EQ(found(groupStatement("همكاران", false)), S{"C"}) << "Arabic kaf";
    EXPECT_EQ(found(groupStatement("همکار", false)), S{});
    EXPECT_EQ(found(groupStatement("whatever", true)), all());
    // Stored with blanks around it, a non-joiner or other digits: the same group.
    id["I"] = addContact({{"FName", "i"}, {"Group", " خانواده"}});
    id["J"] = addContact({{"FName", "j"}, {"Group", QString::fromUtf8("هم\u200Cکلاسی ۲ ")}});
    id["K"] = addContact({{"FName", "k"}, {"Group", "همکلاسی 2 قدیم"}});
    EXPECT_EQ(found(groupStatement(" خانواده", false)), S{"I"});
    EXPECT_EQ(found(groupStatement("خانواده", false)), S{"I"});
    EXPECT_EQ(found(groupStatement("همکلاسی 2", false)), S{"J"});
}

namespace {

// A few thousand generated contacts of every shape: Persian and Arabic letters,
// both kinds of digits, the non-joiner, wildcards and quotes, empty columns.
void addGenerated(Search& test, int count, quint32 seed);

// The texts the index and the scan are compared with.
const QStringList& comparedTexts()
{
    static const QStringList texts = {
        // Persian words, whole and in part, and Arabic letters for Persian ones
        "محمد", "کریمی", "كريمي", "ریم", "علی ک", "رضا", "آقاي", "خانم زهرا", "شرکت", "پارس",
        // digits of both kinds
        "۰۹۱۲", "0912", "٠٩٣٥", "۲", "2", "123", "021-8",
        // phone numbers with and without their separators
        "0912000", "021886", "(021) 88", "۰۲۱۶۶۰۰", "0912 123/45", "-", "()",
        // the runs a phone search ends with, held further on in a number too
        "4567", "1234567", "۰۹۱۲۷۶۵", "88776655", "0912 1234567",
        // the zero-width non-joiner, typed or not
        "علی\u200Cرضا", "علیرضا", "پورمحمد", "نیک\u200C",
        // wildcards, quotes and the index's own signs
        "%", "_", "ع_ی", "%رضا", "45%", "o'n", "O\"B", "\"", "*Sta", "^کا", "a_b",
        // one and two letters, ASCII case
        "م", "ي", "ی", "ع", "مح", "يز", "al", "SA", "Ka",
        // blanks, and texts that find nothing
        " علی ", "   ", "zzqx", "ژژژ", "\u200C",
        // long texts, asked by their rarest pieces: found, and of pieces found apart only
        "آقاي علی کریمی", "شرکت پارس ۲", "کریمی علی", "محمدی محمد پور", "SARA Karimi",
        // long names in the starts-with modes, asked by their rarest runs too
        "علی کریمی", "علي كريمي", "نیما نیکنام",
    };
    return texts;
}

} // namespace

// Every search text of the table finds, in every mode, the same rows in the
// same order through the index as by the scan; returns how many went through it.
int Search::expectIndexFindsWhatTheScanFinds(const QStringList& texts)
{
    int throughIndex = 0;
    for (const QString& t : texts) {
        for (int m = 1; m <= 6; ++m) {
            for (const int phone : m == 6 ? QList<int>{0, 6, 8} : QList<int>{0}) {
                for (const QString& group : m == 5 ? QStringList{"دوستان", ""} : QStringList{""}) {
                    const Statement scan = searchStatement(SearchMode(m), t, phone, group, false);
                    const Statement index = searchStatement(SearchMode(m), t, phone, group, true);
                    if (index.sql.contains(FindTable) || index.sql.contains(StartsTable))
                        ++throughIndex;
                    EXPECT_EQ(ids(index), ids(scan, false)) << "mode " << m << " phone " << phone << " text '"
                                                     << t.toStdString() << "' group '" << group.toStdString() << "'";
                }
            }
        }
    }
    return throughIndex;
}

namespace {

void addGenerated(Search& test, int count, quint32 seed)
{
    const QStringList first = {"علی", "علي", "محمد", "زهرا", "ژاله", "كاوه", "پروین", "علی\u200Cرضا", "Ali", "SARA",
                               "o'neil", "نیما", "  مریم", "100%", "a_b", "یاسر "};
    const QStringList last = {"کریمی", "كريمي", "محمدی", "پور\u200Cمحمد", "حسینی", "Karimi", "نیک\u200Cنام", "رضایی",
                              "", "O\"Brien", "چمنی", "^کاظمی", "*Star"};
    const QStringList companies = {"", "", "", "شرکت پارس ۲", "شركت نفت 2", "بانک ملی", "Pars Co", "گروه ۱۲۳",
                                   "فروشگاه 45%", "دفتر_فنی"};
    const QStringList phones = {"",           "09121234567",     "۰۹۱۲۷۶۵۴۳۲۱",      "021-88776655", "٠٩٣٥١١١٢٢٣٣",
                                "0912 000",   "(۰۲۱) ۶۶۰۰.۱۱۲۲", "0912 123/45 67",   "-"};
    const QStringList groups = {"", "دوستان", "دوستان قدیم", "همکاران", "خانواده"};
    QRandomGenerator r(seed);
    auto pick = [&r](const QStringList& l) { return l[int(r.bounded(quint32(l.size())))]; };
    test.phone().executeScript("BEGIN");
    for (int i = 0; i < count; ++i) {
        QVariantMap c;
        const int kind = int(r.bounded(10u));
        if (kind > 0) {
            c["FName"] = pick(first);
            c["LName"] = pick(last);
        }
        if (kind == 0 || r.bounded(3u) == 0)
            c["Company"] = pick(companies);
        c["Sex"] = r.bounded(2u) ? "زن" : "مرد";
        c["Group"] = pick(groups);
        for (const char* phone : {"Mobile", "H_Tel", "Fax"})
            if (r.bounded(2u))
                c[phone] = pick(phones);
        contactstest::storeContact(test.phone(), c);
    }
    test.phone().executeScript("COMMIT");
}

} // namespace

TEST_F(Search, TheIndexFindsWhatTheScanFinds)
{
    addGenerated(*this, 3000, 18);
    EXPECT_GT(expectIndexFindsWhatTheScanFinds(comparedTexts()), 250) << "most searches go through the index";
}

// The index built for a file made without it: the build tells how far it is,
// and finds what the scan finds; so it does after many saves of every kind,
// with the idle program's merging steps between some of them and none between
// others, and no save ever merged the built pieces.
TEST_F(Search, ABuiltIndexStaysRightThroughManySavesAndItsMerging)
{
    removeSearchIndex(phone());
    addGenerated(*this, 3000, 19);
    const qint64 rows = phone().scalar("SELECT count(*) FROM tbl_Contacts").toLongLong();
    std::vector<BuildProgress> heard;
    ASSERT_TRUE(ensureSearchIndex(phone(), [&](const BuildProgress& p) { heard.push_back(p); }));
    ASSERT_GE(heard.size(), 2u);
    for (size_t i = 1; i < heard.size(); ++i)
        EXPECT_GE(heard[i].permille, heard[i - 1].permille);
    EXPECT_EQ(heard.back().permille, 1000);
    EXPECT_EQ(heard.back().rows, rows);
    EXPECT_EQ(heard.back().rowsDone, rows);

    const QString pieces = QStringLiteral("SELECT level || ':' || start_block || '-' || end_block FROM %1_segdir");
    const QString built = testsupport::joined(folder.phone(), pieces.arg(FindTable));
    phone().executeScript("PRAGMA synchronous = OFF"); // the saves' syncs are not what is tested
    QRandomGenerator r(5);
    const qlonglong top = phone().scalar("SELECT max(ID) FROM tbl_Contacts").toLongLong();
    int merged = 0;
    for (int i = 0; i < 300; ++i) {
        plat::data::Recordset rs;
        rs.open(modMain.Con_Phone, "SELECT * FROM tbl_Contacts WHERE ID = ?", {qlonglong(1 + r.bounded(quint32(top)))});
        if (i % 5 == 0) {
            addContact({{"FName", QStringLiteral("محمد%1").arg(i)}, {"LName", "کرمانی"}, {"Mobile", "09350001111"}});
        } else if (rs.eof()) {
            continue;
        } else if (i % 5 == 1) {
            rs.deleteRow();
        } else {
            rs.setValue("Full_Name", QStringLiteral(" آقاي علی%1 كرماني").arg(i));
            rs.setValue("LName", "كرماني");
            rs.setValue("Company", i % 2 ? QVariant() : QVariant("شرکت ۲"));
            rs.update();
        }
        // Stretches of saves with merging steps after some, and stretches without.
        if ((i / 50) % 2 == 0 && i % 7 == 0 && plat::data::IndexMerging::mergeStep(phone(), searchIndexFeed(), 40))
            ++merged;
    }
    EXPECT_GT(merged, 0);
    const QString settled = testsupport::joined(folder.phone(), pieces.arg(FindTable));
    for (const QString& piece : built.split(u','))
        EXPECT_TRUE(settled.split(u',').contains(piece)) << piece.toStdString();
    expectIndexFindsWhatTheScanFinds(comparedTexts() + QStringList{"کرمان", "علی1", "محمد2", "۰۹۳۵", "شرکت ۲"});
}

// What a long search learnt of the index (how common each piece is, from a
// sample and from the index's answers) is kept for later searches; after the
// rows change it may be wrong, which may cost time but never a row.
TEST_F(Search, WhatALongSearchLearntNeverHidesRowsAddedLater)
{
    const QString text = QStringLiteral("ژاله پورمحمدی نیک‌نام");
    const QString other = QStringLiteral("آقاي علي كريمي");
    for (const QString& t : {text, other}) {
        const Statement before = searchStatement(SearchMode::Letter, t, 0, {}, true);
        ASSERT_TRUE(before.sql.contains(FindTable));
        EXPECT_EQ(ids(before), ids(searchStatement(SearchMode::Letter, t, 0, {}, false), false));
    }
    addGenerated(*this, 400, 7); // rows that hold the pieces apart
    const qlonglong added = addContact({{"FName", "ژاله"}, {"LName", QStringLiteral("پورمحمدی نیک‌نام")}});
    for (const QString& t : {text, other}) {
        const QList<qlonglong> scan = ids(searchStatement(SearchMode::Letter, t, 0, {}, false), false);
        EXPECT_EQ(ids(searchStatement(SearchMode::Letter, t, 0, {}, true)), scan) << t.toStdString();
        if (t == text) {
            EXPECT_EQ(scan, QList<qlonglong>{added});
        }
    }
}

// A search's keys are read a part at a time while the program is idle. Between
// the parts no read of the file stays open (another PC saves at once, without
// waiting), and the rows saved meanwhile, on this connection and another one,
// are listed as the scan lists them, before and after the index took them in.
TEST_F(Search, RowsSavedWhileASearchsKeysAreReadAreListedAndTheirSavesDoNotWait)
{
    addGenerated(*this, 3000, 21);
    // Held by about one row in five: read through the index, a part at a time.
    const QString text = QStringLiteral("محمد");
    const Statement indexed = searchStatement(SearchMode::Letter, text, 0, {}, true);
    ASSERT_TRUE(indexed.sql.contains(FindTable));
    // A letter that nearly every row holds is read by the scan: the index's list
    // of it is long, and reading it whole would hold the file meanwhile.
    EXPECT_TRUE(searchStatement(SearchMode::Letter, QStringLiteral("ا"), 0, {}, true).keys.apart);
    const auto mergeAll = [this] {
        while (plat::data::IndexMerging::mergeStep(phone(), searchIndexFeed(), 40)) {
        }
    };
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merged meanwhile" : "queued");
        mergeAll();
        plat::data::Recordset rs;
        rs.setCursorType(plat::data::CursorType::Keyset);
        rs.open(modMain.Con_Phone, indexed.sql, indexed.params, indexed.keys);
        ASSERT_TRUE(rs.isFetching());

        auto other = plat::data::Database::openSeparate(modMain.Con_Phone);
        testsupport::likeAnotherTool(*other);
        other->setBusyTimeout(0);
        other->executeScript("BEGIN IMMEDIATE; INSERT INTO tbl_Contacts (FName, LName) VALUES ('آرش', 'دیگر'); COMMIT");
        addContact({{"FName", "آزاده"}, {"LName", "همین"}});
        if (merge)
            mergeAll();
        QCoreApplication::processEvents(); // a part read while idle

        QList<qlonglong> listed;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            listed << rs.value("ID").toLongLong();
        const QList<qlonglong> scan = ids(searchStatement(SearchMode::Letter, text, 0, {}, false), false);
        const QSet<qlonglong> a(listed.begin(), listed.end()), b(scan.begin(), scan.end());
        EXPECT_EQ(QSet<qlonglong>(a).subtract(b), QSet<qlonglong>()) << "listed, the scan does not";
        EXPECT_EQ(QSet<qlonglong>(b).subtract(a), QSet<qlonglong>()) << "the scan lists, not the search";
        EXPECT_EQ(listed, scan);
    }
}
