// A production site on the field: the wood pile of the home, the mine, the
// lake box and the herb basket of the village, chosen by `farmNo`. The wood
// and herb sites gather a stock tick by tick up to the building's cap and
// raise a collect bubble at four fifths of it; the mine offers a find every
// five minutes, jewels or acorns; the lake box floats up every five minutes
// and pays a prize once the player has watched a video. Herbs sell for jewels.
#pragma once

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

class farmManager : public qe::Component {
  public:
    enum Site : int { Wood = 1, Mine = 2, Lake = 3, Herb = 4 };
    static constexpr float kCollectShare = 0.8f;  // the bubble rises and collection opens here
    static constexpr float kTickShare = 0.33f;    // of the level's production, per tick
    static constexpr float kSakuraPayoutSeconds = 0.3f;
    static constexpr float kMineSeconds = 300, kLakeSeconds = 300;
    static constexpr float kEffectSeconds = 2, kBoxBubbleDelay = 2, kSaleEffectSeconds = 1.5f;
    static constexpr int kMineJewelDraws = 4;  // of ten draws
    static constexpr int kMineAcornsPerMax = 100;
    static constexpr int kLakeJewels = 5, kLakeAcorns = 5000, kLakeWoodPerMax = 100;
    static constexpr int kLakeFruitLeast = 5, kLakeFruitMost = 19, kFruitKinds = 10;
    static constexpr int kIconJewel = 10, kIconWood = 11, kIconAcorn = 12;

    int farmNo = 0;
    float produceTime = 1;
    int maxGetWood = 0, maxGetDrug = 0;
    int isDisplayAmount_wood = 0, isDisplayAmount_drug = 0;
    int sellDrugCount = 5000;
    bool isShowFlag = false;
    float f_time = 0;

    qe::ObjRef displayObj;
    qe::ObjRef imageEffect, imageEffect_acorn;
    qe::Ref<qe::Label> getAmount, getAmount_acorn;
    qe::Ref<qe::Image> foodImage;
    std::vector<std::string> foodIcon;  // 0-9 the fruit, 10 jewel, 11 wood, 12 acorn
    qe::ObjRef imageEffectTr, imageEffectTr_acorn, woodEffectObj;
    qe::ObjRef woodUpEffect;
    qe::ObjRef box;
    qe::ObjRef AdViewPop;
    qe::ObjRef sellDrug, sellDrugPop, herbTojuwelAni;
    qe::ObjRef indianNoteEffect;

    void Start() override;
    void Update() override;
    void InitManager();
    void On_Click_Get();
    void On_Click_AdView_OK();
    void On_Click_AdView_NO();
    void OnResultADReward();
    void On_Click_SellDrug();
    void On_Click_SellDrug_OK();
    void On_Click_SellDrug_NO();
    void CloseObj();
    void CanClickBox();
    void OffAni();

    // The share of a level's production or cap in single precision, cut toward zero.
    static int share(int amount, float part) { return static_cast<int>(static_cast<float>(amount) * part); }

    static void describe(qe::TypeBuilder<farmManager>& t);

  private:
    void showBubble();
    void hideBubble();
    void endCollect(qe::GameObject* effect);
    void recomputeCaps();
    void woodStep();
    void herbStep();
    void sparkle();
};
