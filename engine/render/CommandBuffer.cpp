/*
 * Queues pictures for a camera to draw, dropping null ones.
 */
#include "engine/render/CommandBuffer.h"

namespace engine {

void CommandBuffer::Blit(std::shared_ptr<const Texture2D> source) {
    if (source) blits_.push_back(std::move(source));
}

} // namespace engine
