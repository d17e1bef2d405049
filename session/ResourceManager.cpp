/*
 * Keeps the application's local files and the in-memory caches that the download agents fill.
 * Operations that take a relative name turn it into a full path through Resolve before they touch
 * the disk, so a refused name stops there. Awake has to run before products are looked up, because
 * it gives DBFileManager its database path and takes the pointer to the product map.
 * IEGetLocalFileWWW answers a model from memory or from disk, and after a disk read it records the
 * product that uses the file through RecordFileModel.
 */
#include "session/ResourceManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Paths.h"
#include "engine/text/LzString.h"
#include "framework/storage/AtomicFile.h"
#include "session/ProductItemData.h"
#include "session/ResourceTool.h"
#include "shell/ExtensionMethods.h"
#include "shell/MessageInput.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>
#include <system_error>

namespace app {
namespace {

engine::Ref<ResourceManager> s_instance;

// Gives the same empty text for an empty file and for one that cannot be opened, so callers cannot
// tell them apart. Binary mode keeps the bytes as stored.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "";
    std::stringstream text;
    text << file.rdbuf();
    return file ? text.str() : "";
}

// The date of a "yyyyMMdd" name; none for anything else.
std::optional<Nubo::Utils::DateTime> ReadDate(std::string_view name) {
    if (name.size() != 8) return std::nullopt;
    int parts[3] = {};
    const std::size_t bounds[4] = {0, 4, 6, 8};
    for (int i = 0; i < 3; ++i) {
        const char* first = name.data() + bounds[i];
        const char* last = name.data() + bounds[i + 1];
        const auto [end, error] = std::from_chars(first, last, parts[i]);
        // from_chars stops at the first character that is no digit, so "1x" as a month ends before
        // last and the name is refused.
        if (error != std::errc() || end != last) return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(parts[0]), std::chrono::month(parts[1]),
                                           std::chrono::day(parts[2])};
    // ok() refuses days the calendar lacks, such as 20240230. It accepts the year 0, which is why
    // the year is tested separately.
    if (!date.ok() || parts[0] < 1) return std::nullopt;
    return Nubo::Utils::DateTime::FromParts(parts[0], parts[1], parts[2]);
}

} // namespace

ResourceManager* ResourceManager::Instance() {
    return s_instance.get();
}

std::string& ResourceManager::saveName() {
    return MessageInput::saveName();
}

int& ResourceManager::index_dropdown() {
    return MessageInput::index_dropdown();
}

std::string ResourceManager::localPath() {
    return engine::Paths::PersistentDataPath() + "/";
}

// The newest component replaces the registered one without destroying it. The database path is set
// before the product map is asked for, and MProducts points into the DBFileManager singleton, so
// this component does not own the map.
void ResourceManager::Awake() {
    s_instance = this;
    // The caches serve every scene of the run.
    engine::DontDestroyOnLoad(gameObject());
    engine::Debug::Log(localPath());
    // Files replaced by the framework, the cache and the draft all live under this folder.
    if (const int removed = Nubo::AtomicFile::RemoveLeftovers(localPath()))
        engine::Debug::Log("removed " + std::to_string(removed) + " files of interrupted writes");
    DBFileManager& index = DBFileManager::GetSingle();
    index.SetAppDBPath(appDBPath());
    MProducts = &index.DBProducts();
}

// Only the registered component clears the pointer, so destroying an older one leaves a newer one
// reachable.
void ResourceManager::OnDestroy() {
    if (s_instance.get() == this) s_instance = {};
}

// Judges the text of the name alone and does not ask whether the file exists. Parts are compared
// whole: "a/../b" is refused while "a..b/c" passes.
std::optional<std::filesystem::path> ResourceManager::Resolve(std::string_view filename) {
    // The length is given because the view would otherwise end at the NUL and only the backslash
    // would be looked for.
    constexpr std::string_view refused("\\\0", 2);
    const std::filesystem::path relative{std::string(filename)};
    if (filename.empty() || relative.is_absolute() ||
        filename.find_first_of(refused) != std::string_view::npos)
        return std::nullopt;
    for (const std::filesystem::path& part : relative)
        if (part == "..") return std::nullopt;
    return std::filesystem::path(localPath()) / relative;
}

void ResourceManager::TestAPI() {
    Textures.clear();
    const engine::Ref<ResourceManager> self(this);
    ResourceTool::Create("AR_GetProductInfo")
        ->LoadTexture(testAPIAddress, [self](std::shared_ptr<engine::Texture2D> picture) {
            if (self && picture) self->Textures.push_back(std::move(picture));
        });
}

bool ResourceManager::CheckFile(std::string_view filename) {
    const std::optional<std::filesystem::path> path = Resolve(filename);
    std::error_code ignored;
    return path && std::filesystem::is_regular_file(*path, ignored);
}

// Memory wins over disk even when the cached text is empty, as IDownResource leaves it after a
// failed download. A disk text is returned as stored, with no decompression.
std::string ResourceManager::GetFile(std::string_view filename) const {
    if (const auto found = MOBJFiles.find(filename); found != MOBJFiles.end()) return found->second;
    if (!CheckFile(filename)) return "err";
    return ReadFile(filename);
}

void ResourceManager::WriteFile(std::string_view filename, std::string_view bytes) {
    const std::optional<std::filesystem::path> path = Resolve(filename);
    if (!path) {
        engine::Debug::LogWarning("the file name \"" + std::string(filename) +
                                  "\" would leave the data folder: it is not written");
        return;
    }
    std::error_code ignored;
    // An existing copy stays as it is and the new bytes are dropped without a message;
    // WriteLocalData is the one that replaces.
    if (std::filesystem::exists(*path, ignored)) return;
    CreateFolder(path->string());
    // Whole or not at all: a half-written copy would be read back as the model next time.
    try {
        Nubo::AtomicFile::Replace(path->string(), bytes);
    } catch (const std::exception& e) {
        engine::Debug::LogError("the file " + std::string(filename) + " cannot be written: " + e.what());
    }
}

bool ResourceManager::WriteLocalData(std::string_view filename, std::string_view text) {
    const std::optional<std::filesystem::path> path = Resolve(filename);
    if (!path) {
        engine::Debug::LogError("the file name \"" + std::string(filename) +
                                "\" would leave the data folder: it is not written");
        return false;
    }
    CreateFolder(path->string());
    try {
        Nubo::AtomicFile::Replace(path->string(), text);
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError("the file " + std::string(filename) +
                                " cannot be written: the previous copy is kept (" + e.what() + ")");
        return false;
    }
}

bool ResourceManager::DeleteFile(std::string_view filename) {
    const std::optional<std::filesystem::path> path = Resolve(filename);
    if (!path) return false;
    std::error_code error;
    // Removing a file that does not exist sets no error, so that case counts as success.
    std::filesystem::remove(*path, error);
    return !error;
}

std::string ResourceManager::ReadFile(std::string_view filename) {
    const std::optional<std::filesystem::path> path = Resolve(filename);
    return path ? ReadWhole(*path) : "";
}

std::map<std::string, std::string> ResourceManager::ReadAllFile(std::string_view folder) {
    std::map<std::string, std::string> texts;
    const std::optional<std::filesystem::path> path = Resolve(folder);
    if (!path) return texts;
    std::error_code error;
    // A folder that cannot be opened gives an end iterator, so the map stays empty. The extension
    // test is case-sensitive: "a.TXT" is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(*path, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".txt")
            texts[entry.path().filename().string()] = ReadWhole(entry.path());
    return texts;
}

void ResourceManager::CheckAllFile(std::string_view folder, const DataCallBackEventHandler& handler) {
    const std::optional<std::filesystem::path> path = Resolve(folder);
    if (!handler || !path) return;
    std::error_code error;
    // The paths are collected first because it is unspecified what a directory iterator reports
    // once entries are deleted under it.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(*path, error))
        if (entry.is_regular_file(error)) files.push_back(entry.path());
    for (const std::filesystem::path& file : files) {
        const std::string extension = file.extension().string();
        std::string name = file.filename().string();
        // An empty extension has to be skipped: find("") succeeds at 0 each time, nothing is
        // erased, and the loop would not end. Every occurrence is taken out, so "a.txt.txt"
        // reaches the handler as "a".
        if (!extension.empty())
            for (std::size_t at; (at = name.find(extension)) != std::string::npos;)
                name.erase(at, extension.size());
        if (handler(name, extension)) std::filesystem::remove(file, error);
    }
}

std::optional<std::vector<std::string>> ResourceManager::GetAllFolder(std::string_view folder) {
    const std::optional<std::filesystem::path> path = Resolve(folder);
    std::error_code error;
    if (!path || !std::filesystem::is_directory(*path, error)) return std::nullopt;
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(*path, error))
        if (entry.is_directory(error)) folders.push_back(entry.path().filename().string());
    return folders;
}

void ResourceManager::WriteLog(std::string_view logFoldername, std::string_view message) {
    const Nubo::Utils::DateTime day = Nubo::Utils::DateTime::Now();
    const Nubo::Utils::DateTime time = Nubo::Utils::DateTime::Now();
    // WriteData adds a second line break, so a blank line follows each entry. Message "ok" for
    // folder "net" at 09:30:05 on 5 January 2024 puts "20240105093005:ok" into
    // log/net/20240105.txt.
    WriteData("log/" + std::string(logFoldername) + "/" + day.ToString("yyyyMMdd") + ".txt",
              time.ToString("yyyyMMddHHmmss") + ":" + std::string(message) + "\n");
}

void ResourceManager::WriteData(std::string_view filename, std::string_view message) {
    const std::optional<std::filesystem::path> path = Resolve(filename);
    if (!path) return;
    CreateFolder(path->string());
    std::ofstream file(*path, std::ios::binary | std::ios::app);
    file << message << '\n';
    file.flush();
}

// Takes the path of the file to be written, not of its folder. Errors are swallowed here, and the
// caller meets them when it writes.
void ResourceManager::CreateFolder(const std::string& fullpath) {
    std::error_code error;
    if (std::filesystem::exists(fullpath, error)) return;
    const std::filesystem::path parent = std::filesystem::path(fullpath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
}

int ResourceManager::SubtractDays(std::string_view dayname, Nubo::Utils::DateTime now) {
    const std::optional<Nubo::Utils::DateTime> date = ReadDate(dayname);
    // INT_MAX makes an unreadable name look older than any age limit, so a caller that deletes by
    // age must sort out such names itself.
    if (!date) return INT_MAX;
    // Integer division drops the started day: from 20240105 to 18:00 on 7 January is 2.75 days and
    // gives 2. A date less than a day ahead gives 0, one further ahead a negative count.
    return static_cast<int>((now.ticks - date->ticks) / Nubo::Utils::DateTime::TicksPerDay);
}

// Only the id is copied out of data, so the record need not outlive this call.
void ResourceManager::GetLocalFileWWW(std::string filename, TextCallback callback,
                                      const ProductItemData* data) {
    StartRoutine(
        IEGetLocalFileWWW(std::move(filename), std::move(callback), data ? data->id : std::string()));
}

engine::Routine ResourceManager::IEGetLocalFileWWW(std::string filename, TextCallback callback,
                                                   std::string productId) {
    if (const auto found = MOBJFiles.find(filename); found != MOBJFiles.end()) {
        // Copied before the wait, because the cache entry may change or go before the next frame.
        const std::string text = found->second;
        co_await engine::NextFrame{};
        callback(text);
        co_return;
    }
    const std::optional<std::filesystem::path> path = Resolve(filename);
    std::error_code ignored;
    if (!path || !std::filesystem::is_regular_file(*path, ignored)) {
        callback("");
        co_return;
    }
    engine::net::HttpRequest request;
    request.url = "file://" + path->string();
    engine::net::HttpOperation read = engine::net::HttpClient::Send(std::move(request));
    co_await read;
    const engine::net::HttpResponse& response = read.response();
    if (const std::string failure = response.Failure(); !failure.empty())
        engine::Debug::Log("ERR:" + failure);
    if (!productId.empty())
        RecordFileModel(filename, static_cast<std::int64_t>(response.body.size()), productId);
    // The disk copy of a model is the compressed Base64 text that IDownResource stored; one that
    // does not decompress is answered with empty text. Nothing is put into MOBJFiles here, the
    // callback in GetResource does that.
    callback(engine::LzString::decompressFromBase64(response.body).value_or(""));
}

bool ResourceManager::CheckProduct(std::string_view ProductName) const {
    return MProducts && MProducts->contains(ProductName);
}

// The first record under a name stays. Later changes go through UpdateProduct, which in turn
// ignores names that are not in the map.
void ResourceManager::AddProduct(const DBProduct& Product) {
    if (!MProducts || MProducts->contains(Product.Name)) return;
    (*MProducts)[Product.Name] = Product;
    DBFileManager::GetSingle().AddProduct(Product);
}

void ResourceManager::UpdateProduct(const DBProduct& Product) {
    if (!CheckProduct(Product.Name)) return;
    DBFileManager::GetSingle().UpdateProduct(Product);
}

DBProduct* ResourceManager::GetProductByName(std::string_view name) {
    return DBFileManager::GetSingle().GetProductByName(name);
}

void ResourceManager::AddFileModel(const DBFile& file) {
    DBFileManager::GetSingle().AddFileModel(file);
}

bool ResourceManager::DeleteFileModel(const std::string& name) {
    return DBFileManager::GetSingle().DeleteFileModelByName(name);
}

void ResourceManager::UpdateFileModel(const DBFile& dBFile) {
    DBFileManager::GetSingle().UpdateFileModel(dBFile);
}

DBFile* ResourceManager::GetFileModelByName(std::string_view name) {
    return DBFileManager::GetSingle().GetFileModelByName(name);
}

// Called after a disk read and after a download, so a file gathers the ids of the products that
// use it. A row that exists is edited in place through the index's pointer and then handed to
// UpdateFileModel; without a size its old one stays. A new row starts with this single user.
void ResourceManager::RecordFileModel(const std::string& filename, std::optional<std::int64_t> size,
                                      const std::string& productId) {
    if (DBFile* row = GetFileModelByName(filename)) {
        row->Name = filename;
        if (size) row->Size = *size;
        ExtensionMethods::AddUnique(row->ProductName, productId);
        UpdateFileModel(*row);
        return;
    }
    AddFileModel(DBFile{filename, size.value_or(0), {productId}});
}

} // namespace app
