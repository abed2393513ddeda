// Small steps the mission board's pages share: showing objects, writing texts
// only when they change, and reaching the named children of a row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/label_text.h"
#include "platform/ui/widgets.h"
#include "state/audio_pooling.h"
#include "state/text_manager.h"

namespace missions::board {

inline void show(qe::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}
inline void show(const qe::ObjRef& o, bool on) {
    show(o.get(), on);
}
using qe::setText;
inline std::string text(const std::string& key) {
    const textManager* texts = textManager::Instance();
    return texts ? texts->GetMessage(key) : key;
}
inline qe::GameObject* below(qe::GameObject* o, std::string_view path) {
    return o ? o->findRelative(path) : nullptr;
}
inline qe::Label* labelBelow(qe::GameObject* o, std::string_view path) {
    qe::GameObject* c = below(o, path);
    return c ? c->get<qe::Label>() : nullptr;
}
// The first object of that name at any depth below o.
inline qe::GameObject* named(qe::GameObject* o, std::string_view name) {
    if (!o) return nullptr;
    for (size_t i = 0; i < o->childCount(); ++i)
        if (qe::GameObject* c = o->child(i)) {
            if (c->name == name) return c;
            if (qe::GameObject* deeper = named(c, name)) return deeper;
        }
    return nullptr;
}
inline void setInteractable(qe::Button* b, bool on) {
    if (b) b->interactable = on;
}
// Entry i of a list of scene references, or none.
template <class T>
T* item(const std::vector<qe::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}
inline qe::GameObject* item(const std::vector<qe::ObjRef>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}
inline void setSlider(qe::Slider* s, float value) {
    if (s && s->value != value) s->setValue(value);
}
// A named child of a claim button, such as its "clear" mark.
inline void showMark(qe::Button* b, const char* mark, bool on) {
    if (b) show(b->gameObject().child(mark), on);
}

}  // namespace missions::board
