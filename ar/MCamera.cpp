/*
 * Takes pictures by rendering a camera into an off-screen texture and reading the pixels back, a
 * step all three captures share through RenderPicture. The full view is then encoded, written to
 * the album folder and announced to the host by its path. The camera picture alone is drawn by the
 * child camera found in Awake, which borrows the main camera's first command buffer for one
 * render. Copying a texture uses a temporary camera in the same way. Failures in the two screen
 * captures are logged and not thrown by this code.
 */
#include "ar/MCamera.h"

#include "ar/LocalTime.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "session/Bridging.h"

#include <fstream>
#include <system_error>

namespace app {
namespace {

// Draws the camera into a texture of the given depth and reads it back; the camera draws to its
// former target again afterwards.
std::shared_ptr<engine::Texture2D> RenderPicture(engine::Camera& camera, int width, int height, int depth) {
    auto texture = std::make_shared<engine::RenderTexture>(width, height, depth);
    const std::shared_ptr<engine::RenderTexture> previousTarget = camera.targetTexture;
    const std::shared_ptr<engine::RenderTexture> previousActive = engine::RenderTexture::active;
    camera.targetTexture = texture;
    camera.Render();
    engine::RenderTexture::active = texture;
    auto picture = std::make_shared<engine::Texture2D>(width, height);
    const bool read =
        picture->ReadPixels({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    // Both former targets are put back before the read's outcome is looked at, so a failed read
    // leaves the camera and the active texture as they were.
    engine::RenderTexture::active = previousActive;
    camera.targetTexture = previousTarget;
    return read ? picture : nullptr;
}

// A name not yet taken in the folder, so that two pictures in one second both stay.
std::filesystem::path FreeName(const std::filesystem::path& folder, const std::string& stamp) {
    // The search starts at 2 because the plain name counts as the first: with "X.JPG" and
    // "X-2.JPG" present, the result is "X-3.JPG".
    std::filesystem::path path = folder / (stamp + ".JPG");
    for (int suffix = 2; std::filesystem::exists(path); ++suffix)
        path = folder / (stamp + "-" + std::to_string(suffix) + ".JPG");
    return path;
}

bool WriteAlbumFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& jpeg) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    // Closing comes before the check because it flushes the buffer; a disk that fills up at that
    // point still makes good() false. An empty JPEG also counts as a failure.
    out.close();
    return !jpeg.empty() && out.good();
}

} // namespace

std::filesystem::path MCamera::AlbumPath() {
    const std::filesystem::path folder(albumFolder);
    return folder.is_absolute() ? folder
                                : std::filesystem::path(engine::Paths::PersistentDataPath()) / folder;
}

void MCamera::Awake() {
    engine::SceneObject* child = gameObject()->Find("Camera");
    // Stays null without such a child or without a camera on it; TackPictureBackGround tests for
    // that.
    OnlayBackground = engine::Ref<engine::Camera>(child ? child->GetComponent<engine::Camera>() : nullptr);
}

std::shared_ptr<engine::Texture2D> MCamera::TackPicture() {
    // Taken before the render, so the name tells when the capture began, not when encoding ended.
    const std::string stamp = LocalTimeText("%Y-%m-%d-%H-%M-%S");
    engine::Camera* camera = GetComponent<engine::Camera>();
    std::shared_ptr<engine::Texture2D> picture =
        camera ? RenderPicture(*camera, engine::Screen::width(), engine::Screen::height(), 16) : nullptr;
    if (!picture) {
        engine::Debug::LogError("AR picture: the view cannot be drawn");
        return nullptr;
    }
    // The album copy is a courtesy: the picture and the save go on without it.
    const std::filesystem::path folder = AlbumPath();
    // With an error code the call reports a failure here instead of throwing, and a folder that
    // already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = FreeName(folder, stamp);
    if (error || !WriteAlbumFile(path, picture->EncodeJpeg())) {
        engine::Debug::LogError("AR picture: cannot write the album copy " + path.string() +
                                (error ? ": " + error.message() : ""));
        return picture;
    }
    // Reached only after the file has been written and closed, so the path handed over names a
    // complete picture.
    Bridging::CallIosMethod("SavePhoto", path.string());
    return picture;
}

std::shared_ptr<engine::Texture2D> MCamera::TackPictureBackGround(std::vector<std::uint8_t>& bytes) {
    engine::Camera* main = GetComponent<engine::Camera>();
    // Without a main camera the list is simply empty, which lets the one check below cover every
    // missing piece: child, feed or blit.
    const auto feeds = main ? main->GetCommandBuffers(engine::CameraEvent::BeforeForwardOpaque)
                            : std::vector<std::shared_ptr<engine::CommandBuffer>>{};
    if (!OnlayBackground || feeds.empty() || feeds.front()->blits().empty()) {
        engine::Debug::LogError("AR picture: no camera picture to capture");
        return nullptr;
    }
    engine::Camera& child = *OnlayBackground;
    child.gameObject()->SetActive(true);
    child.AddCommandBuffer(engine::CameraEvent::BeforeForwardOpaque, feeds.front());
    std::shared_ptr<engine::Texture2D> picture =
        RenderPicture(child, engine::Screen::width(), engine::Screen::height(), 24);
    // The borrowed buffer comes off and the child is switched off again before the result is
    // tested, on success and failure alike. Left attached, it would be joined by another at the
    // next capture.
    child.RemoveCommandBuffer(engine::CameraEvent::BeforeForwardOpaque, feeds.front());
    child.gameObject()->SetActive(false);
    if (!picture) {
        engine::Debug::LogError("AR picture: the camera picture cannot be drawn");
        return nullptr;
    }
    // Written only on success; the early returns leave the caller's earlier bytes untouched.
    bytes = picture->EncodeJpeg();
    return picture;
}

std::shared_ptr<engine::Texture2D>
MCamera::TextureToTexture2D(const std::shared_ptr<const engine::Texture2D>& texture) {
    if (!texture) return nullptr;
    // A camera that draws only the picture, into a render texture of the picture's size.
    engine::SceneObject* object = engine::SceneObject::Create("TextureToTexture2D");
    auto* camera = object->AddComponent<engine::Camera>();
    camera->cullingMask = 0;
    auto blit = std::make_shared<engine::CommandBuffer>();
    blit->Blit(texture);
    camera->AddCommandBuffer(engine::CameraEvent::BeforeForwardOpaque, blit);
    std::shared_ptr<engine::Texture2D> copy = RenderPicture(*camera, texture->width(), texture->height(), 24);
    // The copy is a texture of its own, so it outlives the temporary camera.
    engine::Destroy(object);
    return copy;
}

} // namespace app
