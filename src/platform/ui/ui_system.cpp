/*
 * Turns the tree of game objects under the canvases into rectangles, sends touches and typing to
 * them, and draws them as quads. layoutTree works down from each canvas and stores its result in
 * UiRect::rect, in UI units with y up; hit testing, scrolling, drawing and the shown controls and
 * texts all read that rectangle. A step runs update, which lays out again if layoutHolds finds the
 * last layout stale, then routes touches, then moves lists and eases buttons; draw lays out afresh
 * before it walks the tree. Positions written by update therefore reach the rectangles at the next
 * layout. Touches arrive in pixels and are divided by scale_, and rectangles are turned back into
 * pixels on the way out.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace qe {

namespace {
constexpr float kDragStartUnits = 10;    // a touch that moves this far scrolls instead of pressing
constexpr float kPressDipScale = 0.05f;  // a pressed button shrinks by this much
constexpr float kPressDipDrop = 3;       // and sinks by this many units
constexpr float kPressEaseRate = 18;     // per second
constexpr float kSpringRate = 10;        // a list pulled past its end springs back this fast
const Color kGrey{0.78f, 0.75f, 0.71f, 1};

// Mixes 55% of the colour's brightness with 45% of a fixed grey, so contrast shrinks but does not
// vanish: black gives g = 0.351 and white 0.901. The falling factors on green and blue leave a
// slightly warm grey; alpha is kept.
Color greyed(Color c) {
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    float g = 0.55f * l + 0.45f * kGrey.r;
    return {g, g * 0.98f, g * 0.94f, c.a};
}

// The comparisons are strict, so rectangles that merely share an edge do not intersect.
bool intersects(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The label's align counts along the rows of a 3 by 3 grid, which is why the remainder gives the
// column and the quotient the row: 5 is 5 % 3 = 2, Right, and 5 / 3 = 1, Middle. The order of the
// enumerators in HAlign and VAlign must keep to this.
text::TextStyle styleOf(const Label& l, Color color) {
    text::TextStyle s;
    s.size = l.size;
    s.weight = l.bold ? text::Weight::Bold : text::Weight::Regular;
    s.color = color;
    s.lineSpacing = l.lineSpacing;
    int a = static_cast<int>(l.align);
    s.align = static_cast<text::HAlign>(a % 3);
    s.valign = static_cast<text::VAlign>(a / 3);
    s.wrap = l.wrap;
    s.bestFit = l.bestFit;
    s.maxSize = l.size;
    // Keeps the shrink range from turning inside out: a label of size 12 with a minSize of 14 gets
    // 12 for both.
    s.minSize = std::min(l.minSize, l.size);
    return s;
}

// The first match wins, so an object with both a Button and a PointerTrigger counts as a button. A
// Button that is not interactable is still returned and holds the press, whereas such a Slider is
// passed over and lets the search go on to the object's other controls or its parents.
Component* controlOf(GameObject& o) {
    if (auto* b = o.get<Button>()) return b;
    if (auto* s = o.get<Slider>(); s && s->interactable) return s;
    if (auto* i = o.get<InputField>()) return i;
    if (auto* t = o.get<PointerTrigger>()) return t;
    return nullptr;
}
}  // namespace

// One label's laid out text. The quads are relative to the label's box, so a label that just moves
// or changes colour reuses them; key tells what they were laid out for, and frame is when they
// were last drawn, which draw uses to drop old entries.
struct LabelCache {
    std::string key;
    text::TextLayout layout;
    long frame = 0;
};
// Shared by the whole process and keyed by the label's address, which is used for lookup and not
// followed.
static std::unordered_map<const Component*, LabelCache> gLabelCache;

UiSystem::UiSystem(World& world, Input& input) : world_(world), input_(input) {
    fonts_ = std::make_unique<text::FontSystem>();
}

UiSystem::~UiSystem() {
    // The map outlives this object, and its quads point into the atlas that goes away with it.
    gLabelCache.clear();
}

// Picks the scale at which 1280 by 720 units just fit: 2560 by 1600 pixels give min(2, 2.22) = 2,
// leaving 800 units of height. An empty size is ignored and the old scale stays, since positions
// are divided by it.
void UiSystem::setScreen(Vec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0) return;
    float s = std::min(pixels.x / 1280.0f, pixels.y / 720.0f);
    if (s != scale_) {
        // Glyphs are rasterised for the pixel size they are drawn at.
        atlas_.clear();
        // Cached quads hold texture coordinates in the atlas just cleared, and their key does not
        // include the scale, so they have to go with it.
        gLabelCache.clear();
    }
    screen_ = pixels;
    scale_ = s;
    // With no shape recorded, layoutHolds fails and the next update lays out for the new size.
    laidOutShape_.reset();
}

// Lowest sortOrder first, which is the drawing order; hit walks the same list backwards. The
// stable sort keeps canvases of equal order in the order found, so what is drawn on top is also
// what is touched first.
std::vector<GameObject*> UiSystem::canvases() const {
    std::vector<Canvas*> cs = world_.findComponents<Canvas>();
    std::stable_sort(cs.begin(), cs.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<GameObject*> out;
    out.reserve(cs.size());
    for (Canvas* c : cs) out.push_back(&c->gameObject());
    return out;
}

// Places the active children one after another by overwriting their anchors, pivot and pos;
// layoutTree then turns these into rectangles, so this must run before it goes down to the
// children. Along the row both anchors are the same point, which makes a child's size its real
// length there. Padding is x left, y bottom, z right, w top.
void UiSystem::applyLayoutGroup(GameObject& o, const Rect& own) {
    auto* group = o.get<Rows>();
    if (!group || !group->enabled()) return;
    bool h = group->horizontal();
    float cursor = h ? group->padding.x : group->padding.w;
    // Centring ignores the padding: three children of 50 with spacing 10 in a width of 300 take
    // 170, so the cursor starts at 65. The sum has to count the same children as the placing loop
    // below, or the run would sit off centre.
    if (group->center) {
        float total = 0;
        int n = 0;
        for (size_t i = 0; i < o.childCount(); ++i)
            if (GameObject* k = o.child(i); k && k->activeSelf())
                if (auto* r = k->get<UiRect>()) total += h ? r->size.x : r->size.y, ++n;
        total += group->spacing * static_cast<float>(std::max(0, n - 1));
        cursor = ((h ? own.w : own.h) - total) * 0.5f;
    }
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject* k = o.child(i);
        if (!k || !k->activeSelf()) continue;
        auto* r = k->get<UiRect>();
        if (!r) continue;
        if (h) {
            r->anchorMin = r->anchorMax = {0, 0.5f};
            r->pivot = {0, 0.5f};
            r->pos = {cursor, (group->padding.y - group->padding.w) * 0.5f};
            if (group->stretchChildren) {
                r->anchorMin.y = 0;
                r->anchorMax.y = 1;
                // The child spans the group's full height through its anchors, so a negative size
                // takes the padding off. In a height of 100 with 10 below and 4 above, the size is
                // 86 and the shift of 3 puts the child from 10 to 96.
                r->size.y = -(group->padding.y + group->padding.w);
                r->pos.y = (group->padding.y - group->padding.w) * 0.5f;
            }
            cursor += r->size.x + group->spacing;
        } else {
            r->anchorMin = r->anchorMax = {0.5f, 1};
            r->pivot = {0.5f, 1};
            // Columns start at the top edge and y points up, so the cursor counts downwards.
            r->pos = {(group->padding.x - group->padding.z) * 0.5f, -cursor};
            if (group->stretchChildren) {
                r->anchorMin.x = 0;
                r->anchorMax.x = 1;
                r->size.x = -(group->padding.x + group->padding.z);
            }
            cursor += r->size.y + group->spacing;
        }
    }
}

// Sets the object's rectangle from its parent's, then goes down to its active children. An object
// without a UiRect hands its parent's rectangle on, so its children are placed as if it were not
// there. The size is the span between the anchors plus r->size: in a parent 1000 wide, anchors
// 0.25 and 0.75, size -20, pos 0 and pivot 0.5 give a width of 480 with its left edge at 260.
void UiSystem::layoutTree(GameObject& o, const Rect& parent, bool parentVisible) {
    Rect own = parent;
    if (auto* r = o.get<UiRect>()) {
        // A group that fits its children knows its size before it is placed.
        if (auto* g = o.get<Rows>(); g && g->fitSize) {
            float total = g->horizontal() ? g->padding.x + g->padding.z : g->padding.y + g->padding.w;
            int n = 0;
            for (size_t i = 0; i < o.childCount(); ++i)
                if (GameObject* k = o.child(i); k && k->activeSelf())
                    if (auto* kr = k->get<UiRect>()) {
                        total += g->horizontal() ? kr->size.x : kr->size.y;
                        ++n;
                    }
            total += g->spacing * static_cast<float>(std::max(0, n - 1));
            // The span between the anchors is added to the size further down, so it is taken off
            // here: a total of 200 under anchors 0 to 1 in a parent 300 wide stores -100.
            if (g->horizontal())
                r->size.x = total - (r->anchorMax.x - r->anchorMin.x) * parent.w;
            else
                r->size.y = total - (r->anchorMax.y - r->anchorMin.y) * parent.h;
        }
        Vec2 pMin{parent.x, parent.y}, pSize{parent.w, parent.h};
        Vec2 span = (r->anchorMax - r->anchorMin) * pSize;
        Vec2 anchorPt = pMin + r->anchorMin * pSize;
        Vec2 pivotPt = anchorPt + r->pivot * span + r->pos;
        Vec2 size = span + r->size;
        // An object tied to a point in the world ignores its anchors and pos while visible and
        // takes its place from the projected point, which comes in pixels with its depth in z. A
        // lost target or a depth of zero or less hides it; a maxDistance of zero or less means no
        // limit. When hidden it keeps the anchored rectangle, and drawing and collecting pass over
        // its whole subtree.
        if (auto* wa = o.get<WorldAnchor>(); wa && hooks_.worldToScreen) {
            GameObject* t = wa->target.get();
            Vec3 s = t ? hooks_.worldToScreen(t->position() + wa->offset) : Vec3(0, 0, -1);
            wa->visible = t && s.z > 0 && (wa->maxDistance <= 0 || s.z <= wa->maxDistance);
            if (wa->visible) {
                // The size falls with depth: a referenceDistance of 10 seen from 20 gives 0.5,
                // then held between minScale and maxScale.
                float k = std::clamp(wa->referenceDistance / s.z, wa->minScale, wa->maxScale);
                pivotPt = Vec2(s.x, s.y) / scale_;
                size = r->size * k;
            }
        }
        own = {pivotPt.x - r->pivot.x * size.x, pivotPt.y - r->pivot.y * size.y, size.x, size.y};
        r->rect = own;
    }
    // Needs the final own rectangle, and writes the anchors and positions that the loop after it
    // reads.
    applyLayoutGroup(o, own);
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* k = o.child(i); k && k->activeSelf()) layoutTree(*k, own, parentVisible);
}

// Recomputes all rectangles and records what layoutHolds compares against: the world's shape
// count, that no step has run since, and where each list's content stood.
void UiSystem::layout() {
    laidOutShape_ = world_.shapeChanges();
    steppedSinceLayout_ = false;
    Vec2 c = canvasSize();
    for (GameObject* canvas : canvases()) {
        // A canvas is made to cover the whole screen on each pass, whatever its UiRect held
        // before.
        if (auto* r = canvas->get<UiRect>()) {
            r->anchorMin = {0, 0};
            r->anchorMax = {1, 1};
            r->pos = {0, 0};
            r->size = {0, 0};
            r->pivot = {0, 0};
        }
        layoutTree(*canvas, {0, 0, c.x, c.y}, true);
    }
    listsLaidOut_.clear();
    for (ScrollList* list : world_.findComponents<ScrollList>())
        if (GameObject* content = list->content.get())
            if (auto* r = content->get<UiRect>()) listsLaidOut_.push_back({list, r->pos});
}

// Tells whether update may start from the rectangles of the last layout. Any touch or open press
// makes the answer no, since hit testing needs current rectangles.
bool UiSystem::layoutHolds(const std::vector<ScrollList*>& lists) const {
    if (steppedSinceLayout_ || laidOutShape_ != world_.shapeChanges() || !input_.touches().empty() ||
        !presses_.empty())
        return false;
    // A list at rest where it was laid out keeps its place; one that glides or was moved needs
    // its rectangles as they are now to find its ends.
    for (ScrollList* list : lists) {
        if (list->dragging || list->velocity != Vec2(0)) return false;
        GameObject* content = list->content.get();
        auto* r = content ? content->get<UiRect>() : nullptr;
        if (!r) continue;
        auto at = std::find_if(listsLaidOut_.begin(), listsLaidOut_.end(),
                               [&](const auto& l) { return l.first == list; });
        // A list that is new since the layout is not found here, and also asks for a fresh one.
        if (at == listsLaidOut_.end() || at->second != r->pos) return false;
    }
    return true;
}

// Finds the topmost object under p that takes touches. Children are tried last to first and before
// their parent, the reverse of the order drawTree draws them in. A group that does not block
// raycasts shuts out its whole subtree, and no group below can undo that. A child may reach
// outside its parent and still be hit; a ScrollList, though, cuts everything under it to its own
// rectangle, narrowed further by any list around it.
GameObject* UiSystem::hitTree(GameObject& o, Vec2 p, bool blocked, const Rect* clip) const {
    if (!o.activeSelf()) return nullptr;
    if (auto* g = o.get<CanvasGroup>(); g && (!g->blocksRaycasts)) blocked = true;
    auto* r = o.get<UiRect>();
    Rect clipHere;
    if (r && o.get<ScrollList>()) {
        clipHere = clip ? intersect(*clip, r->rect) : r->rect;
        clip = &clipHere;
    }
    if (clip && !clip->contains(p)) return nullptr;
    for (size_t i = o.childCount(); i-- > 0;)
        if (GameObject* k = o.child(i))
            if (GameObject* h = hitTree(*k, p, blocked, clip)) return h;
    if (blocked || !r) return nullptr;
    bool target = false;
    if (auto* img = o.get<Image>(); img && img->enabled() && img->raycastTarget) target = true;
    if (auto* l = o.get<Label>(); l && l->enabled() && l->raycastTarget) target = true;
    // A list is a target even without an Image, so a drag can start in the gaps between its items.
    if (o.get<ScrollList>()) target = true;
    if (target && r->rect.contains(p)) return &o;
    return nullptr;
}

GameObject* UiSystem::hit(Vec2 screenPoint) const {
    Vec2 p = screenPoint / scale_;
    auto cs = canvases();
    for (auto it = cs.rbegin(); it != cs.rend(); ++it)
        if (GameObject* h = hitTree(**it, p, false, nullptr)) return h;
    return nullptr;
}

bool UiSystem::isPointOverUi(Vec2 screenPoint) const {
    return hit(screenPoint) != nullptr;
}

// A finger counts from a touch that began on the interface up to and including the step in which
// it ends, even if it slides off meanwhile. One that began elsewhere does not count when it slides
// on.
bool UiSystem::isOverUi(int fingerId) const {
    return std::find(fingersOverUi_.begin(), fingersOverUi_.end(), fingerId) != fingersOverUi_.end();
}

namespace {
// One group switched off anywhere up the tree is enough to disable the control.
bool groupInteractable(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* g = o->get<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}
}  // namespace

// Turns touches into presses, then feeds typed text to the focused field. A touch that begins on
// the interface opens a Press, which remembers the control and list found at that moment and stays
// with them until it ends or is cancelled. A touch that begins elsewhere opens none, so its later
// phases are skipped. dt is needed just for the drag speed.
void UiSystem::routeTouches(float dt) {
    std::vector<int> still;
    for (const Touch& t : input_.touches()) {
        if (t.phase == TouchPhase::Began) {
            GameObject* h = hit(t.position);
            // A touch outside the interface ends the current edit and puts the input method away.
            if (!h) {
                if (InputField* f = focusedInput_.get() ? focusedInput_->get<InputField>() : nullptr) {
                    f->endEdit();
                    if (hooks_.textInput) hooks_.textInput(false, {});
                }
                focusedInput_ = {};
                continue;
            }
            still.push_back(t.fingerId);
            Press p{t.fingerId, {}, {}, t.position, t.position};
            // The hit object is often a picture or text inside a control, so the nearest control
            // and the nearest list are looked for up the tree, each for itself. An item's button
            // can thus take the press while its list stands by for a drag.
            for (GameObject* o = h; o; o = o->parent()) {
                if (!p.target.get())
                    if (controlOf(*o)) p.target = o;
                if (!p.scroll.get() && o->get<ScrollList>()) p.scroll = o;
            }
            if (GameObject* target = p.target.get(); target && groupInteractable(target)) {
                if (auto* b = target->get<Button>(); b && b->interactable) {
                    b->pressed = true;
                    // An id is listed once, or a button pressed again while still easing would be
                    // eased twice per step.
                    if (std::find(dipping_.begin(), dipping_.end(), target->id()) == dipping_.end())
                        dipping_.push_back(target->id());
                }
                if (auto* trig = target->get<PointerTrigger>()) {
                    // Copied into the press, so the release runs these bindings even if the target
                    // has gone by then.
                    p.onUp = trig->onUp;
                    for (const Binding& bd : trig->onDown) bd.invoke();
                }
            }
            // Putting a finger on a gliding list stops it.
            if (GameObject* s = p.scroll.get()) s->get<ScrollList>()->velocity = Vec2(0);
            presses_.push_back(p);
            continue;
        }
        auto it = std::find_if(presses_.begin(), presses_.end(),
                               [&](const Press& p) { return p.finger == t.fingerId; });
        if (it == presses_.end()) continue;
        still.push_back(t.fingerId);
        Press& p = *it;
        GameObject* target = p.target.get();
        Vec2 move = (t.position - p.last) / scale_;
        p.last = t.position;
        if (t.phase == TouchPhase::Moved) {
            // An interactable slider keeps the finger to itself, so the list around it does not
            // scroll along.
            auto* slider = target ? target->get<Slider>() : nullptr;
            if (slider && slider->interactable) {
                auto* r = target->get<UiRect>();
                // The finger's place along the slider: 150 on one that starts at 100 and is 200
                // wide gives 0.25, or 2 in a range of 0 to 8. It goes below 0 or above 1 when the
                // finger is past an end, and a slider without width gives 0.
                float u = r && r->rect.w > 0 ? (t.position.x / scale_ - r->rect.x) / r->rect.w : 0;
                slider->setValue(slider->minValue + u * (slider->maxValue - slider->minValue));
            } else if (GameObject* s = p.scroll.get()) {
                // The distance is taken from where the touch began, so a slow drag gets there too.
                // Only the movement of the current event is applied, so the list does not jump by
                // the threshold when it starts. Clearing pressed is what keeps the release from
                // clicking.
                if (!p.dragging && glm::distance(t.position, p.start) / scale_ > kDragStartUnits) {
                    p.dragging = true;
                    if (target)
                        if (auto* b = target->get<Button>()) b->pressed = false;
                }
                if (p.dragging) {
                    auto* list = s->get<ScrollList>();
                    if (GameObject* c = list->content.get())
                        if (auto* cr = c->get<UiRect>()) {
                            if (list->vertical) cr->pos.y += move.y;
                            if (list->horizontal) cr->pos.x += move.x;
                        }
                    // Averaging with the old speed evens out jerky events: from rest, 6 units in
                    // 1/60 s are 360 units per second and store 180. A step of no length is left
                    // out, as it would divide by zero.
                    if (dt > 0) list->velocity = glm::mix(list->velocity, move / dt, 0.5f);
                    if (!list->vertical) list->velocity.y = 0;
                    if (!list->horizontal) list->velocity.x = 0;
                    list->dragging = true;
                }
            }
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            if (GameObject* s = p.scroll.get()) s->get<ScrollList>()->dragging = false;
            if (target && groupInteractable(target)) {
                if (auto* b = target->get<Button>()) {
                    // Read before it is cleared, because the click below depends on it: a drag has
                    // already cleared it, and a button that was disabled at the touch did not set
                    // it.
                    bool wasPressed = b->pressed;
                    b->pressed = false;
                    // The finger must still be over the button or something inside it, and not
                    // covered, so sliding off before letting go calls the click off.
                    GameObject* under = hit(t.position);
                    bool inside = false;
                    for (GameObject* o = under; o; o = o->parent())
                        if (o == target) inside = true;
                    if (wasPressed && inside && !p.dragging && b->interactable &&
                        t.phase == TouchPhase::Ended) {
                        if (b->sound >= 0 && hooks_.playSound) hooks_.playSound(b->sound);
                        b->click();
                    }
                }
                if (auto* f = target->get<InputField>(); f && !p.dragging && f->interactable) {
                    // The old field ends its edit before the new one takes the focus, so one field
                    // at a time receives typing.
                    if (focusedInput_.get() && focusedInput_.get() != target)
                        if (auto* old = focusedInput_->get<InputField>()) old->endEdit();
                    f->focus();
                    focusedInput_ = target;
                    if (hooks_.textInput) hooks_.textInput(true, toPixels(target->get<UiRect>()->rect));
                }
            }
            // Erasing destroys p, so the bindings are moved out first. They run last, when the
            // press is already gone from the list.
            const std::vector<Binding> onUp = std::move(p.onUp);
            presses_.erase(it);
            for (const Binding& bd : onUp) bd.invoke();
        }
    }
    fingersOverUi_ = still;

    // A field that goes away or out of sight while focused (its card closed) lets the input method go,
    // without ending an edit that nobody saw end.
    if (focusedInput_.id && (!focusedInput_.get() || !focusedInput_->activeInHierarchy())) {
        if (GameObject* fo = focusedInput_.get())
            if (auto* f = fo->get<InputField>()) f->focused = f->selected = false;
        focusedInput_ = {};
        if (hooks_.textInput) hooks_.textInput(false, {});
    }
    // Typing goes to the focused field.
    if (GameObject* fo = focusedInput_.get()) {
        auto* f = fo->get<InputField>();
        if (f && f->focused) {
            // Only well-formed text without control characters gets into a field.
            std::string typed = utf8::clean(input_.text());
            bool erasing = std::find(input_.keys().begin(), input_.keys().end(), '\b') != input_.keys().end();
            // The first character, backspace or composition after selecting replaces the whole
            // text.
            if (f->selected && (!typed.empty() || erasing || !input_.composition().empty())) {
                f->text.clear();
                f->selected = false;
                erasing = false;  // the backspace took the whole selection
            }
            f->text += typed;
            f->composition = input_.composition();
            if (f->characterLimit > 0) {
                // The starts hold one entry more than there are clusters, the last being the end
                // of the text. With a limit of 5 and 7 clusters there are 8 entries, 7 > 5, and
                // cutting at starts[5] keeps the first five whole, however many bytes each takes.
                auto starts = text::clusterStarts(f->text);
                if (static_cast<int>(starts.size()) - 1 > f->characterLimit)
                    f->text.resize(starts[static_cast<size_t>(f->characterLimit)]);
            }
            for (int k : input_.keys()) {
                if (k == '\b' && erasing && !f->text.empty()) {
                    auto starts = text::clusterStarts(f->text);
                    // The entry before the last is where the last cluster begins, so a backspace
                    // removes one whole cluster and not one byte. It acts after this step's typed
                    // text was added.
                    f->text.resize(starts.size() >= 2 ? starts[starts.size() - 2] : 0);
                }
                if (k == '\r') {
                    f->endEdit();
                    if (hooks_.textInput) hooks_.textInput(false, {});
                    focusedInput_ = {};
                    // Enter ends the edit, so keys that follow it in the same step are dropped.
                    break;
                }
            }
        }
    }
}

// The order matters: rectangles must be current before touches are tested against them, and the
// touches set the drag flags, speeds and pressed states that the lists and buttons then act on.
void UiSystem::update(float dt) {
    // The draw lays the interface out after every step, as the game left it: the next step
    // starts from that layout unless something was shown, hidden or rebuilt since, a touch is to
    // be routed or a list moves. Steps that no draw follows lay it out here, each for itself.
    std::vector<ScrollList*> lists = world_.findComponents<ScrollList>();
    if (!layoutHolds(lists)) layout();
    steppedSinceLayout_ = true;  // the game's step moves things from here on
    routeTouches(dt);
    // Lists glide on and spring back inside their ends; buttons ease their dip.
    for (ScrollList* list : lists) {
        GameObject* c = list->content.get();
        auto* cr = c ? c->get<UiRect>() : nullptr;
        auto* own = list->gameObject().get<UiRect>();
        if (!cr || !own) continue;
        if (!list->dragging) {
            cr->pos += list->velocity * dt;
            // The deceleration is the share of speed left after one second, so gliding does not
            // depend on the step length: 0.25 leaves 0.5 after half a second. Since this decay
            // does not reach zero by itself, a speed under 1 unit per second counts as rest, which
            // layoutHolds waits for.
            list->velocity *= std::pow(list->deceleration, dt);
            if (glm::length(list->velocity) < 1) list->velocity = Vec2(0);
        }
        // With the content hung from the top, pos.y runs from 0 to this value, rising as the list
        // scrolls down: 900 of content in a list of 400 gives 500, and content that fits gives 0.
        float maxY = std::max(0.0f, cr->rect.h - own->rect.h);
        // Sideways, a content that fits sits in the middle of the list. A wider one
        // may not bring its ends inside the list's, and it grows from its start (so
        // it should be anchored at the left): at rest its first item shows whole and
        // the cut one at the far end tells there is more.
        float minX = 0, maxX = 0;
        const float restLeft = cr->rect.x - cr->pos.x;
        if (cr->rect.w > own->rect.w) {
            // maxX puts the content's left edge on the list's, minX its right edge on the list's
            // right. A list at 100, 400 wide, with content at rest there, 1000 wide and pos.x 0,
            // has a restLeft of 100 and so a range of -600 to 0.
            maxX = own->rect.x - restLeft;
            minX = own->rect.x + own->rect.w - cr->rect.w - restLeft;
        } else if (list->horizontal) {
            minX = maxX = own->rect.x + (own->rect.w - cr->rect.w) * 0.5f - restLeft;
            // Items come and go: the row moves to its new middle at once.
            if (!list->dragging && glm::length(list->velocity) == 0) cr->pos.x = minX;
        }
        // A step of 1/60 s takes back about a sixth of the overshoot. The cap at 1 makes a long
        // step land on the end instead of beyond it. The speed is cleared as well, or the glide
        // would push outwards again.
        float k = std::min(1.0f, kSpringRate * dt);
        if (!list->dragging) {
            if (cr->pos.y < 0) cr->pos.y += (0 - cr->pos.y) * k, list->velocity.y = 0;
            if (cr->pos.y > maxY) cr->pos.y += (maxY - cr->pos.y) * k, list->velocity.y = 0;
            if (cr->pos.x > maxX) cr->pos.x += (maxX - cr->pos.x) * k, list->velocity.x = 0;
            if (cr->pos.x < minX) cr->pos.x += (minX - cr->pos.x) * k, list->velocity.x = 0;
        }
    }
    // Only pressed buttons dip: those are the ones eased, while shown, until they rest again.
    std::erase_if(dipping_, [&](ObjectId id) {
        GameObject* o = world_.object(id);
        Button* b = o ? o->get<Button>() : nullptr;
        if (!b) return true;
        if (o->live()) {
            float goal = b->pressed ? 1.0f : 0.0f;
            b->pressAmount += (goal - b->pressAmount) * std::min(1.0f, kPressEaseRate * dt);
            // The easing covers a share of the rest each time and would hardly arrive, yet the
            // entry leaves the list on exactly 0, so the last hundredth is skipped.
            if (std::fabs(goal - b->pressAmount) < 0.01f) b->pressAmount = goal;
        }
        return !b->pressed && b->pressAmount == 0;
    });
}

// Gives the texture of an atlas page, creating it on first use and uploading again the part that
// changed. Call it after layoutText, which may add glyphs to the page. Without an upload hook the
// id stays 0.
gfx::TextureId UiSystem::atlasTexture(int page) {
    if (page >= static_cast<int>(atlasTextures_.size()))
        atlasTextures_.resize(static_cast<size_t>(page) + 1, 0);
    auto& id = atlasTextures_[static_cast<size_t>(page)];
    text::AtlasRect dirty = atlas_.takeDirty(page);
    if ((id == 0 || !dirty.empty()) && hooks_.uploadAtlas)
        id = hooks_.uploadAtlas(page, atlas_.page(page), id, dirty);
    return id;
}

// px is in pixels, while the image's radius, border and shadow are in units and are scaled here. A
// sprite name that is not known leaves a plain coloured shape.
void UiSystem::drawImage(gfx::UiBatch& batch, const Image& img, const Rect& px, float alpha, bool grey) {
    gfx::UiQuad q;
    q.rect = px;
    q.color = grey ? greyed(img.color) : img.color;
    if (img.material == "white") q.color = Color{1, 1, 1, img.color.a};
    // The colour's alpha moves into q.alpha together with what the groups above passed down, and
    // the colour itself is made opaque so that it is not counted twice.
    q.alpha = alpha * img.color.a;
    q.color.a = 1;
    // A negative radius asks for fully round ends: half the shorter side, so 30 for a bar of 200
    // by 60.
    q.radius = img.radius < 0 ? std::min(px.w, px.h) * 0.5f : img.radius * scale_;
    q.borderWidth = img.border * scale_;
    q.borderColor = grey ? greyed(img.borderColor) : img.borderColor;
    q.shadowBlur = img.shadow * scale_;
    q.shadowOffset = Vec2(0, -img.shadow * 0.45f) * scale_;
    if (!img.sprite.empty()) {
        auto it = sprites_.find(img.sprite);
        if (it != sprites_.end()) {
            q.texture = it->second.texture;
            q.uv = it->second.uv;
            if (img.preserveAspect && it->second.size.y > 0) {
                // The largest rectangle of the sprite's shape that fits, centred: a square sprite
                // in 200 by 100 becomes 100 by 100, moved 50 to the right. It comes before the
                // fill, which then shortens the fitted rectangle.
                float aspect = it->second.size.x / it->second.size.y;
                float w = std::min(px.w, px.h * aspect), h = w / aspect;
                q.rect = {px.x + (px.w - w) * 0.5f, px.y + (px.h - h) * 0.5f, w, h};
            }
        }
    }
    if (img.fillMethod == FillMethod::Horizontal || img.fillMethod == FillMethod::Vertical) {
        float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
        // Without this an empty gauge would still show the minimum length set below.
        if (f <= 0) return;
        // A gauge keeps its rounded ends: the fill is a shorter rounded bar.
        if (img.fillMethod == FillMethod::Horizontal) {
            // The fill is at least as long as its two round ends, but not longer than the bar: 5%
            // of 200 is 10, raised to 20 for a radius of 10.
            float w = std::max(q.rect.w * f, std::min(q.rect.w, q.radius * 2));
            if (img.fillFromEnd) q.rect.x += q.rect.w - w;
            q.rect.w = w;
        } else {
            float h = std::max(q.rect.h * f, std::min(q.rect.h, q.radius * 2));
            // y points up, so a vertical fill grows from the bottom, and moving the start makes it
            // hang from the top instead.
            if (img.fillFromEnd) q.rect.y += q.rect.h - h;
            q.rect.h = h;
        }
    }
    if (q.color.a <= 0 && q.borderWidth <= 0 && q.texture == 0) return;
    // A fully transparent image without a border draws nothing, yet it can still catch touches, as
    // hitTree does not look at its colour.
    if (img.color.a <= 0 && q.borderWidth <= 0) return;
    batch.add(q);
}

// Lays the emoji out as one centred line at 82% of the shorter side. The layout works in units, so
// the box is divided by the scale and the quads multiplied by it again.
void UiSystem::drawEmoji(gfx::UiBatch& batch, const std::string& emoji, const Rect& px, float alpha) {
    text::TextStyle s;
    s.size = std::min(px.w, px.h) / scale_ * 0.82f;
    s.align = text::HAlign::Center;
    s.valign = text::VAlign::Middle;
    s.wrap = false;
    text::TextLayout l = layoutText(*fonts_, atlas_, emoji, s, {px.w / scale_, px.h / scale_}, scale_);
    for (const text::GlyphQuad& g : l.quads) {
        gfx::UiQuad q;
        q.rect = {px.x + g.rect.x * scale_, px.y + g.rect.y * scale_, g.rect.w * scale_, g.rect.h * scale_};
        q.texture = atlasTexture(g.page);
        // The height is negative to turn the picture over: v0 0.2 at the top and v1 0.3 at the
        // bottom give a start of 0.3 and a height of -0.1.
        q.uv = {g.uv.u0, g.uv.v1, g.uv.u1 - g.uv.u0, g.uv.v0 - g.uv.v1};  // atlas rows run downwards
        q.color = Color{1, 1, 1, 1};
        q.alpha = alpha;
        batch.add(q);
    }
}

// Draws from the cached layout, adding position, colour and alpha now, so a label can move, fade
// or change colour without being laid out again.
void UiSystem::drawLabel(gfx::UiBatch& batch, Label& label, const Rect& px, float alpha, bool grey, float,
                         Vec2) {
    if (label.text.empty()) return;
    Color color = grey ? greyed(label.color) : label.color;
    text::TextStyle s = styleOf(label, color);
    Vec2 box{px.w / scale_, px.h / scale_};
    // The control character keeps the text apart from the numbers after it, so digits at the end
    // of the text cannot run into the box width.
    std::string key = label.text + '\x1f' + std::to_string(box.x) + ',' + std::to_string(box.y) + ',' +
                      std::to_string(s.size) + (label.bold ? "b" : "") +
                      std::to_string(static_cast<int>(label.align)) + (label.wrap ? "w" : "");
    LabelCache& cache = gLabelCache[&label];
    cache.frame = world_.time().frameCount;
    if (cache.key != key) {
        // Laying text out again only when it changed keeps unchanged labels free.
        cache.layout = layoutText(*fonts_, atlas_, label.text, s, box, scale_);
        cache.key = key;
        label.overflows = cache.layout.overflows;
    }
    for (const text::GlyphQuad& g : cache.layout.quads) {
        gfx::UiQuad q;
        // The label's origin is rounded to a whole pixel because glyphs are rasterised for whole
        // pixels and would blur in between.
        q.rect = {std::round(px.x) + g.rect.x * scale_, std::round(px.y) + g.rect.y * scale_,
                  g.rect.w * scale_, g.rect.h * scale_};
        q.texture = atlasTexture(g.page);
        q.uv = {g.uv.u0, g.uv.v1, g.uv.u1 - g.uv.u0, g.uv.v0 - g.uv.v1};  // atlas rows run downwards
        q.color = g.colour ? Color{1, 1, 1, 1} : color;
        q.color.a = 1;
        // A colour glyph keeps its own colours and skips the label's alpha, but still fades with
        // the groups above it.
        q.alpha = alpha * (g.colour ? 1.0f : color.a);
        batch.add(q);
    }
}

// Draws an object, then its children over it in order. Alpha, greying and dip are handed down: two
// nested groups at 0.5 give 0.25, and a disabled button greys everything inside it.
void UiSystem::drawTree(gfx::UiBatch& batch, GameObject& o, float alpha, bool grey, float dip,
                        Vec2 dipCenter) {
    if (!o.activeSelf()) return;
    if (auto* g = o.get<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha;
    if (alpha <= 0.001f) return;
    auto* r = o.get<UiRect>();
    if (auto* wa = o.get<WorldAnchor>(); wa && !wa->visible) return;
    if (auto* b = o.get<Button>()) {
        if (!b->interactable) grey = true;
        if (b->pressAmount > 0 && r) {
            dip = b->pressAmount;
            dipCenter = r->rect.center();
        }
    }
    Rect px{};
    if (r) {
        Rect u = r->rect;
        if (dip > 0) {
            float k = 1 - kPressDipScale * dip;
            Vec2 c = u.center();
            // Children shrink towards the button's centre and not their own, so it moves as one
            // piece. At full dip, k = 0.95 brings a child 40 from the centre to 38, and a width of
            // 20 to 19. The stored rectangle is untouched, so touches are tested against the
            // button's resting shape.
            Vec2 rel = (c - dipCenter) * k + dipCenter;
            u = {rel.x - u.w * k * 0.5f, rel.y - u.h * k * 0.5f - kPressDipDrop * dip, u.w * k, u.h * k};
        }
        px = toPixels(u);
        if (auto* img = o.get<Image>(); img && img->enabled()) {
            drawImage(batch, *img, px, alpha, grey);
            if (!img->emoji.empty()) drawEmoji(batch, img->emoji, px, alpha);
        }
        if (auto* l = o.get<Label>(); l && l->enabled())
            drawLabel(batch, *l, px, alpha, grey, dip, dipCenter);
    }
    bool clips = r && o.get<ScrollList>();
    // Must be matched by the popClip after the loop, so nothing may return in between.
    if (clips) batch.pushClip(px);
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject* k = o.child(i);
        if (!k) continue;
        if (clips)
            if (auto* kr = k->get<UiRect>(); kr && !intersects(kr->rect, r->rect)) continue;  // scrolled out
        drawTree(batch, *k, alpha, grey, dip, dipCenter);
    }
    if (clips) batch.popClip();
}

void UiSystem::draw(gfx::UiBatch& batch) {
    layout();
    for (GameObject* c : canvases()) drawTree(batch, *c, 1, false, 0, {});
    // Forget text layouts of labels not drawn for a while.
    long now = world_.time().frameCount;
    // Looks on every 120th frame, so an undrawn entry lasts between 121 and 240 frames: last drawn
    // at 119 it goes at 240, last drawn at 120 it goes at 360.
    if (now % 120 == 0) std::erase_if(gLabelCache, [&](auto& kv) { return now - kv.second.frame > 120; });
}

// Lists the controls with their pixel rectangles and whether they can be used, which takes the
// control's own flag and that of each group above it. A slider needs no test of its own, as
// controlOf passes over those that are off.
void UiSystem::collect(GameObject& o, std::vector<ControlInfo>& out, const Rect* clip, bool interactable) {
    if (!o.activeSelf()) return;
    if (auto* g = o.get<CanvasGroup>(); g && (g->alpha <= 0.001f)) return;
    if (auto* g = o.get<CanvasGroup>(); g && !g->interactable) interactable = false;
    auto* r = o.get<UiRect>();
    if (auto* wa = o.get<WorldAnchor>(); wa && !wa->visible) return;
    if (Component* c = controlOf(o); c && r) {
        bool on = interactable;
        if (auto* b = o.get<Button>()) on = on && b->interactable;
        if (auto* f = o.get<InputField>()) on = on && f->interactable;
        // A control scrolled right out of its list is still listed, with a width or height of 0.
        out.push_back({&o, c, toPixels(clip ? intersect(*clip, r->rect) : r->rect), on});
    }
    Rect clipHere;
    if (r && o.get<ScrollList>()) {
        clipHere = clip ? intersect(*clip, r->rect) : r->rect;
        clip = &clipHere;
    }
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* k = o.child(i)) collect(*k, out, clip, interactable);
}

// Lays out first, so the answer holds for the tree as it is now; controls of lower canvases come
// first.
std::vector<UiSystem::ControlInfo> UiSystem::shownControls() {
    layout();
    std::vector<ControlInfo> out;
    for (GameObject* c : canvases()) collect(*c, out, nullptr, true);
    return out;
}

void UiSystem::collectTexts(GameObject& o, std::vector<TextInfo>& out, const Rect* clip) {
    if (!o.activeSelf()) return;
    if (auto* g = o.get<CanvasGroup>(); g && g->alpha <= 0.001f) return;
    if (auto* wa = o.get<WorldAnchor>(); wa && !wa->visible) return;
    auto* r = o.get<UiRect>();
    if (auto* l = o.get<Label>(); l && r && !l->text.empty() && l->enabled()) {
        if (!clip || intersects(*clip, r->rect)) {
            // Lay it out now, so the overflow answer is this frame's.
            text::TextStyle s = styleOf(*l, l->color);
            // Laid out without the label cache, in the box of the resting rectangle.
            auto lay = layoutText(*fonts_, atlas_, l->text, s, {r->rect.w, r->rect.h}, scale_);
            l->overflows = lay.overflows;
            const Rect& b = r->rect;
            // A label partly cut by a list is reported with the last flag set; one wholly outside
            // was left out above.
            const bool inside = !clip || (b.x >= clip->x && b.y >= clip->y &&
                                          b.x + b.w <= clip->x + clip->w && b.y + b.h <= clip->y + clip->h);
            out.push_back({&o, l->text, toPixels(b), lay.overflows, lay.missingGlyphs, !inside});
        }
    }
    Rect clipHere;
    if (r && o.get<ScrollList>()) {
        clipHere = clip ? intersect(*clip, r->rect) : r->rect;
        clip = &clipHere;
    }
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* k = o.child(i)) collectTexts(*k, out, clip);
}

std::vector<UiSystem::TextInfo> UiSystem::shownTexts() {
    layout();
    std::vector<TextInfo> out;
    for (GameObject* c : canvases()) collectTexts(*c, out, nullptr);
    return out;
}

// Tries a touch at the control's centre: it fails if something else covers that point or a list
// cuts it off, and a hit on anything inside the control counts. It reads the rectangles of the
// last layout and does not lay out itself.
bool UiSystem::reachable(GameObject* control) const {
    auto* r = control ? control->get<UiRect>() : nullptr;
    if (!r) return false;
    GameObject* h = hit(r->rect.center() * scale_);
    for (GameObject* o = h; o; o = o->parent())
        if (o == control) return true;
    return false;
}

}  // namespace qe
