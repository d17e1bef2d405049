/*
 * Checks how Transform turns local position, rotation and scale into world poses and back, through
 * parents, caches and reparenting. The fixture owns a harness, so each test works in its own run,
 * and Make builds the hierarchies out of local values. Expected numbers are worked out by hand
 * from one convention: 90 degrees about up takes +x to -z and +z to +x. Results then go through
 * the two tolerance helpers, since float trigonometry does not give exact values.
 */
#include "engine/core/SceneObject.h"
#include "tests/support/Harness.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped.
// For unit quaternions the dot is the cosine of half the angle between them, so 1e-5 lets about
// half a degree pass.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    EXPECT_NEAR(std::abs(Quaternion::Dot(actual, expected)), 1.0f, 1e-5f);
}

struct Transforms : testing::Test {
    test::Harness harness;

    // The parent is set first, with false so that no world pose is preserved, and the values
    // written afterwards are therefore relative to it. A null parent makes a root, whose local
    // values are its world values.
    static Transform* Make(const char* name, Vector3 position, Vector3 euler, Vector3 scale,
                           Transform* parent = nullptr) {
        Transform* t = SceneObject::Create(name)->transform();
        t->SetParent(parent, false);
        t->localPosition = position;
        t->localRotation = Quaternion::Euler(euler);
        t->localScale = scale;
        return t;
    }
};

TEST_F(Transforms, WorldAndLocalRoundTripThroughParents) {
    struct Case {
        Vector3 parentScale;
        Vector3 childScale;
    };
    // The cases run from no scale through an uneven one to mirrored ones, where one or two axes
    // are negative and a sign lost in an inverse would show.
    for (const Case& c : {Case{{1, 1, 1}, {1, 1, 1}}, Case{{2, 3, 0.5f}, {1, 2, 1}},
                          Case{{-1, 1, 1}, {1, 1, -2}}, Case{{-2, -1, 3}, {1, 1, 1}}}) {
        Transform* parent = Make("p", {1, 2, 3}, {0, 90, 0}, c.parentScale);
        Transform* child = Make("c", {1, 0, 0}, {0, 0, 0}, c.childScale, parent);

        // (1, 0, 0) scaled by the parent and turned 90 degrees about up goes to -z.
        ExpectNear(child->position(), Vector3(1, 2, 3) + Vector3(0, 0, -c.parentScale.x), "position");
        // The scales multiply axis by axis only because the child is still unrotated: (2, 3, 0.5)
        // with (1, 2, 1) gives (2, 6, 0.5). This has to come before the SetRotation below.
        ExpectNear(child->lossyScale(), Vector3::Scale(c.parentScale, c.childScale), "lossy scale");

        const Vector3 world{4, -5, 6};
        child->SetPosition(world);
        ExpectNear(child->position(), world, "set position");
        const Quaternion turn = Quaternion::Euler(10, 20, 30);
        child->SetRotation(turn);
        ExpectSameRotation(child->rotation(), turn);

        const Vector3 point{0.5f, -2, 7};
        ExpectNear(child->InverseTransformPoint(child->TransformPoint(point)), point, "point round trip");
        // With the child now tilted under an uneven parent scale the combined map shears, so the
        // point functions and the matrices are compared where taking shortcuts would make them
        // disagree.
        ExpectNear(child->TransformPoint(point), child->localToWorldMatrix().MultiplyPoint3x4(point),
                   "matrix");
        ExpectNear(child->worldToLocalMatrix().MultiplyPoint3x4(child->TransformPoint(point)), point,
                   "inverse");
        ExpectNear(child->InverseTransformDirection(child->TransformDirection(point)), point, "direction");
        ExpectNear(child->TransformDirection(Vector3::forward()), child->forward(), "forward");
        // A vector takes rotation and scale but no translation, which is what remains of a
        // transformed point once the child's position is subtracted.
        ExpectNear(child->TransformVector(point), child->TransformPoint(point) - child->position(), "vector");
        SceneObject::Create("x"); // keep going with fresh objects
        engine::Destroy(parent->gameObject());
        harness.Frame();
    }
}

TEST_F(Transforms, WorldPosesFollowEveryChangeAboveThemOnceTheyHaveBeenRead) {
    Transform* top = Make("top", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    Transform* middle = Make("middle", {1, 0, 0}, {0, 0, 0}, {1, 1, 1}, top);
    Transform* leaf = Make("leaf", {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, middle);
    Transform* other = Make("other", {0, 10, 0}, {0, 0, 0}, {2, 2, 2});
    ExpectNear(leaf->position(), {1, 0, 1}, "first read");

    // Each step changes something above the leaf after its world pose was read and cached.
    const struct {
        const char* what;
        std::function<void()> change;
        Vector3 position;
        Vector3 forward;
    } steps[] = {
        {"the top moved",
         [&] {
             top->localPosition = {0, 5, 0};
         },
         {1, 5, 1},
         {0, 0, 1}},
        {"one field of the top", [&] { top->localPosition.x = 2; }, {3, 5, 1}, {0, 0, 1}},
        {"the top turned", [&] { top->localRotation = Quaternion::Euler(0, 90, 0); }, {3, 5, -1}, {1, 0, 0}},
        {"the middle scaled",
         [&] {
             middle->localScale = {1, 1, 3};
         },
         {5, 5, -1},
         {1, 0, 0}},
        {"the middle moved to another parent",
         [&] { middle->SetParent(other, false); },
         {2, 10, 6},
         {0, 0, 1}},
        {"the new parent moved",
         [&] {
             other->Translate({0, 1, 0}, engine::Space::World);
         },
         {2, 11, 6},
         {0, 0, 1}},
    };
    // The steps build on one another, so their order matters. After the top turns, the leaf's
    // offset (1, 0, 1) becomes (1, 0, -1), and with the top at (2, 5, 0) that gives (3, 5, -1).
    // Tripling the middle's z makes the offset (1, 0, 3), which turns into (3, 0, -1) and gives
    // (5, 5, -1). Under the other parent, doubled and unturned, it is (2, 0, 6) above (0, 10, 0).
    for (const auto& step : steps) {
        step.change();
        ExpectNear(leaf->position(), step.position, step.what);
        ExpectNear(leaf->forward(), step.forward, step.what);
        // The matrix is read as well as the position, so that a stale one cannot hide behind a
        // fresh position.
        ExpectNear(leaf->localToWorldMatrix().MultiplyPoint3x4(Vector3::zero()), step.position, step.what);
    }
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    // The axes of each scale have equal size and differ only in sign. An uneven scale combined
    // with the 45 degree turn would need a shear, which local position, rotation and scale cannot
    // hold, and the world pose could not be kept.
    for (const Vector3 parentScale : {Vector3(2, 2, 2), Vector3(-2, 2, 2), Vector3(1, -1, 1)}) {
        Transform* parent = Make("p", {5, 0, 0}, {0, 90, 0}, parentScale);
        Transform* kept = Make("kept", {1, 2, 3}, {0, 45, 0}, {1, 1, 1});
        // The origin and one point on each axis fix the whole mapping, including scale and
        // mirroring.
        const Vector3 samples[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        std::vector<Vector3> seen;
        for (Vector3 p : samples)
            seen.push_back(kept->TransformPoint(p));
        const Quaternion rotation = kept->rotation();
        kept->SetParent(parent);
        for (std::size_t i = 0; i < seen.size(); ++i)
            ExpectNear(kept->TransformPoint(samples[i]), seen[i], "world pose stays");
        // Under a mirroring parent the same pose can be split differently between rotation and
        // scale, so only the (2, 2, 2) parent has its rotation compared; the sample points cover
        // the others.
        if (parentScale.x > 0 && parentScale.y > 0) ExpectSameRotation(kept->rotation(), rotation);
        kept->SetParent(nullptr);
        // At the root local values are world values, so going in and out of a parent must cancel
        // its offset, turn and mirroring. seen[0] is the original position (1, 2, 3).
        ExpectNear(kept->localPosition, seen[0], "back at the root");
        ExpectSameRotation(kept->localRotation, rotation);
        ExpectNear(kept->localScale, {1, 1, 1});

        Transform* moved = Make("moved", {1, 2, 3}, {0, 0, 0}, {1, 1, 1});
        moved->SetParent(parent, false);
        ExpectNear(moved->localPosition, {1, 2, 3}, "local values stay");
        // With the (2, 2, 2) parent, (1, 2, 3) scales to (2, 4, 6), turns to (6, 4, -2) and lands
        // on (11, 4, -2).
        ExpectNear(moved->position(), parent->TransformPoint({1, 2, 3}));
    }
}

TEST_F(Transforms, SiblingOrderCanBeChanged) {
    Transform* parent = Make("p", {}, {}, {1, 1, 1});
    Transform* a = Make("a", {}, {}, {1, 1, 1}, parent);
    Transform* b = Make("b", {}, {}, {1, 1, 1}, parent);
    Transform* c = Make("c", {}, {}, {1, 1, 1}, parent);
    auto order = [&] {
        std::string names;
        for (int i = 0; i < parent->childCount(); ++i)
            names += parent->GetChild(i)->gameObject()->name;
        return names;
    };
    EXPECT_EQ(order(), "abc");
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    c->SetAsLastSibling();
    EXPECT_EQ(order(), "abc");
    // The index is the place the child has afterwards: a leaves the front of "abc" and stands at 1
    // in "bac".
    a->SetSiblingIndex(1);
    EXPECT_EQ(order(), "bac");
    // Indices out of range are clamped: 99 means last and -3 means first.
    b->SetSiblingIndex(99);
    EXPECT_EQ(order(), "acb");
    b->SetSiblingIndex(-3);
    EXPECT_EQ(order(), "bac");
    EXPECT_EQ(parent->GetChild(3), nullptr);
    EXPECT_EQ(parent->GetChild(-1), nullptr);
    EXPECT_EQ(parent->GetSiblingIndex(), 0) << "roots are ordered in their scene";
    EXPECT_EQ(a->root(), parent);
}

TEST_F(Transforms, RotateAroundTurnsPositionAndRotation) {
    Transform* t = Make("t", {2, 0, 0}, {0, 0, 0}, {1, 1, 1});
    // The offset from the pivot, (1, 0, 0), turns to (0, 0, -1) and is added back to the pivot.
    // The object's own forward turns by the same 90 degrees, from +z to +x.
    t->RotateAround({1, 0, 0}, Vector3::up(), 90);
    ExpectNear(t->position(), {1, 0, -1}); // +x turns towards -z about up
    ExpectNear(t->forward(), {1, 0, 0});
    ExpectNear(t->eulerAngles(), {0, 90, 0});
}

TEST_F(Transforms, LookAtPointsForwardAtTheTarget) {
    // The parent is turned and scaled so that a look rotation written as a local one would miss
    // the target.
    Transform* parent = Make("p", {0, 1, 0}, {0, 30, 0}, {2, 2, 2});
    Transform* t = Make("t", {1, 0, 0}, {0, 0, 0}, {1, 1, 1}, parent);
    Transform* target = Make("target", {5, 4, 3}, {0, 0, 0}, {1, 1, 1});
    t->LookAt(*target);
    ExpectNear(t->forward(), (target->position() - t->position()).normalized());
    EXPECT_GT(Vector3::Dot(t->up(), Vector3::up()), 0) << "stays upright";
    const Quaternion before = t->rotation();
    // A target at the object's own position gives no direction, and the rotation must stay as it
    // was.
    t->LookAt(t->position());
    ExpectSameRotation(t->rotation(), before);
}

TEST_F(Transforms, TranslateAndRotateInSelfOrWorldSpace) {
    Transform* t = Make("t", {0, 0, 0}, {0, 90, 0}, {1, 1, 1});
    t->Translate({0, 0, 1});
    ExpectNear(t->position(), {1, 0, 0}, "own forward");
    t->Translate({0, 0, 1}, engine::Space::World);
    ExpectNear(t->position(), {1, 0, 1});
    t->Rotate({90, 0, 0});
    ExpectNear(t->forward(), {0, -1, 0}, "pitch about its own right");
    // Forward lies on the world up axis here and cannot move, so up shows the turn, from (1, 0, 0)
    // to (0, 0, -1). Turning about the object's own up would have moved forward instead.
    t->Rotate(Vector3::up(), 90, engine::Space::World);
    ExpectNear(t->forward(), {0, -1, 0});
    ExpectNear(t->up(), {0, 0, -1});
    t->SetLocalEulerAngles({0, 180, 0});
    // The same turn could also be written as (180, 0, 180); the form that was set is the one
    // expected back.
    ExpectNear(t->localEulerAngles(), {0, 180, 0});
}

} // namespace
