/*
 * Tests how a dialogue is typed out, advanced and closed, and which one a player gets.
 * StartDialogue sets the speaker and shows the first sentence, frames of the engine add its
 * characters, and DisplayNextSentence moves on or, with nothing left, closes the panel and opens
 * the login calendar through the menu. dialogueStart stands in front of this and hands over the
 * dialogue that fits sysLang.
 */
#include "screen/dialogue.h"

#include <gtest/gtest.h>

#include "platform/services/engine.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

// A dialogue panel with the login calendar it opens at its end.
class Talk : public ::testing::Test {
  protected:
    Talk() : engine(qe::EngineOptions{}) {}
    void SetUp() override {
        // The record outlives each test, and both the language and the pop-up flags are changed
        // below.
        g = globalData{};
        qe::World& w = engine.world();
        w.createScene("ui");
        w.create("DataManager")->add<DataManager>();
        qe::GameObject* canvas = w.create("Canvas");
        menu = w.create("script", canvas)->add<MenuManager>();
        login = w.create("login", canvas);
        // Starts closed, so finding it open later proves that the dialogue's end opened it.
        login->setActive(false);
        menu->loginBonusPop = login;
        pop = w.create("dialogue", canvas);
        talk = pop->add<DialogueManager>();
        // The panel that gets closed is the very object that carries the DialogueManager.
        talk->dialoguePop = pop;
        qe::GameObject* text = w.create("text", pop);
        text->add<qe::UiRect>();
        talk->dialogueText = text->add<qe::Label>();
        qe::GameObject* name = w.create("name", pop);
        name->add<qe::UiRect>();
        talk->nameText = name->add<qe::Label>();
        mission = w.create("mission", pop);
        mission->setActive(false);
        talk->missionTextObj = mission;
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(1.0f / 60);
    }
    // Returns a reference to the label's live text, so each call shows what has been typed up to
    // that frame.
    const std::string& shown() const { return talk->dialogueText->text; }
    qe::Engine engine;
    globalData& g = globalData::Instance();
    MenuManager* menu = nullptr;
    DialogueManager* talk = nullptr;
    qe::GameObject *login = nullptr, *pop = nullptr, *mission = nullptr;
};

TEST_F(Talk, SentencesAreTypedACharacterAFrameAndNextDropsTheRest) {
    talk->StartDialogue({"Hazel", {"Hi, 섬!", "Bye"}});
    // The first character appears within StartDialogue itself, before any frame; three frames
    // later there are 1 + 3 = 4 characters.
    EXPECT_EQ(shown(), "H");
    step(3);
    EXPECT_EQ(shown(), "Hi, ") << "one character a frame";
    step(1);
    EXPECT_EQ(shown(), "Hi, 섬") << "a Korean syllable is one character";
    EXPECT_FALSE(mission->activeSelf());
    talk->DisplayNextSentence();  // while still typing
    EXPECT_TRUE(mission->activeSelf()) << "shown with the last sentence";
    // Five frames are more than the three letters of "Bye" need, so leftovers of the first
    // sentence would show up in the text.
    step(5);
    EXPECT_EQ(shown(), "Bye") << "the rest of the first sentence is dropped";
    talk->DisplayNextSentence();
    EXPECT_FALSE(pop->activeSelf());
    EXPECT_TRUE(login->activeSelf()) << "the end opens the login calendar";
}

TEST_F(Talk, ADialogueWithoutSentencesClosesAtOnceAndFreesTheScreen) {
    // Both flags are raised first, so that the check at the end sees them being cleared.
    g.isPopMenu = g.isPopMenuForClick = true;
    talk->StartDialogue({"Hazel", {}});
    EXPECT_TRUE(mission->activeSelf());
    EXPECT_FALSE(pop->activeSelf());
    EXPECT_TRUE(login->activeSelf());
    EXPECT_FALSE(g.isPopMenu || g.isPopMenuForClick);
}

TEST_F(Talk, TheStartPicksTheDialogueOfThePlayersLanguage) {
    // French has no dialogue of its own and stands for the other languages, which get the English
    // one.
    for (auto [lang, speaker] : {std::pair{"Korean", "ko"}, {"Japanese", "jp"}, {"French", "en"}}) {
        g.sysLang = lang;
        qe::GameObject* o = engine.world().create("start");
        // Kept inactive while its fields are filled, so that dialogueStart cannot run before its
        // three triggers are in place; activating it and stepping one frame sets it off.
        o->setActive(false);
        auto* start = o->add<dialogueStart>();
        for (auto [field, name] : {std::pair{&dialogueStart::m_dialogueTrigger, "ko"},
                                   {&dialogueStart::m_dialogueTrigger_en, "en"},
                                   {&dialogueStart::m_dialogueTrigger_jp, "jp"}}) {
            auto* t = engine.world().create(name, o)->add<DialogueTrigger>();
            t->dialogue = {name, {"…"}};
            t->dialogueManager = talk;
            start->*field = t;
        }
        o->setActive(true);
        step();
        EXPECT_EQ(talk->nameText->text, speaker) << lang;
        // Removed, with a frame to follow, so that the next language begins without this object.
        engine.world().destroy(o);
        step();
    }
}

}  // namespace
