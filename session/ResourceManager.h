#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/utils/DateTime.h"
#include "session/DBFileManager.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Texture2D;
}

namespace app {

class ProductItemData;

// The application's local file area in the persistent data folder: the memory caches of model texts
// and pictures, the disk copies of model files and other local files, the dated logs, and the way to
// the local cache index. The file operations need only the data folder and work without an instance;
// the caches and the index bridge belong to the instance.
//
// File names are relative to the data folder. A name that is empty, absolute, holds a backslash or
// NUL, or has a ".." part would leave the folder: it is refused (nothing read, written or deleted).
class ResourceManager : public engine::Component {
  public:
    // (file name without its extension, the extension with its dot) -> delete the file.
    using DataCallBackEventHandler =
        std::function<bool(const std::string& name, const std::string& extension)>;
    using TextCallback = std::function<void(std::string text)>;

    // The component created last; none before.
    static ResourceManager* Instance();

    // Decompressed OBJ texts by the file server's name.
    std::map<std::string, std::string, std::less<>> MOBJFiles;
    // Decoded pictures by their memory key.
    std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>> MTextures;
    // The index's mirror of table Products: the very map DBFileManager keeps.
    DBFileManager::Products* MProducts = nullptr;
    // The pictures fetched by TestAPI.
    std::vector<std::shared_ptr<engine::Texture2D>> Textures;

    // The picture TestAPI fetches: a setting of the development set-up.
    static inline std::string testAPIAddress;

    // The save dialogs remember the design's name and room type in the shell; the session sets and
    // resets them through these.
    static std::string& saveName();
    static int& index_dropdown();

    // The data folder followed by "/".
    static std::string localPath();
    static std::string appDBPath() { return localPath() + "model.db"; }

    void Awake() override;
    void OnDestroy() override;

    static bool CheckFile(std::string_view filename);
    // The memory text, else the disk file's text, else "err".
    std::string GetFile(std::string_view filename) const;
    // Writes only when no file of that name exists; missing parent folders are made.
    static void WriteFile(std::string_view filename, std::string_view bytes);
    // Creates or replaces the file, through a temporary file and a rename, so a write cut short
    // leaves the previous content. False, with the reason logged, when it cannot be written.
    static bool WriteLocalData(std::string_view filename, std::string_view text);
    // False when the file exists and cannot be deleted (or the name is refused).
    static bool DeleteFile(std::string_view filename);
    // The empty text when the file cannot be read.
    static std::string ReadFile(std::string_view filename);
    // "*.txt" files directly in the folder: name with extension -> text.
    static std::map<std::string, std::string> ReadAllFile(std::string_view folder);
    static void CheckAllFile(std::string_view folder, const DataCallBackEventHandler& handler);
    // Subfolder names; none when the folder does not exist.
    static std::optional<std::vector<std::string>> GetAllFolder(std::string_view folder);
    // One entry "yyyyMMddHHmmss:" + message in "log/<folder>/<yyyyMMdd>.txt"; dropped when it cannot
    // be written.
    static void WriteLog(std::string_view logFoldername, std::string_view message);
    // Appends message and a line break, creating the file and its folders.
    static void WriteData(std::string_view filename, std::string_view message);
    // Creates the missing parent folders of an absolute path.
    static void CreateFolder(const std::string& fullpath);
    // Whole days from 00:00 of a "yyyyMMdd" date to now; 2147483647 for a name that is no such date.
    static int SubtractDays(std::string_view dayname,
                            Nubo::Utils::DateTime now = Nubo::Utils::DateTime::Now());

    void StopAll() { StopAllRoutines(); }
    // A developer check of the picture download: Textures is emptied, then gets the picture at
    // testAPIAddress once it has come (nothing when the download fails).
    void TestAPI();

    // Reads a disk-cached model file and hands its decompressed text (empty on any failure) to the
    // callback; data, when given, is recorded as a user of the file in the index.
    void GetLocalFileWWW(std::string filename, TextCallback callback, const ProductItemData* data);
    engine::Routine IEGetLocalFileWWW(std::string filename, TextCallback callback, std::string productId);

    bool CheckProduct(std::string_view ProductName) const;
    void AddProduct(const DBProduct& Product);
    void UpdateProduct(const DBProduct& Product);
    DBProduct* GetProductByName(std::string_view name);
    void AddFileModel(const DBFile& file);
    // False when the index could not be changed.
    bool DeleteFileModel(const std::string& name);
    void UpdateFileModel(const DBFile& dBFile);
    DBFile* GetFileModelByName(std::string_view name);
    // The file's row gets the product id among its users, and the size when given; a new row when it
    // has none.
    void RecordFileModel(const std::string& filename, std::optional<std::int64_t> size,
                         const std::string& productId);

  private:
    // The full path of a name relative to the data folder; none for a name that would leave it.
    static std::optional<std::filesystem::path> Resolve(std::string_view filename);
};

} // namespace app
