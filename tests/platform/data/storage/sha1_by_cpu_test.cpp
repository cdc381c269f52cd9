// The engine's SHA-1 block function on the CPU's SHA instructions gives the
// digests of the standard's examples (every page's check and every key depend
// on it; the files of earlier versions opening is the test of the whole).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <cstdint>

extern "C" int rurar_sha1_block_by_cpu(uint32_t h[5], const uint8_t block[64]);

namespace {

// The digest of a message, padded as the standard pads it, block by block.
QByteArray digest(const QByteArray& message)
{
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    QByteArray padded = message + char(0x80);
    while (padded.size() % 64 != 56)
        padded += char(0);
    const quint64 bits = quint64(message.size()) * 8;
    for (int i = 7; i >= 0; --i)
        padded += char(bits >> (8 * i));
    for (qsizetype at = 0; at < padded.size(); at += 64)
        if (!rurar_sha1_block_by_cpu(h, reinterpret_cast<const uint8_t*>(padded.constData() + at)))
            return {};
    QByteArray out;
    for (uint32_t word : h)
        for (int i = 3; i >= 0; --i)
            out += char(word >> (8 * i));
    return out.toHex();
}

} // namespace

TEST(Sha1ByCpu, GivesTheDigestsOfTheStandard)
{
    uint32_t probe[5] = {};
    const uint8_t block[64] = {};
    if (!rurar_sha1_block_by_cpu(probe, block))
        GTEST_SKIP() << "this CPU has no SHA instructions: the engine uses its own block function";
    EXPECT_EQ(digest("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // Lengths around the block's edges, against Qt's own SHA-1.
    for (int n : {0, 55, 56, 63, 64, 65, 119, 120, 4096}) {
        QByteArray m(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i)
            m[i] = char(i * 131 + 7);
        EXPECT_EQ(digest(m), QCryptographicHash::hash(m, QCryptographicHash::Sha1).toHex()) << n;
    }
}
