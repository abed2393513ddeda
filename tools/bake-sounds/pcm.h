// Sample buffers and the finishing steps of a baked sound: trim, fade, loop seam, loudness.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bake {

struct Pcm {
    int rate = 44100;
    int channels = 2;
    std::vector<float> samples;  // interleaved, full scale at +-1

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return static_cast<double>(frames()) / rate; }
    float at(std::size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

// Reads 16-bit and 24-bit PCM and 32-bit float WAV; throws std::runtime_error naming the file.
Pcm readWav(const std::filesystem::path& file);
// 16-bit PCM. Writes beside the target and renames, so a failed bake leaves no half file.
void writeWav(const std::filesystem::path& file, const Pcm& pcm);

struct Levels {
    double peakDb = -200;  // loudest sample, dB below full scale
    double rmsDb = -200;   // RMS over the blocks within kGateDb of the loudest block
    double seconds = 0;
    // For loops: the jump from the last frame back to the first, and how far the first frame
    // lies off the line through the two before it. A click shows as a seam error well above
    // the errors just before and after the seam; a steep but smooth wave does not.
    double seamStep = 0;
    double seamError = 0;
    double nearSeamError = 0;
};

// Short percussive clips and steady music should sound equally loud, so quiet
// tails and gaps do not count towards the loudness.
inline constexpr double kBlockSeconds = 0.05;
inline constexpr double kGateDb = 20;
inline constexpr double kTargetRmsDb = -18;
inline constexpr double kPeakCeilingDb = -1;

Levels measure(const Pcm& pcm);

// Cuts silence off both ends; "silence" is kSilenceDb below the peak.
inline constexpr double kSilenceDb = 60;
void trimSilence(Pcm& pcm);
void cutAt(Pcm& pcm, double seconds);
void fadeIn(Pcm& pcm, double seconds);
void fadeOut(Pcm& pcm, double seconds);

// Makes a loop of loopFrames from a render that rang on past the loop's end: what
// rang past the end is laid over the start, as if the piece had been playing before.
void foldTail(Pcm& pcm, std::size_t loopFrames);

// Scales to kTargetRmsDb, or less if the peak would pass kPeakCeilingDb.
void normalise(Pcm& pcm);

double toDb(double linear);
double fromDb(double db);

}  // namespace bake
