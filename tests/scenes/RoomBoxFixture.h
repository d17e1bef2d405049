#pragma once

#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/BoxLineRenderer.h"
#include "scenes/MeshController.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A room box 2 wide (x -1..1), 4 deep (z 0..4) and 2.8 high under a root "Room", around the main
// camera at (0, 1.4, 1) looking along +z; the faces carry a mesh, a collider, two materials (the
// second the highlight) and an outline.
class RoomBoxTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::SceneObject* view = engine::SceneObject::Create("Main Camera");
        view->tag = "MainCamera";
        camera = view->AddComponent<engine::Camera>();
        view->transform()->SetPosition({0, 1.4f, 1});
        room = engine::SceneObject::Create("Room");
        box = engine::SceneObject::Create("Box")->AddComponent<app::MeshController>();
        const char* names[] = {"Floor", "Right", "Far", "Left", "Ceiling"};
        const char* layers[] = {"Floor", "Wall", "Wall", "Wall", "Ceiling"};
        std::vector<engine::SceneObject*> faces;
        for (int i = 0; i < 5; ++i) {
            engine::SceneObject* face = engine::SceneObject::Create(names[i]);
            face->layer = engine::LayerMask::NameToLayer(layers[i]);
            face->transform()->SetParent(room->transform(), false);
            face->AddComponent<engine::MeshFilter>();
            face->AddComponent<engine::MeshCollider>();
            face->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(
                {std::make_shared<engine::Material>("Standard"),
                 std::make_shared<engine::Material>("Transparent")});
            face->AddComponent<engine::LineRenderer>()->SetSharedMaterial(
                std::make_shared<engine::Material>("Line"));
            face->AddComponent<app::BoxLineRenderer>()->wallSpace = static_cast<app::WallSpace>(i + 1);
            faces.push_back(face);
        }
        box->g1 = faces[0];
        box->g2 = faces[1];
        box->g3 = faces[2];
        box->g4 = faces[3];
        box->g5 = faces[4];
        box->high = 2.8f;
        box->CreateNewTypeBox({1, 0, 0}, {1, 0, 4}, {-1, 0, 4}, {-1, 0, 0}, 2.8f);
        harness.Frame(); // starts: scale 1
        box->Changed_HeightOrWidthight.Add([this](int changed) { events.push_back(changed); });
    }

    // The first finger moved by delta in this frame, as a frame's handler sees it.
    void FingerMoves(engine::Vector2 delta, engine::Vector2 from = {540, 960}) {
        engine::Input::BeginTouch(0, from);
        harness.Frame();
        engine::Input::MoveTouch(0, from + delta);
    }
    void Lift() {
        engine::Input::EndTouch(0);
        harness.Frame();
        harness.Frame();
    }

    // The positions of a face's outline.
    static const std::vector<engine::Vector3>& Line(const engine::SceneObject& face) {
        return face.GetComponent<engine::LineRenderer>()->positions();
    }

    test::Harness harness;
    engine::Camera* camera = nullptr;
    engine::SceneObject* room = nullptr;
    app::MeshController* box = nullptr;
    std::vector<int> events;
};
