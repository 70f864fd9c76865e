#include "panes/ovan21/AlarmWave.h"

#include "platform/AppPaths.h"
#include "platform/files/FileStatements.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace ovan21 {
namespace {

void putLE(QByteArray &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray AlarmWave()
{
    constexpr int SampleRate = 8000;
    constexpr int ToneMs = 180;
    constexpr int GapMs = 70;
    constexpr int Tones = 3;
    constexpr double Frequency = 1046.5; // C6: heard over a busy hall without being shrill
    constexpr double Amplitude = 0.45 * 32767;

    QByteArray samples;
    const int toneSamples = SampleRate * ToneMs / 1000;
    const int gapSamples = SampleRate * GapMs / 1000;
    const int fade = SampleRate / 200; // 5 ms ramps, so the tones do not click
    for (int t = 0; t < Tones; ++t) {
        for (int i = 0; i < toneSamples; ++i) {
            double envelope = 1.0;
            if (i < fade)
                envelope = double(i) / fade;
            else if (i > toneSamples - fade)
                envelope = double(toneSamples - i) / fade;
            const double value = Amplitude * envelope * std::sin(2 * std::numbers::pi * Frequency * i / SampleRate);
            putLE(samples, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value))), 2);
        }
        for (int i = 0; i < gapSamples; ++i)
            putLE(samples, 0, 2);
    }

    QByteArray wave("RIFF");
    putLE(wave, static_cast<uint32_t>(36 + samples.size()), 4);
    wave.append("WAVEfmt ");
    putLE(wave, 16, 4); // format chunk size
    putLE(wave, 1, 2); // PCM
    putLE(wave, 1, 2); // mono
    putLE(wave, SampleRate, 4); // samples per second
    putLE(wave, SampleRate * 2, 4); // bytes per second
    putLE(wave, 2, 2); // block align
    putLE(wave, 16, 2); // bits per sample
    wave.append("data");
    putLE(wave, static_cast<uint32_t>(samples.size()), 4);
    wave.append(samples);
    return wave;
}

QString AlarmWavePath()
{
    return platform::joinPath(platform::dllFolder(), QStringLiteral("B4alarm.wav"));
}

bool EnsureAlarmWave()
{
    const QString path = AlarmWavePath();
    if (QFileInfo::exists(path))
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    try {
        platform::writeWholeFile(path, AlarmWave());
    } catch (const vbrt::VbError &) {
        // No alarm file at all rather than a cut one: the next start writes it again.
        return false;
    }
    return true;
}

} // namespace ovan21
