/*
 * Polls the first touch each frame and writes running counts of its releases and presses to two
 * labels; a count stands still without its label.
 */
#include "devtests/OnpointerdownTest.h"

#include "engine/core/Transform.h"
#include "engine/platform/Input.h"

#include <string>

namespace app {

void OnpointerdownTest::Update() {
    if (engine::Input::touchCount() < 1) return;
    const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
    if (phase == engine::TouchPhase::Ended && t1) t1->text = std::to_string(++i1);
    if (phase == engine::TouchPhase::Began && t2) t2->text = std::to_string(++i2);
}

} // namespace app
