/*
 * Answers lookups in the table of component types and converts between data and engine values that
 * need a body of their own: colours, and references written as object paths. The decoders of
 * registry.h end here, either in decodeColor or, for a reference, in resolveNow, which searches
 * the current World and stores the id it finds in the waiting slot. The type table and the theme
 * colour table are single objects for the whole program, made at their first use. Bad data leaves
 * as a DataError that carries the place it came from.
 */
#include "platform/core/registry.h"

#include <fmt/format.h>

#include <cmath>
#include <map>

#include "platform/core/theme_colors.h"
#include "platform/core/world.h"

namespace qe {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    // Later entries win, so a derived type can redefine a base field.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

const HandlerInfo* TypeInfo::handler(std::string_view n) const {
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

Registry& Registry::get() {
    // Built on the first call, so a static Registrar in any source file can add its type whatever
    // order the files are initialised in.
    static Registry r;
    return r;
}

// The description moves to the heap first, so the plain pointer in byType_ and those handed out by
// find stay valid while the maps grow.
void Registry::add(TypeInfo info) {
    auto p = std::make_unique<TypeInfo>(std::move(info));
    byType_[p->type] = p.get();
    byName_[p->name] = std::move(p);
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(const std::type_index& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : byName_) out.push_back(t.get());
    return out;
}

std::map<std::string, Color, std::less<>>& themeColors() {
    static std::map<std::string, Color, std::less<>> colors;
    return colors;
}

// Three numbers give an opaque colour and four set alpha as well. A text is tried as hex digits
// first and then as a theme name.
Color decodeColor(const Value& v, const LoadContext& c) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        Color out;
        out.r = v[0].get<float>();
        out.g = v[1].get<float>();
        out.b = v[2].get<float>();
        out.a = v.size() == 4 ? v[3].get<float>() : 1.0f;
        return out;
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
            unsigned long x = std::stoul(s.substr(1), nullptr, 16);
            if (s.size() == 7) return Color::hex(static_cast<unsigned>(x));
            // With nine characters the last two digits are alpha: "#11223380" reads as 0x11223380,
            // so the shift leaves 0x112233 and the low byte 0x80 gives 128/255, about 0.5.
            return Color::hex(static_cast<unsigned>(x >> 8), static_cast<float>(x & 0xff) / 255.0f);
        }
        auto& theme = themeColors();
        if (auto it = theme.find(s); it != theme.end()) return it->second;
        c.fail("unknown colour \"" + s + "\"");
    }
    c.fail("expected a colour, got " + v.dump());
}

std::string encodeColor(Color c) {
    // Channels outside 0 to 1 are clamped before rounding, which keeps each at two digits: 0.5
    // becomes 127.5, rounds to 128 and prints as 80.
    auto b = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", b(c.r), b(c.g), b(c.b), b(c.a));
}

Value encodeObject(ObjectId id) {
    GameObject* o = resolveObject(id);
    return o ? Value(o->path()) : Value(nullptr);
}

void resolveNow(PendingRef& r) {
    World* w = World::current();
    GameObject* from = w ? w->object(r.from) : nullptr;
    GameObject* target = nullptr;
    const std::string& p = r.path;
    if (p.starts_with("./") || p.starts_with("../") || p == "." || p == "..") {
        target = from ? from->findRelative(p) : nullptr;
    } else if (from) {
        // Scene paths are looked for among everything loaded, inactive objects included,
        // from the same scene first.
        target = w->findAny(p, from->scene());
    }
    if (!target) throw DataError(r.where + ": no object at \"" + p + "\"");
    if (r.component) {
        // Stays null for a type that was never registered; the search below then finds nothing and
        // the reference is refused.
        const TypeInfo* wanted = Registry::get().find(std::type_index(*r.component));
        bool found = false;
        // Asking is() instead of comparing types lets a component of a derived class satisfy a
        // reference to its base.
        for (auto& c : target->components())
            if (!c->destroyed() && wanted && wanted->is(*c)) found = true;
        if (!found)
            throw DataError(r.where + ": \"" + p + "\" has no " + (wanted ? wanted->name : "component") +
                            " on it");
    }
    if (!r.componentName.empty() && !target->component(r.componentName))
        throw DataError(r.where + ": \"" + p + "\" has no " + r.componentName + " on it");
    *r.slot = target->id();
}

}  // namespace qe
