/*
 * Looks up levels through DataManager::GetUserExpData, first without a table and then with one of
 * two sheets.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "state/data_manager.h"

TEST(UserLevelRow, FindsTheRowOfALevelInTheUserSheet) {
    qe::World w;
    w.createScene("t");
    qe::GameObject* o = w.create("data");
    o->setActive(false);
    auto* data = o->add<DataManager>();
    auto row = data->GetUserExpData(3);
    ASSERT_TRUE(row.has_value()) << "without the table, an empty row";
    EXPECT_EQ(row->level, 0);

    auto table = std::make_shared<userLevelData>();
    // Level 3 stands in both sheets, so a search that ignored the sheet names would return 999
    // instead of 300.
    table->sheets.push_back({"other", {{3, 999, 999, 0}}});
    table->sheets.push_back({"user_level", {{1, 100, 100, 0}, {3, 300, 600, 0}}});
    data->_userLevelData = table;
    row = data->GetUserExpData(3);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->need_heart, 300) << "read from the sheet named for users, not the first";
    EXPECT_FALSE(data->GetUserExpData(7).has_value());
}
