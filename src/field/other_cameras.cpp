#include "field/other_cameras.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/physics/physics_components.h"
#include "platform/render/scene_render.h"
#include "platform/services/engine.h"

namespace {
const qe::Input* input() {
    qe::Engine* e = qe::Engine::current();
    return e ? &e->input() : nullptr;
}

qe::Quat lookRotation(qe::Vec3 dir) {
    dir = glm::normalize(dir);
    const qe::Vec3 up = std::fabs(dir.y) > 0.999f ? qe::Vec3(0, 0, 1) : qe::Vec3(0, 1, 0);
    return glm::quatLookAtLH(dir, up);
}
}  // namespace

void CameraMouseDrag::Start() {
    const qe::Vec3 e = gameObject().euler();
    rotationYAxis = e.y;
    rotationXAxis = e.x;
    if (auto* rb = gameObject().get<qe::Rigidbody>()) rb->setFreezeRotation(true);
}

void CameraMouseDrag::LateUpdate() {
    qe::GameObject* t = target.get();
    const qe::Input* in = input();
    if (!t || !in) return;
    if (in->mouseButton()) {
        const qe::Vec2 move = in->mouseDelta() * kPointerScale;
        velocityX += xSpeed * move.x * distance * 0.02f;
        velocityY += ySpeed * move.y * 0.02f;
    }
    rotationYAxis += velocityX;
    rotationXAxis -= velocityY;
    rotationXAxis = ClampAngle(rotationXAxis, yMinLimit, yMaxLimit);
    distance = std::clamp(distance - in->scrollDelta() * 5, distanceMin, distanceMax);
    const qe::Quat turn = qe::eulerDegrees({rotationXAxis, rotationYAxis, 0});
    gameObject().setRotation(turn);
    gameObject().setPosition(t->position() + turn * qe::Vec3(0, 0, -distance));
    const float f = std::clamp(world().time().deltaTime * smoothTime, 0.0f, 1.0f);
    velocityX = glm::mix(velocityX, 0.0f, f);
    velocityY = glm::mix(velocityY, 0.0f, f);
}

float CameraMouseDrag::ClampAngle(float angle, float min, float max) {
    if (angle < -360 || angle > 360) angle = 0;
    return std::clamp(angle, min, max);
}

void CameraMouseDrag::describe(qe::TypeBuilder<CameraMouseDrag>& t) {
    t.field("target", &CameraMouseDrag::target)
        .field("distance", &CameraMouseDrag::distance)
        .field("xSpeed", &CameraMouseDrag::xSpeed)
        .field("ySpeed", &CameraMouseDrag::ySpeed)
        .field("yMinLimit", &CameraMouseDrag::yMinLimit)
        .field("yMaxLimit", &CameraMouseDrag::yMaxLimit)
        .field("distanceMin", &CameraMouseDrag::distanceMin)
        .field("distanceMax", &CameraMouseDrag::distanceMax)
        .field("smoothTime", &CameraMouseDrag::smoothTime)
        .field("rotationYAxis", &CameraMouseDrag::rotationYAxis)
        .field("rotationXAxis", &CameraMouseDrag::rotationXAxis)
        .field("velocityX", &CameraMouseDrag::velocityX)
        .field("velocityY", &CameraMouseDrag::velocityY);
}
QE_COMPONENT(CameraMouseDrag);

void CameraMouseRotate::Update() {
    qe::GameObject* t = target.get();
    if (!t) return;
    qe::GameObject& cam = gameObject();
    if (t->position() != cam.position()) cam.setRotation(lookRotation(t->position() - cam.position()));
    if (const qe::Input* in = input()) {
        if (in->mouseDelta().x > 0) mLeft = true;
        if (in->mouseDelta().x < 0) mLeft = false;
    }
    const float step = RotationSpeed * world().time().deltaTime;
    cam.setPosition(cam.position() + cam.right() * (mLeft ? -step : step));
}

void CameraMouseRotate::describe(qe::TypeBuilder<CameraMouseRotate>& t) {
    t.field("target", &CameraMouseRotate::target)
        .field("RotationSpeed", &CameraMouseRotate::RotationSpeed)
        .field("mLeft", &CameraMouseRotate::mLeft);
}
QE_COMPONENT(CameraMouseRotate);

void followCamera::Start() {
    if (auto* cam = world().findComponent<qe::CameraView>()) orthoSize = cam->orthographicSize;
}

void followCamera::Update() {
    if (!player.get()) player = world().findWithTag("Player");
    qe::GameObject* p = player.get();
    if (!p) return;
    const qe::Vec3 at = p->position();
    float h = at.y;
    if (FixCameraHeight) {
        currentY = at.y;
        h = at.y > minimunHeight + orthoSize - 1 ? at.y - orthoSize + 1.3f : minimunHeight;
    }
    gameObject().setPosition({at.x + horizontalOffset, h, kDepth});
}

void followCamera::describe(qe::TypeBuilder<followCamera>& t) {
    t.field("player", &followCamera::player)
        .field("horizontalOffset", &followCamera::horizontalOffset)
        .field("FixCameraHeight", &followCamera::FixCameraHeight)
        .field("minimunHeight", &followCamera::minimunHeight)
        .field("orthoSize", &followCamera::orthoSize)
        .field("currentY", &followCamera::currentY);
}
QE_COMPONENT(followCamera);
