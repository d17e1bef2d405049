/*
 * Keeps a picture in memory as RGBA bytes, bottom row first, and moves it in from PNG or JPEG
 * data, colours, raw bytes or a render target, and out as files. LoadImage picks a decoder by
 * signature; the decoders check the size before allocating and return rows already turned bottom
 * first, while the encoders turn them back through TopRowFirst. The methods that change pixels in
 * place raise version_, and those that fail log the reason and leave the picture as it was.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Debug.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <limits>
#include <memory>
#include <png.h>
#include <stb_image_write.h>
#include <string>
#include <utility>

namespace engine {
namespace {

// Clamps first, so 1.5 becomes 255 instead of wrapping round; rounding makes 0.5 (127.5) into 128.
// A byte read by GetPixel comes back unchanged.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

// Write callback for the image encoders, which may call it many times for one file; context is the
// vector that collects the pieces.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Files store the top row first.
std::vector<std::uint8_t> TopRowFirst(std::span<const std::uint8_t> pixels, int width, int height) {
    // Widened before multiplying so that large pictures do not overflow an int.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + row * static_cast<std::size_t>(height - 1 - y),
                    pixels.data() + row * static_cast<std::size_t>(y), row);
    return flipped;
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // bottom row first
};

// Refuses before any pixel is allocated; empty when the size is acceptable.
std::string CheckSize(std::uint64_t width, std::uint64_t height) {
    // Both sides are 64 bits wide because the product can exceed 32: 100000 x 100000 is 10
    // thousand million.
    if (width == 0 || height == 0)
        return "the picture is " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    if (width * height > static_cast<std::uint64_t>(Texture2D::maxPixels))
        return "the picture's " + std::to_string(width) + "x" + std::to_string(height) +
               " pixels exceed the budget of " + std::to_string(Texture2D::maxPixels);
    return {};
}

// Uses libpng's simplified interface: begin reads the header, finish the pixels. Leaving between
// the two needs png_image_free, while a successful finish releases the image itself.
std::optional<Decoded> DecodePng(std::span<const std::uint8_t> bytes, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("PNG: ") + image.message;
        return std::nullopt;
    }
    error = CheckSize(image.width, image.height);
    if (!error.empty()) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Set after the header is read, which fills in the file's own format; libpng then converts
    // grey, palette and 16-bit pictures to four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    Decoded out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A negative stride stores the file's top row last.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), stride, nullptr)) {
        error = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

// The manager must stay the first member, because the callbacks cast the library's err pointer
// back to this struct.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg does not expect error_exit to return, and its default ends the process. This one keeps
// the message and jumps back to the setjmp in DecodeJpegInto.
void JpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->escape, 1);
}

// Drops warnings that the default handler would print to stderr.
void JpegQuiet(j_common_ptr) {}

// Progressive files of endless scans cost time without end.
void JpegScanLimit(j_common_ptr info) {
    constexpr int kMaxScans = 1000;
    const auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    // The progress callback also serves compressors, so the cast is used only after checking
    // is_decompressor.
    if (decoder->is_decompressor && decoder->input_scan_number > kMaxScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxScans);
        std::longjmp(errors->escape, 1);
    }
}

// Every object that lives across the jump is made before setjmp; nothing is destroyed by it.
bool DecodeJpegInto(std::span<const std::uint8_t> bytes, Decoded& out, std::string& error) {
    // Zeroed so that jpeg_destroy_decompress can cope even if the jump comes before creation is
    // complete.
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    // Fills in the default handlers, so the replacements have to follow it.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFail;
    errors.manager.output_message = JpegQuiet;
    progress.progress_monitor = JpegScanLimit;
    // Returns 0 when first called and 1 after a jump; this branch is the common exit for failures
    // inside libjpeg.
    if (setjmp(errors.escape)) {
        error = std::string("JPEG: ") + errors.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Set after creation, which clears the struct apart from a few fields such as err.
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    error = CheckSize(info.image_width, info.image_height);
    if (!error.empty()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Belongs between reading the header, which sets the defaults, and starting, which fixes the
    // output format. Alpha is filled with 255.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    out.pixels.resize(row * static_cast<std::size_t>(out.height));
    while (info.output_scanline < info.output_height) {
        // Turns the rows over: in a picture 3 high, scanline 0 goes to row 2. The position is
        // computed before the read, which advances output_scanline.
        JSAMPROW target = out.pixels.data() + row * (info.output_height - 1 - info.output_scanline);
        jpeg_read_scanlines(&info, &target, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::optional<Decoded> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string& error) {
    Decoded out;
    if (!DecodeJpegInto(bytes, out, error)) return std::nullopt;
    return out;
}

} // namespace

// Starts as transparent black. A negative size is logged and leaves the members at their initial
// values.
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

// Takes over the size and pixels alone; the other members start from their own initialisers, so
// the copy does not share the source's version count.
Texture2D::Texture2D(const Texture2D& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        // The object stays the same but its content changed; assigning a texture to itself raises
        // nothing.
        ++version_;
    }
    return *this;
}

// Atomic, so threads creating textures at once get different numbers; the first is 1.
std::uint64_t Texture2D::NextId() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The picture takes on the size of the file. Decoding goes into a separate object, so a bad file
// leaves the old pixels in place.
bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t kJpeg[] = {0xff, 0xd8, 0xff};
    const auto startsWith = [&](std::span<const std::uint8_t> signature) {
        // The length is compared first so that short input is not read past its end.
        return bytes.size() >= signature.size() &&
               std::equal(signature.begin(), signature.end(), bytes.begin());
    };
    // Stands as the message when neither signature matches; a decoder replaces it with its own.
    std::string error = "not a PNG or JPEG picture (" + std::to_string(bytes.size()) + " bytes)";
    std::optional<Decoded> decoded;
    if (startsWith(kPng))
        decoded = DecodePng(bytes, error);
    else if (startsWith(kJpeg))
        decoded = DecodeJpeg(bytes, error);
    if (!decoded) {
        Debug::LogError("Texture2D: cannot decode the picture: " + error);
        return false;
    }
    width_ = decoded->width;
    height_ = decoded->height;
    pixels_ = std::move(decoded->pixels);
    ++version_;
    return true;
}

// Coordinates outside are moved to the nearest edge pixel. The empty check comes first because an
// empty texture has no valid range to clamp to.
Color Texture2D::GetPixel(int x, int y) const {
    if (pixels_.empty()) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                      static_cast<std::size_t>(x)) *
                                     4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Needs exactly one colour a pixel, bottom row first, and checks this before writing any.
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

// Takes bytes in the texture's own layout and does not resize it: a 2x2 texture needs exactly 16.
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

// Returns an empty vector on failure. JPEG has no alpha, so transparency is lost.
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
        // Removes what was written before the failure, so that an empty result is the sign of an
        // error.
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
    // The last argument is the length of a row in bytes, four a pixel without padding.
    if (!stbi_write_png_to_func(Append, &file, width_, height_, 4, rows.data(), width_ * 4)) {
        Debug::LogError("Texture2D: the PNG encoder failed");
        file.clear();
    }
    return file;
}

// Makes a new texture and leaves this one unchanged; other angles, negative ones included, give
// nullopt.
std::optional<Texture2D> Texture2D::Rotated(int clockwiseDegrees) const {
    if (clockwiseDegrees != 0 && clockwiseDegrees != 90 && clockwiseDegrees != 180 &&
        clockwiseDegrees != 270) {
        Debug::LogError("Texture2D: pictures turn by 0, 90, 180 or 270 degrees, not " +
                        std::to_string(clockwiseDegrees));
        return std::nullopt;
    }
    const bool quarter = clockwiseDegrees == 90 || clockwiseDegrees == 270;
    // A quarter turn swaps the sides, so 3x2 becomes 2x3.
    Texture2D turned(quarter ? height_ : width_, quarter ? width_ : height_);
    for (int j = 0; j < height_; ++j) {
        for (int i = 0; i < width_; ++i) {
            // Where source pixel (i, j) lands, coordinates from the bottom left.
            int x = i, y = j;
            // In a 3x2 picture the bottom right pixel (2, 0) goes to x = 0, y = 3 - 1 - 2 = 0, the
            // bottom left, as a clockwise turn requires.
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

// Copies a rectangle from the active render texture, or from the screen without one, to destX,
// destY. This texture keeps its size.
bool Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    Renderer* renderer = Renderer::Current();
    if (!renderer || !renderer->active()) {
        Debug::LogError("Texture2D: ReadPixels needs a renderer that draws");
        return false;
    }
    RenderTarget* target = RenderTexture::active ? RenderTexture::active->target() : nullptr;
    // Has to precede the reading below, which takes the pixels from the renderer's GL context.
    renderer->MakeContextCurrent();
    const Texture2D from = target ? target->ReadPixels() : renderer->ScreenPicture();
    const int x0 = static_cast<int>(std::lround(source.x)), y0 = static_cast<int>(std::lround(source.y));
    const int columns = static_cast<int>(std::lround(source.width)),
              rows = static_cast<int>(std::lround(source.height));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int fromX = x0 + column, fromY = y0 + row, toX = destX + column, toY = destY + row;
            // Pixels outside either picture are skipped and their destination keeps its old value.
            // With a source x of -2 and destX 0, the first column written is 2.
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
