#include "platform/core/random.h"

#include <QRandomGenerator>
#include <openssl/rand.h>

namespace plat {

QByteArray secureRandomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), count) != 1) {
        // Both sources are the kernel's generator underneath; this one throws
        // nothing and never fails.
        QRandomGenerator::system()->generate(out.begin(), out.end());
    }
    return out;
}

quint32 secureRandomBelow(quint32 bound)
{
    Q_ASSERT(bound > 0);
    // Reject the top of the range that would make low values likelier.
    const quint32 limit = quint32(0xFFFFFFFFu - (0xFFFFFFFFu % bound + 1) % bound);
    for (;;) {
        const QByteArray b = secureRandomBytes(4);
        const quint32 v = quint32(quint8(b[0])) | quint32(quint8(b[1])) << 8 | quint32(quint8(b[2])) << 16
                          | quint32(quint8(b[3])) << 24;
        if (v <= limit)
            return v % bound;
    }
}

QString securePrintableToken(int bits)
{
    const int bytes = (bits + 7) / 8;
    return QString::fromLatin1(
        secureRandomBytes(bytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace plat
