// Clip lengths from file headers, so the silent backend needs no decoder for WAV.
#include "platform/audio/audio.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace qe::audio {
namespace {

// Lowest byte first: 44 AC 00 00 in hex gives 44100. The top byte is made unsigned before the
// shift, since 0x80 or more would not fit a signed int.
std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Walks the chunks and works the length out from two header numbers, without reading a sample.
// "fmt " has to come before "data".
std::optional<double> wavSeconds(std::ifstream& in) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff)) return std::nullopt;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return std::nullopt;
    std::uint32_t bytesPerSecond = 0;
    unsigned char header[8];
    while (in.read(reinterpret_cast<char*>(header), sizeof header)) {
        std::uint32_t size = le32(header + 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return std::nullopt;
            // Bytes 8 to 11 hold the bytes per second. 16-bit stereo at 44100 Hz has 176400, so a
            // data chunk of 352800 bytes lasts 2 s.
            bytesPerSecond = le32(fmt + 8);
            if (le16(fmt + 12) == 0) return std::nullopt;
            // The format chunk may be longer than the 16 bytes read: with a size of 18, 2 more are
            // skipped.
            in.seekg(size - sizeof fmt + (size & 1), std::ios::cur);
        } else if (std::memcmp(header, "data", 4) == 0) {
            // Also keeps the division below from dividing by zero.
            if (bytesPerSecond == 0) return std::nullopt;
            return static_cast<double>(size) / bytesPerSecond;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    // The file ended before a data chunk turned up.
    return std::nullopt;
}

}  // namespace

std::optional<double> readClipSeconds(const std::filesystem::path& file) {
    // The match is exact; any other extension is read as WAV.
    if (file.extension() == ".ogg") {
        int error = 0;
        stb_vorbis* ogg = stb_vorbis_open_filename(file.string().c_str(), &error, nullptr);
        if (!ogg) return std::nullopt;
        double seconds = stb_vorbis_stream_length_in_seconds(ogg);
        stb_vorbis_close(ogg);
        return seconds;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return wavSeconds(in);
}

}  // namespace qe::audio
