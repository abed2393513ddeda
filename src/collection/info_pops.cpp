/*
 * Fills three information views from live state: two follow the animal in globalData's
 * Select_targetObj, and the third sums the saved animal list held by DataManager. Each OnEnable
 * runs its view's Update at once, so the texts are current as soon as the object shows, and Update
 * then repeats the work while the view is enabled. The two animal views remember which portrait
 * they drew last and draw again only on a change; OnEnable drops that memory. With nothing
 * selected they leave their widgets as they stand.
 */
#include "collection/info_pops.h"

#include <set>

#include "buildings/build_tables.h"
#include "collection/animal_collect.h"
#include "collection/new_member_pops.h"
#include "field/animal/move_manager.h"
#include "platform/ui/label_text.h"
#include "state/animal_icons.h"
#include "state/data_manager.h"
#include "state/global_data.h"

using buildscreen::grouped;

namespace {

// Compares with activeSelf first, so callers that run on every Update do not set an unchanged
// state again. A null object is ignored.
void show(qe::GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->setActive(on);
}
void show(const qe::ObjRef& o, bool on) {
    show(o.get(), on);
}
using qe::setText;
// Null both when nothing is selected and when the selected object carries no moveManager, so
// callers need a single check.
moveManager* selectedAnimal() {
    qe::GameObject* o = globalData::Instance().Select_targetObj.get();
    return o ? o->get<moveManager>() : nullptr;
}
// Searches by the serial number unum, not by species id. The result points into the user's own
// list, so use it at once and do not keep it across changes to that list.
const save::MyAnimal* savedAnimal(int serial) {
    const DataManager* d = DataManager::Instance();
    if (!d) return nullptr;
    for (const save::MyAnimal& a : d->user.myAnimals)
        if (a.unum == serial) return &a;
    return nullptr;
}
bool befriended(int status) {
    return status == Relation::Friend || status == Relation::Family;
}

}  // namespace

void animalDetailView::OnEnable() {
    // No species has this id, so the Update below draws portrait and species name even when the
    // same species was shown last time.
    shownSpecies_ = -1;
    Update();
}

void animalDetailView::Update() {
    if (const moveManager* m = selectedAnimal()) fill(*m);
}

void animalDetailView::fill(const moveManager& m) {
    // The guard goes by species, not by individual: moving from one animal to another with the
    // same animal_id skips both the portrait and the species name.
    if (shownSpecies_ != m.animal_id) {
        shownSpecies_ = m.animal_id;
        if (qe::Image* p = picture.get()) showPicture(*p, m.ImageOfAnimal);
        setText(species, newMemberCard::speciesName(m.animal_id));
    }
    setText(friendName, m.friendName);
    // A visitor goes by its species' name: the species line would only say it again.
    if (qe::Label* s = species.get())
        if (qe::GameObject* row = s->gameObject().parent()) show(row, s->text != m.friendName);
    // Exactly one of the three marks is on, since any status other than Friend or Family counts as
    // a visitor.
    show(friendMark, m.statusType == Relation::Friend);
    show(familyMark, m.statusType == Relation::Family);
    show(visitorMark, !befriended(m.statusType));
    setText(fruit, globalData::Instance().FavoriteFood(m.favorityFood));
    // One call yields both the text and the bar's position, so the two agree. The slider is set
    // only when its value differs.
    const animalCollectUI_family::FaithLine line =
        animalCollectUI_family::faithLine(m.statusType, m.faithExp, m.faithMaxExp);
    setText(faith, line.text);
    if (qe::Slider* s = faithBar.get(); s && s->value != line.bar) s->setValue(line.bar);
    // A friend or family member raises the heart income by its species' share.
    show(bonusRow, befriended(m.statusType));
    // Family takes bonus_rate_2 and a friend bonus_rate_1; a rate of 2.5 reads "2.5% UP".
    if (const animalData::Param* row = newMemberCard::speciesRow(m.animal_id);
        row && befriended(m.statusType))
        setText(bonus, newMemberCard::bonusText(m.statusType == Relation::Family ? row->bonus_rate_2
                                                                                 : row->bonus_rate_1));
    // The saved wins, which the live counts follow.
    const save::MyAnimal* a = savedAnimal(m.animal_Unum);
    // Without a saved entry for this serial number, the live counts are shown instead.
    setText(raceWins, grouped(a ? a->winCount : m.raceWinCount));
    setText(battleWins, grouped(a ? a->battleWinCount : m.battleWinCount));
}

void animalDetailView::describe(qe::TypeBuilder<animalDetailView>& t) {
    using V = animalDetailView;
    t.field("picture", &V::picture)
        .field("friendName", &V::friendName)
        .field("species", &V::species)
        .field("fruit", &V::fruit)
        .field("faith", &V::faith)
        .field("faithBar", &V::faithBar)
        .field("bonus", &V::bonus)
        .field("raceWins", &V::raceWins)
        .field("battleWins", &V::battleWins)
        .field("friendMark", &V::friendMark)
        .field("familyMark", &V::familyMark)
        .field("visitorMark", &V::visitorMark)
        .field("bonusRow", &V::bonusRow);
}
QE_COMPONENT(animalDetailView);

void animalInfoCardView::On_Click_Open() {
    if (selectedAnimal()) gameObject().setActive(true);
}

void animalInfoCardView::OnEnable() {
    // Forgets the portrait drawn last, so that reopening the card for the same animal draws it
    // again.
    shownPicture_.clear();
    Update();
}

void animalInfoCardView::Update() {
    const moveManager* m = selectedAnimal();
    if (!m) return;
    if (shownPicture_ != m->ImageOfAnimal) {
        shownPicture_ = m->ImageOfAnimal;
        if (qe::Image* p = picture.get()) showPicture(*p, m->ImageOfAnimal);
    }
    setText(friendName, m->friendName);
    setText(faith, animalCollectUI_family::faithLine(m->statusType, m->faithExp, m->faithMaxExp).text);
}

void animalInfoCardView::describe(qe::TypeBuilder<animalInfoCardView>& t) {
    t.field("picture", &animalInfoCardView::picture)
        .field("friendName", &animalInfoCardView::friendName)
        .field("faith", &animalInfoCardView::faith)
        .handler("On_Click_Open", &animalInfoCardView::On_Click_Open);
}
QE_COMPONENT(animalInfoCardView);

void totalAnimalInfoView::OnEnable() {
    Update();
}

void totalAnimalInfoView::Update() {
    const DataManager* d = DataManager::Instance();
    if (!d) return;
    long long counts[3] = {0, 0, 0};  // visitors, friends, family
    long long penned = 0, races = 0, battles = 0;
    std::set<int> met;
    for (const save::MyAnimal& a : d->user.myAnimals) {
        // The relation value is itself the index. Any type other than Friend or Family goes to
        // slot 0, so an unexpected value cannot reach past the three slots.
        ++counts[befriended(a.type) ? a.type : 0];
        // A fieldInCount of -1 marks a penned animal, and the field count is simply the rest: 10
        // saved with 3 at -1 gives 7 on the field.
        if (a.fieldInCount == -1) ++penned;
        races += a.winCount;
        battles += a.battleWinCount;
        // A set counts each species once: ids 4, 4 and 7 make 2 species met.
        met.insert(a.id);
    }
    const long long all = static_cast<long long>(d->user.myAnimals.size());
    setText(visitors, grouped(counts[Relation::Visitor]));
    setText(friends, grouped(counts[Relation::Friend]));
    setText(family, grouped(counts[Relation::Family]));
    setText(total, grouped(all));
    setText(onField, grouped(all - penned));
    setText(inPen, grouped(penned));
    // The number after the slash is the row count of the first sheet, or 0 while the table is
    // absent or has no sheet.
    const size_t known =
        d->entityAnimal && !d->entityAnimal->sheets.empty() ? d->entityAnimal->sheets[0].list.size() : 0;
    setText(species,
            grouped(static_cast<long long>(met.size())) + "/" + grouped(static_cast<long long>(known)));
    setText(raceWins, grouped(races));
    setText(battleWins, grouped(battles));
}

void totalAnimalInfoView::describe(qe::TypeBuilder<totalAnimalInfoView>& t) {
    using V = totalAnimalInfoView;
    t.field("family", &V::family)
        .field("friends", &V::friends)
        .field("visitors", &V::visitors)
        .field("total", &V::total)
        .field("onField", &V::onField)
        .field("inPen", &V::inPen)
        .field("species", &V::species)
        .field("raceWins", &V::raceWins)
        .field("battleWins", &V::battleWins);
}
QE_COMPONENT(totalAnimalInfoView);
