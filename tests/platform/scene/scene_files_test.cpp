/*
 * Writes small YAML scenes into a temporary folder, loads them through a SceneFiles source set on
 * a World, and checks the objects, errors and progress that come out. The fixture makes the folder
 * and a button template before each test, and a test then writes its own scene and asks the world
 * for it by name. Holder is the component under test: its fields cover an object reference, a
 * component reference, a number and a list of bindings. A scene file must be written before the
 * world is asked to load it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/world.h"
#include "platform/scene/scene_files.h"
#include "platform/ui/widgets.h"

namespace {

class Holder : public qe::Component {
  public:
    qe::ObjRef other;
    qe::Ref<qe::Label> label;
    int count = 0;
    std::vector<qe::Binding> onPoke;
    // Adds instead of setting, so the result shows how often and with what argument a binding ran:
    // one call with 5 on a fresh Holder gives 5.
    void Poke(int n) { count += n; }
    static void describe(qe::TypeBuilder<Holder>& t) {
        // The true marks the field as required: a scene that leaves it out fails with
        // "Holder.other must be set". That is why the cases about other mistakes still set it.
        t.field("other", &Holder::other, true)
            .field("label", &Holder::label)
            .field("count", &Holder::count)
            .field("onPoke", &Holder::onPoke)
            .handler("Poke", &Holder::Poke);
    }
};
QE_COMPONENT(Holder);

class SceneFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders, which TearDown deletes whole.
        root = std::filesystem::temp_directory_path() /
               ("scene-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates" / "ui");
        // The tests rely on these values: the text and the icon's size are overridden by an
        // instance, while the label size of 20 must come through unchanged.
        write("templates/ui/button.yaml",
              "name: button\n"
              "UiRect: {size: [100, 40]}\n"
              "Label: {text: Press, size: 20}\n"
              "children:\n"
              "  - name: icon\n"
              "    UiRect: {size: [10, 10]}\n");
        files = std::make_shared<qe::SceneFiles>(root);
        world.setSceneSource(files);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // Gives the message of a DataError, or an empty text when the scene loads. An empty text
    // contains none of the expected messages, so a mistake that goes unnoticed fails the test too.
    std::string loadError(const std::string& scene) {
        try {
            world.loadScene(scene);
        } catch (const qe::DataError& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path root;
    std::shared_ptr<qe::SceneFiles> files;
    qe::World world;
};

TEST_F(SceneFilesTest, TemplatesAreExtendedReferencesResolvedAndBindingsCalled) {
    // Paths such as b/deep start at the top of the scene, while ./ok starts at the object that
    // holds the component. The reference to b/deep comes before b in the file, so it can be
    // resolved only once the later objects are known.
    write("scenes/main.yaml",
          "objects:\n"
          "  - name: a\n"
          "    Holder: {other: b/deep, label: ./ok, count: 2,\n"
          "             onPoke: [{on: b/deep, call: Holder.Poke, arg: 5}]}\n"
          "    children:\n"
          "      - name: ok\n"
          "        extends: ui/button\n"
          "        Label: {text: Fine}\n"
          "        children:\n"
          "          - {name: icon, UiRect: {size: [20, 20]}}\n"
          "          - {name: extra}\n"
          "  - name: b\n"
          "    active: false\n"
          "    children:\n"
          "      - name: deep\n"
          "        Holder: {other: a}\n");
    world.loadScene("main");
    qe::GameObject* a = world.find("a");
    ASSERT_NE(a, nullptr);
    auto* h = a->get<Holder>();
    EXPECT_EQ(h->count, 2);
    ASSERT_NE(h->other.get(), nullptr) << "a reference may point at an inactive object";
    EXPECT_EQ(h->other->name, "deep");
    ASSERT_NE(h->label.get(), nullptr);
    EXPECT_EQ(h->label->text, "Fine") << "the instance overrides the template's field";
    EXPECT_EQ(h->label->size, 20) << "and keeps the ones it does not name";
    qe::GameObject* ok = a->child("ok");
    // The template brings icon and the instance lists icon and extra. Merging by name gives two
    // children, where plain appending would give three.
    ASSERT_EQ(ok->childCount(), 2u) << "children merge by name; new ones follow";
    EXPECT_EQ(ok->child("icon")->get<qe::UiRect>()->size, qe::Vec2(20, 20));
    // The binding calls Poke(5) on deep, whose count starts at 0. The count of 2 belongs to a, the
    // object holding the binding.
    h->onPoke[0].invoke();
    EXPECT_EQ(h->other->get<Holder>()->count, 5);
}

TEST_F(SceneFilesTest, MistakesNameFileLineAndObject) {
    struct Case {
        const char* scene;
        const char* expected;
    } cases[] = {
        {"objects:\n  - name: a\n    Nonsense: {}\n", "main.yaml:3: a: unknown component \"Nonsense\""},
        {"objects:\n  - name: a\n    Holder:\n      other: a\n      colour: 3\n",
         "main.yaml:5: a: Holder has no field \"colour\""},
        {"objects:\n  - name: a\n    Holder: {other: a, count: lots}\n",
         "main.yaml:3: a: Holder.count: expected a number"},
        {"objects:\n  - name: a\n    children:\n      - name: b\n        Holder: {}\n",
         "main.yaml:5: a/b: Holder.other must be set"},
        {"objects:\n  - name: a\n    Holder: {other: nowhere}\n",
         "main.yaml:3: a: Holder.other: no object at \"nowhere\""},
        {"objects:\n  - name: a\n    Holder: {other: a, onPoke: [{on: a, call: Holder.Prod}]}\n",
         "Holder has no handler \"Prod\""},
        {"objects:\n  - name: a\n    extends: ui/missing\n", "no such template \"ui/missing\""},
        {"objects:\n  - name: a\n    Holder: {other: a\n", "main.yaml:"},
    };
    for (const Case& c : cases) {
        write("scenes/main.yaml", c.scene);
        qe::SceneFiles fresh(root);
        // Each case rewrites main.yaml, so the world gets a new source that has read nothing of
        // the case before.
        auto source = std::make_shared<qe::SceneFiles>(root);
        world.setSceneSource(source);
        std::string error = loadError("main");
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nwanted: " << c.expected;
    }
}

TEST_F(SceneFilesTest, AsyncLoadReportsProgressAndStopsAtNinetyUntilActivated) {
    // The scene has to be big enough to need at least three steps, or there would be no progress
    // to watch.
    std::string text = "objects:\n";
    for (int i = 0; i < 1000; ++i) text += "  - name: o" + std::to_string(i) + "\n";
    write("scenes/big.yaml", text);
    auto op = world.loadSceneAsync("big");
    std::vector<float> seen;
    bool seenHalfBuilt = false;
    while (!op->isDone()) {
        world.step(1.0f / 60);
        seen.push_back(op->progress);
        // Objects of a load under way exist but nobody finds them yet.
        if (!op->isDone() && world.find("o0")) seenHalfBuilt = true;
    }
    EXPECT_FALSE(seenHalfBuilt);
    ASSERT_GE(seen.size(), 3u) << "a big scene takes several frames";
    EXPECT_GT(seen.front(), 0.0f);
    // The last entry was taken after the step that finished the load, so the one before it is the
    // highest progress seen while still loading. The size check above keeps this index valid.
    EXPECT_LE(seen[seen.size() - 2], 0.9f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_NE(world.find("o999"), nullptr);
    auto un = world.unloadSceneAsync("big");
    world.step(1.0f / 60);
    EXPECT_TRUE(un->isDone());
    // The unload reports itself done after one step, and the objects are looked for only after
    // another.
    world.step(1.0f / 60);
    EXPECT_EQ(world.find("o1"), nullptr);
}

}  // namespace
