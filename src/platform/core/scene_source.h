// How the World gets the objects of a scene by name, without knowing files.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qe {

class World;
class GameObject;

class SceneBuilder {
  public:
    virtual ~SceneBuilder() = default;
    // Builds up to maxObjects more objects; returns the fraction built so far, 0 to 1.
    virtual float buildSome(int maxObjects) = 0;
    // Resolves references and returns the scene's root objects, not yet activated.
    virtual std::vector<GameObject*> finish() = 0;
};

class SceneSource {
  public:
    virtual ~SceneSource() = default;
    virtual std::unique_ptr<SceneBuilder> begin(World& world, const std::string& scene, int sceneId) = 0;
};

}  // namespace qe
