#pragma once

#include <cstdint>
#include <unordered_map>

namespace engine {

class Texture2D;

// The GL textures of the pictures being drawn: uploaded on first use and again after the picture
// changed; a picture not drawn for a while has its texture freed. Needs the renderer's context.
class GLTextures {
  public:
    GLTextures() = default;
    ~GLTextures();
    GLTextures(const GLTextures&) = delete;
    GLTextures& operator=(const GLTextures&) = delete;

    // The texture showing the picture, with linear filtering and repeating edges (drawers that
    // want clamped edges set them); 0 for an empty picture.
    unsigned Get(const Texture2D& picture);
    // Ends a frame: frees the textures not asked for in the last kKeptFrames frames.
    void EndFrame();

    static constexpr int kKeptFrames = 300;

  private:
    struct Entry {
        unsigned texture = 0;
        std::uint64_t version = 0;
        long long lastFrame = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_; // by picture id
    long long frame_ = 0;
};

} // namespace engine
