/* AES-CBC decryption on the CPU's AES instructions, eight blocks at a time,
 * for the database engine: every page it reads from the file is decrypted
 * here. The engine's own function takes one block after the other, each
 * waiting for the last round of the one before, although in CBC every
 * block's decryption depends on the cipher text alone; side by side the
 * blocks keep the CPU's AES unit busy. The engine's function stays for a
 * length that is not a whole number of blocks (its cipher text stealing) and
 * for a CPU without the instructions (scripts/fetch_engine.sh routes the
 * engine's calls here). */
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>

#define RURAR_AES_TARGET __attribute__((target("aes,sse2")))

/* The largest number of rounds (AES-256). */
enum { kMostRounds = 14, kSideBySide = 8 };

/* One round of decryption on eight blocks. */
#define ROUND8(F, K) \
    b0 = F(b0, K); b1 = F(b1, K); b2 = F(b2, K); b3 = F(b3, K); \
    b4 = F(b4, K); b5 = F(b5, K); b6 = F(b6, K); b7 = F(b7, K)

/* `keys` as the engine keeps them: the round keys 0..rounds, those between
 * the first and the last already in the form decryption uses. */
RURAR_AES_TARGET static void decryptByCpu(const unsigned char* in, unsigned char* out, const unsigned char ivec[16],
                                          size_t blocks, const unsigned char* keys, int rounds)
{
    __m128i key[kMostRounds + 1];
    for (int j = 0; j <= rounds; ++j)
        key[j] = _mm_loadu_si128((const __m128i*)keys + j);
    const __m128i* src = (const __m128i*)in;
    __m128i* dst = (__m128i*)out;
    __m128i feedback = _mm_loadu_si128((const __m128i*)ivec);
    size_t i = 0;
    for (; i + kSideBySide <= blocks; i += kSideBySide) {
        /* Every cipher block is read before any plain block is written: the
         * engine may decrypt in place. */
        const __m128i c0 = _mm_loadu_si128(src + i), c1 = _mm_loadu_si128(src + i + 1);
        const __m128i c2 = _mm_loadu_si128(src + i + 2), c3 = _mm_loadu_si128(src + i + 3);
        const __m128i c4 = _mm_loadu_si128(src + i + 4), c5 = _mm_loadu_si128(src + i + 5);
        const __m128i c6 = _mm_loadu_si128(src + i + 6), c7 = _mm_loadu_si128(src + i + 7);
        __m128i b0 = _mm_xor_si128(c0, key[rounds]), b1 = _mm_xor_si128(c1, key[rounds]);
        __m128i b2 = _mm_xor_si128(c2, key[rounds]), b3 = _mm_xor_si128(c3, key[rounds]);
        __m128i b4 = _mm_xor_si128(c4, key[rounds]), b5 = _mm_xor_si128(c5, key[rounds]);
        __m128i b6 = _mm_xor_si128(c6, key[rounds]), b7 = _mm_xor_si128(c7, key[rounds]);
        for (int j = rounds - 1; j > 0; --j) {
            ROUND8(_mm_aesdec_si128, key[j]);
        }
        ROUND8(_mm_aesdeclast_si128, key[0]);
        _mm_storeu_si128(dst + i, _mm_xor_si128(b0, feedback));
        _mm_storeu_si128(dst + i + 1, _mm_xor_si128(b1, c0));
        _mm_storeu_si128(dst + i + 2, _mm_xor_si128(b2, c1));
        _mm_storeu_si128(dst + i + 3, _mm_xor_si128(b3, c2));
        _mm_storeu_si128(dst + i + 4, _mm_xor_si128(b4, c3));
        _mm_storeu_si128(dst + i + 5, _mm_xor_si128(b5, c4));
        _mm_storeu_si128(dst + i + 6, _mm_xor_si128(b6, c5));
        _mm_storeu_si128(dst + i + 7, _mm_xor_si128(b7, c6));
        feedback = c7;
    }
    for (; i < blocks; ++i) {
        const __m128i c = _mm_loadu_si128(src + i);
        __m128i b = _mm_xor_si128(c, key[rounds]);
        for (int j = rounds - 1; j > 0; --j)
            b = _mm_aesdec_si128(b, key[j]);
        b = _mm_aesdeclast_si128(b, key[0]);
        _mm_storeu_si128(dst + i, _mm_xor_si128(b, feedback));
        feedback = c;
    }
}
#undef ROUND8

int rurar_aes_cbc_decrypt_by_cpu(const unsigned char* in, unsigned char* out, const unsigned char ivec[16],
                                 unsigned long length, const unsigned char* keys, int rounds)
{
    static int known = -1;
    if (known < 0) {
        __builtin_cpu_init();
        known = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
    }
    if (!known || length % 16 != 0 || rounds < 1 || rounds > kMostRounds)
        return 0;
    decryptByCpu(in, out, ivec, length / 16, keys, rounds);
    return 1;
}

#else

int rurar_aes_cbc_decrypt_by_cpu(const unsigned char* in, unsigned char* out, const unsigned char ivec[16],
                                 unsigned long length, const unsigned char* keys, int rounds)
{
    (void)in;
    (void)out;
    (void)ivec;
    (void)length;
    (void)keys;
    (void)rounds;
    return 0;
}

#endif
