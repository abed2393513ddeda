// The widgets of the user interface, as components of scene objects.
//
// Every widget object carries a Rect: anchors in its parent's rectangle, a
// pivot, a position and a size, in units of the 1280x720 reference canvas.
// Drawing and touches are handled by the UiSystem, in hierarchy order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/binding.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace qe {

class Rect2D;

// Placement of a widget in its parent (Unity-like anchors, but y counts up).
class UiRect : public Component {
  public:
    Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    Vec2 pos{0};          // of the pivot, from the anchor point
    Vec2 size{100, 100};  // added to the anchors' span
    // Computed each layout pass: rectangle in canvas units and in pixels.
    Rect rect;
    static void describe(TypeBuilder<UiRect>& t);
    // Sets the anchors and pivot together by name: "center", "top-left", "stretch", "top", ...
    void setPreset(const std::string& name, const LoadContext& ctx);
};

// The root of a screen-space interface: scales the reference canvas to the
// window so that everything fits from 4:3 to 21:9.
class Canvas : public Component {
  public:
    int sortOrder = 0;
    Vec2 reference{1280, 720};
    static void describe(TypeBuilder<Canvas>& t);
};

// Alpha and touch blocking for a subtree.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    static void describe(TypeBuilder<CanvasGroup>& t);
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

// A rounded rectangle, a picture, or an item icon from the emoji font.
class Image : public Component {
  public:
    Color color{1, 1, 1, 1};
    std::string sprite;    // a picture name, or empty
    std::string emoji;     // an icon drawn from the colour emoji font
    std::string material;  // "" draws as is; "white" draws the shape as a white silhouette (a flash)
    float radius = 0;      // corner radius in units; -1 makes a pill or circle
    float border = 0;
    Color borderColor{0, 0, 0, 0};
    float shadow = 0;  // soft drop shadow size in units
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool fillFromEnd = false;
    bool raycastTarget = true;
    bool preserveAspect = true;
    static void describe(TypeBuilder<Image>& t);
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Label : public Component {
  public:
    std::string text;
    std::string key;  // a text key; when set, the text comes from the text table when the label starts
    float size = 20;
    bool bold = false;
    Color color{0.353f, 0.243f, 0.169f, 1};
    TextAlign align = TextAlign::Center;
    bool wrap = false;
    bool bestFit = true;  // shrink to fit, down to minSize
    float minSize = 14;
    float lineSpacing = 1.0f;
    bool raycastTarget = false;
    // Filled by the layout pass: whether the text does not fit even at minSize.
    bool overflows = false;
    void Start() override;
    void setText(const std::string& t) { text = t; }
    static void describe(TypeBuilder<Label>& t);
};

// A control that can be pressed: dips when pressed, greys out when off.
// Its bindings' empty Values throw nothing either (see Binding).
// NOLINTNEXTLINE(bugprone-exception-escape)
class Button : public Component {
  public:
    bool interactable = true;
    std::vector<Binding> onClick;
    int sound = -1;  // an effect number played on a click, -1 none
    // Set by code for rows built at run time; called after the bindings. The
    // handler's name and argument say what it does, for the test driver.
    std::function<void()> onClickCode;
    std::string codeHandler;
    Value codeArg;
    long clickCount = 0;  // clicks taken so far
    void bind(std::string handler, Value arg, std::function<void()> fn) {
        codeHandler = std::move(handler);
        codeArg = std::move(arg);
        onClickCode = std::move(fn);
    }
    bool pressed = false;   // held down right now (the dip)
    float pressAmount = 0;  // eased 0..1
    void click();
    static void describe(TypeBuilder<Button>& t);
};

class Slider : public Component {
  public:
    float value = 0;
    float minValue = 0, maxValue = 1;
    bool interactable = false;  // most sliders are gauges
    ObjRef fill;                // an Image whose fill follows the value
    ObjRef handle;              // optional knob
    std::vector<Binding> onValueChanged;
    void setValue(float v);
    void LateUpdate() override;
    static void describe(TypeBuilder<Slider>& t);
};

class InputField : public Component {
  public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // in characters; 0 unlimited
    bool interactable = true;
    Ref<Label> textLabel;
    std::vector<Binding> onEndEdit;
    bool focused = false;
    std::string composition;  // text being composed by the input method
    // A suggested text is taken whole: focusing selects it, and the first key
    // typed replaces it (a backspace clears it). The mark shows while selected.
    bool selectOnFocus = false;
    bool selected = false;
    ObjRef selectionMark;
    void focus();
    void endEdit();
    void LateUpdate() override;
    static void describe(TypeBuilder<InputField>& t);
};

// A list that scrolls with inertia and clips its content.
class ScrollList : public Component {
  public:
    ObjRef content;
    bool vertical = true;
    bool horizontal = false;
    float deceleration = 0.135f;  // velocity kept per second
    Vec2 velocity{0};
    bool dragging = false;
    void scrollTo(float normalised);  // 0 top (or left), 1 bottom (or right)
    void ensureVisible(const UiRect& child);
    static void describe(TypeBuilder<ScrollList>& t);
};

// Lays its children out in a row or a column; grows to fit them when asked.
class Rows : public Component {
  public:
    float spacing = 8;
    Vec4 padding{0};              // left, bottom, right, top
    bool fitSize = false;         // the object's size follows its children
    bool stretchChildren = true;  // children take the full width of a column (height of a row)
    bool center = false;          // the children as a block sit in the middle
    static void describe(TypeBuilder<Rows>& t);
    virtual bool horizontal() const { return false; }
};
class Columns : public Rows {
  public:
    static void describe(TypeBuilder<Columns>& t) { t.inherit<Rows>(); }
    bool horizontal() const override { return true; }
};

class PointerTrigger : public Component {
  public:
    std::vector<Binding> onDown;
    std::vector<Binding> onUp;
    static void describe(TypeBuilder<PointerTrigger>& t);
};

// A widget that follows a point in the world and faces the camera: bubbles over animals.
class WorldAnchor : public Component {
  public:
    ObjRef target;
    Vec3 offset{0, 1.5f, 0};
    float referenceDistance = 15;  // drawn at its own size from this distance
    float minScale = 0.6f, maxScale = 1.4f;
    float maxDistance = 0;  // farther away it is not shown; 0 shows it at any distance
    bool visible = false;   // in front of the camera (and near enough) this frame
    static void describe(TypeBuilder<WorldAnchor>& t);
};

// What the text table says for a key; the game installs the lookup.
using TextLookup = std::function<std::string(const std::string& key)>;
void setTextLookup(TextLookup lookup);
std::string lookupText(const std::string& key);

}  // namespace qe
