// Three cameras that trial scenes may put on their main camera, beside the field's orbit
// and pan cameras: one orbits a target under a mouse drag and keeps turning for a moment
// after it, one drifts sideways round a target it keeps looking at, and one follows a
// side-view player.
#pragma once

#include "platform/core/world.h"

// Orbits `target` while the left button drags; the wheel brings it nearer or farther.
class CameraMouseDrag : public qe::Component {
  public:
    qe::ObjRef target;
    float distance = 5;
    float xSpeed = 120, ySpeed = 120;
    float yMinLimit = -20, yMaxLimit = 80;
    float distanceMin = 0.5f, distanceMax = 15;
    float smoothTime = 2;
    float rotationYAxis = 0, rotationXAxis = 0;
    float velocityX = 0, velocityY = 0;

    // Pointer movement in pixels counts as this many of the axes the drag speeds are made for.
    static constexpr float kPointerScale = 0.01f;

    void Start() override;
    void LateUpdate() override;
    // An angle below -360 or above 360 counts as 0, then it is held within min..max.
    static float ClampAngle(float angle, float min, float max);
    static void describe(qe::TypeBuilder<CameraMouseDrag>& t);
};

// Circles `target` without stop, looking at it; the pointer's last sideways movement
// picks the way round.
class CameraMouseRotate : public qe::Component {
  public:
    qe::ObjRef target;
    float RotationSpeed = 1;
    bool mLeft = true;

    void Update() override;
    static void describe(qe::TypeBuilder<CameraMouseRotate>& t);
};

// Follows the object tagged "Player" from the side, holding the view above the ground.
class followCamera : public qe::Component {
  public:
    qe::ObjRef player;
    float horizontalOffset = 0;
    bool FixCameraHeight = true;
    float minimunHeight = 0.1f;
    float orthoSize = 0;
    float currentY = 0;

    static constexpr float kDepth = -10;

    void Start() override;
    void Update() override;
    static void describe(qe::TypeBuilder<followCamera>& t);
};
