#pragma once

#include "framework/net/CMDManager.h"
#include "framework/net/Connection.h"
#include "framework/net/Msg.h"
#include "framework/utils/NuboUtils.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Nubo {

// One command-channel request: prepares a message, finds its command row and server, sends it and
// hands the reply first to the subclass (HandleReceivedData), then to the caller's callback.
// Owned through a shared pointer: a request in flight keeps itself alive until its reply.
class HttpInterface : public std::enable_shared_from_this<HttpInterface> {
  public:
    using Table = Msg::Table;
    using CallBack = std::function<void(int err)>;

    std::string serverAddress;
    std::optional<CMD> m_cmd;
    std::optional<Msg> sendMsg;
    std::optional<Msg> returnValue;
    bool isDone = false;
    // Pending callbacks by the command row's subname.
    std::map<std::string, CallBack, std::less<>> asynCallBacks;

    virtual ~HttpInterface() = default;
    HttpInterface(const HttpInterface&) = delete;
    HttpInterface& operator=(const HttpInterface&) = delete;

    // Any thread: the address and row lookups run on the main thread. val gets "lang_type".
    void PrepareParam(std::string cmd, std::string subcmd, Table val);
    // Main thread. The callback gets the reply's err once, after HandleReceivedData.
    void SendAsyn(CallBack callback);
    // Main thread: the completion of SendAsyn.
    void AsynDo(const Msg& reply);

    // -1 and the empty text, with an error log, before any reply.
    int ErrorCode() const;
    std::string ErrorMessage() const;

    // Worker threads only; HandleReceivedData is not called on this path.
    std::optional<Msg> BaseSend();
    int Send();
    std::optional<Table> SendReturnValue(std::string_view name);
    template <class T> std::optional<T> SendReturnData(std::string_view name) {
        BaseSend();
        return getData<T>(name);
    }
    template <class T> std::optional<std::vector<T>> SendReturnDataArray(std::string_view name) {
        BaseSend();
        return getDataArray<T>(name);
    }

    // Getters on the last reply; none, 0, false or the empty text when there is none or the value
    // is missing.
    const Table* getValues() const;
    bool containsValue(std::string_view name) const;
    std::optional<Table> getValue(std::string_view name) const;
    int getIntValue(std::string_view name) const;
    float getFloatValue(std::string_view name) const;
    bool getBoolValue(std::string_view name) const;
    std::string getStringValue(std::string_view name) const;
    // The value must be a table keyed "0", "1", ...; none otherwise (also for a JSON array).
    std::optional<std::vector<Table>> getValueArray(std::string_view name) const;
    std::optional<std::vector<int>> getIntArray(std::string_view name) const;
    std::optional<std::vector<std::string>> getStringArray(std::string_view name) const;
    template <class T> std::optional<T> getData(std::string_view name) const {
        const std::optional<Table> value = getValue(name);
        if (!value || !value->is_object()) return std::nullopt;
        return CreateFrom<T>(*value, false);
    }
    template <class T> std::optional<std::vector<T>> getDataArray(std::string_view name) const {
        const std::optional<std::vector<Table>> values = getValueArray(name);
        if (!values) return std::nullopt;
        std::vector<T> records;
        for (const Table& value : *values)
            records.push_back(CreateFrom<T>(value, false));
        return records;
    }
    template <class T> static T CreateFrom(const Table& table, bool onlyField) {
        T record;
        Utils::NuboUtils::setValueByHashtable(record, table, false, onlyField);
        return record;
    }

  protected:
    HttpInterface() = default;

    // ret is the reply's err; value_clone its val, none when the reply carries no values.
    virtual void HandleReceivedData(const std::string& cmd, const std::string& subcmd, int ret,
                                    const Table* value_clone);
    // The host's language index that every request carries as "lang_type"; read on the main thread.
    virtual int LanguageType() const { return 0; }

  private:
    // The reply becomes the last one and goes to HandleReceivedData.
    void Receive(const Msg& reply);

    Connection::Snapshot prepared_; // the channel as PrepareParam found it, for the synchronous sends
};

} // namespace Nubo
