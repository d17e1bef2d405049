/*
 * Maps picture ids to GL textures and compares version numbers to decide whether the pixels must
 * be sent again. Get stamps the entry with the current frame, and EndFrame frees those whose stamp
 * has grown too old.
 */
#include "engine/render/GLTextures.h"

#include "engine/render/Texture2D.h"

#include <GLES3/gl3.h>

namespace engine {

GLTextures::~GLTextures() {
    for (const auto& [id, entry] : entries_)
        glDeleteTextures(1, &entry.texture);
}

unsigned GLTextures::Get(const Texture2D& picture) {
    // Checked before the map is touched, so an empty picture leaves no entry.
    if (picture.width() == 0 || picture.height() == 0) return 0;
    auto [it, added] = entries_.try_emplace(picture.id());
    Entry& entry = it->second;
    entry.lastFrame = frame_;
    // This path does not bind the texture, while an upload leaves it bound; callers must bind it
    // themselves.
    if (!added && entry.version == picture.version()) return entry.texture;
    if (added) {
        glGenTextures(1, &entry.texture);
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else {
        glBindTexture(GL_TEXTURE_2D, entry.texture);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Both keep the bottom row first, so the picture needs no flip.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.pixels().data());
    entry.version = picture.version();
    return entry.texture;
}

void GLTextures::EndFrame() {
    ++frame_;
    std::erase_if(entries_, [this](const auto& item) {
        // A texture last used in frame 10 goes when the counter reaches 311.
        if (frame_ - item.second.lastFrame <= kKeptFrames) return false;
        glDeleteTextures(1, &item.second.texture);
        return true;
    });
}

} // namespace engine
