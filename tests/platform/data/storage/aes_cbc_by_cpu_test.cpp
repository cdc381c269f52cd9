// The engine's AES-CBC decryption, eight blocks side by side, gives what one
// block after the other gives (the engine's own order), in place too, for every
// length the engine hands it and every key size (the files of earlier versions
// opening is the test of the whole: every page read goes through it).
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>

extern "C" int rurar_aes_cbc_decrypt_by_cpu(const unsigned char* in, unsigned char* out, const unsigned char ivec[16],
                                            unsigned long length, const unsigned char* keys, int rounds);

namespace {

// One block after the other, as the engine's own function decrypts.
__attribute__((target("aes,sse2"))) std::vector<unsigned char>
oneByOne(const std::vector<unsigned char>& in, const unsigned char iv[16], const std::vector<unsigned char>& keys,
         int rounds)
{
    std::vector<unsigned char> out(in.size());
    __m128i feedback = _mm_loadu_si128(reinterpret_cast<const __m128i*>(iv));
    const auto* k = reinterpret_cast<const __m128i*>(keys.data());
    for (size_t at = 0; at < in.size(); at += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in.data() + at));
        __m128i b = _mm_xor_si128(c, _mm_loadu_si128(k + rounds));
        for (int j = rounds - 1; j > 0; --j)
            b = _mm_aesdec_si128(b, _mm_loadu_si128(k + j));
        b = _mm_aesdeclast_si128(b, _mm_loadu_si128(k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + at), _mm_xor_si128(b, feedback));
        feedback = c;
    }
    return out;
}

std::vector<unsigned char> randomBytes(QRandomGenerator& r, size_t n)
{
    std::vector<unsigned char> v(n);
    for (auto& b : v)
        b = static_cast<unsigned char>(r.bounded(256));
    return v;
}

} // namespace

TEST(AesCbcByCpu, DecryptsAsBlockAfterBlockInPlaceToo)
{
    const unsigned char probe[16] = {};
    unsigned char sink[16];
    const std::vector<unsigned char> noKeys(15 * 16);
    if (!rurar_aes_cbc_decrypt_by_cpu(probe, sink, probe, 16, noKeys.data(), 14))
        GTEST_SKIP() << "this CPU has no AES instructions: the engine uses its own decryption";
    QRandomGenerator r(7);
    // A page's encrypted part (4,096 bytes less the 48 kept for its IV and check),
    // and lengths around the eight blocks taken together.
    for (int rounds : {10, 12, 14}) {
        for (size_t length : {16, 112, 128, 144, 256, 272, 4048, 4080, 4096}) {
            const std::vector<unsigned char> keys = randomBytes(r, size_t(rounds + 1) * 16);
            const std::vector<unsigned char> iv = randomBytes(r, 16);
            const std::vector<unsigned char> cipher = randomBytes(r, length);
            const std::vector<unsigned char> want = oneByOne(cipher, iv.data(), keys, rounds);
            std::vector<unsigned char> apart(length);
            ASSERT_TRUE(rurar_aes_cbc_decrypt_by_cpu(cipher.data(), apart.data(), iv.data(), length, keys.data(), rounds));
            EXPECT_EQ(apart, want) << rounds << " rounds, " << length << " bytes";
            std::vector<unsigned char> inPlace = cipher;
            ASSERT_TRUE(
                rurar_aes_cbc_decrypt_by_cpu(inPlace.data(), inPlace.data(), iv.data(), length, keys.data(), rounds));
            EXPECT_EQ(inPlace, want) << rounds << " rounds, " << length << " bytes, in place";
        }
    }
    // What is not whole blocks (the engine's cipher text stealing) is left to the engine.
    std::vector<unsigned char> odd(100);
    const std::vector<unsigned char> keys = randomBytes(r, 15 * 16);
    EXPECT_FALSE(rurar_aes_cbc_decrypt_by_cpu(odd.data(), odd.data(), probe, 100, keys.data(), 14));
}

#endif
