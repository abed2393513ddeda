// The sound player: looping music on one source, short effects on sixteen
// effect sources and looping voices (the tunes of the plays and challenges)
// on sixteen voice sources. Sounds are addressed by number, an index into the
// music, effect or voice table; kept across scene loads.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "state/singleton_behaviour.h"

// The effect numbers the game plays.
enum class SoundEffectIndex : int {
    Button = 0,
    GlideMeadow = 1,  // 1 to 5: the camera glides to a building place
    GlideHome = 2,
    GlideVillage = 3,
    GlideMine = 4,
    GlideRanch = 5,
    JewelBought = 6,
    Tab = 7,
    CameraOpening = 9,
    FieldTap = 10,
    AnimalTipShown = 25,
    AnimalTipTapped = 26,
    FarmReady = 45,
    Collect = 46,
    PanelOpen = 55,
    PanelClose = 56,
    RewardShown = 57,
    RewardTaken = 58,
    Promotion = 60,
    Refusal = 64,
    BattleRing = 65,
    BattleHit = 66,
    AreaOpened = 67,
    Fireworks = 68,
    RaceCountdown = 70,
    RaceStart = 71,
    Win = 73,
    Loss = 74,
    LossClosed = 78,
    BattleStart = 79,
    RainSkill = 80,
    SakuraSkill = 82,
    NoteSkill = 83,
    GachaRoll = 85,
    GachaShake = 86,
    GachaOpen = 87,
    GachaReveal = 88,
    TapChallengeTap = 90,
    FruitUsed = 93,
    Upgrade = 96,
    PlaceOpened = 97,
    TapChallengeReady = 98,
    TapMelodyLowest = 103,  // 103 to 115: a major scale, its tonic at 108
    TapMelodyTonic = 108,
    TapMelodyHighest = 115,
};
using Sfx = SoundEffectIndex;

// The voice numbers: the looping tunes of the plays.
enum class VoiceIndex : int {
    HideAndSeek = 0,
    Race = 1,
    TapChallenge = 4,
    Battle = 6,
};

struct SoundVolume {
    float BGM = 1;  // music volume
    float SE = 1;   // effect and voice volume
    bool MuteBGM = false;
    bool MuteSE = false;  // effects and voices together
    void Init() { *this = SoundVolume{}; }
};

class AudioPooling : public SingletonBehaviour<AudioPooling> {
  public:
    static constexpr int kEffectSources = 16;
    static constexpr int kVoiceSources = 16;

    SoundVolume volume;
    std::string soundTables = "sounds/sounds.yaml";  // below the assets folder
    // Clip tables: a sound number is an index; an empty slot plays nothing.
    std::vector<qe::audio::ClipId> BGM, SE, Voice;

    void Start() override;
    void Update() override;

    void PlaySE(int index);
    void PlaySE(Sfx effect) { PlaySE(static_cast<int>(effect)); }
    void PlayVoice(int index);
    void PlayVoice(VoiceIndex voice) { PlayVoice(static_cast<int>(voice)); }
    void StopVoice();
    void PlayBGM(int index);
    void StopBGM();
    void StopSE(int index);
    void SetMuteBGM(bool _mute) { volume.MuteBGM = _mute; }
    void SetMuteSE(bool _mute) { volume.MuteSE = _mute; }
    void On_Click_Sound_Button() { PlaySE(Sfx::Button); }

    // The sources, for the sound check of the options screen and for tests.
    const qe::audio::Source& musicSource() const { return BGMsource; }
    const qe::audio::Source& effectSource(int i) const { return SEsources.at(static_cast<size_t>(i)); }
    const qe::audio::Source& voiceSource(int i) const { return VoiceSources.at(static_cast<size_t>(i)); }
    bool hasSources() const { return BGMsource.valid(); }

    static void describe(qe::TypeBuilder<AudioPooling>& t);

  private:
    void loadTables(qe::audio::AudioDevice& device, const std::filesystem::path& assets);
    static void applyMuteFromPrefs(const char* key, bool& flag);

    qe::audio::Source BGMsource;
    std::array<qe::audio::Source, kEffectSources> SEsources;
    std::array<qe::audio::Source, kVoiceSources> VoiceSources;
};

// Plays an effect where the sound pool is running (a field with no sounds stays quiet).
inline void playSound(Sfx effect) {
    if (AudioPooling* a = AudioPooling::Instance()) a->PlaySE(effect);
}

// Plays fixed effect numbers when an animated object's clip reaches set frames.
class Event_effectSound : public qe::Component {
  public:
    void On_ButtonClick() { play(Sfx::Button); }
    void On_AnimalTooltipOn() { play(Sfx::AnimalTipShown); }
    void On_AnimalTooltipClick() { play(Sfx::AnimalTipTapped); }
    void On_FarmTooltipOn() { play(Sfx::FarmReady); }
    void On_FarmTooltipClick() { play(Sfx::Collect); }
    void On_Error() { play(Sfx::Refusal); }
    void On_GachaSBGM() {}  // the draw show's music cue plays nothing
    void On_GachaSound_1() { play(Sfx::GachaRoll); }
    void On_GachaSound_2() { play(Sfx::GachaShake); }
    void On_GachaSound_3() { play(Sfx::GachaOpen); }
    void On_GachaSound_4() { play(Sfx::GachaReveal); }
    void On_AnimalBuySound() { play(Sfx::GachaReveal); }
    void On_CircleBurstSound() { play(Sfx::Promotion); }
    void On_RaceCountSound() { play(Sfx::RaceCountdown); }
    void On_RaceStartSound() { play(Sfx::RaceStart); }
    void On_BattleRingSound() { play(Sfx::BattleRing); }
    void On_EffectFireWork1() { play(Sfx::Fireworks); }
    void On_AniReward() { play(Sfx::RewardShown); }
    void On_AniReward2() { play(Sfx::RewardTaken); }

    // The draw and adoption shows at the cave (field/shows.cpp): the new animal comes
    // out, then the show ends with the new-animal notice and the animal's card.
    qe::ObjRef door;                   // inside the cave mouth, where the new animal steps out from
    qe::ObjRef stage;                  // where it walks to, out of the cave; both set in the scene
    qe::ObjRef arrival;                // the animal of this show, when it was placed before the show began
    std::vector<qe::ObjRef> heldBack;  // its icon in the bar and its feed row, shown when it comes out
    void On_GachaShowAnimal();
    void On_NormalShowAnimal();
    void On_SetFalse();
    void On_SetFalse_Normal();

    static void describe(qe::TypeBuilder<Event_effectSound>& t);

  private:
    static void play(Sfx effect);
    void bringOut(qe::GameObject* animal);
    void endShow(int species);
};
