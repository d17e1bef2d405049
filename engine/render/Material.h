#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture2D;

// A bag of named properties ("_Color", "_MainTex", "_Metallic", ...) on a named shader. Copies
// share the textures and copy everything else.
class Material {
  public:
    explicit Material(std::string shader);

    std::string name;
    const std::string& shader() const { return shader_; }
    // A renderer's own copy, named after this one with " (Instance)".
    std::shared_ptr<Material> MakeInstance() const;

    // Whether the property is set, of any kind.
    bool HasProperty(std::string_view property) const;

    // An unset colour reads opaque black, an unset float 0, an unset texture none with scale (1, 1)
    // and offset (0, 0).
    Color GetColor(std::string_view property) const;
    void SetColor(const std::string& property, Color color);
    float GetFloat(std::string_view property) const;
    void SetFloat(const std::string& property, float value);
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
    Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(const std::string& property, Vector2 scale);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(const std::string& property, Vector2 offset);
    // An unset vector reads (0, 0, 0, 0), an unset matrix the identity.
    Vector4 GetVector(std::string_view property) const;
    void SetVector(const std::string& property, Vector4 value);
    Matrix4x4 GetMatrix(std::string_view property) const;
    void SetMatrix(const std::string& property, const Matrix4x4& value);

  private:
    struct TextureSlot {
        std::shared_ptr<Texture2D> texture;
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};
    };
    const TextureSlot* FindTexture(std::string_view property) const;

    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Matrix4x4, std::less<>> matrices_;
};

} // namespace engine
