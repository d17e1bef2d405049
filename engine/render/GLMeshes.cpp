/*
 * Keeps one vertex array and two buffers per mesh address, refilled when the hash of the mesh's
 * contents differs from the one stored at the last upload. Get hashes the mesh, creates or finds
 * its entry, stamps it with the current frame and leaves its vertex array bound. EndFrame advances
 * the frame counter and drops entries whose stamp is too old, so it belongs after the frame's
 * draws.
 */
#include "engine/render/GLMeshes.h"

#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>
#include <functional>
#include <string_view>

namespace engine {
namespace {

// Hashes the raw bytes, so T must have no padding. Multiplying the seed makes the order of the
// arrays count.
template <class T> std::size_t HashOf(const std::vector<T>& items, std::size_t seed) {
    const std::string_view bytes(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T));
    return seed * 1099511628211ull ^ std::hash<std::string_view>{}(bytes);
}

std::size_t HashOf(const Mesh& mesh) {
    std::size_t hash = HashOf(mesh.vertices, 1);
    hash = HashOf(mesh.normals, hash);
    hash = HashOf(mesh.uv, hash);
    for (int i = 0; i < mesh.subMeshCount(); ++i)
        hash = HashOf(mesh.GetTriangles(i), hash);
    return hash;
}

void Free(const GLMeshes::Entry& entry) {
    glDeleteVertexArrays(1, &entry.vertexArray);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(1, &entry.indexBuffer);
}

} // namespace

GLMeshes::~GLMeshes() {
    for (const auto& [mesh, entry] : entries_)
        Free(entry);
}

// The reference outlives later insertions, as map nodes do not move, but not the EndFrame that
// frees the entry. A new mesh at a freed mesh's address finds the old entry and is uploaded
// because its hash differs.
const GLMeshes::Entry& GLMeshes::Get(const Mesh& mesh) {
    const std::size_t hash = HashOf(mesh);
    auto [it, added] = entries_.try_emplace(&mesh);
    Entry& entry = it->second;
    entry.lastFrame = frame_;
    if (added) {
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
        // Bound before the index buffer, since a vertex array records that binding; the upload
        // below relies on it.
        glBindVertexArray(entry.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
        // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, texture
        // coordinates at 24.
        constexpr GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
    } else {
        glBindVertexArray(entry.vertexArray);
        if (entry.hash == hash) return entry;
    }
    // Normals and texture coordinates the mesh lacks read as zero.
    std::vector<float> vertices(mesh.vertices.size() * 8, 0.0f);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        float* out = &vertices[i * 8];
        out[0] = mesh.vertices[i].x, out[1] = mesh.vertices[i].y, out[2] = mesh.vertices[i].z;
        if (i < mesh.normals.size())
            out[3] = mesh.normals[i].x, out[4] = mesh.normals[i].y, out[5] = mesh.normals[i].z;
        if (i < mesh.uv.size()) out[6] = mesh.uv[i].x, out[7] = mesh.uv[i].y;
    }
    std::vector<std::uint32_t> indices;
    entry.submeshes.clear();
    for (int i = 0; i < mesh.subMeshCount(); ++i) {
        // Vertices may have been replaced since the triangles were checked; a triangle past them is left out.
        Range range{indices.size() * sizeof(std::uint32_t), 0};
        const std::vector<std::uint32_t>& triangles = mesh.GetTriangles(i);
        // One or two indices left over at the end are ignored: 7 indices give two triangles.
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            if (triangles[t] >= mesh.vertices.size() || triangles[t + 1] >= mesh.vertices.size() ||
                triangles[t + 2] >= mesh.vertices.size())
                continue;
            indices.insert(indices.end(), triangles.begin() + static_cast<std::ptrdiff_t>(t),
                           triangles.begin() + static_cast<std::ptrdiff_t>(t + 3));
            range.count += 3;
        }
        // Pushed even when empty, so that positions here match the mesh's submesh numbers. After a
        // first submesh of 36 indices, the second starts at byte 144.
        entry.submeshes.push_back(range);
    }
    // The vertex array does not restore this binding, so it is made again for entries that already
    // existed.
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    entry.hash = hash;
    return entry;
}

void GLMeshes::EndFrame() {
    ++frame_;
    std::erase_if(entries_, [this](const auto& item) {
        // An entry last used in frame 10 is kept while the counter is at most 310 and freed when
        // it reaches 311.
        if (frame_ - item.second.lastFrame <= kKeptFrames) return false;
        Free(item.second);
        return true;
    });
}

} // namespace engine
