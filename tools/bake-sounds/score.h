// Scores: the small text format the game's music and effects are written in.
//
//   # a comment
//   tempo 96                  beats per minute
//   loop 64                   the piece loops after 64 beats (omit for a one-shot)
//   length 0.8                a one-shot is cut and faded at 0.8 s at the latest
//   tail 3                    seconds rendered past the last note, for ringing and reverb
//   gain 0.4                  synthesiser gain while rendering
//
//   pattern walk              notes to reuse; starts count from the pattern's own 0
//     seq 0 C3:1 G2:1 A2:1 G2:1
//   end
//
//   track bass                a track plays one instrument on one channel
//     program acoustic-bass   a General MIDI program by name, or 0..127
//     channel 2               1..16; channel 10 plays drums (kick, snare, clap, ...)
//     volume 90  pan 50  reverb 40   controller values 0..127
//     vel 80                  default velocity
//     note C3 0 2 [90]        pitch, start beat, length in beats, velocity
//     seq 4 E3:1 r:1 C3+G3:2@70   in a row from beat 4: rest r, chords joined by +, @velocity
//     seq D3:1                carries on where the last seq ended
//     play walk 0 16 32 shift -5   the pattern at beats 0, 16 and 32, five semitones down
//
// A # that begins a word starts a comment. Beats and lengths may be decimals or fractions such as 1/3. Pitch
// names run C-1 to G9 with # or b, C4 being middle C; k60 names a key by number.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

struct Note {
    int pitch = 60;
    double start = 0;   // beats
    double length = 1;  // beats
    int velocity = 90;
};

struct Track {
    std::string name;
    int program = 0;  // 0..127
    int channel = 1;  // 1..16
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    int chorus = 0;
    std::vector<Note> notes;
};

inline constexpr int kDrumChannel = 10;

struct Score {
    std::string file;
    double tempo = 120;
    std::optional<double> loopBeats;
    std::optional<double> maxSeconds;
    double tailSeconds = 2;
    double gain = 0.4;
    std::vector<Track> tracks;

    double secondsPerBeat() const { return 60.0 / tempo; }
    double lastNoteEnd() const;  // beats
};

// "file:line: message"
class ScoreError : public std::runtime_error {
  public:
    ScoreError(const std::string& file, int line, const std::string& message);
    const std::string& file() const { return file_; }
    int line() const { return line_; }

  private:
    std::string file_;
    int line_;
};

Score parseScore(std::string_view text, const std::string& file);
Score loadScore(const std::string& path);

}  // namespace bake
