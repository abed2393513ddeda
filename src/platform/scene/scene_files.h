// Scenes and templates as YAML files.
//
// A scene file holds `objects:`, a list of object definitions. A template
// file holds one object definition. An object definition has the keys name,
// extends (a template path below templates/), tag, layer, active, position,
// rotation (Euler degrees), scale and children; every other key names a
// component and maps its fields:
//
//   - name: upgrade
//     extends: ui/green_button
//     Label: {key: BUILD_LevelUp}
//     Button: {onClick: [{on: ../../script, call: buildCollectManager.On_Click_Upgrade_Home}]}
//
// An object that extends a template overrides its fields; its children
// merge with the template's children of the same name, and new ones follow.
// Everything is loaded, then references are resolved; an unknown component,
// field or handler, a wrong type or a required reference left unset is an
// error naming file, line and object path.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene_source.h"
#include "platform/core/value.h"

namespace qe {

struct FieldDef {
    std::string name;
    Value value;
    std::string where;  // file:line
};

struct ComponentDef {
    std::string type;
    std::string where;
    std::vector<FieldDef> fields;
};

struct ObjectDef {
    std::string name;
    std::string where;
    std::string tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position, rotation, scale;
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
    size_t count() const;
};

class SceneFiles : public SceneSource {
  public:
    explicit SceneFiles(std::filesystem::path assetRoot);
    std::unique_ptr<SceneBuilder> begin(World& world, const std::string& scene, int sceneId) override;

    // Parsed definitions, cached.
    const std::vector<ObjectDef>& scene(const std::string& name);
    const ObjectDef& templ(const std::string& name);
    // Makes one object tree from a template, activated, for run-time use.
    GameObject* instantiateTemplate(World& world, const std::string& name, GameObject* parent);
    std::vector<std::string> sceneNames() const;
    std::vector<std::string> templateNames() const;
    const std::filesystem::path& root() const { return root_; }
    // Another folder of scene files, looked in after the assets' own (test fixtures).
    void addSceneFolder(std::filesystem::path folder) { extraScenes_.push_back(std::move(folder)); }

  private:
    ObjectDef parseObject(const void* yamlNode, const std::string& file, const std::string& parentPath,
                          int depth);
    std::filesystem::path root_;
    std::vector<std::filesystem::path> extraScenes_;
    std::map<std::string, std::vector<ObjectDef>> scenes_;
    std::map<std::string, ObjectDef> templates_;
    std::vector<std::string> loadingTemplates_;  // to report a template that extends itself
};

// Builds objects from definitions into a scene; shared by scene loads and templates.
class DefinitionBuilder : public SceneBuilder {
  public:
    DefinitionBuilder(World& world, const std::vector<ObjectDef>& defs, int sceneId,
                      GameObject* parent = nullptr);
    // Reads the definitions on its first step, which then counts for a share of the progress.
    DefinitionBuilder(World& world, std::function<const std::vector<ObjectDef>&()> read, int sceneId);
    float buildSome(int maxObjects) override;
    std::vector<GameObject*> finish() override;

  private:
    struct Item {
        const ObjectDef* def;
        GameObject* parent;
        std::string path;
    };
    void queueAll(const std::vector<ObjectDef>& defs, GameObject* parent);
    World& world_;
    int scene_;
    std::function<const std::vector<ObjectDef>&()> read_;
    std::vector<Item> queue_;
    size_t next_ = 0;
    size_t total_ = 0;
    size_t built_ = 0;
    std::vector<GameObject*> roots_;
    struct Deferred {
        GameObject* object;
        const ObjectDef* def;
        std::string path;
    };
    std::vector<Deferred> objects_;
    GameObject* parent_;
};

}  // namespace qe
