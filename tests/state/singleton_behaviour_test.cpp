/*
 * Creates and destroys components of one singleton type in a small world and checks which of them
 * Instance() gives back. The log is the second thing observed, so its recent lines are taken
 * before the step whose report matters. A world step follows each destroy before Instance() is
 * read again.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "state/singleton_behaviour.h"

namespace {

class Keeper : public SingletonBehaviour<Keeper> {
  public:
    static void describe(qe::TypeBuilder<Keeper>&) {}
};
QE_COMPONENT(Keeper);

bool logged(const std::string& text) {
    for (const auto& line : qe::log::takeRecent())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(SingletonBehaviour, TheFirstStaysTheInstanceASecondIsReportedAndDestructionEmptiesIt) {
    qe::World w;
    w.createScene("t");
    qe::log::takeRecent();
    Keeper* first = w.create("first")->add<Keeper>();
    EXPECT_FALSE(logged("<!> Instance")) << "the first finds itself";
    EXPECT_EQ(Keeper::Instance(), first);
    Keeper* second = w.create("second")->add<Keeper>();
    EXPECT_TRUE(logged(" this : second <!> Instance : first"));
    EXPECT_EQ(Keeper::Instance(), first) << "the second stays alive, the first stays registered";
    w.destroy(&second->gameObject());
    w.step(0.01f);
    EXPECT_EQ(Keeper::Instance(), first) << "looked up again after any destruction";
    Keeper* third = w.create("third")->add<Keeper>();
    logged("");
    w.destroy(&first->gameObject());
    w.step(0.01f);
    EXPECT_EQ(Keeper::Instance(), third);
    // The last holder is switched off before it is destroyed, so the final null also covers an
    // object that was inactive.
    third->gameObject().setActive(false);
    w.destroy(&third->gameObject());
    w.step(0.01f);
    EXPECT_EQ(Keeper::Instance(), nullptr);
}

}  // namespace
