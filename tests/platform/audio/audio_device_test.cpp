/*
 * Runs the audio device against short tones written to a temporary folder. Sources created by the
 * device play clips found by name; with the silent backend, time passes only through advance, so
 * the tests can place a moment before or after a clip's end without waiting. The last two tests
 * use the mixer backend on a dummy driver and check the fallback to silence and when decoded sound
 * is held or released.
 */
#include "platform/audio/audio.h"

#include "pcm.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace qe::audio {
namespace {

namespace fs = std::filesystem;

// A folder of short tones, written fresh for each test.
class AudioDeviceTest : public ::testing::Test {
  protected:
    // The test's own name is part of the folder name, which keeps the tests of this fixture out of
    // each other's files.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("quenlory-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "se");
        writeTone("se/short", 0.5);
        writeTone("long", 2.0);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The name may contain a folder, which has to exist before the file is written; that is why
    // SetUp makes "se" first.
    void writeTone(const std::string& name, double seconds) {
        bake::Pcm pcm;
        const auto frames = static_cast<std::size_t>(seconds * pcm.rate);
        for (std::size_t f = 0; f < frames; ++f) {
            const auto v = static_cast<float>(0.3 * std::sin(2 * M_PI * 440.0 * double(f) / pcm.rate));
            // Each frame holds two samples, left and right, with the same value.
            pcm.samples.insert(pcm.samples.end(), {v, v});
        }
        bake::writeWav(folder_ / (name + ".wav"), pcm);
    }

    fs::path folder_;
};

TEST_F(AudioDeviceTest, SilentSourcesEndByClipLengthAndGameClock) {
    struct Case {
        const char* clip;
        bool loop;
        double elapsed;
        bool playing;
    };
    // A clip counts as over at exactly its length: 0.49 s of the 0.5 s tone is still playing, 0.5
    // s is not. A looped source never ends by itself, so after 60 s only stop ends it.
    const Case cases[] = {
        {"se/short", false, 0.0, true}, {"se/short", false, 0.49, true}, {"se/short", false, 0.5, false},
        {"long", false, 1.99, true},    {"long", false, 2.01, false},    {"se/short", true, 60.0, true},
    };
    AudioDevice device(BackendKind::Silent, {folder_});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + (c.loop ? " looped" : "") + " after " + std::to_string(c.elapsed));
        Source source = device.createSource();
        source.setClip(device.loadClip(c.clip));
        source.setLoop(c.loop);
        source.play();
        // The device is shared by the cases and its clock keeps running, so a source's progress
        // must be measured from its own play call.
        device.advance(c.elapsed);
        EXPECT_EQ(source.isPlaying(), c.playing);
        source.stop();
        EXPECT_FALSE(source.isPlaying());
    }
}

TEST_F(AudioDeviceTest, ClipsLoadOnceByNameAndKnowTheirLength) {
    // A search folder that does not exist is passed over, and the next one is tried.
    AudioDevice device(BackendKind::Silent, {folder_ / "missing", folder_});
    const ClipId shortClip = device.loadClip("se/short");
    EXPECT_EQ(device.loadClip("se/short"), shortClip);
    EXPECT_NE(device.loadClip("long"), shortClip);
    EXPECT_NEAR(device.clipSeconds(shortClip), 0.5, 1e-3);
    EXPECT_NEAR(device.clipSeconds(*device.findClip("long")), 2.0, 1e-3);
    // Looking for an unknown clip gives an empty result, whereas loading one throws an error that
    // names it.
    EXPECT_FALSE(device.findClip("nothing").has_value());
    try {
        device.loadClip("se/nothing");
        FAIL() << "a missing clip must not load";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("se/nothing"), std::string::npos) << e.what();
    }
}

TEST_F(AudioDeviceTest, RestartingChangingAndClearingTheClip) {
    AudioDevice device(BackendKind::Silent, {folder_});
    Source source = device.createSource();
    source.play();  // no clip yet: nothing happens
    EXPECT_FALSE(source.isPlaying());

    source.setClip(device.loadClip("se/short"));
    source.play();
    device.advance(0.4);
    source.play();  // from the start again
    // 0.8 s have passed in total, more than the 0.5 s clip. The source still plays because the
    // second play call set it back to the start 0.4 s ago.
    device.advance(0.4);
    EXPECT_TRUE(source.isPlaying());

    source.setClip(device.loadClip("se/short"));  // the same clip keeps playing
    EXPECT_TRUE(source.isPlaying());
    // A different clip stops the source, and it stays silent until play is called again.
    source.setClip(device.loadClip("long"));
    EXPECT_FALSE(source.isPlaying());
    source.play();
    source.clearClip();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.clip().valid());
}

TEST_F(AudioDeviceTest, ThirtyThreeSourcesPlayTogetherEachWithItsOwnVolume) {
    constexpr int kMusic = 1, kEffects = 16, kVoices = 16;
    AudioDevice device(BackendKind::Silent, {folder_});
    const ClipId clip = device.loadClip("long");
    std::vector<Source> sources;
    for (int i = 0; i < kMusic + kEffects + kVoices; ++i) {
        Source s = device.createSource();
        s.setClip(clip);
        // The volumes run from 0 to 32 / 40 = 0.8, so none is changed by the limits checked
        // further down.
        s.setVolume(i / 40.0f);
        s.setMute(i % 2 == 1);
        s.play();
        // The source is copied into the list and the local one goes away, yet playback and
        // settings carry on: a Source is a handle to something the device keeps.
        sources.push_back(s);
    }
    for (int i = 0; i < static_cast<int>(sources.size()); ++i) {
        EXPECT_TRUE(sources[i].isPlaying()) << i;
        EXPECT_FLOAT_EQ(sources[i].volume(), i / 40.0f) << i;
        EXPECT_EQ(sources[i].mute(), i % 2 == 1) << i;
    }
    // Volumes outside 0 to 1 are brought to the nearest limit rather than refused.
    sources[3].setVolume(7.0f);
    sources[4].setVolume(-1.0f);
    EXPECT_EQ(sources[3].volume(), 1.0f);
    EXPECT_EQ(sources[4].volume(), 0.0f);

    while (device.sourceCount() < kMaxSources) device.createSource();
    // Sources whose handles were dropped in the loop above still count, otherwise that loop would
    // not end. The next one past the limit is refused.
    EXPECT_THROW(device.createSource(), std::length_error);
}

TEST_F(AudioDeviceTest, TheStartRecordListsClipsSinceTheLastCall) {
    AudioDevice device(BackendKind::Silent, {folder_});
    Source a = device.createSource(), b = device.createSource();
    a.setClip(device.loadClip("se/short"));
    b.setClip(device.loadClip("long"));
    a.play();
    b.play();
    a.play();
    a.setMute(true);
    a.play();  // a muted start is still a start
    // The list keeps the order of the play calls and repeats a clip for each start. Taking it also
    // empties it, so the next call reports new starts only.
    EXPECT_EQ(device.takeStarted(), (std::vector<std::string>{"se/short", "long", "se/short", "se/short"}));
    EXPECT_TRUE(device.takeStarted().empty());
    b.play();
    EXPECT_EQ(device.takeStarted(), std::vector<std::string>{"long"});
}

// The mixer backend, driven by SDL's dummy output so it runs on machines without a sound card.
TEST_F(AudioDeviceTest, MixerPlaysOrFallsBackToSilence) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // The inner block closes this device before the driver name is changed for the second one.
        AudioDevice device(BackendKind::Mixer, {folder_});
        ASSERT_EQ(device.backend(), BackendKind::Mixer);
        Source music = device.createSource();
        music.setClip(device.loadClip("long"));
        music.setLoop(true);
        music.setVolume(0.5f);
        music.play();
        EXPECT_TRUE(music.isPlaying());
        music.stop();
        EXPECT_FALSE(music.isPlaying());
        EXPECT_EQ(device.takeStarted(), std::vector<std::string>{"long"});
    }
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The failure to open a driver is expected here, so logging is switched off for that part and
    // the old level restored afterwards.
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);
    {
        AudioDevice device(BackendKind::Mixer, {folder_});
        // An output that cannot be opened does not make the constructor throw. The device reports
        // the silent backend, and its sources then end by the clock given to advance.
        EXPECT_EQ(device.backend(), BackendKind::Silent);
        Source s = device.createSource();
        s.setClip(device.loadClip("se/short"));
        s.play();
        device.advance(1.0);
        EXPECT_FALSE(s.isPlaying());
    }
    spdlog::set_level(level);
    ::unsetenv("SDL_AUDIODRIVER");
}

// Sounds are decoded when first played; a long one goes when no source plays it, even if another
// source played it too, and a short effect stays for the next tap.
TEST_F(AudioDeviceTest, MixerHoldsOnlyTheSoundsThatPlay) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::create_directories(folder_ / "music");
    // At 7 s and 8 s against the 0.5 s effect, the three sounds differ enough in size for the byte
    // counts below to tell which are held: the first track is about 14 times the effect.
    writeTone("music/a", 7.0);
    writeTone("music/b", 8.0);
    {
        AudioDevice device(BackendKind::Mixer, {folder_});
        ASSERT_EQ(device.backend(), BackendKind::Mixer);
        const ClipId a = device.loadClip("music/a"), b = device.loadClip("music/b");
        const ClipId tap = device.loadClip("se/short");
        // Loading a clip only makes it known; decoding waits for the first play.
        EXPECT_EQ(device.decodedBytes(), 0u) << "nothing played yet";

        Source music = device.createSource(), effect = device.createSource(), other = device.createSource();
        effect.setClip(tap);
        effect.play();
        const std::size_t tapBytes = device.decodedBytes();
        EXPECT_GT(tapBytes, 0u);
        music.setClip(a);
        music.play();
        other.setClip(a);
        other.play();
        // This is measured with two sources on the same track. The last check finds the same size
        // with one source, so both share a single decoded copy.
        const std::size_t aBytes = device.decodedBytes() - tapBytes;
        EXPECT_GT(aBytes, tapBytes * 10);

        music.setClip(b);
        music.play();
        EXPECT_TRUE(other.isPlaying()) << "the other source still plays the first track";
        const std::size_t bBytes = device.decodedBytes() - tapBytes - aBytes;
        EXPECT_GT(bBytes, aBytes);
        device.advance(0.1);
        // Moving on frees nothing yet, as each of the two tracks still has a source playing it.
        EXPECT_EQ(device.decodedBytes(), tapBytes + aBytes + bBytes);
        other.stop();
        // A track no longer in use is released during advance, not by stop itself.
        device.advance(0.1);
        EXPECT_EQ(device.decodedBytes(), tapBytes + bBytes);
        effect.stop();
        music.stop();
        // Because release waits for advance, a stop followed at once by a play does not throw the
        // track away.
        music.play();  // stopped and started again: held while it plays
        device.advance(0.1);
        EXPECT_EQ(device.decodedBytes(), tapBytes + bBytes);
        music.stop();
        device.advance(0.1);
        // The effect was stopped some steps earlier and is still held, while the long track is
        // gone after one advance.
        EXPECT_EQ(device.decodedBytes(), tapBytes);

        music.setClip(a);  // decoded again when wanted again
        music.setLoop(true);
        music.play();
        EXPECT_TRUE(music.isPlaying());
        EXPECT_EQ(device.decodedBytes(), tapBytes + aBytes);
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace qe::audio
