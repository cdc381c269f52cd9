/* SHA-1's block function on the CPU's SHA instructions, for the database
 * engine: every page it reads is checked by an HMAC-SHA1, and a file's key is
 * derived by 64,000 rounds of it. The engine's own block function stays for a
 * CPU without them (scripts/fetch_engine.sh routes the engine's calls here). */
#include <stdint.h>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>

#define RURAR_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

/* Four rounds: the message words of this group enter the E value,
 * the state runs four rounds of kind F, and the schedule moves on. */
#define ROUNDS4(EIN, EOUT, MC, F) \
    EIN = _mm_sha1nexte_epu32(EIN, MC); \
    EOUT = abcd; \
    abcd = _mm_sha1rnds4_epu32(abcd, EIN, F)

RURAR_SHA_TARGET static void blockByCpu(uint32_t h[5], const uint8_t data[64])
{
    const __m128i order = _mm_set_epi64x(0x0001020304050607ULL, 0x08090a0b0c0d0e0fULL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128((const __m128i*)h), 0x1B);
    __m128i e0 = _mm_set_epi32((int)h[4], 0, 0, 0);
    const __m128i abcdSaved = abcd, e0Saved = e0;
    __m128i e1;
    __m128i m0 = _mm_shuffle_epi8(_mm_loadu_si128((const __m128i*)(data + 0)), order);
    __m128i m1 = _mm_shuffle_epi8(_mm_loadu_si128((const __m128i*)(data + 16)), order);
    __m128i m2 = _mm_shuffle_epi8(_mm_loadu_si128((const __m128i*)(data + 32)), order);
    __m128i m3 = _mm_shuffle_epi8(_mm_loadu_si128((const __m128i*)(data + 48)), order);

    /* Rounds 0-3 */
    e0 = _mm_add_epi32(e0, m0);
    e1 = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
    /* 4-7 */
    ROUNDS4(e1, e0, m1, 0);
    m0 = _mm_sha1msg1_epu32(m0, m1);
    /* 8-11 */
    ROUNDS4(e0, e1, m2, 0);
    m1 = _mm_sha1msg1_epu32(m1, m2);
    m0 = _mm_xor_si128(m0, m2);
    /* From 12 to 67 the pattern repeats: the next group's words are finished
     * (msg2), a later group's begun (msg1), and one in between mixed in. */
#define GROUP(EIN, EOUT, MC, MN, MX, MP, F) \
    ROUNDS4(EIN, EOUT, MC, F); \
    MN = _mm_sha1msg2_epu32(MN, MC); \
    MP = _mm_sha1msg1_epu32(MP, MC); \
    MX = _mm_xor_si128(MX, MC)
    GROUP(e1, e0, m3, m0, m1, m2, 0); /* 12-15 */
    GROUP(e0, e1, m0, m1, m2, m3, 0); /* 16-19 */
    GROUP(e1, e0, m1, m2, m3, m0, 1); /* 20-23 */
    GROUP(e0, e1, m2, m3, m0, m1, 1); /* 24-27 */
    GROUP(e1, e0, m3, m0, m1, m2, 1); /* 28-31 */
    GROUP(e0, e1, m0, m1, m2, m3, 1); /* 32-35 */
    GROUP(e1, e0, m1, m2, m3, m0, 1); /* 36-39 */
    GROUP(e0, e1, m2, m3, m0, m1, 2); /* 40-43 */
    GROUP(e1, e0, m3, m0, m1, m2, 2); /* 44-47 */
    GROUP(e0, e1, m0, m1, m2, m3, 2); /* 48-51 */
    GROUP(e1, e0, m1, m2, m3, m0, 2); /* 52-55 */
    GROUP(e0, e1, m2, m3, m0, m1, 2); /* 56-59 */
    GROUP(e1, e0, m3, m0, m1, m2, 3); /* 60-63 */
    GROUP(e0, e1, m0, m1, m2, m3, 3); /* 64-67 */
#undef GROUP
    /* 68-71 */
    ROUNDS4(e1, e0, m1, 3);
    m2 = _mm_sha1msg2_epu32(m2, m1);
    m3 = _mm_xor_si128(m3, m1);
    /* 72-75 */
    ROUNDS4(e0, e1, m2, 3);
    m3 = _mm_sha1msg2_epu32(m3, m2);
    /* 76-79 */
    ROUNDS4(e1, e0, m3, 3);

    e0 = _mm_sha1nexte_epu32(e0, e0Saved);
    abcd = _mm_add_epi32(abcd, abcdSaved);
    _mm_storeu_si128((__m128i*)h, _mm_shuffle_epi32(abcd, 0x1B));
    h[4] = (uint32_t)_mm_extract_epi32(e0, 3);
}

int rurar_sha1_block_by_cpu(uint32_t h[5], const uint8_t block[64])
{
    static int has = -1;
    if (has < 0) {
        __builtin_cpu_init();
        has = __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("ssse3");
    }
    if (!has)
        return 0;
    blockByCpu(h, block);
    return 1;
}

#else

int rurar_sha1_block_by_cpu(uint32_t h[5], const uint8_t block[64])
{
    (void)h;
    (void)block;
    return 0;
}

#endif
