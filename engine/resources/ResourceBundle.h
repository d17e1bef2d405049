#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;
class Texture2D;

// A resource bundle: named assets packed in one file and loaded by name. The file, all numbers
// unsigned 32-bit little-endian:
//   "RBUNDLE1"                      8 bytes
//   count                           number of assets
//   count times: name length, name (UTF-8, not empty, unique), data length, data
// and nothing after the last asset. The data is the asset's file as it was (a text, a PNG or
// JPEG picture, a WAV or MP3 sound); the caller says which kind it asks for.
class ResourceBundle {
  public:
    using Bytes = std::vector<std::uint8_t>;
    struct Asset {
        std::string name;
        Bytes data;
    };

    // The file of these assets; none, with the reason in `error`, for an empty or repeated name.
    static std::optional<Bytes> Pack(const std::vector<Asset>& assets, std::string& error);
    // The bundle held in the bytes; none, with the reason in `error`, when they are not one.
    static std::shared_ptr<ResourceBundle> LoadFromMemory(std::span<const std::uint8_t> bytes,
                                                          std::string& error);

    std::string name;

    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view assetName) const;
    // Each gives a fresh object; none, with the reason logged, for a missing asset, one that
    // does not decode as the kind asked for, or an unloaded bundle.
    std::optional<std::string> LoadText(std::string_view assetName) const;
    std::shared_ptr<Texture2D> LoadTexture(std::string_view assetName) const;
    std::shared_ptr<AudioClip> LoadAudioClip(std::string_view assetName, bool is3D = false) const;

    // Frees the packed data; the bundle holds no assets afterwards. With unloadAllLoadedObjects the
    // pictures and sounds loaded from it are freed too (left empty in their holders' hands); without
    // it they stay as they are and go with their last holder.
    void Unload(bool unloadAllLoadedObjects);

  private:
    const Asset* Find(std::string_view assetName) const;
    // Find, logging a missing asset.
    const Asset* Require(std::string_view assetName) const;

    // Names are looked up by hash: bundles from the servers hold many thousands of assets.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::vector<Asset> assets_;
    // What was handed out, for an unload that takes it along; loading adds to it.
    mutable std::vector<std::weak_ptr<Texture2D>> loadedTextures_;
    mutable std::vector<std::weak_ptr<AudioClip>> loadedClips_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
};

} // namespace engine
