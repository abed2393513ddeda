// The pictures of the species: a small icon and a larger card per species id,
// and the food icons of the scene. A picture is the name of a sprite registered
// with the interface, or "emoji:" followed by an item icon from the emoji font;
// an empty name is no picture.
#pragma once

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/ui/widgets.h"
#include "state/singleton_behaviour.h"

inline constexpr const char* kEmojiPicturePrefix = "emoji:";

// Shows a picture on an image; no picture leaves the image empty.
void showPicture(qe::Image& image, const std::string& picture);

class getAnimalIcon : public SingletonBehaviour<getAnimalIcon> {
  public:
    static constexpr int kSpeciesSlots = 22;  // the scene may give more

    std::vector<std::string> animalIconSpriteArray = std::vector<std::string>(kSpeciesSlots);
    std::vector<std::string> animalCardSpriteArray = std::vector<std::string>(kSpeciesSlots);

    std::string GetAnimalIconSprite(int id) const { return at(animalIconSpriteArray, id); }
    std::string GetAnimalCardSprite(int id) const { return at(animalCardSpriteArray, id); }
    std::string GetAnimalIconSprite(const std::string& _name) const {
        return named(animalIconSpriteArray, _name);
    }
    std::string GetAnimalCardSprite(const std::string& _name) const {
        return named(animalCardSpriteArray, _name);
    }

    // A picture that names no registered sprite is a mistake in the scene: said once, here.
    void Start() override;

    static void describe(qe::TypeBuilder<getAnimalIcon>& t);

  private:
    static std::string at(const std::vector<std::string>& pictures, int id);
    static std::string named(const std::vector<std::string>& pictures, const std::string& name);
};

class iconManager : public SingletonBehaviour<iconManager> {
  public:
    std::vector<std::string> _spriteFoodIcon;
    static void describe(qe::TypeBuilder<iconManager>& t);
};
