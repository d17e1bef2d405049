/*
 * Checks the object tree: finding children and components, copying trees, weak references,
 * parenting and moving objects between scenes. The fixture's harness supplies the runtime that
 * SceneObject::Create needs, and Child builds the trees. Changes to the tree take effect at once,
 * but a destroyed target is gone only after a frame, so the reference tests step one before they
 * look. Refused operations are checked through the captured log and the unchanged tree.
 */
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

using engine::SceneObject;
using testing::ElementsAre;

namespace {

struct Value : engine::Component {
    int value = 0;
    engine::Ref<SceneObject> target;
};

// The unique_ptr member removes the copy constructor, which makes this a component that
// Instantiate cannot duplicate.
struct Uncopyable : engine::Component {
    std::unique_ptr<int> owned;
};

// Reads its child in Awake, as template-built components do.
struct FindsChildOnAwake : engine::Component {
    void Awake() override { found = gameObject()->Find("label") != nullptr; }
    bool found = false;
};

struct Objects : testing::Test {
    test::Harness harness;

    static SceneObject* Child(SceneObject* parent, const char* name) {
        SceneObject* child = SceneObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
};

TEST_F(Objects, FindLooksUpChildrenByNameAndPath) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* a = Child(root, "a");
    SceneObject* b = Child(a, "b");
    Child(root, "a"); // a later namesake is not found first
    // Find ignores activity: b is still expected under "a/b" below.
    b->SetActive(false);
    struct Case {
        const char* path;
        SceneObject* expected;
    };
    // Paths start at the children of the object. A plain "b" fails because b is a grandchild, and
    // an empty path or an empty last part, as in "a/", matches nothing.
    for (const Case& c : {Case{"a", a}, Case{"a/b", b}, Case{"b", nullptr}, Case{"a/x", nullptr},
                          Case{"", nullptr}, Case{"a/", nullptr}, Case{"x/b", nullptr}}) {
        EXPECT_EQ(root->Find(c.path), c.expected) << c.path;
        EXPECT_EQ(root->transform()->Find(c.path), c.expected ? c.expected->transform() : nullptr) << c.path;
    }
}

TEST_F(Objects, ComponentLookUpsSearchInOrderAndSkipInactiveUnlessAsked) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* hidden = Child(root, "hidden");
    SceneObject* shown = Child(root, "shown");
    auto* inHidden = hidden->AddComponent<Value>();
    auto* first = shown->AddComponent<Value>();
    auto* second = shown->AddComponent<Value>();
    hidden->SetActive(false);

    // GetComponent looks at the object itself and does not descend to children, although two of
    // them hold a Value.
    EXPECT_EQ(root->GetComponent<Value>(), nullptr);
    EXPECT_EQ(shown->GetComponent<Value>(), first);
    EXPECT_THAT(shown->GetComponents<Value>(), ElementsAre(first, second));
    // The hidden child comes first in the tree but is inactive, so the search passes over it. With
    // true, as below, it wins.
    EXPECT_EQ(root->GetComponentInChildren<Value>(), first);
    EXPECT_EQ(root->GetComponentInChildren<Value>(true), inHidden);
    EXPECT_THAT(root->GetComponentsInChildren<Value>(), ElementsAre(first, second));
    EXPECT_THAT(root->GetComponentsInChildren<Value>(true), ElementsAre(inHidden, first, second));
    EXPECT_EQ(root->GetComponent<engine::Transform>(), root->transform());
}

TEST_F(Objects, InstantiateCopiesTheTreeWithItsComponents) {
    SceneObject* original = SceneObject::Create("panel");
    original->layer = 5;
    original->tag = "UI";
    original->transform()->localPosition = {1, 2, 3};
    auto* value = original->AddComponent<Value>();
    value->value = 7;
    // Points back at its own object, to show later whether copying redirects references into the
    // copy.
    value->target = original;
    value->SetEnabled(false);
    SceneObject* label = Child(original, "label");
    label->transform()->localScale = {2, 2, 2};
    label->AddComponent<Recorder>();
    Child(label, "inner")->SetActive(false);
    // Drops the original label's entries, so that the later check sees the calls of the copy
    // alone.
    Recorder::Take();

    SceneObject* parent = SceneObject::Create("parent");
    parent->transform()->localPosition = {10, 0, 0};
    // Given a parent, the copy keeps its local position (1, 2, 3), which puts it at (11, 2, 3) in
    // the world because the parent stands at x = 10.
    SceneObject* copy = engine::Instantiate(*original, parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "panel");
    EXPECT_EQ(copy->layer, 5);
    EXPECT_EQ(copy->tag, "UI");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localPosition, engine::Vector3(1, 2, 3)) << "keeps the local pose";
    auto* copiedValue = copy->GetComponent<Value>();
    ASSERT_NE(copiedValue, nullptr);
    EXPECT_NE(copiedValue, value);
    EXPECT_EQ(copiedValue->value, 7);
    // The enabled state is copied along with the fields.
    EXPECT_FALSE(copiedValue->enabled());
    EXPECT_EQ(copiedValue->target.get(), original) << "references are copied as they are";
    ASSERT_NE(copy->Find("label/inner"), nullptr);
    EXPECT_FALSE(copy->Find("label/inner")->activeSelf());
    EXPECT_EQ(copy->Find("label")->transform()->localScale, engine::Vector3(2, 2, 2));
    // The copied recorder wakes during Instantiate itself; no frame is needed.
    EXPECT_THAT(Recorder::Take(), ElementsAre("label.Awake", "label.OnEnable"));

    // Made from the child copy but without a parent, so its world position, 10 + 1 = 11 in x,
    // becomes its local one.
    SceneObject* rootCopy = engine::Instantiate(*copy);
    EXPECT_EQ(rootCopy->transform()->parent(), nullptr);
    EXPECT_EQ(rootCopy->transform()->localPosition, engine::Vector3(11, 2, 3))
        << "a root copy keeps the world pose";
}

TEST_F(Objects, InstantiateLeavesOutComponentsThatCannotBeCopied) {
    SceneObject* original = SceneObject::Create("o");
    original->AddComponent<Uncopyable>();
    original->AddComponent<Value>();
    ErrorCapture capture;
    SceneObject* copy = engine::Instantiate(*original);
    EXPECT_EQ(copy->GetComponent<Uncopyable>(), nullptr);
    EXPECT_NE(copy->GetComponent<Value>(), nullptr);
    // Only the component is left out, with one logged error; the object and its other components
    // are still copied.
    EXPECT_EQ(capture.errors.size(), 1u);
}

TEST_F(Objects, CopiedComponentsWakeOnceTheWholeTreeExists) {
    SceneObject* original = SceneObject::Create("o");
    original->AddComponent<FindsChildOnAwake>();
    Child(original, "label");
    // AddComponent on an active object runs Awake immediately, before the label child existed.
    // Instantiate instead builds the whole tree first, so the copy finds its label.
    EXPECT_FALSE(original->GetComponent<FindsChildOnAwake>()->found);
    EXPECT_TRUE(engine::Instantiate(*original)->GetComponent<FindsChildOnAwake>()->found);
}

TEST_F(Objects, RefReadsEmptyOnceItsTargetIsDestroyed) {
    SceneObject* a = SceneObject::Create("a");
    auto* value = a->AddComponent<Value>();
    engine::Ref<SceneObject> object(a);
    engine::Ref<Value> component(value);
    // A Ref to a derived component converts to a Ref to its base. Both follow the same target and
    // turn empty together.
    engine::Ref<engine::Component> base(component);
    EXPECT_EQ(object.get(), a);
    EXPECT_EQ(base, component);
    EXPECT_FALSE(engine::Ref<Value>());

    engine::Destroy(value);
    harness.Frame();
    // Destroying a component leaves its object alive, so only the two component references are
    // empty.
    EXPECT_TRUE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(base);
    engine::Destroy(a);
    harness.Frame();
    EXPECT_FALSE(object);
    EXPECT_EQ(object.get(), nullptr);
}

TEST_F(Objects, SetParentRefusesCycles) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = Child(a, "b");
    ErrorCapture capture;
    // Here b is already below a, and the next call makes a its own parent. Each attempt logs an
    // error and leaves the tree as it was.
    a->transform()->SetParent(b->transform());
    a->transform()->SetParent(a->transform());
    EXPECT_EQ(capture.errors.size(), 2u);
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST_F(Objects, DontDestroyOnLoadMovesRootsOnly) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = Child(root, "child");
    // Remembered as a number, since scene() will report a different scene once the root has moved.
    const int sceneHandle = root->scene().handle();
    engine::DontDestroyOnLoad(child); // refused with a warning: only roots
    EXPECT_EQ(child->scene().handle(), sceneHandle);
    engine::DontDestroyOnLoad(root);
    EXPECT_NE(root->scene().handle(), sceneHandle);
    // The child moves along with its root, so a tree does not span two scenes.
    EXPECT_EQ(child->scene().handle(), root->scene().handle());
    EXPECT_EQ(harness.runtime().activeScene().rootCount(), 0);
}

} // namespace
