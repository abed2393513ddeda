// The start dialogue of a new game: a speaker's name and a few sentences in
// the player's language, typed one character a frame. When the last one has
// been read the panel closes and the login calendar opens with the first gift.
//
// Scene wiring: the panel carries DialogueManager and dialogueStart; one
// DialogueTrigger per language holds its Dialogue.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/ui/widgets.h"

// A dialogue as the scene writes it: {name: Hazel, sentences: [...]}.
struct Dialogue {
    std::string name;
    std::vector<std::string> sentences;
};

template <>
struct qe::Codec<Dialogue> {
    static void decode(const Value& v, Dialogue& out, const LoadContext& c);
    static Value encode(const Dialogue& d) { return {{"name", d.name}, {"sentences", d.sentences}}; }
};

class DialogueManager : public qe::Component {
  public:
    qe::ObjRef dialoguePop;
    qe::Ref<qe::Label> nameText;
    qe::Ref<qe::Label> dialogueText;
    qe::ObjRef missionTextObj;
    std::deque<std::string> sentences;

    void StartDialogue(const Dialogue& dialogue);
    void DisplayNextSentence();
    void EndDialogue();
    // Still typing the sentence shown.
    bool typing() const { return typing_; }

    static void describe(qe::TypeBuilder<DialogueManager>& t);

  private:
    qe::Routine TypeSentence(std::string sentence);
    bool typing_ = false;
};

class DialogueTrigger : public qe::Component {
  public:
    Dialogue dialogue;
    qe::Ref<DialogueManager> dialogueManager;

    void TriggerDialogue();

    static void describe(qe::TypeBuilder<DialogueTrigger>& t);
};

// Starts the dialogue of the player's language when the panel first shows.
class dialogueStart : public qe::Component {
  public:
    qe::Ref<DialogueTrigger> m_dialogueTrigger;     // Korean
    qe::Ref<DialogueTrigger> m_dialogueTrigger_en;  // English, and every other language
    qe::Ref<DialogueTrigger> m_dialogueTrigger_jp;  // Japanese

    void Start() override;

    static void describe(qe::TypeBuilder<dialogueStart>& t);
};
