/*
 * Builds stereo tones in memory, puts them through the folding, loudness, trimming, fading and WAV
 * functions, and judges the outcome by measured levels, frame counts and sample values. Those
 * functions change a Pcm in place, so anything needed for comparison, such as a plainly cut copy
 * or a sum, is taken beforehand.
 */
#include "pcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace bake {
namespace {

constexpr int kRate = 44100;

// A plucked tone that starts at frame 0 with a short attack and rings for `ring` seconds.
Pcm pluck(double ring, double hz = 523.25, double amplitude = 0.5) {
    Pcm pcm;
    const auto frames = static_cast<std::size_t>(ring * kRate);
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = double(f) / kRate;
        // The attack factor is 0 at t = 0, so the tone starts without a step; the decay leaves
        // about 0.135 of the level after one second and 0.0025 after three.
        const double envelope = (1.0 - std::exp(-t / 0.002)) * std::exp(-t * 2.0);
        const auto v = static_cast<float>(amplitude * envelope * std::sin(2 * M_PI * hz * t));
        // Samples are interleaved, two per frame, and the second channel is quieter so that the
        // channels differ.
        pcm.samples.insert(pcm.samples.end(), {v, v * 0.8f});
    }
    return pcm;
}

TEST(BakePcm, FoldingTheTailClosesTheLoopSeam) {
    // A loop of 1.3 s whose note rings for 3 s: cut plainly, the seam jumps; folded, it does not.
    const auto loopFrames = static_cast<std::size_t>(1.3 * kRate);
    Pcm cut = pluck(3.0), folded = pluck(3.0);
    double sumBefore = 0;
    // Folding adds later frames onto earlier ones, so the plain signed sum of the samples must
    // survive it.
    for (float s : folded.samples) sumBefore += s;
    cut.samples.resize(loopFrames * cut.channels);
    foldTail(folded, loopFrames);
    ASSERT_EQ(folded.frames(), loopFrames);

    const Levels plain = measure(cut), closed = measure(folded);
    EXPECT_GT(plain.seamError, 10 * plain.nearSeamError);
    EXPECT_LE(closed.seamError, 2 * closed.nearSeamError);
    double sumAfter = 0;
    for (float s : folded.samples) sumAfter += s;
    EXPECT_NEAR(sumAfter, sumBefore, 1e-2) << "folding moves sound, it does not add or lose any";
}

TEST(BakePcm, NormalisingEvensLoudnessWithoutPassingTheCeiling) {
    struct Case {
        const char* name;
        Pcm pcm;
    };
    Pcm steady;
    for (int f = 0; f < kRate; ++f) {
        const auto v = static_cast<float>(0.01 * std::sin(2 * M_PI * 220.0 * f / kRate));
        steady.samples.insert(steady.samples.end(), {v, v});
    }
    Pcm burstAndSilence = pluck(0.3, 880, 0.9);
    // Four times the length means 0.3 s of sound and 0.9 s of silence; an RMS over all of it would
    // read about 6 dB lower.
    burstAndSilence.samples.resize(burstAndSilence.samples.size() * 4, 0.0f);
    Pcm click = pluck(0.3, 880, 0.02);
    click.samples[0] = click.samples[1] = 0.9f;  // one loud sample: the peak must win
    Case cases[] = {
        {"steady quiet tone", steady}, {"burst then silence", burstAndSilence}, {"lone click", click}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        normalise(c.pcm);
        const Levels l = measure(c.pcm);
        EXPECT_LE(l.peakDb, kPeakCeilingDb + 1e-6);
        // Either limit may stop the gain: a clip at the peak ceiling may stay under the RMS
        // target, any other must reach it.
        const bool peakBound = std::fabs(l.peakDb - kPeakCeilingDb) < 1e-3;
        if (!peakBound) {
            EXPECT_NEAR(l.rmsDb, kTargetRmsDb, 0.01);
        }
    }
    // The silence after a burst does not count, so the burst reaches the target as a steady tone does.
    EXPECT_NEAR(measure(cases[1].pcm).rmsDb, kTargetRmsDb, 0.01);
    EXPECT_NEAR(measure(cases[2].pcm).peakDb, kPeakCeilingDb, 1e-3);
}

TEST(BakePcm, TrimmingAndFadingLeaveNoEdgesAndWavRoundTrips) {
    Pcm pcm;
    pcm.samples.assign(2 * 1000, 0.0f);  // leading silence
    Pcm tone = pluck(0.5);
    pcm.samples.insert(pcm.samples.end(), tone.samples.begin(), tone.samples.end());
    pcm.samples.resize(pcm.samples.size() + 2 * 5000, 0.0f);  // trailing silence
    trimSilence(pcm);
    // The 1000 leading frames alone last about 23 ms, so leaving either silence in place would
    // break the 10 ms tolerance.
    EXPECT_NEAR(pcm.seconds(), 0.5, 0.01);
    fadeOut(pcm, 0.02);
    fadeIn(pcm, 0.001);
    EXPECT_EQ(pcm.at(0, 0), 0.0f);
    EXPECT_NEAR(pcm.at(pcm.frames() - 1, 0), 0.0f, 1e-6);

    const auto file = std::filesystem::temp_directory_path() / "quenlory-pcm-roundtrip.wav";
    writeWav(file, pcm);
    const Pcm back = readWav(file);
    std::filesystem::remove(file);
    ASSERT_EQ(back.frames(), pcm.frames());
    EXPECT_EQ(back.rate, pcm.rate);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        ASSERT_NEAR(back.samples[i], pcm.samples[i], 1.0 / 32000);
    // The file was removed once read, so a missing file must throw rather than give an empty Pcm.
    EXPECT_THROW(readWav(file), std::runtime_error);
}

}  // namespace
}  // namespace bake
