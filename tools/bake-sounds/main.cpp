// Bakes one score into a finished WAV: writes a MIDI file, renders it with the
// synthesiser, then trims, fades, closes the loop and evens out the loudness.
//
//   bake-sounds [-v] [--synth PROGRAM] [--soundfont FILE] SCORE OUT.wav
//   bake-sounds --levels WAV...      prints peak, loudness and loop seam of finished files
#include "midi.h"
#include "pcm.h"
#include "score.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The rate asked of the synthesiser; finish counts frames with the rate found in the rendered file
// instead.
constexpr int kRenderRate = 44100;
constexpr double kOneShotFadeIn = 0.001;
constexpr double kOneShotFadeOut = 0.012;
// Longer than the ordinary fade-out, because a cut can land where the sound is still loud.
constexpr double kCutFadeOut = 0.06;

// What `files` means depends on levelsOnly: a score and an output path when baking, or a list of
// finished WAVs to measure.
struct Options {
    bool verbose = false;
    std::string synth = "fluidsynth";
    std::string soundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    std::vector<std::string> files;
    bool levelsOnly = false;
};

// The column widths match those in printLevels; change both together or the table no longer lines
// up.
void printHeader() {
    std::printf("%-32s %8s %8s %8s %10s %10s %10s\n", "file", "seconds", "peak dB", "rms dB", "seam step",
                "seam err", "near err");
}

// The seam step is the jump from the last frame back to the first: it only matters for loops.
void printLevels(const std::string& name, const bake::Levels& l) {
    std::printf("%-32s %8.2f %8.2f %8.2f %10.5f %10.5f %10.5f\n", name.c_str(), l.seconds, l.peakDb, l.rmsDb,
                l.seamStep, l.seamError, l.nearSeamError);
}

// Runs the synthesiser with its chatter kept in a log, shown only when it fails.
void render(const Options& options, const bake::Score& score, const std::filesystem::path& midi,
            const std::filesystem::path& wav, const std::filesystem::path& log) {
    const std::string gain = std::to_string(score.gain);
    const std::string rate = std::to_string(kRenderRate);
    std::vector<std::string> args = {options.synth, "-ni", "-F", wav.string(),      "-r",
                                     rate,          "-g",  gain, options.soundfont, midi.string()};
    // These pointers lead into the strings of `args`, so `args` must stay alive and unchanged
    // until the spawn. The closing null marks the end of the list.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an empty input the synthesiser cannot wait for typing or take keys from the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The actions run in the order they were added: stdout must already point at the log here, or
    // stderr would follow the old stdout.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // Searches PATH, so a bare program name works. The error comes back as the return value, not
    // through errno.
    int spawned = posix_spawnp(&pid, options.synth.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + options.synth);
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal, a non-zero exit code and a clean exit that left no WAV all count as
    // failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::filesystem::exists(wav)) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        throw std::runtime_error(options.synth + " failed on " + score.file + ":\n" + text.str());
    }
}

// Takes its own copy of the sound and shapes it in one of two ways. A loop gets an exact length
// and no fades, since a fade would dip at the seam on each round; a one-shot is trimmed, cut if
// too long and faded at both ends.
bake::Pcm finish(const bake::Score& score, bake::Pcm pcm) {
    if (score.loopBeats) {
        // 16 beats at 0.5 seconds each and 44100 frames a second give 352800 frames. Rounding to
        // the nearest frame keeps a tiny floating-point error from dropping one.
        const auto loopFrames =
            static_cast<std::size_t>(std::llround(*score.loopBeats * score.secondsPerBeat() * pcm.rate));
        bake::foldTail(pcm, loopFrames);
    } else {
        // Trimmed before the length is checked, so that the silence removed does not count towards
        // maxSeconds.
        bake::trimSilence(pcm);
        if (score.maxSeconds && pcm.seconds() > *score.maxSeconds) {
            bake::cutAt(pcm, *score.maxSeconds);
            bake::fadeOut(pcm, kCutFadeOut);
        } else {
            bake::fadeOut(pcm, kOneShotFadeOut);
        }
        bake::fadeIn(pcm, kOneShotFadeIn);
    }
    // Comes last, so that the loudness is set on the sound as it will be written, after the
    // folding, cuts and fades.
    bake::normalise(pcm);
    return pcm;
}

int bakeOne(const Options& options, const std::string& scorePath, const std::filesystem::path& out) {
    const bake::Score score = bake::loadScore(scorePath);
    std::filesystem::create_directories(out.parent_path());
    // The working folder sits beside the output: a.wav gets a.wav.work. An exception on the way
    // leaves it there with the score, render and log written so far.
    const std::filesystem::path work = out.string() + ".work";
    std::filesystem::create_directories(work);
    const auto midi = work / "score.mid", raw = work / "render.wav", log = work / "render.log";

    // The tail is given in seconds and the MIDI end in beats. A 16-beat loop with a 2 second tail
    // at 0.5 seconds a beat ends at 16 + 2 / 0.5 = 20 beats.
    const double endBeats = (score.loopBeats ? *score.loopBeats : score.lastNoteEnd()) +
                            score.tailSeconds / score.secondsPerBeat();
    const auto bytes = bake::writeMidi(score, endBeats);
    {
        // The stream lives in its own block so that it is closed, and its buffer written out,
        // before the synthesiser opens the file.
        std::ofstream file(midi, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write " + midi.string());
    }
    render(options, score, midi, raw, log);
    const bake::Pcm pcm = finish(score, bake::readWav(raw));
    bake::writeWav(out, pcm);
    std::filesystem::remove_all(work);
    if (options.verbose) {
        printHeader();
        printLevels(out.filename().string(), bake::measure(pcm));
    }
    return 0;
}

int printTable(const std::vector<std::string>& files) {
    printHeader();
    for (const auto& file : files) {
        printLevels(std::filesystem::path(file).filename().string(), bake::measure(bake::readWav(file)));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Options may stand before, between or after the paths, and --levels applies to all paths
    // wherever it appears.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-v") {
            options.verbose = true;
        } else if (arg == "--levels") {
            options.levelsOnly = true;
        } else if ((arg == "--synth" || arg == "--soundfont") && i + 1 < argc) {
            (arg == "--synth" ? options.synth : options.soundfont) = argv[++i];
        } else {
            options.files.push_back(arg);
        }
    }
    try {
        if (options.levelsOnly) return printTable(options.files);
        if (options.files.size() != 2) {
            std::cerr << "usage: bake-sounds [-v] [--synth PROGRAM] [--soundfont FILE] SCORE OUT.wav\n"
                         "       bake-sounds --levels WAV...\n";
            // Exit code 2 means wrong usage, while 1 means that a bake or a measurement failed.
            return 2;
        }
        return bakeOne(options, options.files[0], options.files[1]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
