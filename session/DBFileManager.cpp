/*
 * Keeps the SQLite index on disk and its in-memory maps in step. SetAppDBPath has to run first,
 * since it sets the path the other operations open and fills the maps. From then on work goes
 * through WithConnection, which has InitDBAccess open the file, or rebuild it when it has gone,
 * and turns exceptions into a logged false. Lookups of products and files read only the maps,
 * while TSet has no map and is read from the database each time.
 */
#include "session/DBFileManager.h"

#include "engine/core/Debug.h"
#include "engine/core/RunContext.h"
#include "engine/platform/Paths.h"
#include "framework/storage/AtomicFile.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace app {
namespace {

using engine::Debug;

// The name is matched against sqlite_master and create is run as it stands, so both have to spell
// the same table.
struct Table {
    const char* name;
    const char* create;
};

constexpr Table kTables[] = {
    {"Products",
     "CREATE TABLE Products (Name TEXT, UseTime TEXT, UseCount INTEGER, Option1 TEXT, Option2 TEXT, "
     "Option3 TEXT, Option4 TEXT, Option5 TEXT)"},
    // Normally shipped in the packaged database; made here when the package has none.
    {"FileModel", "CREATE TABLE FileModel (Name TEXT, Size INTEGER, ProductName TEXT)"},
    {"TSet", "CREATE TABLE TSet (Key TEXT, Value TEXT)"},
};

// Fills gaps only: a table that exists under the name is left as it is, whatever its columns. That
// makes it harmless to run twice, as happens when SetAppDBPath opens a file that InitDBAccess has
// just created.
void CreateTables(SQLite::Database& db) {
    for (const Table& table : kTables) {
        SQLite::Statement check(db,
                                "SELECT COUNT(*) AS c FROM sqlite_master WHERE type = 'table' AND name = ?");
        check.bind(1, table.name);
        // COUNT gives one row even when nothing matches, so the test is on the value 0 and not on
        // a missing row.
        if (check.executeStep() && check.getColumn(0).getInt() == 0) db.exec(table.create);
    }
}

// Each id followed by ",", then the trailing commas dropped: the form FileModel has always held.
std::string JoinProductNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += name + ",";
    // A loop rather than a single pop, because empty names at the end leave several commas: "12"
    // and "" join to "12,," and end as "12". An empty list gives the empty text.
    while (!joined.empty() && joined.back() == ',')
        joined.pop_back();
    return joined;
}

// Starts with one empty name and opens another at each comma, so "12,7" gives two names and the
// empty text gives one empty name, never an empty list. Joining that single empty name gives the
// empty text again.
std::vector<std::string> SplitProductNames(const std::string& text) {
    std::vector<std::string> names(1);
    for (const char c : text) {
        if (c == ',')
            names.emplace_back();
        else
            names.back() += c;
    }
    return names;
}

// Runs a statement that reads nothing, with its values bound in order.
template <class... Values> void Execute(SQLite::Database& db, const char* sql, const Values&... values) {
    SQLite::Statement statement(db, sql);
    // SQLite numbers its parameters from 1, hence the increment before each bind. The comma fold
    // runs left to right, so the arguments have to follow the order of the question marks in sql.
    int index = 0;
    (statement.bind(++index, values), ...);
    statement.exec();
}

} // namespace

DBFileManager& DBFileManager::GetSingle() {
    return engine::RunContext::Get<DBFileManager>();
}

// The maps are emptied before the file is opened, so entries of the former path are gone even if
// opening fails. CreateTables comes before InitMemoryFile because selecting from an absent table
// throws, and an existing file may lack some of the tables.
void DBFileManager::SetAppDBPath(std::string path) {
    appDBPath_ = std::move(path);
    DBProducts_.clear();
    DBFiles_.clear();
    WithConnection("open", [this](SQLite::Database& db) {
        CreateTables(db);
        InitMemoryFile(db);
    });
}

bool DBFileManager::CheckFileDBExist() const {
    // The error_code overload reports a path that can't be examined as absent instead of throwing.
    std::error_code error;
    return std::filesystem::exists(appDBPath_, error);
}

SQLite::Database DBFileManager::InitDBAccess() {
    // Has to be asked before the connection opens, because OPEN_CREATE makes the file and it would
    // then look present. As this runs for each operation, an index deleted during the run is
    // replaced at the next one; the maps are not reloaded then.
    const bool missing = !CheckFileDBExist();
    if (missing) CreateDataSource();
    SQLite::Database db(appDBPath_, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    if (missing) CreateTables(db);
    return db;
}

// Returns normally whether or not a copy was made. Without one, InitDBAccess opens a new empty
// database and CreateTables gives it its tables.
void DBFileManager::CreateDataSource() {
    Debug::Log("CreateDataSource");
    const std::string packaged = engine::Paths::StreamingAssetsPath() + "/model.db";
    std::ifstream in(packaged, std::ios::binary);
    if (!in) {
        Debug::Log("no packaged model.db at " + packaged + ": starting an empty index");
        return;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Whole or not at all: a half-written copy would pass for an existing index at every later start.
    try {
        if (in.bad()) throw std::runtime_error("cannot read " + packaged);
        Nubo::AtomicFile::Replace(appDBPath_, bytes);
    } catch (const std::exception& e) {
        Debug::LogError("model.db: cannot copy " + packaged + " to " + appDBPath_ + ": " + e.what());
        return;
    }
    Debug::Log("CopyEnd");
}

void DBFileManager::InitMemoryFile(SQLite::Database& db) {
    SQLite::Statement products(db, "SELECT Name, UseTime, UseCount FROM Products");
    while (products.executeStep()) {
        DBProduct product{products.getColumn(0).getString(), products.getColumn(1).getString(),
                          products.getColumn(2).getInt()};
        // The first row of a name wins, and later duplicates are ignored. The key is copied from
        // product before the value is moved, and nothing is moved when the name is already there.
        DBProducts_.try_emplace(product.Name, std::move(product));
    }
    SQLite::Statement files(db, "SELECT Name, Size, ProductName FROM FileModel");
    while (files.executeStep()) {
        DBFile file{files.getColumn(0).getString(), files.getColumn(1).getInt64(),
                    SplitProductNames(files.getColumn(2).getString())};
        DBFiles_.try_emplace(file.Name, std::move(file));
    }
}

bool DBFileManager::WithConnection(std::string_view operation,
                                   const std::function<void(SQLite::Database&)>& work) {
    try {
        // Opened inside the try so that a failure to copy, open or create tables is handled like
        // one in work. The connection closes when the block is left, also by an exception.
        SQLite::Database db = InitDBAccess();
        work(db);
        return true;
    } catch (const std::exception& e) {
        Debug::LogError("model.db at " + appDBPath_ + ": " + std::string(operation) + " failed: " + e.what());
        return false;
    }
}

void DBFileManager::AddProduct(const DBProduct& product) {
    WithConnection("AddProduct", [&](SQLite::Database& db) {
        // Fills Option1 to Option5. The INSERT names no columns, so the eight values have to keep
        // the column order of the CREATE text in kTables.
        const std::string unused;
        Execute(db, "INSERT INTO Products VALUES (?, ?, ?, ?, ?, ?, ?, ?)", product.Name, product.UseTime,
                product.UseCount, unused, unused, unused, unused, unused);
    });
}

// Writes the row only. A caller that changes the entry got from GetProductByName passes it here to
// store it; a name without a row changes nothing and logs no error.
void DBFileManager::UpdateProduct(const DBProduct& product) {
    WithConnection("UpdateProduct", [&](SQLite::Database& db) {
        Execute(db, "UPDATE Products SET UseTime = ?, UseCount = ? WHERE Name = ?", product.UseTime,
                product.UseCount, product.Name);
    });
}

void DBFileManager::DeleteProductByName(const std::string& value) {
    // The map entry goes first, whatever the database then does. The name is read again
    // afterwards, so value must not refer to the Name inside the erased entry.
    DBProducts_.erase(value);
    WithConnection("DeleteProductByName",
                   [&](SQLite::Database& db) { Execute(db, "DELETE FROM Products WHERE Name = ?", value); });
}

DBProduct* DBFileManager::GetProductByName(std::string_view name) {
    const auto found = DBProducts_.find(name);
    return found == DBProducts_.end() ? nullptr : &found->second;
}

void DBFileManager::AddFileModel(const DBFile& file) {
    // The map decides whether the name is new: a known one returns before any connection is
    // opened, and its stored size and products stay unchanged.
    if (!DBFiles_.try_emplace(file.Name, file).second) return;
    WithConnection("AddFileModel", [&](SQLite::Database& db) {
        Execute(db, "INSERT INTO FileModel VALUES (?, ?, ?)", file.Name, file.Size,
                JoinProductNames(file.ProductName));
    });
}

void DBFileManager::UpdateFileModel(const DBFile& dBFile) {
    WithConnection("UpdateFileModel", [&](SQLite::Database& db) {
        // The values follow the question marks, with Name last for the WHERE, and not the column
        // order that AddFileModel uses.
        Execute(db, "UPDATE FileModel SET ProductName = ?, Size = ? WHERE Name = ?",
                JoinProductNames(dBFile.ProductName), dBFile.Size, dBFile.Name);
    });
}

// True means that the statement ran, also when no row had the name.
bool DBFileManager::DeleteFileModelByName(const std::string& value) {
    DBFiles_.erase(value);
    return WithConnection("DeleteFileModelByName", [&](SQLite::Database& db) {
        Execute(db, "DELETE FROM FileModel WHERE Name = ?", value);
    });
}

DBFile* DBFileManager::GetFileModelByName(std::string_view name) {
    const auto found = DBFiles_.find(name);
    return found == DBFiles_.end() ? nullptr : &found->second;
}

void DBFileManager::AddSetValue(const std::string& key, const std::string& value) {
    WithConnection("AddSetValue",
                   [&](SQLite::Database& db) { Execute(db, "INSERT INTO TSet VALUES (?, ?)", key, value); });
}

// Changes existing rows only. A key read once through GetSetValue has a row, so reading before
// updating makes sure there is something to change.
void DBFileManager::UpdateSetValue(const std::string& key, const std::string& value) {
    WithConnection("UpdateSetValue", [&](SQLite::Database& db) {
        Execute(db, "UPDATE TSet SET Value = ? WHERE Key = ?", value, key);
    });
}

std::string DBFileManager::GetSetValue(const std::string& key) {
    std::string value;
    bool found = false;
    const bool read = WithConnection("GetSetValue", [&](SQLite::Database& db) {
        SQLite::Statement select(db, "SELECT Value FROM TSet WHERE Key = ? LIMIT 1");
        select.bind(1, key);
        // The text is copied out while the statement stands on its row, because the statement and
        // its connection end with the lambda.
        found = select.executeStep();
        if (found) value = select.getColumn(0).getString();
    });
    // Inserts only after a read that worked and found no row; after a failed read the key may well
    // exist, and inserting would add a second row. It runs once the reading connection has closed.
    // The first read of a new key thus returns the empty text and stores it, and the next read
    // finds that row.
    if (read && !found) AddSetValue(key, "");
    return value;
}

} // namespace app
