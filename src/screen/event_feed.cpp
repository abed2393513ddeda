/*
 * Keeps a list of notice rows, each driven by its own eventPopUI. AddAnimalID makes a row from the
 * template and fills it through InitEventListUI; from then on the row's Update or a click on it
 * decides when to ask the manager to remove it. Rows for a running play are locked and stay until
 * that play ends, while the others go after a fixed time or when clicked. RemoveRow keeps the two
 * parallel lists and the height of the scroll content in step.
 */
#include "screen/event_feed.h"

#include "field/event_script.h"
#include "field/event_script_calls.h"
#include "state/animal_icons.h"
#include "state/global_data.h"
#include "state/text_manager.h"

namespace {

// Without a text manager the key itself is shown, so a row is not left blank.
std::string message(const char* key) {
    const textManager* texts = textManager::Instance();
    return texts ? texts->GetMessage(key) : std::string(key);
}

// A locked row is not timed out, not removed by a click and not dropped when the feed is full.
bool isLocked(int code) {
    return code == EventFeedCode::InRace || code == EventFeedCode::InBattle ||
           code == EventFeedCode::InHideSeek || code == EventFeedCode::InTotalRace;
}

// The play a locked row lasts for is still running.
bool playRuns(int code) {
    const globalData& g = globalData::Instance();
    switch (code) {
        case EventFeedCode::InRace:
            return g.isRace;
        case EventFeedCode::InTotalRace:
            return g.isTotalRace;
        case EventFeedCode::InBattle:
            return g.isBattle;
        case EventFeedCode::InHideSeek:
            return g.isHideSeek;
        // A code that is no play counts as ended, so a row locked under it would be removed at its
        // next Update.
        default:
            return false;
    }
}

void show(qe::Image* image, bool on) {
    if (image) image->gameObject().setActive(on);
}

}  // namespace

std::string eventPopUI::returnText(int code) {
    switch (code) {
        case EventFeedCode::NewAnimal:
            return message("Code_Text_NewAnimal_Message");
        case EventFeedCode::Friend:
            return message("Code_Text_Friend_Message");
        case EventFeedCode::Family:
            return message("Code_Text_Family_Message");
        case EventFeedCode::Note:
            return message("Code_Text_Note_Message");
        case EventFeedCode::Sick:
            return message("Code_Text_Sick_Message");
        case EventFeedCode::Race:
            return message("Code_Text_Race_Message");
        case EventFeedCode::Battle:
            return message("Code_Text_Battle_Message");
        case EventFeedCode::HideSeek:
            return message("Code_Text_HideSeek_Message");
        case EventFeedCode::Faith:
            // The space parts the text from the number InitEventListUI puts in front: a faith of 5
            // gives "5", a space and the message.
            return " " + message("Code_Text_Faith_Message");
        case EventFeedCode::Cave:
            return message("Code_Text_Cave_Message");
        case EventFeedCode::Return:
            return message("Code_Text_Return_Message");
        case EventFeedCode::NoteProduce:
            return message("Code_Text_NoteProduce_Message");
        case EventFeedCode::LoginBonus:
            return message("Code_Text_LoginBonus_Message");
        case EventFeedCode::Wood:
            return message("Code_Text_Wood_3");
        case EventFeedCode::Crop:
            return message("Code_Text_Crop_3");
        case EventFeedCode::InRace:
        case EventFeedCode::InTotalRace:
            return message("Code_Text_InRace_Message");
        case EventFeedCode::InBattle:
            return message("Code_Text_InBattle_Message");
        case EventFeedCode::InHideSeek:
            return message("Code_Text_InHideSeek_Message");
        default:
            return "...";
    }
}

void eventPopUI::InitEventListUI(int id, int idnum, int /*type*/, int eventIndex, int faith,
                                 qe::GameObject* animal) {
    // The event code is kept because Update asks playRuns about it every frame.
    index = eventIndex;
    GO = animal;
    qe::Label* text = noticeText.get();
    auto write = [&](const std::string& s) {
        if (text) text->setText(s);
    };
    // General notices show the default icon instead of an animal's. They return early, so unum is
    // not set and no click is bound here; such a row leaves by its timer or when room is needed.
    if (eventIndex == EventFeedCode::NewAnimal || eventIndex == EventFeedCode::NotesProduced ||
        eventIndex == EventFeedCode::LoginBonusGeneral || eventIndex == EventFeedCode::Notes) {
        show(defaultIcon.get(), true);
        show(animalIcon.get(), false);
        islock = false;
        const int shown = eventIndex == EventFeedCode::NewAnimal       ? EventFeedCode::NewAnimal
                          : eventIndex == EventFeedCode::NotesProduced ? EventFeedCode::NoteProduce
                          : eventIndex == EventFeedCode::Notes         ? EventFeedCode::Note
                                                                       : EventFeedCode::LoginBonus;
        // Notes puts its amount in front even when it is 0, unlike the animal rows below, which
        // leave out a number that is not above 0.
        write(eventIndex == EventFeedCode::Notes ? std::to_string(faith) + returnText(shown)
                                                 : returnText(shown));
        return;
    }
    islock = isLocked(eventIndex);
    unum = idnum;
    show(defaultIcon.get(), false);
    show(animalIcon.get(), true);
    if (qe::Image* icon = animalIcon.get())
        if (const getAnimalIcon* icons = getAnimalIcon::Instance())
            showPicture(*icon, icons->GetAnimalIconSprite(id));
    write((faith > 0 ? std::to_string(faith) : std::string()) + returnText(eventIndex));
    if (qe::Button* b = m_listButton.get()) {
        // Old listeners are cleared first, so filling the same row twice still gives one call per
        // click.
        b->onClick.clear();
        // Held as a reference and resolved at the click, since the animal may be gone by then.
        qe::ObjRef target = animal;
        b->bind("OnClickComplete", idnum,
                [this, id, idnum, target] { OnClickComplete(id, idnum, 0, target.get()); });
    }
}

void eventPopUI::Update() {
    // A locked row does not count time; it asks for its own removal in the first frame in which
    // its play's flag is off.
    if (islock) {
        if (!playRuns(index))
            if (eventPopManager* feed = eventPopManager::Instance()) feed->RemoveRow(&gameObject());
        return;
    }
    fTime += world().time().deltaTime;
    if (fTime > kLifeSeconds)
        if (eventPopManager* feed = eventPopManager::Instance()) feed->RemoveRow(&gameObject());
}

void eventPopUI::OnClickComplete(int /*id*/, int /*idNum*/, int /*type*/, qe::GameObject* animal) {
    globalData& g = globalData::Instance();
    eventPopManager* feed = eventPopManager::Instance();
    // The row goes even when the click leads nowhere because a play is on. A locked row stays, as
    // its play still needs it.
    if (!islock && feed) feed->RemoveRow(&gameObject());
    // Hide and seek counts as on if either the global flag or the animal's own move manager says
    // so. During any of the four plays the camera and the selection are left alone.
    const bool hiding = g.isHideSeek || named::get(named::moveManagerOf(animal), "isHideSeek", false);
    if (hiding || g.isBattle || g.isRace || g.isTotalRace) return;
    // The hub calls below take no arguments, so the target and the distance must be set
    // beforehand.
    g.Select_targetObj = animal;
    g.camera_distance = 6;
    if (EventScript* hub = EventScript::Find()) {
        hub->On_Click_inforCard_camera();
        hub->SelectAnimalCardInfo();
    }
}

void eventPopUI::describe(qe::TypeBuilder<eventPopUI>& t) {
    t.field("m_listButton", &eventPopUI::m_listButton)
        .field("animalIcon", &eventPopUI::animalIcon)
        .field("defaultIcon", &eventPopUI::defaultIcon)
        .field("noticeText", &eventPopUI::noticeText)
        .field("index", &eventPopUI::index)
        .field("islock", &eventPopUI::islock)
        .field("unum", &eventPopUI::unum)
        .field("fTime", &eventPopUI::fTime);
}
QE_COMPONENT(eventPopUI);

void eventPopManager::AddAnimalID(int unum, int index, int type, int eventIndex, int faith,
                                  qe::GameObject* animal) {
    // A play's row stands for as long as the play runs: it is shown once, however often
    // the play says it is on (a battle asks for the bet again until it is placed).
    if (isLocked(eventIndex))
        for (const qe::ObjRef& shown : eventAnimalObj)
            if (const eventPopUI* ui = shown.get() ? shown.get()->get<eventPopUI>() : nullptr)
                if (ui->islock && ui->index == eventIndex && ui->unum == unum) return;
    // Rows are appended, so the first unlocked one found is the oldest. If every row is locked
    // none is dropped, and the feed grows past kMaxRows.
    if (eventAnimalObj.size() >= kMaxRows)
        for (const qe::ObjRef& oldest : eventAnimalObj)
            if (const eventPopUI* ui = oldest.get() ? oldest.get()->get<eventPopUI>() : nullptr;
                ui && !ui->islock) {
                RemoveRow(oldest.get());
                // RemoveRow has just erased from the list this loop walks, so the loop must not go
                // on.
                break;
            }
    // eventAnimalList and eventAnimalObj share their positions: entry i of both belongs to the
    // same row. Both get an entry here even without a template, when the object entry is null.
    eventAnimalList.push_back(unum);
    qe::GameObject* templ = m_template.get();
    qe::UiRect* content = m_content.get();
    qe::GameObject* row = nullptr;
    if (templ) {
        row = world().instantiate(*templ, content ? &content->gameObject() : nullptr);
        row->setActive(true);
        if (auto* ui = row->get<eventPopUI>())
            ui->InitEventListUI(index, unum, type, eventIndex, faith, animal);
        qe::Vec3 p = row->localPosition();
        row->setLocalPosition({p.x, p.y, 0});
    }
    eventAnimalObj.push_back(row);
    fitContent();
}

// Finds the row by its object and erases the same position from both lists before destroying it. A
// row that is not in the list is not destroyed.
void eventPopManager::RemoveRow(qe::GameObject* row) {
    for (size_t i = 0; i < eventAnimalObj.size(); ++i) {
        if (eventAnimalObj[i].get() != row) continue;
        eventAnimalObj.erase(eventAnimalObj.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < eventAnimalList.size())
            eventAnimalList.erase(eventAnimalList.begin() + static_cast<std::ptrdiff_t>(i));
        world().destroy(row);
        break;
    }
    fitContent();
}

// The height follows the number of entries, so three rows give three times kRowHeight. It must run
// after each change to eventAnimalList.
void eventPopManager::fitContent() {
    if (qe::UiRect* content = m_content.get())
        content->size = {0, kRowHeight * static_cast<float>(eventAnimalList.size())};
}

// isPopMenu stays set from press to release, so this handler and On_EventTrigger_Up have to be
// wired as a pair.
void eventPopManager::On_EventTrigger_Down() {
    globalData::Instance().isPopMenu = true;
}

void eventPopManager::On_EventTrigger_Up() {
    globalData::Instance().isPopMenu = false;
}

void eventPopManager::describe(qe::TypeBuilder<eventPopManager>& t) {
    t.field("m_template", &eventPopManager::m_template)
        .field("m_content", &eventPopManager::m_content)
        .handler("On_EventTrigger_Down", &eventPopManager::On_EventTrigger_Down)
        .handler("On_EventTrigger_Up", &eventPopManager::On_EventTrigger_Up);
}
QE_COMPONENT(eventPopManager);
