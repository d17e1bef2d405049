#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Mesh;

// The GL buffers of the meshes being drawn: positions, normals and texture coordinates in one
// vertex buffer, every submesh's triangles in one index buffer. A mesh is uploaded again when its
// contents changed (meshes are plain data, so that is told by a hash of them) and freed when not
// drawn for a while. Needs the renderer's context.
class GLMeshes {
  public:
    struct Range {
        std::size_t offset = 0; // in bytes into the index buffer
        int count = 0;
    };
    struct Entry {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        std::size_t hash = 0;
        long long lastFrame = 0;
        std::vector<Range> submeshes;
    };

    GLMeshes() = default;
    ~GLMeshes();
    GLMeshes(const GLMeshes&) = delete;
    GLMeshes& operator=(const GLMeshes&) = delete;

    // The buffers showing the mesh as it is now, bound through its vertex array.
    const Entry& Get(const Mesh& mesh);
    // Ends a frame: frees the meshes not asked for in the last kKeptFrames frames.
    void EndFrame();

    static constexpr int kKeptFrames = 300;

  private:
    std::unordered_map<const Mesh*, Entry> entries_;
    long long frame_ = 0;
};

} // namespace engine
