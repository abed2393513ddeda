// The building detail pop-up: opened from the building card, it shows the
// card's building at more length (its level out of the top one, what waits,
// what it makes now and at the next level, and that level's price). Its close
// button is the input hub's; its button at the foot goes to the building's
// card on the buildings panel.
#include "buildings/build_info.h"
#include "buildings/build_tables.h"
#include "field/event_script.h"
#include "platform/core/shown.h"
#include "platform/ui/label_text.h"

namespace {

// The card comes into view once the panel that was just opened has been laid out.
qe::Routine scrollIntoView(qe::Ref<qe::ScrollList> list, qe::ObjRef card) {
    co_await qe::nextFrame();
    qe::ScrollList* l = list.get();
    qe::GameObject* c = card.get();
    const qe::UiRect* r = c ? c->get<qe::UiRect>() : nullptr;
    if (l && r) l->ensureVisible(*r);
}

}  // namespace

class buildDetailView : public qe::Component {
  public:
    std::vector<qe::ObjRef> icon;  // one per building kind, in kind order
    qe::Ref<qe::Label> title, level, storedCaption, stored, makes, nextStored, nextMakes, nextCost, note;
    qe::ObjRef levelRow, storedRow, makesRow, nextRows, nextStoredRow, topLevel, noteRow;
    std::vector<qe::ObjRef> goTo;   // the way to the building's card, one per kind
    std::vector<qe::ObjRef> cards;  // the buildings' cards on the buildings panel, in kind order
    qe::Ref<qe::ScrollList> list;   // the panel's list of cards

    void On_Click_Open() {
        if (card()) gameObject().setActive(true);
    }

    // The details and the small card give way to the buildings panel, opened on its
    // buildings page with this building's card in view. While the panel cannot open
    // (a play, the tutorial) everything stays as it is.
    void On_Click_GoTo() {
        const buildInfoManager* info = card();
        MenuManager* menu = buildscreen::screen(world());
        if (!info || !menu) return;
        if (!qe::shown(menu->buildPop)) menu->On_Click_TotalBuild();
        if (!qe::shown(menu->buildPop)) return;
        if (qe::GameObject* pop = menu->buildPop.get())
            if (qe::Component* tabs = pop->component("buildTabs")) tabs->call("On_Click_Page", {0});
        // On the list, which stays while these details close.
        const size_t at = static_cast<size_t>(info->kind() - 1);
        if (qe::ScrollList* l = list.get(); l && at < cards.size())
            world().startRoutine(*l, scrollIntoView(list, cards[at]));
        if (EventScript* hub = EventScript::Find()) {
            hub->On_Click_buildInfor_close();
            hub->On_Click_SelectBuildCard_Close();
        }
    }

    void OnEnable() override { Update(); }

    void Update() override {
        const buildInfoManager* info = card();
        if (!info) return;
        for (size_t i = 0; i < icon.size(); ++i)
            buildscreen::show(icon[i].get(), static_cast<int>(i) == info->kind() - 1);
        for (size_t i = 0; i < goTo.size(); ++i)
            buildscreen::show(goTo[i].get(), static_cast<int>(i) == info->kind() - 1);
        const buildInfoManager::Detail d = info->detail();
        setText(title, d.name);
        setText(level, d.level);
        setText(storedCaption, d.storedCaption);
        setText(stored, d.stored);
        setText(makes, d.makes);
        setText(nextStored, d.nextStored);
        setText(nextMakes, d.nextMakes);
        setText(nextCost, d.nextCost);
        buildscreen::show(levelRow.get(), !d.level.empty());
        buildscreen::show(storedRow.get(), !d.stored.empty());
        buildscreen::show(nextRows.get(), !d.topLevel);
        buildscreen::show(nextStoredRow.get(), !d.nextStored.empty());
        // The ranch has no levels: only a building with one can have reached the top,
        // and what it gives stands on its own below.
        const bool levels = !d.level.empty();
        buildscreen::show(topLevel.get(), d.topLevel && levels);
        buildscreen::show(makesRow.get(), levels);
        buildscreen::show(noteRow.get(), !levels);
        setText(note, levels ? std::string() : d.makes);
    }

    static void describe(qe::TypeBuilder<buildDetailView>& t) {
        using V = buildDetailView;
        t.field("icon", &V::icon)
            .field("title", &V::title)
            .field("level", &V::level)
            .field("storedCaption", &V::storedCaption)
            .field("stored", &V::stored)
            .field("makes", &V::makes)
            .field("nextStored", &V::nextStored)
            .field("nextMakes", &V::nextMakes)
            .field("nextCost", &V::nextCost)
            .field("levelRow", &V::levelRow)
            .field("storedRow", &V::storedRow)
            .field("nextRows", &V::nextRows)
            .field("nextStoredRow", &V::nextStoredRow)
            .field("topLevel", &V::topLevel)
            .field("makesRow", &V::makesRow)
            .field("noteRow", &V::noteRow)
            .field("note", &V::note)
            .field("goTo", &V::goTo)
            .field("cards", &V::cards)
            .field("list", &V::list)
            .handler("On_Click_Open", &V::On_Click_Open)
            .handler("On_Click_GoTo", &V::On_Click_GoTo);
    }

  private:
    // The building card's script, once the card has been filled for a building.
    static const buildInfoManager* card() {
        const EventScript* hub = EventScript::Find();
        qe::GameObject* pop = hub ? hub->buildInforPop.get() : nullptr;
        qe::GameObject* script = pop ? pop->child("script") : nullptr;
        const buildInfoManager* info = script ? script->get<buildInfoManager>() : nullptr;
        return info && info->kind() >= buildInfoManager::Home ? info : nullptr;
    }
};
QE_COMPONENT(buildDetailView);
