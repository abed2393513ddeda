// The small card a tap on a building opens above it: the building's icon,
// name and level and what it makes, refreshed every frame while it is up.
// It sits on the child "script" of the input hub's building card.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"
#include "state/tables.h"

class buildInfoManager : public qe::Component {
  public:
    // The building kinds the input hub passes.
    enum Kind : int { Home = 1, Farm1, Farm2, Farm3, Indian, Mine, Ranch };

    qe::ObjRef Pop;
    std::vector<qe::ObjRef> icon;  // one per kind, in kind order
    qe::Ref<qe::Label> level, buildName;
    qe::Ref<qe::Label> produceAmountText, produceRateText, produceAmount, produceRate;
    qe::Ref<qe::Slider> produceSlider;

    int homeProductMax = 0, homeProductRate = 0, farmProductMax_1 = 0, farmProductRate_1 = 0,
        farmProductMax_2 = 0, farmProductRate_2 = 0, farmProductMax_3 = 0, farmProductRate_3 = 0,
        indianProductMax = 0, indianProductRate = 0, mineProductMax = 0, mineProductRate = 0;

    // The building table; the game's own unless handed over.
    std::shared_ptr<const buildData> buildTable;

    void OnEnable() override;
    void Update() override;
    void SelectBuildInfo(int index);
    int kind() const { return _type; }

    // What the detail pop-up shows of the card's building, as text; empty
    // texts are rows the building does not have.
    struct Detail {
        std::string name, level, storedCaption, stored, makes;
        std::string nextStored, nextMakes, nextCost;
        bool topLevel = false;  // no next level to show
    };
    Detail detail() const;

    static void describe(qe::TypeBuilder<buildInfoManager>& t);

  private:
    int _type = 0;
    const buildData* table() const;
    void computeRates();
};
