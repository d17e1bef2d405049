#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// A picture in RGBA8, rows from the bottom up (pixel (0, 0) is the bottom left).
class Texture2D {
  public:
    // Transparent black; a negative size is refused with an error and gives an empty texture.
    Texture2D(int width, int height);
    // A copy is another texture: it gets an id of its own.
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D& other);
    Texture2D(Texture2D&&) noexcept = default;
    Texture2D& operator=(Texture2D&&) noexcept = default;

    // Unique among the textures of the process; with version(), which every change of the pixels
    // moves on, it tells the drawing side when to upload the picture again.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    int width() const { return width_; }
    int height() const { return height_; }
    // width × height × 4 bytes: red, green, blue, alpha.
    std::span<const std::uint8_t> pixels() const { return pixels_; }

    // Decodes PNG or JPEG bytes and takes the picture's size. Other formats, bad data, a width
    // or height of zero and more than maxPixels pixels return false, log the reason and leave the
    // texture as it was; the size is checked before any pixel is decoded.
    bool LoadImage(std::span<const std::uint8_t> bytes);

    // The decoding budget, a setting: pictures come from servers and the host.
    static constexpr std::int64_t kDefaultMaxPixels = std::int64_t{8192} * 8192;
    static inline std::int64_t maxPixels = kDefaultMaxPixels;

    // Coordinates outside the texture are clamped to its edge; an empty texture reads clear.
    Color GetPixel(int x, int y) const;
    // width × height colours, rows from the bottom up; another count is refused with an error.
    bool SetPixels(std::span<const Color> colors);
    // width × height × 4 bytes in the order of pixels(); another count is refused with an error.
    bool LoadRawTextureData(std::span<const std::uint8_t> rgba);

    // The picture as a file; empty, with an error logged, for an empty texture. JPEG drops alpha.
    std::vector<std::uint8_t> EncodeJpeg(int quality = kDefaultJpegQuality) const;
    std::vector<std::uint8_t> EncodePng() const;
    static constexpr int kDefaultJpegQuality = 75;

    // The picture turned clockwise by 0, 90, 180 or 270 degrees; none, with an error, for other angles.
    std::optional<Texture2D> Rotated(int clockwiseDegrees) const;

    // Copies the pixels of `source`, a rectangle in pixels of RenderTexture::active (of the screen when
    // none is active), to (destX, destY) of this picture; what lies outside either is left out. Refused
    // with an error while no renderer is drawing.
    bool ReadPixels(const Rect& source, int destX, int destY);

  private:
    static std::uint64_t NextId();

    std::uint64_t id_ = NextId();
    std::uint64_t version_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace engine
