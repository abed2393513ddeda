/*
 * Connects an animation controller to a scene object and turns its sampled values into transforms,
 * widget properties and model poses. Awake takes the controller from a cache shared by all
 * animators and creates a player with this component as its sink. updateAll advances the players,
 * whose values arrive in apply and whose events arrive in event. Values for "bones/" channels are
 * gathered in bones_, while the others go straight to the object they are bound to. A model's pose
 * is only marked stale each frame, and writePose builds its matrices when they are wanted.
 */
#include "platform/animation/animator_component.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/animation/clip_file.h"
#include "platform/animation/load_error.h"
#include "platform/core/log.h"
#include "platform/render/scene_render.h"
#include "platform/services/engine.h"
#include "platform/services/paths.h"
#include "platform/ui/widgets.h"

namespace qe {

namespace {
// Both members belong to one animation folder and are replaced together.
struct Controllers {
    std::unique_ptr<anim::ClipLibrary> clips;
    std::map<std::string, std::shared_ptr<const anim::Controller>> loaded;
};
std::filesystem::path animationFolder() {
    Engine* e = Engine::current();
    return (e ? e->options().assets : assetRoot()) / "animations";
}
Controllers& controllers() {
    static Controllers c;
    // A new asset folder (a test's) starts a new library.
    if (!c.clips || c.clips->root() != animationFolder()) {
        c.clips = std::make_unique<anim::ClipLibrary>(animationFolder());
        // The cached controllers were read from the previous folder; kept, they would answer for
        // files of the same name in the new one.
        c.loaded.clear();
    }
    return c;
}
std::shared_ptr<const anim::Controller> controllerNamed(const std::string& name) {
    Controllers& c = controllers();
    auto it = c.loaded.find(name);
    if (it != c.loaded.end()) return it->second;
    auto file = animationFolder() / (name + ".yaml");
    // A missing file and a failed load both reach the caller as DataError. Neither is cached, so
    // the next request for the name tries the disk again.
    if (!std::filesystem::exists(file)) throw DataError(file.string() + ": no such animation controller");
    try {
        auto ctl = anim::Controller::load(file, *c.clips);
        c.loaded[name] = ctl;
        return ctl;
    } catch (const anim::LoadError& e) {
        throw DataError(e.what());
    }
}
}  // namespace

void Animator::Awake() {
    // A second call keeps the running player and its place. Without a controller name no player is
    // made, and the other methods then do nothing or return empty results.
    if (controller.empty() || player_) return;
    player_ = std::make_unique<anim::Player>(controllerNamed(controller), this);
    // One slot per channel, addressed by the channel's index. The objects themselves are looked up
    // at first use, in target.
    bound_.assign(player_->controller().channels().size(), {});
    resolved_.assign(bound_.size(), false);
    const auto& channels = player_->controller().channels();
    // The test for empty is needed because all_of is true for an empty range, which would mark a
    // controller without channels as a skeleton's.
    bonesOnly_ = !channels.empty() &&
                 std::all_of(channels.begin(), channels.end(),
                             [](const anim::Channel& c) { return c.path.rfind("bones/", 0) == 0; });
}

void Animator::OnEnable() {
    if (!restartOnEnable || !player_) return;
    for (size_t i = 0; i < player_->controller().layers().size(); ++i) {
        const anim::Layer& layer = player_->controller().layers()[i];
        // A layer whose default state is negative or past its list is left as it is.
        if (layer.defaultState >= 0 && layer.defaultState < static_cast<int>(layer.states.size()))
            player_->play(layer.states[static_cast<size_t>(layer.defaultState)].name, static_cast<int>(i));
    }
}

// A value set before the player exists is dropped, not kept for later; the same holds for the
// other setters and Play.
void Animator::SetInteger(const std::string& n, int v) {
    if (player_) player_->setInt(n, v);
}
void Animator::SetBool(const std::string& n, bool v) {
    if (player_) player_->setBool(n, v);
}
void Animator::SetFloat(const std::string& n, float v) {
    if (player_) player_->setFloat(n, v);
}
void Animator::SetTrigger(const std::string& n) {
    if (player_) player_->setTrigger(n);
}
void Animator::Play(const std::string& s) {
    if (player_) player_->play(s);
}
int Animator::GetInteger(const std::string& n) const {
    return player_ ? player_->getInt(n) : 0;
}
std::string Animator::state() const {
    return player_ ? std::string(player_->stateName()) : std::string();
}

GameObject* Animator::target(const anim::Channel& ch) {
    size_t i = static_cast<size_t>(ch.index);
    if (i >= bound_.size()) return nullptr;
    // A failed search is remembered too, so a child added under that path afterwards is not picked
    // up.
    if (!resolved_[i]) {
        bound_[i] = ObjRef(gameObject().findRelative(ch.path));
        resolved_[i] = true;
    }
    return bound_[i].get();
}

void Animator::applyBone(const anim::Channel& ch, const anim::Value& v) {
    size_t i = static_cast<size_t>(ch.index);
    if (boneOfChannel_.size() <= i) boneOfChannel_.resize(player_->controller().channels().size(), -2);
    if (boneOfChannel_[i] == -2) {
        // Settled as "not a bone" before the search, so a missing model or bone is looked up and
        // warned about once, not on each sample.
        boneOfChannel_[i] = -1;
        auto* m = gameObject().get<MeshModel>();
        if (const gfx::ModelAsset* asset = m ? modelAsset(*m) : nullptr) {
            // Cuts off the six characters of "bones/": "bones/head" asks for the bone "head".
            boneOfChannel_[i] = asset->boneIndex(ch.path.substr(6));
            bones_.resize(asset->bones().size());
        }
        if (boneOfChannel_[i] < 0) log::warning("{}: no bone for {}", gameObject().path(), ch.path);
    }
    int b = boneOfChannel_[i];
    if (b < 0) return;
    BonePose& p = bones_[static_cast<size_t>(b)];
    if (ch.property == "position")
        p.position = std::get<Vec3>(v);
    else if (ch.property == "rotation")
        p.rotation = std::get<Vec3>(v);
    else if (ch.property == "scale")
        p.scale = std::get<Vec3>(v);
}

const gfx::ModelAsset* Animator::modelAsset(const MeshModel& m) {
    // The cached asset holds as long as the model's name is unchanged; another name fetches it
    // anew.
    if (asset_ && assetOf_ == m.model) return asset_;
    Engine* e = Engine::current();
    if (!e) return nullptr;
    asset_ = &e->models().get(m.model, nullptr).asset;
    assetOf_ = m.model;
    return asset_;
}

void Animator::writePose() {
    auto* m = gameObject().get<MeshModel>();
    if (!m || !player_) return;
    // updateAll has advanced the time of such a player without sampling it, so its curves are read
    // here. This has to come before the test of bones_, which the first sampling fills.
    if (bonesOnly_) player_->write();
    if (bones_.empty()) return;
    const gfx::ModelAsset* asset = modelAsset(*m);
    if (!asset) return;
    const auto& rest = asset->bones();
    m->pose.resize(rest.size());
    for (size_t i = 0; i < rest.size() && i < bones_.size(); ++i) {
        const BonePose& p = bones_[i];
        // Read from right to left: scale, then the animated rotation, then the rest rotation, then
        // the move. A rest height of 1 with an animated offset of 0.5 places the bone at 1.5.
        m->pose[i] = glm::translate(Mat4(1), rest[i].position + p.position) *
                     glm::mat4_cast(rest[i].rotation * eulerDegrees(p.rotation)) *
                     glm::scale(Mat4(1), p.scale);
    }
}

void Animator::apply(const anim::Channel& ch, const anim::Value& v) {
    // Must come before target, since bones belong to the model and are not children of the object.
    // Below, a property name that matches no branch is ignored, but a value of the wrong type
    // makes std::get throw.
    if (ch.path.rfind("bones/", 0) == 0) return applyBone(ch, v);
    GameObject* o = target(ch);
    if (!o) return;
    const std::string& p = ch.property;
    if (p == "position")
        o->setLocalPosition(std::get<Vec3>(v));
    else if (p == "rotation")
        o->setLocalEuler(std::get<Vec3>(v));
    else if (p == "scale")
        o->setLocalScale(std::get<Vec3>(v));
    else if (p == "active")
        o->setActive(std::get<bool>(v));
    else if (p == "alpha") {
        // A canvas group takes precedence: the image's own alpha changes only when the object has
        // no group.
        if (auto* g = o->get<CanvasGroup>())
            g->alpha = std::get<float>(v);
        else if (auto* img = o->get<Image>())
            img->color.a = std::get<float>(v);
    } else if (p == "color") {
        if (auto* img = o->get<Image>())
            img->color = std::get<Color>(v);
        else if (auto* l = o->get<Label>())
            l->color = std::get<Color>(v);
        else if (auto* m = o->get<MeshModel>())
            m->tint = std::get<Color>(v);
    } else if (p == "uvOffset") {
        if (auto* m = o->get<MeshModel>()) m->uvOffset = std::get<Vec2>(v);
    } else if (p == "fill") {
        if (auto* img = o->get<Image>()) img->fillAmount = std::get<float>(v);
    } else if (p == "uiPos") {
        if (auto* r = o->get<UiRect>()) r->pos = std::get<Vec2>(v);
    }
}

void Animator::event(const anim::Event& e) {
    // Like a message: every component of the object that has the handler gets it.
    std::vector<Value> args;
    // The handler gets one argument, or none when the event carries no int, float or string.
    if (auto* i = std::get_if<int>(&e.arg))
        args.push_back(*i);
    else if (auto* f = std::get_if<float>(&e.arg))
        args.push_back(*f);
    else if (auto* s = std::get_if<std::string>(&e.arg))
        args.push_back(*s);
    bool any = false;
    for (auto& c : gameObject().components()) {
        if (c->destroyed() || !c->type().handler(e.function)) continue;
        any = true;
        c->call(e.function, args);
    }
    if (!any) log::warning("{}: no handler for the animation event {}", gameObject().path(), e.function);
}

void Animator::updateAll(World& world, float dt) {
    for (Animator* a : world.findComponents<Animator>())
        if (a->enabled() && a->playing && a->player_) {
            // A skeleton's curves are sampled and its pose built when the model is next drawn.
            auto* m = a->gameObject().get<MeshModel>();
            const bool later = m && a->bonesOnly_;
            a->player_->update(dt, !later);
            // An animator that also moves other objects was sampled in update, so only its
            // matrices remain to be built. Without any bone values the model's pose is left alone.
            if (m && (later || !a->bones_.empty())) {
                m->poseWriter = a;
                m->poseStale = true;
            }
        }
}

// event finds handlers by name through a component's type, so the strings registered here are part
// of the interface and must match the names used in the data.
void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller, true)
        .field("playing", &Animator::playing)
        .field("restartOnEnable", &Animator::restartOnEnable)
        .handler("SetInteger", &Animator::SetInteger)
        .handler("SetBool", &Animator::SetBool)
        .handler("SetTrigger", &Animator::SetTrigger)
        .handler("Play", &Animator::Play)
        .readonly("state", [](const Animator& a) { return Value(a.state()); });
}
QE_COMPONENT(Animator);

}  // namespace qe
