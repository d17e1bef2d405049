#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class RectTransform;

// Base of everything drawn on a canvas. Only graphics with raycastTarget set are hit by pointers.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform& rectTransform() const;

protected:
    Graphic() = default;
    void Awake() override;
};

} // namespace engine
