/*
 * Tests readWave on WAVE files built in memory. le16 and le32 write little-endian fields, chunk()
 * frames a body with its id, size and pad byte, fmtBody() lays out a format chunk, and riff()
 * wraps chunks in a RIFF/WAVE header. readWave yields a format and the sample bytes for 8-bit,
 * 16-bit and 32-bit float data, plain or extensible. It yields nothing for other layouts and for
 * files whose sizes do not hold together.
 */
#include "platform/shell/wave.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace plat::shell;

namespace {

QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A declared size of 0xFFFFFFFF means the real body size; any other value is written as given, so
// a test can claim a size the body lacks. An odd body gets one padding zero: a 3-byte LIST body
// becomes 8+3+1 = 12 bytes.
QByteArray chunk(const QByteArray& id, const QByteArray& body, quint32 declared = 0xFFFFFFFF)
{
    QByteArray c = id + le32(declared == 0xFFFFFFFF ? quint32(body.size()) : declared) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

QByteArray fmtBody(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int blockAlign = -1)
{
    // Block alignment defaults to channels times bytes per sample; 2 channels of 16 bits give 4,
    // and the byte rate is the rate times that alignment.
    const quint16 align = quint16(blockAlign < 0 ? channels * (bits / 8) : blockAlign);
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

QByteArray riff(const QByteArray& chunks)
{
    // The RIFF size counts the 4-byte WAVE tag plus every chunk.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

} // namespace

TEST(Wave, PlayableFormatsAreRead)
{
    struct Case {
        const char* what;
        QByteArray file;
        QAudioFormat::SampleFormat sample;
        int channels;
        int rate;
        qsizetype bytes;
    };
    // Tag 0xFFFE is followed by a 22-byte extension: a valid-bit count of 16, a 32-bit field of 3,
    // and a 16-byte sub-format whose first field is 1.
    const QByteArray extensible = fmtBody(0xFFFE, 2, 44100, 16) + le16(22) + le16(16) + le32(3)
                                  + le16(1) + QByteArray(14, 'g'); // sub-format PCM
    // In the last case the data chunk claims 4000 bytes but only 10 follow. With 2 channels of 16
    // bits a frame is 4 bytes, so the 10 bytes present hold 2 whole frames, which is 8 bytes.
    const Case cases[] = {
        {"16-bit mono", riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("data", QByteArray(800, '\0'))),
         QAudioFormat::Int16, 1, 8000, 800},
        {"8-bit stereo", riff(chunk("fmt ", fmtBody(1, 2, 22050, 8)) + chunk("data", QByteArray(100, '\x80'))),
         QAudioFormat::UInt8, 2, 22050, 100},
        {"32-bit float", riff(chunk("fmt ", fmtBody(3, 1, 48000, 32)) + chunk("data", QByteArray(64, '\0'))),
         QAudioFormat::Float, 1, 48000, 64},
        {"extensible PCM", riff(chunk("fmt ", extensible) + chunk("data", QByteArray(40, '\0'))),
         QAudioFormat::Int16, 2, 44100, 40},
        {"odd chunk before the data",
         riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("LIST", "abc") + chunk("data", QByteArray(10, '\0'))),
         QAudioFormat::Int16, 1, 8000, 10},
        {"data cut short: whole frames of what is there",
         riff(chunk("fmt ", fmtBody(1, 2, 8000, 16)) + chunk("data", QByteArray(10, '\0'), 4000)),
         QAudioFormat::Int16, 2, 8000, 8},
    };
    for (const Case& c : cases) {
        const auto w = readWave(c.file);
        ASSERT_TRUE(w) << c.what;
        EXPECT_EQ(w->format.sampleFormat(), c.sample) << c.what;
        EXPECT_EQ(w->format.channelCount(), c.channels) << c.what;
        EXPECT_EQ(w->format.sampleRate(), c.rate) << c.what;
        EXPECT_EQ(w->samples.size(), c.bytes) << c.what;
    }
}

TEST(Wave, AnythingElseIsNotPlayed)
{
    const QByteArray data = chunk("data", QByteArray(100, '\0'));
    struct Case {
        const char* what;
        QByteArray file;
    };
    // Each case breaks one rule: the RIFF and WAVE tags, fmt before data, an fmt body long enough
    // for its fields and inside the file, or a supported sample layout. The rest break at least
    // one channel, a block size of channels times sample bytes, a non-zero rate, a non-empty data
    // chunk, or chunk sizes that stay within the file. A LIST size of 0xFFFFFFF0 runs far past the
    // end and must be refused.
    const Case cases[] = {
        {"empty", ""},
        {"text", "not a wave file at all"},
        {"RIFF of another kind", "RIFF" + le32(4) + "AVI "},
        {"header only", riff("")},
        {"data before fmt", riff(data + chunk("fmt ", fmtBody(1, 1, 8000, 16)))},
        {"no data", riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)))},
        {"fmt too short", riff(chunk("fmt ", QByteArray(10, '\1')) + data)},
        {"fmt past the end", riff(chunk("fmt ", fmtBody(1, 1, 8000, 16), 4000))},
        {"compressed (ADPCM)", riff(chunk("fmt ", fmtBody(2, 1, 8000, 4, 256)) + data)},
        {"24-bit", riff(chunk("fmt ", fmtBody(1, 1, 8000, 24)) + data)},
        {"no channels", riff(chunk("fmt ", fmtBody(1, 0, 8000, 16, 2)) + data)},
        {"block size that does not fit", riff(chunk("fmt ", fmtBody(1, 2, 8000, 16, 3)) + data)},
        {"rate 0", riff(chunk("fmt ", fmtBody(1, 1, 0, 16)) + data)},
        {"empty data", riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("data", ""))},
        {"chunk size near 4 GiB", riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("LIST", "x", 0xFFFFFFF0))},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(readWave(c.file)) << c.what;
}
