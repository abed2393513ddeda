// One row of the collection: built once from the saved animal, then kept in
// step with the live animal every frame (faith, countdowns, which plays can
// start, which play runs, pen or field).
#include <algorithm>

#include "buildings/build_tables.h"
#include "collection/animal_collect.h"
#include "field/animal/move_manager.h"
#include "field/animal_list.h"
#include "field/main_controller.h"
#include "platform/core/log.h"
#include "platform/core/shown.h"
#include "platform/ui/label_text.h"
#include "state/animal_icons.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {

using qe::show;

using qe::setText;
void setInteractable(const qe::Ref<qe::Button>& b, bool on) {
    if (qe::Button* button = b.get()) button->interactable = on;
}
// Without a text manager the key itself is returned, so a label shows the key rather than going
// blank.
std::string text(const char* key) {
    const textManager* texts = textManager::Instance();
    return texts ? texts->GetMessage(key) : key;
}

// The species id is used directly as the index into the first sheet. Null comes back while the
// table is missing or empty and for an id outside it, so callers check the result before reading a
// limit from it.
const animalData::Param* speciesRow(int id) {
    DataManager* data = DataManager::Instance();
    if (!data || !data->entityAnimal || data->entityAnimal->sheets.empty()) return nullptr;
    const auto& rows = data->entityAnimal->sheets[0].list;
    return id >= 0 && id < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(id)] : nullptr;
}

// The fieldInCount value that marks a saved animal as being in the pen.
constexpr int kPenned = -1;
constexpr const char* kPenKey = "Code_Text_Pen";

}  // namespace

namespace collectRow {
// The play prices of the price row numbered by the count of saved animals,
// into globalData; past the table's last row the last one holds.
void readPlayPrices() {
    DataManager* data = DataManager::Instance();
    // This check has to come before the row is chosen: with no rows, rows.size() - 1 would wrap
    // around to a huge index. On this early return the prices already in globalData stay as they
    // were.
    if (!data->priceAnimal || data->priceAnimal->sheets.empty() || data->priceAnimal->sheets[0].list.empty())
        return;
    const auto& rows = data->priceAnimal->sheets[0].list;
    // The count of animals is the index, capped at the last row: with 10 rows, 4 animals read row
    // 4 and 25 animals read row 9.
    const auto& row = rows[std::min(data->user.myAnimals.size(), rows.size() - 1)];
    globalData& g = globalData::Instance();
    g.animalRacePrice = row.race;
    g.animalBattlePrice = row.battle;
    g.animalSeekPrice = row.seek;
}
}  // namespace collectRow

// Fractions of a second are cut off and whole hours are dropped, so 3725.8 becomes 3725, then 125,
// and reads "02:05". A negative input leaves a remainder of zero or less and gives the empty
// string, which lets callers pass a plain difference of two times.
std::string animalCollectUI_family::countdown(float seconds) {
    int s = static_cast<int>(seconds) % kSecondsPerHour;
    const int m = s / 60, r = s % 60;
    if (!(s >= 60 || r > 0)) return {};
    auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return two(m) + ":" + two(r);
}

// The maximum m is scaled by status. A friend or family member counts towards 2 * m: f = 50 with m
// = 100 gives 200 as the top and a bar of 0.25. A visitor counts towards half of m: f = 30 with m
// = 100 gives 50 as the top and a bar of 0.6. A maximum of zero gives an empty bar instead of a
// division by zero.
animalCollectUI_family::FaithLine animalCollectUI_family::faithLine(int status, int f, int m) {
    using buildscreen::grouped;
    if (status == Relation::Friend || status == Relation::Family) {
        const int top = 2 * m;
        // A family member at or past the top shows its own faith on both sides with a full bar: f
        // = 230 with m = 100 shows 230 against 230, not against 200.
        if (status == Relation::Family && f >= top) return {grouped(f) + "/" + grouped(f), 1.0f};
        return {grouped(f) + "/" + grouped(top),
                top > 0 ? static_cast<float>(f) / static_cast<float>(top) : 0};
    }
    const float half = static_cast<float>(m) * 0.5f;
    // Only the text rounds the half down. With m = 25 it shows 12, while the bar still divides by
    // 12.5.
    return {grouped(f) + "/" + grouped(static_cast<long long>(half)),
            half > 0 ? static_cast<float>(f) / half : 0};
}

// Looked up again on each call instead of being cached, since the object can go away while the row
// lives. An object without a moveManager counts as no animal too.
moveManager* animalCollectUI_family::animal() const {
    qe::GameObject* o = collectAnimal.get();
    return o ? o->get<moveManager>() : nullptr;
}

// Finds the animal by its serial, not by its species id, and returns a pointer into the saved
// list. Use it at once and look it up again later rather than storing it, because the list can
// change between two presses.
const save::MyAnimal* animalCollectUI_family::saved() const {
    for (const save::MyAnimal& a : DataManager::Instance()->user.myAnimals)
        if (a.unum == unum) return &a;
    return nullptr;
}

// Binds an action without arguments, which finds its animal through the row's own state. The old
// listeners are cleared first because a row is reused: otherwise one press could also run what was
// bound for an earlier animal. The press holds a qe::Ref and tests it, so it does nothing once the
// row is gone.
void animalCollectUI_family::wire(const qe::Ref<qe::Button>& button, const char* handler,
                                  void (animalCollectUI_family::*action)()) {
    qe::Button* b = button.get();
    if (!b) return;
    b->onClick.clear();
    qe::Ref<animalCollectUI_family> self(this);
    b->bind(std::string("animalCollectUI_family.") + handler, unum, [self, action] {
        if (animalCollectUI_family* row = self.get()) (row->*action)();
    });
}

// Like wire(), but for actions that take the animal's serial. The serial is copied when the button
// is bound, so the press names the animal the row was built for at that moment.
void animalCollectUI_family::wireSerial(const qe::Ref<qe::Button>& button, const char* handler,
                                        void (animalCollectUI_family::*action)(int)) {
    qe::Button* b = button.get();
    if (!b) return;
    b->onClick.clear();
    qe::Ref<animalCollectUI_family> self(this);
    const int serial = unum;
    b->bind(std::string("animalCollectUI_family.") + handler, serial, [self, action, serial] {
        if (animalCollectUI_family* row = self.get()) (row->*action)(serial);
    });
}

// Tells only whether buildPlays() switched the button off for its price, not whether it can be
// pressed right now. reset() empties the record.
bool animalCollectUI_family::enabled(const qe::Ref<qe::Button>& b) const {
    return std::find(disabled_.begin(), disabled_.end(), b.get()) == disabled_.end();
}

// A row handed from one animal to another starts from the template's looks.
void animalCollectUI_family::reset() {
    // The buttons belong to the row, not to the animal. Entries left over from the previous animal
    // would keep plays off that the next one can start.
    disabled_.clear();
    collectAnimal = nullptr;
    type = Relation::Visitor;
    isActive = true;
    for (const qe::ObjRef* o : {&m_newMark, &m_PlayRace, &m_PlayTotalRace, &m_PlayBattle, &m_PlayHide,
                                &remainObj, &returnBg, &m_selectPlayPop, &m_detailPop, &changeNamePop})
        show(*o, false);
    for (const qe::Ref<qe::Button>* b : {&m_playButton, &m_playCloseButton, &m_detailButton, &m_deleteButton,
                                         &m_infieldButton, &m_inviteButton, &m_returnButton})
        show(*b, false);
    // buildVisitor() hides the race, battle and control buttons, and buildPlays() brings back only
    // the seek button by itself. A row that passes from a visitor to a friend therefore relies on
    // this loop to get the others back.
    for (const qe::Ref<qe::Button>* b :
         {&m_controlAnimalButton, &m_raceButton, &m_totalRaceButton, &m_battleButton, &m_seekButton}) {
        show(*b, true);
        setInteractable(*b, true);
    }
    // InitListUI() wires the list button only for an animal that has an object, so a reused row
    // gets an empty binding here first.
    if (qe::Button* b = m_listButton.get()) b->bind({}, {}, nullptr);
}

// Builds the row for one animal and can be called again to hand the row to another. The reset
// comes first and the serial is set right after it, because saved() and both wire helpers read
// unum. The saved status then picks one of three builds: plays, visitor, or no object on the
// field.
void animalCollectUI_family::InitListUI(int id, int serial) {
    reset();
    unum = serial;
    if (const getAnimalIcon* icons = getAnimalIcon::Instance())
        if (qe::Image* icon = m_icon.get()) showPicture(*icon, icons->GetAnimalCardSprite(id));
    show(m_detailPop, false);
    if (qe::GameObject* lv = levelText.get())
        if (auto* l = lv->get<qe::Label>()) l->text = "Lv. 1";

    if (animalListManager* list = animalListManager::Instance()) {
        qe::GameObject* o = list->animalOf(serial);
        collectAnimal = o;
        if (o) {
            setText(remainText, "");
            wire(m_listButton, "OnClickComplete_select", &animalCollectUI_family::OnClickComplete_select);
        }
    }

    const save::MyAnimal* a = saved();
    // With no saved animal of this serial the row keeps the reset looks plus the icon and level,
    // and its type stays Visitor.
    if (!a) return;
    setText(m_name, a->friendName);
    // Must be set before the builds below, which branch on it. Update() reads this copy and not
    // the save, so it does not notice a changed status by itself.
    type = a->type;
    globalData& g = globalData::Instance();
    // For a penned animal the favourite food line is used to say that it is in the pen.
    setText(detail_favoritefood,
            a->fieldInCount == kPenned ? text(kPenKey) : g.FavoriteFood(a->favorityFood));
    // Decided from the saved faith when the row is built: 3 shows the mark, 4 does not. Update()
    // leaves the mark alone while the faith grows.
    show(m_newMark, a->faithExp <= kNewUpTo);

    // Name and details need no animal on the field.
    wire(m_changeNameButton, "OnClickComplete_ChangeName",
         &animalCollectUI_family::OnClickComplete_ChangeName);
    wire(m_changeNameOKCloseButton, "OnClickComplete_ChangeNameOK",
         &animalCollectUI_family::OnClickComplete_ChangeNameOK);
    wireSerial(m_detailButton, "OnClickComplete_detail", &animalCollectUI_family::OnClickComplete_detail);
    wire(m_closeButton, "OnClickComplete_close", &animalCollectUI_family::OnClickComplete_close);

    // Tests animal() rather than collectAnimal, so an object that lacks a moveManager is also
    // built as off the field. What follows may count on a live animal.
    if (!animal()) {
        buildWithoutObject();
        return;
    }
    wire(m_controlAnimalButton, "OnClickComplete_ControlAnimal",
         &animalCollectUI_family::OnClickComplete_ControlAnimal);
    if (type == Relation::Friend || type == Relation::Family) {
        buildPlays();
        // The save decides the first look of the pen buttons. From the next Update() on,
        // playStep() shows one or the other by the live isDisable flag.
        if (a->fieldInCount == kPenned) {
            show(m_deleteButton, false);
            setInteractable(m_deleteButton, false);
            show(m_infieldButton, true);
            setInteractable(m_infieldButton, true);
            setInteractable(m_playButton, false);
            qe::log::error("list.fieldInCount");
        } else {
            show(m_deleteButton, true);
            setInteractable(m_deleteButton, true);
            show(m_infieldButton, false);
            setInteractable(m_infieldButton, false);
            setInteractable(m_playButton, true);
        }
    } else {
        buildVisitor(*a);
    }
}

// Sets up the play, pen and price parts of a friend or family member. The steps are ordered: wire
// the buttons, read the prices, then switch off what the balance does not cover.
void animalCollectUI_family::buildPlays() {
    show(m_playButton, true);
    show(m_detailButton, true);
    show(m_closeButton, true);
    show(m_playCloseButton, false);
    show(m_returnButton, false);
    show(m_inviteButton, false);
    show(m_seekButton, true);

    wire(m_playButton, "OnClickComplete_playBtn", &animalCollectUI_family::OnClickComplete_playBtn);
    wire(m_playCloseButton, "OnClickComplete_playCloseBtn",
         &animalCollectUI_family::OnClickComplete_playCloseBtn);
    // A friend gets no total race action. Its button is held off twice, by the last argument of
    // byPrice() below and by playStep() on every frame.
    if (type == Relation::Family)
        wire(m_totalRaceButton, "OnClickComplete_totalRace",
             &animalCollectUI_family::OnClickComplete_totalRace);
    wire(m_raceButton, "OnClickComplete_race", &animalCollectUI_family::OnClickComplete_race);
    wire(m_battleButton, "OnClickComplete_battle", &animalCollectUI_family::OnClickComplete_battle);
    wire(m_seekButton, "OnClickComplete_seek", &animalCollectUI_family::OnClickComplete_seek);
    wireSerial(m_deleteButton, "OnClickComplete_delete", &animalCollectUI_family::OnClickComplete_delete);
    {
        qe::Button* b = m_infieldButton.get();
        if (b) {
            b->onClick.clear();
            qe::Ref<animalCollectUI_family> self(this);
            const int serial = unum;
            // Bound by hand because this action takes more than the serial. The food and the time
            // are read from the save at the press, not when the row is built, so they are current,
            // and nothing happens if the animal has left the save.
            b->bind("animalCollectUI_family.OnClickComplete_infield", serial, [self, serial] {
                animalCollectUI_family* row = self.get();
                const save::MyAnimal* a = row ? row->saved() : nullptr;
                if (a) row->OnClickComplete_infield(serial, a->favorityFood, a->lastTime);
            });
        }
    }

    // Has to run before the comparisons below, since it is what puts the prices for the current
    // number of animals into globalData.
    refreshPrices(true);
    const globalData& g = globalData::Instance();
    const bool family = type == Relation::Family;
    const double balance = g.userLv_TotalExp;
    // A play the balance does not cover stays off for the life of the row.
    auto byPrice = [&](const qe::Ref<qe::Button>& b, double price, bool interactable) {
        // A balance equal to the price is enough: with a price of 500, a balance of 500 leaves the
        // play on and 499 switches it off.
        if (balance >= price) {
            setInteractable(b, interactable);
            return;
        }
        qe::log::info("not enough heart");
        // The record is needed besides the switch itself, because playStep() turns open plays on
        // again every frame and skips only the buttons listed here.
        if (qe::Button* button = b.get()) disabled_.push_back(button);
        setInteractable(b, false);
    };
    // The total race has no price of its own and costs the same as a race. For a friend it goes
    // off through the last argument, whatever the balance.
    byPrice(m_totalRaceButton, g.animalRacePrice, family);
    byPrice(m_raceButton, g.animalRacePrice, true);
    byPrice(m_battleButton, g.animalBattlePrice, true);
    byPrice(m_seekButton, g.animalSeekPrice, true);
    show(respawnText, false);
}

// Reads the price row again before writing the labels, as the row depends on how many animals are
// saved. It changes the labels only; which buttons the price keeps off is not worked out again
// here.
void animalCollectUI_family::refreshPrices(bool withTotalRace) {
    collectRow::readPlayPrices();
    DataManager* data = DataManager::Instance();
    const globalData& g = globalData::Instance();
    setText(racePrice, data->ReturnNumber2Char(g.animalRacePrice));
    if (withTotalRace) setText(totalRacePrice, data->ReturnNumber2Char(g.animalRacePrice));
    setText(battlePrice, data->ReturnNumber2Char(g.animalBattlePrice));
    setText(seekPrice, data->ReturnNumber2Char(g.animalSeekPrice));
}

// Sets up a row whose animal is neither friend nor family: a way to call it back and an invitation
// in place of the plays. visitorStep() then keeps these parts current.
void animalCollectUI_family::buildVisitor(const save::MyAnimal& a) {
    show(m_playButton, false);
    show(m_playCloseButton, false);
    show(m_detailButton, false);
    show(m_controlAnimalButton, false);  // only friends and family follow the player's lead
    show(respawnText, true);
    show(m_deleteButton, false);
    show(m_infieldButton, false);

    show(m_returnButton, true);
    if (qe::Button* b = m_returnButton.get())
        if (qe::GameObject* t = b->gameObject().child("Text"))
            if (auto* l = t->get<qe::Label>()) l->text = std::to_string(kReturnJewels);
    show(m_raceButton, false);
    show(m_battleButton, false);
    const animalData::Param* species = speciesRow(a.id);
    const moveManager* m = animal();
    // Both the save and the live animal must agree that the visitor has left. With a remainTime of
    // 600, a lastTime of 600 is not yet away, while 601 is, provided the animal is in the cave. An
    // unknown species counts as not away.
    const bool away = species && a.lastTime > species->remainTime && m && m->isCave;
    setInteractable(m_returnButton, away);
    isActive = !away;

    globalData& g = globalData::Instance();
    const int invitations = DataManager::Instance()->user.inviteFamily;
    // Copied into globalData because visitorStep() reads the number of invitations from there on
    // every frame.
    g.inviteFamilyAmount = invitations;
    const bool canInvite = invitations >= 1 && !(m && m->isCave);
    show(m_inviteButton, canInvite);
    if (canInvite) setInteractable(m_inviteButton, true);
    setText(inviteFamulyRemainText, std::to_string(invitations));

    wireSerial(m_inviteButton, "OnClickComplete_invite", &animalCollectUI_family::OnClickComplete_invite);
    wireSerial(m_returnButton, "OnClickComplete_return", &animalCollectUI_family::OnClickComplete_return);
}

// An animal without an object on the field (the island holds only so many at
// once) shows what its save says and offers only what needs no object: its
// details and a new name.
void animalCollectUI_family::buildWithoutObject() {
    for (const qe::Ref<qe::Button>* b : {&m_playButton, &m_playCloseButton, &m_deleteButton, &m_infieldButton,
                                         &m_inviteButton, &m_returnButton, &m_controlAnimalButton})
        show(*b, false);
    show(respawnText, false);
    show(m_detailButton, true);
    const save::MyAnimal* a = saved();
    const animalData::Param* species = a ? speciesRow(a->id) : nullptr;
    // The same line as for a live animal, but fed from the saved faith and the species' maximum.
    // Update() returns early for such a row, so these values stay until the row is built again.
    if (a && species) {
        FaithLine line = faithLine(type, a->faithExp, species->maxFaith);
        setText(detail_faith, line.text);
        if (qe::Slider* s = faithSlider.get()) s->setValue(line.bar);
    }
    // The label that counts down a visitor's time in the cave serves here for the note that the
    // animal is off the field. reset() hid its holder, so it must be shown again.
    show(remainObj, true);
    setText(remainText, text("ANIMALCOLLECT_OffField"));
}

void animalCollectUI_family::Update() {
    moveManager* m = animal();
    // Without a live animal nothing is touched, and the row keeps the looks its build gave it.
    if (!m) return;
    isActive = !m->isCave;
    if (type != Relation::Friend && type != Relation::Family) visitorStep(*m);
    // An animal away in the pen or the cave cannot be led.
    setInteractable(m_controlAnimalButton, !m->isDisable && !m->isCave);

    FaithLine line = faithLine(type, m->faithExp, m->faithMaxExp);
    setText(detail_faith, line.text);
    // The slider is set only when the bar has changed. The exact comparison works because
    // unchanged faith gives exactly the same float again.
    if (qe::Slider* s = faithSlider.get(); s && s->value != line.bar) s->setValue(line.bar);

    if (type == Relation::Friend || type == Relation::Family) playStep(*m);
}

// Two clocks run against the same remainTime: lastTime while the visitor is on the field, coolTime
// while it is in the cave. With a remainTime of 600, a lastTime of 475 shows "02:05" until it
// leaves, and a coolTime of 540 shows "01:00" until it is back.
void animalCollectUI_family::visitorStep(moveManager& m) {
    if (!m.isCave) {
        setInteractable(m_returnButton, false);
        show(remainObj, false);
        const std::string left = countdown(m.remainTime - m.lastTime);
        if (!left.empty()) {
            show(returnBg, true);
            setText(respawnText, left);
        } else {
            // The stay has run out but the animal is not in the cave yet, so a waiting text fills
            // the gap until isCave turns true.
            setText(respawnText, text("ANIMALCOLLECT_Wait"));
        }
        const bool canInvite = globalData::Instance().inviteFamilyAmount >= 1;
        show(m_inviteButton, canInvite);
        if (canInvite) setInteractable(m_inviteButton, true);
        return;
    }
    const std::string left = countdown(m.remainTime - m.coolTime);
    if (!left.empty()) {
        show(returnBg, false);
        setText(remainText, left);
    } else {
        setText(remainText, text("ANIMALCOLLECT_Return"));
    }
    // The call back is open for the whole time in the cave, whether or not the countdown has
    // ended, while the invitation is withdrawn until the animal is out again.
    setInteractable(m_returnButton, true);
    show(remainObj, true);
    show(m_inviteButton, false);
}

void animalCollectUI_family::playStep(moveManager& m) {
    show(remainObj, false);
    const globalData& g = globalData::Instance();
    // Mixes the animal's own play with the game-wide flags, so a race, battle or hide and seek
    // flagged in globalData blocks the play buttons of every friend and family row, not just the
    // row of the animal taking part.
    const bool busy =
        m.battleOrder > 0 || m.isRaceStart || g.isBattleReady || m.isHideSeek || g.isRace || g.isHideSeek;
    const auto& u = DataManager::Instance()->user;
    // A running play comes first and switches the button off. Otherwise an open play goes on
    // unless its price keeps it off, and a play that is not open leaves the button as it was.
    auto allow = [&](const qe::Ref<qe::Button>& b, bool open) {
        if (busy)
            setInteractable(b, false);
        else if (open)
            setInteractable(b, enabled(b));
    };
    allow(m_battleButton, u.openBattle >= 1);
    allow(m_raceButton, u.openRace >= 1);
    allow(m_totalRaceButton, u.openTotalRace >= 1 && type == Relation::Family);
    allow(m_seekButton, true);
    // Needed on top of the call above: for a friend, allow() gets false and would leave the button
    // in its previous state.
    if (type == Relation::Friend) setInteractable(m_totalRaceButton, false);

    // These marks follow the animal's own flags and not the game-wide ones, so a row is marked
    // only for a play its own animal is in.
    show(m_PlayHide, m.isHideSeek);
    show(m_PlayRace, m.isRaceStart);
    show(m_PlayBattle, m.battleOrder > 0);
    show(m_PlayTotalRace, m.isTotalRace && type == Relation::Family);

    show(m_infieldButton, m.isDisable);
    show(m_deleteButton, !m.isDisable);
}

// The registered names repeat the C++ names, and the handler names appear once more in the strings
// given to wire(), wireSerial() and bind(). Renaming an action means changing all of these
// together.
void animalCollectUI_family::describe(qe::TypeBuilder<animalCollectUI_family>& t) {
    using R = animalCollectUI_family;
    t.field("m_icon", &R::m_icon)
        .field("m_name", &R::m_name)
        .field("levelText", &R::levelText)
        .field("m_newMark", &R::m_newMark)
        .field("detail_favoritefood", &R::detail_favoritefood)
        .field("detail_faith", &R::detail_faith)
        .field("faithSlider", &R::faithSlider)
        .field("detail_favoriteaction", &R::detail_favoriteaction)
        .field("detail_raceWin", &R::detail_raceWin)
        .field("detail_battleWin", &R::detail_battleWin)
        .field("m_detailPop", &R::m_detailPop)
        .field("changeNamePop", &R::changeNamePop)
        .field("changeNameInput", &R::changeNameInput)
        .field("m_listButton", &R::m_listButton)
        .field("m_playButton", &R::m_playButton)
        .field("m_playCloseButton", &R::m_playCloseButton)
        .field("m_selectPlayPop", &R::m_selectPlayPop)
        .field("m_raceButton", &R::m_raceButton)
        .field("m_totalRaceButton", &R::m_totalRaceButton)
        .field("m_battleButton", &R::m_battleButton)
        .field("m_seekButton", &R::m_seekButton)
        .field("racePrice", &R::racePrice)
        .field("totalRacePrice", &R::totalRacePrice)
        .field("battlePrice", &R::battlePrice)
        .field("seekPrice", &R::seekPrice)
        .field("m_PlayRace", &R::m_PlayRace)
        .field("m_PlayTotalRace", &R::m_PlayTotalRace)
        .field("m_PlayBattle", &R::m_PlayBattle)
        .field("m_PlayHide", &R::m_PlayHide)
        .field("m_detailButton", &R::m_detailButton)
        .field("m_closeButton", &R::m_closeButton)
        .field("m_changeNameButton", &R::m_changeNameButton)
        .field("m_changeNameOKCloseButton", &R::m_changeNameOKCloseButton)
        .field("m_deleteButton", &R::m_deleteButton)
        .field("m_infieldButton", &R::m_infieldButton)
        .field("m_inviteButton", &R::m_inviteButton)
        .field("inviteFamulyRemainText", &R::inviteFamulyRemainText)
        .field("m_returnButton", &R::m_returnButton)
        .field("respawnText", &R::respawnText)
        .field("returnBg", &R::returnBg)
        .field("remainObj", &R::remainObj)
        .field("remainText", &R::remainText)
        .field("m_controlAnimalButton", &R::m_controlAnimalButton)
        .field("collectAnimal", &R::collectAnimal)
        .field("type", &R::type)
        .field("unum", &R::unum)
        .field("isActive", &R::isActive)
        .handler("InitListUI", &R::InitListUI)
        .handler("OnClickComplete_select", &R::OnClickComplete_select)
        .handler("OnClickComplete_playBtn", &R::OnClickComplete_playBtn)
        .handler("OnClickComplete_playCloseBtn", &R::OnClickComplete_playCloseBtn)
        .handler("OnClickComplete_detail", &R::OnClickComplete_detail)
        .handler("OnClickComplete_close", &R::OnClickComplete_close)
        .handler("OnClickComplete_ChangeName", &R::OnClickComplete_ChangeName)
        .handler("OnClickComplete_ChangeNameOK", &R::OnClickComplete_ChangeNameOK)
        .handler("OnClickComplete_race", &R::OnClickComplete_race)
        .handler("OnClickComplete_totalRace", &R::OnClickComplete_totalRace)
        .handler("OnClickComplete_battle", &R::OnClickComplete_battle)
        .handler("OnClickComplete_seek", &R::OnClickComplete_seek)
        .handler("OnClickComplete_delete", &R::OnClickComplete_delete)
        .handler("OnClickComplete_infield", &R::OnClickComplete_infield)
        .handler("OnClickComplete_invite", &R::OnClickComplete_invite)
        .handler("OnClickComplete_return", &R::OnClickComplete_return)
        .handler("OnClickComplete_ControlAnimal", &R::OnClickComplete_ControlAnimal);
}
QE_COMPONENT(animalCollectUI_family);
