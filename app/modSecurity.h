#pragma once
// User passwords.
//
// A stored password is either the salted hash that every save writes,
//   "$pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>"
// (PBKDF2-HMAC-SHA-256 over the password's UTF-8 bytes), or the scrambled
// form, which is read but never written by a save: one group per character, a
// decimal count digit followed by that many digits of a number written in base
// PasswordScramble::Base, from which the character's Windows-1256 code comes back.
#include <QString>

#include <optional>

// The scrambled form's fixed values. Values written under other values
// cannot be read.
namespace PasswordScramble {
inline constexpr int Addend = 47;       // a: p = (256 - c + a) * k
inline constexpr int FactorLow = 21;    // k is drawn from FactorLow..FactorHigh
inline constexpr int FactorHigh = 33;
inline constexpr int Base = 26;         // B
inline constexpr int DigitOffset = 97;  // digit d is written as the character o + d ('a'..'z')
static_assert((Addend + 1) * FactorLow >= 1000 && (256 + Addend) * FactorHigh <= 9999);
static_assert(DigitOffset >= 33 && DigitOffset + Base - 1 <= 126);
} // namespace PasswordScramble

// The hash form's parameters for new passwords.
namespace PasswordHash {
inline constexpr char Marker = '$';
inline constexpr int Iterations = 600000;
inline constexpr int SaltBytes = 16;
inline constexpr int KeyBytes = 32;
} // namespace PasswordHash

// True when `typed` is the password that `stored` holds, in either form. A
// null or empty `stored` is the scrambled form of the empty password. The
// scrambled form is written in Windows-1256, which has no Persian yeh and no
// Persian digits; in that form a typed Persian yeh counts as the Arabic yeh and
// the Persian digits as the ASCII ones.
bool Verify_Password(const QString& typed, const QString& stored);

// The hash form of `plain`, with a new random salt; at most 255 characters.
QString Make_Password_Hash(const QString& plain);

// The scrambled form of `text`; each call draws new factors. A character outside
// Windows-1256 is written as '?'.
QString Encode_Text(const QString& text);

// The text that a scrambled value holds; nothing when `stored` is not a
// well-formed scrambled value.
std::optional<QString> Decode_Text(const QString& stored);
