/*
 * Turns a table of localised rows into one dictionary per sheet and hands the texts to labels by
 * key. Start reads the table, a routine then picks one language column per row through GetWord,
 * and GetMessage looks up what was stored. The language is therefore fixed when the dictionaries
 * are built, not at lookup. A lookup made before that finds nothing and gives an empty string.
 */
#include "state/text_manager.h"

#include "platform/services/paths.h"
#include "platform/services/tsv.h"
#include "state/global_data.h"

namespace {
// Cuts white space from both ends, so " a b\r" becomes "a b". Text of nothing but white space
// gives an empty string; past that check a last character is sure to exist, which keeps the length
// below valid.
std::string trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}
}  // namespace

const qe::RecordFields<MessageList::Param>& MessageList::fields() {
    static const qe::RecordFields<Param> t = [] {
        qe::RecordFields<Param> f;
        f.field("key", &Param::key)
            .field("jp", &Param::jp)
            .field("ko", &Param::ko)
            .field("ch", &Param::ch)
            .field("en", &Param::en);
        return f;
    }();
    return t;
}

MessageList MessageList::load(const std::string& name) {
    MessageList m;
    for (const qe::TsvSheet& s : qe::readTable(qe::assetRoot() / "tables" / name))
        m.sheets.push_back({s.name, qe::rowsOf(s, fields())});
    return m;
}

void textManager::Start() {
    world().keepAcrossLoads(&gameObject());
    InitializeText();
}

void textManager::InitializeText() {
    // A table handed in through setTextTable has already set the flag, so the named asset is not
    // read over it. The flag also keeps a repeated call from reading the asset again.
    if (!tableSet_ && !table.empty()) {
        _Text_Master_Assets_ = MessageList::load(table);
        tableSet_ = true;
    }
    if (!tableSet_) return;  // without a text table nothing is built
    startRoutine(_InitializeText());
}

qe::Routine textManager::_InitializeText() {
    for (const MessageList::Sheet& sheet : _Text_Master_Assets_.sheets) {
        std::map<std::string, std::string> texts;
        for (const MessageList::Param& row : sheet.list)
            texts.emplace(trim(row.key), GetWord(row));       // first wins
        // Since emplace leaves an existing entry alone, running this routine again keeps the texts
        // built the first time.
        _Text_Master_.emplace(sheet.name, std::move(texts));  // the first sheet of a name wins
    }
    co_await qe::nextFrame();
    loadComplete = true;
}

// Languages are matched by exact name, and one without a branch here, such as "French", reads the
// English column.
std::string textManager::GetWord(const MessageList::Param& p) const {
    const std::string& lang = globalData::Instance().sysLang;
    if (lang == "Japanese") return trim(p.jp);
    if (lang == "Korean") return trim(p.ko);
    // German reads its own column where the table has one; an empty cell reads English.
    if (lang == "German" && !trim(p.ch).empty()) return trim(p.ch);
    return trim(p.en);
}

const std::map<std::string, std::string>* textManager::TextMaster() const {
    // The pointer leads into the map itself; later insertions do not move a std::map entry, so it
    // stays valid while that entry exists.
    auto it = _Text_Master_.find("MessageList");
    return it == _Text_Master_.end() ? nullptr : &it->second;
}

std::string textManager::GetMessage(const std::string& key) const {
    return GetMessage("MessageList", key);
}

std::string textManager::GetMessage(const std::string& sheet, const std::string& key) const {
    auto s = _Text_Master_.find(sheet);
    if (s == _Text_Master_.end()) return {};
    // Stored keys were trimmed but the argument is not, so a key with a stray space misses. A miss
    // looks the same to the caller as a blank cell.
    auto k = s->second.find(key);
    return k == s->second.end() ? std::string() : k->second;
}

void textManager::describe(qe::TypeBuilder<textManager>& t) {
    t.field("table", &textManager::table)
        .field("loadComplete", &textManager::loadComplete)
        .handler("GetMessage", static_cast<std::string (textManager::*)(const std::string&) const>(
                                   &textManager::GetMessage))
        .handler("InitializeText", &textManager::InitializeText);
}
QE_COMPONENT(textManager);

qe::Label* TranslationText::targetText() {
    // Without a label set in the scene, the one on the same object is used and remembered for
    // later calls.
    if (!m_TargetText.get()) m_TargetText = qe::Ref<qe::Label>(gameObject().get<qe::Label>());
    return m_TargetText.get();
}

void TranslationText::Start() {
    // The lookup happens once, so the manager's dictionaries have to be filled before this runs; a
    // miss blanks the label.
    if (qe::Label* l = targetText())
        if (textManager* tm = textManager::Instance()) l->text = tm->GetMessage(m_TextIDString);
}

void TranslationText::describe(qe::TypeBuilder<TranslationText>& t) {
    t.field("m_TextIDString", &TranslationText::m_TextIDString)
        .field("m_TargetText", &TranslationText::m_TargetText);
}
QE_COMPONENT(TranslationText);

void fixFontManager::Start() {
    // Glyphs are drawn texel for pixel with no smoothing between texels, which is
    // what this asks of each font; nothing more to switch.
}

void fixFontManager::describe(qe::TypeBuilder<fixFontManager>& t) {
    t.field("fonts", &fixFontManager::fonts);
}
QE_COMPONENT(fixFontManager);
