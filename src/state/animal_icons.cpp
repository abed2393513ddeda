/*
 * Turns picture names into what an image shows and looks up animal pictures by index or by name. A
 * picture is either a sprite name or an emoji marked by a prefix, and an empty string means no
 * picture.
 */
#include "state/animal_icons.h"

#include "platform/core/log.h"
#include "platform/services/engine.h"

void showPicture(qe::Image& image, const std::string& picture) {
    const std::string prefix = kEmojiPicturePrefix;
    if (picture.starts_with(prefix)) {
        // Clearing the other field keeps sprite and emoji from both being set; an empty picture
        // without the prefix clears both.
        image.sprite.clear();
        image.emoji = picture.substr(prefix.size());
    } else {
        image.sprite = picture;
        image.emoji.clear();
        // An image left clear behind an item icon would hide a sprite: it is drawn in its own colours.
        if (!picture.empty() && image.color.a <= 0) image.color = qe::Color{};
    }
}

std::string getAnimalIcon::at(const std::vector<std::string>& pictures, int id) {
    // With three pictures the ids 0 to 2 are valid; -1 or 3 gives an empty string instead of
    // reading outside the list.
    if (id < 0 || id >= static_cast<int>(pictures.size())) return {};
    return pictures[static_cast<size_t>(id)];
}

std::string getAnimalIcon::named(const std::vector<std::string>& pictures, const std::string& name) {
    // Empty slots hold no picture and so never match, not even an empty name.
    for (const std::string& p : pictures)
        if (!p.empty() && p == name) return p;
    return {};
}

void getAnimalIcon::Start() {
    qe::Engine* engine = qe::Engine::current();
    // Without an engine there is no sprite list to check against. The check only logs, and the
    // arrays stay as they are.
    if (!engine) return;
    for (const auto* pictures : {&animalIconSpriteArray, &animalCardSpriteArray})
        for (const std::string& p : *pictures)
            if (!p.empty() && !p.starts_with(kEmojiPicturePrefix) && !engine->ui().hasSprite(p))
                qe::log::error("{}: no picture \"{}\"", gameObject().path(), p);
}

void getAnimalIcon::describe(qe::TypeBuilder<getAnimalIcon>& t) {
    using G = getAnimalIcon;
    // The casts choose the overload that takes an int, since the bare name would be ambiguous.
    t.field("animalIconSpriteArray", &G::animalIconSpriteArray)
        .field("animalCardSpriteArray", &G::animalCardSpriteArray)
        .handler("GetAnimalIconSprite", static_cast<std::string (G::*)(int) const>(&G::GetAnimalIconSprite))
        .handler("GetAnimalCardSprite", static_cast<std::string (G::*)(int) const>(&G::GetAnimalCardSprite));
}
QE_COMPONENT(getAnimalIcon);

void iconManager::describe(qe::TypeBuilder<iconManager>& t) {
    t.field("_spriteFoodIcon", &iconManager::_spriteFoodIcon);
}
QE_COMPONENT(iconManager);
