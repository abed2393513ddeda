/*
 * Reads and writes WAV files and works on the float samples in between: trimming, cutting, fading,
 * folding a tail into a loop, and levelling. The editing steps change the Pcm in place and keep
 * whole frames, so channels stay aligned. measure supplies the levels that normalise scales by,
 * along with figures for how smoothly a loop joins. Steps that change the level, such as foldTail,
 * belong before normalise, because writeWav clamps whatever passes full scale.
 */
#include "pcm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace bake {
namespace {

constexpr int kPcmFormat = 1, kFloatFormat = 3, kExtensibleFormat = 0xFFFE;
constexpr double kInt16Scale = 32767.0;
// Frames looked at on each side of the seam to learn how rough the sound is there anyway.
constexpr std::size_t kSeamWindow = 32;

// The top byte is widened to unsigned before the shift, so a set high bit does not land in the
// sign of an int.
std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void put32(std::ofstream& out, std::uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    out.write(reinterpret_cast<char*>(b), 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    out.write(reinterpret_cast<char*>(b), 2);
}

[[noreturn]] void bad(const std::filesystem::path& file, const std::string& why) {
    throw std::runtime_error(file.string() + ": " + why);
}

// Mean square over the channels of one frame. This is a power, so decibel factors must be applied
// twice to it.
double framePower(const Pcm& pcm, std::size_t frame) {
    double sum = 0;
    for (int c = 0; c < pcm.channels; ++c) sum += double(pcm.at(frame, c)) * pcm.at(frame, c);
    return sum / pcm.channels;
}

double peakOf(const Pcm& pcm) {
    double peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, double(std::fabs(s)));
    return peak;
}

// Takes the worst channel, not the average, so a click on one side of a stereo sound is not
// diluted.
double frameStep(const Pcm& pcm, std::size_t a, std::size_t b) {
    double step = 0;
    for (int c = 0; c < pcm.channels; ++c)
        step = std::max(step, double(std::fabs(pcm.at(b, c) - pcm.at(a, c))));
    return step;
}

// How far frame c lies off the straight line through frames a and b (a, b, c in a row).
double predictionError(const Pcm& pcm, std::size_t a, std::size_t b, std::size_t c) {
    double error = 0;
    for (int ch = 0; ch < pcm.channels; ++ch) {
        // The line is carried on by one step: 0.2 then 0.3 predicts 0.4, so a sample of 0.45 is
        // off by 0.05.
        const double predicted = 2.0 * pcm.at(b, ch) - pcm.at(a, ch);
        error = std::max(error, std::fabs(pcm.at(c, ch) - predicted));
    }
    return error;
}

}  // namespace

// The floor avoids the logarithm of zero and equals the starting values in Levels, which normalise
// uses to recognise silence.
double toDb(double linear) {
    return linear > 1e-10 ? 20.0 * std::log10(linear) : -200.0;
}

// For amplitudes: -20 dB gives 0.1.
double fromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

// Walks the chunks in file order, skips those it does not know, and returns at the first data
// chunk. The format chunk must therefore come before it.
Pcm readWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) bad(file, "cannot open");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        bad(file, "not a WAV file");
    }
    int format = 0, bits = 0;
    Pcm pcm;
    pcm.channels = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        std::size_t size = le32(chunk + 4);
        std::size_t body = pos + 8;
        if (body + size > bytes.size()) size = bytes.size() - body;  // some writers leave sizes unset
        if (!std::memcmp(chunk, "fmt ", 4) && size >= 16) {
            format = le16(chunk + 8);
            pcm.channels = le16(chunk + 10);
            pcm.rate = static_cast<int>(le32(chunk + 12));
            bits = le16(chunk + 22);
            // In the extensible layout the real format code is the first two bytes of the
            // sub-format, 24 bytes into the chunk body.
            if (format == kExtensibleFormat && size >= 26) format = le16(chunk + 32);
        } else if (!std::memcmp(chunk, "data", 4)) {
            if (pcm.channels == 0) bad(file, "data before format");
            const unsigned char* p = bytes.data() + body;
            if (format == kPcmFormat && bits == 16) {
                for (std::size_t i = 0; i + 2 <= size; i += 2) {
                    // The cast to a signed type restores negative values: 0x8000 becomes -32768,
                    // which gives -1.0.
                    pcm.samples.push_back(static_cast<std::int16_t>(le16(p + i)) / 32768.0f);
                }
            } else if (format == kPcmFormat && bits == 24) {
                for (std::size_t i = 0; i + 3 <= size; i += 3) {
                    // The three bytes fill the top of the word so that the shift back down copies
                    // the sign: FF FF FF becomes -256, then -1.
                    std::int32_t v =
                        (p[i] << 8) | (p[i + 1] << 16) | (static_cast<std::int32_t>(p[i + 2]) << 24);
                    pcm.samples.push_back(static_cast<float>((v >> 8) / 8388608.0));
                }
            } else if (format == kFloatFormat && bits == 32) {
                for (std::size_t i = 0; i + 4 <= size; i += 4) {
                    std::uint32_t raw = le32(p + i);
                    float v;
                    std::memcpy(&v, &raw, sizeof v);
                    pcm.samples.push_back(v);
                }
            } else {
                bad(file, "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits));
            }
            // Drops an incomplete last frame, so the sample count is a multiple of the channel
            // count.
            pcm.samples.resize(pcm.frames() * pcm.channels);
            return pcm;
        }
        // Chunks start on even offsets; a body of 5 bytes is followed by one byte of padding.
        pos = body + size + (size & 1);
    }
    bad(file, "no sample data");
}

void writeWav(const std::filesystem::path& file, const Pcm& pcm) {
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) bad(temporary, "cannot write");
        const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
        out.write("RIFF", 4);
        // The size counts everything after this field: 4 bytes for WAVE, 24 for the format chunk
        // and 8 for the data header, then the samples.
        put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        put32(out, 16);
        put16(out, kPcmFormat);
        put16(out, static_cast<std::uint16_t>(pcm.channels));
        put32(out, static_cast<std::uint32_t>(pcm.rate));
        put32(out, static_cast<std::uint32_t>(pcm.rate * pcm.channels * 2));
        put16(out, static_cast<std::uint16_t>(pcm.channels * 2));
        put16(out, 16);
        out.write("data", 4);
        put32(out, dataBytes);
        for (float s : pcm.samples) {
            // Clamping first keeps loud samples from wrapping round to the other sign; 1.0 becomes
            // 32767 and -1.0 becomes -32767.
            long v = std::lround(std::clamp(double(s), -1.0, 1.0) * kInt16Scale);
            put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
        }
        if (!out) bad(temporary, "write failed");
    }
    std::filesystem::rename(temporary, file);
}

// Loudness is taken in two passes: the power of each block first, then the mean of the blocks that
// pass a gate set by the loudest one.
Levels measure(const Pcm& pcm) {
    Levels levels;
    const std::size_t frames = pcm.frames();
    levels.seconds = pcm.seconds();
    levels.peakDb = toDb(peakOf(pcm));
    if (frames == 0) return levels;

    // 2205 frames at 44100 Hz. The lower bound of 1 keeps the loop below moving at very low rates.
    const auto block = std::max<std::size_t>(1, static_cast<std::size_t>(kBlockSeconds * pcm.rate));
    std::vector<double> blockPower;
    for (std::size_t start = 0; start < frames; start += block) {
        std::size_t end = std::min(frames, start + block);
        double sum = 0;
        for (std::size_t f = start; f < end; ++f) sum += framePower(pcm, f);
        // The last block may be short, so each is divided by its own length.
        blockPower.push_back(sum / double(end - start));
    }
    const double loudest = *std::max_element(blockPower.begin(), blockPower.end());
    // 20 dB is a factor of 0.1 in amplitude and so 0.01 in power.
    const double gate = loudest * fromDb(-kGateDb) * fromDb(-kGateDb);  // powers are squares
    double sum = 0;
    int counted = 0;
    for (double p : blockPower) {
        if (p >= gate) {
            sum += p;
            ++counted;
        }
    }
    levels.rmsDb = toDb(std::sqrt(sum / counted));

    if (frames < 2 * kSeamWindow) return levels;
    const std::size_t last = frames - 1;
    levels.seamStep = frameStep(pcm, last, 0);
    // Tests the seam both ways: the first frame against the last two, and the last frame against
    // the first two read backwards.
    levels.seamError = std::max(predictionError(pcm, last - 1, last, 0), predictionError(pcm, 1, 0, last));
    // The same test inside the sound, forwards from the start and backwards from the end, gives
    // the value to compare seamError with. It starts at 2 because two earlier frames are needed.
    for (std::size_t i = 2; i < kSeamWindow; ++i) {
        levels.nearSeamError = std::max(levels.nearSeamError, predictionError(pcm, i - 2, i - 1, i));
        levels.nearSeamError =
            std::max(levels.nearSeamError, predictionError(pcm, last - i + 2, last - i + 1, last - i));
    }
    return levels;
}

// The threshold follows the peak: a peak of 0.5 puts it at 0.0005. A sound that is all zeros has
// no loud frame and ends up empty.
void trimSilence(Pcm& pcm) {
    const double threshold = peakOf(pcm) * fromDb(-kSilenceDb);
    const std::size_t frames = pcm.frames();
    auto loud = [&](std::size_t f) {
        for (int c = 0; c < pcm.channels; ++c) {
            if (std::fabs(pcm.at(f, c)) > threshold) return true;
        }
        return false;
    };
    std::size_t first = 0, last = frames;
    while (first < frames && !loud(first)) ++first;
    while (last > first && !loud(last - 1)) --last;
    // The end goes first; erasing the start would shift the position that last refers to.
    pcm.samples.erase(pcm.samples.begin() + static_cast<std::ptrdiff_t>(last * pcm.channels),
                      pcm.samples.end());
    pcm.samples.erase(pcm.samples.begin(),
                      pcm.samples.begin() + static_cast<std::ptrdiff_t>(first * pcm.channels));
}

void cutAt(Pcm& pcm, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * pcm.rate);
    if (frames < pcm.frames()) pcm.samples.resize(frames * pcm.channels);
}

// Linear gain from 0: over four frames it is 0, 0.25, 0.5 and 0.75, and the next frame is left at
// full level.
void fadeIn(Pcm& pcm, double seconds) {
    const std::size_t n = std::min(pcm.frames(), static_cast<std::size_t>(seconds * pcm.rate));
    for (std::size_t f = 0; f < n; ++f) {
        const float g = static_cast<float>(f) / static_cast<float>(n);
        for (int c = 0; c < pcm.channels; ++c) pcm.samples[f * pcm.channels + c] *= g;
    }
}

void fadeOut(Pcm& pcm, double seconds) {
    const std::size_t frames = pcm.frames();
    const std::size_t n = std::min(frames, static_cast<std::size_t>(seconds * pcm.rate));
    for (std::size_t i = 0; i < n; ++i) {
        // Cosine shape: no corner where the fade starts, silence at the last frame.
        const double t = double(i + 1) / double(n);
        const auto g = static_cast<float>(0.5 * (1.0 + std::cos(M_PI * t)));
        // Counts back from the present end, so any trimming or cutting must come before the fade.
        const std::size_t f = frames - n + i;
        for (int c = 0; c < pcm.channels; ++c) pcm.samples[f * pcm.channels + c] *= g;
    }
}

// Frame 250 of a 100-frame loop is added to frame 50. A render shorter than the loop leaves the
// rest silent. The sums can pass full scale.
void foldTail(Pcm& pcm, std::size_t loopFrames) {
    if (loopFrames == 0) throw std::invalid_argument("a loop needs at least one frame");
    const std::size_t frames = pcm.frames();
    std::vector<float> loop(loopFrames * pcm.channels, 0.0f);
    // A tail longer than the loop wraps round more than once.
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t to = f % loopFrames;
        for (int c = 0; c < pcm.channels; ++c) loop[to * pcm.channels + c] += pcm.at(f, c);
    }
    pcm.samples = std::move(loop);
}

void normalise(Pcm& pcm) {
    const Levels levels = measure(pcm);
    if (levels.peakDb <= -200) return;
    // The smaller gain wins: with an RMS of -30 and a peak of -6, the target asks for 12 dB but
    // the ceiling allows 5, so 5 is used.
    const double gainDb = std::min(kTargetRmsDb - levels.rmsDb, kPeakCeilingDb - levels.peakDb);
    const auto gain = static_cast<float>(fromDb(gainDb));
    for (float& s : pcm.samples) s *= gain;
}

}  // namespace bake
