// The cards the screen shows when an animal becomes a friend or joins the
// family: its portrait, its name and the bonus to the heart income that the
// new relation brings. The friend card also lets the player name the new
// friend. The screen controller makes each card from its template under
// MenuManager.familyPopTR and hands it the animal (InitFriendUI,
// InitFamilyUI); each card is its own object and goes when it closes, so
// several can be open at once.
//
// Split by concern: new_member_pops.cpp (what both cards share),
// friend_pop.cpp (the friend card and its naming), family_pop.cpp (the
// family card), card_confetti.cpp (the burst over a card).
#pragma once

#include <string>

#include "platform/core/world.h"
#include "platform/ui/widgets.h"
#include "state/tables.h"

namespace newMemberCard {
// Names longer than this many UTF-16 code units are refused.
inline constexpr size_t kMaxNameUnits = 16;
// A bonus percentage as the cards show it: "5% UP", "2.5% UP".
std::string bonusText(float percent);
// The species' row of the species table, or null.
const animalData::Param* speciesRow(int species);
// The species' name in the player's language.
std::string speciesName(int species);
// Whether a race, battle, hide and seek or total race runs: then closing leaves the camera alone.
bool playRuns();
// Glides the camera to the animal and, when asked, selects it; nothing while a play runs.
void lookAt(qe::GameObject* animal, bool select);
// The collection's friend tab is rebuilt when the collection is there.
void refreshFriendList();
}  // namespace newMemberCard

class friendManager : public qe::Component {
  public:
    qe::ObjRef freindPop;  // not used
    qe::ObjRef freindNamePop;
    qe::Ref<qe::InputField> nameInput;
    std::string ori_name;  // the species name, taken at opening
    int faith_exp = 0;
    int u_num = 0;
    int status_type = 0;
    qe::ObjRef go;
    qe::Ref<qe::Label> ori_nameText;
    qe::Ref<qe::Image> icon;
    float scalefactor = 0;
    qe::ObjRef preview;
    qe::Ref<qe::Button> m_closeButton;
    qe::Ref<qe::Button> m_createNameButton;
    qe::Ref<qe::Button> m_createNameOKButton;
    qe::Ref<qe::Label> bonusTapHeart;
    qe::Ref<qe::Label> bonusSecondHeart;
    // Shows how much of the name's room is used ("5/16"), in berry once too long.
    qe::Ref<qe::Label> nameCount;
    // Texts keyed NAME_IDEA_KEY1 to NAME_IDEA_KEYn: the suggestion the name field opens with.
    std::string nameIdeaKey = "UI_NameIdea_";
    int nameIdeaCount = 0;

    void InitFriendUI(qe::ObjRef Go);
    void OnClickComplete_close(qe::GameObject* pop, qe::GameObject* animal);
    void OnClickComplete_createNameOK(qe::GameObject* animal);
    void On_Click_FriendNamePop();
    void On_Click_FriendPop_Close();
    void On_Click_NameInput_Ok();
    void On_Click_NameInput_Cancel();
    void Update() override;

    static void describe(qe::TypeBuilder<friendManager>& t);

  private:
    // The typed name, cleaned as the save keeps it.
    std::string typedName() const;
    void closeSelecting();
};

class familyManager : public qe::Component {
  public:
    qe::ObjRef familyPop;
    std::string ori_name;  // the animal's own name, taken at opening
    int faith_exp = 0;
    int u_num = 0;
    int status_type = 0;
    qe::ObjRef go;
    qe::Ref<qe::Label> ori_nameText;
    qe::Ref<qe::Image> icon;
    float scalefactor = 0;
    qe::ObjRef preview;
    qe::Ref<qe::Button> m_closeButton;
    qe::Ref<qe::Button> m_okButton;
    qe::Ref<qe::Label> bonusTapHeart;
    qe::Ref<qe::Label> bonusSecondHeart;

    void InitFamilyUI(qe::ObjRef Go);
    void OnClickComplete_close(qe::GameObject* pop, qe::GameObject* animal);
    void On_Click_FamilyPop_Close_withSelect();

    static void describe(qe::TypeBuilder<familyManager>& t);
};

// Paper confetti that bursts from the top of a card and flutters down, each
// time the card shows.
class cardConfetti : public qe::Component {
  public:
    int pieces = 40;
    float lifetime = 2.4f;
    float gravity = 620;  // canvas units per second squared
    std::vector<qe::Color> colors;

    void OnEnable() override;
    void Update() override;
    static void describe(qe::TypeBuilder<cardConfetti>& t);

  private:
    void throwPieces();
    void clearPieces();
    bool due_ = false;
    struct Piece {
        qe::ObjRef object;
        qe::Vec2 velocity;
        float phase = 0;
    };
    std::vector<Piece> pieces_;
    float age_ = 0;
};
