/*
 * Keeps Bullet collision objects in step with the registered colliders, answers ray queries
 * against them and reports which boxes begin or cease to touch triggers. Each collider has an
 * Entry with a triangle shape for rays and, for a box collider, a box shape for contacts. Add only
 * records the collider; Sync, which opens both RaycastAll and Step, builds or moves its Bullet
 * objects and drops entries whose collider is gone. Step compares the touching pairs with those of
 * the step before and calls the exit and enter handlers for the difference. Entries and contacts
 * are both sorted by creation order, which the searches and set operations rely on.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <array>
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <string>
#include <utility>

namespace engine {
namespace {

// Collision filter groups. Ray shapes pair with nothing and answer queries; trigger boxes pair
// with every box; other boxes pair only with triggers.
constexpr int kRayShape = 1;
constexpr int kTriggerBox = 2;
constexpr int kQuery = 4;
constexpr int kSolidBox = 8;

// Corner i of a box takes the max side on x, y, z where bits 0, 1, 2 of i are set. Every
// triangle faces outwards.
constexpr std::array<std::uint32_t, 36> kBoxTriangles = {0, 6, 2, 0, 4, 6, 1, 3, 7, 1, 7, 5,
                                                         0, 5, 4, 0, 1, 5, 2, 6, 7, 2, 7, 3,
                                                         0, 3, 1, 0, 2, 3, 4, 5, 7, 4, 7, 6};

// What a ray shape is baked from: local triangles and the linear part of the pose that the
// rotation leaves (scale, and skew under a rotated child of a non-uniformly scaled parent). Baking
// it into the vertices keeps rays exact under any pose, with Bullet holding only the rigid part.
struct Geometry {
    std::vector<Vector3> vertices;
    std::vector<std::vector<std::uint32_t>> triangles; // per submesh
    std::array<float, 9> stretch{};                    // row-major

    // Bit for bit, so that a value that is not a number counts as unchanged and is not rebuilt
    // (and reported) again at every step.
    bool operator==(const Geometry& other) const {
        // Comparing the raw bytes of the vertices is only valid when the struct has no padding.
        static_assert(sizeof(Vector3) == 3 * sizeof(float));
        return triangles == other.triangles && vertices.size() == other.vertices.size() &&
               std::memcmp(stretch.data(), other.stretch.data(), sizeof(stretch)) == 0 &&
               (vertices.empty() ||
                std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(Vector3)) == 0);
    }
};

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// One registered collider and its Bullet objects. Bullet holds raw pointers to the shapes, to the
// arrays and, as user pointer, to the entry itself, so entries sit behind unique_ptr and keep
// their address when the list shifts.
struct Entry {
    Collider* collider = nullptr; // read only while `alive` locks
    std::weak_ptr<Object> alive;
    std::uint64_t order = 0;
    const BoxCollider* box = nullptr;
    const MeshCollider* mesh = nullptr;

    Geometry geometry;
    // True once Rebuild has run for the stored geometry, even if no ray shape came of it, so that
    // an unusable mesh is not built again each time. Detach clears it.
    bool built = false;
    // The vertices with the stretch applied, three numbers each. The triangle array reads this and
    // the indices in place, so neither may change while it exists.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> rayShape;
    btCollisionObject rayObject;
    bool rayInWorld = false;

    // Box colliders also have a box shape for trigger contacts.
    std::unique_ptr<btBoxShape> boxShape;
    btVector3 halfExtents{0, 0, 0};
    btCollisionObject boxObject;
    int boxGroup = 0; // 0 while out of the world
};

// Relies on the user pointer that Rebuild and PlaceBox set on their objects before adding them to
// the world.
Entry& EntryOf(const btCollisionObject* object) {
    return *static_cast<Entry*>(object->getUserPointer());
}

// Gathers the nearest hit of each collider along a ray, where Bullet's ready-made closest-hit
// collector would keep a single one.
struct HitCollector final : btCollisionWorld::RayResultCallback {
    struct Nearest {
        Entry* entry;
        btScalar fraction;
        btVector3 normal;
    };

    explicit HitCollector(int layerMask) : layerMask(static_cast<unsigned>(layerMask)) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kRayShape;
        // Triangles met from behind are ignored, so a ray that starts inside a box passes out of
        // it without a hit.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & kRayShape)) return false;
        // The layer is read from the object at the time of the query, so a changed layer counts at
        // once. The range check keeps the shift below within the 32 bits; layer 5, for example,
        // needs the mask bit of value 32.
        const int layer = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject))
                              .collider->gameObject()
                              ->layer;
        return layer >= 0 && layer < LayerMask::layerCount && ((layerMask >> layer) & 1u);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Entry& entry = EntryOf(result.m_collisionObject);
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        auto found =
            std::find_if(hits.begin(), hits.end(), [&](const Nearest& n) { return n.entry == &entry; });
        // A mesh can report several triangles on one ray. If one collider gives the fractions 0.6
        // and then 0.3, the second replaces the first; in the other order the 0.6 is ignored.
        if (found == hits.end())
            hits.push_back({&entry, result.m_hitFraction, normal});
        else if (result.m_hitFraction < found->fraction)
            *found = {&entry, result.m_hitFraction, normal};
        // Every collider's nearest hit is wanted, so the search goes on along the whole ray.
        return m_closestHitFraction;
    }

    unsigned layerMask;
    std::vector<Nearest> hits;
};

using TriggerCall = void (Component::*)(Collider*);

// Calls on the enabled components of the receiver's object; what one throws is logged and the
// others still get their call.
void Notify(Collider& receiver, Collider& other, TriggerCall call, const char* what) {
    for (Component* component : receiver.gameObject()->GetComponents<Component>()) {
        // Asked just before each call, so a component that an earlier handler has disabled is
        // passed over.
        if (!component->isActiveAndEnabled()) continue;
        try {
            (component->*call)(&other);
        } catch (const std::exception& e) {
            Debug::LogError(std::string(what) + " of \"" + receiver.gameObject()->name +
                            "\" failed: " + e.what());
        } catch (...) {
            Debug::LogError(std::string(what) + " of \"" + receiver.gameObject()->name + "\" failed");
        }
    }
}

} // namespace

struct PhysicsWorld::Impl {
    using Contact = std::pair<std::uint64_t, std::uint64_t>; // orders, lower first

    // The world refers to the three members before it, so it is declared after them and destroyed
    // before them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<Entry>> entries; // by order
    // Raised before use, so the first order is 1 and a collider's 0 can mean that it has none yet.
    std::uint64_t lastOrder = 0;
    // The pairs that touched at the last step, without duplicates.
    std::vector<Contact> contacts; // sorted

    // The entries are destroyed before the world, which must therefore let go of their objects
    // first.
    ~Impl() {
        for (const auto& entry : entries)
            Detach(*entry);
    }

    // Binary search over the sorted entries; null when that collider is no longer registered,
    // which is how Deliver notices a removal.
    Entry* ByOrder(std::uint64_t order) const {
        auto at = std::lower_bound(entries.begin(), entries.end(), order,
                                   [](const auto& e, std::uint64_t o) { return e->order < o; });
        return at != entries.end() && (*at)->order == order ? at->get() : nullptr;
    }

    // Takes both objects out of the world but keeps the entry and its shapes. Clearing built makes
    // the next Refresh with a usable pose build the ray shape anew.
    void Detach(Entry& entry) {
        if (entry.rayInWorld) world.removeCollisionObject(&entry.rayObject);
        entry.rayInWorld = false;
        if (entry.boxGroup) world.removeCollisionObject(&entry.boxObject);
        entry.boxGroup = 0;
        entry.built = false;
    }

    void Forget(Entry& entry) {
        Detach(entry);
        // With its contacts gone, a collider that is disabled or destroyed causes no
        // OnTriggerExit. Enabled again while still overlapping, it counts as a new contact and
        // causes OnTriggerEnter.
        std::erase_if(contacts,
                      [&](const Contact& c) { return c.first == entry.order || c.second == entry.order; });
    }

    // Brings the entry up to its collider's pose and shape; false once the collider is gone.
    bool Refresh(Entry& entry) {
        // The lock must come before the collider is touched, since the raw pointer may be stale,
        // and it keeps the object alive until Refresh returns.
        const auto keep = entry.alive.lock();
        if (!keep || entry.collider->destroyed()) return false;
        const Transform& transform = *entry.collider->transform();
        const Matrix4x4 m = transform.localToWorldMatrix();
        const Matrix4x4 r = Matrix4x4::Rotate(transform.rotation());

        Geometry geometry;
        // The transposed rotation times the linear part of the matrix, which leaves what the
        // rotation does not explain. An object scaled by (2, 1, 1) and turned any way yields the
        // diagonal 2, 1, 1 and zeros elsewhere, up to rounding.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                geometry.stretch[3 * i + j] = r(0, i) * m(0, j) + r(1, i) * m(1, j) + r(2, i) * m(2, j);
        if (entry.box) {
            const Vector3 half = entry.box->size * 0.5f;
            // Corners are numbered as kBoxTriangles expects: i = 5 has bits 0 and 2 set and gives
            // +x, -y, +z, which for size 1 around zero is (0.5, -0.5, 0.5).
            for (int i = 0; i < 8; ++i)
                geometry.vertices.push_back(entry.box->center + Vector3(i & 1 ? half.x : -half.x,
                                                                        i & 2 ? half.y : -half.y,
                                                                        i & 4 ? half.z : -half.z));
            geometry.triangles.emplace_back(kBoxTriangles.begin(), kBoxTriangles.end());
        } else if (const auto& mesh = entry.mesh->sharedMesh) {
            // Copied on each refresh so that edits to the mesh show up in the comparison below.
            // Without a mesh the geometry stays empty and no ray shape is made.
            geometry.vertices = mesh->vertices;
            for (int s = 0; s < mesh->subMeshCount(); ++s)
                geometry.triangles.push_back(mesh->GetTriangles(s));
        }

        const btMatrix3x3 basis(r(0, 0), r(0, 1), r(0, 2), r(1, 0), r(1, 1), r(1, 2), r(2, 0), r(2, 1),
                                r(2, 2));
        // Position comes from the matrix's fourth column, rotation from r alone; scale is left out
        // because the vertices already carry it.
        const btTransform pose(basis, btVector3(m(0, 3), m(1, 3), m(2, 3)));
        if (!Finite(pose.getOrigin()) || !Finite(basis[0]) || !Finite(basis[1]) || !Finite(basis[2])) {
            // Taken out of the world but still registered, hence true: once the pose is finite
            // again, the entry is rebuilt and returns.
            Detach(entry);
            return true;
        }
        // Moving or turning an object leaves its geometry as it was, up to rounding in the
        // stretch, and needs just the new pose below. A new scale, size, centre or mesh means
        // building the triangle tree again.
        if (!entry.built || !(geometry == entry.geometry)) {
            entry.geometry = std::move(geometry);
            Rebuild(entry);
        }
        if (entry.rayInWorld) {
            entry.rayObject.setWorldTransform(pose);
            // The broadphase finds objects by their stored bounds, so a moved object would still
            // be looked for at its old place without this.
            world.updateSingleAabb(&entry.rayObject);
        }
        if (entry.box) PlaceBox(entry, basis, m);
        return true;
    }

    void Rebuild(Entry& entry) {
        // The world still points to the shape that is freed next. Detach also clears built, so
        // built is set after it.
        Detach(entry);
        entry.built = true;
        // The shape refers to the triangle array and the array to the vectors, so they are dropped
        // in that order before the vectors are refilled.
        entry.rayShape.reset();
        entry.triangles.reset();
        const auto& k = entry.geometry.stretch;
        entry.vertices.clear();
        // Each row of the stretch times the vertex gives one coordinate: with the diagonal 2, 1, 1
        // the corner (0.5, 0.5, 0.5) becomes (1, 0.5, 0.5).
        for (const Vector3& v : entry.geometry.vertices)
            for (int row = 0; row < 3; ++row)
                entry.vertices.push_back(k[3 * row] * v.x + k[3 * row + 1] * v.y + k[3 * row + 2] * v.z);
        if (!std::all_of(entry.vertices.begin(), entry.vertices.end(),
                         [](btScalar x) { return std::isfinite(x); })) {
            Debug::LogError("Physics: the collider of \"" + entry.collider->gameObject()->name +
                            "\" has vertices that are not finite numbers; it is left out");
            // As built is already true, the same geometry is not reported again at the next
            // refresh.
            return;
        }
        // A mirroring pose turns the triangles' winding; turning it back keeps them facing outwards.
        const float det = k[0] * (k[4] * k[8] - k[5] * k[7]) - k[1] * (k[3] * k[8] - k[5] * k[6]) +
                          k[2] * (k[3] * k[7] - k[4] * k[6]);
        entry.indices.clear();
        // Indices are taken in threes and an incomplete rest is dropped: 7 indices give two
        // triangles.
        for (const auto& submesh : entry.geometry.triangles)
            for (std::size_t t = 0; t + 2 < submesh.size(); t += 3) {
                entry.indices.push_back(static_cast<int>(submesh[t]));
                // With a negative determinant, such as -1 for a scale of (-1, 1, 1), triangle a,
                // b, c is stored as a, c, b.
                entry.indices.push_back(static_cast<int>(submesh[t + (det < 0 ? 2 : 1)]));
                entry.indices.push_back(static_cast<int>(submesh[t + (det < 0 ? 1 : 2)]));
            }
        // A collider without triangles stays registered but has nothing for rays to hit.
        if (entry.indices.empty()) return;
        entry.triangles = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(entry.indices.size() / 3), entry.indices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(entry.vertices.size() / 3),
            entry.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        entry.rayShape = std::make_unique<btBvhTriangleMeshShape>(entry.triangles.get(), true);
        entry.rayObject.setCollisionShape(entry.rayShape.get());
        entry.rayObject.setUserPointer(&entry);
        // No object in the world has the group kQuery, so this mask makes no pairs in the
        // broadphase. The pose is still the old one here; Refresh sets it right after.
        world.addCollisionObject(&entry.rayObject, kRayShape, kQuery);
        entry.rayInWorld = true;
    }

    // The trigger box: oriented like the object, its extents the lengths of the scaled local axes.
    void PlaceBox(Entry& entry, const btMatrix3x3& basis, const Matrix4x4& m) {
        const Vector3 size = entry.box->size;
        btVector3 half;
        for (int axis = 0; axis < 3; ++axis) {
            const Vector3 column(m(0, axis), m(1, axis), m(2, axis));
            // Size 2 on an axis scaled by 3 gives 2 * 3 * 0.5 = 3. The absolute value keeps the
            // extent positive for a negative size. Under skew only the lengths are kept, so this
            // box can differ from the ray shape there.
            half[axis] = std::abs(size[axis]) * column.magnitude() * 0.5f;
        }
        const Vector3 center = m.MultiplyPoint3x4(entry.box->center);
        const btTransform pose(basis, btVector3(center.x, center.y, center.z));
        // Overflow in the size or centre takes only the contact box out; the ray shape is handled
        // by Refresh and Rebuild.
        if (!Finite(half) || !Finite(pose.getOrigin())) {
            if (entry.boxGroup) world.removeCollisionObject(&entry.boxObject);
            entry.boxGroup = 0;
            return;
        }
        const int group = entry.collider->isTrigger ? kTriggerBox : kSolidBox;
        // Bullet stores group and mask when an object is added, so a change of isTrigger has to
        // remove the box and add it again.
        if (group != entry.boxGroup || half != entry.halfExtents) {
            if (entry.boxGroup) world.removeCollisionObject(&entry.boxObject);
            // Assigning frees the previous shape, so the box has to be out of the world by now.
            entry.boxShape = std::make_unique<btBoxShape>(half);
            entry.boxShape->setMargin(0); // the box exactly, no rounded shell
            entry.halfExtents = half;
            entry.boxObject.setCollisionShape(entry.boxShape.get());
            entry.boxObject.setUserPointer(&entry);
            // Set before adding, because the broadphase takes its first bounds from this pose.
            entry.boxObject.setWorldTransform(pose);
            // Bullet pairs two objects only if each one's mask holds the other's group. A trigger
            // has group 2 and mask 10, a solid box group 8 and mask 2: trigger and solid agree,
            // while for two solid boxes 8 & 2 is 0.
            world.addCollisionObject(&entry.boxObject, group,
                                     group == kTriggerBox ? kTriggerBox | kSolidBox : kTriggerBox);
            entry.boxGroup = group;
        }
        entry.boxObject.setWorldTransform(pose);
        world.updateSingleAabb(&entry.boxObject);
    }

    // Runs before each query and step, so a collider destroyed without being removed is dropped
    // here before its pointer is used.
    void Sync() {
        for (auto it = entries.begin(); it != entries.end();) {
            if (Refresh(**it)) {
                ++it;
            } else {
                Forget(**it);
                it = entries.erase(it);
            }
        }
    }

    // Bullet's broadphase finds the pairs; each is then tested afresh, since the contact points
    // its dispatcher keeps between steps are not refreshed reliably outside a dynamics world.
    std::vector<Contact> Touching() {
        world.updateAabbs();
        world.computeOverlappingPairs();
        std::vector<Contact> touching;
        // Ray shapes pair with nothing, so both sides of each pair are contact boxes and have the
        // box shape that Overlap needs.
        const btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const Entry& a =
                EntryOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
            const Entry& b =
                EntryOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
            // Boxes on the same object do not trigger each other. Putting the lower order first
            // gives a pair the same key at each step, whichever side Bullet names first.
            if (a.collider->gameObject() != b.collider->gameObject() && Overlap(a, b))
                touching.emplace_back(std::min(a.order, b.order), std::max(a.order, b.order));
        }
        // Step's set differences need sorted input, and a pair listed twice would be reported
        // twice.
        std::sort(touching.begin(), touching.end());
        touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
        return touching;
    }

    static bool Overlap(const Entry& a, const Entry& b) {
        // Receives the detector's contact points and keeps only whether one has a distance of 0 or
        // less: negative means the boxes overlap, 0 that they just touch, positive that there is a
        // gap.
        struct Touch final : btDiscreteCollisionDetectorInterface::Result {
            bool touching = false;
            void setShapeIdentifiersA(int, int) override {}
            void setShapeIdentifiersB(int, int) override {}
            void addContactPoint(const btVector3&, const btVector3&, btScalar distance) override {
                touching = touching || distance <= 0;
            }
        } touch;
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = a.boxObject.getWorldTransform();
        input.m_transformB = b.boxObject.getWorldTransform();
        btBoxBoxDetector(a.boxShape.get(), b.boxShape.get()).getClosestPoints(input, touch, nullptr);
        return touch.touching;
    }

    // A call may enable, disable or destroy colliders, so each side is looked up again before it.
    void Deliver(const std::vector<Contact>& changed, TriggerCall call, const char* what) {
        // For the pair (3, 7) the object of collider 3 is told about 7, then that of 7 about 3. If
        // the first call removes either collider, the second lookup fails and the other side hears
        // nothing.
        for (const auto& [first, second] : changed) {
            if (Entry* a = ByOrder(first); a && ByOrder(second))
                Notify(*a->collider, *ByOrder(second)->collider, call, what);
            if (Entry* b = ByOrder(second); b && ByOrder(first))
                Notify(*b->collider, *ByOrder(first)->collider, call, what);
        }
    }
};

PhysicsWorld& PhysicsWorld::Current() {
    // The runtime's hook holds the world; this only finds it again.
    static std::weak_ptr<PhysicsWorld> current;
    Runtime& runtime = Runtime::Current();
    auto world = current.lock();
    // A world made for another runtime is not reused, even if something still holds it.
    if (!world || &world->runtime_ != &runtime) {
        world = std::shared_ptr<PhysicsWorld>(new PhysicsWorld(runtime));
        // The captured pointer is what owns the world: it lives as long as the hook does, and the
        // static weak pointer does not prolong that.
        runtime.physicsHooks.Add([world] { world->Step(); });
        current = world;
    }
    return *world;
}

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {}

// Defined here because destroying the Impl needs its complete type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider& collider) {
    if (collider.registered_) return;
    // The order is given once and kept when the collider is disabled and enabled again, so ties
    // between hits keep falling the same way.
    if (collider.order_ == 0) collider.order_ = ++impl_->lastOrder;
    auto entry = std::make_unique<Entry>();
    entry->collider = &collider;
    entry->alive = collider.weak_from_this();
    entry->order = collider.order_;
    entry->box = dynamic_cast<const BoxCollider*>(&collider);
    entry->mesh = dynamic_cast<const MeshCollider*>(&collider);
    auto& entries = impl_->entries;
    // A returning collider may belong in the middle: with 1 and 3 registered, 2 goes between them.
    // Appending would break the binary searches.
    auto at = std::lower_bound(entries.begin(), entries.end(), entry->order,
                               [](const auto& e, std::uint64_t o) { return e->order < o; });
    entries.insert(at, std::move(entry));
    collider.registered_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    auto& entries = impl_->entries;
    auto found =
        std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e->collider == &collider; });
    // Sync may have dropped the entry already; then only the flag is left to clear.
    if (found != entries.end()) {
        impl_->Forget(**found);
        entries.erase(found);
    }
    collider.registered_ = false;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    impl_->Sync();
    const btVector3 origin(ray.origin.x, ray.origin.y, ray.origin.z);
    const btVector3 direction(ray.direction.x, ray.direction.y, ray.direction.z);
    // Written as a negation so that a distance that is not a number is refused along with zero and
    // negative ones. Infinity passes and is cut down below.
    if (!(maxDistance > 0) || !Finite(origin) || !Finite(direction) || direction.length2() == 0) return {};
    // The segment handed to Bullet ends past the farthest shape, so that its fractions stay precise
    // for an endless ray too.
    bool any = false;
    btScalar reach = 0;
    for (const auto& entry : impl_->entries) {
        if (!entry->rayInWorld) continue;
        any = true;
        btVector3 lo, hi;
        // World-space bounds of the shape at its current pose; the corner farthest from the origin
        // limits how far the ray has to go.
        entry->rayObject.getCollisionShape()->getAabb(entry->rayObject.getWorldTransform(), lo, hi);
        for (int i = 0; i < 8; ++i) {
            const btVector3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
            reach = std::max(reach, (corner - origin).length());
        }
    }
    if (!any) return {};
    // With the farthest corner 12 away, an endless ray gets length 13, while a maxDistance of 5
    // stays 5.
    const float length = std::min(maxDistance, reach + 1);
    HitCollector collector(layerMask);
    impl_->world.rayTest(origin, origin + direction * length, collector);

    // The order travels beside each hit just for the sort, since RaycastHit does not carry it.
    std::vector<std::pair<RaycastHit, std::uint64_t>> found;
    for (const auto& nearest : collector.hits) {
        RaycastHit hit;
        // Bullet gives hits as fractions of the segment: 0.25 of a length of 20 is 5.
        hit.distance = nearest.fraction * length;
        hit.point = ray.GetPoint(hit.distance);
        const btVector3 normal = nearest.normal.normalized();
        hit.normal = {normal.x(), normal.y(), normal.z()};
        hit.collider = nearest.entry->collider;
        hit.rigidbody = hit.collider->attachedRigidbody();
        hit.transform = hit.rigidbody ? hit.rigidbody->transform() : hit.collider->transform();
        found.emplace_back(hit, nearest.entry->order);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.distance != b.first.distance ? a.first.distance < b.first.distance
                                                    : a.second < b.second;
    });
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (auto& [hit, order] : found)
        hits.push_back(hit);
    return hits;
}

void PhysicsWorld::Step() {
    impl_->Sync();
    std::vector<Impl::Contact> touching = impl_->Touching();
    std::vector<Impl::Contact> ended, began;
    // If (1,2) and (1,3) touched before and (1,3) and (2,3) touch now, (1,2) has ended and (2,3)
    // has begun; (1,3) is in neither list and causes no call.
    std::set_difference(impl_->contacts.begin(), impl_->contacts.end(), touching.begin(), touching.end(),
                        std::back_inserter(ended));
    std::set_difference(touching.begin(), touching.end(), impl_->contacts.begin(), impl_->contacts.end(),
                        std::back_inserter(began));
    // Stored before any handler runs, so that a collider removed by a handler is also erased from
    // the new list. The two local lists are not affected by such changes.
    impl_->contacts = std::move(touching);
    // All exits of a step are delivered before its first enter.
    impl_->Deliver(ended, &Component::OnTriggerExit, "OnTriggerExit");
    impl_->Deliver(began, &Component::OnTriggerEnter, "OnTriggerEnter");
}

} // namespace engine
