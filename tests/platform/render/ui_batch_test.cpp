#include <gtest/gtest.h>

#include "platform/render/ui_batch.h"

using namespace qe;
using namespace qe::gfx;

TEST(UiBatch, TexturesShareCallsUntilTheSlotsRunOutAndOrderIsKept) {
    UiBatch ui;
    for (TextureId t : {1u, 2u, 1u, 3u, 4u, 0u, 5u, 2u}) {
        UiQuad q;
        q.rect = {0, 0, 10, 10};
        q.texture = t;
        ui.add(q);
    }
    // Textures 1-4 (and an untextured quad) fit one call; 5 starts the next, where 2 is bound again.
    ASSERT_EQ(ui.ranges().size(), 2u);
    EXPECT_EQ(ui.ranges()[0].indexCount, 6u * 6);
    EXPECT_EQ(ui.ranges()[1].firstIndex, 6u * 6);
    EXPECT_EQ(ui.ranges()[1].indexCount, 6u * 2);
    EXPECT_EQ(ui.ranges()[1].textures[0], 5u);
    EXPECT_EQ(ui.ranges()[1].textures[1], 2u);
    // Each quad's slot names its own texture in the call it landed in.
    EXPECT_EQ(ui.vertices()[4 * 2].shape.w, 0);   // texture 1 again
    EXPECT_EQ(ui.vertices()[4 * 5].shape.w, -1);  // untextured
    EXPECT_EQ(ui.vertices()[4 * 7].shape.w, 1);   // texture 2 in the second call
}

TEST(UiBatch, ShadowsComeFirstAndClipsNest) {
    UiBatch ui;
    UiQuad panel;
    panel.rect = {10, 10, 100, 50};
    panel.radius = 80;  // more than half the height: a pill
    panel.shadowBlur = 6;
    ui.pushClip({0, 0, 60, 200});
    ui.pushClip({20, 0, 200, 200});
    ui.add(panel);
    ui.popClip();
    ui.popClip();
    ASSERT_EQ(ui.vertices().size(), 8u);
    const UiBatch::Vertex& shadow = ui.vertices()[0];
    const UiBatch::Vertex& body = ui.vertices()[4];
    EXPECT_EQ(shadow.shape.z, 6);                   // softened by the blur
    EXPECT_LT(shadow.position.x, body.position.x);  // grown by the blur
    EXPECT_EQ(body.shape.x, 25);                    // radius capped at half the height
    EXPECT_EQ(body.clip, Vec4(20, 0, 60, 200));     // the inner clip cut by the outer one
    ui.add(panel);
    EXPECT_GT(ui.vertices().back().clip.z, 1e6f);  // no clip after popping
}
