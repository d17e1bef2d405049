/*
 * Casts rays into a small scene and checks which collider is hit, at what distance and with which
 * normal. The fixture sets up lanes with one target each, so that a case picks its target by the x
 * of its origin. Further tests change colliders, transforms, layers and mesh vertices between
 * queries and expect the next query to see it, mostly without running a frame. The harness owns
 * the running world: objects are created while it lives, and a later harness starts with none of
 * them.
 */
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "tests/engine/core/Recorder.h"
#include "tests/engine/math/Near.h"
#include "tests/support/Harness.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using engine::BoxCollider;
using engine::LayerMask;
using engine::MeshCollider;
using engine::Near;
using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::SceneObject;
using engine::Vector3;
using testing::ElementsAre;

namespace {

// Builds an object with a box collider left at its default size, a unit cube: one at z = 5 is
// first met at z = 4.5. The layer must be a known name, since NameToLayer gives -1 for others.
BoxCollider* Box(const std::string& name, Vector3 position, const char* layer = "Default") {
    SceneObject* object = SceneObject::Create(name);
    object->transform()->SetPosition(position);
    object->layer = LayerMask::NameToLayer(layer);
    return object->AddComponent<BoxCollider>();
}

std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits)
        names.push_back(hit.collider->gameObject()->name);
    return names;
}

// Lanes along +z at y = 1, each with its own target, over a floor mesh that a renderer's filter
// holds too.
struct Raycasts : testing::Test {
    Raycasts() {
        SceneObject* floor = SceneObject::Create("floor");
        floor->layer = LayerMask::NameToLayer("Floor");
        auto* filter = floor->AddComponent<engine::MeshFilter>();
        filter->sharedMesh = std::make_shared<engine::Mesh>();
        // A square 40 units wide at y = 0, made of two triangles that share the corners 0 and 2.
        filter->sharedMesh->vertices = {{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}};
        filter->sharedMesh->SetSubMeshCount(1);
        filter->sharedMesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0); // clockwise seen from above
        // Filter and collider hold the same mesh object, so editing its vertices through floorMesh
        // changes both. The raw pointer owns nothing and is good only while one of them keeps the
        // mesh.
        floor->AddComponent<MeshCollider>()->sharedMesh = filter->sharedMesh;
        floorMesh = filter->sharedMesh.get();

        box = Box("box", {0, 1, 5});

        // Scaled, then turned a quarter: its 2-wide local x now runs along z.
        BoxCollider* wall = Box("wall", {3, 1, 10}, "Wall");
        // The turn brings the 2-wide side along z, so the front face lies at 10 - 1 = 9. Without
        // the turn it would be at 10 - 2 = 8.
        wall->transform()->localScale = {2, 1, 4};
        wall->transform()->SetEulerAngles({0, 90, 0});

        BoxCollider* diamond = Box("diamond", {6, 1, 10});
        // A 2 by 2 square turned 45 degrees reaches √2 from its centre, so its nearest corner is
        // at z = 10 - √2.
        diamond->transform()->localScale = {2, 1, 2};
        diamond->transform()->SetEulerAngles({0, 45, 0});

        // A turned child of a parent stretched along x: a skewed box.
        SceneObject* stretched = SceneObject::Create("stretched");
        stretched->transform()->SetPosition({-3, 1, 10});
        stretched->transform()->localScale = {2, 1, 1};
        BoxCollider* skewed = Box("skewed", {0, 0, 0});
        // The local position and angles set below are relative to the stretched parent, so the
        // turn comes first and the stretch after it. No single box with a rotation and a scale has
        // that shape.
        skewed->transform()->SetParent(stretched->transform(), false);
        skewed->transform()->localPosition = Vector3::zero();
        skewed->transform()->SetLocalEulerAngles({0, 45, 0});

        BoxCollider* mirrored = Box("mirrored", {9, 1, 10});
        // A negative scale flips the box inside out; the hit normal must still point back at the
        // ray.
        mirrored->transform()->localScale = {-1, 1, 1};

        // Two boxes in the way that take no part, then the target on a rigid body.
        Box("inactive", {-6, 1, 3})->gameObject()->SetActive(false);
        Box("disabled", {-6, 1, 4})->SetEnabled(false);
        SceneObject* body = SceneObject::Create("body");
        body->AddComponent<engine::Rigidbody>();
        body->transform()->SetPosition({-6, 1, 8});
        target = Box("target", {0, 0, 0});
        target->transform()->SetParent(body->transform(), false);
        target->transform()->localPosition = Vector3::zero();
    }

    // Being a member, the harness is up before the constructor body creates the first object.
    test::Harness harness;
    engine::Mesh* floorMesh = nullptr;
    BoxCollider* box = nullptr;
    BoxCollider* target = nullptr;
};

TEST_F(Raycasts, HitTheNearestColliderInTheMaskWithinTheDistance) {
    const float kAll = Physics::Infinity;
    const int all = Physics::AllLayers;
    const int floorOnly = LayerMask::GetMask("Floor");
    const Vector3 forward = Vector3::forward();
    const float root2 = std::sqrt(2.0f);
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        int mask;
        const char* hit; // null: no hit
        float distance;
        Vector3 normal;
    };
    // The diamond ray passes 0.5 beside the centre, where the face has receded by 0.5: 10 - √2 +
    // 0.5. The skewed ray is also 0.5 aside, but the stretch halves that to 0.25 in the parent's
    // space, giving 10 - √2/2 + 0.25. The slanted floor ray drops 1 while moving 1 forward, so √2
    // shows that distance is measured along a unit direction. The floor is hit from above only,
    // because its triangles face up.
    const Case cases[] = {
        {"nearest box", {0, 1, 0}, forward, kAll, all, "box", 4.5f, {0, 0, -1}},
        {"box not in the mask",
         {0, 1, 0},
         forward,
         kAll,
         LayerMask::GetMask("Floor", "Wall"),
         nullptr,
         0,
         {}},
        {"distance short of the box", {0, 1, 0}, forward, 4.4f, all, nullptr, 0, {}},
        {"distance just past the box", {0, 1, 0}, forward, 4.6f, all, "box", 4.5f, {0, 0, -1}},
        {"zero distance", {0, 1, 0}, forward, 0, all, nullptr, 0, {}},
        {"starting inside the box", {0, 1, 5}, forward, kAll, all, nullptr, 0, {}},
        {"scaled then turned", {3, 1, 0}, forward, kAll, all, "wall", 9, {0, 0, -1}},
        {"turned 45 degrees",
         {6.5f, 1, 0},
         forward,
         kAll,
         all,
         "diamond",
         10.5f - root2,
         {1 / root2, 0, -1 / root2}},
        {"skewed by its parent",
         {-2.5f, 1, 0},
         forward,
         kAll,
         all,
         "skewed",
         10.25f - root2 / 2,
         Vector3(0.5f, 0, -1).normalized()},
        {"mirrored", {9, 1, 0}, forward, kAll, all, "mirrored", 9.5f, {0, 0, -1}},
        {"inactive and disabled boxes passed", {-6, 1, 0}, forward, kAll, all, "target", 7.5f, {0, 0, -1}},
        {"floor mesh from above", {1, 5, 1}, Vector3::down(), kAll, floorOnly, "floor", 5, {0, 1, 0}},
        {"floor mesh at a slant", {1, 1, 1}, {0, -1, 1}, kAll, floorOnly, "floor", root2, {0, 1, 0}},
        {"floor mesh from below", {1, -2, 1}, Vector3::up(), kAll, all, nullptr, 0, {}},
        {"floor beyond the distance", {1, 5, 1}, Vector3::down(), 4.9f, all, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ray ray(c.origin, c.direction);
        RaycastHit hit;
        const bool found = Physics::Raycast(ray, hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.hit != nullptr);
        // On a miss there is nothing in hit to compare.
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The expected point is worked out from the ray and the expected distance, so it checks
        // hit.point independently of hit.distance.
        EXPECT_TRUE(Near(hit.point, ray.GetPoint(c.distance), 1e-4f));
        EXPECT_TRUE(Near(hit.normal, c.normal, 1e-4f));
    }
}

TEST_F(Raycasts, HitNamesTheRigidBodysObject) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-6, 1, 0}, Vector3::forward()), hit));
    EXPECT_EQ(hit.collider, target);
    ASSERT_NE(hit.rigidbody, nullptr);
    // With a rigid body above the collider, hit.transform is the body's and not the collider's
    // own; without one, as below, it is the collider's.
    EXPECT_EQ(hit.transform->gameObject()->name, "body");

    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, 0}, Vector3::forward()), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, box->transform());
}

TEST_F(Raycasts, ChangesCountAtTheNextQueryWithoutAFrame) {
    const Ray lane({0, 1, 0}, Vector3::forward());
    RaycastHit hit;

    box->transform()->SetPosition({0, 1, 7});
    ASSERT_TRUE(Physics::Raycast(lane, hit));
    // The front face of the unit box is now at 7 - 0.5 = 6.5.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);

    box->size = {1, 1, 3};
    ASSERT_TRUE(Physics::Raycast(lane, hit));
    // A depth of 3 brings the face forward to 7 - 1.5 = 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);

    box->gameObject()->layer = LayerMask::NameToLayer("Ceiling");
    // Asking with the old layer as well as the new one shows that the collider has moved and is
    // not merely listed under both.
    EXPECT_FALSE(Physics::Raycast(lane, hit, Physics::Infinity, LayerMask::GetMask("Default")));
    EXPECT_TRUE(Physics::Raycast(lane, hit, Physics::Infinity, LayerMask::GetMask("Ceiling")));

    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(lane, hit));
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(lane, hit));

    // The renderer's mesh raised: the collider sharing it follows.
    for (Vector3& vertex : floorMesh->vertices)
        vertex.y = 0.5f;
    ASSERT_TRUE(Physics::Raycast(Ray({1, 5, 1}, Vector3::down()), hit));
    // From y = 5 down to the raised floor at 0.5 is 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    engine::Destroy(box->gameObject());
    // Destruction is the one change in this test that is given a frame before it is checked.
    harness.Frame();
    EXPECT_FALSE(Physics::Raycast(lane, hit));
}

TEST_F(Raycasts, AllHitsComeNearestFirstWithTiesInCreationOrder) {
    // Three boxes in the same place, made after a farther one and before a nearer one.
    Box("far", {12, 1, 9});
    std::vector<BoxCollider*> tied;
    for (const char* name : {"first", "second", "third"})
        tied.push_back(Box(name, {12, 1, 6}));
    BoxCollider* near = Box("near", {12, 1, 3});

    const Ray lane({12, 1, 0}, Vector3::forward());
    // The front faces are at 2.5 for near, 5.5 for the three tied boxes and 8.5 for far. The lane
    // runs level above the floor, so the floor never joins the list.
    const auto expected = ElementsAre("near", "first", "second", "third", "far");
    EXPECT_THAT(Names(Physics::RaycastAll(lane)), expected);
    // The same query again must give the same order, ties included.
    EXPECT_THAT(Names(Physics::RaycastAll(lane)), expected);

    // Taking one out and back in keeps its place among the ties.
    tied[0]->SetEnabled(false);
    EXPECT_THAT(Names(Physics::RaycastAll(lane)), ElementsAre("near", "second", "third", "far"));
    tied[0]->SetEnabled(true);
    harness.Frame();
    const std::vector<RaycastHit> hits = Physics::RaycastAll(lane);
    EXPECT_THAT(Names(hits), expected);
    for (std::size_t i = 1; i < hits.size(); ++i)
        EXPECT_LE(hits[i - 1].distance, hits[i].distance);

    RaycastHit nearest;
    ASSERT_TRUE(Physics::Raycast(lane, nearest));
    EXPECT_EQ(nearest.collider, near);
    // A limit of 6 takes in the ties at 5.5 and leaves out far at 8.5.
    EXPECT_THAT(Names(Physics::RaycastAll(lane, 6)), ElementsAre("near", "first", "second", "third"));
}

TEST_F(Raycasts, MeshWithVerticesThatAreNotNumbersIsLeftOutOnce) {
    const Ray down({1, 5, 1}, Vector3::down());
    RaycastHit hit;
    ErrorCapture capture;
    // Corner 2 belongs to both triangles, so no part of the floor stays usable.
    floorMesh->vertices[2].x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics::Raycast(down, hit));
    EXPECT_FALSE(Physics::Raycast(down, hit));
    harness.Frame();
    // Two queries and a frame must yield exactly one error, and it has to name the object.
    EXPECT_THAT(capture.errors, ElementsAre(testing::HasSubstr("\"floor\"")));
    // One bad mesh must not stop queries against the other colliders.
    EXPECT_TRUE(Physics::Raycast(Ray({0, 1, 0}, Vector3::forward()), hit));

    floorMesh->vertices[2].x = 20;
    // Repairing the vertex is enough to bring the floor back.
    EXPECT_TRUE(Physics::Raycast(down, hit));
}

// Two harnesses live one after the other. The first box must go with the first harness, or the
// second world would already report a hit before anything is created in it.
TEST(PhysicsWorld, GoesWithItsRuntime) {
    const Ray ray({0, 0, -5}, Vector3::forward());
    {
        test::Harness first;
        Box("box", Vector3::zero());
        ASSERT_EQ(Physics::RaycastAll(ray).size(), 1u);
    }
    test::Harness second;
    EXPECT_TRUE(Physics::RaycastAll(ray).empty());
    Box("box", {0, 0, 1});
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u);
}

} // namespace
