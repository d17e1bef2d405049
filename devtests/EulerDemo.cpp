/*
 * Turns the object while a GUI button is held: X through a relative rotation in its own space, Y
 * and Z by writing back the angles read when the pass began.
 */
#include "devtests/EulerDemo.h"

#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"

namespace app {

void EulerDemo::OnGUI() {
    currentEuler = transform()->eulerAngles();
    if (engine::GUI::RepeatButton(engine::Rect(20, 20, 200, 60), "沿X轴旋转"))
        transform()->Rotate(engine::Vector3(1, 0, 0), engine::Space::Self);
    // Builds on the angles read above: a Y of 30 becomes 31 while X and Z are passed on as read.
    if (engine::GUI::RepeatButton(engine::Rect(20, 100, 200, 60), "沿Y轴旋转"))
        transform()->SetEulerAngles(currentEuler + engine::Vector3(0, 1, 0));
    if (engine::GUI::RepeatButton(engine::Rect(20, 180, 200, 60), "沿Z轴旋转"))
        transform()->SetEulerAngles(currentEuler + engine::Vector3(0, 0, 1));
}

} // namespace app
