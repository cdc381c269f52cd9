#pragma once
// Wave files: the RIFF/WAVE container with PCM samples (8-bit unsigned,
// 16- or 32-bit signed, 32-bit float), as the program's sounds are written.
#include <QAudioFormat>
#include <QByteArray>

#include <optional>

namespace plat::shell {

struct Wave {
    QAudioFormat format;
    QByteArray samples; // whole frames only
};

// The format and samples of a wave file's bytes; nothing when the bytes are
// not a wave file of a kind that can be played.
std::optional<Wave> readWave(const QByteArray& bytes);

} // namespace plat::shell
