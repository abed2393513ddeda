// The fruit basket: its counts, the species shown for each fruit, and the
// pick of a fruit with its hint.
#include <gtest/gtest.h>

#include "saved_game.h"
#include "screen/fruit_inventory.h"
#include "screen/menu_manager.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

using quenlory::Driver;
using quenlory::ok;

// Starts a saved game holding the given fruit and opens the basket with a real press. The returned
// pointer belongs to the driver's world, so it must not be used after the driver is gone.
inventoryManager* openBasket(Driver& d, qe::Value fruit) {
    ok(d, {"pref", "Quenlory_Tut4", 1});  // the basket's first-time hint has been seen
    quenlory::startSavedGame(d, {{"fruitRemain", fruit}});
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_Inventory"}), true);
    ok(d, {"wait", 0.5});
    return d.engine().world().find("Canvas/inventory")->get<inventoryManager>();
}

// Reads the emoji of each picture place in order; an empty string means that the place has been
// given no emoji.
std::vector<std::string> pictures(inventoryManager& m, int fruit) {
    std::vector<std::string> out;
    for (const auto& ref : m.iconsOf(fruit)) out.push_back(ref.get()->emoji);
    return out;
}

TEST(FruitInventory, EachFruitShowsItsNameWhatIsHeldAndOnTheFieldAndWhoLovesIt) {
    Driver d;
    inventoryManager* basket = openBasket(d, {12345, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_NE(basket, nullptr);
    globalData::Instance().fruitFieldAmount[0] = 3;
    // The field count was changed behind the screen's back, so a moment must pass before the label
    // shows it.
    ok(d, {"wait", 0.05});
    EXPECT_EQ(basket->fruitNameText[0].get()->text, "Apple");
    EXPECT_EQ(basket->fruitNameText[9].get()->text, "Coconut");
    EXPECT_EQ(basket->fruitRemainText[0].get()->text, "12,345 ( 3)");
    EXPECT_EQ(basket->fruitRemainText[1].get()->text, "0 ( 0)");
    // Apples: the chicken, the chick and the fox; the fourth place keeps the scene's picture.
    EXPECT_EQ(pictures(*basket, 0), (std::vector<std::string>{"🐔", "🐥", "🦊", ""}));
    // The five-digit count gives a long label, and no text on the screen may run out of its box
    // with it.
    qe::Value screen = ok(d, {"screen"});
    for (const auto& t : screen["texts"]) EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
}

TEST(FruitInventory, AFruitLovedByManyShowsItsFirstThreeAndLastOneOnEveryOpening) {
    Driver d;
    openBasket(d, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_Inventory"}), true) << "closed again";
    // Six species that love bananas, in table order 2, 3, 5, 7, 9 and 27.
    auto table = std::make_shared<animalData>(*DataManager::Instance()->entityAnimal);
    // Species 2, 3 and 27 love bananas already; these three join them in the copy, which leaves
    // the loaded table unchanged. The swap is made while the basket is closed, so both openings
    // below read the new table.
    for (int id : {5, 7, 9}) table->sheets[0].list[static_cast<size_t>(id)].fruitType = 1;
    DataManager::Instance()->entityAnimal = table;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ok(d, {"press", "MenuManager.On_Click_Inventory"});
        ok(d, {"wait", 0.3});
        auto* basket = d.engine().world().find("Canvas/inventory")->get<inventoryManager>();
        // Species 2, 3 and 5 take the first three places. Of 7, 9 and 27, the fourth place is left
        // showing 27. The second opening must give the same result, with nothing carried over from
        // the first.
        EXPECT_EQ(pictures(*basket, 1), (std::vector<std::string>{"🐇", "🐰", "🦆", "🐼"}))
            << "the fourth place ends with the last of them";
        ok(d, {"press", "MenuManager.On_Click_Inventory"});
    }
}

TEST(FruitInventory, TappingAFruitPicksItAloneAndSaysWhoLovesIt) {
    Driver d;
    inventoryManager* basket = openBasket(d, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Fruit 3 is picked first so that picking 7 has a selection to take away.
    for (int fruit : {3, 7}) ok(d, {"press", "inventoryManager.On_Click_FruitInfo", fruit});
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(basket->selectObj[static_cast<size_t>(i)].get()->activeSelf(), i == 7) << i;
    EXPECT_EQ(basket->fruitInfoText.get()->text, "Peanut is the best fruit for cat");
    // This uses the panel's own close button, not the menu button that toggles it.
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_Inventory_Close"}), true);
    EXPECT_EQ(ok(d, {"get", "MenuManager.inventoryPop"}), false);
}

}  // namespace
