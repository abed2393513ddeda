/*
 * Registers the interface widgets with the component registry and holds the behaviour they carry
 * themselves: anchor presets, text lookup, clicks, slider values, text entry and scroll positions.
 * Each describe() names the fields, properties and handlers that data can reach, and setters that
 * can reject a value report it through the LoadContext. Control flows outward through bindings,
 * which buttons, sliders and input fields run after updating their own state. The LateUpdate
 * methods then push that state into other widgets, such as a fill image, a knob or a label.
 * Scrolling works from rectangles computed by a layout pass and changes only positions, so the
 * result appears in them after the next pass.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <map>

#include "platform/core/world.h"

namespace qe {

namespace {
// The function-local static is built on first use, so a lookup can be installed even while other
// globals are still being initialised.
TextLookup& textLookup() {
    static TextLookup lookup;
    return lookup;
}

struct Preset {
    Vec2 min, max, pivot;
};
// Each entry is anchorMin, anchorMax, pivot, with y counting up, so 1 is the top edge. Where min
// and max agree on an axis the widget hangs from a point; where they differ it stretches along
// that axis. "top-stretch" thus spans x from 0 to 1 but stays pinned at y = 1.
const std::map<std::string, Preset, std::less<>> kPresets = {
    {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}},
    {"top-left", {{0, 1}, {0, 1}, {0, 1}}},
    {"top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}}},
    {"top-right", {{1, 1}, {1, 1}, {1, 1}}},
    {"left", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}}},
    {"right", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}}},
    {"bottom-left", {{0, 0}, {0, 0}, {0, 0}}},
    {"bottom", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}},
    {"bottom-right", {{1, 0}, {1, 0}, {1, 0}}},
    {"stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}}},
    {"top-stretch", {{0, 1}, {1, 1}, {0.5f, 1}}},
    {"bottom-stretch", {{0, 0}, {1, 0}, {0.5f, 0}}},
    {"left-stretch", {{0, 0}, {0, 1}, {0, 0.5f}}},
    {"right-stretch", {{1, 0}, {1, 1}, {1, 0.5f}}},
};

const std::map<std::string, TextAlign, std::less<>> kAligns = {
    {"top-left", TextAlign::TopLeft},
    {"top", TextAlign::Top},
    {"top-right", TextAlign::TopRight},
    {"left", TextAlign::Left},
    {"center", TextAlign::Center},
    {"right", TextAlign::Right},
    {"bottom-left", TextAlign::BottomLeft},
    {"bottom", TextAlign::Bottom},
    {"bottom-right", TextAlign::BottomRight},
};
}  // namespace

void setTextLookup(TextLookup lookup) {
    textLookup() = std::move(lookup);
}
// Without an installed lookup each key gives an empty string.
std::string lookupText(const std::string& key) {
    return textLookup() ? textLookup()(key) : std::string{};
}

// Replaces all three placement values together, and leaves pos alone. A size set earlier survives
// only on the axes that do not stretch.
void UiRect::setPreset(const std::string& name, const LoadContext& ctx) {
    auto it = kPresets.find(name);
    // The lines below dereference the iterator, so they rely on fail() not returning.
    if (it == kPresets.end()) ctx.fail("unknown anchor \"" + name + "\"");
    anchorMin = it->second.min;
    anchorMax = it->second.max;
    pivot = it->second.pivot;
    // A stretched side spans its parent exactly until a size or margin says otherwise.
    if (anchorMin.x != anchorMax.x) size.x = 0;
    if (anchorMin.y != anchorMax.y) size.y = 0;
}

// "anchor" and "margin" are shorthands that read back as null; what they set is read through
// anchorMin, anchorMax, pivot, pos and size.
void UiRect::describe(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("pos", &UiRect::pos)
        .field("size", &UiRect::size)
        .property(
            "anchor", [](const UiRect&) { return Value(nullptr); },
            [](UiRect& r, const Value& v, const LoadContext& c) {
                if (!v.is_string()) c.fail("anchor takes a name such as \"top-left\"");
                r.setPreset(v.get<std::string>(), c);
            })
        // Insets from the parent's edges for stretched widgets: [left, bottom, right, top].
        .property(
            "margin", [](const UiRect&) { return Value(nullptr); },
            [](UiRect& r, const Value& v, const LoadContext& c) {
                // The components are x left, y bottom, z right, w top. With [10, 20, 30, 40] and a
                // pivot of 0.5, size becomes (-40, -60) and pos becomes (10 - 20, 20 - 30) = (-10,
                // -10). Both axes are overwritten, so an earlier size or pos is lost.
                Vec4 m;
                Codec<Vec4>::decode(v, m, c);
                // Written after the anchor, whose pivot it keeps.
                r.size = {-(m.x + m.z), -(m.y + m.w)};
                r.pos = Vec2(m.x, m.y) + r.pivot * r.size;
            })
        .readonly("rect", [](const UiRect& r) { return Codec<Rect>::encode(r.rect); });
}
QE_COMPONENT(UiRect);

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("sortOrder", &Canvas::sortOrder).field("reference", &Canvas::reference);
}
QE_COMPONENT(Canvas);

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
QE_COMPONENT(CanvasGroup);

void Image::describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("emoji", &Image::emoji)
        .field("material", &Image::material)
        .field("radius", &Image::radius)
        .field("border", &Image::border)
        .field("borderColor", &Image::borderColor)
        .field("shadow", &Image::shadow)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillFromEnd", &Image::fillFromEnd)
        .field("raycastTarget", &Image::raycastTarget)
        .field("preserveAspect", &Image::preserveAspect);
}
QE_COMPONENT(Image);

// A key wins over any text already present, even when the lookup gives an empty string. The text
// is copied here once, so changing the key later does not by itself change the label.
void Label::Start() {
    if (!key.empty()) text = lookupText(key);
}

void Label::describe(TypeBuilder<Label>& t) {
    // A label reads as its text.
    t.field("text", &Label::text)
        .field("key", &Label::key)
        .field("size", &Label::size)
        .field("bold", &Label::bold)
        .field("color", &Label::color)
        .property(
            "align", [](const Label& l) { return Value(static_cast<int>(l.align)); },
            [](Label& l, const Value& v, const LoadContext& c) {
                // The getter returns the enum's number, so a number is accepted back as well as a
                // name. Reordering TextAlign would change what such numbers mean.
                if (v.is_number_integer()) {
                    l.align = static_cast<TextAlign>(v.get<int>());
                    return;
                }
                // A value that is neither an integer nor a string takes the same failure path as
                // an unknown name.
                auto it = v.is_string() ? kAligns.find(v.get<std::string>()) : kAligns.end();
                if (it == kAligns.end()) c.fail("unknown alignment " + v.dump());
                l.align = it->second;
            })
        .field("wrap", &Label::wrap)
        .field("bestFit", &Label::bestFit)
        .field("minSize", &Label::minSize)
        .field("lineSpacing", &Label::lineSpacing)
        .field("raycastTarget", &Label::raycastTarget)
        .field("overflows", &Label::overflows)
        .handler("SetText", &Label::setText);
}
QE_COMPONENT(Label);

// A disabled button neither counts the click nor runs anything. The count rises before the
// handlers run, so they already see this click included; the code callback comes last.
void Button::click() {
    if (!interactable) return;
    ++clickCount;
    for (const Binding& b : onClick) b.invoke();
    if (onClickCode) onClickCode();
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("sound", &Button::sound)
        .handler("Click", &Button::click);
}
QE_COMPONENT(Button);

// Limits the value to the range, which needs minValue <= maxValue. An unchanged result returns
// early, so handlers run only on a real change, and one that sets the same value again does not
// loop.
void Slider::setValue(float v) {
    float clamped = std::clamp(v, minValue, maxValue);
    if (clamped == value) return;
    value = clamped;
    for (const Binding& b : onValueChanged) {
        // The handler is called with the slider's new value as its argument, and a binding whose
        // target is gone is skipped.
        if (Component* c = b.target()) c->call(b.handler, {value});
    }
}

// Turns the value into a fraction of the range: 15 between 10 and 30 gives 0.25. An empty range
// gives 0 instead of dividing by zero.
void Slider::LateUpdate() {
    float span = maxValue - minValue;
    float t = span > 0 ? (value - minValue) / span : 0;
    if (GameObject* f = fill.get())
        if (auto* img = f->get<Image>()) {
            if (img->fillMethod == FillMethod::None) img->fillMethod = FillMethod::Horizontal;
            img->fillAmount = t;
        }
    if (GameObject* h = handle.get())
        if (auto* r = h->get<UiRect>()) {
            // Both x anchors move together, so the knob follows the fraction without being
            // stretched.
            r->anchorMin.x = r->anchorMax.x = t;
        }
}

void Slider::describe(TypeBuilder<Slider>& t) {
    // A slider reads as its value.
    t.property(
         "value", [](const Slider& s) { return Value(s.value); },
         [](Slider& s, const Value& v, const LoadContext& c) {
             // Assigning through the property clamps like setValue() but does not run
             // onValueChanged.
             float f = 0;
             Codec<float>::decode(v, f, c);
             s.value = std::clamp(f, s.minValue, s.maxValue);
         })
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("interactable", &Slider::interactable)
        .field("fill", &Slider::fill)
        .field("handle", &Slider::handle)
        .field("onValueChanged", &Slider::onValueChanged);
}
QE_COMPONENT(Slider);

// Selection needs existing text; an empty field gets the cursor instead.
void InputField::focus() {
    if (!interactable) return;
    focused = true;
    selected = selectOnFocus && !text.empty();
}

// The focus check makes a second call do nothing, so onEndEdit runs once per edit, even if a
// handler calls back here. The state is cleared first, and handlers receive the committed text
// without any unfinished composition.
void InputField::endEdit() {
    if (!focused) return;
    focused = false;
    selected = false;
    composition.clear();
    for (const Binding& b : onEndEdit)
        if (Component* c = b.target()) c->call(b.handler, {text});
}

void InputField::LateUpdate() {
    if (Label* l = textLabel.get()) {
        // The placeholder shows only while the field is empty and unfocused. A focused, unselected
        // field with text "ab" and composition "c" shows "abc|"; the cursor exists only in the
        // label, never in text.
        std::string shown = text.empty() && !focused ? placeholder : text + composition;
        if (focused && !selected) shown += "|";
        if (l->text != shown) l->text = shown;
    }
    if (GameObject* mark = selectionMark.get()) {
        bool on = focused && selected;
        if (mark->activeSelf() != on) mark->setActive(on);
    }
}

void InputField::describe(TypeBuilder<InputField>& t) {
    t.field("text", &InputField::text)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("interactable", &InputField::interactable)
        .field("textLabel", &InputField::textLabel)
        .field("onEndEdit", &InputField::onEndEdit)
        .field("selectOnFocus", &InputField::selectOnFocus)
        .field("selectionMark", &InputField::selectionMark)
        .handler("Focus", &InputField::focus)
        .handler("EndEdit", &InputField::endEdit);
}
QE_COMPONENT(InputField);

// Uses the sizes from the last layout. Content 900 high in a list 400 high has 500 to travel, so
// 0.5 sets pos.y to 250. Content that fits stays at 0.
void ScrollList::scrollTo(float normalised) {
    GameObject* c = content.get();
    auto* cr = c ? c->get<UiRect>() : nullptr;
    auto* own = gameObject().get<UiRect>();
    if (!cr || !own) return;
    float t = std::clamp(normalised, 0.0f, 1.0f);
    if (vertical) cr->pos.y = std::max(0.0f, cr->rect.h - own->rect.h) * t;
    // Negative because later columns come into view as the content moves left, while lower rows
    // come into view as it moves up.
    if (horizontal) cr->pos.x = -std::max(0.0f, cr->rect.w - own->rect.w) * t;
    // Stops leftover inertia from carrying the list away from the new position.
    velocity = Vec2(0);
}

// Shifts the content just far enough to bring the child's edge to the list's edge. For a view from
// y 100 to 500, a child starting at 60 raises the content by 40. The rectangles must match the
// current pos, because the shift is added to it. A child too big for the view and sticking out at
// both ends is aligned at the bottom, or at the left.
void ScrollList::ensureVisible(const UiRect& child) {
    GameObject* c = content.get();
    auto* cr = c ? c->get<UiRect>() : nullptr;
    auto* own = gameObject().get<UiRect>();
    if (!cr || !own) return;
    const Rect& v = own->rect;
    const Rect& r = child.rect;
    if (vertical) {
        if (r.y < v.y)
            cr->pos.y += v.y - r.y;
        else if (r.y + r.h > v.y + v.h)
            cr->pos.y -= (r.y + r.h) - (v.y + v.h);
    }
    if (horizontal) {
        if (r.x < v.x)
            cr->pos.x += v.x - r.x;
        else if (r.x + r.w > v.x + v.w)
            cr->pos.x -= (r.x + r.w) - (v.x + v.w);
    }
    velocity = Vec2(0);
}

void ScrollList::describe(TypeBuilder<ScrollList>& t) {
    t.field("content", &ScrollList::content, true)
        .field("vertical", &ScrollList::vertical)
        .field("horizontal", &ScrollList::horizontal)
        .field("deceleration", &ScrollList::deceleration);
}
QE_COMPONENT(ScrollList);

void Rows::describe(TypeBuilder<Rows>& t) {
    t.field("spacing", &Rows::spacing)
        .field("padding", &Rows::padding)
        .field("fitSize", &Rows::fitSize)
        .field("stretchChildren", &Rows::stretchChildren)
        .field("center", &Rows::center);
}
QE_COMPONENT(Rows);
// Shares the fields of Rows through inherit; the two differ only in what horizontal() returns.
QE_COMPONENT(Columns);

void PointerTrigger::describe(TypeBuilder<PointerTrigger>& t) {
    t.field("onDown", &PointerTrigger::onDown).field("onUp", &PointerTrigger::onUp);
}
QE_COMPONENT(PointerTrigger);

// The visible flag is left out because it is per-frame state, not a setting.
void WorldAnchor::describe(TypeBuilder<WorldAnchor>& t) {
    t.field("target", &WorldAnchor::target)
        .field("offset", &WorldAnchor::offset)
        .field("referenceDistance", &WorldAnchor::referenceDistance)
        .field("minScale", &WorldAnchor::minScale)
        .field("maxDistance", &WorldAnchor::maxDistance)
        .field("maxScale", &WorldAnchor::maxScale);
}
QE_COMPONENT(WorldAnchor);

}  // namespace qe
