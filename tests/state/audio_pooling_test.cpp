/*
 * Checks AudioPooling on an engine whose device makes no sound but tells which clips have started.
 * Each test starts a player with one world step, asks for effects, music or voices, and compares
 * takeStarted with the clip names in the game's sound tables. Reading takeStarted also empties it,
 * so a reading covers only what began since the one before. Music has one source, while effects
 * and voices each have a fixed pool. Changed mute flags and volumes reach the sources with a world
 * step, and the stored mute answers are applied when a player starts.
 */
#include "state/audio_pooling.h"

#include <gtest/gtest.h>

#include "platform/audio/sound_tables.h"
#include "platform/services/engine.h"
#include "state/prefs.h"

namespace {

qe::EngineOptions gameAssets() {
    qe::EngineOptions o;
    o.assets = QUENLORY_ASSET_DIR;
    return o;
}

constexpr float kFrame = 1.0f / 60;

// The player over the game's own sound tables, on the engine's silent device.
class SoundPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        clearPrefs();
        world.createScene("title");
        tables = qe::audio::loadSoundTables(engine.options().assets / "sounds/sounds.yaml");
    }
    void TearDown() override { clearPrefs(); }

    // The flags are set between add and the first step, so the player starts with them. Whatever
    // begins during that step is then thrown away, and a test sees only the clips it asks for.
    AudioPooling* start(bool muteBgm = false, bool muteSe = false) {
        auto* p = world.create("audio")->add<AudioPooling>();
        p->volume.MuteBGM = muteBgm;
        p->volume.MuteSE = muteSe;
        world.step(kFrame);
        device().takeStarted();
        return p;
    }
    qe::audio::AudioDevice& device() { return engine.audio(); }
    std::string effect(Sfx e) { return tables.effects.at(static_cast<int>(e)); }

    // Declared before world, which refers into it: members are built in the order of their
    // declaration.
    qe::Engine engine{gameAssets()};
    qe::World& world = engine.world();
    qe::audio::SoundTables tables;
};

using Started = std::vector<std::string>;

TEST_F(SoundPlayer, EffectsPlayOnTheFirstIdleSourceAndOutOfRangeNumbersAreIgnored) {
    AudioPooling* player = start();
    // Created in the title scene, the player has moved to this one after a single step.
    EXPECT_TRUE(player->gameObject().scene() == world.sceneId("KeptAcrossLoads"));
    EXPECT_EQ(device().sourceCount(), 1 + AudioPooling::kEffectSources + AudioPooling::kVoiceSources);
    // The numbers just outside both ends are ignored, as is an empty slot inside the range.
    player->PlaySE(-1);
    player->PlaySE(static_cast<int>(player->SE.size()));
    player->PlaySE(8);  // a number the game never plays: an empty slot
    EXPECT_EQ(device().takeStarted(), Started{});

    // Seventeen in one frame: sixteen sound, the last is dropped.
    for (int i = 0; i < 17; ++i) player->PlaySE(static_cast<int>(Sfx::TapMelodyLowest) + i % 13);
    // The numbers wrap after thirteen sounds, so the calls from the fourteenth on repeat earlier
    // ones. A repeated effect still takes a source of its own and does not restart the one already
    // playing it.
    EXPECT_EQ(device().takeStarted().size(), 16u);
    for (int i = 0; i < AudioPooling::kEffectSources; ++i) EXPECT_TRUE(player->effectSource(i).isPlaying());
    // An effect that looped would never give its source back to the pool.
    EXPECT_FALSE(player->effectSource(0).loop());

    // Once the short clips have ended their sources take new effects again.
    for (int i = 0; i < 5 * 60; ++i) world.step(kFrame);
    // Five seconds have passed and the search begins at the front, so source 0 is the one taken.
    player->PlaySE(Sfx::Button);
    EXPECT_EQ(device().takeStarted(), Started{effect(Sfx::Button)});
    EXPECT_EQ(device().clipName(player->effectSource(0).clip()), effect(Sfx::Button));
}

TEST_F(SoundPlayer, TheSameMusicGoesOnAndStartsOverOnlyAfterAStop) {
    AudioPooling* player = start();
    const std::string tune = tables.music.at(2);
    player->PlayBGM(2);
    world.step(kFrame);
    player->PlayBGM(2);
    // Two calls, one start: asking for the music that is already playing does not begin it again.
    EXPECT_EQ(device().takeStarted(), Started{tune});
    EXPECT_TRUE(player->musicSource().isPlaying());
    EXPECT_TRUE(player->musicSource().loop());

    player->StopBGM();
    EXPECT_FALSE(player->musicSource().isPlaying());
    player->PlayBGM(2);
    player->PlayBGM(3);
    player->PlayBGM(static_cast<int>(player->BGM.size()));  // ignored: the music goes on
    // The first entry is the same tune begun anew after the stop. The second replaced it without a
    // stop in between, and the number past the end left no entry.
    EXPECT_EQ(device().takeStarted(), (Started{tune, tables.music.at(3)}));
    EXPECT_TRUE(player->musicSource().isPlaying());
}

TEST_F(SoundPlayer, VoicesLoopUntilStopped) {
    AudioPooling* player = start();
    player->PlayVoice(VoiceIndex::Race);
    player->PlayVoice(VoiceIndex::Battle);
    EXPECT_EQ(device().takeStarted(), (Started{tables.voices.at(1), tables.voices.at(6)}));
    // 720 steps of ten frames make 7200 frames, or two minutes at 60 a second, so the voices must
    // be looping to be still playing.
    for (int i = 0; i < 120 * 60 / 10; ++i) world.step(10 * kFrame);
    EXPECT_TRUE(player->voiceSource(0).isPlaying() && player->voiceSource(1).isPlaying());
    player->StopVoice();
    for (int i = 0; i < AudioPooling::kVoiceSources; ++i) {
        EXPECT_FALSE(player->voiceSource(i).isPlaying());
        // Stopping also takes the clip away from the source, which is more than a pause.
        EXPECT_FALSE(player->voiceSource(i).clip().valid());
    }
}

TEST_F(SoundPlayer, MuteFlagsReachTheSourcesAtTheNextFrame) {
    AudioPooling* player = start();
    player->PlayBGM(1);
    player->PlaySE(Sfx::Button);
    player->PlayVoice(VoiceIndex::Race);
    player->SetMuteSE(true);
    EXPECT_FALSE(player->effectSource(0).mute()) << "not before the frame";
    world.step(kFrame);
    EXPECT_TRUE(player->effectSource(0).mute());
    // Voices follow the effects' mute flag, and further down the effects' volume of 0.25. The last
    // voice source is checked because the settings must reach idle sources too, not just the one
    // playing Race.
    EXPECT_TRUE(player->voiceSource(AudioPooling::kVoiceSources - 1).mute());
    EXPECT_FALSE(player->musicSource().mute());
    EXPECT_TRUE(player->musicSource().isPlaying()) << "muting effects leaves the music going";

    player->SetMuteSE(false);
    player->SetMuteBGM(true);
    player->volume.SE = 0.25f;
    world.step(kFrame);
    EXPECT_TRUE(player->musicSource().mute());
    EXPECT_FALSE(player->effectSource(0).mute());
    EXPECT_FLOAT_EQ(player->voiceSource(3).volume(), 0.25f);
    EXPECT_FLOAT_EQ(player->musicSource().volume(), 1.0f);
}

TEST_F(SoundPlayer, StoredMuteAnswersSetTheFlagsAndOtherValuesLeaveThem) {
    struct Case {
        int stored;  // -1: nothing stored
        bool before;
        bool after;
    };
    // Nothing stored counts like 0 and clears a set flag, 1 sets it, and 2 leaves it as it was.
    // That is why 2 is tried with both starting values.
    const Case cases[] = {
        {-1, true, false}, {0, true, false}, {1, false, true}, {2, true, true}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", flag was " << c.before);
        clearPrefs();
        if (c.stored >= 0) {
            setPrefInt(prefKey::kMuteBgm, c.stored);
            setPrefInt(prefKey::kMuteSe, c.stored);
        }
        qe::Engine own{gameAssets()};  // a fresh device for each player
        own.world().createScene("title");
        auto* p = own.world().create("audio")->add<AudioPooling>();
        // Set before the step, so that the stored answer is applied over them and not the other
        // way round.
        p->volume.MuteBGM = c.before;
        p->volume.MuteSE = c.before;
        own.world().step(kFrame);
        EXPECT_EQ(p->volume.MuteBGM, c.after);
        EXPECT_EQ(p->volume.MuteSE, c.after);
    }
}

TEST_F(SoundPlayer, AnimationEventsPlayTheirEffects) {
    AudioPooling* player = start();
    struct Case {
        const char* handler;
        int effect;  // -1: plays nothing
    };
    // Animation events reach their handlers by name, so a renamed handler would break this list.
    // The handlers with -1 must exist although they play nothing.
    const Case cases[] = {
        {"On_ButtonClick", 0},       {"On_AnimalTooltipOn", 25},  {"On_AnimalTooltipClick", 26},
        {"On_FarmTooltipOn", 45},    {"On_FarmTooltipClick", 46}, {"On_Error", 64},
        {"On_GachaSBGM", -1},        {"On_GachaSound_1", 85},     {"On_GachaSound_2", 86},
        {"On_GachaSound_3", 87},     {"On_GachaSound_4", 88},     {"On_AnimalBuySound", 88},
        {"On_CircleBurstSound", 60}, {"On_RaceCountSound", 70},   {"On_RaceStartSound", 71},
        {"On_BattleRingSound", 65},  {"On_EffectFireWork1", 68},  {"On_AniReward", 57},
        {"On_AniReward2", 58},       {"On_GachaShowAnimal", -1},  {"On_NormalShowAnimal", -1},
        {"On_SetFalse", -1},         {"On_SetFalse_Normal", -1},
    };
    qe::GameObject* animated = world.create("drawShow");
    animated->add<Event_effectSound>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // The handler sits on another object and was never given the player, so it has to find the
        // player by itself.
        animated->component("Event_effectSound")->call(c.handler);
        EXPECT_EQ(device().takeStarted(), c.effect < 0 ? Started{} : Started{tables.effects.at(c.effect)});
        // StopSE goes by effect number, not by source. It runs after the silent cases too, with
        // -1, when nothing is playing.
        player->StopSE(c.effect);  // frees the source for the next case
        EXPECT_FALSE(player->effectSource(0).isPlaying());
    }
}

}  // namespace
