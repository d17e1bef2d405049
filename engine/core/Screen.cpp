#include "engine/core/Screen.h"

#include "engine/core/Debug.h"

#include <string>

namespace engine {

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Debug::LogError("Screen: size must be positive, got " + std::to_string(width) + "x" +
                        std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
}

} // namespace engine
