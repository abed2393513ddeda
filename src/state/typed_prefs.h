// Typed values over the preference store, all kept as text: numbers in
// decimal, a true flag as its own key, and whole lists and dictionaries as
// Base64 of their JSON form. The key and value hooks pass everything through.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/value.h"

class PreferenceUtility {
  public:
    static std::string EncryptKey(const std::string& key) { return key; }
    static std::string EncryptValue(const std::string& value) { return value; }
    static std::string DecryptValue(const std::string& value) { return value; }

    // The text under key; empty when nothing is stored.
    static std::string LoadAndDecryptValue(const std::string& key);

    static void Save(const std::string& key, int value);
    static void Save(const std::string& key, float value);
    static void Save(const std::string& key, const std::string& value);
    static void Save(const std::string& key, const char* value) { Save(key, std::string(value)); }
    // True stores the key's own text, false the empty text.
    static void Save(const std::string& key, bool value);

    // The default when the stored text is empty or does not read as a number.
    static int Load(const std::string& key, int defaultValue);
    static float Load(const std::string& key, float defaultValue);
    static std::string Load(const std::string& key, const std::string& defaultValue);
    static std::string Load(const std::string& key, const char* defaultValue) {
        return Load(key, std::string(defaultValue));
    }

    template <class T>
    static void SaveList(const std::string& key, const std::vector<T>& list) {
        store(key, Serialize(qe::Codec<std::vector<T>>::encode(list)));
    }
    template <class K, class V>
    static void SaveDict(const std::string& key, const std::map<K, V>& dict) {
        qe::Value pairs = qe::Value::array();
        for (const auto& [k, v] : dict) pairs.push_back({qe::Codec<K>::encode(k), qe::Codec<V>::encode(v)});
        store(key, Serialize(pairs));
    }
    // An empty list when nothing is stored or the text does not read back.
    template <class T>
    static std::vector<T> LoadList(const std::string& key) {
        std::vector<T> out;
        if (!stored(key)) return out;
        qe::Value v = Deserialize(LoadAndDecryptValue(key));
        if (!v.is_array()) return out;
        try {
            qe::Codec<std::vector<T>>::decode(v, out, qe::LoadContext{key});
        } catch (const std::exception&) {
            out.clear();
        }
        return out;
    }
    template <class K, class V>
    static std::map<K, V> LoadDict(const std::string& key) {
        std::map<K, V> out;
        if (!stored(key)) return out;
        qe::Value v = Deserialize(LoadAndDecryptValue(key));
        if (!v.is_array()) return out;
        try {
            for (const qe::Value& pair : v) {
                if (!pair.is_array() || pair.size() != 2) continue;
                K k{};
                V x{};
                qe::LoadContext c{key};
                qe::Codec<K>::decode(pair[0], k, c);
                qe::Codec<V>::decode(pair[1], x, c);
                out[k] = std::move(x);
            }
        } catch (const std::exception&) {
            out.clear();
        }
        return out;
    }

    // A value as Base64 text, and back; null when the text does not read.
    static std::string Serialize(const qe::Value& value);
    static qe::Value Deserialize(const std::string& str);

  private:
    static void store(const std::string& key, const std::string& text);
    static bool stored(const std::string& key);
};
