/*
 * Turns the stored room reply held in val into scene state and background paths. A view's camera
 * goes through ViewFault and then ApplyView, which also publishes the room type and id in
 * SceneDataController. ConfigPointers and GetBackgroundPath branch on that room type, so a view
 * must be applied before either gives a result for the room. The chosen house options and the
 * current view number sit together in dic_Wall_Floor_Curtain, and for template rooms they form the
 * key under which the reply stores a ready background.
 */
#include "session/RoomViews.h"

#include "engine/core/Debug.h"
#include "framework/utils/TextCollation.h"
#include "session/CameraSettingData.h"
#include "session/SceneDataController.h"
#include "session/SessionRecord.h"
#include "shell/ExtensionMethods.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

std::string Text(const RoomViews::Json* table, std::string_view key) {
    return ExtensionMethods::GetHashtableStringValue(table, key);
}

} // namespace

// Why a stored view cannot be shown; empty when it can.
std::string RoomViews::ViewFault(const Json* view) {
    // The first fault found is the one reported. The clip distances are not checked, because
    // ApplyView falls back to the camera's defaults for them.
    if (!view) return "the view is missing";
    if (!ExtensionMethods::GetHashtable(view, "position") ||
        !ExtensionMethods::GetHashtable(view, "rotation"))
        return "the view lacks its position or rotation";
    if (!CameraSettingData::ReadFloat(view, "fov")) return "the view lacks its field of view";
    return "";
}

// The result points into val, so it must not be kept across an assignment to val or a reset of it.
const RoomViews::Json* RoomViews::Camerset() const {
    return val ? ExtensionMethods::GetHashtable(&*val, "camerset") : nullptr;
}

// Expects a view that passed ViewFault, and val already holding the reply: the camera comes from
// the argument, but the room type and id come from val.
void RoomViews::ApplyView(const Json& view) {
    const engine::Vector3 position =
        CameraSettingData::CreateVector3(ExtensionMethods::GetHashtable(&view, "position"));
    const engine::Vector3 rotation =
        CameraSettingData::CreateVector3(ExtensionMethods::GetHashtable(&view, "rotation"));
    CameraData camera;
    camera.fov = CameraSettingData::ReadFloat(&view, "fov").value_or(camera.fov);
    // Clip distances are stored in thousandths of a scene unit, so 50000 becomes 50. The default
    // is multiplied by 1000 first so that the shared division restores it unchanged.
    camera.far = CameraSettingData::ReadFloat(&view, "far_clip").value_or(camera.far * 1000) / 1000;
    camera.near = CameraSettingData::ReadFloat(&view, "near_clip").value_or(camera.near * 1000) / 1000;
    camera.position = CameraSettingData::SwapYZ(position) / 1000.0f;
    // The stored angles use other axes than the engine: x counts from 90, and y and z trade places
    // with their signs flipped. A stored (80, 5, 30) becomes Euler(10, -30, -5).
    camera.rotation = engine::Quaternion::Euler(90 - rotation.x, -rotation.z, -rotation.y);
    SceneDataController* scene = SceneDataController::Instance();
    scene->cameraData = camera;
    const Json* camerset = Camerset();
    scene->cameraset_type = Text(camerset, "cameraset_type");
    scene->_id = Text(ExtensionMethods::GetHashtable(camerset, "_id"), "$id");
}

void RoomViews::ConfigCameraData(const std::string& camaeraIndex) {
    const Json* views = ExtensionMethods::GetHashtable(Camerset(), "camera_setting");
    const Json* view = ExtensionMethods::GetHashtable(views, camaeraIndex);
    // A faulty view leaves the scene's previous camera, type and id in place, since nothing is
    // written before this check.
    if (const std::string fault = ViewFault(view); !fault.empty()) {
        engine::Debug::LogError("the view " + camaeraIndex + " cannot be shown: " + fault);
        return;
    }
    ApplyView(*view);
}

void RoomViews::ConfigPointers() {
    SceneDataController* scene = SceneDataController::Instance();
    const Json* perspective = nullptr;
    // A reference, not a copy: after the assignment in the first branch it reads "3" as well.
    const std::string& type = scene->cameraset_type;
    // Type "1" becomes "3" once its outline is taken. A repeated call then falls through to the
    // return and keeps the outline, until ApplyView writes the reply's type back.
    if (type == "1") {
        // Moved in whole: GCC 12 reports a false overlap for a literal assigned here under the sanitizers.
        scene->cameraset_type = std::string("3");
        perspective = val ? ExtensionMethods::GetHashtable(&*val, "perspective") : nullptr;
    } else if (type == "2" || type == "4" || type == "6") {
        perspective = ExtensionMethods::GetHashtable(
            val ? ExtensionMethods::GetHashtable(&*val, "arlayout") : nullptr, "perspective");
        // A missing proportion gives scale 1 silently, while one that is present but zero,
        // negative or not finite also logs a warning. Only this family of room types touches the
        // scale.
        const std::optional<float> proportion = CameraSettingData::ReadFloat(perspective, "proportion");
        // Heights are divided by the scale.
        if (proportion && !(*proportion > 0 && std::isfinite(*proportion)))
            engine::Debug::LogWarning("the room's proportion is not a positive number: the scale stays 1");
        scene->scale = proportion && *proportion > 0 && std::isfinite(*proportion) ? *proportion : 1;
    } else {
        return;
    }
    const float bottom = CameraSettingData::ReadFloat(perspective, "bottom").value_or(0) / 1000;
    // The plan's y becomes the scene's z, and all corners share the floor height. With bottom 0, a
    // point of x 2500 and y 1200 becomes (2.5, 0, 1.2).
    std::vector<engine::Vector3> points;
    if (const Json* list = ExtensionMethods::GetHashtable(perspective, "point"))
        for (const auto& [key, point] : list->items())
            points.emplace_back(CameraSettingData::ReadFloat(&point, "x").value_or(0) / 1000, bottom,
                                CameraSettingData::ReadFloat(&point, "y").value_or(0) / 1000);
    // The outline is replaced as a whole, so a reply without points leaves it empty rather than
    // keeping the previous room's corners.
    scene->pointers = std::move(points);
    scene->high = CameraSettingData::ReadFloat(perspective, "top").value_or(0) / 1000;
}

std::string RoomViews::GetBackgroundPath() {
    const std::string& type = SceneDataController::Instance()->cameraset_type;
    if (type == "1" || type == "3") {
        std::vector<std::string> parts;
        for (const auto& [name, choice] : dic_Wall_Floor_Curtain)
            parts.push_back(name + "-" + choice);
        // The joined key must match the reply's key exactly, so the order of the parts matters.
        // Choices floor 3, wall 2 and camera 1 give "camera-1_floor-3_wall-2". The map's own order
        // is by bytes, which may differ from the collation used here.
        std::sort(parts.begin(), parts.end(), Nubo::CultureLess);
        std::string key;
        for (const std::string& part : parts) {
            if (!key.empty()) key += '_';
            key += part;
        }
        const Json* backgrounds = ExtensionMethods::GetHashtable(
            ExtensionMethods::GetHashtable(Camerset(), "cache"), "hard_background");
        const std::string path = Text(ExtensionMethods::GetHashtable(backgrounds, key), "filesrc");
        engine::Debug::Log("---template----GetBackgroundPath:" + path);
        return path;
    }
    // For these types the path does not depend on the chosen options, so trying another choice or
    // view returns the same picture.
    if (type == "2" || type == "4" || type == "6") {
        const std::string path =
            Text(val ? ExtensionMethods::GetHashtable(&*val, "arlayout") : nullptr, "filesrc");
        engine::Debug::Log("----realphoto---GetBackgroundPath:" + path);
        return path;
    }
    return "";
}

// The parameter val hides the member of the same name here; GetBackgroundPath still reads the
// reply from the member.
std::string RoomViews::ChangeBackgroundPath(const std::string& key, const std::string& val,
                                            bool changeIndex) {
    // No value means the option was absent, which differs from an empty choice: an absent one has
    // to be erased again, or it would stay as an extra part of the lookup key.
    const std::optional<std::string> kept =
        dic_Wall_Floor_Curtain.contains(key) ? std::optional(Choice(key)) : std::nullopt;
    dic_Wall_Floor_Curtain[key] = val;
    // The path is worked out while the new choice is in the map, so this has to come before the
    // old one is put back.
    std::string path = GetBackgroundPath();
    if (!changeIndex) {
        if (kept)
            dic_Wall_Floor_Curtain[key] = *kept;
        else
            dic_Wall_Floor_Curtain.erase(key);
    }
    return path;
}

std::string RoomViews::Choice(const std::string& key) const {
    // Looks up without inserting, because an entry added by a mere query would change the
    // background key.
    const auto found = dic_Wall_Floor_Curtain.find(key);
    return found == dic_Wall_Floor_Curtain.end() ? "" : found->second;
}

std::string RoomViews::GetTheNextbackgroundPath() {
    const std::optional<int> current = SessionRecord::ParseIndex(Choice("camera"));
    // The count check also keeps the remainder below from dividing by zero.
    if (!current || camera_Count < 1) return "";
    // With three views, 1 leads to 2 and 3 leads back to 1.
    return ChangeBackgroundPath("camera", std::to_string(*current % camera_Count + 1), false);
}

std::string RoomViews::GetTheLastbackgroundPath() {
    const std::optional<int> current = SessionRecord::ParseIndex(Choice("camera"));
    if (!current || camera_Count < 1) return "";
    // With three views, 3 leads to 2 and 1 wraps to 3; a number below 1 also goes to the last
    // view.
    return ChangeBackgroundPath("camera", std::to_string(*current <= 1 ? camera_Count : *current - 1), false);
}

std::optional<std::vector<SubMaxFile>> RoomViews::LoadSign(const std::string& s) {
    const Json* options = val ? ExtensionMethods::GetHashtable(&*val, "house_option") : nullptr;
    const Json* option = ExtensionMethods::GetHashtable(options, s);
    if (!option) return std::nullopt;
    // An option without "sub_max_file" gives an empty list, which callers can tell from the
    // missing option above.
    std::vector<SubMaxFile> choices;
    const std::string current = Choice(s);
    if (const Json* files = ExtensionMethods::GetHashtable(option, "sub_max_file"))
        for (const auto& [key, choice] : files->items()) {
            SubMaxFile file{key, std::nullopt, std::nullopt, key == current};
            // An icon or name that is missing or not text stays unset, and the choice is still
            // listed.
            for (const auto& [field, text] : {std::pair{"icon", &file.icon}, std::pair{"name", &file.name}})
                if (const auto found = choice.find(field); found != choice.end() && found->is_string())
                    *text = found->get<std::string>();
            choices.push_back(std::move(file));
        }
    return choices;
}

} // namespace app
