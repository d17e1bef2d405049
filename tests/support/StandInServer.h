#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace testing_support {

// A loopback HTTP server (127.0.0.1, a free port) that speaks the command channel: it reads the form
// field "input", undoes the "&" escape or, for an encrypted payload, decrypts and joins the RSA chunks
// with its own key pair (made when it starts), and answers each command through the handler set for
// its cmd and subcmd. Other paths are answered by path handlers, GET or POST, or from a served folder.
// Stops when destroyed.
class StandInServer {
  public:
    using Json = nlohmann::ordered_json;

    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };
    // One command as it arrived.
    struct Received {
        std::string json; // the message's JSON text as the client wrote it
        Json message;
        bool encrypted = false;
        bool formEncoded = false; // "input" came as an ordinary URL-encoded form field
        int chunks = 0;           // RSA chunks joined, for an encrypted payload
        std::string contentType;
        std::string acceptEncoding;
    };
    // One part of a multipart form.
    struct Part {
        std::string content;
        std::string fileName;
        std::string contentType;
    };
    // One POST to a path other than the channel's, as it arrived.
    struct Posted {
        std::string path;
        std::string body;
        std::string contentType;
        std::string authToken;             // "X-Auth-Token"
        std::map<std::string, Part> parts; // of a multipart form, by name
    };
    using CommandHandler = std::function<Reply(const Json& message)>;
    using PathHandler = std::function<Reply(const std::string& body)>;

    StandInServer();
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // "http://127.0.0.1:port"; the command channel is served under ChannelAddress() ("/command") and
    // under "/velmor".
    std::string Address() const;
    std::string ChannelAddress() const;
    // The public half of the key pair in the XML key-value form the client is configured with.
    std::string PublicKeyXml() const;

    void OnCommand(const std::string& cmd, const std::string& subcmd, CommandHandler handler);
    // Answers GETs and POSTs of the path; a GET hands the handler an empty body.
    void OnPath(const std::string& path, PathHandler handler);
    // GETs under prefix read the files of folder, as the file server gives them: a trailing picture size
    // ("/size/N", "/height/H/width/W") is dropped. Paths leaving the folder are not found.
    void ServeFolder(std::string prefix, std::filesystem::path folder);
    // Answers the room's camera-setting request with the reply value stored in file (read at each
    // request); a file that is missing or no JSON object gives a 500.
    void ServeCameraSetting(std::filesystem::path file);
    // Answers the product-description commands ("fennickcommon": "getWebSkuInfo", "getarobj",
    // "getSection") with the reply value stored in folder/<product id>.json (read at each request);
    // getSection names no spu. An id that is unknown or not a plain file name gets the channel's error
    // reply.
    void ServeDescriptions(std::filesystem::path folder);
    // Answers the catalogue from folder (read at each request): the category command ("fennickcommon":
    // "productcategory") with the tree of the module code asked for, from categories.json, and the
    // product list with one page of the entries of products.json that the query's module, brand or
    // brands, category, lifestyle and search text match. A module code or name that categories.json
    // lacks gets the channel's error reply or an empty list.
    void ServeCatalogue(std::filesystem::path folder);
    // Answers the design save ("bdesignphoto": "createDesignPhoto"): a record without a design id gets a
    // new one ("design-1", "design-2", ...), one with an id keeps it. While refuse (when given) answers
    // true, the save gets the channel's error reply.
    void ServeDesignPhoto(std::function<bool()> refuse = {});
    std::vector<Received> Commands() const;
    std::vector<Posted> Posts() const;
    // Paths of the GETs, in the order they arrived.
    std::vector<std::string> Fetched() const;

    // A reply carrying the message's JSON.
    static Reply Message(const Json& message);
    // A JSON POST reply {"err": err, "val": val}.
    static Reply Val(const Json& val, int err = 200);

  private:
    void Answer(const httplib::Request& request, httplib::Response& response);
    void AnswerGet(const httplib::Request& request, httplib::Response& response);
    Reply ReadServed(const std::string& path) const;
    Reply AnswerCommand(const httplib::Request& request);
    // The JSON text of the form body: the channel's own form, encrypted or not, or an ordinary URL-encoded
    // form. Empty, with `why` set, when the body is not a channel message.
    std::string ReadPayload(const std::string& body, Received& received, std::string& why) const;

    struct KeyPair;
    std::unique_ptr<KeyPair> key_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::map<std::string, CommandHandler> commands_;
    std::map<std::string, PathHandler> paths_;
    std::vector<Received> received_;
    std::vector<Posted> posted_;
    std::vector<std::string> fetched_;
    std::string servedPrefix_;
    std::filesystem::path servedFolder_;
};

} // namespace testing_support
