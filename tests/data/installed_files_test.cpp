// The pictures, sounds and folders installed beside the program.
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Joins rel under data/Database of testsupport::sourceDir(), so the tests read these files from
// the source tree.
QString installed(const QString& rel)
{
    return testsupport::sourceDir() + "/data/Database/" + rel;
}

TEST(InstalledFiles, DefaultPortraitsAreSmallJpegPictures)
{
    QImage male(installed("Image/male.jpg"), "JPG");
    QImage female(installed("Image/female.jpg"), "JPG");
    ASSERT_FALSE(male.isNull());
    ASSERT_FALSE(female.isNull());
    EXPECT_EQ(male.size(), QSize(120, 150));
    EXPECT_EQ(female.size(), QSize(120, 150));
    // QImage equality compares the pixels, so this fails if both portraits hold the same picture.
    EXPECT_NE(male, female);
}

// All-zero fields stand for a file readWave could not read, and a bits value of 0 then fails the
// 16-bit check.
struct Wave {
    int channels = 0, rate = 0, bits = 0;
    std::vector<qint16> samples;
};

// Reads a canonical PCM wave file; an empty result when it is not one.
Wave readWave(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return {};
    Wave w;
    // Walks the chunks after the 12-byte RIFF header; each chunk has a 4-byte id and a 4-byte
    // little-endian length before its body.
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const quint32 len = qFromLittleEndian<quint32>(b.constData() + at + 4);
        const char* body = b.constData() + at + 8;
        // A length that runs past the end of the file rejects the whole file.
        if (at + 8 + qsizetype(len) > b.size())
            return {};
        if (id == "fmt ") {
            if (qFromLittleEndian<quint16>(body) != 1) // PCM
                return {};
            w.channels = qFromLittleEndian<quint16>(body + 2);
            w.rate = int(qFromLittleEndian<quint32>(body + 4));
            w.bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data" && w.bits == 16) {
            // Samples are read only once a fmt chunk has set 16 bits, so a data chunk placed
            // before fmt yields none; an odd last byte is dropped.
            for (quint32 i = 0; i + 1 < len; i += 2)
                w.samples.push_back(qFromLittleEndian<qint16>(body + i));
        }
        // An odd-length chunk carries one pad byte, so a length of 5 advances 8 + 5 + 1 = 14
        // bytes.
        at += 8 + len + (len & 1);
    }
    return w;
}

TEST(InstalledFiles, ChimesAreShortCleanPcmSounds)
{
    for (const char* name : {"Sound/Reminder.wav", "Sound/Message.wav"}) {
        SCOPED_TRACE(name);
        const Wave w = readWave(installed(name));
        ASSERT_EQ(w.bits, 16);
        ASSERT_GT(w.rate, 0);
        EXPECT_EQ(w.channels, 1);
        // With one channel, the sample count over the rate is in seconds: 22050 samples at 44100
        // Hz give 0.5.
        const double seconds = double(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, 0.3);
        EXPECT_LE(seconds, 3.0);
        int peak = 0;
        for (qint16 s : w.samples)
            peak = std::max(peak, std::abs(int(s)));
        // Integer division makes the floor 3276, a tenth of full scale.
        EXPECT_GT(peak, 32767 / 10) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
        // Starts and ends at rest, so playing it makes no click.
        EXPECT_LT(std::abs(int(w.samples.front())), 300);
        EXPECT_LT(std::abs(int(w.samples.back())), 300);
    }
}

TEST(InstalledFiles, BackupAndDataFoldersExist)
{
    EXPECT_TRUE(QDir(installed("Backup")).exists());
    EXPECT_TRUE(QDir(installed("Data")).exists());
}

} // namespace
