/*
 * Checks the picture lookups of getAnimalIcon, by species number and by name, and how showPicture
 * puts a picture name onto an Image. Both lookups answer with an empty string when there is no
 * picture, and showPicture turns an empty string into an empty image.
 */
#include "state/animal_icons.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace {

class Icons : public ::testing::Test {
  protected:
    void SetUp() override {
        world.createScene("test");
        icons = world.create("icons")->add<getAnimalIcon>();
        for (int id = 0; id < getAnimalIcon::kSpeciesSlots; ++id) {
            // Icon and card names differ, so a lookup in the wrong array shows up.
            icons->animalIconSpriteArray[id] = "icons/animal_" + std::to_string(id);
            icons->animalCardSpriteArray[id] = "cards/animal_" + std::to_string(id);
        }
    }
    qe::World world;
    getAnimalIcon* icons = nullptr;
};

TEST_F(Icons, PicturesAreLookedUpBySpeciesWithinTheArray) {
    icons->animalIconSpriteArray[5].clear();  // a slot the scene left empty
    struct Case {
        int id;
        std::string icon, card;
    };
    // Slots run from 0 to 21, so 22 and -1 fall just outside; slot 5 has lost its icon but keeps
    // its card.
    const Case cases[] = {
        {0, "icons/animal_0", "cards/animal_0"},
        {21, "icons/animal_21", "cards/animal_21"},
        {5, "", "cards/animal_5"},
        {22, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(icons->GetAnimalIconSprite(c.id), c.icon);
        EXPECT_EQ(icons->GetAnimalCardSprite(c.id), c.card);
    }
    // The bound has to follow the array's real length, since a scene may leave it empty.
    icons->animalCardSpriteArray.clear();
    EXPECT_EQ(icons->GetAnimalCardSprite(0), "");
}

TEST_F(Icons, ANameFindsOnlyAnExactPictureAndNeverAnEmptySlot) {
    icons->animalIconSpriteArray[3].clear();
    EXPECT_EQ(icons->GetAnimalIconSprite(std::string("icons/animal_7")), "icons/animal_7");
    EXPECT_EQ(icons->GetAnimalIconSprite(std::string("Icons/animal_7")), "");
    EXPECT_EQ(icons->GetAnimalIconSprite(std::string("icons/animal_3")), "");
    // Slot 3 is empty by now, so a plain comparison would match it.
    EXPECT_EQ(icons->GetAnimalIconSprite(std::string("")), "");
    EXPECT_EQ(icons->GetAnimalCardSprite(std::string("icons/animal_7")), "") << "cards are their own array";
}

TEST_F(Icons, APictureShowsAsASpriteOrAsAnItemIcon) {
    qe::Image image;
    image.emoji = "x";
    image.color = qe::Color::hex(0xffffff, 0);  // clear, as behind an item icon
    showPicture(image, "icons/animal_2");
    EXPECT_EQ(image.sprite, "icons/animal_2");
    EXPECT_EQ(image.emoji, "");
    EXPECT_EQ(image.color.a, 1) << "a sprite on a clear image would not be drawn";
    // The prefix marks the rest as an emoji, and the sprite set before has to go.
    showPicture(image, std::string(kEmojiPicturePrefix) + "\U0001F414");
    EXPECT_EQ(image.sprite, "");
    EXPECT_EQ(image.emoji, "\U0001F414");
    showPicture(image, "");
    EXPECT_EQ(image.sprite + image.emoji, "") << "no picture leaves the image empty";
}

}  // namespace
