/*
 * Covers how a node tree turns local settings into results in world space: mapped points, hit
 * tests, lookup, inherited opacity and visibility, deferred destruction and draw order. The tests
 * build small trees with emplaceChild(), whose returned reference points to a node held by its
 * parent. Drawing goes to a RecordingRenderer, whose list of calls then shows the order and the
 * clipping.
 */
#include "platform/scene/node.hpp"

#include <gtest/gtest.h>

#include "platform/scene/panel.hpp"
#include "platform/scene/recording_renderer.hpp"

namespace slots {
namespace {

// Rotation and scaling in float do not land exactly on whole numbers, so points are compared with
// a small tolerance.
constexpr float kEps = 1e-3f;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
}

TEST(NodeTransform, LocalPointsMapThroughTheWholeChain) {
    struct Case {
        const char* what;
        Vec2 parentPos;
        Vec2 parentScale;
        float parentRotation;
        Vec2 childPos;
        Vec2 local;  // a point in the child's space
        Vec2 world;
    };
    // In the second case x is (1 + 10) * 2 + 100 = 122 and y is (1 + 10) * 3 + 100 = 133. In the
    // last, (10, 0) is first scaled to (20, 0) and then turned to (0, 20); turning first would
    // give (0, 10), since the x scale would act on 0.
    const Case cases[] = {
        {"translation adds", {100, 50}, {1, 1}, 0, {10, 20}, {1, 2}, {111, 72}},
        {"parent scale scales the child's offset", {100, 100}, {2, 3}, 0, {10, 10}, {1, 1}, {122, 133}},
        {"rotation turns clockwise in y-down space", {0, 0}, {1, 1}, 90, {10, 0}, {0, 0}, {0, 10}},
        {"scale applies before rotation", {0, 0}, {2, 1}, 90, {10, 0}, {0, 0}, {0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node parent("p");
        parent.setPosition(c.parentPos);
        parent.setScale(c.parentScale);
        parent.setRotation(c.parentRotation);
        Node& child = parent.emplaceChild<Node>("c");
        child.setPosition(c.childPos);
        expectNear(child.toWorld(c.local), c.world);
        // The same pair is used backwards, so toLocal() must be the exact inverse of toWorld().
        expectNear(child.toLocal(c.world), c.local);
    }
}

TEST(NodeTransform, AnchorPlacesTheRectangleAroundThePosition) {
    Node n;
    n.setSize({200, 100});
    n.setPosition({500, 500});
    expectNear(n.worldCenter(), {500, 500});
    // At anchor {0, 0} the position is the top left corner, so the centre moves to 500 + 200 / 2 =
    // 600 and 500 + 100 / 2 = 550.
    n.setAnchor({0, 0});
    expectNear(n.worldCenter(), {600, 550});
    EXPECT_EQ(n.worldBounds(), (Rect{500, 500, 200, 100}));
}

TEST(NodeHitTest, FollowsScaleAndRotation) {
    Node n;
    n.setSize({200, 20});  // a long thin bar
    // The bar spans 900 to 1100 across and 490 to 510 down. Turned by 90 degrees it spans 990 to
    // 1010 across and 400 to 600 down, so the two probe points swap their results.
    n.setPosition({1000, 500});
    EXPECT_TRUE(n.hitTest({1090, 500}));
    EXPECT_FALSE(n.hitTest({1000, 590}));
    n.setRotation(90);  // now it stands upright
    EXPECT_FALSE(n.hitTest({1090, 500}));
    EXPECT_TRUE(n.hitTest({1000, 590}));
    n.setScale(0.0f);  // scaled to nothing: never hit, no division by zero
    EXPECT_FALSE(n.hitTest({1000, 500}));
}

TEST(NodeTree, FindsByNameAndPath) {
    Node root("root");
    Node& popup = root.emplaceChild<Node>("popup");
    Node& panel = popup.emplaceChild<Node>("panel");
    Node& close = panel.emplaceChild<Node>("close");
    root.emplaceChild<Node>("close");  // same name elsewhere

    EXPECT_EQ(root.findPath("popup/panel/close"), &close);
    // Each part of a path must name a direct child of the node before it, so skipping "panel"
    // finds nothing, and neither does an empty part.
    EXPECT_EQ(root.findPath("popup/close"), nullptr);
    EXPECT_EQ(root.findPath("popup//close"), nullptr);
    EXPECT_EQ(root.findPath(""), nullptr);
    // find() searches deeper levels too: "close" is a grandchild of the popup.
    EXPECT_EQ(popup.find("close"), &close);
    // path() starts with the root's own name, while findPath() starts below the node it is called
    // on.
    EXPECT_EQ(close.path(), "root/popup/panel/close");
}

TEST(NodeTree, OpacityMultipliesDownAndHiddenAncestorsHide) {
    Node root;
    root.setOpacity(0.5f);
    Node& mid = root.emplaceChild<Node>();
    mid.setOpacity(0.5f);
    Node& leaf = mid.emplaceChild<Node>();
    EXPECT_FLOAT_EQ(leaf.worldOpacity(), 0.25f);
    EXPECT_TRUE(leaf.visibleInTree());
    mid.setVisible(false);
    EXPECT_FALSE(leaf.visibleInTree());
}

TEST(NodeTree, DestroyWaitsForTheEndOfTheFrame) {
    Node root;
    Node& doomed = root.emplaceChild<Node>("doomed");
    NodeHandle handle = doomed.handle();
    doomed.destroy();
    // Lookup by name skips the node from the moment destroy() is called, though the object lives
    // on until the flush.
    EXPECT_EQ(root.child("doomed"), nullptr);
    EXPECT_NE(handle.get(), nullptr);  // still safe to touch from the callback that destroyed it
    // After the flush the reference `doomed` must not be used; the handle can still be asked and
    // gives null.
    flushDestroyedNodes();
    EXPECT_EQ(handle.get(), nullptr);
}

TEST(NodeDraw, DrawsByZOrderThenInsertionOrderAndSkipsHiddenSubtrees) {
    Node root;
    // The blue channel serves as an id: rgb 0x000003 is read back below as color.b == 3.
    const auto add = [&](Node& parent, std::uint32_t rgb, int z) -> Panel& {
        auto& p = parent.emplaceChild<Panel>("", Fill{Color::rgb(rgb)});
        p.setSize({10, 10});
        p.setZOrder(z);
        return p;
    };
    // Added first but drawn third, since z 1 comes after z 0. The panel with id 4 has the same z
    // and follows by insertion order.
    add(root, 0x000003, 1);
    Panel& second = add(root, 0x000001, 0);
    add(second, 0x000002, -5);  // a child draws after its parent whatever its z
    add(root, 0x000004, 1);
    Panel& hidden = add(root, 0x0000FF, 0);
    add(hidden, 0x0000FE, 9);
    hidden.setVisible(false);
    // At opacity 0 the panel makes no draw call at all, so its id is missing from the list.
    Panel& faded = add(root, 0x0000FD, 0);
    faded.setOpacity(0);

    RecordingRenderer r;
    root.drawTree(r, DrawState{});
    std::vector<std::uint8_t> order;
    for (const auto& call : r.calls()) order.push_back(call.color.b);
    EXPECT_EQ(order, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(NodeDraw, ClippingWrapsTheChildren) {
    Node root;
    root.setSize({100, 100});
    root.setAnchor({0, 0});
    root.setClipsChildren(true);
    root.emplaceChild<Panel>().setSize({10, 10});
    RecordingRenderer r;
    root.drawTree(r, DrawState{});
    // The three calls are push, the panel and pop. The assertion also guards the indexing below.
    ASSERT_EQ(r.calls().size(), 3u);
    EXPECT_EQ(r.calls()[0].kind, RecordingRenderer::Kind::PushClip);
    EXPECT_EQ(r.calls()[0].bounds, (Rect{0, 0, 100, 100}));
    EXPECT_EQ(r.calls()[2].kind, RecordingRenderer::Kind::PopClip);
}

}  // namespace
}  // namespace slots
