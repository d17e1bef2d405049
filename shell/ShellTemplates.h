#pragma once

#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"

#include <string>

namespace app {

// Registers the shell's UI templates (the UI root with its loading veil, the dialogs, toasts and
// backdrops) under their resource paths. Run once at start; repeating it is harmless.
void RegisterShellTemplates();

// A template's element: a centred child of the given size at position from its parent's centre.
engine::SceneObject& TemplateChild(engine::SceneObject& parent, std::string name, engine::Vector2 size,
                                   engine::Vector2 position = {0, 0});
// Fills its parent's rectangle.
void Stretch(engine::SceneObject& element);

} // namespace app
