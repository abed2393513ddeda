// Turns the first touch of each frame into begin, move and end notices with
// the displacement since the finger went down; and a wheel zoom a scene may bind.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"

class touchControllerManager : public qe::Component {
  public:
    using listener =
        std::function<void(const std::string& type, int id, float x, float y, float dx, float dy)>;
    static constexpr int kFingers = 5;
    static constexpr float kMaxZoomOut = 25, kMinZoomIn = 2;

    std::array<qe::Vec2, kFingers> delta{};
    std::vector<listener> begin0, begin1, begin2, begin3, begin4;
    std::vector<listener> move0, move1, move2, move3, move4;
    std::vector<listener> end0, end1, end2, end3, end4;
    qe::ObjRef mainCamera;

    void Start() override;
    void Update() override;
    void newTouch();
    void mouseaction();
    void onTouch(const std::string& type, int id, float x, float y, float dx, float dy);
    static void describe(qe::TypeBuilder<touchControllerManager>& t);
};
