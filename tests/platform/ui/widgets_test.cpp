/*
 * Drives a whole engine frame by frame with made-up touches and keys, then checks what the widgets
 * did. The fixture builds a scene with a canvas and a counting component; buttons are bound to
 * that counter, a simulated finger presses them, and the tests read the counter, the laid-out
 * rects or the UI's own lists. New widgets need a step or a layout call before they are touched or
 * measured, because their rects are worked out there.
 */
#include <gtest/gtest.h>

#include "platform/services/engine.h"
#include "platform/ui/widgets.h"

namespace {

// Receives the bound calls. The count tells how often a handler ran and the last argument tells
// which binding ran it; -1 is an argument that no binding here sends.
class Clicks : public qe::Component {
  public:
    int clicks = 0;
    int last = -1;
    void Hit(int n) {
        ++clicks;
        last = n;
    }
    // Bindings look the handler up by this string, so it has to match the one set in button() and
    // in the trigger test.
    static void describe(qe::TypeBuilder<Clicks>& t) { t.handler("Hit", &Clicks::Hit); }
};
QE_COMPONENT(Clicks);

class Widgets : public ::testing::Test {
  protected:
    Widgets() : engine(qe::EngineOptions{}) {}
    void SetUp() override {
        qe::World& w = engine.world();
        w.createScene("ui");
        canvas = w.create("Canvas");
        canvas->add<qe::Canvas>();
        canvas->add<qe::UiRect>();
        target = w.create("target")->add<Clicks>();
    }
    // With anchors and pivot at {0, 0}, pos is the offset of the lower left corner from the
    // parent's. A button at {100, 100} sized {100, 50} thus spans 100 to 200 across and 100 to 150
    // up, and a tap at {150, 125} lands in its middle.
    qe::GameObject* rect(const char* name, qe::GameObject* parent, qe::Vec2 pos, qe::Vec2 size) {
        qe::GameObject* o = engine.world().create(name, parent);
        auto* r = o->add<qe::UiRect>();
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->pos = pos;
        r->size = size;
        o->add<qe::Image>();
        return o;
    }
    qe::Button* button(const char* name, qe::GameObject* parent, qe::Vec2 pos, int arg) {
        qe::GameObject* o = rect(name, parent, pos, {100, 50});
        auto* b = o->add<qe::Button>();
        qe::Binding bind;
        // The binding points at the object; the component on it is then picked by name.
        bind.on = &target->gameObject();
        bind.component = "Clicks";
        bind.handler = "Hit";
        bind.arg = arg;
        b->onClick.push_back(bind);
        return b;
    }
    // Plays one finger over eight frames: one for the press, six for the travel and one for the
    // lift. The last move has i / 6 = 1, so the finger is already at its end point when it lifts.
    // Equal points make a tap; distant ones make a drag whose steps are spread over frames, as
    // scrolling needs to see movement and speed.
    void touch(qe::Vec2 down, qe::Vec2 up) {
        engine.input().pointerDown(0, down);
        engine.step(1.0f / 60);
        for (int i = 1; i <= 6; ++i) {
            engine.input().pointerMove(0, glm::mix(down, up, i / 6.0f));
            engine.step(1.0f / 60);
        }
        engine.input().pointerUp(0, up);
        engine.step(1.0f / 60);
    }
    qe::Engine engine;
    qe::GameObject* canvas = nullptr;
    Clicks* target = nullptr;
};

TEST_F(Widgets, AButtonTakesATapInsideAndNotADragAwayOrWhenOff) {
    qe::Button* b = button("b", canvas, {100, 100}, 7);
    engine.step(1.0f / 60);
    touch({150, 125}, {150, 125});
    EXPECT_EQ(target->clicks, 1);
    EXPECT_EQ(target->last, 7);
    touch({150, 125}, {400, 400});  // released elsewhere
    EXPECT_EQ(target->clicks, 1);
    b->interactable = false;
    touch({150, 125}, {150, 125});
    EXPECT_EQ(target->clicks, 1);
    // A switched-off button still counts as UI, so a touch on it is not taken for one on the world
    // behind. The canvas has no Image of its own, which leaves {600, 600} free.
    EXPECT_TRUE(engine.ui().isPointOverUi({150, 125}));
    EXPECT_FALSE(engine.ui().isPointOverUi({600, 600}));
}

TEST_F(Widgets, TheTopmostWidgetTakesTheTouchAndAnInvisibleGroupLetsItThrough) {
    button("under", canvas, {100, 100}, 1);
    // Spans 50 to 350 both ways and so covers the button; being created later under the same
    // parent, it lies on top.
    qe::GameObject* cover = rect("cover", canvas, {50, 50}, {300, 300});
    engine.step(1.0f / 60);
    touch({150, 125}, {150, 125});
    EXPECT_EQ(target->clicks, 0) << "a picture drawn over the button takes the tap";
    auto* g = cover->add<qe::CanvasGroup>();
    // Only the flag changes here: the cover stays active and in place, yet the tap reaches the
    // button beneath.
    g->blocksRaycasts = false;
    touch({150, 125}, {150, 125});
    EXPECT_EQ(target->clicks, 1);
}

// A finger that comes down on a trigger is heard lifting, even when the trigger's
// panel was hidden or removed under it; else whatever the down held would stay held.
TEST_F(Widgets, ATriggerHearsTheFingerLiftAfterItsPanelWentAway) {
    // Down sends 1 and up sends 2, so the last argument shows which of the two was heard.
    auto bind = [&](int n) {
        qe::Binding b;
        b.on = &target->gameObject();
        b.component = "Clicks";
        b.handler = "Hit";
        b.arg = n;
        return b;
    };
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "hidden");
        qe::GameObject* panel = rect("panel", canvas, {100, 100}, {200, 200});
        auto* trig = panel->add<qe::PointerTrigger>();
        trig->onDown.push_back(bind(1));
        trig->onUp.push_back(bind(2));
        engine.step(1.0f / 60);
        // The counter outlives the pass, so it is cleared to let each pass expect exactly two
        // calls, one down and one up.
        target->clicks = 0;
        engine.input().pointerDown(0, {150, 150});
        engine.step(1.0f / 60);
        EXPECT_EQ(target->last, 1);
        if (removed)
            engine.world().destroy(panel);
        else
            panel->setActive(false);
        // A whole frame passes with the panel gone before the finger lifts, so the trigger's up
        // call has to survive that frame.
        engine.step(1.0f / 60);
        engine.input().pointerUp(0, {150, 150});
        engine.step(1.0f / 60);
        EXPECT_EQ(target->clicks, 2);
        EXPECT_EQ(target->last, 2);
        // The hidden panel is still there and would lie under the next pass's panel. The removed
        // one was destroyed above, and its pointer must not be used again.
        if (!removed) engine.world().destroy(panel);
        engine.step(1.0f / 60);
    }
}

TEST_F(Widgets, AListScrollsWithInertiaClipsAndKeepsItsButtonsFromFiringOnADrag) {
    qe::GameObject* list = rect("list", canvas, {100, 100}, {200, 300});
    qe::GameObject* content = engine.world().create("content", list);
    auto* cr = content->add<qe::UiRect>();
    // The content stretches across the list's width and hangs from its top edge, so pos.y is 0 at
    // the start of the list and grows as the rows move up.
    cr->anchorMin = {0, 1};
    cr->anchorMax = {1, 1};
    cr->pivot = {0.5f, 1};
    cr->size = {0, 0};
    auto* rows = content->add<qe::Rows>();
    // The size is left at zero above because the rows set the height: 20 rows of 50 make 1000.
    rows->fitSize = true;
    rows->spacing = 0;
    for (int i = 0; i < 20; ++i) button(("row" + std::to_string(i)).c_str(), content, {0, 0}, i);
    list->add<qe::ScrollList>()->content = content;
    engine.step(1.0f / 60);
    // Counts the rows that still have some height in the UI's list of shown controls, which leaves
    // out rows clipped away entirely.
    auto shown = [&] {
        int n = 0;
        for (auto& c : engine.ui().shownControls())
            if (c.object->name.rfind("row", 0) == 0 && c.rect.h > 0) ++n;
        return n;
    };
    EXPECT_EQ(shown(), 6) << "rows of 50 in a list of 300";
    touch({200, 150}, {200, 350});  // a flick upwards
    EXPECT_EQ(target->clicks, 0);
    float afterDrag = cr->pos.y;
    // The finger travels 200; the content must follow for more than half of that.
    EXPECT_GT(afterDrag, 100);
    for (int i = 0; i < 30; ++i) engine.step(1.0f / 60);
    EXPECT_GT(cr->pos.y, afterDrag) << "it glides on after the finger lifts";
    for (int i = 0; i < 600; ++i) engine.step(1.0f / 60);
    // The furthest rest is content height less list height, 1000 - 300 = 700, with half a unit
    // allowed for settling.
    EXPECT_LE(cr->pos.y, 20 * 50 - 300 + 0.5f) << "and settles inside its ends";
}

// A row in a sideways list, like the animal bar: narrow, it rests in the middle;
// wide, it rests from the list's start (nothing cut there) and scrolls to either
// end and no further.
TEST_F(Widgets, ARowInASidewaysListIsCentredWhileItFitsAndStartsAtTheLeftWhenItDoesNot) {
    qe::GameObject* list = rect("list", canvas, {100, 100}, {400, 80});
    auto* scroll = list->add<qe::ScrollList>();
    scroll->vertical = false;
    scroll->horizontal = true;
    qe::GameObject* content = engine.world().create("content", list);
    auto* cr = content->add<qe::UiRect>();
    // Both sit at the left middle, so the content would start at the list's left edge if nothing
    // centred it.
    cr->anchorMin = cr->anchorMax = cr->pivot = {0, 0.5f};
    scroll->content = content;
    auto settle = [&] {
        for (int i = 0; i < 600; ++i) engine.step(1.0f / 60);
    };
    cr->size = {200, 80};
    settle();
    // The list runs from 100 to 500. Content of 200 leaves 200 spare, half of it on the left: 100
    // + 100 = 200.
    EXPECT_NEAR(cr->rect.x, 200, 0.5f) << "narrow: centred";
    touch({300, 140}, {150, 140});
    settle();
    EXPECT_NEAR(cr->rect.x, 200, 0.5f) << "and it springs back there";
    cr->size = {300, 80};
    for (int i = 0; i < 2; ++i) engine.step(1.0f / 60);  // a layout for the size, one for the place
    // Content of 300 leaves 100 spare, so its left edge goes to 100 + 50 = 150. Two frames are too
    // few for a slow glide, so the place has to be taken directly.
    EXPECT_NEAR(cr->rect.x, 150, 0.5f) << "one more item: at its new middle at once";

    cr->size = {1000, 80};
    settle();
    EXPECT_NEAR(cr->rect.x, 100, 0.5f) << "wide: from the list's start";
    // Content of 1000 in a list of 400 can move by 600. The finger covers 330 of that, and the
    // glide after the lift has to bring the rest.
    touch({450, 140}, {120, 140});  // towards the far end
    settle();
    EXPECT_NEAR(cr->rect.x + cr->rect.w, 500, 0.5f) << "its right end stops at the list's";
    // Two drags of 360 make 720, more than the 600 there is to go back, so the left end is really
    // put to the test.
    touch({120, 140}, {480, 140});
    touch({120, 140}, {480, 140});
    settle();
    EXPECT_NEAR(cr->rect.x, 100, 0.5f) << "its left end stops at the list's";
}

TEST_F(Widgets, LabelsReportTextThatDoesNotFit) {
    qe::GameObject* box = rect("box", canvas, {0, 0}, {120, 40});
    auto* l = box->add<qe::Label>();
    l->size = 20;
    l->text = "Fine";
    l->bestFit = true;
    l->minSize = 14;
    engine.step(1.0f / 60);
    auto texts = engine.ui().shownTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FALSE(texts[0].overflows);
    // No frame runs between this change and the next query, so shownTexts() has to judge the text
    // as it stands now. The caption is too long even at the minimum size of 14.
    l->text = "A caption far too long for this little box";
    texts = engine.ui().shownTexts();
    EXPECT_TRUE(texts[0].overflows);
}

TEST_F(Widgets, AnchorsFollowTheWindowFromFourThreeToTwentyOneNine) {
    qe::GameObject* o = engine.world().create("corner", canvas);
    auto* r = o->add<qe::UiRect>();
    // Anchors and pivot at the top right corner make the negative pos an inset: the rect must end
    // 10 units short of both edges, whatever the canvas size.
    r->anchorMin = r->anchorMax = r->pivot = {1, 1};
    r->pos = {-10, -10};
    r->size = {100, 40};
    for (qe::Vec2 screen : {qe::Vec2(1024, 768), qe::Vec2(1280, 720), qe::Vec2(2520, 1080)}) {
        engine.setScreen(screen);
        engine.ui().layout();
        qe::Vec2 c = engine.ui().canvasSize();
        // The canvas may grow beyond 1280 by 720 but not shrink below it. A window 1024 wide
        // allows a scale of at most 0.8, which makes its 768 pixels at least 960 units high; at
        // 2520 by 1080 the height is the limit, with at most 1.5.
        EXPECT_GE(c.x, 1280 - 0.5f);
        EXPECT_GE(c.y, 720 - 0.5f);
        EXPECT_FLOAT_EQ(r->rect.x + r->rect.w, c.x - 10);
        EXPECT_FLOAT_EQ(r->rect.y + r->rect.h, c.y - 10);
    }
}

TEST_F(Widgets, AWorldWidgetFollowsItsTargetOnScreenAndHidesBehindTheCamera) {
    qe::World& w = engine.world();
    qe::GameObject* cam = w.create("camera");
    cam->add<qe::CameraView>();
    cam->setPosition({0, 5, -15});
    cam->setEuler({15, 0, 0});
    qe::GameObject* animal = w.create("animal");
    qe::GameObject* bubble = rect("bubble", canvas, {0, 0}, {60, 60});
    bubble->get<qe::UiRect>()->pivot = {0.5f, 0};  // a bubble stands on its point
    auto* a = bubble->add<qe::WorldAnchor>();
    a->target = animal;
    a->offset = {0, 0, 0};
    engine.ui().layout();
    ASSERT_TRUE(a->visible);
    qe::Vec3 s = engine.worldToScreen({0, 0, 0});
    qe::Rect r = bubble->get<qe::UiRect>()->rect;
    // worldToScreen answers in window pixels while rects are in canvas units, hence the division
    // by the scale. The pivot is half way across, so the rect's centre is what must line up with
    // the target.
    EXPECT_NEAR(r.x + r.w * 0.5f, s.x / engine.ui().scale(), 0.5f);
    float nearSize = r.w;
    // The camera stands at z = -15, so the distance along z grows from 15 to 45.
    animal->setPosition({0, 0, 30});
    engine.ui().layout();
    EXPECT_LT(bubble->get<qe::UiRect>()->rect.w, nearSize) << "smaller far away";
    // At z = -40 the animal is behind the camera, which looks towards positive z.
    animal->setPosition({0, 0, -40});
    engine.ui().layout();
    EXPECT_FALSE(a->visible);
    bool drawn = false;
    for (auto& c : engine.ui().shownTexts()) drawn |= c.object == bubble;
    EXPECT_FALSE(drawn);
}

}  // namespace

namespace {

TEST_F(Widgets, ACopiedButtonCallsIntoTheCopyNotTheOriginal) {
    qe::GameObject* card = rect("card", canvas, {0, 0}, {400, 400});
    auto* own = card->add<Clicks>();
    qe::Button* b = button("b", card, {100, 100}, 3);
    // The binding now points inside the tree being copied, so the copy's button must be redirected
    // to the copy's own Clicks.
    b->onClick[0].on = card;  // the card's own handler, as a template binds it
    qe::GameObject* copy = engine.world().instantiate(*card, canvas);
    // The copy lies exactly over the original; with the card off, only the copy's button can take
    // the tap.
    card->setActive(false);
    engine.step(1.0f / 60);
    touch({150, 125}, {150, 125});
    EXPECT_EQ(copy->get<Clicks>()->clicks, 1);
    EXPECT_EQ(own->clicks, 0);
}

TEST_F(Widgets, TypedTextIsCleanAndASuggestionGoesAtTheFirstKey) {
    qe::GameObject* o = rect("field", canvas, {100, 100}, {300, 60});
    auto* field = o->add<qe::InputField>();
    field->text = "Mochi";
    field->selectOnFocus = true;
    engine.step(1.0f / 60);
    touch({150, 125}, {150, 125});
    ASSERT_TRUE(field->focused);
    EXPECT_TRUE(field->selected);
    // Bad bytes are dropped one by one and must not take good neighbours along: after the stray
    // lead byte the bracket is kept.
    struct Case {
        std::string typed;
        std::string kept;
    } cases[] = {
        {"Bel\x01la\n", "Bella"},                             // control characters
        {"\t\xc3(\xed\xa0\x80\xf0\x9f", "("},                 // a bad lead byte, a surrogate, a cut emoji
        {"\"Ko\xc2\x85ko\" \xf0\x9f\x90\xb0", "\"Koko\" 🐰"},  // a C1 control between good text
        {"콩이 もち", "콩이 もち"},
    };
    for (const Case& c : cases) {
        field->text.clear();
        engine.input().textEntered(c.typed);
        engine.step(1.0f / 60);
        EXPECT_EQ(field->text, c.kept) << c.typed;
    }
    // A backspace takes a selected suggestion whole.
    field->endEdit();
    // Ending the edit first makes the next tap a new focus, which selects the whole text again.
    field->text = "Mochi";
    touch({150, 125}, {150, 125});
    engine.input().keyPressed('\b');
    engine.step(1.0f / 60);
    EXPECT_EQ(field->text, "");
    engine.input().textEntered("Pip");
    // Text and key fall into the same frame and must be applied in the order they came: "Pip" and
    // then the backspace gives "Pi", while the reverse would leave "Pip".
    engine.input().keyPressed('\b');
    engine.step(1.0f / 60);
    EXPECT_EQ(field->text, "Pi") << "without a selection a backspace takes one character";
    // A field that goes inactive must give up its focus, and the "x" typed afterwards must not
    // reach its text.
    o->setActive(false);  // its card closed under the typing finger
    engine.input().textEntered("x");
    engine.step(1.0f / 60);
    EXPECT_FALSE(field->focused);
    EXPECT_EQ(field->text, "Pi");
}

}  // namespace
