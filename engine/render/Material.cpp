/*
 * Stores shader properties in five maps, one for each kind of value, keyed by property name.
 * Getters look up without inserting and fall back to a default, so reading never makes a property
 * count as set. Setters add the entry or overwrite it. The maps are independent: one name can hold
 * a float and a colour at once.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture2D.h"

namespace engine {

Material::Material(std::string shader) : shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::MakeInstance() const {
    // The copy constructor duplicates the maps, so later changes to either material's values don't
    // reach the other, while texture pointers still lead to the same textures. Copying an instance
    // adds the suffix a second time.
    auto copy = std::make_shared<Material>(*this);
    copy->name += " (Instance)";
    return copy;
}

// A texture name counts as set once its scale or offset is, even with no texture assigned.
bool Material::HasProperty(std::string_view property) const {
    return colors_.contains(property) || floats_.contains(property) || textures_.contains(property) ||
           vectors_.contains(property) || matrices_.contains(property);
}

Color Material::GetColor(std::string_view property) const {
    const auto found = colors_.find(property);
    return found == colors_.end() ? Color::black() : found->second;
}

void Material::SetColor(const std::string& property, Color color) {
    colors_[property] = color;
}

float Material::GetFloat(std::string_view property) const {
    const auto found = floats_.find(property);
    return found == floats_.end() ? 0.0f : found->second;
}

void Material::SetFloat(const std::string& property, float value) {
    floats_[property] = value;
}

// Points into the map, so that the three texture getters can read one field without copying the
// slot; null when the name has no slot.
const Material::TextureSlot* Material::FindTexture(std::string_view property) const {
    const auto found = textures_.find(property);
    return found == textures_.end() ? nullptr : &found->second;
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    const TextureSlot* slot = FindTexture(property);
    return slot ? slot->texture : nullptr;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
    // Only the texture field changes: a scale or offset set earlier is kept, so the three setters
    // can be called in any order.
    textures_[property].texture = std::move(texture);
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    const TextureSlot* slot = FindTexture(property);
    return slot ? slot->scale : Vector2(1, 1);
}

void Material::SetTextureScale(const std::string& property, Vector2 scale) {
    textures_[property].scale = scale;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    const TextureSlot* slot = FindTexture(property);
    return slot ? slot->offset : Vector2(0, 0);
}

void Material::SetTextureOffset(const std::string& property, Vector2 offset) {
    textures_[property].offset = offset;
}

Vector4 Material::GetVector(std::string_view property) const {
    const auto found = vectors_.find(property);
    return found == vectors_.end() ? Vector4() : found->second;
}

void Material::SetVector(const std::string& property, Vector4 value) {
    vectors_[property] = value;
}

Matrix4x4 Material::GetMatrix(std::string_view property) const {
    const auto found = matrices_.find(property);
    return found == matrices_.end() ? Matrix4x4::identity() : found->second;
}

void Material::SetMatrix(const std::string& property, const Matrix4x4& value) {
    matrices_[property] = value;
}

} // namespace engine
