#include "models/OBJLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "framework/threading/NuboThread.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <unordered_map>

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign and then what from_chars must start with; from_chars itself takes no "+" and
// would take "inf" and "nan".
std::optional<std::string_view> NumberText(std::string_view token, bool allowPoint) {
    if (!token.empty() && token[0] == '+')
        token.remove_prefix(1);
    const std::size_t first = !token.empty() && token[0] == '-' ? 1 : 0;
    if (first >= token.size() || !(IsDigit(token[first]) || (allowPoint && token[first] == '.')))
        return std::nullopt;
    return token;
}

std::optional<float> ParseFloat(std::string_view token) {
    const auto text = NumberText(token, true);
    float value = 0;
    if (!text)
        return std::nullopt;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseInt(std::string_view token) {
    const auto text = NumberText(token, false);
    std::int32_t value = 0;
    if (!text)
        return std::nullopt;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

// Position index, then normal and texture numbers as written.
struct CornerKey {
    std::int32_t position, normal, texture;
    bool operator==(const CornerKey&) const = default;
};

// The corner table: an open-addressed map from corner to unique-vertex index, which the many
// lookups of a large file need to be cheap.
class CornerTable {
public:
    std::size_t size() const { return size_; }

    // The stored index, or `next` newly stored; `added` tells which.
    std::int32_t FindOrAdd(const CornerKey& key, std::int32_t next, bool& added) {
        if ((size_ + 1) * 2 > slots_.size())
            Grow();
        for (std::size_t i = Hash(key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[i];
            if (slot.value < 0) {
                slot = {key, next};
                ++size_;
                added = true;
                return next;
            }
            if (slot.key == key) {
                added = false;
                return slot.value;
            }
        }
    }

private:
    struct Slot {
        CornerKey key{};
        std::int32_t value = -1;  // -1: empty
    };

    static std::size_t Hash(const CornerKey& key) {
        std::uint64_t h = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.position)) << 32 |
                           static_cast<std::uint32_t>(key.normal)) * 0x9E3779B97F4A7C15ull;
        h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.texture)) + h) * 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }

    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.value >= 0)
                for (std::size_t i = Hash(slot.key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1))
                    if (slots_[i].value < 0) {
                        slots_[i] = slot;
                        break;
                    }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

class Parser {
public:
    std::optional<MeshData> Run(std::string_view text, std::string& error) {
        std::size_t lineNumber = 0;
        for (std::size_t start = 0; start <= text.size(); ++lineNumber) {
            const auto end = std::min(text.find('\n', start), text.size());
            const std::string_view line = text.substr(start, end - start);
            start = end + 1;
            if (line.empty() || line[0] == '#')
                continue;
            if (!Line(line, error)) {
                error = "OBJ line " + std::to_string(lineNumber + 1) + ": " + error;
                return std::nullopt;
            }
        }
        if (data_.objectNames.empty())
            data_.objectNames.emplace_back("default");
        return std::move(data_);
    }

private:
    bool Line(std::string_view line, std::string& error) {
        const auto first = line.find_first_not_of(kWhiteSpace);
        line = first == std::string_view::npos ? std::string_view() : line.substr(first, line.find_last_not_of(kWhiteSpace) + 1 - first);
        if (line.find("  ") != std::string_view::npos) {
            // One left-to-right pass: three blanks in a row become two.
            collapsed_.clear();
            for (std::size_t i = 0; i < line.size(); ++i) {
                collapsed_ += line[i];
                if (line[i] == ' ' && i + 1 < line.size() && line[i + 1] == ' ')
                    ++i;
            }
            line = collapsed_;
        }
        tokens_.clear();
        for (std::size_t start = 0;;) {
            const auto blank = line.find(' ', start);
            tokens_.push_back(line.substr(start, blank - start));
            if (blank == std::string_view::npos)
                break;
            start = blank + 1;
        }
        const std::string_view keyword = tokens_[0];
        const auto blank = line.find(' ');
        const std::string_view rest = blank == std::string_view::npos ? line : line.substr(blank + 1);

        if (keyword == "g" || keyword == "o") {
            current_object_ = rest;
            if (std::find(data_.objectNames.begin(), data_.objectNames.end(), rest) == data_.objectNames.end())
                data_.objectNames.emplace_back(rest);
        } else if (keyword == "usemtl") {
            if (std::find(data_.materialNames.begin(), data_.materialNames.end(), rest) == data_.materialNames.end())
                data_.materialNames.emplace_back(rest);
            current_material_ = rest;
        } else if (keyword == "v" || keyword == "vn" || keyword == "vt") {
            const auto vector = OBJLoader::ParseVectorFromCMPS(tokens_);
            if (!vector)
                return (error = "\"" + std::string(keyword) + "\" needs numbers"), false;
            if (keyword == "v")
                positions_.push_back(*vector);
            else if (keyword == "vn")
                normals_.push_back(*vector);
            else
                uvs_.emplace_back(vector->x, vector->y);
        } else if (keyword == "f") {
            corners_.clear();
            for (std::size_t i = 1; i < tokens_.size(); ++i) {
                const auto corner = Corner(tokens_[i], error);
                if (!corner)
                    return false;
                corners_.push_back(*corner);
            }
            for (std::size_t j = 1; j + 1 < corners_.size(); ++j)
                data_.faceList.push_back({current_material_, current_object_, {corners_[0], corners_[j], corners_[j + 1]}});
        }
        return true;
    }

    std::optional<std::int32_t> Corner(std::string_view token, std::string& error) {
        // Normal and texture numbers as written, 0 for none: both stand for index -1.
        std::optional<std::int32_t> v, t = 0, n = 0;
        // One pass finds the slashes the forms are told apart by.
        std::size_t slashes[3] = {};
        std::size_t slashCount = 0;
        bool doubled = false;
        for (std::size_t i = 0; i < token.size(); ++i) {
            if (token[i] != '/')
                continue;
            doubled = doubled || (i > 0 && token[i - 1] == '/');
            if (slashCount < 3)
                slashes[slashCount] = i;
            ++slashCount;
        }
        const auto field = [&](std::size_t k) {
            if (k > slashCount)
                return std::string_view();
            const std::size_t start = k == 0 ? 0 : slashes[k - 1] + 1;
            return token.substr(start, (k < slashCount ? slashes[k] : token.size()) - start);
        };
        bool relative = false;
        if (doubled) {
            v = ParseInt(field(0));
            n = ParseInt(field(2));
        } else if (slashCount == 2) {
            v = ParseInt(field(0));
            t = ParseInt(field(1));
            n = ParseInt(field(2));
            relative = true;
        } else if (slashCount > 0) {
            v = ParseInt(field(0));
            t = ParseInt(field(1));
        } else {
            v = ParseInt(token);
        }
        if (!v || !t || !n) {
            error = "corner \"" + std::string(token) + "\" is not made of integers";
            return std::nullopt;
        }
        // A corner already in the table named a good position, so checking first changes nothing.
        const auto count = static_cast<std::int64_t>(positions_.size());
        const std::int64_t position = relative && *v < 0 ? count + *v : std::int64_t{*v} - 1;
        if (position < 0 || position >= count) {
            error = "corner \"" + std::string(token) + "\" names no position read before it";
            return std::nullopt;
        }
        if (position > std::numeric_limits<std::int32_t>::max() ||
            table_.size() == std::numeric_limits<std::int32_t>::max()) {
            error = "more corners than 32-bit indices hold";
            return std::nullopt;
        }
        bool added = false;
        const CornerKey key{static_cast<std::int32_t>(position), *n, *t};
        const std::int32_t index = table_.FindOrAdd(key, static_cast<std::int32_t>(table_.size()), added);
        if (!added)
            return index;
        data_.uvertices.push_back(positions_[static_cast<std::size_t>(position)]);
        const std::int64_t normal = std::int64_t{*n} - 1, texture = std::int64_t{*t} - 1;
        if (normal >= 0 && normal < static_cast<std::int64_t>(normals_.size())) {
            data_.unormals.push_back(normals_[static_cast<std::size_t>(normal)]);
            data_.hasNormals = true;
        } else {
            data_.unormals.push_back(Vector3::zero());
        }
        const bool hasUv = texture >= 0 && texture < static_cast<std::int64_t>(uvs_.size());
        data_.uuvs.push_back(hasUv ? uvs_[static_cast<std::size_t>(texture)] : Vector2(0, 0));
        return index;
    }

    MeshData data_;
    std::vector<Vector3> positions_, normals_;
    std::vector<Vector2> uvs_;
    CornerTable table_;
    std::string current_material_;
    std::string current_object_ = "default";
    std::string collapsed_;
    std::vector<std::string_view> tokens_;
    std::vector<std::int32_t> corners_;
};

// Index of a name in its list, remembering the last answer: faces come in long runs of one name.
class NameIndex {
public:
    explicit NameIndex(const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < names.size(); ++i)
            indices_.emplace(names[i], static_cast<int>(i));
    }
    int Find(const std::string& name) {
        if (last_ && *last_ == name)
            return lastIndex_;
        const auto found = indices_.find(name);
        last_ = &name;
        lastIndex_ = found == indices_.end() ? -1 : found->second;
        return lastIndex_;
    }

private:
    std::unordered_map<std::string, int> indices_;
    const std::string* last_ = nullptr;
    int lastIndex_ = -1;
};

} // namespace

std::optional<Vector3> OBJLoader::ParseVectorFromCMPS(const std::vector<std::string_view>& cmps) {
    if (cmps.size() < 3)
        return std::nullopt;
    const auto x = ParseFloat(cmps[1]);
    const auto y = ParseFloat(cmps[2]);
    const auto z = cmps.size() == 4 ? ParseFloat(cmps[3]) : std::optional<float>(0.0f);
    if (!x || !y || !z)
        return std::nullopt;
    return Vector3(*x, *y, *z);
}

std::optional<MeshData> OBJLoader::Parse(std::string_view text, std::string& error) {
    return Parser().Run(text, error);
}

bool OBJLoader::BuildMeshes(const MeshData& data, engine::Transform& parent) {
    // Per object, its triangles as (material, face) pairs; sorted by material they give the
    // submeshes in material order, each in file order.
    std::vector<std::vector<std::pair<int, std::size_t>>> selected(data.objectNames.size());
    NameIndex objects(data.objectNames), materials(data.materialNames);
    std::size_t total = 0;
    for (std::size_t face = 0; face < data.faceList.size(); ++face) {
        const int object = objects.Find(data.faceList[face].meshName);
        const int material = object < 0 ? -1 : materials.Find(data.faceList[face].materialName);
        if (material < 0)
            continue;
        selected[static_cast<std::size_t>(object)].emplace_back(material, face);
        ++total;
    }
    if (total == 0)
        return false;

    std::vector<std::int32_t> renumbered(data.uvertices.size(), -1);
    for (std::size_t object = 0; object < data.objectNames.size(); ++object) {
        auto& triangles = selected[object];
        std::stable_sort(triangles.begin(), triangles.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->name = data.objectNames[object];
        std::vector<std::vector<std::uint32_t>> submeshes;
        int material = -1;
        for (const auto& [faceMaterial, face] : triangles) {
            if (faceMaterial != material) {
                submeshes.emplace_back();
                material = faceMaterial;
            }
            for (const std::int32_t unique : data.faceList[face].indexes) {
                auto& index = renumbered[static_cast<std::size_t>(unique)];
                if (index < 0) {
                    index = static_cast<std::int32_t>(mesh->vertices.size());
                    mesh->vertices.push_back(data.uvertices[static_cast<std::size_t>(unique)]);
                    mesh->normals.push_back(data.unormals[static_cast<std::size_t>(unique)]);
                    mesh->uv.push_back(data.uuvs[static_cast<std::size_t>(unique)]);
                }
                submeshes.back().push_back(static_cast<std::uint32_t>(index));
            }
        }
        for (const auto& [faceMaterial, face] : triangles)
            for (const std::int32_t unique : data.faceList[face].indexes)
                renumbered[static_cast<std::size_t>(unique)] = -1;

        mesh->SetSubMeshCount(static_cast<int>(submeshes.size()));
        for (std::size_t s = 0; s < submeshes.size(); ++s)
            mesh->SetTriangles(std::move(submeshes[s]), static_cast<int>(s));
        // Normals from the file are replaced by the faces' own.
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();

        engine::SceneObject* child = engine::SceneObject::Create(data.objectNames[object]);
        child->transform()->SetParent(&parent, false);
        // Millimetres to metres, with the z axis mirrored.
        child->transform()->localScale = Vector3(0.001f, 0.001f, -0.001f);
        child->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
        child->AddComponent<engine::MeshRenderer>();
    }
    return true;
}

void OBJLoader::LoadOBJUtil(std::string obj_data, Callback callback) {
    InitDataOnThread(std::move(obj_data), std::move(callback));
}

void OBJLoader::InitDataOnThread(std::string obj_data, Callback callback) {
    auto parse = [text = std::move(obj_data)](std::any) -> std::any {
        std::string error;
        auto data = Parse(text, error);
        if (!data) {
            engine::Debug::LogWarning("OBJLoader: " + error);
            return {};
        }
        return std::move(*data);
    };
    auto complete = [loader = engine::Ref<OBJLoader>(this), callback = std::move(callback)](std::any value) {
        if (!loader) {
            // Gone while parsing: nothing to build under.
            if (callback)
                callback(nullptr);
            return 0;
        }
        loader->syncCallBack(std::move(value));
        if (!callback)
            return 0;
        engine::SceneObject* object = loader->gameObject();
        if (!loader->badmodel) {
            callback(object);
            return 0;
        }
        callback(nullptr);
        engine::Destroy(object);
        return 0;
    };
    Nubo::NuboThread::Create(std::move(parse), {}, std::move(complete));
}

void OBJLoader::syncCallBack(std::any value) {
    const auto* data = std::any_cast<MeshData>(&value);
    if (!data || !BuildMeshes(*data, *transform())) {
        if (data)
            engine::Debug::LogWarning("OBJLoader: the model has no triangles with a material");
        badmodel = true;
    }
}

} // namespace app
