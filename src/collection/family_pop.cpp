// The new-family card: the animal's portrait under its own name and the
// family bonus to the heart income.
#include "collection/new_member_pops.h"
#include "field/animal/move_manager.h"
#include "platform/ui/label_text.h"
#include "state/animal_icons.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {
using qe::setText;
}  // namespace

// Copies the animal's number, faith, relation and name into the card, then fills the labels from
// them. Without a live animal those fields keep their values and species 0 is used for the
// portrait and bonus.
void familyManager::InitFamilyUI(qe::ObjRef Go) {
    DataManager* data = DataManager::Instance();
    if (data) data->Update_HeartUnit();
    go = Go;
    qe::GameObject* animal = Go.get();
    moveManager* m = animal ? animal->get<moveManager>() : nullptr;
    int species = m ? m->animal_id : 0;
    if (m) {
        u_num = m->animal_Unum;
        faith_exp = m->faithExp;
        status_type = m->statusType;
        ori_name = m->friendName;
    }
    setText(ori_nameText, ori_name);
    if (qe::Image* picture = icon.get())
        if (const getAnimalIcon* icons = getAnimalIcon::Instance())
            showPicture(*picture, icons->GetAnimalCardSprite(species));
    const animalData::Param* row = newMemberCard::speciesRow(species);
    // Both bonus labels show this one rate. The family card reads bonus_rate_2, the friend card
    // bonus_rate_1; a species without a row shows 0.
    float rate = row ? row->bonus_rate_2 : 0;
    setText(bonusTapHeart, newMemberCard::bonusText(rate));
    setText(bonusSecondHeart, newMemberCard::bonusText(rate));

    // The buttons hold references instead of raw pointers, and each press resolves them again, so
    // nothing is called on a card that no longer exists.
    qe::Ref<familyManager> self(this);
    qe::ObjRef pop(&gameObject());
    for (const qe::Ref<qe::Button>* button : {&m_closeButton, &m_okButton})
        if (qe::Button* b = button->get()) {
            // Cleared first so that filling the card a second time does not leave two handlers on
            // one button.
            b->onClick.clear();
            b->bind("familyManager.OnClickComplete_close", nullptr, [self, pop] {
                if (familyManager* f = self.get()) f->OnClickComplete_close(pop.get(), f->go.get());
            });
        }
    // Stays set while the card is open. A new way of closing it must clear the flag, as both
    // methods below do.
    globalData::Instance().isPopMenuForClick = true;
}

void familyManager::OnClickComplete_close(qe::GameObject* pop, qe::GameObject* animal) {
    newMemberCard::lookAt(animal, true);
    if (pop) world().destroy(pop);
    globalData::Instance().isPopMenuForClick = false;
}

// Takes no arguments, so it works from the stored go and destroys the object in familyPop, whereas
// the buttons pass in the card's own object.
void familyManager::On_Click_FamilyPop_Close_withSelect() {
    newMemberCard::lookAt(go.get(), true);
    if (qe::GameObject* pop = familyPop.get()) world().destroy(pop);
    globalData::Instance().isPopMenuForClick = false;
}

// Handlers listed here can be called by their string name. OnClickComplete_close is not among
// them, as InitFamilyUI binds it directly.
void familyManager::describe(qe::TypeBuilder<familyManager>& t) {
    using F = familyManager;
    t.field("familyPop", &F::familyPop)
        .field("ori_name", &F::ori_name)
        .field("faith_exp", &F::faith_exp)
        .field("u_num", &F::u_num)
        .field("status_type", &F::status_type)
        .field("go", &F::go)
        .field("ori_nameText", &F::ori_nameText)
        .field("icon", &F::icon)
        .field("scalefactor", &F::scalefactor)
        .field("preview", &F::preview)
        .field("m_closeButton", &F::m_closeButton)
        .field("m_okButton", &F::m_okButton)
        .field("bonusTapHeart", &F::bonusTapHeart)
        .field("bonusSecondHeart", &F::bonusSecondHeart)
        .handler("InitFamilyUI", &F::InitFamilyUI)
        .handler("On_Click_FamilyPop_Close_withSelect", &F::On_Click_FamilyPop_Close_withSelect);
}
QE_COMPONENT(familyManager);
