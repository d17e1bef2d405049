#include "editing/ShowHighController.h"

#include "editing/ProductsInfo.h"
#include "editing/RoomFloor.h"
#include "engine/render/LineRenderer.h"

namespace app {
namespace {

// Above the floor, so that the mark is not drawn into it.
constexpr float kAboveFloor = 0.01f;
// A product lower than this many cm shows only the mark.
constexpr int kLineFromHigh = 5;
// The line's width, in world units per unit of scene scale.
constexpr float kLineWidth = 0.08f;

void PlaceUnder(engine::SceneObject& marker, const engine::Transform& product) {
    const engine::Vector3 p = product.position();
    marker.transform()->SetPosition({p.x, RoomFloor::Y() + kAboveFloor, p.z});
}

void ShowLine(engine::SceneObject& marker, const engine::Transform& product) {
    auto* line = marker.GetComponent<engine::LineRenderer>();
    engine::SceneObject* inner = marker.Find("neiquan");
    const auto* info = product.GetComponent<ProductsInfo>();
    const bool lifted = info && info->productItemData && info->productItemData->High > kLineFromHigh;
    if (line) line->SetEnabled(lifted);
    if (inner) inner->SetActive(lifted);
    if (!lifted || !line) return;
    const engine::Vector3 from = marker.transform()->position();
    line->SetPositions({from, RoomFloor::BottomOf(product)});
    line->widthMultiplier = RoomFloor::SceneScale() * kLineWidth;
    // One dash per line width along the line.
    if (engine::Material* material = line->material())
        material->SetTextureScale(
            "_MainTex", {engine::Vector3::Distance(from, product.position()) / line->widthMultiplier, 1});
}

} // namespace

ShowHighController* ShowHighController::Instance() {
    if (ShowHighController* made = Made("Prefabs/XuXian"))
        made->transform()->localScale = made->transform()->localScale * RoomFloor::SceneScale();
    return instance.get();
}

ShowHighController::Action ShowHighController::Placing(engine::Transform* product) {
    return [selected = engine::Ref<engine::Transform>(product)](engine::SceneObject& marker) {
        if (selected) PlaceUnder(marker, *selected);
    };
}

ShowHighController::Action ShowHighController::Following(engine::Transform* product) {
    return [selected = engine::Ref<engine::Transform>(product)](engine::SceneObject& marker) {
        if (!selected) return;
        PlaceUnder(marker, *selected);
        ShowLine(marker, *selected);
    };
}

} // namespace app
