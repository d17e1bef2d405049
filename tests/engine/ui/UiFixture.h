#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

// A root canvas on a 1024 × 2048 screen: half a pixel per canvas unit, 2048 × 4096 units, so
// canvas point (x, y) from the centre is screen pixel (512 + x / 2, 1024 + y / 2).
struct UiTest : testing::Test {
    test::Harness harness;
    engine::SceneObject* canvas = nullptr;

    UiTest() {
        engine::Screen::SetSize(1024, 2048);
        canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    // A centred-anchor element of the given size at `position` from its parent's centre.
    template <class T = engine::Image>
    static T* Element(const char* name, engine::SceneObject* parent, engine::Vector2 position,
                      engine::Vector2 size) {
        engine::SceneObject* element = engine::SceneObject::Create(name);
        element->transform()->SetParent(parent->transform(), false);
        engine::RectTransform& rect = engine::RectTransform::Of(*element);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return element->AddComponent<T>();
    }

    static engine::Vector2 Screen(engine::Vector2 canvasPoint) {
        return {512 + canvasPoint.x / 2, 1024 + canvasPoint.y / 2};
    }
};
