/*
 * Tests the two stored password forms: the scrambled form made by Encode_Text and read by
 * Decode_Text, and the salted PBKDF2-SHA256 text made by Make_Password_Hash. Verify_Password must
 * accept both forms. The local helpers rebuild pieces of the scrambled form from the
 * PasswordScramble constants, so tests can feed Decode_Text exact valid groups or crafted
 * malformed ones. hashWith builds hash texts with chosen parameters through OpenSSL, independent
 * of Make_Password_Hash.
 */
#include "app/modSecurity.h"

#include "platform/core/cp1256.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

// One group of the scrambled form holding the six-digit number w.
QString group(qint64 w)
{
    QString digits;
    // Writes w in base Base, most significant digit first, each digit shifted by DigitOffset; the
    // do-while gives w = 0 one digit. The digit count is put in front.
    do {
        digits.prepend(QChar(char16_t(PasswordScramble::DigitOffset + w % PasswordScramble::Base)));
        w /= PasswordScramble::Base;
    } while (w > 0);
    return QString::number(digits.size()) + digits;
}

// w for character code c and factor k, as the scrambled form builds it.
qint64 wordFor(int c, int k)
{
    // For c = 'x' and k = 25, p is 25 times (256 - 120 + Addend).
    const int p = (256 - c + PasswordScramble::Addend) * k;
    // p's hundreds go in the top digits, k in the middle two and p's last two digits at the
    // bottom. For example, p 1000 and k 30 give 10*10000 + 3000 + 0 = 103000.
    return qint64(p / 100) * 10000 + k * 100 + p % 100;
}

bool isPrintableAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 33 || c.unicode() > 126)
            return false;
    return true;
}

QString hashWith(const QString& password, const QByteArray& salt, int iterations, int keyBytes)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray key(keyBytes, Qt::Uninitialized);
    PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                      int(salt.size()), iterations, EVP_sha256(), keyBytes, reinterpret_cast<unsigned char*>(key.data()));
    // Unpadded standard Base64 for salt and key, in a $-separated text of method, iterations, salt
    // and key.
    const auto opt = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;
    return "$pbkdf2-sha256$" + QString::number(iterations) + "$" + QString::fromLatin1(salt.toBase64(opt)) + "$"
           + QString::fromLatin1(key.toBase64(opt));
}

} // namespace

TEST(ScrambledPasswordForm, EncodeDecodeRoundTrips)
{
    QByteArray allCodes;
    for (int b = 0; b < 256; ++b)
        allCodes.append(char(b));
    const QString texts[] = {
        "",
        "a",
        "Secret 12",
        " ",                                        // the blank, code 32
        QString(QChar(0x06D2)),                     // code 255: p at its smallest
        QString::fromUtf8("\u067E\u0686\u0698\u06AF\u06A9"), // Persian letters of codes 128..255
        QString::fromUtf8("\u0639\u0644\u064A \u0631\u0636\u0627\u064A\u064A"),
        plat::fromCp1256(allCodes),                 // every code, control characters too
    };
    for (const QString& text : texts) {
        const QString stored = Encode_Text(text);
        // A non-empty value starts with the digit count of its first group.
        EXPECT_TRUE(isPrintableAscii(stored)) << stored.toStdString();
        if (!text.isEmpty()) {
            EXPECT_TRUE(stored[0].isDigit());
        }
        const auto back = Decode_Text(stored);
        ASSERT_TRUE(back) << stored.toStdString();
        EXPECT_EQ(*back, text);
        EXPECT_TRUE(Verify_Password(text, stored));
    }
    EXPECT_EQ(Encode_Text(""), "");
    // Encoding and decoding leave no override cursor set.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ScrambledPasswordForm, EachEncodingDrawsNewFactorsAndAllVerify)
{
    const QString password = "Persian1234";
    const QString a = Encode_Text(password), b = Encode_Text(password);
    // Each encoding draws new factors, so the same password gives different stored values.
    EXPECT_NE(a, b);
    EXPECT_TRUE(Verify_Password(password, a));
    EXPECT_TRUE(Verify_Password(password, b));

    // Every factor of the range gives a group that decodes, for the extreme codes.
    for (int k = PasswordScramble::FactorLow; k <= PasswordScramble::FactorHigh; ++k)
        for (int c : {0, 32, 63, 128, 255}) {
            const auto back = Decode_Text(group(wordFor(c, k)));
            ASSERT_TRUE(back) << k << " " << c;
            // The decoded character is mapped back to Windows-1256 to compare its code byte.
            EXPECT_EQ(plat::toCp1256(*back), QByteArray(1, char(c)));
        }
}

TEST(ScrambledPasswordForm, CharactersOutsideWindows1256AreWrittenAsQuestionMarks)
{
    const auto back = Decode_Text(Encode_Text(QString::fromUtf8("a\u06CC\U0001F600")));
    ASSERT_TRUE(back);
    // Both characters outside Windows-1256 come back as question marks.
    EXPECT_EQ(*back, "a??");
}

TEST(ScrambledPasswordForm, MalformedValuesAreRefusedWithoutOverflow)
{
    const QString good = group(wordFor('x', 25));
    // A count of 9 followed by nine copies of the highest digit gives a value far past int range;
    // decoding must refuse it rather than overflow.
    const QString z9 = "9" + QString(9, QChar(char16_t(PasswordScramble::DigitOffset + PasswordScramble::Base - 1)));
    struct Case {
        QString stored;
        const char* why;
    };
    const Case cases[] = {
        {"0", "count digit 0"},
        {"0" + good, "count digit 0 before a good group"},
        {"x", "count not a digit"},
        {QString::fromUtf8("\u06F1") + good.mid(1), "Persian digit as count"},
        {"-1a", "sign as count"},
        {"1", "group past the end"},
        {good.left(good.size() - 1), "group cut short"},
        {good + "6", "second group past the end"},
        {"1" + QString(QChar(char16_t(PasswordScramble::DigitOffset - 1))), "digit below the range"},
        {"1" + QString(QChar(char16_t(PasswordScramble::DigitOffset + PasswordScramble::Base))), "digit above the range"},
        {good.left(2) + QChar(0x0628) + good.mid(3), "non-ASCII digit"},
        {group(99999), "w of five digits"},
        {group(1000000), "w of seven digits"},
        {z9, "nine top digits: far beyond an int"},
        {z9 + z9 + z9, "several of them"},
        {group(120034), "factor k = 0"},
        {group(103000), "c above 255 (p 1000, k 30)"},
        {group(991099), "c below 0 (p 9999, k 10)"},
        {good + " ", "trailing blank"},
        {good + good + "x", "trailing letter"},
    };
    for (const Case& c : cases) {
        // Each malformed value is refused by Decode_Text and verifies neither the empty password
        // nor a non-empty one.
        EXPECT_FALSE(Decode_Text(c.stored)) << c.why;
        EXPECT_FALSE(Verify_Password("", c.stored)) << c.why;
        EXPECT_FALSE(Verify_Password("x", c.stored)) << c.why;
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ScrambledPasswordForm, EmptyOrMissingStoredValueVerifiesOnlyTheEmptyPassword)
{
    // An empty and a null stored value are treated alike.
    EXPECT_TRUE(Verify_Password("", ""));
    EXPECT_TRUE(Verify_Password("", QString()));
    EXPECT_FALSE(Verify_Password(" ", ""));
    EXPECT_FALSE(Verify_Password("a", QString()));
}

TEST(ScrambledPasswordForm, ComparisonIsExactButForPersianYehAndDigits)
{
    // Stored in Windows-1256: Arabic yeh and ASCII digits.
    const QString stored = Encode_Text(QString::fromUtf8("\u0639\u0644\u064APass12"));
    EXPECT_TRUE(Verify_Password(QString::fromUtf8("\u0639\u0644\u064APass12"), stored));
    // Yeh and digit variants match, while the case change and the extra blank below do not.
    EXPECT_TRUE(Verify_Password(QString::fromUtf8("\u0639\u0644\u06CCPass\u06F1\u06F2"), stored));
    EXPECT_FALSE(Verify_Password(QString::fromUtf8("\u0639\u0644\u06CCpass\u06F1\u06F2"), stored));
    EXPECT_FALSE(Verify_Password(QString::fromUtf8("\u0639\u0644\u06CCPass\u06F1\u06F3"), stored));
    EXPECT_FALSE(Verify_Password(QString::fromUtf8("\u0639\u0644\u064APass12 "), stored));
}

TEST(PasswordHash, NewHashesVerifyTheirPasswordOnly)
{
    const QString persian = QString::fromUtf8("\u0631\u0645\u0632 \u06CC\u06A9\u06F1");
    const QString h1 = Make_Password_Hash(persian);
    const QString h2 = Make_Password_Hash(persian);
    EXPECT_NE(h1, h2); // new salt each time
    for (const QString& h : {h1, h2}) {
        // New hashes use 600000 iterations, fit 255 characters and are printable ASCII.
        EXPECT_TRUE(h.startsWith("$pbkdf2-sha256$600000$"));
        EXPECT_LE(h.size(), 255);
        EXPECT_TRUE(isPrintableAscii(h));
        EXPECT_TRUE(Verify_Password(persian, h));
    }
    // The hash form takes the typed text as it is: no folding there.
    EXPECT_FALSE(Verify_Password(QString::fromUtf8("\u0631\u0645\u0632 \u064A\u06A9\u06F1"), h1));

    const QString h = Make_Password_Hash("Secret");
    EXPECT_TRUE(Verify_Password("Secret", h));
    EXPECT_FALSE(Verify_Password("secret", h));
    EXPECT_FALSE(Verify_Password("Secret ", h));
    EXPECT_FALSE(Verify_Password("", h));
    // A hash is never read as a scrambled value.
    EXPECT_FALSE(Decode_Text(h));

    // An empty password can also be hashed and verified.
    EXPECT_TRUE(Verify_Password("", Make_Password_Hash("")));
}

TEST(PasswordHash, VerifierReadsMethodAndParametersFromTheStoredText)
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff0011");
    EXPECT_TRUE(Verify_Password("pw", hashWith("pw", salt, 1000, 32)));
    // One iteration and a 20-byte key still verify, so both are read from the text, not assumed.
    EXPECT_TRUE(Verify_Password("pw", hashWith("pw", salt, 1, 20)));
    EXPECT_FALSE(Verify_Password("pw2", hashWith("pw", salt, 1000, 32)));
}

TEST(PasswordHash, MalformedHashValuesVerifyNothing)
{
    const QByteArray salt(16, 'S');
    const QString good = hashWith("pw", salt, 1000, 32);
    ASSERT_TRUE(Verify_Password("pw", good));
    const QStringList parts = good.split('$');
    // Splitting on $ gives an empty first part, then method, iterations, salt and key.
    const QString saltB64 = parts[3], keyB64 = parts[4];
    const QString cases[] = {
        "$",
        "$pbkdf2-sha256$",
        "$pbkdf2-sha256$1000$" + saltB64,
        "$pbkdf2-sha1$1000$" + saltB64 + "$" + keyB64,
        "$PBKDF2-SHA256$1000$" + saltB64 + "$" + keyB64,
        "$pbkdf2-sha256$0$" + saltB64 + "$" + keyB64,
        "$pbkdf2-sha256$-5$" + saltB64 + "$" + keyB64,
        "$pbkdf2-sha256$+1000$" + saltB64 + "$" + keyB64,
        "$pbkdf2-sha256$1e3$" + saltB64 + "$" + keyB64,
        "$pbkdf2-sha256$99999999999999999999$" + saltB64 + "$" + keyB64,
        "$pbkdf2-sha256$999999999$" + saltB64 + "$" + keyB64, // beyond the cap: refused at once
        "$pbkdf2-sha256$1000$$" + keyB64,
        "$pbkdf2-sha256$1000$" + saltB64 + "$",
        "$pbkdf2-sha256$1000$" + saltB64.left(10) + "$" + keyB64, // salt too short
        "$pbkdf2-sha256$1000$" + saltB64 + "!$" + keyB64,
        "$pbkdf2-sha256$1000$" + saltB64 + "$" + keyB64 + "$",
        "$pbkdf2-sha256$1000$" + saltB64 + "$" + keyB64.left(20),  // key of 15 bytes
        "$pbkdf2-sha256$1000$" + saltB64 + "$" + keyB64 + "AAAA", // key longer than derived
    };
    for (const QString& stored : cases)
        EXPECT_FALSE(Verify_Password("pw", stored)) << stored.toStdString();
}
