// The field's orbit camera on "Camera/RTSCamera": after the intro flight it
// looks at globalData.C_targetObj from a yaw, a pitch and a distance, placed
// late in each frame; one finger swipes the angles, two fingers pinch the distance.
#pragma once

#include "platform/animation/animator_component.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

class cameraControllerManager : public qe::Component {
  public:
    bool isStartCamera = false;
    qe::ObjRef target;
    float targetHeight = 1;
    float x = 0, y = 0;
    float ini_x = 0, ini_y = 0;
    qe::Ref<qe::Animator> camAni;
    float minDistance = 5, maxDistance = 25;
    float ios_xSpeed = 1, ios_ySpeed = 1;
    float yMinLimit = 5, yMaxLimit = 35;
    qe::Vec2 oldTpos{0};
    float mOldFingerDelta = 0;
    float deltaFingerValue = 0;
    float twodistance = 0;

    static constexpr float kStartDistance = 15;
    static constexpr float kSwipeThreshold = 5;  // pixels a touch must move before it turns the camera
    static constexpr float kDeadZone = 0.1f;     // share of the screen at the left, right and bottom

    void Start() override;
    void LateUpdate() override;
    void EventCameraEnd();
    void CamAniEnd();
    void On_Start_Scend();
    qe::Routine startGame();
    static float ClampAngle(float angle, float min, float max);
    // Turns the view (its yaw only) to look from one point towards another.
    void lookAlong(qe::Vec3 from, qe::Vec3 to);
    // Turns the view down the race track from its start: the start arch's posts
    // stand either side of the runners instead of in front of the camera.
    void faceRaceStart();
    // Whether one of the fingers down came down on the screen's controls or panels: such a
    // finger belongs to them, however far it moves, and never turns, pans or zooms the camera.
    static bool fingerOnScreen(const qe::Input& in);
    static void describe(qe::TypeBuilder<cameraControllerManager>& t);

  private:
    void readTouches();
};
