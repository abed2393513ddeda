/*
 * Swaps picture materials for timed flashes, moves texture offsets every frame and fills in an
 * animal's name bar. The flashes run as routines that pause between steps, so the saved materials
 * live in members, where OnDisable can reach them if a routine is cut short. The two scrollers
 * work from Update instead: one derives its offset from world time for a shared set of models, the
 * other adds up its own offset frame by frame. The name bar changes only when its setters are
 * called.
 */
#include "field/visual_helpers.h"

#include <fmt/format.h>

#include <functional>

#include "platform/core/world.h"

// ---- whiteflash ----

void whiteflash::Start() {
    // The starting material is taken once here. Both flashOnce and OnDisable return to it, not to
    // whatever the picture had just before the flash.
    render = qe::Ref<qe::Image>(gameObject().get<qe::Image>());
    if (qe::Image* img = render.get()) _originalMater = img->material;
}

void whiteflash::FlashWhite() {
    startRoutine(flashOnce());
}

void whiteflash::FlashWhite_zzz() {
    startRoutine(flashThrice());
}

qe::Routine whiteflash::flashOnce() {
    if (qe::Image* img = render.get()) img->material = effectMaterial;
    co_await qe::seconds(delay);
    // Back to the material it started with, so overlapping flashes never leave it white.
    if (qe::Image* img = render.get()) img->material = _originalMater;
}

qe::Routine whiteflash::flashThrice() {
    std::vector<qe::GameObject*> hierarchy;
    // The object itself is taken whatever its state; an inactive child is left out together with
    // everything below it.
    std::function<void(qe::GameObject&)> gather = [&](qe::GameObject& o) {
        hierarchy.push_back(&o);
        for (size_t i = 0; i < o.childCount(); ++i)
            if (qe::GameObject* k = o.child(i); k && k->activeSelf()) gather(*k);
    };
    gather(gameObject());
    // Both lists get the same size, so index i means the same object in each. An object without a
    // picture keeps an empty slot that the loops skip.
    originalMater.assign(hierarchy.size(), std::string());
    flashed_.assign(hierarchy.size(), qe::Ref<qe::Image>());
    for (size_t i = 0; i < hierarchy.size(); ++i)
        flashed_[i] = qe::Ref<qe::Image>(hierarchy[i]->get<qe::Image>());

    auto flash = [&] {
        for (size_t i = 0; i < flashed_.size(); ++i)
            if (qe::Image* img = flashed_[i].get()) {
                // Read again at each flash, so a material changed during the pause between flashes
                // is the one that comes back.
                originalMater[i] = img->material;
                img->material = effectMaterial;
            }
        hierarchyFlashed_ = true;
    };
    // With kStepSeconds at 0.2 the pictures turn at 0 s, return at 0.2, turn again at 0.4 and
    // return at 0.6.
    flash();
    co_await qe::seconds(kStepSeconds);
    restoreHierarchy();
    co_await qe::seconds(kStepSeconds);
    flash();
    co_await qe::seconds(kStepSeconds);
    restoreHierarchy();
}

void whiteflash::restoreHierarchy() {
    // Outside a flash the saved materials may be out of date; without this check, hiding the
    // object would write them over newer ones.
    if (!hierarchyFlashed_) return;
    for (size_t i = 0; i < flashed_.size(); ++i)
        if (qe::Image* img = flashed_[i].get()) img->material = originalMater[i];
    hierarchyFlashed_ = false;
}

void whiteflash::OnDisable() {
    // Hiding the object stops its flash routines; it must not come back white.
    restoreHierarchy();
    if (qe::Image* img = render.get()) img->material = _originalMater;
}

void whiteflash::describe(qe::TypeBuilder<whiteflash>& t) {
    t.field("delay", &whiteflash::delay)
        .field("effectMaterial", &whiteflash::effectMaterial)
        .handler("FlashWhite", &whiteflash::FlashWhite)
        .handler("FlashWhite_zzz", &whiteflash::FlashWhite_zzz);
}
QE_COMPONENT(whiteflash);

// ---- WaterScroller ----

void WaterScroller::refreshShared() {
    shared_.clear();
    const qe::MeshModel* own = gameObject().get<qe::MeshModel>();
    if (!own) return;
    for (qe::MeshModel* m : world().findComponents<qe::MeshModel>())
        if (m->model == own->model) shared_.push_back(qe::Ref<qe::MeshModel>(m));
    // The count notices objects that come or go; the time covers changes that leave the count
    // equal, such as one object replaced by another.
    seenObjects_ = world().objectCount();
    refreshedAt_ = world().time().time;
}

void WaterScroller::Update() {
    // The surfaces drawn with this mesh are looked up again when objects come or go, and now and then.
    if (refreshedAt_ < 0 || world().objectCount() != seenObjects_ ||
        world().time().time - refreshedAt_ >= kRefreshSeconds)
        refreshShared();
    const float t = static_cast<float>(world().time().time);
    // Computed from world time rather than added up, so a model that joins late is in step at
    // once. At t = 10 with scrollSpeed 0.1 the offset is (0.1, 1).
    const qe::Vec2 uv{t * scrollSpeed * kCrossFlow, t * scrollSpeed};
    for (const qe::Ref<qe::MeshModel>& r : shared_)
        if (qe::MeshModel* m = r.get()) m->uvOffset = uv;
}

void WaterScroller::describe(qe::TypeBuilder<WaterScroller>& t) {
    t.field("scrollSpeed", &WaterScroller::scrollSpeed);
}
QE_COMPONENT(WaterScroller);

// ---- ScrollUV ----

void ScrollUV::Awake() {
    suv = qe::Ref<qe::MeshModel>(gameObject().get<qe::MeshModel>());
}

void ScrollUV::Update() {
    const float dt = world().time().deltaTime;
    timeSinceLastCalled += dt;
    // A frame of delay seconds or more is skipped rather than jumped; the next one scrolls again.
    if (timeSinceLastCalled < delay) {
        float& coord = direction == Direction::Horizontal ? offset.x : offset.y;
        coord += speed * dt;
        // The overshoot is dropped: 0.98 plus a step of 0.05 gives 0, not 0.03.
        if (coord >= 1) coord = 0;
        if (qe::MeshModel* m = suv.get()) m->uvOffset = offset;
    }
    // Cleared every frame, so the test above measures this frame alone and not a running total.
    timeSinceLastCalled = 0;
}

void ScrollUV::describe(qe::TypeBuilder<ScrollUV>& t) {
    t.field("speed", &ScrollUV::speed)
        .field("direction", &ScrollUV::direction)
        .field("offset", &ScrollUV::offset)
        .field("delay", &ScrollUV::delay);
}
QE_COMPONENT(ScrollUV);

// ---- nameBarManager ----

void nameBarManager::SetText(const std::string& id, int lev) {
    if (qe::Label* l = animalLv.get()) l->setText(fmt::format("Lv.{}", lev));
    if (qe::Label* l = animalName.get()) l->setText(id);
}

void nameBarManager::SetFaith(float max, float faith) {
    // The slider takes a fraction: faith 30 with max 120 gives 0.25.
    if (qe::Slider* s = faithSlider.get()) s->setValue(faith / max);
    if (qe::Label* l = sliderText.get()) l->setText(fmt::format("{} / {}", faith, max));
}

void nameBarManager::describe(qe::TypeBuilder<nameBarManager>& t) {
    t.field("animalLv", &nameBarManager::animalLv, true)
        .field("animalName", &nameBarManager::animalName, true)
        .field("faithSlider", &nameBarManager::faithSlider, true)
        .field("sliderText", &nameBarManager::sliderText, true)
        .handler("SetText", &nameBarManager::SetText)
        .handler("SetFaith", &nameBarManager::SetFaith);
}
QE_COMPONENT(nameBarManager);
