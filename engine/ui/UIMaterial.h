#pragma once

#include "engine/math/Color.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

// A shader of the UI by name with its parameters, read by the drawing.
class UIMaterial {
  public:
    explicit UIMaterial(std::string shader) : shader_(std::move(shader)) {}

    const std::string& shader() const { return shader_; }

    void SetColor(std::string_view name, Color value) { colors_.insert_or_assign(std::string(name), value); }
    void SetFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }
    // Clear black and 0 for a parameter never set.
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;

  private:
    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

} // namespace engine
