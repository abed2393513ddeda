/*
 * Plays a queue of sentences, one per call of DisplayNextSentence. dialogueStart picks a trigger
 * by language, the trigger hands its Dialogue to the manager, and StartDialogue copies the
 * sentences into the queue and shows the first. Each further call replaces the running typing
 * routine with one for the next sentence. The call that finds the queue empty ends the dialogue,
 * which clears the menu flags and opens the login bonus panel.
 */
#include "screen/dialogue.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "screen/menu_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {
constexpr const char* kDialogueIndexKey = "brindlecove_dialogueindex";

// The length of the UTF-8 sequence that starts with this byte.
size_t sequenceLength(unsigned char lead) {
    // The tests run from the highest bound down, since 0xF0 would pass the lower ones too. A lead
    // byte of 0xEA gives 3 and the letter A, 0x41, gives 1. A stray continuation byte also gives
    // 1, so the typing loop moves on whatever the text holds.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

void qe::Codec<Dialogue>::decode(const Value& v, Dialogue& out, const LoadContext& c) {
    if (!v.is_object()) c.fail("a dialogue is {name, sentences}, got " + v.dump());
    // A key that is absent leaves its member of out as it was.
    if (auto it = v.find("name"); it != v.end()) Codec<std::string>::decode(*it, out.name, c);
    if (auto it = v.find("sentences"); it != v.end())
        Codec<std::vector<std::string>>::decode(*it, out.sentences, c);
}

void DialogueManager::StartDialogue(const Dialogue& dialogue) {
    // EndDialogue can be called with sentences still waiting, so leftovers are dropped before the
    // new ones are queued.
    sentences.clear();
    if (qe::Label* l = nameText.get()) l->setText(dialogue.name);
    for (const std::string& s : dialogue.sentences) sentences.push_back(s);
    DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence() {
    // Tested before the sentence is taken out, so the mission text appears together with the last
    // one. With three sentences the calls see 3, 2 and 1, and the third turns it on; a fourth sees
    // 0 and ends the dialogue.
    if (sentences.size() <= 1)
        if (qe::GameObject* o = missionTextObj.get()) o->setActive(true);
    if (sentences.empty()) {
        EndDialogue();
        return;
    }
    std::string sentence = std::move(sentences.front());
    sentences.pop_front();
    stopAllRoutines();  // the rest of a sentence still being typed is dropped
    startRoutine(TypeSentence(std::move(sentence)));
}

// The sentence is taken by value because the routine outlives the call that starts it.
qe::Routine DialogueManager::TypeSentence(std::string sentence) {
    typing_ = true;
    qe::Label* label = dialogueText.get();
    if (label) label->setText("");
    // One character a frame; a character is a whole UTF-8 sequence.
    for (size_t at = 0; at < sentence.size();) {
        // Cut to the end of the text in case the last sequence is incomplete. For a one-byte
        // letter followed by a three-byte one, the position goes 0, 1, 4.
        at = std::min(sentence.size(), at + sequenceLength(static_cast<unsigned char>(sentence[at])));
        // The label is looked up again on each pass, as it may have gone during the wait for the
        // frame.
        if ((label = dialogueText.get())) label->setText(sentence.substr(0, at));
        co_await qe::nextFrame();
    }
    typing_ = false;
}

void DialogueManager::EndDialogue() {
    typing_ = false;
    if (qe::GameObject* o = dialoguePop.get()) o->setActive(false);
    globalData& g = globalData::Instance();
    g.isPopMenu = false;
    g.isPopMenuForClick = false;
    // The login panel is reached through the menu on this object; if either is not found, the
    // dialogue just closes.
    if (qe::GameObject* script = world().find("Canvas/script"))
        if (auto* menu = script->get<MenuManager>())
            if (qe::GameObject* login = menu->loginBonusPop.get()) login->setActive(true);
    qe::log::info("globalData.Instance.dialogueIndex; {}", prefInt(kDialogueIndexKey, 0));
}

void DialogueManager::describe(qe::TypeBuilder<DialogueManager>& t) {
    t.field("dialoguePop", &DialogueManager::dialoguePop, true)
        .field("nameText", &DialogueManager::nameText)
        .field("dialogueText", &DialogueManager::dialogueText)
        .field("missionTextObj", &DialogueManager::missionTextObj)
        .readonly("typing", [](const DialogueManager& m) { return qe::Value(m.typing()); })
        .readonly("sentencesLeft", [](const DialogueManager& m) { return qe::Value(m.sentences.size()); })
        .handler("DisplayNextSentence", &DialogueManager::DisplayNextSentence)
        .handler("EndDialogue", &DialogueManager::EndDialogue);
}
QE_COMPONENT(DialogueManager);

void DialogueTrigger::TriggerDialogue() {
    if (DialogueManager* m = dialogueManager.get()) m->StartDialogue(dialogue);
}

void DialogueTrigger::describe(qe::TypeBuilder<DialogueTrigger>& t) {
    t.field("dialogue", &DialogueTrigger::dialogue)
        .field("dialogueManager", &DialogueTrigger::dialogueManager, true)
        .handler("TriggerDialogue", &DialogueTrigger::TriggerDialogue);
}
QE_COMPONENT(DialogueTrigger);

void dialogueStart::Start() {
    const std::string& lang = globalData::Instance().sysLang;
    // The names must match exactly, capital letter included, or the English trigger is taken.
    const qe::Ref<DialogueTrigger>& trigger = lang == "Japanese" ? m_dialogueTrigger_jp
                                              : lang == "Korean" ? m_dialogueTrigger
                                                                 : m_dialogueTrigger_en;
    if (DialogueTrigger* t = trigger.get()) t->TriggerDialogue();
}

void dialogueStart::describe(qe::TypeBuilder<dialogueStart>& t) {
    t.field("m_dialogueTrigger", &dialogueStart::m_dialogueTrigger, true)
        .field("m_dialogueTrigger_en", &dialogueStart::m_dialogueTrigger_en, true)
        .field("m_dialogueTrigger_jp", &dialogueStart::m_dialogueTrigger_jp, true);
}
QE_COMPONENT(dialogueStart);
