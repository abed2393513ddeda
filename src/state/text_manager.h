// The localised texts: one text table, built once into a dictionary per sheet
// from key to the text in the device's language, kept across scene loads.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/record.h"
#include "platform/ui/widgets.h"
#include "state/singleton_behaviour.h"

// The text table: sheets of rows with one column per language.
class MessageList {
  public:
    struct Param {
        std::string key, jp, ko, ch, en;
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };
    std::vector<Sheet> sheets;
    static const qe::RecordFields<Param>& fields();
    // Reads assets/tables/NAME, one file per sheet.
    static MessageList load(const std::string& name);
};

// The older text table of the same columns; the game reads MessageList only.
class Entity_MessageList : public MessageList {};

class textManager : public SingletonBehaviour<textManager> {
  public:
    std::string table = "messages";  // the text table asset, set in the scene
    MessageList _Text_Master_Assets_;
    std::map<std::string, std::map<std::string, std::string>> _Text_Master_;
    bool loadComplete = false;

    void Start() override;
    void InitializeText();
    // Hands over a text table as the scene would, in place of the named asset.
    void setTextTable(MessageList table) {
        _Text_Master_Assets_ = std::move(table);
        tableSet_ = true;
    }
    std::string GetMessage(const std::string& key) const;
    std::string GetMessage(const std::string& sheet, const std::string& key) const;
    std::string GetWord(const MessageList::Param& param) const;
    const std::map<std::string, std::map<std::string, std::string>>& Master() const { return _Text_Master_; }
    const std::map<std::string, std::string>* TextMaster() const;

    static void describe(qe::TypeBuilder<textManager>& t);

  private:
    qe::Routine _InitializeText();
    bool tableSet_ = false;
};

// Fills a label from a text key when the label starts.
class TranslationText : public qe::Component {
  public:
    std::string m_TextIDString;
    qe::Ref<qe::Label> m_TargetText;
    qe::Label* targetText();
    void Start() override;
    static void describe(qe::TypeBuilder<TranslationText>& t);
};

// Switches the given fonts to sharp, unfiltered drawing.
class fixFontManager : public qe::Component {
  public:
    std::vector<std::string> fonts;
    void Start() override;
    static void describe(qe::TypeBuilder<fixFontManager>& t);
};
