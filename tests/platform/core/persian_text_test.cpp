// The spellings of Persian text that keyboards and code pages mix up.
#include "platform/core/persian_text.h"

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>

TEST(PersianText, DigitsAndTheCodePagesSpelling)
{
    struct Case {
        const char* in;
        const char* digits;     // asciiDigits
        const char* cp1256;     // cp1256Spelling
        const char* keepIndic;  // cp1256Spelling, Arabic-Indic digits kept
    };
    const Case cases[] = {
        {"۱۴۰۲/۰۵/۱۷", "1402/05/17", "1402/05/17", "1402/05/17"},
        {"٠١٢٣٤٥٦٧٨٩", "0123456789", "0123456789", "٠١٢٣٤٥٦٧٨٩"},
        {"سیب", "سیب", "سيب", "سيب"},          // Persian yeh becomes Arabic yeh for the code page
        {"كاف ي", "كاف ي", "كاف ي", "كاف ي"},  // Arabic kaf and yeh stay
        {"abc 12", "abc 12", "abc 12", "abc 12"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(plat::asciiDigits(in), QString::fromUtf8(c.digits)) << c.in;
        EXPECT_EQ(plat::cp1256Spelling(in), QString::fromUtf8(c.cp1256)) << c.in;
        EXPECT_EQ(plat::cp1256Spelling(in, plat::IndicDigits::Keep), QString::fromUtf8(c.keepIndic)) << c.in;
    }
}

TEST(PersianText, WhatReadsLeftToRight)
{
    const struct {
        const char* text;
        bool rightToLeft;
    } cases[] = {
        {"0912 123-4567", false}, {"1402/05/17 10:30", false}, {"ali@example.ir", false}, {"IBM", false},
        {"", false},              {"علی", true},               {"IBM ایران", true},      {"۱۲۳", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::hasRightToLeftLetters(QString::fromUtf8(c.text)), c.rightToLeft) << c.text;
    EXPECT_EQ(plat::isolatedLeftToRight("0912 123"), QString::fromUtf8("\u20660912 123\u2069"));
}

// Drawn stored text: numbers and Latin words inside Persian text keep their typed order.
TEST(PersianText, NumbersAndLatinWordsKeepTheirTypedOrder)
{
    const QString lri = QString(QChar(0x2066)), pdi = QString(QChar(0x2069));
    // isolated, its blanks non-breaking
    const auto iso = [&](const char* s) { return lri + QString::fromUtf8(s).replace(u' ', QChar::Nbsp) + pdi; };
    const struct {
        QString in, shown;
    } cases[] = {
        {QString::fromUtf8("تماس با 0912 123-4567"), QString::fromUtf8("تماس با ") + iso("0912 123-4567")},
        {QString::fromUtf8("شماره +98 21 8877 6655 است"), QString::fromUtf8("شماره ") + iso("+98 21 8877 6655") + QString::fromUtf8(" است")},
        // a Latin name beside a number is one run; a full stop at its end stays with the sentence
        {QString::fromUtf8("جلسه با Pars Oil Co. فردا"), QString::fromUtf8("جلسه با ") + iso("Pars Oil Co") + QString::fromUtf8(". فردا")},
        {QString::fromUtf8("از 0912 - 0935 یا 021/66"), QString::fromUtf8("از ") + iso("0912 - 0935") + QString::fromUtf8(" یا ") + iso("021/66")},
        // brackets belong to the number; a Persian word between numbers parts them
        {QString::fromUtf8("دفتر (021) 6600 1122"), QString::fromUtf8("دفتر ") + iso("(021) 6600 1122")},
        {QString::fromUtf8("0912 و 0935"), iso("0912") + QString::fromUtf8(" و ") + iso("0935")},
        // Persian comma and a line break end a run; Persian digits are numbers too
        {QString::fromUtf8("۰۹۱۲ ۱۲۳، سلام\n12 34 خط"), iso("۰۹۱۲ ۱۲۳") + QString::fromUtf8("، سلام\n") + iso("12 34") + QString::fromUtf8(" خط")},
        {QString::fromUtf8("ایمیل:ali@example.ir"), QString::fromUtf8("ایمیل:") + iso("ali@example.ir")},
        // without Persian letters, nothing to order, or already ordered: as it is
        {QString::fromUtf8("+98 912 765"), QString::fromUtf8("+98 912 765")},
        {QString::fromUtf8("سلام - خداحافظ"), QString::fromUtf8("سلام - خداحافظ")},
        {QString::fromUtf8("--"), QString::fromUtf8("--")},
        // a Latin sentence still wraps at its blanks; a long number never does
        {QString::fromUtf8("پیام: please call the office before noon tomorrow"),
         QString::fromUtf8("پیام: ") + lri + "please call the office before noon tomorrow" + pdi},
        {QString::fromUtf8("شماره‌ها 0912 123 4567 - 0935 765 4321 - 021 8877 6655"),
         QString::fromUtf8("شماره‌ها ") + iso("0912 123 4567 - 0935 765 4321 - 021 8877 6655")},
        {QString::fromUtf8("با ") + lri + "0912 1" + pdi, QString::fromUtf8("با ") + lri + "0912 1" + pdi},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::inTypedOrder(c.in), c.shown) << c.in.toStdString();
}

namespace {

// A line of drawn text as it stands on the screen in a right-to-left paragraph
// (a Persian label, box or pop-up), read from left to right: each character at
// the place the layout gives it, a bracket in a right-to-left run as its mirror
// image, direction marks left out, non-breaking blanks as blanks, and each
// Persian word's letters put back in their typed order so the case reads.
QString seenRightToLeft(const QString& line)
{
    QTextLayout layout(line, QFont(QStringLiteral("Noto Sans Arabic"), 11));
    QTextOption o;
    o.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(o);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    l.setLineWidth(100000);
    layout.endLayout();
    QList<std::pair<double, QChar>> drawn;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2069)
            continue;
        for (const QGlyphRun& run : l.glyphRuns(i, 1)) {
            if (run.positions().isEmpty())
                continue;
            const QChar face = run.isRightToLeft() ? c.mirroredChar() : c;
            drawn.append({run.positions().front().x(), face == QChar::Nbsp ? QChar(u' ') : face});
            break;
        }
    }
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString out;
    for (const auto& d : drawn)
        out += d.second;
    // Persian words back in their typed order.
    for (qsizetype i = 0; i < out.size();) {
        if (!out[i].isLetter() || out[i].direction() != QChar::DirAL) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < out.size() && out[j].isLetter() && out[j].direction() == QChar::DirAL)
            ++j;
        std::reverse(out.begin() + i, out.begin() + j);
        i = j;
    }
    return out;
}

} // namespace

// Brackets around blanks, colons and Latin lines: as each text shows when drawn
// in a right-to-left paragraph, line by line; a text without Persian letters
// stays as typed (it takes its direction from itself).
TEST(PersianText, BracketsColonsAndLatinLinesShowInTypedOrder)
{
    const QString latinLine = "Line 01: call 0912 123 4567 or (021) 6600 1122 before noon.";
    const struct {
        QString stored;
        QStringList seen; // each line, left to right on the screen
    } cases[] = {
        {"جلسه (Tehran HQ) 12", {"(Tehran HQ) 12 جلسه"}},
        {"اتاق (Room B) 4", {"(Room B) 4 اتاق"}},
        {"تیم (Sales Team) 3", {"(Sales Team) 3 تیم"}},
        {"تیم (IT) 2", {"(IT) 2 تیم"}},
        {"تلفن +98 (21) 8877", {"+98 (21) 8877 تلفن"}},
        {"تماس 0912 123-4567", {"0912 123-4567 تماس"}},
        {"واحد 7B، کوچه 5/2", {"5/2 کوچه ،7B واحد"}},
        {"یادداشت Note: 10:30", {"Note: 10:30 یادداشت"}},
        {"پیام: " + latinLine, {"." + latinLine.chopped(1) + " :پیام"}},
        {latinLine + "\nدرود دوستان", {latinLine, "دوستان درود"}},
        {"درود دوستان\n" + latinLine, {"دوستان درود", latinLine}},
    };
    for (const auto& c : cases) {
        const QString shown = plat::inTypedOrder(c.stored);
        const QStringList lines = shown.split(u'\n');
        ASSERT_EQ(lines.size(), c.seen.size()) << c.stored.toStdString();
        for (qsizetype k = 0; k < lines.size(); ++k)
            EXPECT_EQ(seenRightToLeft(lines[k]).toStdString(), c.seen[k].toStdString()) << c.stored.toStdString();
    }
    for (const QString& typed : {QStringLiteral("+98 (21) 8877"), QStringLiteral("0912 123-4567"), QStringLiteral("Note: 10:30"), latinLine})
        EXPECT_EQ(plat::inTypedOrder(typed), typed);

    // A Latin sentence still wraps between its words, never inside a number.
    const QString sentence = plat::inTypedOrder(latinLine + "\nسلام");
    for (const char* number : {"0912 123 4567", "(021) 6600 1122"})
        EXPECT_TRUE(sentence.contains(QString(number).replace(u' ', QChar::Nbsp))) << number;
    EXPECT_TRUE(sentence.contains("call 0912") && sentence.contains("before noon."));
}
