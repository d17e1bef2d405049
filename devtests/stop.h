#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace app {

// Moves go under its own object in the place of its child "B" when it is created, and tries a
// picture from bytes that are none. Its countdown and file operations have no callers.
class stop : public engine::Component {
  public:
    std::string textBox1;             // not read
    engine::Ref<engine::Component> i; // not read
    // Scene-set.
    engine::Ref<engine::SceneObject> go;
    int _int = 10;

    // Logs "enter", waits 2 s at a time taking 2 off _int until it is 0, then sets it back to 10,
    // deactivates the object and logs "false".
    engine::Routine vv();
    // The file's bytes; none (with an error) when it cannot be read.
    std::vector<std::uint8_t> SaveImage(const std::string& path);
    void ShowImgByByte(std::span<const std::uint8_t> bytes);

  protected:
    void Awake() override;
};

} // namespace app
