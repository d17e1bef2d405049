/*
 * Keeps the screen size in class statics and the rotation settings in one object per run, fetched
 * through RunContext. The rotation accessors return references into that object, so callers read
 * and assign through the same call. Starting a new run does not by itself reset the size.
 */
#include "engine/core/Screen.h"

#include "engine/core/Debug.h"
#include "engine/core/RunContext.h"

#include <string>

namespace engine {
namespace {

struct Rotation {
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeLeft = false;
    bool landscapeRight = false;
};

Rotation& rotation() {
    return RunContext::Get<Rotation>();
}

} // namespace

void Screen::SetSize(int width, int height) {
    // One bad dimension rejects both: 0x1920 leaves the previous width and height untouched, so
    // the two stay a matching positive pair.
    if (width <= 0 || height <= 0) {
        Debug::LogError("Screen: size must be positive, got " + std::to_string(width) + "x" +
                        std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
}

ScreenOrientation& Screen::orientation() {
    return rotation().orientation;
}

bool& Screen::autorotateToPortrait() {
    return rotation().portrait;
}

bool& Screen::autorotateToPortraitUpsideDown() {
    return rotation().portraitUpsideDown;
}

bool& Screen::autorotateToLandscapeLeft() {
    return rotation().landscapeLeft;
}

bool& Screen::autorotateToLandscapeRight() {
    return rotation().landscapeRight;
}

} // namespace engine
