// The hints of the tutorials that the screen controller holds: the banners and
// pointing hands of the main tutorial, and the first-inventory hint.
#include "field/animal/screen_calls.h"
#include "screen/menu_manager.h"

// Only 1 to 3 are mapped, and 3 is the hand; another number, even 4, changes nothing although a
// tutorial_4 field exists.
void MenuManager::ShowTutorialHint(int hint, bool on) {
    qe::ObjRef* shown = hint == 1   ? &tutorial_1
                        : hint == 2 ? &tutorial_2
                        : hint == 3 ? &tutorialHand
                                    : nullptr;
    if (shown)
        if (qe::GameObject* o = shown->get()) o->setActive(on);
}

void MenuManager::hookTutorialHints() {
    // The callback is kept outside this object, so it holds a Ref and checks it at every call
    // instead of capturing this. Hooking again replaces the earlier callback.
    qe::Ref<MenuManager> self(this);
    AnimalScreenCalls::get().showTutorialHint = [self](int hint, bool on) {
        if (MenuManager* m = self.get()) m->ShowTutorialHint(hint, on);
    };
}

void MenuManager::describeTutorialHints(qe::TypeBuilder<MenuManager>& t) {
    // tutorialManager switches the four _Click hints directly through these members, not through
    // ShowTutorialHint.
    t.field("tutorial_1", &MenuManager::tutorial_1)
        .field("tutorial_2", &MenuManager::tutorial_2)
        .field("tutorialHand", &MenuManager::tutorialHand)
        .field("tutorial_4", &MenuManager::tutorial_4)
        .field("tutorial_4_Ani", &MenuManager::tutorial_4_Ani)
        .field("tutorial_AnimalBuy_Click", &MenuManager::tutorial_AnimalBuy_Click)
        .field("tutorial_Build_Click", &MenuManager::tutorial_Build_Click)
        .field("tutorial_homeUpgarad_Click", &MenuManager::tutorial_homeUpgarad_Click)
        .field("tutorial_food_Click", &MenuManager::tutorial_food_Click);
}
