#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "shell/EventManager.h"
#include "shell/SessionHub.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

// A session hub that answers language keys as "<key>!" and records what the shell asks of it.
struct FakeHub : engine::Component, app::SessionHub {
    int percentage = 0;
    std::shared_ptr<engine::AsyncOperation> load;
    int shown = 0;
    int runs = 0;
    int returns = 0;
    int language = 2;

    int LoadingPercentage() const override { return percentage; }
    std::shared_ptr<engine::AsyncOperation> HeldSceneLoad() const override { return load; }
    void SceneLoadShown() override {
        ++shown;
        percentage = 0;
        load.reset();
    }
    int LanguageIndex() const override { return language; }
    std::string getLanguageValue(std::string_view key) const override { return std::string(key) + "!"; }
    void Run() override { ++runs; }
    void Return() override { ++returns; }
};

// A scene with the UI root (and its event system) and an installed fake hub.
struct ShellTest : testing::Test {
    test::Harness harness;
    FakeHub* hub = nullptr;
    engine::SceneObject* root = nullptr;

    ShellTest() {
        app::EventManager::ResetInstance();
        app::RegisterShellTemplates();
        engine::SceneObject* hubObject = engine::SceneObject::Create("Hub");
        engine::DontDestroyOnLoad(hubObject);
        hub = hubObject->AddComponent<FakeHub>();
        app::SessionHub::Set(hub);
        root = engine::Resources::Instantiate("Prefabs/UIRoot");
        harness.Frame();
    }

    engine::Transform* parent() const { return app::UIRoot::Instance()->transform(); }

    // A real tap through the event system; false when something covers the element.
    static bool Tap(engine::SceneObject* element) { return engine::EventSystem::current()->Click(element); }
};
