/*
 * Turns sound numbers into clips and plays them on a fixed set of sources that are created once.
 * Start fills the clip tables, creates the sources and reads the stored mute answers; until it has
 * done so hasSources() is false and the play, stop and update calls return at once. A play call
 * looks its number up in a table, then gives the clip to an idle source or, for music, to the
 * single music source. The mute setters change only the shared volume record, and Update carries
 * that record to the sources. The second component forwards its events to whichever player is
 * running.
 */
#include "state/audio_pooling.h"

#include <stdexcept>

#include "platform/audio/sound_tables.h"
#include "platform/core/log.h"
#include "platform/services/engine.h"
#include "state/prefs.h"

namespace {
using qe::audio::ClipId;
using qe::audio::Source;

// The clip at index, or an empty clip when the index lies outside the table.
bool clipAt(const std::vector<ClipId>& table, int index, ClipId& out) {
    if (index < 0 || index >= static_cast<int>(table.size())) return false;
    out = table[static_cast<size_t>(index)];
    // True says only that the index lies in the table; a slot without a sound also gives true,
    // with an empty clip.
    return true;
}

// The first source that is not playing gets the clip; with none free the sound is dropped.
template <size_t N>
void playOnFree(std::array<Source, N>& sources, ClipId clip, float volume) {
    for (Source& s : sources) {
        if (s.isPlaying()) continue;
        s.setClip(clip);
        // Set before play, so the sound starts at the current volume and not at the one this
        // source last had.
        s.setVolume(volume);
        s.play();
        return;
    }
}
}  // namespace

void AudioPooling::Start() {
    world().keepAcrossLoads(&gameObject());
    qe::Engine* engine = qe::Engine::current();
    if (!engine) {
        qe::log::error("{}: no sound device, the game plays silent", gameObject().path());
        return;
    }
    if (Instance() != this) return;  // a second player would only take sources from the first
    qe::audio::AudioDevice& device = engine->audio();
    loadTables(device, engine->options().assets);

    // hasSources() asks this source alone, so after either early return above the player stays
    // silent for good.
    BGMsource = device.createSource();
    BGMsource.setLoop(true);
    for (Source& s : SEsources) s = device.createSource();
    for (Source& s : VoiceSources) {
        s = device.createSource();
        s.setLoop(true);
    }
    // Only the flags change here; the next Update mutes the sources.
    applyMuteFromPrefs(prefKey::kMuteBgm, volume.MuteBGM);
    applyMuteFromPrefs(prefKey::kMuteSe, volume.MuteSE);
}

void AudioPooling::applyMuteFromPrefs(const char* key, bool& flag) {
    // 0 and 1 are the stored answers; anything else leaves the flag as the scene set it.
    switch (prefInt(key, 0)) {
        case 0:
            flag = false;
            break;
        case 1:
            flag = true;
            break;
        default:
            break;
    }
}

void AudioPooling::loadTables(qe::audio::AudioDevice& device, const std::filesystem::path& assets) {
    if (soundTables.empty()) return;
    qe::audio::SoundTables tables = qe::audio::loadSoundTables(assets / soundTables);
    auto fill = [&](const std::map<int, std::string>& names, std::vector<ClipId>& out) {
        // The map is ordered, so its last key is the highest number and sizes the table. Numbers
        // 0, 1 and 4 give five slots, with 2 and 3 left empty.
        out.assign(names.empty() ? 0 : static_cast<size_t>(names.rbegin()->first) + 1, ClipId{});
        for (const auto& [index, name] : names) {
            // Caught per clip, so one that cannot be loaded leaves its own slot empty and the rest
            // still load.
            try {
                out[static_cast<size_t>(index)] = device.loadClip(name);
            } catch (const std::runtime_error& e) {
                qe::log::error("sound {} stays silent: {}", index, e.what());
            }
        }
    };
    fill(tables.music, BGM);
    fill(tables.effects, SE);
    fill(tables.voices, Voice);
}

void AudioPooling::Update() {
    if (!hasSources()) return;
    auto apply = [](Source& s, bool mute, float vol) {
        if (s.mute() != mute) s.setMute(mute);
        if (s.volume() != vol) s.setVolume(vol);
    };
    // Idle sources are kept in step as well: playOnFree sets a clip and a volume but no mute, so a
    // sound started later relies on the mute set here.
    apply(BGMsource, volume.MuteBGM, volume.BGM);
    for (Source& s : SEsources) apply(s, volume.MuteSE, volume.SE);
    for (Source& s : VoiceSources) apply(s, volume.MuteSE, volume.SE);
}

void AudioPooling::PlaySE(int index) {
    ClipId clip;
    if (!hasSources() || !clipAt(SE, index, clip)) return;
    playOnFree(SEsources, clip, volume.SE);
}

// Voice sources loop and do not fall idle by themselves. After sixteen calls without a StopVoice
// all are taken, and a seventeenth voice is dropped.
void AudioPooling::PlayVoice(int index) {
    ClipId clip;
    if (!hasSources() || !clipAt(Voice, index, clip)) return;
    playOnFree(VoiceSources, clip, volume.SE);
}

void AudioPooling::StopVoice() {
    if (!hasSources()) return;
    for (Source& s : VoiceSources) {
        s.stop();
        s.clearClip();
    }
}

void AudioPooling::PlayBGM(int index) {
    ClipId clip;
    // A number outside the table leaves the current music playing.
    if (!hasSources() || !clipAt(BGM, index, clip)) return;
    if (BGMsource.clip() == clip) return;  // the same music goes on without starting over
    BGMsource.setClip(clip);
    BGMsource.setVolume(volume.BGM);
    BGMsource.play();
}

void AudioPooling::StopBGM() {
    if (!hasSources()) return;
    BGMsource.stop();
    // Clearing the clip matters: PlayBGM ignores a clip the source still holds, so without this
    // the same music could not be started again after a stop.
    BGMsource.clearClip();
}

void AudioPooling::StopSE(int index) {
    ClipId clip;
    // An empty slot is turned away here, or its empty clip would be compared with sources that
    // hold none.
    if (!hasSources() || !clipAt(SE, index, clip) || !clip.valid()) return;
    // No early exit: the same effect may be sounding on several sources at once, and all of them
    // stop.
    for (Source& s : SEsources)
        if (s.clip() == clip) {
            s.stop();
            s.clearClip();
        }
}

void AudioPooling::describe(qe::TypeBuilder<AudioPooling>& t) {
    // PlaySE and PlayVoice each take either a plain number or an enum, so their bare addresses
    // would be ambiguous; the casts pick the int form.
    t.field("soundTables", &AudioPooling::soundTables)
        .handler("PlaySE", static_cast<void (AudioPooling::*)(int)>(&AudioPooling::PlaySE))
        .handler("PlayVoice", static_cast<void (AudioPooling::*)(int)>(&AudioPooling::PlayVoice))
        .handler("StopVoice", &AudioPooling::StopVoice)
        .handler("PlayBGM", &AudioPooling::PlayBGM)
        .handler("StopBGM", &AudioPooling::StopBGM)
        .handler("StopSE", &AudioPooling::StopSE)
        .handler("SetMuteBGM", &AudioPooling::SetMuteBGM)
        .handler("SetMuteSE", &AudioPooling::SetMuteSE)
        .handler("On_Click_Sound_Button", &AudioPooling::On_Click_Sound_Button);
}
QE_COMPONENT(AudioPooling);

void Event_effectSound::play(Sfx effect) {
    if (AudioPooling* player = AudioPooling::Instance()) player->PlaySE(effect);
}

void Event_effectSound::describe(qe::TypeBuilder<Event_effectSound>& t) {
    using E = Event_effectSound;
    // Only door and stage are registered as fields; arrival and heldBack belong to a single show
    // and are not set in the scene.
    t.field("door", &E::door)
        .field("stage", &E::stage)
        .handler("On_ButtonClick", &E::On_ButtonClick)
        .handler("On_AnimalTooltipOn", &E::On_AnimalTooltipOn)
        .handler("On_AnimalTooltipClick", &E::On_AnimalTooltipClick)
        .handler("On_FarmTooltipOn", &E::On_FarmTooltipOn)
        .handler("On_FarmTooltipClick", &E::On_FarmTooltipClick)
        .handler("On_Error", &E::On_Error)
        .handler("On_GachaSBGM", &E::On_GachaSBGM)
        .handler("On_GachaSound_1", &E::On_GachaSound_1)
        .handler("On_GachaSound_2", &E::On_GachaSound_2)
        .handler("On_GachaSound_3", &E::On_GachaSound_3)
        .handler("On_GachaSound_4", &E::On_GachaSound_4)
        .handler("On_AnimalBuySound", &E::On_AnimalBuySound)
        .handler("On_CircleBurstSound", &E::On_CircleBurstSound)
        .handler("On_RaceCountSound", &E::On_RaceCountSound)
        .handler("On_RaceStartSound", &E::On_RaceStartSound)
        .handler("On_BattleRingSound", &E::On_BattleRingSound)
        .handler("On_EffectFireWork1", &E::On_EffectFireWork1)
        .handler("On_AniReward", &E::On_AniReward)
        .handler("On_AniReward2", &E::On_AniReward2)
        .handler("On_GachaShowAnimal", &E::On_GachaShowAnimal)
        .handler("On_NormalShowAnimal", &E::On_NormalShowAnimal)
        .handler("On_SetFalse", &E::On_SetFalse)
        .handler("On_SetFalse_Normal", &E::On_SetFalse_Normal);
}
QE_COMPONENT(Event_effectSound);
