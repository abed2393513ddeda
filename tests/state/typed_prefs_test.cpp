/*
 * Saves values through PreferenceUtility and reads them back, using prefString and setPrefString
 * to see or spoil the stored text itself. Single values come first, then lists, dictionaries and
 * the Base64 step. The fixture clears the preferences before and after each test, so that a key
 * such as "names", which both tests write, does not carry over.
 */
#include "state/typed_prefs.h"

#include <gtest/gtest.h>

#include "state/prefs.h"

namespace {

class TypedPrefs : public ::testing::Test {
  protected:
    void SetUp() override { clearPrefs(); }
    void TearDown() override { clearPrefs(); }
};

TEST_F(TypedPrefs, NumbersTextsAndFlagsAreStoredAsText) {
    PreferenceUtility::Save("coins", 42);
    EXPECT_EQ(prefString("coins"), "42");
    EXPECT_EQ(PreferenceUtility::Load("coins", 7), 42);
    EXPECT_EQ(PreferenceUtility::Load("never", 7), 7);
    PreferenceUtility::Save("speed", 1.25f);
    EXPECT_EQ(PreferenceUtility::Load("speed", 0.0f), 1.25f);
    PreferenceUtility::Save("name", "Pip");
    EXPECT_EQ(PreferenceUtility::Load("name", "nobody"), "Pip");
    EXPECT_EQ(PreferenceUtility::Load("name", 3), 3);  // a text that is no number

    // A true flag reads back as its own key. A false one reads back as an empty text and counts as
    // unset, so Load returns the default.
    PreferenceUtility::Save("tutorialSeen", true);
    EXPECT_EQ(PreferenceUtility::LoadAndDecryptValue("tutorialSeen"), "tutorialSeen");
    PreferenceUtility::Save("tutorialSeen", false);
    EXPECT_EQ(PreferenceUtility::LoadAndDecryptValue("tutorialSeen"), "");
    EXPECT_EQ(PreferenceUtility::Load("tutorialSeen", "unset"), "unset");
}

TEST_F(TypedPrefs, ListsAndDictionariesReadBackWhatWasWritten) {
    EXPECT_TRUE(PreferenceUtility::LoadList<int>("never").empty());
    EXPECT_TRUE((PreferenceUtility::LoadDict<std::string, int>("never").empty()));
    // An empty entry, quotes, an equals sign and a long text would each expose a format that
    // splits or cuts entries.
    const std::vector<std::string> names{"Pip", "", "Mümmel=\"x\"", std::string(1000, 'a')};
    PreferenceUtility::SaveList("names", names);
    EXPECT_EQ(PreferenceUtility::LoadList<std::string>("names"), names);
    const std::map<int, double> best{{1, 31.5}, {-4, 1e80}};
    PreferenceUtility::SaveDict("best", best);
    EXPECT_EQ((PreferenceUtility::LoadDict<int, double>("best")), best);
    // Every length of tail reads back through the Base64 padding.
    for (std::string s : {"", "a", "ab", "abc", "abcd"})
        EXPECT_EQ(PreferenceUtility::Deserialize(PreferenceUtility::Serialize(s)), s);
    setPrefString("names", "not*base64!");
    EXPECT_TRUE(PreferenceUtility::LoadList<std::string>("names").empty());
}

}  // namespace
