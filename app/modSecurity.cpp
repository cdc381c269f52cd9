/*
 * Stores and checks passwords in two forms: a PBKDF2-SHA256 hash string made by
 * Make_Password_Hash, and a reversible scrambled text made by Encode_Text and read back by
 * Decode_Text. Verify_Password chooses the check by the stored value's leading marker. Scrambling
 * writes each character's Windows-1256 code as a count character followed by that many digit
 * characters. Both scrambling directions show a busy pointer while they run.
 */
#include "app/modSecurity.h"

#include "platform/core/cp1256.h"
#include "platform/core/persian_text.h"
#include "platform/core/random.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

// The busy pointer while a password is scrambled or unscrambled; put back on
// every way out.
class BusyPointer {
public:
    BusyPointer()
    {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        // The cursor is changed only in a GUI application on its main thread. Otherwise both the
        // constructor and the destructor do nothing.
        active_ = app && QThread::currentThread() == app->thread();
        if (active_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyPointer()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool active_ = false;
};

using namespace PasswordScramble;

// A decoded group must come to exactly six decimal digits.
constexpr qint64 SixDigitsLow = 100000;
constexpr qint64 SixDigitsHigh = 999999;

// What Windows-1256 makes of a typed Persian yeh and Persian digits. Unlike
// the export, Arabic-Indic digits stay as typed: a scrambled value holds no
// known spelling of them, and a password check is not loosened on a guess.
QString foldForScrambled(const QString& s)
{
    return plat::cp1256Spelling(s, plat::IndicDigits::Keep);
}

// Hash form ----------------------------------------------------------------

const char MethodName[] = "pbkdf2-sha256";
// These bounds apply to hash strings being verified. Values outside them are rejected before any
// derivation runs.
constexpr qint64 MaxIterations = 10'000'000;
constexpr int MinSaltBytes = 16;
constexpr int MaxSaltBytes = 64;
constexpr int MinKeyBytes = 16;
constexpr int MaxKeyBytes = 64;

constexpr auto Base64Options = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

// The output length is key's current size, so the caller must size key beforehand. The result is
// true only when OpenSSL reports success.
bool derive(const QString& password, const QByteArray& salt, int iterations, QByteArray& key)
{
    const QByteArray utf8 = password.toUtf8();
    return PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                             reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                             EVP_sha256(), int(key.size()), reinterpret_cast<unsigned char*>(key.data()))
           == 1;
}

std::optional<QByteArray> strictBase64(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Only ASCII letters, digits, '+' and '/' pass. Padding '=' and whitespace are rejected,
    // matching the OmitTrailingEquals form that Make_Password_Hash writes.
    for (QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'+' && c != u'/')
            return std::nullopt;
    auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::Base64Encoding
                                                                 | QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return std::nullopt;
    return *r;
}

bool verifyHash(const QString& typed, const QString& stored)
{
    // A hash is marker, method, marker, iterations, marker, salt, marker, key. Splitting on the
    // marker therefore gives five parts, and the first one is empty.
    const QStringList parts = stored.split(QLatin1Char(PasswordHash::Marker));
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != QLatin1String(MethodName))
        return false;

    const QString& iterText = parts[2];
    // At most nine digits keep toLongLong from overflowing before the range check.
    if (iterText.isEmpty() || iterText.size() > 9)
        return false;
    for (QChar c : iterText)
        if (c < u'0' || c > u'9')
            return false;
    const qint64 iterations = iterText.toLongLong();
    if (iterations < 1 || iterations > MaxIterations)
        return false;

    const auto salt = strictBase64(parts[3]);
    const auto key = strictBase64(parts[4]);
    if (!salt || !key || salt->size() < MinSaltBytes || salt->size() > MaxSaltBytes || key->size() < MinKeyBytes
        || key->size() > MaxKeyBytes)
        return false;

    // The derived key takes the stored key's length, so any stored size from 16 to 64 bytes can be
    // checked.
    QByteArray derived(key->size(), Qt::Uninitialized);
    if (!derive(typed, *salt, int(iterations), derived))
        return false;
    // CRYPTO_memcmp takes the same time wherever the bytes first differ.
    return CRYPTO_memcmp(derived.constData(), key->constData(), size_t(key->size())) == 0;
}

} // namespace

QString Encode_Text(const QString& text)
{
    BusyPointer busy;
    QString result;
    for (char32_t u : text.toUcs4()) {
        const int code = plat::cp1256Code(u);
        // A character with no Windows-1256 code is scrambled as '?'.
        const int c = code < 0 ? '?' : code;
        // k is drawn at random for each character, so the same text scrambles differently each
        // time.
        const int k = FactorLow + int(plat::secureRandomBelow(FactorHigh - FactorLow + 1));
        const int p = (256 - c + Addend) * k;
        // k is placed as the two middle digits. Example: p=12345 and k=37 give
        // w=123*10000+3700+45=1233745.
        qint64 w = qint64(p / 100) * 10000 + k * 100 + p % 100;

        qint64 power = 1;
        int top = 0;
        // This finds the highest power of Base not above w, capped at Base^5, so a group has one
        // to six digits.
        for (int j = 1; j <= 5 && w / (power * Base) >= 1; ++j) {
            power *= Base;
            top = j;
        }
        QString group;
        for (int j = top; j >= 0; --j) {
            const qint64 d = w / power;
            group.append(QChar(char16_t(DigitOffset + d)));
            w %= power;
            power /= Base;
        }
        // The group length is written as a digit character before the group.
        result.append(QChar(char16_t(u'0' + group.size())));
        result.append(group);
    }
    return result;
}

std::optional<QString> Decode_Text(const QString& stored)
{
    BusyPointer busy;
    QByteArray codes;
    qsizetype pos = 0;
    while (pos < stored.size()) {
        const char16_t count = stored[pos].unicode();
        if (count < u'1' || count > u'9')
            return std::nullopt;
        const int n = count - u'0';
        // The group's last character sits at pos+n, so that index must be inside the string.
        if (pos + n >= stored.size())
            return std::nullopt; // the group runs past the end
        qint64 w = 0;
        for (int i = 1; i <= n; ++i) {
            const int d = int(stored[pos + i].unicode()) - DigitOffset;
            if (d < 0 || d >= Base)
                return std::nullopt;
            w = w * Base + d;
            if (w > SixDigitsHigh)
                return std::nullopt; // more than six digits, and never fewer again
        }
        if (w < SixDigitsLow)
            return std::nullopt;
        // This undoes the encoding. With w=1233745, k=37 and p=12300+45=12345.
        const qint64 k = (w / 100) % 100;
        if (k == 0)
            return std::nullopt;
        const qint64 p = (w / 10000) * 100 + w % 100;
        // Example: p=12345 and k=37 give (24690+37)/74 = 334.
        const qint64 q = (2 * p + k) / (2 * k); // nearest whole number
        const qint64 c = 256 - (q - Addend);
        // A result outside the byte range cannot be a Windows-1256 code, so the whole value is
        // rejected.
        if (c < 0 || c > 255)
            return std::nullopt;
        codes.append(char(c));
        pos += n + 1;
    }
    return plat::fromCp1256(codes);
}

QString Make_Password_Hash(const QString& plain)
{
    const QByteArray salt = plat::secureRandomBytes(PasswordHash::SaltBytes);
    QByteArray key(PasswordHash::KeyBytes, Qt::Uninitialized);
    // A failed derivation stops the program instead of returning a key that was never filled.
    if (!derive(plain, salt, PasswordHash::Iterations, key))
        qFatal("PBKDF2 failed"); // never store a value that might verify anything
    const QChar m = QLatin1Char(PasswordHash::Marker);
    return m + QLatin1String(MethodName) + m + QString::number(PasswordHash::Iterations) + m
           + QString::fromLatin1(salt.toBase64(Base64Options)) + m + QString::fromLatin1(key.toBase64(Base64Options));
}

bool Verify_Password(const QString& typed, const QString& stored)
{
    // Values that start with the marker are checked as hashes. Anything else is unscrambled and
    // compared.
    if (stored.startsWith(QLatin1Char(PasswordHash::Marker)))
        return verifyHash(typed, stored);
    const std::optional<QString> decoded = Decode_Text(stored);
    // An unreadable scrambled value fails the check. Both sides are folded, so a typed Persian yeh
    // or Persian digit matches what Windows-1256 holds for it.
    return decoded && foldForScrambled(*decoded) == foldForScrambled(typed);
}
