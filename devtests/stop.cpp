/*
 * Rearranges its children on creation and offers a timed countdown and a file reader. Awake logs
 * an error if a needed object is missing, but still goes on to the picture attempt.
 */
#include "devtests/stop.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"

#include <array>
#include <fstream>
#include <iterator>

namespace app {

void stop::Awake() {
    engine::SceneObject* a = gameObject()->Find("A");
    engine::SceneObject* b = gameObject()->Find("B");
    if (!a || !b || !go) {
        engine::Debug::LogError("stop: needs the children A and B and the object go");
    } else {
        go->transform()->SetParent(transform(), false);
        // A sibling index counts within one parent, so go has to be attached first.
        go->transform()->SetSiblingIndex(b->transform()->GetSiblingIndex());
    }
    const std::array<std::uint8_t, 10> none{};
    engine::Texture2D picture(0, 0);
    picture.LoadImage(none);
}

engine::Routine stop::vv() {
    engine::Debug::Log("enter");
    // From 10 this waits five times, ten seconds in all; an odd 3 ends at -1 after two waits.
    while (_int > 0) {
        co_await engine::Seconds{2};
        _int -= 2;
    }
    _int = 10;
    gameObject()->SetActive(false);
    engine::Debug::Log("false");
}

std::vector<std::uint8_t> stop::SaveImage(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Debug::LogError("stop: cannot read " + path);
        return {};
    }
    // Binary mode above keeps line-end bytes unchanged. An empty file also gives an empty vector,
    // but without an error.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void stop::ShowImgByByte(std::span<const std::uint8_t> bytes) {
    // Wrapped and let go, as it always was.
    static_cast<void>(bytes);
}

} // namespace app
