// A farm's crop plot: grows an uncollected harvest tick by tick up to the
// farm's cap, shows four growth stages, raises a harvest bubble and moves the
// harvest into the farm's produce stock when the bubble is tapped. While the
// rain skill runs the plot pours straight into the stock.
#pragma once

#include <array>
#include <memory>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"
#include "state/tables.h"

class displayManager : public qe::Component {
  public:
    static constexpr float kRainPayoutSeconds = 0.3f;
    static constexpr float kHarvestShare = 0.8f;      // every plot harvests from here
    static constexpr float kFarm1BubbleShare = 0.7f;  // the carrot bubble rises earlier
    static constexpr int kDailyHarvestLimit = 100;
    static constexpr float kHarvestEffectSeconds = 1.0f;

    int farmNo = 1;
    float produceTime = 5;
    int getMaxFarm_1 = 0, getMaxFarm_2 = 0, getMaxFarm_3 = 0;
    int isDisplayAmount_1 = 0, isDisplayAmount_2 = 0, isDisplayAmount_3 = 0;
    bool isShowFlag = false;
    float f_time = 0;

    qe::ObjRef displayObj;
    qe::ObjRef imageEffect;
    qe::Ref<qe::Label> getFoodAmount;
    std::vector<qe::ObjRef> farmStep;  // four growth stages
    qe::ObjRef farmUpEffect_1, farmUpEffect_2, farmUpEffect_3;
    qe::ObjRef effectFarm_1, effectFarm_2, effectFarm_3;
    qe::ObjRef titleFoodTr, imageEffectTr, farmEffectObj_1;
    qe::ObjRef tutorialHandFarm1;

    // The building table; read from the game's tables on start unless handed over.
    std::shared_ptr<const buildData> buildTable;

    void Start() override;
    void Update() override;
    void On_Click_Get();
    void InitFarmManager();
    void DisplayFarm(int index);
    void CloseObj();
    void new_CloseObj();

    // The growth of one tick and the rain payout of one 0.3 s step, by farm.
    static int growthPerTick(int farm, int producePerMin);
    static int rainPayout(int farm, int producePerMin);
    // How many growth stages an uncollected harvest shows; -1 leaves them as they are.
    static int stagesShown(int harvest, int cap);

    static void describe(qe::TypeBuilder<displayManager>& t);

  private:
    struct Plot {
        int* stock;       // uncollected harvest
        double* produce;  // produce stock
        int* saved;       // saved uncollected harvest
        int cap;
        int harvestLevel;
        int bubbleLevel;
        int producePerMin;
        qe::GameObject* rainLabel;
        qe::GameObject* rainEffect;
    };
    bool plotOf(int farm, Plot& out);
    void addProduce(int farm, int amount);
};
