/*
 * Turns a scene member into its name by searching a small constant table; the names are literals,
 * so a returned view stays valid.
 */
#include "shell/StringEnum.h"

#include <utility>

namespace app {
namespace {

// A new member needs a row here, or it has no name.
constexpr std::pair<MScene, StringValue> kSceneNames[] = {
    {MScene::MLoading, {"MLoading"}}, {MScene::AddModel, {"AddModel"}}, {MScene::BoxTest, {"BoxTest"}},
    {MScene::Loading, {"Loading"}},   {MScene::DravelAR, {"DravelAR"}},
};

} // namespace

std::optional<std::string_view> StringEnum::GetStringValue(MScene value) {
    for (const auto& [member, name] : kSceneNames)
        if (member == value) return name.Value;
    return std::nullopt;
}

} // namespace app
