#include "engine/render/Texture2D.h"

#include "engine/core/Debug.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

} // namespace

Texture2D::Texture2D(int width, int height) {
    if (width < 0 || height < 0) {
        Debug::LogError("Texture2D: size must not be negative, got " + std::to_string(width) + "x" +
                        std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Debug::LogError("Texture2D: no picture in " + std::to_string(bytes.size()) + " bytes");
        return false;
    }
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!decoded) {
        const char* reason = stbi_failure_reason();
        Debug::LogError(std::string("Texture2D: cannot decode the picture: ") + (reason ? reason : "unknown format"));
        return false;
    }
    // The decoder gives the top row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + row * static_cast<std::size_t>(height - 1 - y),
                    decoded.get() + row * static_cast<std::size_t>(y), row);
    width_ = width;
    height_ = height;
    pixels_ = std::move(flipped);
    return true;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (pixels_.empty())
        return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                      static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
    if (colors.size() * 4 != pixels_.size()) {
        Debug::LogError("Texture2D: " + std::to_string(colors.size()) + " colours for a " + std::to_string(width_) +
                        "x" + std::to_string(height_) + " texture");
        return false;
    }
    for (std::size_t i = 0; i < colors.size(); ++i) {
        pixels_[i * 4] = ToByte(colors[i].r);
        pixels_[i * 4 + 1] = ToByte(colors[i].g);
        pixels_[i * 4 + 2] = ToByte(colors[i].b);
        pixels_[i * 4 + 3] = ToByte(colors[i].a);
    }
    return true;
}

} // namespace engine
