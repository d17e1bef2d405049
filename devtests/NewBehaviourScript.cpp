/*
 * Answers keys, presses, submits and trigger contacts with log lines, and holds some operations
 * that stand apart from these events: turning a point about an axis, fitting a picture into an
 * area, saving a camera's view and encoding a file as base64. They share little state: Update
 * reads p, and the rotation reads its two axis points. The routines span frames and need
 * StartRoutine to run.
 */
#include "devtests/NewBehaviourScript.h"

#include "devtests/DevText.h"
#include "editing/ProductsInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderTexture.h"
#include "scenes/SelectTool.h"

#include <cmath>
#include <fstream>
#include <openssl/evp.h>
#include <string>

namespace app {

void NewBehaviourScript::Update() {
    // The picker is asked for only in the frame in which L goes down, and the error is logged only
    // if that call returns false.
    if (engine::Input::GetKeyDown(engine::KeyCode::L) &&
        !SelectTool::ShowSelectTool(
            transform(), {"a", "b", "c", "d", "e"}, 0,
            [](int index) { engine::Debug::Log("确定:" + std::to_string(index)); },
            [] { engine::Debug::Log("取消"); }))
        engine::Debug::LogError("NewBehaviourScript: the option picker could not be made");
    if (engine::Input::GetKeyDown(engine::KeyCode::K)) {
        if (p)
            engine::Debug::Log(DevText(p->transform()->position()));
        else
            engine::Debug::LogError("NewBehaviourScript: no object p to look at");
    }
}

void NewBehaviourScript::OnPointerDown(const engine::PointerEventData&) {
    engine::Debug::Log("down");
}

void NewBehaviourScript::OnSubmit() {
    engine::Debug::Log("1111111111111");
}

void NewBehaviourScript::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::Debug::Log(other->gameObject()->name);
    // An object carrying ProductsInfo has its name logged a second time, which tells products from
    // other colliders in the log.
    if (other->gameObject()->GetComponent<ProductsInfo>()) engine::Debug::Log(other->gameObject()->name);
}

// The two scene points give only the axis direction; its position comes from (a0, b0, c0). For an
// axis along +Z through the origin, the point (1, 0, 0) and 90 degrees, the cosine is 0 and the
// sine 1, so only the cross product remains and the result is (0, 1, 0), up to rounding.
std::array<float, 3> NewBehaviourScript::random_rotateObject(float x, float y, float z, float, float, float,
                                                             float a0, float b0, float c0, float theta) {
    if (!point_t1 || !point_t2) {
        engine::Debug::LogError("NewBehaviourScript: no axis to turn about");
        return {x, y, z};
    }
    // The formula needs a unit vector; without normalizing, the distance between the two points
    // would scale the result. The points must therefore not coincide.
    const engine::Vector3 k =
        (point_t2->transform()->position() - point_t1->transform()->position()).normalized();
    // Moves the axis to the origin for the turn; the same offset is added back afterwards.
    const engine::Vector3 v = engine::Vector3(x, y, z) - engine::Vector3(a0, b0, c0);
    const float t = theta * engine::Mathf::Deg2Rad;
    const engine::Vector3 turned = v * std::cos(t) + engine::Vector3::Cross(k, v) * std::sin(t) +
                                   k * (engine::Vector3::Dot(k, v) * (1 - std::cos(t)));
    const engine::Vector3 r = turned + engine::Vector3(a0, b0, c0);
    return {r.x, r.y, r.z};
}

// For a 2000 x 1000 picture in a square area, p is 2 and r is 1, giving (0, -0.5, 1, 2): full
// width, and twice the picture's height centred on it. Equal aspects give (0, 0, 1, 1). Both
// heights and the area's width must be non-zero.
engine::Rect NewBehaviourScript::CalculateRawImage(engine::Vector2 pictureSize, engine::Vector2 areaSize) {
    const float p = pictureSize.x / pictureSize.y;
    const float r = areaSize.x / areaSize.y;
    if (p >= r) return engine::Rect(0, (1 - p / r) / 2, 1, p / r);
    return engine::Rect(0, 0, 0, 0);
}

std::vector<std::uint8_t> NewBehaviourScript::TackPicture(engine::Camera& camera, const std::string& path) {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    auto target = std::make_shared<engine::RenderTexture>(w, h, 16);
    camera.targetTexture = target;
    camera.Render();
    // Remembers the active target, since ReadPixels needs this one active; it is put back once the
    // pixels are encoded.
    const std::shared_ptr<engine::RenderTexture> before = engine::RenderTexture::active;
    engine::RenderTexture::active = target;
    engine::Texture2D picture(w, h);
    picture.ReadPixels(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    std::vector<std::uint8_t> png = picture.EncodePng();
    engine::RenderTexture::active = before;
    // The camera is left without a target texture, whatever it had before the call.
    camera.targetTexture = nullptr;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // One test covers a failed open and a failed write, as both leave the stream in a failed
    // state. The bytes are returned either way.
    if (!file) engine::Debug::LogError("NewBehaviourScript: cannot write " + path);
    return png;
}

engine::Routine NewBehaviourScript::IDownResource() {
    engine::net::HttpRequest fetch;
    fetch.url = "file://F:/123.png";
    engine::net::HttpOperation request = engine::net::HttpClient::Send(std::move(fetch));
    while (!request.done())
        co_await engine::NextFrame{};
    const std::string& bytes = request.response().body;
    // Base64 turns every started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
    // terminating zero. Five bytes need 8 + 1 = 9; the returned length is 8, and the resize below
    // cuts off the zero.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    engine::Debug::Log(text);
}

// Starts fun1 beside itself; both then log once a frame until they are stopped from outside, as
// neither loop ends.
engine::Routine NewBehaviourScript::fun0() {
    StartRoutine(fun1());
    while (true) {
        engine::Debug::Log("true");
        co_await engine::NextFrame{};
    }
}

engine::Routine NewBehaviourScript::fun1() {
    while (true) {
        engine::Debug::Log("true1");
        co_await engine::NextFrame{};
    }
}

// The number is taken by value, so it lives in the routine itself and stays valid across frames.
engine::Routine NewBehaviourScript::Fun(int i) {
    while (true) {
        engine::Debug::Log(std::to_string(i));
        co_await engine::NextFrame{};
    }
}

void NewBehaviourScript::Test(int first, int second) {
    engine::Debug::Log("i1:" + std::to_string(first) + "---------i2:" + std::to_string(second));
}

void NewBehaviourScript::Test(sss value) {
    engine::Debug::Log(value == sss::a ? "a" : "b");
}

} // namespace app
