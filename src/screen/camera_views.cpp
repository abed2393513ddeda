// The player's camera controls: the switch between the orbit camera that
// follows a target and the free pan camera, the preset views the orbit camera
// glides to, the home and attention buttons, and the jump of the camera's
// target to an animal chosen on the field.
#include <cmath>

#include "field/camera_controller.h"
#include "field/main_controller.h"
#include "field/pan_camera.h"
#include "platform/core/log.h"
#include "platform/core/shown.h"
#include "platform/render/scene_render.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/codes.h"
#include "state/global_data.h"

namespace {

using qe::show;

// Angles and distances are compared by their whole-number parts, truncated toward zero.
int whole(float v) {
    return static_cast<int>(v);
}

// One step of a glide on one angle: by `step` degrees toward the target, never past it.
float stepAngle(float angle, float target, float step) {
    if (whole(angle) == whole(target)) return angle;
    if (static_cast<float>(whole(angle)) > target) {
        angle -= step;
        if (angle < target) angle = target;
    }
    if (static_cast<float>(whole(angle)) < target) {
        angle += step;
        if (angle > target) angle = target;
    }
    return angle;
}

float stepDistance(float distance, float goal) {
    if (distance > goal) {
        distance -= 1;
        return distance <= goal ? goal : distance;
    }
    distance += 1;
    return distance >= goal ? goal : distance;
}

// The preset views other than the start view: (yaw, pitch) in degrees.
constexpr float kView2[2] = {-102, -2};
constexpr float kView3[2] = {-230, -137};

}  // namespace

cameraControllerManager* MenuManager::orbit() {
    if (!menu_manager)
        if (qe::GameObject* c = world().find("Camera/RTSCamera"))
            menu_manager = c->get<cameraControllerManager>();
    return menu_manager;
}

void MenuManager::On_Click_ChangeCamera() {
    globalData& g = globalData::Instance();
    if (g.isTutorial) return;
    markersOff();
    if (isMainCam) {
        g.isFirstCameraSound = true;
        isMainCam = false;
        show(MainCamImage, false);
        show(PanCamImage, true);
        show(leftMenu, false);
        show(focusCam, false);
        show(panCam, true);
        ActivePanCam();
    } else {
        isMainCam = true;
        show(MainCamImage, true);
        show(PanCamImage, false);
        show(leftMenu, true);
        show(focusCam, true);
        show(panCam, false);
        ActiveFocusCam();
    }
}

void MenuManager::ActivePanCam() {
    qe::GameObject* camera = MainCamera.get();
    if (!camera) return;
    auto* pan = camera->get<CameraManager>();
    if (pan && pan->enabled()) return;
    if (auto* orbitCam = camera->get<cameraControllerManager>()) orbitCam->setEnabled(false);
    if (auto* intro = camera->get<qe::Animator>()) intro->setEnabled(false);
    if (pan) pan->setEnabled(true);
    if (auto* view = camera->get<qe::CameraView>()) {
        focusFov_ = view->fov;
        view->fov = kPanFov;
    }
}

// Back from the pan camera: the orbit camera takes the view again from its
// angles and distance, at the field of view it had.
void MenuManager::ActiveFocusCam() {
    qe::GameObject* camera = MainCamera.get();
    if (!camera) return;
    auto* pan = camera->get<CameraManager>();
    if (!pan || !pan->enabled()) return;
    pan->setEnabled(false);
    if (auto* view = camera->get<qe::CameraView>(); view && focusFov_ > 0) view->fov = focusFov_;
    if (auto* orbitCam = camera->get<cameraControllerManager>()) {
        orbitCam->setEnabled(true);
        // An intro flight cut short by the switch is not resumed.
        orbitCam->isStartCamera = true;
    }
}

void MenuManager::On_Click_resetView(int index) {
    qe::log::info("Click resetView");
    switch (index) {
        case ResetViewIndex::Start:
            if (cameraControllerManager* c = orbit()) {
                resetPos_x = c->ini_x;
                resetPos_y = c->ini_y;
            }
            break;
        case ResetViewIndex::FromBelowWest:
            resetPos_x = kView2[0];
            resetPos_y = kView2[1];
            break;
        case ResetViewIndex::FromBelowEast:
            resetPos_x = kView3[0];
            resetPos_y = kView3[1];
            break;
        default:
            break;  // the targets last set are used again
    }
    resetCompleted = false;
    startRoutine(ResetViewGlide());
}

qe::Routine MenuManager::ResetViewGlide() {
    if (resetCompleted) co_return;
    co_await qe::seconds(kViewStepSeconds);
    globalData& g = globalData::Instance();
    for (;;) {
        cameraControllerManager* c = orbit();
        if (!c) co_return;
        c->x = stepAngle(c->x, resetPos_x, speed);
        c->y = stepAngle(c->y, resetPos_y, speed);
        g.camera_distance = stepDistance(g.camera_distance, kViewDistance);
        if (whole(c->x) == whole(resetPos_x) && whole(c->y) == whole(resetPos_y) &&
            whole(g.camera_distance) == static_cast<int>(kViewDistance)) {
            resetCompleted = true;
            co_return;
        }
        // Another glide that arrived ends this one too.
        if (resetCompleted) co_return;
        co_await qe::seconds(kViewStepSeconds);
    }
}

void MenuManager::On_Click_home() {
    if (AudioPooling* a = AudioPooling::Instance()) a->PlaySE(Sfx::GlideHome);
    globalData::Instance().C_targetObj = world().findWithTag("farm");
    On_Click_resetView(ResetViewIndex::Start);
}

void MenuManager::On_Click_Attention() {
    auto* field = dynamic_cast<mainC*>(MC);
    if (!field)
        if (qe::GameObject* o = world().find("mainManager")) field = o->get<mainC>();
    if (field) globalData::Instance().C_targetObj = field->startGO;
    On_Click_resetView(ResetViewIndex::Start);
}

void MenuManager::animalCam(qe::ObjRef selectobj) {
    resetCompleted = false;
    globalData::Instance().C_targetObj = selectobj;
    cameraControllerManager* c = orbit();
    if (!c) return;
    qe::Vec3 e = c->gameObject().euler();
    resetPos_x = e.y;
    resetPos_y = e.x;
    c->x = static_cast<float>(whole(e.y));
    c->y = static_cast<float>(whole(e.x));
}

void MenuManager::describeCameraViews(qe::TypeBuilder<MenuManager>& t) {
    t.field("MainCamera", &MenuManager::MainCamera)
        .field("MainCamImage", &MenuManager::MainCamImage)
        .field("PanCamImage", &MenuManager::PanCamImage)
        .field("focusCam", &MenuManager::focusCam)
        .field("panCam", &MenuManager::panCam)
        .field("resetPos_x", &MenuManager::resetPos_x)
        .field("resetPos_y", &MenuManager::resetPos_y)
        .field("resetCompleted", &MenuManager::resetCompleted)
        .handler("On_Click_ChangeCamera", &MenuManager::On_Click_ChangeCamera)
        .handler("ActivePanCam", &MenuManager::ActivePanCam)
        .handler("On_Click_resetView", &MenuManager::On_Click_resetView)
        .handler("On_Click_home", &MenuManager::On_Click_home)
        .handler("On_Click_Attention", &MenuManager::On_Click_Attention)
        .handler("animalCam", &MenuManager::animalCam);
}
