/*
 * Checks how materials are shared, looked up and loaded, and what the Cube template is built of.
 * Renderers start out pointing at a common material and get a private copy only through material()
 * or materials(), while sharedMaterial() reports whatever the slot holds at that moment. Property
 * getters are read both before and after the setters, as an unset name yields a default rather
 * than a failure. The malformed-asset test redirects the resource folder and the log sink, which
 * both outlast it, so it puts them back before it ends.
 */
#include "engine/render/Material.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "tests/engine/math/Near.h"
#include "tests/support/Harness.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

TEST(Material, EachRendererChangesItsOwnInstanceOfASharedMaterial) {
    test::Harness harness;
    auto shared = Resources::LoadMaterial("Models/default");
    ASSERT_TRUE(shared);
    auto* first = SceneObject::Create("first")->AddComponent<MeshRenderer>();
    auto* second = SceneObject::Create("second")->AddComponent<MeshRenderer>();
    first->SetSharedMaterial(shared);
    // The same pointer fills both slots, so the inequality of both[0] and both[1] below shows that
    // materials() copies once per slot, not once per distinct material.
    second->SetSharedMaterials({shared, shared});

    Material* own = first->material();
    ASSERT_NE(own, shared.get());
    EXPECT_EQ(first->material(), own); // made once
    EXPECT_EQ(own->name, "default (Instance)");
    own->SetColor("_Color", {1, 0, 0, 0.1f});
    EXPECT_EQ(shared->GetColor("_Color"), Color::white());
    EXPECT_EQ(second->sharedMaterial(), shared);

    const auto& both = second->materials();
    EXPECT_NE(both[0], shared);
    EXPECT_NE(both[1], shared);
    EXPECT_NE(both[0], both[1]);

    // A copied object shares the instance until it asks for its own.
    auto* copy = Instantiate(*first->gameObject())->GetComponent<MeshRenderer>();
    EXPECT_EQ(copy->sharedMaterial().get(), own);
    EXPECT_NE(copy->material(), own);
    EXPECT_EQ(copy->material()->GetColor("_Color"), Color(1, 0, 0, 0.1f));

    // A newly given material is shared again until the next access.
    first->SetSharedMaterial(shared);
    // Read before material() is called, which would put a new instance in the slot and make this
    // comparison fail.
    EXPECT_EQ(first->sharedMaterial(), shared);
    EXPECT_NE(first->material(), shared.get());

    EXPECT_EQ(SceneObject::Create("bare")->AddComponent<MeshRenderer>()->material(), nullptr);
}

TEST(Material, PropertiesByNameWithDefaultsForUnsetOnes) {
    Material material("Standard");
    EXPECT_FALSE(material.HasProperty("_MainTex"));
    EXPECT_EQ(material.GetColor("_Color"), Color::black());
    EXPECT_EQ(material.GetFloat("_Metallic"), 0.0f);
    EXPECT_EQ(material.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(material.GetTextureScale("_MainTex").x, 1.0f);

    auto picture = std::make_shared<Texture2D>(2, 2);
    // Set while the property has no texture yet: the scale has to survive the SetTexture that
    // follows.
    material.SetTextureScale("_MainTex", {2, 3});
    material.SetTexture("_MainTex", picture);
    material.SetTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_TRUE(material.HasProperty("_MainTex"));
    EXPECT_EQ(material.GetTexture("_MainTex"), picture);
    EXPECT_EQ(material.GetTextureScale("_MainTex").y, 3.0f);
    EXPECT_EQ(material.GetTextureOffset("_MainTex").x, 0.5f);

    EXPECT_EQ(material.GetVector("_CenterRadius").w, 0.0f);
    EXPECT_EQ(material.GetMatrix("_RotationMatrix").m[5], 1.0f); // the identity
    EXPECT_FALSE(material.HasProperty("_CenterRadius"));
    material.SetVector("_CenterRadius", {0.5f, 0.5f, 0.3f, 0.2f});
    material.SetMatrix("_RotationMatrix", Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {1, 1, 1}));
    EXPECT_TRUE(material.HasProperty("_CenterRadius"));
    EXPECT_TRUE(material.HasProperty("_RotationMatrix"));

    const Material copy = material;
    EXPECT_EQ(copy.GetTexture("_MainTex"), picture);
    EXPECT_EQ(copy.shader(), "Standard");
    EXPECT_EQ(copy.GetVector("_CenterRadius").w, 0.2f);
    // Matrices are stored column by column, so element 13 is row 1 of column 3 (3 * 4 + 1): the y
    // of the translation {1, 2, 3}.
    EXPECT_EQ(copy.GetMatrix("_RotationMatrix").m[13], 2.0f);
}

TEST(Material, TheDefaultAssetOffersTheModelProperties) {
    auto material = Resources::LoadMaterial("Models/default");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetColor("_Color"), Color::white());
    for (const char* property : {"_Metallic", "_Glossiness", "_MainTex"})
        EXPECT_TRUE(material->HasProperty(property)) << property;
    EXPECT_EQ(Resources::LoadMaterial("Models/none"), nullptr);
}

TEST(Material, MalformedAssetsGiveNoneWithAnError) {
    test::Harness harness;
    const char* previous = std::getenv("ROOMDESIGN_RESOURCES");
    // Copied into a string, as the pointer from getenv may no longer be valid once setenv changes
    // the variable.
    const std::string saved = previous ? previous : "";
    setenv("ROOMDESIGN_RESOURCES", harness.dataFolder().c_str(), 1);
    int errors = 0;
    const auto sink =
        Debug::SetSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    // In order: no JSON at all, no object at the top, no shader, a colour of three numbers, text
    // in place of a number, a list in place of the floats object, and a scale of one number.
    const char* assets[] = {
        "not json",
        "[1]",
        R"({"colors": {}})",
        R"({"shader": "S", "colors": {"_Color": [1, 1, 1]}})",
        R"({"shader": "S", "floats": {"_Metallic": "high"}})",
        R"({"shader": "S", "floats": [1]})",
        R"({"shader": "S", "textures": {"_MainTex": {"scale": [1]}}})",
    };
    for (const char* asset : assets) {
        // The temporary stream closes at the end of this statement, so the whole text is written
        // out before LoadMaterial reads it; opening the file again truncates the previous case.
        std::ofstream(harness.dataFolder() / "bad.json") << asset;
        errors = 0;
        EXPECT_EQ(Resources::LoadMaterial("bad"), nullptr) << asset;
        EXPECT_EQ(errors, 1) << asset;
    }
    // The sink captures errors by reference, so the previous one goes back before that local ends.
    Debug::SetSink(sink);
    if (previous)
        setenv("ROOMDESIGN_RESOURCES", saved.c_str(), 1);
    else
        unsetenv("ROOMDESIGN_RESOURCES");
}

TEST(Cube, TemplateIsAColliderRootOverOneVisualUnitCube) {
    test::Harness harness;
    SceneObject* cube = Resources::Instantiate("Cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->name, "Cube");
    ASSERT_NE(cube->GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(Near(cube->GetComponent<BoxCollider>()->size, Vector3::one()));
    ASSERT_NE(cube->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(cube->GetComponent<Rigidbody>()->isKinematic);
    ASSERT_EQ(cube->transform()->childCount(), 1);

    SceneObject* box = cube->transform()->GetChild(0)->gameObject();
    auto* renderer = box->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->name, "default");
    const auto& mesh = box->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(Near(mesh->bounds().size(), Vector3::one()));
    // Every face looks outwards: each vertex's normal points away from the centre.
    ASSERT_EQ(mesh->normals.size(), 24u);
    // Projecting a corner on its unit normal leaves the distance to the face: (0.5, 0.5, -0.5) on
    // (0, 0, -1) gives (0, 0, -0.5), which is half the normal. A normal pointing inwards would
    // give the opposite sign.
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i)
        EXPECT_TRUE(Near(mesh->normals[i] * 0.5f, Vector3::Project(mesh->vertices[i], mesh->normals[i])))
            << i;
}
