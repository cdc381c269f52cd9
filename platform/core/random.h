#pragma once
// Random bytes and numbers from a cryptographically secure source
// (OpenSSL's generator, the system's own as a fallback).
#include <QByteArray>
#include <QString>

namespace plat {

QByteArray secureRandomBytes(int count);
// A whole number from 0 to bound - 1 with equal chances (bound > 0).
quint32 secureRandomBelow(quint32 bound);
// A printable text of `bits` random bits or more (letters, digits, '-', '_').
QString securePrintableToken(int bits);

} // namespace plat
