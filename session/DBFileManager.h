#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace SQLite {
class Database;
}

namespace engine {
class RunContext;
}

namespace app {

// A row of Products: how often and when a product's model was last loaded.
struct DBProduct {
    std::string Name;    // product id
    std::string UseTime; // milliseconds since 1970 of the local time taken as UTC+8, decimal
    int UseCount = 0;
};

// A row of FileModel: a model file in the disk cache and the products that use it.
struct DBFile {
    std::string Name; // the file server's name, the disk cache's key
    std::int64_t Size = 0;
    std::vector<std::string> ProductName;
};

// The local cache index "model.db": the tables Products, FileModel and TSet, with in-memory mirrors
// of the first two. Each operation opens its own connection and closes it before returning; a
// database failure is logged and leaves the mirrors as they were. Main thread only.
class DBFileManager {
  public:
    using Products = std::map<std::string, DBProduct, std::less<>>;
    using Files = std::map<std::string, DBFile, std::less<>>;

    static DBFileManager& GetSingle();

    // Opens the index at path: copies the packaged database when the file is missing, creates the
    // tables it lacks and loads the mirrors afresh.
    void SetAppDBPath(std::string path);
    bool CheckFileDBExist() const;

    const std::string& appDBPath() const { return appDBPath_; }
    Products& DBProducts() { return DBProducts_; }
    Files& DBFiles() { return DBFiles_; }

    // Inserts a row only; the mirror is the caller's to fill.
    void AddProduct(const DBProduct& product);
    void UpdateProduct(const DBProduct& product);
    void DeleteProductByName(const std::string& value);
    // The mirror entry, valid until the mirror changes; null when absent.
    DBProduct* GetProductByName(std::string_view name);

    // Adds to the mirror and inserts a row, unless the mirror has the name already.
    void AddFileModel(const DBFile& file);
    void UpdateFileModel(const DBFile& dBFile);
    // False when the database fails.
    bool DeleteFileModelByName(const std::string& value);
    DBFile* GetFileModelByName(std::string_view name);

    void AddSetValue(const std::string& key, const std::string& value);
    void UpdateSetValue(const std::string& key, const std::string& value);
    // The first row's value for key; a missing key is inserted with the empty text.
    std::string GetSetValue(const std::string& key);

  private:
    friend class engine::RunContext;
    DBFileManager() = default;

    SQLite::Database InitDBAccess();
    void CreateDataSource();
    void InitMemoryFile(SQLite::Database& db);
    // Runs work on a fresh connection; false, with the error logged, when the database fails.
    bool WithConnection(std::string_view operation, const std::function<void(SQLite::Database&)>& work);

    std::string appDBPath_;
    Products DBProducts_;
    Files DBFiles_;
};

} // namespace app
