/*
 * Runs a loopback HTTP server on its own thread that plays the backends a tested program talks to.
 * A POST to a channel path is unwrapped into JSON and dispatched by command and subcommand; other
 * POSTs and the GETs go to a handler by path, and a GET without one falls back to a served folder.
 * Tests register handlers and read logs while server threads use them, so these share one mutex,
 * which is released before a handler runs.
 */
#include "tests/support/StandInServer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <fstream>
#include <httplib.h>
#include <iterator>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <set>
#include <stdexcept>
#include <string_view>

namespace testing_support {
namespace {

// The command server and the usage-record server both speak the channel (as in examples/servers.json).
constexpr const char* kChannelPath = "/command";
constexpr const char* kVelmorPath = "/velmor";

const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::string Base64(const std::string& bytes) {
    // EVP_EncodeBlock writes four characters for each started group of three bytes, then a null.
    // 128 bytes make 43 groups, so 172 characters and a buffer of 173; the resize below drops the
    // null.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), Bytes(bytes),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Strict standard Base64 with padding; false for anything else.
bool FromBase64(const std::string& text, std::string& bytes) {
    if (text.empty() || text.size() % 4 != 0) return false;
    bytes.assign(text.size() / 4 * 3, '\0');
    if (EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), Bytes(text),
                        static_cast<int>(text.size())) < 0)
        return false;
    // EVP_DecodeBlock counts padding as zero bytes: "TQ==" comes out as three bytes, and cutting
    // two leaves the single real one.
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    bytes.resize(bytes.size() - padding);
    return true;
}

// Gives -1 for anything but a hex digit, which PercentDecode checks before it combines two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Every byte must come as "%" and two hex digits.
bool PercentDecode(const std::string& text, std::string& decoded) {
    if (text.size() % 3 != 0) return false;
    decoded.clear();
    for (std::size_t i = 0; i < text.size(); i += 3) {
        // The length is a multiple of three, so i + 2 stays inside the text. "%3C" gives 3 and 12,
        // hence 60, which is "<".
        const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (text[i] != '%' || high < 0 || low < 0) return false;
        decoded += static_cast<char>(high * 16 + low);
    }
    return true;
}

// The text of <name>...</name> in the record; false when the element is missing.
bool Element(const std::string& xml, const std::string& name, std::string& text) {
    const std::string open = "<" + name + ">", close = "</" + name + ">";
    const auto begin = xml.find(open);
    // A missing opening tag passes npos on to end, so one test covers both tags. The name is
    // matched with its brackets, so looking for msg1 does not stop at msg10.
    const auto end = begin == std::string::npos ? begin : xml.find(close, begin);
    if (end == std::string::npos) return false;
    text = xml.substr(begin + open.size(), end - begin - open.size());
    return true;
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, since an empty one would match for ever.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A missing key and a value of another type both read as an empty string, so callers handle the
// two alike.
std::string Text(const StandInServer::Json& message, const char* key) {
    const auto found = message.find(key);
    return found != message.end() && found->is_string() ? found->get<std::string>() : "";
}

// The path without a picture size the file server was asked for.
std::string WithoutPictureSize(std::string path) {
    // "/a/b.jpg/size/200" becomes "/a/b.jpg". The last occurrence of a marker is the cut, and
    // "/size/" is tried before "/height/".
    for (const std::string marker : {"/size/", "/height/"})
        if (const std::size_t at = path.rfind(marker); at != std::string::npos) return path.substr(0, at);
    return path;
}

// The channel's answer to a command: its value, or an error with a message.
StandInServer::Reply CommandReply(const StandInServer::Json& message, const StandInServer::Json& val) {
    return StandInServer::Message(
        {{"cmd", Text(message, "cmd")}, {"subcmd", Text(message, "subcmd")}, {"err", 200}, {"val", val}});
}

// The failure is told by err inside the message. The HTTP status stays 200, because Message builds
// this reply as it does a successful one.
StandInServer::Reply CommandError(const StandInServer::Json& message, const std::string& why) {
    return StandInServer::Message(
        {{"cmd", Text(message, "cmd")}, {"subcmd", Text(message, "subcmd")}, {"err", 404}, {"errmsg", why}});
}

// An id that can only name a file directly inside its folder.
bool IsPlainId(const std::string& id) {
    // Dots are allowed characters, so ".." needs its own test; a slash already fails the character
    // test.
    return !id.empty() && id.find("..") == std::string::npos &&
           std::all_of(id.begin(), id.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.'; });
}

std::string ContentType(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".json") return "application/json";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".png") return "image/png";
    return "application/octet-stream";
}

using Json = StandInServer::Json;

Json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The last argument turns off exceptions: a missing or malformed file gives a discarded value,
    // which callers find out by testing for an object.
    return Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
}

// The object under key, or an empty object.
const Json& Object(const Json& table, const char* key) {
    // Static, so that the returned reference outlives the call when nothing is found. Otherwise
    // the result points into the table, which must live as long as the reference is used.
    static const Json empty = Json::object();
    const auto found = table.is_object() ? table.find(key) : table.end();
    return found != table.end() && found->is_object() ? *found : empty;
}

// A number written as a string or with a fraction, such as "2" or 2.0, also gives the fallback.
int Integer(const Json& table, const char* key, int fallback) {
    const auto found = table.find(key);
    return found != table.end() && found->is_number_integer() ? found->get<int>() : fallback;
}

std::string Lower(std::string text) {
    // The parameter is unsigned because tolower is undefined for negative values, which bytes
    // above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The third-level category identifies under a category name of the tree: every item of a function of
// that name, or the item of that name.
std::set<std::string> CategoryIdentifies(const Json& tree, const std::string& name) {
    std::set<std::string> identifies;
    for (const auto& [key, function] : Object(tree, "functionList").items())
        for (const auto& [itemKey, item] : Object(function, "items").items())
            if (Text(function, "name") == name || Text(item, "name") == name)
                identifies.insert(Text(item, "identify"));
    // Empty when the tree has no such name, and Matches then turns the product down.
    return identifies;
}

// The lifestyle keys under a lifestyle name of any brand: the lifestyle of that name, with the items
// of a group of that name.
std::set<std::string> LifestyleKeys(const Json& tree, const std::string& name) {
    std::set<std::string> keys;
    for (const auto& [brand, styles] : Object(tree, "lifestyleList").items())
        for (const auto& [key, style] : styles.items()) {
            const bool group = Text(style, "name") == name;
            // A style matched by name brings its own key and, through the flag, the keys of all
            // its items. Without that match, an item is added just for its own name.
            if (group) keys.insert(key);
            for (const auto& [itemKey, item] : Object(style, "items").items())
                if (group || Text(item, "name") == name) keys.insert(itemKey);
        }
    return keys;
}

// Whether a product entry answers the product-list query in the module's tree.
bool Matches(const Json& product, const Json& tree, const Json& query) {
    const std::string third = Text(product, "third_classify");
    bool inModule = false;
    for (const auto& [key, function] : Object(tree, "functionList").items())
        for (const auto& [itemKey, item] : Object(function, "items").items())
            inModule = inModule || Text(item, "identify") == third;
    if (!inModule) return false;

    const std::string brandId = Text(product, "brand_id");
    // A single brand takes precedence over the list and is compared with the product's brand_id
    // directly.
    if (const std::string brand = Text(query, "brand"); !brand.empty()) {
        if (brand != brandId) return false;
    } else if (const auto brands = query.find("brands");
               brands != query.end() && brands->is_array() && !brands->empty()) {
        // The list holds identifies, not brand ids, so the tree translates: with an entry of
        // brand_id "7" and identify "b", a product of brand "7" passes when the list contains "b".
        bool listed = false;
        for (const auto& [key, entry] : Object(tree, "brandList").items())
            listed = listed || (Text(entry, "brand_id") == brandId &&
                                std::find(brands->begin(), brands->end(), Json(Text(entry, "identify"))) !=
                                    brands->end());
        if (!listed) return false;
    }
    if (const std::string category = Text(query, "category"); !category.empty())
        if (!CategoryIdentifies(tree, category).contains(third)) return false;
    if (const std::string lifestyle = Text(query, "lifestyle"); !lifestyle.empty()) {
        const std::set<std::string> keys = LifestyleKeys(tree, lifestyle);
        const auto styles = product.find("lifestyle");
        // Once a lifestyle is asked for, a product without a lifestyle array fails. One key in
        // common is enough to pass.
        if (styles == product.end() || !styles->is_array() ||
            std::none_of(styles->begin(), styles->end(), [&](const Json& key) {
                return key.is_string() && keys.contains(key.get<std::string>());
            }))
            return false;
    }
    // Both sides are lowered, so "OAK" finds "Oak table"; a match anywhere in the name counts.
    if (const std::string search = Lower(Text(query, "search")); !search.empty())
        if (Lower(Text(product, "name")).find(search) == std::string::npos) return false;
    return true;
}
} // namespace

// Owns the server's RSA key. At 1024 bits each encrypted chunk is a block of 128 bytes. Copying is
// off because two owners would free the same key.
struct StandInServer::KeyPair {
    EVP_PKEY* key = nullptr;
    KeyPair() : key(EVP_RSA_gen(1024)) {
        if (!key) throw std::runtime_error("StandInServer: cannot make an RSA key pair");
    }
    ~KeyPair() { EVP_PKEY_free(key); }
    KeyPair(const KeyPair&) = delete;
    KeyPair& operator=(const KeyPair&) = delete;

    // Gives a number of the key as Base64 of its big-endian bytes, the form RSAKeyValue XML uses.
    // The exponent 65537 is the bytes 1, 0, 1 and so becomes "AQAB".
    std::string Number(const char* name) const {
        // Null asks OpenSSL to allocate the number, which is why it is freed below.
        BIGNUM* number = nullptr;
        EVP_PKEY_get_bn_param(key, name, &number);
        std::string bytes(static_cast<std::size_t>(BN_num_bytes(number)), '\0');
        BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
        BN_free(number);
        return Base64(bytes);
    }

    bool Decrypt(const std::string& block, std::string& plain) const {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
        // Goes in as the room in the buffer and comes back as the length of the decrypted text,
        // which is shorter because the padding is gone.
        std::size_t length = static_cast<std::size_t>(EVP_PKEY_get_size(key));
        plain.assign(length, '\0');
        const bool ok = context && EVP_PKEY_decrypt_init(context) == 1 &&
                        EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
                        EVP_PKEY_decrypt(context, reinterpret_cast<unsigned char*>(plain.data()), &length,
                                         Bytes(block), block.size()) == 1;
        // Reached on success and failure alike; freeing a null context does nothing.
        EVP_PKEY_CTX_free(context);
        plain.resize(ok ? length : 0);
        return ok;
    }
};

// The order matters: routes are in place before the port is bound, and the port is bound before
// the thread starts, so Address can be used as soon as the constructor returns.
StandInServer::StandInServer()
    : key_(std::make_unique<KeyPair>()), server_(std::make_unique<httplib::Server>()) {
    // One request per connection and short socket waits keep the stop, and so each test, bounded.
    server_->set_keep_alive_max_count(1);
    server_->set_read_timeout(5, 0);
    server_->set_write_timeout(5, 0);
    // The pattern takes each path, and the choice between handlers is made per request in Answer.
    // That is what lets a test add handlers while the server is running.
    server_->Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    });
    server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        AnswerGet(request, response);
    });
    // The system picks a free port, so several servers can run side by side.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("StandInServer: cannot bind a loopback port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the accept loop runs would leave the thread waiting for ever.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

StandInServer::~StandInServer() {
    // Stopping ends the accept loop, so the join can return. Both happen before the members are
    // destroyed, since running handlers still use them.
    server_->stop();
    thread_.join();
}

std::string StandInServer::Address() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string StandInServer::ChannelAddress() const {
    return Address() + kChannelPath;
}

// The key pair is made anew for each server, so a client must take the public key from the
// instance it talks to; ReadPayload decrypts with the private half.
std::string StandInServer::PublicKeyXml() const {
    return "<RSAKeyValue><Modulus>" + key_->Number(OSSL_PKEY_PARAM_RSA_N) + "</Modulus><Exponent>" +
           key_->Number(OSSL_PKEY_PARAM_RSA_E) + "</Exponent></RSAKeyValue>";
}

void StandInServer::OnCommand(const std::string& cmd, const std::string& subcmd, CommandHandler handler) {
    const std::lock_guard lock(mutex_);
    // Registering the same pair again replaces the earlier handler, also while the server is
    // running.
    commands_[cmd + "/" + subcmd] = std::move(handler);
}

// One table serves both POST and GET. A GET handler is called with an empty body and takes
// precedence over a served file; POSTs to the channel paths do not look here.
void StandInServer::OnPath(const std::string& path, PathHandler handler) {
    const std::lock_guard lock(mutex_);
    paths_[path] = std::move(handler);
}

void StandInServer::ServeFolder(std::string prefix, std::filesystem::path folder) {
    const std::lock_guard lock(mutex_);
    servedPrefix_ = std::move(prefix);
    std::error_code ignored;
    // Resolved here so that ReadServed can compare it with resolved file paths part by part. A
    // later call replaces both prefix and folder.
    servedFolder_ = std::filesystem::weakly_canonical(folder, ignored);
}

void StandInServer::ServeCameraSetting(std::filesystem::path file) {
    OnPath("/fennick/bcamerasettingmax/getCameraSettingbyid", [file = std::move(file)](const std::string&) {
        // The file is opened for each request, so a test can change it between two requests.
        std::ifstream in(file, std::ios::binary);
        const Json val = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
        if (!val.is_object()) return Reply{500, "No camera setting in " + file.string(), "text/plain"};
        return Val(val);
    });
}

void StandInServer::ServeDescriptions(std::filesystem::path folder) {
    // The key of the command's val that names the product.
    for (const auto& [subcmd, key] :
         {std::pair{"getWebSkuInfo", "sku_id"}, {"getarobj", "id"}, {"getSection", "id"}}) {
        // string_view compares the text; comparing the two char pointers would compare addresses.
        const bool section = std::string_view(subcmd) == "getSection";
        // The captured key points to a string literal, so it remains valid after the loop has
        // ended.
        OnCommand("fennickcommon", subcmd, [folder, key, section](const Json& message) {
            const auto val = message.find("val");
            const std::string id = val != message.end() && val->is_object() ? Text(*val, key) : "";
            // The id comes from the request and becomes part of a file name below, so it is
            // checked before a path is built from it.
            if (!IsPlainId(id)) return CommandError(message, "Not a product id: \"" + id + "\"");
            std::ifstream in(folder / (id + ".json"), std::ios::binary);
            const Json description =
                Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
            // A section request needs the product's file as well, although its answer takes
            // nothing from it.
            if (!description.is_object()) return CommandError(message, "No product description for " + id);
            // None of the example products is customised, so no section carries a model.
            return CommandReply(message, section ? Json{{"sectionitem", Json::array()}} : description);
        });
    }
}

// Both endpoints work from the same categories file but name a module differently: the tree
// command by its code, the key in the file, and the product list by its "name" field. The files
// are read again for each request.
void StandInServer::ServeCatalogue(std::filesystem::path folder) {
    OnCommand("fennickcommon", "productcategory", [folder](const Json& message) {
        const std::string code = Text(Object(message, "val"), "module");
        const Json categories = ReadJsonFile(folder / "categories.json");
        const Json& module = Object(categories, code.c_str());
        if (module.empty()) return CommandError(message, "No category tree for the module \"" + code + "\"");
        return CommandReply(message, Object(module, "tree"));
    });
    OnPath("/fennick/common/new_product_list", [folder](const std::string& body) {
        const Json query = Json::parse(body, nullptr, false);
        if (!query.is_object()) return Reply{400, "The product-list query is no JSON object", "text/plain"};
        const Json categories = ReadJsonFile(folder / "categories.json");
        const Json products = ReadJsonFile(folder / "products.json");
        // Stays null for an unknown module name, and the answer is then an empty page, not an
        // error. It points into categories, which therefore has to live until the filtering is
        // done.
        const Json* tree = nullptr;
        if (categories.is_object())
            for (const auto& [code, module] : categories.items())
                if (Text(module, "name") == Text(query, "module")) tree = &Object(module, "tree");
        Json matching = Json::array();
        const auto list = products.is_object() ? products.find("list") : products.end();
        if (tree && list != products.end() && list->is_array())
            for (const Json& product : *list)
                if (product.is_object() && Matches(product, *tree, query)) matching.push_back(product);

        // Pages count from 0. Raising the limit to at least 1 also keeps the pagetotal division
        // from dividing by zero.
        const int page = std::max(0, Integer(query, "page", 0));
        const int limit = std::max(1, Integer(query, "limit", 15));
        const int count = static_cast<int>(matching.size());
        Json shown = Json::array();
        // With 32 matches and a limit of 15, page 2 shows indexes 30 and 31, and pagetotal is (32
        // + 14) / 15 = 3. The index is 64 bits wide because page times limit may exceed an int. A
        // page past the end gives an empty list.
        for (long long i = static_cast<long long>(page) * limit; i < count && i < (page + 1LL) * limit; ++i)
            shown.push_back(matching[static_cast<std::size_t>(i)]);
        return Val({{"pagetotal", (count + limit - 1) / limit},
                    {"page", page},
                    {"limit", limit},
                    {"count", count},
                    {"list", std::move(shown)}});
    });
}

void StandInServer::ServeDesignPhoto(std::function<bool()> refuse) {
    // Handlers are copied before they are called, so the count sits behind a shared pointer for
    // the copies to share. It is atomic because requests may run on different threads.
    auto made = std::make_shared<std::atomic<int>>(0);
    OnCommand("bdesignphoto", "createDesignPhoto", [refuse = std::move(refuse), made](const Json& message) {
        // Asked anew for each request, so a test can switch between refusing and saving. An empty
        // function means that designs are accepted.
        if (refuse && refuse()) return CommandError(message, "The design is not saved");
        const std::string id = Text(Object(message, "val"), "design_photo_id");
        // New designs become "design-1", "design-2" and so on; an id sent by the client comes back
        // unchanged and uses up no number.
        return CommandReply(message,
                            {{"design_photo_id", id.empty() ? "design-" + std::to_string(++*made) : id}});
    });
}

// This and the two readers below return copies made under the lock, so a test can go through them
// while requests still arrive.
std::vector<std::string> StandInServer::Fetched() const {
    const std::lock_guard lock(mutex_);
    return fetched_;
}

std::vector<StandInServer::Received> StandInServer::Commands() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

std::vector<StandInServer::Posted> StandInServer::Posts() const {
    const std::lock_guard lock(mutex_);
    return posted_;
}

StandInServer::Reply StandInServer::Message(const Json& message) {
    return Reply{200, message.dump(), "application/json"};
}

// Unlike CommandReply, this names no command. The HTTP status is 200 whatever err holds.
StandInServer::Reply StandInServer::Val(const Json& val, int err) {
    return Message({{"err", err}, {"val", val}});
}

// Channel posts are logged by AnswerCommand and other posts here. The log entry comes before the
// handler lookup, so a post answered with 404 is on record too.
void StandInServer::Answer(const httplib::Request& request, httplib::Response& response) {
    Reply reply;
    if (request.path == kChannelPath || request.path == kVelmorPath) {
        reply = AnswerCommand(request);
    } else {
        // Copied under the lock and called outside it, because a handler may itself register
        // handlers or read the logs, which takes the same mutex.
        PathHandler handler;
        {
            const std::lock_guard lock(mutex_);
            Posted posted{request.path,
                          request.body,
                          request.get_header_value("Content-Type"),
                          request.get_header_value("X-Auth-Token"),
                          {}};
            // Parts are filed by field name; when several share a name, the last one remains.
            for (const auto& [name, part] : request.files)
                posted.parts[name] = {part.content, part.filename, part.content_type};
            posted_.push_back(std::move(posted));
            if (const auto found = paths_.find(request.path); found != paths_.end()) handler = found->second;
        }
        reply = handler ? handler(request.body) : Reply{404, "No handler for " + request.path, "text/plain"};
    }
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType.c_str());
}

void StandInServer::AnswerGet(const httplib::Request& request, httplib::Response& response) {
    PathHandler handler;
    {
        const std::lock_guard lock(mutex_);
        // Logged as asked for, with a picture size still in the path; ReadServed strips that
        // later.
        fetched_.push_back(request.path);
        if (const auto found = paths_.find(request.path); found != paths_.end()) handler = found->second;
    }
    const Reply reply = handler ? handler("") : ReadServed(request.path);
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType.c_str());
}

StandInServer::Reply StandInServer::ReadServed(const std::string& path) const {
    const Reply missing{404, "No file for " + path, "text/plain"};
    std::string prefix;
    std::filesystem::path folder;
    {
        const std::lock_guard lock(mutex_);
        prefix = servedPrefix_;
        folder = servedFolder_;
    }
    // An empty prefix means that no folder is served.
    if (prefix.empty() || !path.starts_with(prefix)) return missing;
    std::error_code error;
    // Resolving removes ".." and symbolic links, and also works for a file that does not exist.
    // The prefix should include its closing slash: appending a path that begins with one would
    // replace the folder instead of extending it.
    const std::filesystem::path file =
        std::filesystem::weakly_canonical(folder / WithoutPictureSize(path.substr(prefix.size())), error);
    // Compares whole path components, so the file lies inside just when the folder's components
    // are all used up. "/srv/data2" does not pass for "/srv/data", although the text begins the
    // same.
    const auto [inside, rest] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    if (error || inside != folder.end() || !std::filesystem::is_regular_file(file, error)) return missing;
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Reply{200, std::move(bytes), ContentType(file)};
}

// Tells three forms apart by the first characters after "input=": raw JSON, form-encoded JSON and
// an encrypted record. A failure is signalled by filling in the reason; the text returned is then
// empty.
std::string StandInServer::ReadPayload(const std::string& body, Received& received, std::string& why) const {
    if (!body.starts_with("input=")) {
        why = "the form has no field \"input\"";
        return "";
    }
    const std::string payload = body.substr(6);
    // In raw JSON the ampersand alone is decoded; other percent sequences stay as they were sent.
    if (!payload.starts_with("%")) return Replace(payload, "%26", "&");
    // An ordinary form encodes the JSON's opening brace; the encrypted record starts with "<".
    if (payload.starts_with("%7B") || payload.starts_with("%7b")) {
        received.formEncoded = true;
        // The second argument turns plus signs into spaces, as form encoding requires.
        return httplib::detail::decode_url(payload, true);
    }

    received.encrypted = true;
    std::string xml, count;
    if (!PercentDecode(payload, xml) || !xml.starts_with("<para>") || !xml.ends_with("</para>") ||
        !Element(xml, "msgcount", count) ||
        std::from_chars(count.data(), count.data() + count.size(), received.chunks).ec != std::errc{}) {
        why = "the encrypted payload is not a percent-encoded <para> record";
        return "";
    }
    std::string json;
    // The chunks are msg0, msg1 and so on up to the count, decrypted one by one and joined in that
    // order, since one chunk need not be whole JSON. A count of 0 gives an empty text, which
    // AnswerCommand then rejects.
    for (int i = 0; i < received.chunks; ++i) {
        std::string cell, block, plain;
        if (!Element(xml, "msg" + std::to_string(i), cell) || !FromBase64(cell, block) ||
            !key_->Decrypt(block, plain)) {
            why = "chunk " + std::to_string(i) + " cannot be decrypted";
            return "";
        }
        json += plain;
    }
    return json;
}

// A malformed body gets HTTP 400 and is not logged. A well-formed command without a handler is
// logged and gets err 404 inside an HTTP 200.
StandInServer::Reply StandInServer::AnswerCommand(const httplib::Request& request) {
    Received received;
    received.contentType = request.get_header_value("Content-Type");
    received.acceptEncoding = request.get_header_value("Accept-Encoding");
    std::string why;
    received.json = ReadPayload(request.body, received, why);
    received.message = Json::parse(received.json, nullptr, false);
    // A reason from ReadPayload is kept, because the empty text it returns would fail this test as
    // well and hide the real cause.
    if (why.empty() && !received.message.is_object()) why = "the payload is not a JSON object";
    if (!why.empty()) return Reply{400, "Not a command channel message: " + why, "text/plain"};

    const std::string cmd = Text(received.message, "cmd"), subcmd = Text(received.message, "subcmd");
    CommandHandler handler;
    {
        const std::lock_guard lock(mutex_);
        // Logged before the handler runs, so the command is on record by the time the client has
        // its answer.
        received_.push_back(received);
        if (const auto found = commands_.find(cmd + "/" + subcmd); found != commands_.end())
            handler = found->second;
    }
    if (handler) return handler(received.message);
    return CommandError(received.message, "No handler for " + cmd + "/" + subcmd);
}

} // namespace testing_support
