// The fruit inventory: the ten fruits, each with its name, how many the player
// holds and how many lie on the field now, and up to four species that love
// it most. A tap on a fruit picks it out and says who likes it best; its give
// button drops it on the meadow (field/fruit_drops.h).
#pragma once

#include <array>
#include <vector>

#include "platform/core/registry.h"
#include "platform/ui/widgets.h"
#include "state/singleton_behaviour.h"

class inventoryManager : public SingletonBehaviour<inventoryManager> {
  public:
    static constexpr int kFruitKinds = 10;
    static constexpr int kIconsPerFruit = 4;

    std::vector<qe::Ref<qe::Label>> fruitNameText;
    std::vector<qe::Ref<qe::Label>> fruitRemainText;  // "held ( on the field)"
    std::vector<qe::ObjRef> selectObj;
    qe::Ref<qe::Label> fruitInfoText;
    // The four species pictures of each fruit, animalIcon_1 for fruit 0 and so on.
    using Icons = std::vector<qe::Ref<qe::Image>>;
    Icons animalIcon_1, animalIcon_2, animalIcon_3, animalIcon_4, animalIcon_5, animalIcon_6, animalIcon_7,
        animalIcon_8, animalIcon_9, animalIcon_10;
    Icons& iconsOf(int fruit);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void On_Click_FruitInfo(int index);
    void On_EventTrigger_Down();
    void On_EventTrigger_Up();
    static void describe(qe::TypeBuilder<inventoryManager>& t);
};
