#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Texture2D;
} // namespace engine

namespace app {

// The captures of AR mode, on the main camera: the full view into the album, and the camera picture
// alone through the child camera "Camera", which draws nothing of the scene.
class MCamera : public engine::Component {
  public:
    engine::Ref<engine::Camera> OnlayBackground;

    // The album folder, a setting: relative paths are taken from the data folder.
    static inline std::string albumFolder = "DCIM/Lumora";
    static std::filesystem::path AlbumPath();

    // The full view at screen size; also written to the album as "yyyy-MM-dd-HH-mm-ss.JPG" (with
    // "-2", "-3" ... when that name is taken) unless the write fails, which is logged. None without
    // a renderer.
    std::shared_ptr<engine::Texture2D> TackPicture();
    // The camera picture alone at screen size, with its JPEG bytes; none, logged, without a picture.
    std::shared_ptr<engine::Texture2D> TackPictureBackGround(std::vector<std::uint8_t>& bytes);
    // A copy as an RGBA picture, through a render texture.
    static std::shared_ptr<engine::Texture2D>
    TextureToTexture2D(const std::shared_ptr<const engine::Texture2D>& texture);

  protected:
    void Awake() override;
};

} // namespace app
