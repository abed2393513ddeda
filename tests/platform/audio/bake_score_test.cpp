/*
 * Parses small score texts and checks the notes, the errors and the MIDI bytes that come of them.
 * Parsed tracks are flattened to tuples, so one comparison covers pitch, start, length, velocity
 * and order. The MIDI test goes from text to Score to bytes, then reads the bytes back with a
 * small walker of its own.
 */
#include "midi.h"
#include "score.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

namespace bake {
namespace {

using Played = std::tuple<int, double, double, int>;  // pitch, start, length, velocity

std::vector<Played> played(const Track& track) {
    std::vector<Played> out;
    for (const Note& n : track.notes) out.emplace_back(n.pitch, n.start, n.length, n.velocity);
    return out;
}

TEST(BakeScore, ReadsTracksSequencesChordsAndPatterns) {
    const Score score = parseScore(R"(
# a comment
tempo 90
loop 16
tail 1.5
pattern lift
  seq 0 C4:1/2 E4:1/2
end
track tune   # names may be anything
  program marimba
  channel 3
  volume 90 pan 20
  vel 70
  note A4 0 2
  seq 2 C5+E5:1@100 r:1/2 D5:0.5
  seq B4:1 # carries on
  seq 5 F#4:1/4 Bb3:1/4
  play lift 8 12 shift 2
track beat
  program 115
  channel 10
  seq 0 kick:1 hat:1 k60:2
  play lift 4 shift 5
)",
                                   "tune.score");
    EXPECT_EQ(score.tempo, 90);
    EXPECT_EQ(score.loopBeats, 16);
    EXPECT_EQ(score.tailSeconds, 1.5);
    ASSERT_EQ(score.tracks.size(), 2u);
    const Track& tune = score.tracks[0];
    EXPECT_EQ(tune.program, 12);
    EXPECT_EQ(tune.channel, 3);
    EXPECT_EQ(tune.volume, 90);
    EXPECT_EQ(tune.pan, 20);
    // The first seq starts at beat 2: the chord takes 1 beat, the rest 1/2 and D5 1/2, so the seq
    // without a start carries on at 4. The @100 holds for its chord alone. The pattern is laid
    // down at 8 and at 12, two semitones up, and its notes have velocity 90, not the track's 70.
    EXPECT_EQ(played(tune), (std::vector<Played>{{69, 0, 2, 70},
                                                 {72, 2, 1, 100},
                                                 {76, 2, 1, 100},
                                                 {74, 3.5, 0.5, 70},
                                                 {71, 4, 1, 70},
                                                 {66, 5, 0.25, 70},
                                                 {58, 5.25, 0.25, 70},
                                                 {62, 8, 0.5, 90},
                                                 {66, 8.5, 0.5, 90},
                                                 {62, 12, 0.5, 90},
                                                 {66, 12.5, 0.5, 90}}));
    // Drum keys are not shifted.
    EXPECT_EQ(played(score.tracks[1]),
              (std::vector<Played>{
                  {36, 0, 1, 90}, {42, 1, 1, 90}, {60, 2, 2, 90}, {60, 4, 0.5, 90}, {64, 4.5, 0.5, 90}}));
    // The second lift starts at 12, and its last note, at 12.5, lasts half a beat, which gives 13.
    EXPECT_EQ(score.lastNoteEnd(), 13);
}

TEST(BakeScore, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // A fault that shows only once the whole text is read is reported one line past the last: the
    // pattern with no end has two lines and gives 3. In the loop case the notes end at beat 5 in a
    // loop of 4.
    const Case cases[] = {
        {"tempo 90\nwobble 3\n", 2, "unknown word: wobble"},
        {"track a\n  seq 0 H4:1\n", 2, "unknown pitch: H4"},
        {"track a\n  seq 0 C4:1@128\n", 2, "velocity"},
        {"track a\n  seq 0 C4\n", 2, "needs :length"},
        {"track a\n  note C4 0 0\n", 2, "length above 0"},
        {"note C4 0 1\n", 1, "inside a track"},
        {"track a\n  channel 17\n", 2, "channel"},
        {"track a\n  program kazoo\n", 2, "unknown program: kazoo"},
        {"track a\n  play nothing 0\n", 2, "unknown pattern: nothing"},
        {"pattern p\n  seq 0 C4:1\n", 3, "has no end"},
        {"tempo fast\n", 1, "tempo is not a number: fast"},
        {"loop 4\ntrack a\n  seq 0 C4:4 D4:1\n", 4, "past the loop's end"},
        {"track a\n  program harp\n", 3, "no notes"},
        {"track a\n  seq 0 C4:1/0\n", 2, "divides by zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseScore(c.text, "bad.score");
            ADD_FAILURE() << "no error";
        } catch (const ScoreError& e) {
            EXPECT_EQ(e.file(), "bad.score");
            EXPECT_EQ(e.line(), c.line);
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix.
            EXPECT_EQ(what.rfind("bad.score:" + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

// Walks a MIDI file and lists note-ons as (track, channel, key, tick).
std::vector<std::tuple<int, int, int, std::uint32_t>> noteOns(const std::vector<std::uint8_t>& file,
                                                              std::vector<std::uint32_t>* trackEnds) {
    std::vector<std::tuple<int, int, int, std::uint32_t>> out;
    // The header chunk is 4 bytes of name, 4 of length and 6 of data; the track chunks follow it.
    std::size_t pos = 14;
    int track = 0;
    while (pos + 8 <= file.size()) {
        const std::size_t size =
            (file[pos + 4] << 24) | (file[pos + 5] << 16) | (file[pos + 6] << 8) | file[pos + 7];
        std::size_t p = pos + 8, end = p + size;
        std::uint32_t tick = 0;
        while (p < end) {
            std::uint32_t delta = 0;
            // Delta times hold seven bits a byte, high bits first, and a set top bit means more
            // follow: 0x81 0x48 gives 128 + 72 = 200.
            do delta = (delta << 7) | (file[p] & 0x7F);
            while (file[p++] & 0x80);
            tick += delta;
            // A status byte is expected on each event; running status, which leaves it out, would
            // be misread.
            const std::uint8_t status = file[p];
            if (status == 0xFF) {
                if (file[p + 1] == 0x2F) trackEnds->push_back(tick);
                // Skips the 0xFF, the type and the length byte, then the data; the length is taken
                // as a single byte, so below 128.
                p += 3 + file[p + 2];
            } else if ((status & 0xF0) == 0xC0) {
                p += 2;
            } else {
                // The file stores channels from 0, while scores count them from 1.
                if ((status & 0xF0) == 0x90) out.emplace_back(track, (status & 0x0F) + 1, file[p + 1], tick);
                p += 3;
            }
        }
        pos = end;
        ++track;
    }
    return out;
}

TEST(BakeScore, MidiHoldsEveryNoteAtItsTickAndEndsAfterTheTail) {
    // D4 follows one beat of C4 and 200 of rest, so it starts at beat 201.
    const Score score = parseScore(
        "tempo 120\ntrack a\n  channel 2\n  seq 0 C4:1 r:200 D4:1/3\ntrack d\n  channel 10\n  seq 1/2 "
        "snare:1\n",
        "m");
    const auto file = writeMidi(score, 210);
    ASSERT_GE(file.size(), 14u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "MThd");
    EXPECT_EQ(file[11], 3) << "a tempo track and one per score track";
    std::vector<std::uint32_t> ends;
    // 201 beats is past what one byte of delta time holds, so this checks the long form too.
    EXPECT_EQ(noteOns(file, &ends),
              (std::vector<std::tuple<int, int, int, std::uint32_t>>{
                  {1, 2, 60, 0}, {1, 2, 62, 201 * kTicksPerBeat}, {2, 10, 38, kTicksPerBeat / 2}}));
    EXPECT_EQ(ends, (std::vector<std::uint32_t>(3, 210 * kTicksPerBeat)));
}

}  // namespace
}  // namespace bake
