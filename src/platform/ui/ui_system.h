// Lays out, draws and routes touches to the widgets of every canvas.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/binding.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/text/font_system.h"
#include "platform/ui/text/glyph_atlas.h"
#include "platform/ui/text/layout.h"
#include "platform/ui/widgets.h"

namespace qe {

// A picture the interface can draw: a texture and the part of it.
struct Sprite {
    gfx::TextureId texture = 0;
    Rect uv{0, 0, 1, 1};
    Vec2 size{64, 64};  // natural size in pixels, for the aspect ratio
};

class UiSystem {
  public:
    struct Hooks {
        // Uploads or updates a glyph atlas page; returns its texture.
        std::function<gfx::TextureId(int page, const text::AtlasPage& image, gfx::TextureId existing,
                                     const text::AtlasRect& dirty)>
            uploadAtlas;
        std::function<void(int effect)> playSound;
        // World point to screen pixels (z: distance in front of the camera, <= 0 behind).
        std::function<Vec3(Vec3 world)> worldToScreen;
        std::function<void(bool on, Rect area)> textInput;  // the input method is wanted or not
    };

    UiSystem(World& world, Input& input);
    ~UiSystem();
    Hooks& hooks() { return hooks_; }
    void setScreen(Vec2 pixels);
    Vec2 screen() const { return screen_; }
    float scale() const { return scale_; }
    Vec2 canvasSize() const { return screen_ / scale_; }

    void registerSprite(const std::string& name, Sprite sprite) { sprites_[name] = sprite; }
    bool hasSprite(const std::string& name) const { return sprites_.count(name) > 0; }

    // Before the game's frame step: touches, laid out again first where the last layout may
    // no longer hold.
    void update(float dt);
    // Places every widget; the draw does it after the frame step (the game moved things).
    void layout();
    void draw(gfx::UiBatch& batch);

    // Whether a touch began over a widget that takes touches (the field ignores it then).
    bool isOverUi(int fingerId) const;
    bool isPointOverUi(Vec2 screenPoint) const;
    // The controls shown now, for the test driver: those with a button, slider, input or trigger.
    struct ControlInfo {
        GameObject* object;
        Component* control;
        Rect rect;  // screen pixels
        bool interactable;
    };
    std::vector<ControlInfo> shownControls();
    struct TextInfo {
        GameObject* object;
        std::string text;
        Rect rect;
        bool overflows;
        int missingGlyphs;  // clusters no face could draw
        bool scrolledOut;   // partly outside the scrolling list it is in
    };
    std::vector<TextInfo> shownTexts();
    // The topmost widget that takes touches at a point, or null.
    GameObject* hit(Vec2 screenPoint) const;
    // Is the centre of this control reachable by a tap (not covered)?
    bool reachable(GameObject* control) const;
    text::FontSystem& fonts() { return *fonts_; }

  private:
    struct Node;
    void layoutTree(GameObject& o, const Rect& parent, bool parentVisible);
    void applyLayoutGroup(GameObject& o, const Rect& own);
    // Whether the last layout still places everything as the step is about to see it.
    bool layoutHolds(const std::vector<ScrollList*>& lists) const;
    void drawTree(gfx::UiBatch& batch, GameObject& o, float alpha, bool grey, float dip, Vec2 dipCenter);
    void drawImage(gfx::UiBatch& batch, const Image& img, const Rect& px, float alpha, bool grey);
    void drawLabel(gfx::UiBatch& batch, Label& label, const Rect& px, float alpha, bool grey, float dip,
                   Vec2 dipCenter);
    void drawEmoji(gfx::UiBatch& batch, const std::string& emoji, const Rect& px, float alpha);
    GameObject* hitTree(GameObject& o, Vec2 p, bool blocked, const Rect* clip) const;
    std::vector<GameObject*> canvases() const;
    Rect toPixels(const Rect& r) const { return {r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_}; }
    gfx::TextureId atlasTexture(int page);
    void routeTouches(float dt);
    void collect(GameObject& o, std::vector<ControlInfo>& out, const Rect* clip, bool interactable);
    void collectTexts(GameObject& o, std::vector<TextInfo>& out, const Rect* clip);

    World& world_;
    Input& input_;
    Hooks hooks_;
    Vec2 screen_{1280, 720};
    float scale_ = 1;
    std::unique_ptr<text::FontSystem> fonts_;
    text::GlyphAtlas atlas_;
    std::vector<gfx::TextureId> atlasTextures_;
    std::unordered_map<std::string, Sprite> sprites_;

    struct Press {
        int finger;
        ObjRef target;  // button, trigger, slider or input
        ObjRef scroll;  // the list that may take the drag
        Vec2 start, last;
        bool dragging = false;
        // A trigger that saw the finger come down hears it lift, even when its
        // object was hidden, switched off or removed in between.
        std::vector<Binding> onUp;
    };
    std::vector<Press> presses_;
    std::vector<int> fingersOverUi_;
    std::vector<ObjectId> dipping_;         // buttons pressed, or easing back from a press
    std::optional<uint64_t> laidOutShape_;  // the world's shape changes at the last layout
    bool steppedSinceLayout_ = true;        // a game step ran after the last layout
    std::vector<std::pair<const ScrollList*, Vec2>> listsLaidOut_;  // and where each list's content was
    ObjRef focusedInput_;
};

}  // namespace qe
