// One species of the family quest: its icon and name, dark until a member of
// the species has joined the family. Each row the board builds counts itself
// towards globalData.familyQuestCount.
#pragma once

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

class animalCollectUI_quest : public qe::Component {
  public:
    static constexpr qe::Color kMissing{0, 0, 0, 0.47058824f};

    qe::Ref<qe::Image> m_icon;
    qe::Ref<qe::Image> m_lock;  // kept for the scene; the row shows no lock
    qe::Ref<qe::Label> m_name;
    qe::ObjRef m_have;  // the mark of a species already in the family
    bool isShow = false;

    // Fills a fresh row for species `id`.
    void InitQuest_all(int id);

    static void describe(qe::TypeBuilder<animalCollectUI_quest>& t);
};
