/*
 * Parses a line-based text score into a Score and throws ScoreError, with file and line, at the
 * first mistake. Parser::run hands each line to parseLine, which acts on its first word; the
 * current track, open pattern, beat cursor and default velocity carry over from line to line.
 * Notes pass through addNote into the open pattern or, failing that, the current track. A pattern
 * is stored at its end line, and play then copies its notes into a track, so it has to be defined
 * earlier in the text. finish makes the checks that need the whole score.
 */
#include "score.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace bake {
namespace {

// General MIDI programs, counted from 0 as they are sent.
const std::map<std::string, int, std::less<>> kPrograms = {
    {"piano", 0},         {"bright-piano", 1},   {"electric-piano", 4}, {"harpsichord", 6},
    {"celesta", 8},       {"glockenspiel", 9},   {"music-box", 10},     {"vibraphone", 11},
    {"marimba", 12},      {"xylophone", 13},     {"tubular-bells", 14}, {"accordion", 21},
    {"harmonica", 22},    {"nylon-guitar", 24},  {"steel-guitar", 25},  {"acoustic-bass", 32},
    {"finger-bass", 33},  {"fretless-bass", 35}, {"violin", 40},        {"cello", 42},
    {"pizzicato", 45},    {"harp", 46},          {"timpani", 47},       {"strings", 48},
    {"slow-strings", 49}, {"choir", 52},         {"orchestra-hit", 55}, {"trumpet", 56},
    {"trombone", 57},     {"french-horn", 60},   {"brass", 61},         {"oboe", 68},
    {"clarinet", 71},     {"piccolo", 72},       {"flute", 73},         {"recorder", 74},
    {"pan-flute", 75},    {"whistle", 78},       {"ocarina", 79},       {"new-age-pad", 88},
    {"warm-pad", 89},     {"choir-pad", 91},     {"rain", 96},          {"crystal", 98},
    {"kalimba", 108},     {"tinkle-bell", 112},  {"agogo", 113},        {"steel-drums", 114},
    {"woodblock", 115},   {"taiko", 116},        {"melodic-tom", 117},  {"reverse-cymbal", 119},
    {"fret-noise", 120},  {"breath", 121},       {"seashore", 122},     {"bird", 123},
    {"telephone", 124},   {"applause", 126},
};

// Keys of the General MIDI drum kit on channel 10.
const std::map<std::string, int, std::less<>> kDrums = {
    {"kick2", 35},     {"kick", 36},         {"sidestick", 37},    {"snare", 38},       {"clap", 39},
    {"snare2", 40},    {"floortom", 41},     {"hat", 42},          {"lowtom", 45},      {"pedalhat", 44},
    {"openhat", 46},   {"midtom", 47},       {"crash", 49},        {"hitom", 50},       {"ride", 51},
    {"ridebell", 53},  {"tambourine", 54},   {"splash", 55},       {"cowbell", 56},     {"crash2", 57},
    {"vibraslap", 58}, {"hibongo", 60},      {"lobongo", 61},      {"muteconga", 62},   {"hiconga", 63},
    {"loconga", 64},   {"hitimbale", 65},    {"lotimbale", 66},    {"hiagogo", 67},     {"loagogo", 68},
    {"cabasa", 69},    {"maracas", 70},      {"shortwhistle", 71}, {"longwhistle", 72}, {"guiro", 73},
    {"longguiro", 74}, {"claves", 75},       {"hiwood", 76},       {"lowood", 77},      {"mutecuica", 78},
    {"opencuica", 79}, {"mutetriangle", 80}, {"triangle", 81},     {"shaker", 82},      {"jingle", 83},
    {"belltree", 84},  {"castanets", 85},
};

// The error message in parseLine spells these limits out, so change both together. At 20 beats a
// minute a beat lasts 3000000 microseconds, which fits the three tempo bytes that writeMidi sends.
constexpr double kMinTempo = 20, kMaxTempo = 400;
constexpr int kDefaultVelocity = 90;

// Note starts are counted from the pattern's own beat 0; playPattern adds the beat at which it is
// played.
struct Pattern {
    std::vector<Note> notes;
};

// Good for a single run, which moves the score out at the end. It keeps only a view of the text,
// so the text must outlive it.
class Parser {
  public:
    Parser(std::string_view text, std::string file) : text_(text) { score_.file = std::move(file); }

    Score run() {
        std::size_t pos = 0;
        // Includes the position just past the last character, so an empty text still counts as one
        // line. After the last line pos is one beyond the size and the loop stops.
        while (pos <= text_.size()) {
            std::size_t end = text_.find('\n', pos);
            if (end == std::string_view::npos) end = text_.size();
            ++line_;
            parseLine(text_.substr(pos, end - pos));
            pos = end + 1;
        }
        // Checked before finish, since the notes of an unclosed pattern are in no track.
        if (pattern_) fail("pattern '" + patternName_ + "' has no end");
        finish();
        return std::move(score_);
    }

  private:
    [[noreturn]] void fail(const std::string& message) const {
        throw ScoreError(score_.file, line_, message);
    }

    // The words are views into the line, not copies; anything kept beyond the parse, such as a
    // name, is copied into a string.
    static std::vector<std::string_view> split(std::string_view line) {
        std::vector<std::string_view> words;
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            std::size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            if (i > start) words.push_back(line.substr(start, i - start));
        }
        return words;
    }

    // Accepts fractions so that thirds can be written exactly as 1/3. It splits at the first slash
    // and recurses on both sides, so 3/4/2 is 3 divided by 4/2, which gives 1.5.
    double number(std::string_view word, const char* what) const {
        auto slash = word.find('/');
        if (slash != std::string_view::npos) {
            double top = number(word.substr(0, slash), what), bottom = number(word.substr(slash + 1), what);
            if (bottom == 0) fail(std::string(what) + " divides by zero: " + std::string(word));
            return top / bottom;
        }
        double value = 0;
        auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must be used up, which refuses 4x, and the last test refuses inf and nan,
        // which from_chars can read.
        if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value)) {
            fail(std::string(what) + " is not a number: " + std::string(word));
        }
        return value;
    }

    // Goes through number, so 4/2 counts as 2. The range is tested before the cast, which keeps
    // the conversion within what an int can hold.
    int integer(std::string_view word, const char* what, int lo, int hi) const {
        double value = number(word, what);
        if (value != std::floor(value) || value < lo || value > hi) {
            fail(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi) + ": " + std::string(word));
        }
        return static_cast<int>(value);
    }

    // Looks at the first character only, to tell a number from a name or note; number still checks
    // the word in full.
    static bool startsNumber(std::string_view word) {
        return !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.' ||
                                 word[0] == '-' || word[0] == '+');
    }

    // Drum names are tried first on every channel, so a pattern can use them before any track
    // exists. After them come k with a key number, then a letter with an optional sharp or flat
    // and an octave.
    int pitch(std::string_view word) const {
        // Changes only the wording of the error below, not which words are accepted.
        const bool drums = track_ && track_->channel == kDrumChannel && !pattern_;
        if (auto drum = kDrums.find(word); drum != kDrums.end()) return drum->second;
        // k60 is key 60. Names such as kick also begin with k but were found in the table above.
        if (word.size() > 1 && word[0] == 'k') return integer(word.substr(1), "key", 0, 127);
        static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (word.empty() || word[0] < 'A' || word[0] > 'G') {
            fail(std::string(drums ? "unknown drum or pitch: " : "unknown pitch: ") + std::string(word));
        }
        int key = kSemitone[word[0] - 'A'];
        std::size_t i = 1;
        // Capital B is the note and small b the flat: Bb3 starts at 11, drops to 10 and ends as
        // key 58.
        if (i < word.size() && (word[i] == '#' || word[i] == 'b')) key += word[i++] == '#' ? 1 : -1;
        int octave = integer(word.substr(i), "octave", -1, 9);
        // Octaves begin at C and count from -1: C4 is 5 * 12 + 0 = 60, and A4 is 69.
        int midi = (octave + 1) * 12 + key;
        // The octave check alone is not enough: G9 is 127, but A9 would be 129 and Cb-1 would be
        // -1.
        if (midi < 0 || midi > 127) fail("pitch out of range: " + std::string(word));
        return midi;
    }

    // Inside a pattern the track's vel setting is ignored, so a pattern does not depend on which
    // track happens to be open where it is defined.
    int velocityDefault() const { return track_ && !pattern_ ? defaultVelocity_ : kDefaultVelocity; }

    // An open pattern comes before the track, which may still be open around it.
    std::vector<Note>& target() {
        if (pattern_) return pattern_->notes;
        if (!track_) fail("notes must be inside a track or a pattern");
        return track_->notes;
    }

    void addNote(int key, double start, double length, int velocity) {
        // writeMidi converts starts to unsigned ticks, so a negative beat must not get into a
        // score.
        if (start < 0) fail("a note cannot start before beat 0");
        if (length <= 0) fail("a note needs a length above 0");
        target().push_back({key, start, length, velocity});
    }

    // PITCH[+PITCH...]:LENGTH[@VELOCITY] or r:LENGTH
    void seqItem(std::string_view item) {
        // For example, C4+E4:1/2@100 puts two notes at the cursor, each half a beat long with
        // velocity 100, then moves the cursor on by half a beat.
        auto colon = item.find(':');
        if (colon == std::string_view::npos) fail("a seq item needs :length: " + std::string(item));
        std::string_view pitches = item.substr(0, colon), rest = item.substr(colon + 1);
        int velocity = velocityDefault();
        if (auto at = rest.find('@'); at != std::string_view::npos) {
            velocity = integer(rest.substr(at + 1), "velocity", 1, 127);
            rest = rest.substr(0, at);
        }
        double length = number(rest, "length");
        // Rests never reach addNote, so the length is checked here too; otherwise a rest could
        // move the cursor backwards.
        if (length <= 0) fail("a length must be above 0: " + std::string(item));
        if (pitches != "r") {
            std::size_t pos = 0;
            // Runs once more after a trailing plus, so C4+ yields an empty pitch and is refused
            // rather than accepted as C4.
            while (pos <= pitches.size()) {
                std::size_t plus = pitches.find('+', pos);
                if (plus == std::string_view::npos) plus = pitches.size();
                addNote(pitch(pitches.substr(pos, plus - pos)), cursor_, length, velocity);
                pos = plus + 1;
            }
        }
        // Moves once per item, after all notes of a chord have been given the same start.
        cursor_ += length;
    }

    // Also refuses these words inside a pattern, even with a track open, because a pattern stores
    // notes and nothing else.
    void needTrack(std::string_view what) const {
        if (!track_ || pattern_) fail(std::string(what) + " belongs inside a track");
    }

    // The word itself is in the list as well, hence the extra one.
    void needArgs(const std::vector<std::string_view>& words, std::size_t count) const {
        if (words.size() != count + 1) {
            fail(std::string(words[0]) + " takes " + std::to_string(count) + " value" +
                 (count == 1 ? "" : "s"));
        }
    }

    void controller(const std::vector<std::string_view>& words) {
        needTrack(words[0]);
        // Several controllers may share one line: "volume 90 pan 40".
        if (words.size() % 2 != 0) fail("controllers come in name and value pairs");
        // Starts at 0 because the word that chose this branch is the first name of a pair. A track
        // holds one value per controller, so a later setting replaces an earlier one for the whole
        // track.
        for (std::size_t i = 0; i < words.size(); i += 2) {
            int value = integer(words[i + 1], "controller value", 0, 127);
            if (words[i] == "volume") {
                track_->volume = value;
            } else if (words[i] == "pan") {
                track_->pan = value;
            } else if (words[i] == "reverb") {
                track_->reverb = value;
            } else if (words[i] == "chorus") {
                track_->chorus = value;
            } else {
                fail("unknown controller: " + std::string(words[i]));
            }
        }
    }

    void parseLine(std::string_view line) {
        // A comment starts at a # that begins a word, so sharps such as C#5 stay notes.
        for (std::size_t i = 0; i < line.size(); ++i) {
            // C#5 keeps its sharp because the # follows a letter, while a # after a space cuts the
            // rest of the line.
            if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                line = line.substr(0, i);
                break;
            }
        }
        auto words = split(line);
        if (words.empty()) return;
        std::string_view op = words[0];
        if (op == "tempo") {
            needArgs(words, 1);
            score_.tempo = number(words[1], "tempo");
            if (score_.tempo < kMinTempo || score_.tempo > kMaxTempo) fail("tempo must be from 20 to 400");
        } else if (op == "loop") {
            needArgs(words, 1);
            double beats = number(words[1], "loop");
            if (beats <= 0) fail("loop needs a length above 0 beats");
            score_.loopBeats = beats;
        } else if (op == "length") {
            needArgs(words, 1);
            double seconds = number(words[1], "length");
            if (seconds <= 0) fail("length needs seconds above 0");
            score_.maxSeconds = seconds;
        } else if (op == "tail") {
            needArgs(words, 1);
            score_.tailSeconds = number(words[1], "tail");
            if (score_.tailSeconds < 0) fail("tail cannot be negative");
        } else if (op == "gain") {
            needArgs(words, 1);
            score_.gain = number(words[1], "gain");
            if (score_.gain <= 0 || score_.gain > 2) fail("gain must be above 0 and at most 2");
        } else if (op == "pattern") {
            needArgs(words, 1);
            if (pattern_) fail("patterns cannot nest");
            patternName_ = std::string(words[1]);
            // A second definition is an error instead of a replacement, so every play of a name
            // means the same notes.
            if (patterns_.count(patternName_)) fail("pattern '" + patternName_ + "' is defined twice");
            pattern_ = std::make_unique<Pattern>();
            // Patterns and tracks share this one cursor.
            cursor_ = 0;
        } else if (op == "end") {
            needArgs(words, 0);
            if (!pattern_) fail("end without a pattern");
            patterns_[patternName_] = std::move(*pattern_);
            pattern_.reset();
        } else if (op == "track") {
            needArgs(words, 1);
            if (pattern_) fail("a track cannot start inside a pattern");
            score_.tracks.push_back({});
            // Adding a track may move the whole vector, so the pointer is taken anew right after
            // each push_back. Nothing else may add to the tracks while it is in use.
            track_ = &score_.tracks.back();
            track_->name = std::string(words[1]);
            // The vel of one track must not carry over into the next.
            defaultVelocity_ = kDefaultVelocity;
            cursor_ = 0;
        } else if (op == "program") {
            needArgs(words, 1);
            needTrack(op);
            // The name is looked up before a number is tried; violin and 40 give the same program.
            if (auto named = kPrograms.find(words[1]); named != kPrograms.end()) {
                track_->program = named->second;
            } else if (startsNumber(words[1])) {
                track_->program = integer(words[1], "program", 0, 127);
            } else {
                fail("unknown program: " + std::string(words[1]));
            }
        } else if (op == "channel") {
            needArgs(words, 1);
            needTrack(op);
            track_->channel = integer(words[1], "channel", 1, 16);
        } else if (op == "volume" || op == "pan" || op == "reverb" || op == "chorus") {
            controller(words);
        } else if (op == "vel") {
            needArgs(words, 1);
            needTrack(op);
            // Affects the notes that follow; those already added keep their velocity, and a
            // velocity written on a note overrides it.
            defaultVelocity_ = integer(words[1], "velocity", 1, 127);
        } else if (op == "note") {
            if (words.size() != 4 && words.size() != 5) fail("note takes pitch, start, length and velocity");
            int velocity = words.size() == 5 ? integer(words[4], "velocity", 1, 127) : velocityDefault();
            // The start is given in the line itself, so the cursor is neither read nor moved.
            addNote(pitch(words[1]), number(words[2], "start"), number(words[3], "length"), velocity);
        } else if (op == "seq") {
            std::size_t first = 1;
            // With a number the sequence starts at that beat, without one it goes on from the
            // cursor. In "seq 4 C4:1 r:1/2 E4:1" the notes start at 4 and 5.5, and the cursor ends
            // at 6.5.
            if (words.size() > 1 && startsNumber(words[1])) {
                cursor_ = number(words[1], "start");
                first = 2;
            }
            if (first >= words.size()) fail("seq needs at least one note or rest");
            for (std::size_t i = first; i < words.size(); ++i) seqItem(words[i]);
        } else if (op == "play") {
            playPattern(words);
        } else {
            fail("unknown word: " + std::string(op));
        }
    }

    // Copies the notes at every start beat given, so the same pattern can be played many times at
    // different shifts.
    void playPattern(const std::vector<std::string_view>& words) {
        needTrack("play");
        if (words.size() < 3) fail("play takes a pattern name and at least one start beat");
        auto found = patterns_.find(std::string(words[1]));
        if (found == patterns_.end()) fail("unknown pattern: " + std::string(words[1]));
        std::size_t last = words.size();
        int shift = 0;
        // The last two words may be a shift: "play riff 0 8 shift -12" leaves 0 and 8 as starts.
        // With "play riff shift 2" no start is left, which the check below catches.
        if (words.size() >= 4 && words[words.size() - 2] == "shift") {
            shift = integer(words.back(), "shift", -48, 48);
            last -= 2;
        }
        if (last < 3) fail("play needs at least one start beat");
        for (std::size_t i = 2; i < last; ++i) {
            double at = number(words[i], "start");
            for (const Note& n : found->second.notes) {
                // On the drum channel a key selects an instrument, so shifting it would swap
                // drums. The channel is read now, so a channel line has to come before play.
                int key = track_->channel == kDrumChannel ? n.pitch : n.pitch + shift;
                if (key < 0 || key > 127) fail("the shift takes a pitch out of range");
                addNote(key, at + n.start, n.length, n.velocity);
            }
        }
    }

    // Waits for the end of the text because the loop line may come after the notes. Errors raised
    // here carry the number of the last line.
    void finish() {
        bool any = false;
        for (const Track& t : score_.tracks) any = any || !t.notes.empty();
        if (!any) fail("the score has no notes");
        if (score_.loopBeats) {
            for (const Track& t : score_.tracks) {
                for (const Note& n : t.notes) {
                    // Only the start counts: in a 16-beat loop a note at 15.5 lasting 2 beats is
                    // accepted, and one starting at 16 is not.
                    if (n.start >= *score_.loopBeats) {
                        fail("track " + t.name + " has a note at beat " + std::to_string(n.start) +
                             ", past the loop's end");
                    }
                }
            }
        }
    }

    std::string_view text_;
    Score score_;
    int line_ = 0;
    // Null until the first track line, then points into score_.tracks.
    Track* track_ = nullptr;
    int defaultVelocity_ = kDefaultVelocity;
    double cursor_ = 0;
    std::map<std::string, Pattern> patterns_;
    // Set between a pattern line and its end; whether it is null also tells the other methods
    // which of the two modes applies.
    std::unique_ptr<Pattern> pattern_;
    std::string patternName_;
};

}  // namespace

ScoreError::ScoreError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), file_(file), line_(line) {}

// Looks at every note, since a long early note can end after the last one to start. Without notes
// the result is 0.
double Score::lastNoteEnd() const {
    double end = 0;
    for (const Track& t : tracks) {
        for (const Note& n : t.notes) end = std::max(end, n.start + n.length);
    }
    return end;
}

Score parseScore(std::string_view text, const std::string& file) {
    return Parser(text, file).run();
}

Score loadScore(const std::string& path) {
    // Binary mode leaves carriage returns in the text; split treats them as white space, so
    // Windows line ends parse the same.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScoreError(path, 0, "cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    return parseScore(text.str(), path);
}

}  // namespace bake
