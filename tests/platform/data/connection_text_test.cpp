/*
 * These tests cover building and parsing the connection text. connectionText quotes the file and
 * password so that parseConnectionText gives both back unchanged. The parser ignores case and the
 * blanks around keys, accepts quoted values, and throws DbError of kind BadConnectionText for text
 * it refuses. Its messages do not repeat the values.
 */
#include "platform/data/connection_text.h"
#include "platform/data/db_error.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <gtest/gtest.h>

using namespace plat::data;

TEST(ConnectionText, PlainValuesGiveTheUsualTextByteForByte)
{
    EXPECT_EQ(connectionText("/opt/rurar/Database/Data/rurar-phone.mdb", "abc123"),
              QString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/rurar/Database/Data/rurar-phone.mdb;"
                      "Jet OLEDB:Database Password=abc123;"));
}

TEST(ConnectionText, RoundTripsAwkwardValues)
{
    // The cases cover semicolons, both kinds of quote, blanks at the start and end, an empty
    // password, non-Latin text and equals signs.
    const QList<QPair<QString, QString>> cases = {
        {"/srv/share/a;b.mdb", "pw"},
        {"/srv/\"quoted\" dir/x.mdb", "p;w\"d'"},
        {" /lead and trail ", ""},
        {QString::fromUtf8("/home/کاربر/دفتر تلفن.mdb"), QString::fromUtf8("رمز;عبور")},
        {"/x.mdb", "a=b==c"},
        {"/it's/x.mdb", "'"},
    };
    for (const auto& [file, pw] : cases) {
        const ConnectionInfo info = parseConnectionText(connectionText(file, pw));
        EXPECT_EQ(info.file, file);
        EXPECT_EQ(info.password, pw);
    }
}

TEST(ConnectionText, APathCannotInjectAnotherAttribute)
{
    // Joined by hand, a path with ";" would bring its own password; built, it cannot.
    const QString evil = "/srv/x.mdb;Jet OLEDB:Database Password=guess";
    // The built text quotes the path, so the ";" and the password attribute it contains stay part
    // of the file name.
    const ConnectionInfo info = parseConnectionText(connectionText(evil, "real"));
    EXPECT_EQ(info.file, evil);
    EXPECT_EQ(info.password, "real");

    // And the hand-joined text is refused, not read with the injected value.
    const QString joined = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + evil + ";Jet OLEDB:Database Password=real;";
    // Parsing the hand-joined text meets Data Source and then a second password attribute, and it
    // must throw instead of picking either value.
    try {
        parseConnectionText(joined);
        FAIL() << "a repeated attribute was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::BadConnectionText);
        EXPECT_FALSE(e.message().contains("guess"));
        EXPECT_FALSE(e.message().contains("real"));
    }
}

TEST(ConnectionText, ParsesQuotingAndRefusesBrokenTexts)
{
    // Keys match without regard to case and blanks. A single-quoted value may hold ";", and a
    // doubled double quote inside double quotes stands for one quote character.
    const ConnectionInfo q = parseConnectionText(
        "provider = microsoft.jet.oledb.4.0 ; DATA SOURCE = 'C:\\a;b.mdb' ; Jet OLEDB:Database Password=\"x\"\"y\";");
    EXPECT_EQ(q.file, "C:\\a;b.mdb");
    EXPECT_EQ(q.password, "x\"y");
    // Leaving out the password attribute gives an empty password, not an error.
    EXPECT_EQ(parseConnectionText("Data Source=/a.mdb").password, "");

    // The refused texts are: empty, no Data Source, an empty Data Source, another provider, an
    // unknown attribute, an unclosed quote, text after a closing quote, a repeated attribute, and
    // a key without "=".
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
