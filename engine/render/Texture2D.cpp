#include "engine/render/Texture2D.h"

#include "engine/core/Debug.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stb_image.h>
#include <stb_image_write.h>
#include <string>

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Files store the top row first.
std::vector<std::uint8_t> TopRowFirst(std::span<const std::uint8_t> pixels, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + row * static_cast<std::size_t>(height - 1 - y),
                    pixels.data() + row * static_cast<std::size_t>(y), row);
    return flipped;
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

Texture2D::Texture2D(const Texture2D& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        ++version_;
    }
    return *this;
}

std::uint64_t Texture2D::NextId() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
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
        Debug::LogError(std::string("Texture2D: cannot decode the picture: ") +
                        (reason ? reason : "unknown format"));
        return false;
    }
    // The decoder gives the top row first.
    pixels_ =
        TopRowFirst({decoded.get(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4},
                    width, height);
    width_ = width;
    height_ = height;
    ++version_;
    return true;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (pixels_.empty()) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                      static_cast<std::size_t>(x)) *
                                     4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
    if (colors.size() * 4 != pixels_.size()) {
        Debug::LogError("Texture2D: " + std::to_string(colors.size()) + " colours for a " +
                        std::to_string(width_) + "x" + std::to_string(height_) + " texture");
        return false;
    }
    for (std::size_t i = 0; i < colors.size(); ++i) {
        pixels_[i * 4] = ToByte(colors[i].r);
        pixels_[i * 4 + 1] = ToByte(colors[i].g);
        pixels_[i * 4 + 2] = ToByte(colors[i].b);
        pixels_[i * 4 + 3] = ToByte(colors[i].a);
    }
    ++version_;
    return true;
}

bool Texture2D::LoadRawTextureData(std::span<const std::uint8_t> rgba) {
    if (rgba.size() != pixels_.size()) {
        Debug::LogError("Texture2D: " + std::to_string(rgba.size()) + " bytes for a " +
                        std::to_string(width_) + "x" + std::to_string(height_) + " texture");
        return false;
    }
    std::copy(rgba.begin(), rgba.end(), pixels_.begin());
    ++version_;
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeJpeg(int quality) const {
    std::vector<std::uint8_t> file;
    if (pixels_.empty()) {
        Debug::LogError("Texture2D: an empty texture has no JPEG form");
        return file;
    }
    const std::vector<std::uint8_t> rows = TopRowFirst(pixels_, width_, height_);
    if (!stbi_write_jpg_to_func(Append, &file, width_, height_, 4, rows.data(),
                                std::clamp(quality, 1, 100))) {
        Debug::LogError("Texture2D: the JPEG encoder failed");
        file.clear();
    }
    return file;
}

std::vector<std::uint8_t> Texture2D::EncodePng() const {
    std::vector<std::uint8_t> file;
    if (pixels_.empty()) {
        Debug::LogError("Texture2D: an empty texture has no PNG form");
        return file;
    }
    const std::vector<std::uint8_t> rows = TopRowFirst(pixels_, width_, height_);
    if (!stbi_write_png_to_func(Append, &file, width_, height_, 4, rows.data(), width_ * 4)) {
        Debug::LogError("Texture2D: the PNG encoder failed");
        file.clear();
    }
    return file;
}

std::optional<Texture2D> Texture2D::Rotated(int clockwiseDegrees) const {
    if (clockwiseDegrees != 0 && clockwiseDegrees != 90 && clockwiseDegrees != 180 &&
        clockwiseDegrees != 270) {
        Debug::LogError("Texture2D: pictures turn by 0, 90, 180 or 270 degrees, not " +
                        std::to_string(clockwiseDegrees));
        return std::nullopt;
    }
    const bool quarter = clockwiseDegrees == 90 || clockwiseDegrees == 270;
    Texture2D turned(quarter ? height_ : width_, quarter ? width_ : height_);
    for (int j = 0; j < height_; ++j) {
        for (int i = 0; i < width_; ++i) {
            // Where source pixel (i, j) lands, coordinates from the bottom left.
            int x = i, y = j;
            if (clockwiseDegrees == 90) x = j, y = width_ - 1 - i;
            if (clockwiseDegrees == 180) x = width_ - 1 - i, y = height_ - 1 - j;
            if (clockwiseDegrees == 270) x = height_ - 1 - j, y = i;
            std::memcpy(
                &turned.pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(turned.width_) +
                                 static_cast<std::size_t>(x)) *
                                4],
                &pixels_[(static_cast<std::size_t>(j) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(i)) *
                         4],
                4);
        }
    }
    return turned;
}

bool Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    Renderer* renderer = Renderer::Current();
    if (!renderer || !renderer->active()) {
        Debug::LogError("Texture2D: ReadPixels needs a renderer that draws");
        return false;
    }
    RenderTarget* target = RenderTexture::active ? RenderTexture::active->target() : nullptr;
    renderer->MakeContextCurrent();
    const Texture2D from = target ? target->ReadPixels() : renderer->ScreenPicture();
    const int x0 = static_cast<int>(std::lround(source.x)), y0 = static_cast<int>(std::lround(source.y));
    const int columns = static_cast<int>(std::lround(source.width)),
              rows = static_cast<int>(std::lround(source.height));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int fromX = x0 + column, fromY = y0 + row, toX = destX + column, toY = destY + row;
            if (fromX < 0 || fromY < 0 || fromX >= from.width() || fromY >= from.height() || toX < 0 ||
                toY < 0 || toX >= width_ || toY >= height_)
                continue;
            std::memcpy(
                &pixels_[(static_cast<std::size_t>(toY) * static_cast<std::size_t>(width_) + toX) * 4],
                &from.pixels_
                     [(static_cast<std::size_t>(fromY) * static_cast<std::size_t>(from.width_) + fromX) * 4],
                4);
        }
    }
    ++version_;
    return true;
}

} // namespace engine
