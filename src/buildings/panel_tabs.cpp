// The tabs of the buildings panel: one page shown at a time, its tab in ink.
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"
#include "platform/core/theme_colors.h"

namespace {
// An unknown name gives white, and find avoids adding an entry to the shared theme map.
qe::Color colour(const char* name) {
    auto& colours = qe::themeColors();
    auto it = colours.find(name);
    return it != colours.end() ? it->second : qe::Color{1, 1, 1, 1};
}
}  // namespace

// Pages and tabs are matched by position, so both lists must keep the same order. They may differ
// in length, since each is walked on its own.
class buildTabs : public qe::Component {
  public:
    std::vector<qe::ObjRef> pages;
    std::vector<qe::Ref<qe::Image>> tabs;
    int shown = 0;

    // Reapplies the last chosen page whenever the panel is enabled again.
    void OnEnable() override { On_Click_Page(shown); }

    // The index is not clamped: with three pages, 3 hides them all and is remembered in shown.
    void On_Click_Page(int index) {
        shown = index;
        for (size_t i = 0; i < pages.size(); ++i)
            if (qe::GameObject* p = pages[i].get()) p->setActive(static_cast<int>(i) == index);
        for (size_t i = 0; i < tabs.size(); ++i) {
            qe::Image* tab = tabs[i].get();
            if (!tab) continue;
            const bool on = static_cast<int>(i) == index;
            tab->color = colour(on ? "ink" : "creamDeep");
            // The label takes the opposite colour to stay readable against its tab.
            if (qe::GameObject* l = tab->gameObject().findRelative("label"))
                if (auto* label = l->get<qe::Label>()) label->color = colour(on ? "cream" : "ink");
        }
    }

    static void describe(qe::TypeBuilder<buildTabs>& t) {
        t.field("pages", &buildTabs::pages)
            .field("tabs", &buildTabs::tabs)
            .field("shown", &buildTabs::shown)
            .handler("On_Click_Page", &buildTabs::On_Click_Page);
    }
};
QE_COMPONENT(buildTabs);
