/*
 * Tests that connectionText builds a Jet-style connection text from a file and a password, and
 * that parseConnectionText reads the same two values back from it. Plain values must give the
 * usual text exactly. Awkward values and fifty thousand random ones must survive the round trip. A
 * path must not be able to add an attribute. Broken or foreign texts must be refused with
 * BadConnectionText.
 */
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/db_error.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <random>

#include <gtest/gtest.h>

using namespace plat::data;

TEST(ConnectionText, PlainValuesGiveTheUsualTextByteForByte)
{
    // Nothing in these values needs quoting, so they are written bare and the whole text is
    // compared character for character.
    EXPECT_EQ(connectionText("/opt/rurar/Database/Data/rurar-phone.mdb", "abc123"),
              QString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/rurar/Database/Data/rurar-phone.mdb;"
                      "Jet OLEDB:Database Password=abc123;"));
}

TEST(ConnectionText, RoundTripsAwkwardValues)
{
    // Each pair holds something quoting must protect: ";" separators, both quote marks, "=" signs,
    // blanks at either end that a trimming parser would drop, and an empty password.
    const QList<QPair<QString, QString>> cases = {
        {"/srv/share/a;b.mdb", "pw"},
        {"/srv/\"quoted\" dir/x.mdb", "p;w\"d'"},
        {" /lead and trail ", ""},
        {QString::fromUtf8("/home/کاربر/دفتر تلفن.mdb"), QString::fromUtf8("رمز;عبور")},
        {"/x.mdb", "a=b==c"},
        {"/it's/x.mdb", "'"},
        // Blanks other than the ASCII ones at a value's ends, and a leading "=".
        {QString::fromUtf8("\u00A0/nbsp.mdb\u00A0"), QString::fromUtf8("\u00A0key")},
        {"\f/ff.mdb", "key\v"},
        {QString::fromUtf8("/nel.mdb\u0085"), QString::fromUtf8("\u2003em")},
        {QString::fromUtf8("\u3000/ideographic.mdb"), QString::fromUtf8("key\u3000")},
        {"=/eq.mdb", "=key"},
        {"/x.mdb", "=="},
        {"/x.mdb", " "},
    };
    for (const auto& [file, pw] : cases) {
        const ConnectionInfo info = parseConnectionText(connectionText(file, pw));
        EXPECT_EQ(info.file, file) << connectionText(file, pw).toStdString();
        EXPECT_EQ(info.password, pw) << connectionText(file, pw).toStdString();
    }
}

TEST(ConnectionText, EveryValueSurvivesBuildingAndParsing)
{
    // Random values drawn from the characters that quoting and parsing care
    // about, every kind of Unicode blank, and any other code point.
    const QList<char32_t> special = {u';', u'"', u'\'', u'=', u' ', u'\t', u'\r', u'\n', u'\f', u'\v', 0x85, 0xA0,
                                     0x1680, 0x2000, 0x2003, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
                                     0xFEFF, 0x200C, 0, 0xD800, 0xDC00};
    std::mt19937 rng(20240610);
    auto randomValue = [&](bool nonEmpty) {
        QString v;
        // The file gets 1 to 12 code points, since an empty Data Source is refused below; the
        // password may have none.
        const int len = int(rng() % 12) + (nonEmpty ? 1 : 0);
        for (int i = 0; i < len; ++i) {
            // Half the draws come from the special list and half from the whole code point range.
            // Both can yield lone surrogates, which go in as single unpaired units.
            const char32_t c = rng() % 2 ? special[int(rng() % special.size())] : char32_t(rng() % 0x110000);
            // Only code points above 0xFFFF take a surrogate pair; every other one, a lone
            // surrogate included, is appended as one UTF-16 unit.
            if (QChar::requiresSurrogates(c))
                v += QString::fromUcs4(&c, 1);
            else
                v += QChar(char16_t(c));
        }
        return v;
    };
    for (int i = 0; i < 50000; ++i) {
        const QString file = randomValue(true);
        const QString pw = randomValue(false);
        const QString text = connectionText(file, pw);
        try {
            const ConnectionInfo info = parseConnectionText(text);
            ASSERT_EQ(info.file, file) << text.toStdString();
            ASSERT_EQ(info.password, pw) << text.toStdString();
        } catch (const DbError& e) {
            // A refusal is a failure as well: every text that connectionText builds must parse.
            FAIL() << "refused " << text.toStdString() << ": " << e.message().toStdString();
        }
    }
}

TEST(ConnectionText, APathCannotInjectAnotherAttribute)
{
    // Joined by hand, a path with ";" would bring its own password; built, it cannot.
    const QString evil = "/srv/x.mdb;Jet OLEDB:Database Password=guess";
    // The built text quotes the path, so its ";" and the password after it stay part of the file
    // name.
    const ConnectionInfo info = parseConnectionText(connectionText(evil, "real"));
    EXPECT_EQ(info.file, evil);
    EXPECT_EQ(info.password, "real");

    // And the hand-joined text is refused, not read with the injected value.
    const QString joined = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + evil + ";Jet OLEDB:Database Password=real;";
    // Joined by hand, the text names the password attribute twice, and the parser must refuse it
    // rather than pick one.
    try {
        parseConnectionText(joined);
        FAIL() << "a repeated attribute was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::BadConnectionText);
        // The error message must echo neither password.
        EXPECT_FALSE(e.message().contains("guess"));
        EXPECT_FALSE(e.message().contains("real"));
    }
}

TEST(ConnectionText, ParsesQuotingAndRefusesBrokenTexts)
{
    // Keys match whatever their case, and spaces around "=" and ";" are dropped. Single quotes
    // keep the ";" inside a value, and a doubled double quote inside double quotes stands for one.
    const ConnectionInfo q = parseConnectionText(
        "provider = microsoft.jet.oledb.4.0 ; DATA SOURCE = 'C:\\a;b.mdb' ; Jet OLEDB:Database Password=\"x\"\"y\";");
    EXPECT_EQ(q.file, "C:\\a;b.mdb");
    EXPECT_EQ(q.password, "x\"y");
    EXPECT_EQ(parseConnectionText("Data Source=/a.mdb").password, "");

    // The texts, in order: empty, no Data Source, an empty Data Source, another provider, an
    // unknown attribute, an unclosed quote, text after a closing quote, a repeated attribute, and
    // a key with no value.
    const QStringList bad = {
        "",
        "Provider=Microsoft.Jet.OLEDB.4.0;",
        "Data Source=;",
        "Provider=SQLOLEDB;Data Source=/a.mdb;",
        "Data Source=/a.mdb;Extended Properties=x;",
        "Data Source=\"/a.mdb;",
        "Data Source=\"/a\"b.mdb;",
        "Data Source=/a.mdb;Data Source=/b.mdb;",
        "Data Source",
    };
    for (const QString& t : bad) {
        try {
            parseConnectionText(t);
            ADD_FAILURE() << "accepted: " << t.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::BadConnectionText) << t.toStdString();
        }
    }
}
