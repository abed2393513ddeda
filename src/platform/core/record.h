// Field tables of plain records (run-time state, saved records, table rows):
// one list of fields, written once, serves reading and writing alike.
#pragma once

#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace qe {

template <class T>
struct RecordField {
    std::string name;
    std::function<Value(const T&)> get;
    std::function<void(T&, const Value&, const LoadContext&)> set;
};

template <class T>
class RecordFields {
  public:
    template <class F>
    RecordFields& field(const char* name, F T::*member) {
        fields_.push_back(
            {name, [member](const T& r) { return Codec<F>::encode(r.*member); },
             [member](T& r, const Value& v, const LoadContext& c) { Codec<F>::decode(v, r.*member, c); }});
        return *this;
    }
    const std::vector<RecordField<T>>& fields() const { return fields_; }
    const RecordField<T>* find(std::string_view name) const {
        for (const auto& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }
    Value toValue(const T& r) const {
        Value v = Value::object();
        for (const auto& f : fields_) v[f.name] = f.get(r);
        return v;
    }

  private:
    std::vector<RecordField<T>> fields_;
};

}  // namespace qe
