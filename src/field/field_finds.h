// Small rewards of the field outside the animals' requests: the boat that
// circles the island and now and then carries wood, the search boxes of the
// village, the mine and the ranch that offer a find, and the ranch's milk
// panel that trades milk for jewels.
#pragma once

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

// The boat, on "Boat_1": sails its circle and every five minutes shows a tip
// that pays ten times the home's storage in wood.
class cloudManager : public qe::Component {
  public:
    static constexpr float kTipSeconds = 300;
    static constexpr int kWoodPerMax = 10;
    static constexpr float kEffectSeconds = 1;

    float radius = 52;
    qe::Vec3 pivot{0};
    float speed = 0.02f;  // radians per second
    qe::ObjRef tipObj;
    qe::ObjRef imageEffect;  // its child "Text" shows the wood paid
    bool isClick = false;

    void Start() override;
    void Update() override;
    void CanClickBoat();
    void On_Click_boat();
    void On_Click_tipObj();
    void CloseObj();
    static void describe(qe::TypeBuilder<cloudManager>& t);

  private:
    qe::Vec3 pos{0};
};

// A search box of one area: at times set in the scene it offers a find of
// jewels, acorns or wood; a one-second search collects it.
class boxManager : public qe::Component {
  public:
    enum Area : int { Village = 1, MineArea = 2, Ranch = 3 };
    enum Find : int { Jewel = 1, Acorn = 2, WoodFind = 3 };
    static constexpr float kSearchStep = 0.1f;  // of the bar, every tenth of a second
    static constexpr float kResultSeconds = 2;

    int type = 0;
    qe::ObjRef PopObj;
    qe::ObjRef PopWindow;
    // The canvas of the offer and its find: it stands back while a play or a
    // challenge runs, as the herb sale does, and the offer waits there meanwhile.
    qe::ObjRef layer;
    qe::ObjRef resultPop, resultEffect;
    qe::Ref<qe::Slider> m_slider;
    qe::Ref<qe::Label> resultAmount;
    std::vector<std::string> Icon;  // 0 jewel, 1 acorn, 2 wood
    qe::Ref<qe::Image> resultIcon;
    int startTime = 120, repeatTime = 240;

    void Start() override;
    void Update() override;
    void Call();
    void On_Click_SearchStart();
    qe::Routine CountSlider();
    void CloseObj();
    int offeredKind() const { return resultType; }
    int offeredCount() const { return resultCount; }
    static void describe(qe::TypeBuilder<boxManager>& t);

  private:
    int resultType = 0;
    int resultCount = 0;
    bool s_flag = false;
};

// The ranch's floating milk panel, shown once the green ranch is open; its
// information pop-up trades 5000 milk for 10 jewels.
class ranchManager : public qe::Component {
  public:
    static constexpr int kJewelsPerSale = 10;
    static constexpr float kEffectSeconds = 1.5f;

    qe::ObjRef ranchPop;
    qe::ObjRef inforPop;
    qe::ObjRef milkTojuwelAni;
    qe::Ref<qe::Label> currentMilkCount;
    int sellMilkCount = 5000;

    void Start() override;
    void Update() override;
    void On_Click_RanchInfor();
    void On_Click_RanchInfor_Close();
    void On_Click_RanchInfor_Exchange();
    void OffAni();
    static void describe(qe::TypeBuilder<ranchManager>& t);
};
