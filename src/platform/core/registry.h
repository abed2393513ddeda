// The one table of component types: each type registers its fields and
// handlers by name beside its definition; scene loading, control bindings,
// delayed calls and the test driver all go through it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"

namespace qe {

// An error in data: file, line and object path, never a silent default.
class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A reference read from data but not yet looked up. The slot points straight into the field being
// filled, so that field must not move or be freed before resolveNow has run.
struct PendingRef {
    ObjectId* slot = nullptr;
    std::string path;
    ObjectId from;                              // the object the path is relative to
    const std::type_info* component = nullptr;  // for Ref<T>: the type wanted
    std::string componentName;                  // for bindings: the component named
    std::string where;                          // "file:line: object/path: field"
};

// What a field decoder knows about where its value came from.
struct LoadContext {
    std::string where;  // "file:line: object/path"
    ObjectId object;
    std::vector<PendingRef>* pending = nullptr;  // null: resolve at once
    // Being noreturn, it lets a decoder end a branch with fail and return nothing after it, as
    // decodeColor does.
    [[noreturn]] void fail(const std::string& message) const { throw DataError(where + ": " + message); }
};

void resolveNow(PendingRef& ref);  // resolves one reference immediately (world.cpp)

// Converts one field type from and to a Value. The general template has no body, so registering a
// field of a type without a specialisation stops at compile time. The second parameter exists for
// the specialisations that choose by type trait.
template <class T, class = void>
struct Codec;

template <>
struct Codec<bool> {
    // Whole numbers are accepted as well: 0 is false and 2 is true, but 1.0 is refused because it
    // is not stored as an integer.
    static void decode(const Value& v, bool& out, const LoadContext& c) {
        if (v.is_boolean())
            out = v.get<bool>();
        else if (v.is_number_integer())
            out = v.get<int>() != 0;
        else
            c.fail("expected true or false, got " + v.dump());
    }
    static Value encode(bool b) { return b; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    // The number is converted to the field's own type, so 2.7 read into an int field becomes 2. A
    // boolean counts as 1 or 0.
    static void decode(const Value& v, T& out, const LoadContext& c) {
        if (v.is_number())
            out = v.get<T>();
        else if (v.is_boolean())
            out = static_cast<T>(v.get<bool>());
        else
            c.fail("expected a number, got " + v.dump());
    }
    static Value encode(T x) { return x; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    // An enum travels as its underlying number, never as a name; 2.0 is refused just like a text.
    static void decode(const Value& v, T& out, const LoadContext& c) {
        if (!v.is_number_integer()) c.fail("expected a whole number, got " + v.dump());
        out = static_cast<T>(v.get<int>());
    }
    static Value encode(T x) { return static_cast<int>(x); }
};

template <>
struct Codec<std::string> {
    // A number is kept as its printed form, so 12 becomes "12", and null empties the text. A
    // boolean is an error.
    static void decode(const Value& v, std::string& out, const LoadContext& c) {
        if (v.is_string())
            out = v.get<std::string>();
        else if (v.is_number())
            out = v.dump();
        else if (v.is_null())
            out.clear();
        else
            c.fail("expected a text, got " + v.dump());
    }
    static Value encode(const std::string& s) { return s; }
};

// Writes N floats one after another from out, so callers pass the first member of a type whose
// floats are declared in the order of the list. Numbers before a bad entry are already stored when
// it fails: [1, 2, "x"] leaves 1 and 2 behind.
template <int N>
inline void decodeFloats(const Value& v, float* out, const LoadContext& c) {
    if (!v.is_array() || v.size() != N)
        c.fail("expected a list of " + std::to_string(N) + " numbers, got " + v.dump());
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number()) c.fail("expected numbers, got " + v.dump());
        out[i] = v[i].get<float>();
    }
}

template <>
struct Codec<Vec2> {
    static void decode(const Value& v, Vec2& out, const LoadContext& c) { decodeFloats<2>(v, &out.x, c); }
    static Value encode(Vec2 x) { return Value::array({x.x, x.y}); }
};
template <>
struct Codec<Vec3> {
    static void decode(const Value& v, Vec3& out, const LoadContext& c) { decodeFloats<3>(v, &out.x, c); }
    static Value encode(Vec3 x) { return Value::array({x.x, x.y, x.z}); }
};
template <>
struct Codec<Vec4> {
    static void decode(const Value& v, Vec4& out, const LoadContext& c) { decodeFloats<4>(v, &out.x, c); }
    static Value encode(Vec4 x) { return Value::array({x.x, x.y, x.z, x.w}); }
};
template <>
struct Codec<Rect> {
    // The list holds position and then size, x, y, w, h, and not two corners.
    static void decode(const Value& v, Rect& out, const LoadContext& c) { decodeFloats<4>(v, &out.x, c); }
    static Value encode(Rect x) { return Value::array({x.x, x.y, x.w, x.h}); }
};

// Colours: "#rrggbb", "#rrggbbaa", a theme colour name, or [r, g, b, a].
Color decodeColor(const Value& v, const LoadContext& c);
std::string encodeColor(Color c);
template <>
struct Codec<Color> {
    static void decode(const Value& v, Color& out, const LoadContext& c) { out = decodeColor(v, c); }
    // Gives the hex form even when the colour was read from a theme name, so the name does not
    // survive a round trip.
    static Value encode(Color x) { return encodeColor(x); }
};

template <class T>
struct Codec<std::vector<T>> {
    static void decode(const Value& v, std::vector<T>& out, const LoadContext& c) {
        if (v.is_null()) {
            out.clear();
            return;
        }
        if (!v.is_array()) c.fail("expected a list, got " + v.dump());
        // The list gets its full size before any element is decoded. A reference element may queue
        // a pointer to its own slot in a PendingRef, and growing the list one by one would move
        // the earlier slots.
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) Codec<T>::decode(v[i], out[i], c);
    }
    static Value encode(const std::vector<T>& xs) {
        Value a = Value::array();
        for (const auto& x : xs) a.push_back(Codec<T>::encode(x));
        return a;
    }
};

Value encodeObject(ObjectId id);  // a reference reads as whether it is set: its path, or null

template <>
struct Codec<ObjRef> {
    static void decode(const Value& v, ObjRef& out, const LoadContext& c) {
        if (v.is_null()) {
            // Null is settled at once, with nothing queued: the reference simply becomes empty.
            out.id = {};
            return;
        }
        if (!v.is_string()) c.fail("expected an object path, got " + v.dump());
        PendingRef p{&out.id, v.get<std::string>(), c.object, nullptr, {}, c.where};
        // With a queue, the lookup waits until resolve is called on it, so data may name an object
        // that is built later. Without one the target must already exist, or resolveNow throws.
        if (c.pending)
            c.pending->push_back(std::move(p));
        else
            resolveNow(p);
    }
    static Value encode(const ObjRef& r) { return encodeObject(r.id); }
};

template <class T>
struct Codec<Ref<T>> {
    static void decode(const Value& v, Ref<T>& out, const LoadContext& c) {
        if (v.is_null()) {
            out.id = {};
            return;
        }
        if (!v.is_string()) c.fail("expected an object path, got " + v.dump());
        // Differs from ObjRef only in naming the wanted type, which makes resolveNow check that
        // the object carries such a component. What is stored is still the id of the object.
        PendingRef p{&out.id, v.get<std::string>(), c.object, &typeid(T), {}, c.where};
        if (c.pending)
            c.pending->push_back(std::move(p));
        else
            resolveNow(p);
    }
    static Value encode(const Ref<T>& r) { return encodeObject(r.id); }
};

using IdMap = std::function<ObjectId(ObjectId)>;

// Visits the object references inside a field value, for copies of objects.
template <class F>
struct RefWalk {
    // Types without references keep false here, and TypeBuilder::field then leaves remap empty so
    // that copying skips them.
    static constexpr bool has = false;
    static void walk(F&, const IdMap&) {}
};
template <>
struct RefWalk<ObjRef> {
    static constexpr bool has = true;
    // The function sees every id, the empty one too, and has to return unchanged whatever it does
    // not want to replace.
    static void walk(ObjRef& r, const IdMap& f) { r.id = f(r.id); }
};
template <class T>
struct RefWalk<Ref<T>> {
    static constexpr bool has = true;
    static void walk(Ref<T>& r, const IdMap& f) { r.id = f(r.id); }
};
template <class T>
struct RefWalk<std::vector<T>> {
    // Taken from the element type, so a list of lists of references is walked as well while a list
    // of numbers is not.
    static constexpr bool has = RefWalk<T>::has;
    static void walk(std::vector<T>& v, const IdMap& f) {
        for (auto& x : v) RefWalk<T>::walk(x, f);
    }
};

// One named field with its type erased. The functions cast the component to the class that
// registered the field without checking, so they may be called only on a component of that class
// or one derived from it.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Value&, const LoadContext&)> set;
    std::function<Value(const Component&)> get;
    bool required = false;
    // Empty for fields made by property and readonly. World::instantiate then carries a property
    // over by get and set, and passes over a read-only one.
    std::function<void(Component&, const Component&)> copy;  // plain fields: copied as they are
    std::function<void(Component&, const IdMap&)> remap;     // reference fields
    bool readOnly = false;                                   // computed: read, never written or copied
};

// A method that can be called by name. The call decodes each argument from its Value and returns
// the encoded result, or null for a method that returns nothing.
struct HandlerInfo {
    std::string name;
    int arity = 0;
    std::function<Value(Component&, const std::vector<Value>&, const LoadContext&)> call;
};

struct TypeInfo {
    std::string name;
    // A type_index has no default value, so void stands here until Registrar fills in the real
    // type.
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> is;  // the component is of this type or derives from it
    // Kept in order of registration. The lookups search from the end, so a field repeated by a
    // derived class hides the inherited one although both stay in the list.
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    const FieldInfo* field(std::string_view n) const;
    const HandlerInfo* handler(std::string_view n) const;
};

class Registry {
  public:
    static Registry& get();
    void add(TypeInfo info);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const std::type_index& type) const;
    std::vector<const TypeInfo*> all() const;

  private:
    // Owns the descriptions, while byType_ only points to them. The transparent comparison lets a
    // string_view be looked up without building a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

namespace detail {
// Decodes one argument into a value of its own. A parameter declared as const std::string& is thus
// read as a plain std::string, which lives until the call has returned.
template <class A>
std::decay_t<A> decodeArg(const std::vector<Value>& args, size_t i, const LoadContext& c) {
    std::decay_t<A> out{};
    // Positions are counted from one in the message. Arguments beyond the method's parameters are
    // not looked at.
    if (i >= args.size()) c.fail("missing argument " + std::to_string(i + 1));
    Codec<std::decay_t<A>>::decode(args[i], out, c);
    return out;
}
}  // namespace detail

// Collects the fields and handlers of T into a TypeInfo owned by the caller. The stored functions
// capture member pointers and accessors but never the builder, so it can go once describe has
// returned.
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(const char* name, F T::*member, bool required = false) {
        info_.fields.push_back(FieldInfo{
            name,
            [member](Component& c, const Value& v, const LoadContext& ctx) {
                Codec<F>::decode(v, static_cast<T&>(c).*member, ctx);
            },
            [member](const Component& c) { return Codec<F>::encode(static_cast<const T&>(c).*member); },
            required,
            [member](Component& d, const Component& s) {
                // Copies references as they are, so they still point to what the source pointed to
                // until remap has run.
                static_cast<T&>(d).*member = static_cast<const T&>(s).*member;
            },
            nullptr});
        if constexpr (RefWalk<F>::has)
            info_.fields.back().remap = [member](Component& c, const IdMap& f) {
                RefWalk<F>::walk(static_cast<T&>(c).*member, f);
            };
        return *this;
    }
    // A field with its own accessors (a label reads as its text, and so on).
    template <class G, class S>
    TypeBuilder& property(const char* name, G getter, S setter) {
        // No copy function is given, so a copied object receives this value through the getter and
        // then the setter, with whatever else the setter does.
        info_.fields.push_back(FieldInfo{
            name,
            [setter](Component& c, const Value& v, const LoadContext& ctx) {
                setter(static_cast<T&>(c), v, ctx);
            },
            [getter](const Component& c) -> Value { return getter(static_cast<const T&>(c)); }, false});
        return *this;
    }

    // A field that is computed: it reads, but neither data nor copies write it.
    template <class G>
    TypeBuilder& readonly(const char* name, G getter) {
        // Held as a string of its own because the refusing setter uses it long after this call.
        std::string n = name;
        info_.fields.push_back(FieldInfo{
            name, [n](Component&, const Value&, const LoadContext& ctx) { ctx.fail(n + " is read only"); },
            [getter](const Component& c) -> Value { return getter(static_cast<const T&>(c)); }, false});
        info_.fields.back().readOnly = true;
        return *this;
    }

    // B is deduced from the pointer and may be a base of T, so an inherited method can be
    // registered under the derived class. The overload below takes the const methods.
    template <class R, class B, class... Args>
    TypeBuilder& handler(const char* name, R (B::*fn)(Args...)) {
        info_.handlers.push_back(HandlerInfo{
            name, static_cast<int>(sizeof...(Args)),
            [fn](Component& c, const std::vector<Value>& args, const LoadContext& ctx) -> Value {
                return invokeWith(static_cast<T&>(c), fn, args, ctx, std::index_sequence_for<Args...>{});
            }});
        return *this;
    }

    template <class R, class B, class... Args>
    TypeBuilder& handler(const char* name, R (B::*fn)(Args...) const) {
        info_.handlers.push_back(
            HandlerInfo{name, static_cast<int>(sizeof...(Args)),
                        [fn](Component& c, const std::vector<Value>& args, const LoadContext& ctx) -> Value {
                            return invokeConst(static_cast<const T&>(c), fn, args, ctx,
                                               std::index_sequence_for<Args...>{});
                        }});
        return *this;
    }

    // Takes over every field and handler of a base component.
    template <class Base>
    TypeBuilder& inherit() {
        // The base builder writes into the same TypeInfo. Call inherit before adding own entries:
        // the lookups prefer later ones, so a base added last would hide the redefinitions.
        TypeBuilder<Base> base(info_);
        Base::describe(base);
        return *this;
    }

  private:
    // The index sequence pairs each parameter type with its position: for (int, float) the first
    // is decoded from args[0] and the second from args[1]. The order in which arguments are
    // decoded is not fixed, so with two bad ones either may be reported.
    template <class R, class B, class... Args, size_t... I>
    static Value invokeWith(T& self, R (B::*fn)(Args...), const std::vector<Value>& args,
                            const LoadContext& ctx, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            (self.*fn)(detail::decodeArg<Args>(args, I, ctx)...);
            return nullptr;
        } else {
            // The result type is stripped of const and reference to find its Codec, so a method
            // returning const std::string& is encoded as a text.
            return Codec<std::decay_t<R>>::encode((self.*fn)(detail::decodeArg<Args>(args, I, ctx)...));
        }
    }
    template <class R, class B, class... Args, size_t... I>
    static Value invokeConst(const T& self, R (B::*fn)(Args...) const, const std::vector<Value>& args,
                             const LoadContext& ctx, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            (self.*fn)(detail::decodeArg<Args>(args, I, ctx)...);
            return nullptr;
        } else {
            return Codec<std::decay_t<R>>::encode((self.*fn)(detail::decodeArg<Args>(args, I, ctx)...));
        }
    }
    TypeInfo& info_;
};

// Holds for a type with a static describe that accepts its builder; other types are registered
// with a name but no fields or handlers.
template <class T>
concept Describable = requires(TypeBuilder<T>& b) {
    T::describe(b);
};

// Registers T as a side effect of being constructed, which QE_COMPONENT does during static
// initialisation. T needs a default constructor, since create makes one from nothing.
template <class T>
struct Registrar {
    explicit Registrar(const char* name) {
        TypeInfo info;
        info.name = name;
        info.type = typeid(T);
        info.create = [] { return std::make_unique<T>(); };
        info.is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        TypeBuilder<T> builder(info);
        if constexpr (Describable<T>) T::describe(builder);
        // Comes last because it moves info away, and the builder still refers to it until then.
        Registry::get().add(std::move(info));
    }
};

}  // namespace qe

// Registers a component type under its class name. Put it in the type's .cpp.
#define QE_COMPONENT(T) static const ::qe::Registrar<T> qe_registrar_##T(#T)
