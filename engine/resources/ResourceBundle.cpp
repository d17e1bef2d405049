/*
 * Writes named assets into one byte sequence, reads them back and decodes single assets on
 * request. Pack and LoadFromMemory mirror each other field by field, so a change to one needs the
 * same change in the other. A loaded bundle keeps its assets in file order beside an index from
 * name to position. The load methods look up through Require and remember textures and clips by
 * weak pointer, which Unload can use to empty those still held elsewhere.
 */
#include "engine/resources/ResourceBundle.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace engine {
namespace {

constexpr std::string_view kMagic = "RBUNDLE1";

// Lowest byte first: 258 is written as 2, 1, 0, 0. Bits above the 32nd are dropped, so Pack checks
// both lengths of an asset before writing them.
void PutU32(ResourceBundle::Bytes& out, std::size_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Reads the file front to back; every read checks that the bytes are there.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - at_; }

    // Puts the bytes together as PutU32 wrote them; with fewer than four left it gives none and
    // does not move. The cast before the shift keeps a high fourth byte out of the sign bit of an
    // int.
    std::optional<std::uint32_t> U32() {
        if (left() < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += 4;
        return value;
    }

    // The part is a view into the input, not a copy. Comparing with left() avoids the sum at_ +
    // count, which could wrap.
    std::optional<std::span<const std::uint8_t>> Take(std::size_t count) {
        if (left() < count) return std::nullopt;
        auto part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<ResourceBundle::Bytes> ResourceBundle::Pack(const std::vector<Asset>& assets,
                                                          std::string& error) {
    Bytes out(kMagic.begin(), kMagic.end());
    PutU32(out, assets.size());
    std::unordered_set<std::string_view> names;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const Asset& asset = assets[i];
        if (asset.name.empty()) {
            error = "asset " + std::to_string(i) + " has no name";
            return std::nullopt;
        }
        if (!names.insert(asset.name).second) {
            error = "the asset name \"" + asset.name + "\" is used twice";
            return std::nullopt;
        }
        if (asset.name.size() > std::numeric_limits<std::uint32_t>::max() ||
            asset.data.size() > std::numeric_limits<std::uint32_t>::max()) {
            error = "the asset \"" + asset.name + "\" is too large";
            return std::nullopt;
        }
        PutU32(out, asset.name.size());
        out.insert(out.end(), asset.name.begin(), asset.name.end());
        PutU32(out, asset.data.size());
        out.insert(out.end(), asset.data.begin(), asset.data.end());
    }
    return out;
}

std::shared_ptr<ResourceBundle> ResourceBundle::LoadFromMemory(std::span<const std::uint8_t> bytes,
                                                               std::string& error) {
    Reader reader(bytes);
    const auto magic = reader.Take(kMagic.size());
    if (!magic || !std::equal(magic->begin(), magic->end(), kMagic.begin())) {
        error = "not a resource bundle";
        return nullptr;
    }
    const auto count = reader.U32();
    // Every asset takes at least its two lengths, so a larger count cannot be right.
    if (!count || *count > reader.left() / 8) {
        error = "the bundle's asset count does not fit its size";
        return nullptr;
    }
    auto bundle = std::shared_ptr<ResourceBundle>(new ResourceBundle);
    // The count is bounded by the input by now: with 20 bytes left at most 20 / 8 = 2 assets pass,
    // so a false count cannot make this reserve a huge block.
    bundle->assets_.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        // Each read happens only when the one before it succeeded, so testing data covers all
        // four.
        const auto nameLength = reader.U32();
        const auto nameBytes = nameLength ? reader.Take(*nameLength) : std::nullopt;
        const auto dataLength = nameBytes ? reader.U32() : std::nullopt;
        const auto data = dataLength ? reader.Take(*dataLength) : std::nullopt;
        if (!data) {
            error = "the bundle is cut short in asset " + std::to_string(i);
            return nullptr;
        }
        std::string assetName(nameBytes->begin(), nameBytes->end());
        if (assetName.empty() || bundle->Find(assetName)) {
            error = "asset " + std::to_string(i) + " has an empty or repeated name \"" + assetName + "\"";
            return nullptr;
        }
        // The index takes the position the asset is about to get, and copies the name before the
        // next line moves it away. Filling it within the loop lets Find catch a repeated name.
        bundle->index_.emplace(assetName, bundle->assets_.size());
        bundle->assets_.push_back({std::move(assetName), Bytes(data->begin(), data->end())});
    }
    if (reader.left() != 0) {
        error = "the bundle has " + std::to_string(reader.left()) + " bytes after its last asset";
        return nullptr;
    }
    return bundle;
}

std::vector<std::string> ResourceBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const Asset& asset : assets_)
        names.push_back(asset.name);
    return names;
}

bool ResourceBundle::Contains(std::string_view assetName) const {
    return Find(assetName) != nullptr;
}

// The pointer leads into assets_ and is good only until Unload.
const ResourceBundle::Asset* ResourceBundle::Find(std::string_view assetName) const {
    const auto found = index_.find(assetName);
    return found == index_.end() ? nullptr : &assets_[found->second];
}

const ResourceBundle::Asset* ResourceBundle::Require(std::string_view assetName) const {
    const Asset* asset = Find(assetName);
    if (!asset) Debug::LogError("ResourceBundle " + name + ": no asset \"" + std::string(assetName) + "\"");
    return asset;
}

std::optional<std::string> ResourceBundle::LoadText(std::string_view assetName) const {
    const Asset* asset = Require(assetName);
    if (!asset) return std::nullopt;
    return std::string(asset->data.begin(), asset->data.end());
}

std::shared_ptr<Texture2D> ResourceBundle::LoadTexture(std::string_view assetName) const {
    const Asset* asset = Require(assetName);
    if (!asset) return nullptr;
    auto texture = std::make_shared<Texture2D>(0, 0);
    if (!texture->LoadImage(asset->data)) return nullptr;
    // Only a decoded texture is remembered, and weakly, so the bundle does not keep it alive.
    loadedTextures_.push_back(texture);
    return texture;
}

std::shared_ptr<AudioClip> ResourceBundle::LoadAudioClip(std::string_view assetName, bool is3D) const {
    const Asset* asset = Require(assetName);
    if (!asset) return nullptr;
    std::shared_ptr<AudioClip> clip = AudioClip::FromFile(asset->data, std::string(assetName), is3D, false);
    if (clip) loadedClips_.push_back(clip);
    return clip;
}

void ResourceBundle::Unload(bool unloadAllLoadedObjects) {
    assets_ = {};
    index_ = {};
    // Assigning through the pointer empties the one object all holders share. The new texture's id
    // comes along, so the drawing side does not take it for the old picture.
    if (unloadAllLoadedObjects) {
        for (const auto& loaded : loadedTextures_)
            if (const auto texture = loaded.lock()) *texture = Texture2D(0, 0);
        for (const auto& loaded : loadedClips_)
            if (const auto clip = loaded.lock()) clip->UnloadAudioData();
    }
    // Forgotten in both cases: after Unload(false), a later Unload(true) no longer reaches these
    // objects.
    loadedTextures_ = {};
    loadedClips_ = {};
}

} // namespace engine
