#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app {

// A scratch pad: key L opens an option picker and logs the answer; logs key K's look at p, presses
// and submits on its UI element and the colliders entering its trigger volume; holds operations that
// nothing calls.
class NewBehaviourScript : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IScrollHandler,
                           public engine::ISubmitHandler {
  public:
    enum class sss { a = 0, b = 1 };

    engine::Vector3 position;
    std::shared_ptr<engine::Material> _mat;
    // Scene-set.
    engine::Ref<engine::SceneObject> p;
    int i1 = 0, i2 = 0;
    std::shared_ptr<engine::Texture2D> t;
    sss test_sss = sss::a;
    std::shared_ptr<engine::Texture2D> image;
    std::string click_text, onup_text, onex_text;
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::InputField> inputField;
    bool can_chose = true;
    bool execute = true;
    int click = 0, onUp = 0, onEx = 0;
    engine::Ref<engine::Image> background;
    engine::Vector2 image_Size{1000, 600};
    // Scene-set: the axis of random_rotateObject runs from point_t1 to point_t2.
    engine::Ref<engine::SceneObject> point_t1, point_t2;
    float f_theta = 0, _x = 0, _y = 0, _z = 0;
    int cl_int = 0;
    float num = 0;
    engine::RoutineHandle _enumerator;
    int ii = 0;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnScroll(const engine::PointerEventData&) override {}
    void OnSubmit() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The point turned by theta degrees about the axis through (a0, b0, c0) along point_t1 to
    // point_t2 (Rodrigues' formula); a, b, c are not read. The point unchanged without the axis.
    std::array<float, 3> random_rotateObject(float x, float y, float z, float a, float b, float c, float a0,
                                             float b0, float c0, float theta);
    // The part of a picture shown in an area, in fractions: for a picture at least as wide (by
    // aspect) as the area, (0, (1 - p/r)/2, 1, p/r); otherwise empty.
    static engine::Rect CalculateRawImage(engine::Vector2 pictureSize, engine::Vector2 areaSize);
    // Renders the camera once into a screen-sized texture, writes it as PNG to the path and returns
    // the bytes (none when nothing could be read back).
    std::vector<std::uint8_t> TackPicture(engine::Camera& camera, const std::string& path);
    engine::Routine IDownResource();
    engine::Routine fun0();
    engine::Routine fun1();
    engine::Routine Fun(int i);
    void Test(int i1, int i2);
    void Test(sss value);

  protected:
    void Update() override;
};

} // namespace app
