#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "models/BlockList.h"

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace app {

// One triangle, with the material and the object current when its face line was read.
struct OBJFace {
    std::string materialName;
    std::string meshName;
    std::array<std::int32_t, 3> indexes{}; // into the unique-vertex lists of MeshData
};

// The triangles of one parse in file order. Each is held as its three indices, the names once per
// run of triangles that share them; a triangle's OBJFace is made when it is asked for.
class OBJFaceList {
  public:
    using Indexes = std::array<std::int32_t, 3>;
    // Triangles from `first` up to the next run's first share a material and an object, numbers
    // into the names given to SetNames.
    struct Run {
        std::size_t first;
        std::int32_t material, object;
    };

    // Yields each triangle's OBJFace by value.
    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = OBJFace;
        using difference_type = std::ptrdiff_t;
        using reference = OBJFace;
        using pointer = void;

        Iterator(const OBJFaceList& list, std::size_t index);
        OBJFace operator*() const;
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator previous = *this;
            ++*this;
            return previous;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

      private:
        const OBJFaceList* list_;
        std::size_t index_, run_;
    };

    std::size_t size() const { return triangles_.size(); }
    bool empty() const { return triangles_.empty(); }
    OBJFace operator[](std::size_t index) const;
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, size()); }

    // The fan of a polygon's corners (0, j, j + 1), with its material and object by their numbers
    // in the names SetNames gives; nothing for fewer than three corners.
    void AddFan(std::int32_t material, std::int32_t object, const std::vector<std::int32_t>& corners);
    // Every name the numbers refer to, those the MeshData does not list too (the empty material,
    // "default" before any object line).
    void SetNames(std::vector<std::string> materials, std::vector<std::string> objects);
    const std::vector<Run>& runs() const { return runs_; }
    const Indexes& indexes(std::size_t index) const { return triangles_[index]; }
    const std::vector<std::string>& materialNames() const { return materials_; }
    const std::vector<std::string>& objectNames() const { return objects_; }

  private:
    OBJFace Make(std::size_t index, const Run& run) const;

    BlockList<Indexes> triangles_;
    std::vector<Run> runs_;
    std::vector<std::string> materials_, objects_;
};

// The result of one parse. A unique vertex is one distinct corner (position, normal, texture
// coordinate); the three unique-vertex lists always have the same length.
struct MeshData {
    std::vector<engine::Vector3> uvertices;
    std::vector<engine::Vector3> unormals;  // (0, 0, 0) where the corner named none or one not read before it
    std::vector<engine::Vector2> uuvs;      // (0, 0) likewise
    std::vector<std::string> objectNames;   // in order of first appearance
    OBJFaceList faceList;                   // in file order
    bool hasNormals = false;                // some corner took a normal from the file
    std::vector<std::string> materialNames; // in order of their first "usemtl" line
};

// Turns the text of an OBJ model into one child per object under the loader's object, each with a
// mesh of one submesh per material. The text is parsed on a background job; the meshes are built
// on the main thread in the frame after it ends.
class OBJLoader : public engine::Component {
  public:
    using Callback = std::function<void(engine::SceneObject*)>;
    using FileCallback = std::function<void(const std::string&)>;

    // Set when a parse gave no data or no triangles to build.
    bool badmodel = false;
    // The download entry points' state: the name given, the download's progress (0 to 1; the
    // request reports no steps between), and whether the downloaded model was built.
    std::string objfilename;
    float percent_download = 0;
    bool IsDone = false;

    // Returns at once. The callback, when given, comes once on the main thread: with the loader's
    // object after a good parse, or with null after a bad one, the loader's object being destroyed
    // right after it returns. Null also when the loader is destroyed before the parse ends; then
    // nothing is built.
    void LoadOBJUtil(std::string obj_data, Callback callback);
    void OnThreadLoadOBJ(std::string obj_data, Callback callback) {
        LoadOBJUtil(std::move(obj_data), std::move(callback));
    }
    void InitDataOnThread(std::string obj_data, Callback callback);
    // Builds the meshes from the job's value, a MeshData; anything else, or a MeshData without
    // triangles to build, sets badmodel and builds nothing.
    void syncCallBack(std::any value);

    // Parses and builds on the calling thread; a malformed text, or one without triangles to
    // build, throws std::runtime_error and builds nothing.
    void LoadOBJ(std::string_view obj_data);
    // A routine of this loader (start it with StartRoutine): parses 100 lines per frame, then
    // builds one object per frame, calling back with the loader's object after each. A failure
    // ends the routine with the error logged and nothing more reported.
    engine::Routine IELoadOBJ(std::string obj_data, Callback callback);
    // A routine: downloads fileurl, then LoadOBJ of the text, sets IsDone and calls back with
    // objfilename; a failed download calls back with "Fail"; a text that does not build ends the
    // routine with the error logged, without a call back.
    engine::Routine Load(std::string fileurl, FileCallback callback);
    // Sets objfilename to filename and starts Load of it on this loader.
    void LoadOBJFile(std::string filename, FileCallback callback);
    // A new object named filename with a loader that runs LoadOBJFile; returns the loader.
    static OBJLoader* CreateTask(const std::string& filename, FileCallback callback);

    // The parse, on any thread. None, with the reason in `error`, for a malformed number or a
    // corner whose position is not one read before it.
    static std::optional<MeshData> Parse(std::string_view text, std::string& error);
    // Tokens 1 and 2 are x and y; token 3 is z when there are exactly four tokens, else z is 0.
    // None for fewer than three tokens or a token that is not a number.
    static std::optional<engine::Vector3> ParseVectorFromCMPS(const std::vector<std::string_view>& cmps);
    // One child of `parent` per object, each with a mesh filter and a renderer without material.
    // Builds nothing and returns false when no triangle has both a built object and a listed material.
    static bool BuildMeshes(const MeshData& data, engine::Transform& parent);
};

} // namespace app
