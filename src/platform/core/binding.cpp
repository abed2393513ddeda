/*
 * Loads, saves and runs bindings from controls to handlers. Decoding checks the component type and
 * handler against the registry, so a misspelt name fails at load, while the object path is
 * resolved separately into on.id. Each invoke looks its target up again.
 */
#include "platform/core/binding.h"

#include "platform/core/object.h"

namespace qe {

Component* Binding::target() const {
    GameObject* o = on.get();
    return o ? o->component(component) : nullptr;
}

Value Binding::invoke() const {
    Component* c = target();
    // A target that is gone gives a null result, not an error.
    if (!c) return nullptr;
    if (arg.is_null()) return c->call(handler);
    return c->call(handler, {arg});
}

void Codec<Binding>::decode(const Value& v, Binding& out, const LoadContext& c) {
    if (!v.is_object() || !v.contains("call")) c.fail("a binding needs {on: PATH, call: Component.Handler}");
    std::string call = v["call"].get<std::string>();
    size_t dot = call.find('.');
    if (dot == std::string::npos) c.fail("\"" + call + "\" is not Component.Handler");
    out.component = call.substr(0, dot);
    out.handler = call.substr(dot + 1);
    const TypeInfo* t = Registry::get().find(out.component);
    if (!t) c.fail("unknown component \"" + out.component + "\"");
    const HandlerInfo* h = t->handler(out.handler);
    if (!h) c.fail(out.component + " has no handler \"" + out.handler + "\"");
    out.arg = v.contains("arg") ? v["arg"] : Value(nullptr);
    // A binding carries at most one argument, so a handler of arity 2 is refused; a spare argument
    // for arity 0 is let through.
    if (h->arity > (out.arg.is_null() ? 0 : 1))
        c.fail(call + " takes " + std::to_string(h->arity) + " arguments");
    Value on = v.contains("on") ? v["on"] : Value(".");
    if (!on.is_string()) c.fail("\"on\" must be an object path");
    // This keeps the address of out.on.id, so the Binding must not move until the reference is
    // resolved.
    PendingRef p{&out.on.id, on.get<std::string>(), c.object, nullptr, out.component, c.where};
    if (c.pending)
        c.pending->push_back(std::move(p));
    else
        resolveNow(p);
}

Value Codec<Binding>::encode(const Binding& b) {
    Value v = Value::object();
    v["on"] = Codec<ObjRef>::encode(b.on);
    v["call"] = b.component + "." + b.handler;
    if (!b.arg.is_null()) v["arg"] = b.arg;
    return v;
}

}  // namespace qe
