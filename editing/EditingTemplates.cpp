#include "editing/EditingTemplates.h"

#include "editing/HighControllerSlider.h"
#include "editing/HighSliderPointDownUp.h"
#include "editing/IntroduceScroll.h"
#include "editing/PropertyController.h"
#include "editing/PropertyControllerClick.h"
#include "editing/RotController.h"
#include "editing/ShowHighController.h"
#include "editing/SliderChangedBase.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/SessionHub.h"
#include "shell/ShellTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

engine::Image& Arrow(SceneObject& slider, std::string name, Vector2 position) {
    SceneObject& arrow = TemplateChild(slider, std::move(name), {60, 60}, position);
    auto* image = arrow.AddComponent<engine::Image>();
    image->color = {0.2f, 0.6f, 1, 1};
    image->raycastTarget = false;
    arrow.SetActive(false);
    return *image;
}

// The UI slider runs from left (minimum) to right (maximum); the arrows mark both ends while held.
void BuildSliderHighController(SceneObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta({900, 160});
    root.AddComponent<HighControllerSlider>();
    SceneObject& track = TemplateChild(root, "Slider", {800, 60}, {0, 0});
    track.AddComponent<engine::Image>()->color = {0.85f, 0.85f, 0.85f, 1};
    track.AddComponent<engine::Slider>();
    track.AddComponent<HighSliderPointDownUp>();
    auto* value = TemplateChild(track, "Text_value", {240, 80}, {0, 80}).AddComponent<engine::Text>();
    value->fontSize = 48;
    value->color = Color::white();
    value->alignment = engine::TextAnchor::MiddleCenter;
    value->raycastTarget = false;
    Arrow(track, "Image_Up", {440, 0});
    Arrow(track, "Image_Down", {-440, 0});
}

// Gizmo shapes are flat and seen from either side (a ceiling product's ring from below), so each
// triangle goes in both windings, with vertices of its own so that each side keeps its normal; the
// vertices, three a triangle, become the triangles when the shape is drawn.
void AddTwoSided(engine::Mesh& mesh, Vector3 a, Vector3 b, Vector3 c) {
    mesh.vertices.insert(mesh.vertices.end(), {a, b, c, a, c, b});
}

// A point of the gizmos' plane y = 0 at the radius and the angle in degrees from +x towards +z.
Vector3 Polar(float radius, float degrees) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    return {radius * std::cos(a), 0, radius * std::sin(a)};
}

// A flat band between two radii over the angles from a0 to a1 degrees.
void AddArc(engine::Mesh& mesh, float inner, float outer, float a0, float a1, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float from = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        const float to = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(segments);
        AddTwoSided(mesh, Polar(inner, from), Polar(outer, to), Polar(outer, from));
        AddTwoSided(mesh, Polar(inner, from), Polar(inner, to), Polar(outer, to));
    }
}

std::shared_ptr<engine::Mesh> NewMesh(std::string name) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = std::move(name);
    mesh->SetSubMeshCount(1);
    return mesh;
}

void Draw(SceneObject& object, std::shared_ptr<engine::Mesh> mesh, Color color) {
    std::vector<std::uint32_t> triangles(mesh->vertices.size());
    std::iota(triangles.begin(), triangles.end(), 0u);
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    object.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    auto material = std::make_shared<engine::Material>("Standard");
    material->SetColor("_Color", color);
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
    renderer->SetSharedMaterial(std::move(material));
}

SceneObject& GizmoChild(SceneObject& parent, std::string name) {
    SceneObject* child = SceneObject::Create(std::move(name));
    child->layer = parent.layer;
    child->transform()->SetParent(parent.transform(), false);
    return *child;
}

constexpr float kRingInner = 0.46f;
constexpr float kRingOuter = 0.5f;
// Around the arrows too.
constexpr float kColliderRadius = 0.62f;
constexpr Color kRingColor{0.11f, 0.6f, 0.97f, 1};

// The ring of radius 0.5 in its plane, with a double arrow at its forward side (turned towards the
// camera) that lies in the plane, and an upright one for views along the plane.
void BuildTube001(SceneObject& root) {
    root.layer = engine::LayerMask::NameToLayer("Gizmo");
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->size = {2 * kColliderRadius, 0, 2 * kColliderRadius};
    auto ring = NewMesh("Tube001");
    AddArc(*ring, kRingInner, kRingOuter, 0, 360, 64);
    Draw(root, std::move(ring), kRingColor);

    SceneObject& arrows = GizmoChild(root, "jiantou");
    auto lying = NewMesh("Line2029253916");
    constexpr float half = 25, head = 9, r0 = 0.53f, r1 = 0.58f, w = 0.04f;
    AddArc(*lying, r0, r1, 90 - half, 90 + half, 12);
    for (const float side : {-1.0f, 1.0f})
        AddTwoSided(*lying, Polar(r0 - w, 90 + side * half), Polar((r0 + r1) / 2, 90 + side * (half + head)),
                    Polar(r1 + w, 90 + side * half));
    Draw(GizmoChild(arrows, "Line2029253916"), std::move(lying), RotController::kIdleTint);

    auto upright = NewMesh("Line2029253916shu");
    constexpr float z = (r0 + r1) / 2, length = 0.22f, thick = 0.025f, tip = 0.3f, barb = 0.06f;
    AddTwoSided(*upright, {-length, -thick, z}, {length, thick, z}, {length, -thick, z});
    AddTwoSided(*upright, {-length, -thick, z}, {-length, thick, z}, {length, thick, z});
    for (const float side : {-1.0f, 1.0f})
        AddTwoSided(*upright, {side * length, -barb, z}, {side * length, barb, z}, {side * tip, 0, z});
    SceneObject& standing = GizmoChild(arrows, "Line2029253916shu");
    Draw(standing, std::move(upright), RotController::kIdleTint);
    standing.SetActive(false);

    root.AddComponent<RotController>()->layer = engine::LayerMask::GetMask("Gizmo");
}

// Dashes along the line: the texture's first half opaque, the second clear.
std::shared_ptr<engine::Texture2D> DashTexture() {
    constexpr int kWidth = 16;
    auto texture = std::make_shared<engine::Texture2D>(kWidth, 1);
    std::vector<Color> texels(kWidth, Color::clear());
    std::fill_n(texels.begin(), kWidth / 2, Color::white());
    texture->SetPixels(texels);
    return texture;
}

// The floor mark, a small ring of radius 0.15, the inner ring "neiquan" shown while the product is
// lifted, and the dashed line up to the product's bottom (off until then).
void BuildXuXian(SceneObject& root) {
    root.layer = engine::LayerMask::NameToLayer("Gizmo");
    auto mark = NewMesh("XuXian");
    AddArc(*mark, 0.12f, 0.15f, 0, 360, 32);
    Draw(root, std::move(mark), kRingColor);
    auto inner = NewMesh("neiquan");
    AddArc(*inner, 0.05f, 0.08f, 0, 360, 24);
    SceneObject& neiquan = GizmoChild(root, "neiquan");
    Draw(neiquan, std::move(inner), kRingColor);
    neiquan.SetActive(false);

    auto* line = root.AddComponent<engine::LineRenderer>();
    auto material = std::make_shared<engine::Material>("Standard");
    material->SetColor("_Color", RotController::kIdleTint);
    material->SetTexture("_MainTex", DashTexture());
    line->SetSharedMaterial(std::move(material));
    line->SetPositionCount(2);
    line->SetEnabled(false);
    root.AddComponent<ShowHighController>();
}

// A dark label left-aligned in its box that lets the pointer through; its text from the language key.
engine::Text& RowLabel(SceneObject& parent, std::string name, Vector2 size, Vector2 position,
                       std::string_view key, int fontSize = 36) {
    auto* text = TemplateChild(parent, std::move(name), size, position).AddComponent<engine::Text>();
    text->text = key.empty() ? std::string() : SessionHub::Language(key);
    text->fontSize = fontSize;
    text->color = {0.2f, 0.2f, 0.2f, 1};
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->raycastTarget = false;
    return *text;
}

constexpr Vector2 kPropertyRow{1100, 120};

// A row: its label, the slider (pressed anywhere along its track, which the handle covers) and the
// reset button.
void PropertyRow(SceneObject& rows, std::string name, std::string_view key, float minimum, float maximum) {
    SceneObject& row = TemplateChild(rows, std::move(name), kPropertyRow);
    RowLabel(row, "Text", {240, 100}, {-410, 0}, key);
    SceneObject& track = TemplateChild(row, "Slider", {480, 40}, {100, 0});
    track.AddComponent<engine::Image>()->color = {0.85f, 0.85f, 0.85f, 1};
    auto* slider = track.AddComponent<engine::Slider>();
    slider->SetWholeNumbers(true);
    slider->SetMaxValue(maximum);
    slider->SetMinValue(minimum);
    // The filled share and the number follow the value.
    SceneObject& fill = TemplateChild(track, "Fill", {0, 0});
    Stretch(fill);
    auto* filled = fill.AddComponent<engine::Image>();
    filled->color = {0.11f, 0.6f, 0.97f, 1};
    filled->raycastTarget = false;
    engine::Text& number = RowLabel(row, "Text_Value", {120, 80}, {-215, 0}, "");
    number.alignment = engine::TextAnchor::MiddleRight;
    const auto follow = [slider = engine::Ref<engine::Slider>(slider),
                         filled = engine::Ref<engine::Image>(filled),
                         number = engine::Ref<engine::Text>(&number)](float value) {
        if (filled && slider) filled->fillAmount = slider->normalizedValue();
        if (number) number->text = std::to_string(static_cast<int>(value));
    };
    slider->onValueChanged.Add(follow);
    follow(slider->value());
    SceneObject& area = TemplateChild(track, "Handle Slide Area", {0, 0});
    Stretch(area);
    SceneObject& handle = TemplateChild(area, "Handle", {0, 0});
    Stretch(handle);
    handle.AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    handle.AddComponent<SliderChangedBase>();
    SceneObject& reset = TemplateChild(row, "Button_Reset", {160, 80}, {440, 0});
    reset.AddComponent<engine::Image>()->color = {0.93f, 0.93f, 0.93f, 1};
    reset.AddComponent<engine::Button>();
    RowLabel(reset, "Text", {160, 80}, {0, 0}, "propertyReset").alignment = engine::TextAnchor::MiddleCenter;
}

// The panel: a white card (its first child, which keeps clicks from the catcher behind) and the rows
// stacked top down in its second child. Sizes run from 10 % to 200 %, brightness from 1 to 100; no
// slider reaches 0.
void BuildPropertyController(SceneObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta({1200, 860});
    SceneObject& card = TemplateChild(root, "Image_Bg", {0, 0});
    Stretch(card);
    card.AddComponent<engine::Image>()->color = Color::white();
    SceneObject& rows = TemplateChild(root, "Panel", {0, 0});
    Stretch(rows);
    auto* stack = rows.AddComponent<engine::VerticalLayoutGroup>();
    stack->padding = {50, 50, 40, 40};
    stack->spacing = 20;
    stack->childAlignment = engine::TextAnchor::UpperCenter;

    SceneObject& toggleRow = TemplateChild(rows, "Panel_Toggle", kPropertyRow);
    SceneObject& toggle = TemplateChild(toggleRow, "Toggle", {400, 100}, {-350, 0});
    toggle.AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    toggle.AddComponent<engine::Toggle>();
    TemplateChild(toggle, "Image_Icon", {60, 60}, {-160, 0}).AddComponent<engine::Image>()->raycastTarget =
        false;
    RowLabel(toggle, "Text", {300, 100}, {50, 0}, "propertyAxes");

    PropertyRow(rows, "Panel_Scale", "propertyScale", 10, 200);
    PropertyRow(rows, "Panel_Length", "propertyLength", 10, 200);
    PropertyRow(rows, "Panel_Width", "propertyWidth", 10, 200);
    PropertyRow(rows, "Panel_Heigth", "propertyHeight", 10, 200);
    PropertyRow(rows, "Panel_Brightness", "propertyBrightness", 1, 100);
    root.AddComponent<PropertyController>();
}

// Full screen, barely tinted, taking every click that misses the panel above it.
void BuildPanelBackgroundClick(SceneObject& root) {
    Stretch(root);
    root.AddComponent<engine::Image>()->color = {0, 0, 0, 0.2f};
    root.AddComponent<PropertyControllerClick>();
}

engine::Image& CardImage(SceneObject& parent, std::string name, Vector2 size, Vector2 position, Color color) {
    auto* image = TemplateChild(parent, std::move(name), size, position).AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    return *image;
}

// The product card over its backdrop, filling its parent: the picture with the spu badge, the brand
// logo and the not-for-sale badge, the texts and the area of related goods. The backdrop and the
// card's body take the pointer: a tap beside the body closes the card, a drag on it moves the card.
void BuildProductIntroduce(SceneObject& root) {
    engine::RectTransform& card = engine::RectTransform::Of(root);
    card.SetAnchorMin({0, 0});
    card.SetAnchorMax({1, 1});
    card.SetSizeDelta({0, 0});
    SceneObject& backdrop = TemplateChild(root, "Image_back", {0, 0});
    engine::RectTransform::Of(backdrop).SetAnchorMin({0, 0});
    engine::RectTransform::Of(backdrop).SetAnchorMax({1, 1});
    backdrop.AddComponent<engine::Image>()->color = {0, 0, 0, 0.5f};

    SceneObject& body = TemplateChild(root, "Image_body", {1800, 760}, {0, 100});
    body.AddComponent<engine::Image>()->color = Color::white();
    body.AddComponent<IntroduceScroll>();
    engine::Image& picture = CardImage(body, "Image_product", {766, 550}, {-480, 0}, Color::white());
    CardImage(*picture.gameObject(), "Image_spu", {80, 40}, {-343, 255}, {0.25f, 0.45f, 0.85f, 1});
    CardImage(body, "Image_line", {4, 600}, {-80, 0}, {0.85f, 0.85f, 0.85f, 1});
    SceneObject& brand = TemplateChild(body, "Brand", {900, 90}, {400, 300});
    CardImage(brand, "Image_logo", {225, 80}, {-337, 0}, Color::white());
    CardImage(brand, "Image_feimaipin", {140, 50}, {-120, 0}, {0.85f, 0.3f, 0.25f, 1})
        .gameObject()
        ->SetActive(false);
    SceneObject& texts = TemplateChild(body, "Texts", {900, 500}, {400, -60});
    const char* names[] = {"Text_name", "Text_num", "Text_price", "Text_size", "Text_howlong"};
    float y = 180;
    for (const char* name : names) {
        RowLabel(texts, name, {900, 70}, {0, y}, "", 40);
        y -= 80;
    }
    TemplateChild(texts, "Panel", {900, 60}, {0, -230});
    root.SetActive(false);
}

} // namespace

void RegisterEditingTemplates() {
    engine::Resources::RegisterTemplate(std::string(kProductIntroduceTemplate), BuildProductIntroduce);
    engine::Resources::RegisterTemplate("Prefabs/Slider_HighController", BuildSliderHighController);
    engine::Resources::RegisterTemplate("Prefabs/Tube001", BuildTube001);
    engine::Resources::RegisterTemplate("Prefabs/XuXian", BuildXuXian);
    engine::Resources::RegisterTemplate(std::string(PropertyController::kTemplate), BuildPropertyController);
    engine::Resources::RegisterTemplate(std::string(PropertyControllerClick::kTemplate),
                                        BuildPanelBackgroundClick);
}

} // namespace app
