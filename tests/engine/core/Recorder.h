/*
 * Provides the probe component of the core tests: its callbacks append to one static list, so
 * entries keep their order across objects.
 */
#pragma once

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

// Writes "<object>.<call>" for every life-cycle call into a shared log.
class Recorder : public engine::Component {
  public:
    static inline std::vector<std::string> log;

    // Leaves the log empty, so a check sees only the calls made since the previous Take.
    static std::vector<std::string> Take() { return std::exchange(log, {}); }

  protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void Update() override { Write("Update"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

  private:
    // Reads the name at call time, so tests must name objects distinctly.
    void Write(const char* call) { log.push_back(gameObject()->name + "." + call); }
};

using ErrorCapture = test::LogCapture;
