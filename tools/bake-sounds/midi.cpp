/*
 * Turns a score into the bytes of a MIDI file, built in memory and returned to the caller.
 * writeMidi writes the header, then gives appendTrack one list of events per track, which is
 * sorted, turned from absolute ticks into gaps and wrapped in a chunk with its length. Notes and
 * the shared end tick go through the same rounding, so they lie on one grid.
 */
#include "midi.h"

#include <algorithm>
#include <cmath>

namespace bake {
namespace {

constexpr std::uint8_t kNoteOn = 0x90, kNoteOff = 0x80, kControl = 0xB0, kProgram = 0xC0;
constexpr std::uint8_t kVolumeCc = 7, kPanCc = 10, kReverbCc = 91, kChorusCc = 93;
constexpr int kMicrosecondsPerMinute = 60'000'000;

struct Event {
    std::uint32_t tick;
    // Note-offs go first so that a repeated key is released before it is struck again, not cut off
    // by the old note's end.
    int order;  // at one tick: set-up first, then note-offs, then note-ons
    std::vector<std::uint8_t> bytes;
};

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Seven bits a byte, low group first into the buffer, then sent in reverse: 480 gives 0x60, then
// 0x83, and goes out as 83 60.
void putVarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t buffer[5];
    int n = 0;
    buffer[n++] = v & 0x7F;
    while (v >>= 7) buffer[n++] = static_cast<std::uint8_t>((v & 0x7F) | 0x80);
    while (n > 0) out.push_back(buffer[--n]);
}

std::uint32_t ticks(double beats) {
    return static_cast<std::uint32_t>(std::llround(beats * kTicksPerBeat));
}

void appendTrack(std::vector<std::uint8_t>& file, std::vector<Event> events, std::uint32_t endTick) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const Event& e : events) {
        // Relies on the sort: an earlier tick here would wrap the unsigned difference.
        putVarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    putVarLen(body, endTick > now ? endTick - now : 0);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});  // end of track
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
}

}  // namespace

std::vector<std::uint8_t> writeMidi(const Score& score, double endBeats) {
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    const auto trackCount = static_cast<std::uint16_t>(score.tracks.size() + 1);
    file.push_back(static_cast<std::uint8_t>(trackCount >> 8));
    file.push_back(static_cast<std::uint8_t>(trackCount));
    file.push_back(static_cast<std::uint8_t>(kTicksPerBeat >> 8));
    file.push_back(static_cast<std::uint8_t>(kTicksPerBeat & 0xFF));

    const std::uint32_t endTick = std::max(ticks(endBeats), ticks(score.lastNoteEnd()));
    // Microseconds per beat: 120 beats a minute gives 500000, sent as 07 A1 20.
    const auto tempo = static_cast<std::uint32_t>(std::lround(kMicrosecondsPerMinute / score.tempo));
    appendTrack(file,
                {{0,
                  0,
                  {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(tempo >> 16),
                   static_cast<std::uint8_t>(tempo >> 8), static_cast<std::uint8_t>(tempo)}}},
                endTick);

    for (const Track& track : score.tracks) {
        // Scores count channels from 1, status bytes from 0.
        const auto ch = static_cast<std::uint8_t>(track.channel - 1);
        auto cc = [&](std::uint8_t number, int value) {
            return Event{
                0, 0, {static_cast<std::uint8_t>(kControl | ch), number, static_cast<std::uint8_t>(value)}};
        };
        std::vector<Event> events = {cc(kVolumeCc, track.volume), cc(kPanCc, track.pan),
                                     cc(kReverbCc, track.reverb), cc(kChorusCc, track.chorus)};
        if (track.channel != kDrumChannel) {
            events.push_back(
                {0, 0, {static_cast<std::uint8_t>(kProgram | ch), static_cast<std::uint8_t>(track.program)}});
        }
        for (const Note& n : track.notes) {
            const auto key = static_cast<std::uint8_t>(n.pitch), vel = static_cast<std::uint8_t>(n.velocity);
            // At least one tick long. With equal ticks the off would sort before its own on, and
            // the note would keep sounding.
            std::uint32_t on = ticks(n.start), off = std::max(ticks(n.start + n.length), on + 1);
            events.push_back({on, 2, {static_cast<std::uint8_t>(kNoteOn | ch), key, vel}});
            events.push_back({off, 1, {static_cast<std::uint8_t>(kNoteOff | ch), key, 0}});
        }
        appendTrack(file, std::move(events), endTick);
    }
    return file;
}

}  // namespace bake
