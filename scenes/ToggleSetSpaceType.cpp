/*
 * Applies a room-shape preset when its toggle is switched on. Start binds the toggle and then runs
 * ToggleValueChanged once with the current state, so a preset that is already on builds its box
 * without a click. Switching off changes only the toggle's own mark and size.
 */
#include "scenes/ToggleSetSpaceType.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "scenes/BoxLineRenderer.h"
#include "scenes/MeshController.h"

namespace app {

void ToggleSetSpaceType::Start() {
    _toggle = gameObject()->GetComponent<engine::Toggle>();
    if (!_toggle) return;
    const engine::Ref<ToggleSetSpaceType> self(this);
    _toggle->onValueChanged.Add([self](bool on) {
        if (self) self->ToggleValueChanged(on);
    });
    // Set before the first call below, which sizes the toggle through it.
    _rect = &engine::RectTransform::Of(*gameObject());
    ToggleValueChanged(_toggle->isOn());
}

void ToggleSetSpaceType::ToggleValueChanged(bool on) {
    engine::Image* mark = nullptr;
    // The mark is the image on the first child of the toggle's graphic; without one only the size
    // shows the state.
    if (_toggle && _toggle->graphic && _toggle->graphic->transform()->childCount() > 0)
        mark = _toggle->graphic->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    MeshController* box = MeshController::Instance();
    // A preset without a height would give no scale and empty faces: the box stays as it was.
    if (on && box && MeshController::ApplyPresetScale(_high)) {
        box->high = _high;
        // The faces are rebuilt first, then each outline is drawn again on its new face.
        box->CreateNewTypeBox(v_1, v_2, v_3, v_4, _high);
        for (engine::SceneObject* face :
             {box->g1.get(), box->g2.get(), box->g3.get(), box->g4.get(), box->g5.get()})
            if (auto* outline = face ? face->GetComponent<BoxLineRenderer>() : nullptr) outline->CreateLine();
    }
    if (mark) mark->SetEnabled(on);
    if (_rect) _rect->SetSizeDelta(on ? kOnSize : kOffSize);
}

} // namespace app
