/*
 * Walks the chunks of a RIFF/WAVE byte array. The fmt chunk sets the tag, channel count, rate,
 * block alignment and bits. The first data chunk is checked against them and cut to whole frames.
 * Other chunks before it are skipped, a later fmt chunk overrides an earlier one, and nothing
 * after the data chunk is read.
 */
#include "platform/shell/wave.h"

#include <QtEndian>

namespace plat::shell {

namespace {

// Callers make sure that the bytes read are inside the array.
quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
constexpr quint16 FormatExtensible = 0xFFFE;

} // namespace

std::optional<Wave> readWave(const QByteArray& bytes)
{
    // The 12-byte header: "RIFF", a size that is not used, then "WAVE".
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;

    const char* base = bytes.constData();
    const qint64 end = bytes.size();
    qint64 pos = 12;
    bool haveFormat = false;
    quint16 tag = 0, channels = 0, bits = 0, blockAlign = 0;
    quint32 rate = 0;
    // Each chunk header of 8 bytes must fit. The size is widened from 32 bits to qint64, so the
    // arithmetic on pos cannot wrap.
    while (pos + 8 <= end) {
        const QByteArray id(base + pos, 4);
        const qint64 size = u32(base + pos + 4);
        const qint64 body = pos + 8;
        if (id == "fmt ") {
            // The whole fmt body must be present, since fields up to offset 16 are read from it.
            if (size < 16 || body + size > end)
                return std::nullopt;
            tag = u16(base + body);
            channels = u16(base + body + 2);
            rate = u32(base + body + 4);
            blockAlign = u16(base + body + 12);
            bits = u16(base + body + 14);
            // An extensible fmt chunk needs 40 bytes; its real format tag is read from offset 24.
            if (tag == FormatExtensible) {
                if (size < 40)
                    return std::nullopt;
                tag = u16(base + body + 24); // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return std::nullopt;
            QAudioFormat::SampleFormat sample = QAudioFormat::Unknown;
            if (tag == FormatPcm && bits == 8)
                sample = QAudioFormat::UInt8;
            else if (tag == FormatPcm && bits == 16)
                sample = QAudioFormat::Int16;
            else if (tag == FormatPcm && bits == 32)
                sample = QAudioFormat::Int32;
            else if (tag == FormatFloat && bits == 32)
                sample = QAudioFormat::Float;
            // blockAlign must equal one whole frame, e.g. stereo 16-bit gives 2 × 2 = 4. Because
            // at least one channel and at least 8 bits passed the checks above, blockAlign cannot
            // be zero in the modulo below.
            if (sample == QAudioFormat::Unknown || channels < 1 || channels > 8 || rate < 1000 || rate > 384000
                || blockAlign != channels * (bits / 8))
                return std::nullopt;

            Wave w;
            w.format.setSampleFormat(sample);
            w.format.setChannelCount(channels);
            w.format.setSampleRate(int(rate));
            // A data chunk that claims 1000 bytes with only 10 left, and blockAlign 4, keeps 8
            // bytes. A chunk without a single whole frame gives nothing.
            const qint64 available = qMin(size, end - body); // a short last chunk plays what it has
            const qint64 whole = available - available % blockAlign;
            if (whole <= 0)
                return std::nullopt;
            w.samples = bytes.mid(body, whole);
            return w;
        }
        pos = body + size + (size & 1); // chunks are padded to even sizes
    }
    return std::nullopt;
}

} // namespace plat::shell
