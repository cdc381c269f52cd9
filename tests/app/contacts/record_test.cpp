// The derived columns of a contact, the sex words and the birth date the
// editors show.
#include "app/contacts/contact_record.h"
#include "app/contacts/contact_texts.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using namespace contacts;
namespace texts = contacts::texts;

namespace {

// A marker compared by value with each expected entry: an entry equal to it means the column must
// be missing from the derived map, not written with some value.
const QVariant kAbsent = QVariant(QStringLiteral("<not written>"));

// Runs derivedFields with a reader that looks each current column up in row, so a column the row
// lacks reads as an invalid QVariant; the pairs are flattened into one map, where a repeated field
// keeps its last value.
QVariantMap derive(const EditorValues& v, const QVariantMap& row = {})
{
    QVariantMap out;
    for (const auto& [f, value] : derivedFields(v, [&](const QString& c) { return row.value(c); }))
        out.insert(f, value);
    return out;
}

// Every case starts as a man with a display width of 7 and the empty birth date, so a case only
// changes what it is about.
EditorValues values(QString first, QString last, QString company, Sex sex = Sex::Man, int width = 7)
{
    EditorValues v;
    v.first = first;
    v.last = last;
    v.company = company;
    v.sex = sex;
    v.sexWidth = width;
    v.birthDate = texts::EmptyDate;
    return v;
}

} // namespace

TEST(DerivedFields, NamesTitlesAndBlanks)
{
    struct Case {
        const char* what;
        EditorValues in;
        QVariantMap expected; // kAbsent: the column keeps what it holds
    };
    const QString ali = QStringLiteral("علی"), rezaei = QStringLiteral("رضایی"), co = QStringLiteral("شرکت نفت");
    // Traced for the first case: Full_Name is a blank, TitleMan, the first name, a blank and the
    // last name; Full_Search drops the leading blank and the title, and the V_ columns are the
    // value after one blank.
    const Case cases[] = {
        {"both names, a man",
         values(ali, rezaei, co),
         {{"Full_Name", " " + texts::TitleMan + ali + " " + rezaei},
          {"Full_Search", ali + " " + rezaei},
          {"QFull_Name", " " + ali + " " + rezaei},
          {"V_FName", " " + ali},
          {"V_LName", " " + rezaei},
          {"V_Company", " " + co}}},
        {"a woman", values(ali, rezaei, "", Sex::Woman), {{"Full_Name", " " + texts::TitleWoman + ali + " " + rezaei}}},
        {"the other sex has no title: Full_Name equals QFull_Name",
         values(ali, rezaei, "", Sex::Other),
         {{"Full_Name", " " + ali + " " + rezaei}, {"QFull_Name", " " + ali + " " + rezaei}}},
        {"only an organisation, a man",
         values("", "", co),
         {{"Full_Name", " " + texts::TitleMan + " "},
          {"Full_Search", kAbsent},
          {"QFull_Name", kAbsent},
          {"V_FName", " "},
          {"V_LName", " "}}},
        {"only an organisation, the other sex", values("", "", co, Sex::Other), {{"Full_Name", "  "}}},
        {"first name only",
         values(ali, "", ""),
         {{"Full_Search", ali + " "}, {"QFull_Name", " " + ali + " "}}},
        {"last name only: Full_Search begins with a blank",
         values("", rezaei, ""),
         {{"Full_Search", " " + rezaei}, {"QFull_Name", "  " + rezaei}}},
        {"blanks count as a name",
         values("  ", "", ""),
         {{"Full_Search", "   "}, {"V_FName", "   "}, {"Full_Name", " " + texts::TitleMan + "   "}}},
        {"nothing typed", values("", "", ""), {{"V_Company", " "}, {"Full_Search", kAbsent}}},
    };
    for (const Case& c : cases) {
        // An empty row is passed, so phone copies and other values read from the row play no part
        // here.
        const QVariantMap got = derive(c.in);
        // Only the columns a case lists are checked; any other column the derivation writes is not
        // checked.
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
            if (it.value() == kAbsent)
                EXPECT_FALSE(got.contains(it.key())) << c.what << ": " << it.key().toStdString();
            else
                EXPECT_EQ(got.value(it.key()), it.value()) << c.what << ": " << it.key().toStdString();
        }
    }
}

TEST(DerivedFields, SexWordsAndDisplayWidths)
{
    struct Case {
        Sex sex;
        int width;
        QString word;
        QString display;
    };
    // The width picks the six- or seven-character display word, while the stored Sex word is the
    // same for both widths.
    const Case cases[] = {
        {Sex::Man, 7, texts::SexMan, texts::VSexMan7},     {Sex::Woman, 7, texts::SexWoman, texts::VSexWoman7},
        {Sex::Other, 7, texts::SexOther, texts::VSexOther7}, {Sex::Man, 6, texts::SexMan, texts::VSexMan6},
        {Sex::Woman, 6, texts::SexWoman, texts::VSexWoman6}, {Sex::Other, 6, texts::SexOther, texts::VSexOther6},
    };
    for (const Case& c : cases) {
        const QVariantMap got = derive(values("a", "b", "", c.sex, c.width));
        EXPECT_EQ(got.value("Sex").toString(), c.word);
        EXPECT_EQ(got.value("V_Sex").toString(), c.display);
        // The displayed sex is padded or cut to exactly the width asked for, here 7 or 6
        // characters.
        EXPECT_EQ(got.value("V_Sex").toString().size(), c.width);
    }
    // A stored sex that is none of the three words counts as a man.
    EXPECT_EQ(sexOf(QVariant()), Sex::Man);
    EXPECT_EQ(sexOf(QStringLiteral("x")), Sex::Man);
    EXPECT_EQ(sexOf(texts::SexWoman), Sex::Woman);
    EXPECT_EQ(sexOf(texts::SexOther), Sex::Other);
}

TEST(DerivedFields, PhoneCopiesGroupDateAndPicture)
{
    EditorValues v = values("a", "b", "");
    v.group = texts::NoGroup;
    v.birthDate = QStringLiteral("1370/__/__");
    // Mobile holds an empty string and so becomes a single blank; H_Tel1, W_Tel and W_Tel1 are not
    // in the row at all.
    const QVariantMap row{{"H_Tel", "021-88"}, {"Mobile", ""}, {"Mobile1", "0912"}};
    QVariantMap got = derive(v, row);
    EXPECT_EQ(got.value("V_H_Tel"), QVariant(" 021-88"));
    EXPECT_EQ(got.value("V_Mobile"), QVariant(" "));
    EXPECT_EQ(got.value("V_Mobile1"), QVariant(" 0912"));
    // Columns missing from the row are still written, with an invalid value, which differs from
    // leaving them out of the map.
    for (const char* none : {"V_H_Tel1", "V_W_Tel", "V_W_Tel1"}) {
        ASSERT_TRUE(got.contains(none));
        EXPECT_FALSE(got.value(none).isValid()) << none;
    }
    EXPECT_EQ(got.value("Group").toString(), texts::NoGroup);
    EXPECT_EQ(got.value("V_Group").toString(), " " + texts::NoGroup);
    EXPECT_EQ(got.value("T_Tavalod").toString(), "1370/__/__");
    // With no picture path set, Picture is not written, so the column keeps what it holds.
    EXPECT_FALSE(got.contains("Picture"));

    v.picture = "/home/u/p.jpg";
    // A cleared group still writes Group as an empty text and V_Group as one blank.
    v.group.clear();
    got = derive(v, row);
    EXPECT_EQ(got.value("Picture").toString(), "/home/u/p.jpg");
    EXPECT_EQ(got.value("Group").toString(), "");
    EXPECT_EQ(got.value("V_Group").toString(), " ");
}

TEST(DerivedFields, BirthDateShownInTheBox)
{
    // A four-digit year with a two-digit or underscored month and day is shown as stored; empty,
    // all underscores, no slashes, a one-digit month, a trailing blank or letters all show
    // EmptyDate.
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(), texts::EmptyDate},
        {QString(""), texts::EmptyDate},
        {QString("1402/05/17"), "1402/05/17"},
        {QString("1370/__/__"), "1370/__/__"},
        {QString("____/__/__"), texts::EmptyDate},
        {QString("14020517"), texts::EmptyDate},
        {QString("1402/5/17"), texts::EmptyDate},
        {QString("1402/05/17 "), texts::EmptyDate},
        {QString("abcd/ef/gh"), texts::EmptyDate},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(birthDateForBox(stored), shown) << stored.toString().toStdString();
}
