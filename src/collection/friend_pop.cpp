// The new-friend card: the species' portrait and name, the friendship bonus,
// and the name entry that gives the new friend a name of its own.
#include <fmt/format.h>

#include "collection/new_member_pops.h"
#include "field/animal/move_manager.h"
#include "platform/core/log.h"
#include "platform/core/shown.h"
#include "platform/core/theme_colors.h"
#include "platform/core/utf8.h"
#include "platform/ui/label_text.h"
#include "state/animal_icons.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/text_manager.h"

using newMemberCard::kMaxNameUnits;

namespace {

using qe::setText;
using qe::show;
// An unknown colour name gives opaque black, so the text stays visible.
qe::Color theme(const char* name) {
    auto& colors = qe::themeColors();
    auto it = colors.find(name);
    return it == colors.end() ? qe::Color{0, 0, 0, 1} : it->second;
}
}  // namespace

// Fills the card from the live animal, but ori_name is the species' name, not the animal's
// friendName. That matters later, because On_Click_NameInput_Cancel writes ori_name to the save.
// The suggested name comes from a text key ending in a random number that starts at 1; with a
// nameIdeaCount of 0 the input is left as it is.
void friendManager::InitFriendUI(qe::ObjRef Go) {
    if (DataManager* data = DataManager::Instance()) data->Update_HeartUnit();
    go = Go;
    qe::GameObject* animal = Go.get();
    moveManager* m = animal ? animal->get<moveManager>() : nullptr;
    int species = m ? m->animal_id : 0;
    if (m) {
        u_num = m->animal_Unum;
        faith_exp = m->faithExp;
        status_type = m->statusType;
    }
    ori_name = newMemberCard::speciesName(species);
    setText(ori_nameText, ori_name);
    if (qe::Image* picture = icon.get())
        if (const getAnimalIcon* icons = getAnimalIcon::Instance())
            showPicture(*picture, icons->GetAnimalCardSprite(species));
    const animalData::Param* row = newMemberCard::speciesRow(species);
    // The friend rate, shown in both labels; a species without a row gives 0.
    float rate = row ? row->bonus_rate_1 : 0;
    setText(bonusTapHeart, newMemberCard::bonusText(rate));
    setText(bonusSecondHeart, newMemberCard::bonusText(rate));

    // The name field opens on a suggestion, taken whole or typed over.
    if (qe::InputField* field = nameInput.get(); field && nameIdeaCount > 0)
        if (const textManager* texts = textManager::Instance())
            field->text =
                texts->GetMessage(nameIdeaKey + std::to_string(world().random().range(1, nameIdeaCount + 1)));

    // Handlers check this reference at the moment of the press, so one that fires after the card
    // is gone does nothing.
    qe::Ref<friendManager> self(this);
    qe::ObjRef pop(&gameObject());
    if (qe::Button* b = m_closeButton.get()) {
        b->onClick.clear();
        b->bind("friendManager.OnClickComplete_close", nullptr, [self, pop] {
            if (friendManager* f = self.get()) f->OnClickComplete_close(pop.get(), f->go.get());
        });
    }
    if (qe::Button* b = m_createNameButton.get()) {
        // Old handlers go first, otherwise a second call of InitFriendUI would make one press act
        // twice.
        b->onClick.clear();
        b->bind("friendManager.On_Click_FriendNamePop", nullptr, [self] {
            if (friendManager* f = self.get()) show(f->freindNamePop, true);
        });
    }
    if (qe::Button* b = m_createNameOKButton.get()) {
        b->onClick.clear();
        b->bind("friendManager.OnClickComplete_createNameOK", nullptr, [self] {
            if (friendManager* f = self.get()) f->OnClickComplete_createNameOK(f->go.get());
        });
    }
    // Marks a popup as open until one of the closing paths below clears it. Opening or cancelling
    // the name entry leaves it set, since the card itself is still there.
    globalData::Instance().isPopMenuForClick = true;
}

// Closes without naming. It is the one closing path here that passes false to lookAt; the others
// pass true.
void friendManager::OnClickComplete_close(qe::GameObject* pop, qe::GameObject* animal) {
    newMemberCard::lookAt(animal, false);
    if (pop) world().destroy(pop);
    globalData::Instance().isPopMenuForClick = false;
}

// Both confirm handlers read the name through here, so they measure and store the same cleaned
// text. A missing field gives an empty name.
std::string friendManager::typedName() const {
    const qe::InputField* field = nameInput.get();
    return field ? qe::utf8::clean(field->text) : std::string{};
}

// A name that is too long keeps the card open for another try. An empty one is logged and not
// stored, yet the card still closes and the animal keeps the name it had.
void friendManager::OnClickComplete_createNameOK(qe::GameObject* animal) {
    std::string name = typedName();
    size_t units = qe::utf8::utf16Length(name);
    if (units > kMaxNameUnits) {
        qe::log::error("Overflow");
        return;
    }
    if (units == 0) {
        qe::log::error("Too short");
    } else {
        // The save is addressed by u_num, taken when the card was filled, and the live animal by
        // the pointer passed in. Either can be absent without stopping the other.
        if (DataManager* data = DataManager::Instance()) data->UpdateData_Animal_name(u_num, name);
        if (moveManager* m = animal ? animal->get<moveManager>() : nullptr) m->friendName = name;
    }
    newMemberCard::refreshFriendList();
    globalData::Instance().isPopMenuForClick = false;
    newMemberCard::lookAt(animal, true);
    world().destroy(&gameObject());
}

void friendManager::On_Click_FriendNamePop() {
    show(freindNamePop, true);
}

// Common end of the handlers that take no arguments: it turns to the animal kept in go, destroys
// this card and clears the popup flag.
void friendManager::closeSelecting() {
    newMemberCard::lookAt(go.get(), true);
    world().destroy(&gameObject());
    globalData::Instance().isPopMenuForClick = false;
}

void friendManager::On_Click_FriendPop_Close() {
    closeSelecting();
}

// Differs from OnClickComplete_createNameOK in that it does not refresh the friend list. Too long
// a name returns before closeSelecting, so the entry stays open; an empty one closes the card with
// nothing stored.
void friendManager::On_Click_NameInput_Ok() {
    std::string name = typedName();
    size_t units = qe::utf8::utf16Length(name);
    if (units > kMaxNameUnits) {
        qe::log::error("Overflow");
        return;
    }
    // Saved only: the animal on the field takes the name when it is next made from the save.
    if (units > 0)
        if (DataManager* data = DataManager::Instance()) data->UpdateData_Animal_name(u_num, name);
    closeSelecting();
}

// Puts ori_name into the save under this animal's number and hides only the name entry. The card
// stays open, so a name can still be entered afterwards.
void friendManager::On_Click_NameInput_Cancel() {
    if (DataManager* data = DataManager::Instance()) data->UpdateData_Animal_name(u_num, ori_name);
    show(freindNamePop, false);
}

// Recounts every frame, so the counter follows typing without a change event from the field.
void friendManager::Update() {
    const qe::InputField* field = nameInput.get();
    qe::Label* count = nameCount.get();
    if (!field || !count) return;
    // Text still being composed in an input method is counted too, so the counter can warn before
    // it is committed. The confirm handlers measure only the committed text.
    size_t units = qe::utf8::utf16Length(qe::utf8::clean(field->text + field->composition));
    setText(nameCount, fmt::format("{}/{}", units, kMaxNameUnits));
    // The limit itself is allowed: the colour changes from kMaxNameUnits + 1 on, the same bound at
    // which the confirm handlers refuse a name.
    count->color = theme(units > kMaxNameUnits ? "berryDeep" : "inkSoft");
}

// The strings repeat the member names letter for letter, freindPop and freindNamePop included.
// Renaming a member does not change its string, and whatever looks a field or handler up by name
// depends on the string.
void friendManager::describe(qe::TypeBuilder<friendManager>& t) {
    using F = friendManager;
    t.field("freindPop", &F::freindPop)
        .field("freindNamePop", &F::freindNamePop)
        .field("nameInput", &F::nameInput)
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
        .field("m_createNameButton", &F::m_createNameButton)
        .field("m_createNameOKButton", &F::m_createNameOKButton)
        .field("bonusTapHeart", &F::bonusTapHeart)
        .field("bonusSecondHeart", &F::bonusSecondHeart)
        .field("nameCount", &F::nameCount)
        .field("nameIdeaKey", &F::nameIdeaKey)
        .field("nameIdeaCount", &F::nameIdeaCount)
        .handler("InitFriendUI", &F::InitFriendUI)
        .handler("On_Click_FriendNamePop", &F::On_Click_FriendNamePop)
        .handler("On_Click_FriendPop_Close", &F::On_Click_FriendPop_Close)
        .handler("On_Click_NameInput_Ok", &F::On_Click_NameInput_Ok)
        .handler("On_Click_NameInput_Cancel", &F::On_Click_NameInput_Cancel);
}
QE_COMPONENT(friendManager);
