/*
 * Gives widget tests one canvas on a 1024 by 2048 screen and a helper that hangs sized elements
 * under a parent. The harness member is built before the constructor body runs, so the runtime
 * exists when the canvas is created, and the screen size set here replaces the one the harness
 * chose.
 */
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

// A root canvas, and elements placed in it by size and position from their parent's centre.
struct WidgetTest : testing::Test {
    test::Harness harness;
    engine::SceneObject* canvas = nullptr;

    WidgetTest() {
        engine::Screen::SetSize(1024, 2048);
        canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    static engine::SceneObject& Element(const char* name, engine::SceneObject& parent, engine::Vector2 size,
                                        engine::Vector2 position = {}) {
        engine::SceneObject* element = engine::SceneObject::Create(name);
        element->transform()->SetParent(parent.transform(), false);
        engine::RectTransform& rect = engine::RectTransform::Of(*element);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return *element;
    }
};
