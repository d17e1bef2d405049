/*
 * Carries one command from its parameters to typed values of its reply. PrepareParam comes first:
 * it collects the command row, the address and a connection snapshot on the main thread and stores
 * the message in sendMsg. SendAsyn or BaseSend passes that message to Connection, and the reply
 * ends up in returnValue, which the getters read and convert. An asynchronous reply goes through
 * HandleReceivedData before the callback stored under its subcmd runs.
 */
#include "framework/net/HttpInterface.h"

#include "engine/core/Debug.h"
#include "framework/GlobalData.h"
#include "framework/net/Connection.h"
#include "framework/net/Error.h"
#include "framework/threading/NuboThread.h"

#include <any>
#include <charconv>

namespace Nubo {
namespace {

using Table = HttpInterface::Table;

// Any thread may prepare or send synchronously: the engine log takes lines from every thread.
void LogError(const std::string& line) {
    engine::Debug::LogError("[HttpInterface]" + line);
}

const char* kNoData = "No valid data!!!";
const char* kNotPrepared = "Please prepare param to send!!!";
const char* kNoReply = "Send data return error!!!";

// What PrepareParam needs from the main thread.
struct Lookup {
    std::string address;
    Connection::Snapshot channel;
    // A copy of the row, so the preparing thread holds no pointer into the main thread's table.
    std::optional<CMD> row;
    int language = 0;
};

// Booleans give 1 or 0; null, arrays and objects give 0. Text must be a number from end to end:
// "12" gives 12, but "12px", " 12" and an out-of-range number give 0.
template <class N> N ToNumber(const Table& value) {
    if (value.is_number()) return value.get<N>();
    if (value.is_boolean()) return value.get<bool>() ? N{1} : N{0};
    if (!value.is_string()) return N{0};
    const std::string& text = value.get_ref<const std::string&>();
    N number{0};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : N{0};
}

std::string ToText(const Table& value) {
    if (value.is_null()) return "";
    if (value.is_string()) return value.get<std::string>();
    // Other values become one line of JSON, such as 5 or true. Invalid UTF-8 is replaced, where
    // the default handler would throw.
    return value.dump(-1, ' ', false, Table::error_handler_t::replace);
}

} // namespace

void HttpInterface::PrepareParam(std::string cmd, std::string subcmd, Table val) {
    std::any found = NuboThread::DispatchToMainThreadReturn([this, &cmd, &subcmd]() -> std::any {
        Lookup lookup;
        lookup.language = LanguageType();
        // The usage-record server is asked for now: the host may change its map while running.
        const Connection& channel = Connection::GetConnection();
        lookup.channel = channel.TakeSnapshot();
        lookup.address =
            cmd == "velmor" ? GlobalData::getServerAdderss(ServerEnum::Velmo) : channel.serveraddress;
        if (const CMDManager* manager = CMDManager::sharedManager())
            if (const CMD* row = manager->getCMD(cmd, subcmd)) lookup.row = *row;
        return lookup;
    });
    // The pointer form gives null instead of throwing when the result holds no Lookup. The
    // defaults below then leave no row, so nothing can be sent.
    const Lookup* lookup = std::any_cast<Lookup>(&found);
    // Setting a key on an array or a plain value would throw, so parameters that are not an object
    // are replaced by an empty one.
    if (!val.is_object()) val = Table::object();
    val["lang_type"] = lookup ? lookup->language : 0;
    serverAddress = lookup ? lookup->address : "";
    prepared_ = lookup ? lookup->channel : Connection::Snapshot{};
    m_cmd = lookup ? lookup->row : std::nullopt;
    if (!m_cmd) LogError("You must define this cmd in the manage file!!!  cmd:" + cmd + "." + subcmd);
    sendMsg = Msg::Create(std::move(cmd), std::move(subcmd));
    sendMsg->val = std::move(val);
}

// The object must be owned by a shared_ptr: the completion holds a share, which keeps it alive
// until the reply arrives.
void HttpInterface::SendAsyn(CallBack callback) {
    if (!m_cmd) {
        // Nothing can be sent; the subclass still hears of it, so its own handler is answered too.
        if (sendMsg) {
            Msg failure = Msg::Create(sendMsg->cmd, sendMsg->subcmd);
            failure.err = Error::ER_UNKNOWN;
            failure.errmsg = "No command row for " + sendMsg->cmd + "." + sendMsg->subcmd;
            // Receive is called rather than AsynDo, as this callback was never stored; it is
            // called directly below.
            Receive(failure);
        }
        if (callback) callback(Error::ER_UNKNOWN);
        return;
    }
    // One callback can wait per subname. While it waits, a further one is logged and not stored,
    // but the request still goes out.
    if (callback) {
        if (asynCallBacks.contains(m_cmd->subname))
            LogError("An element with the same key " + m_cmd->subname + " already exists in the dictionary.");
        else
            asynCallBacks.emplace(m_cmd->subname, std::move(callback));
    }
    isDone = false;
    if (!sendMsg) {
        LogError(kNotPrepared);
        return;
    }
    // A reply without a subcmd ("Please login" from a server) belongs to this request all the same.
    auto completion = [self = shared_from_this(), cmd = sendMsg->cmd,
                       subcmd = sendMsg->subcmd](const Msg& reply) {
        if (!reply.subcmd.empty()) {
            self->AsynDo(reply);
            return;
        }
        // Works on a copy because the reply is const; its err and values stay as they came.
        Msg addressed = reply;
        addressed.cmd = cmd;
        addressed.subcmd = subcmd;
        self->AsynDo(addressed);
    };
    // The reply can arrive inside these calls, for instance without a login, and Receive then
    // clears sendMsg. The message is therefore passed as a copy, and the completion has its own
    // cmd and subcmd.
    Connection& channel = Connection::GetConnection();
    if (m_cmd->needCK)
        channel.SendCKAsync(serverAddress, *sendMsg, std::move(completion), m_cmd->encrypt);
    else
        channel.SendAsync(serverAddress, *sendMsg, std::move(completion), m_cmd->encrypt);
}

void HttpInterface::Receive(const Msg& reply) {
    // A message is used up by its reply; another send needs PrepareParam again.
    sendMsg.reset();
    returnValue = reply;
    isDone = true;
    // The handler gets null for an empty val, otherwise a pointer into returnValue that holds
    // until the next reply replaces it.
    HandleReceivedData(reply.cmd, reply.subcmd, reply.err, reply.val.empty() ? nullptr : &returnValue->val);
}

void HttpInterface::AsynDo(const Msg& reply) {
    Receive(reply);
    const auto pending = asynCallBacks.find(reply.subcmd);
    if (pending == asynCallBacks.end()) return;
    // Moved out and erased before it runs, so the callback can start a new request with the same
    // subcmd.
    const CallBack callback = std::move(pending->second);
    asynCallBacks.erase(pending);
    callback(reply.err);
}

// The default handler does nothing; subclasses override it to see asynchronous replies.
void HttpInterface::HandleReceivedData(const std::string&, const std::string&, int, const Table*) {}

int HttpInterface::ErrorCode() const {
    if (!returnValue) {
        LogError(kNoData);
        return Error::ER_UNKNOWN;
    }
    return returnValue->err;
}

std::string HttpInterface::ErrorMessage() const {
    if (!returnValue) {
        LogError(kNoData);
        return "";
    }
    return returnValue->errmsg;
}

std::optional<Msg> HttpInterface::BaseSend() {
    isDone = false;
    if (!sendMsg) {
        LogError(kNotPrepared);
        return std::nullopt;
    }
    if (!m_cmd) return std::nullopt;
    // PrepareParam made the channel and took its snapshot on the main thread.
    Connection& channel = Connection::GetConnection();
    // Uses the snapshot from PrepareParam, not the live connection. SendCK always gives a message,
    // so none can come only from the branch without credentials.
    returnValue = m_cmd->needCK ? channel.SendCK(prepared_, serverAddress, *sendMsg, m_cmd->encrypt)
                                : channel.Send(prepared_, serverAddress, *sendMsg, m_cmd->encrypt);
    sendMsg.reset();
    isDone = true;
    if (!returnValue) LogError(kNoReply);
    return returnValue;
}

int HttpInterface::Send() {
    const std::optional<Msg> reply = BaseSend();
    return reply ? reply->err : Error::ER_UNKNOWN;
}

std::optional<Table> HttpInterface::SendReturnValue(std::string_view name) {
    BaseSend();
    return getValue(name);
}

// The pointer leads into returnValue and is good until the next reply is stored.
const Table* HttpInterface::getValues() const {
    if (!returnValue) {
        LogError(kNoData);
        return nullptr;
    }
    return &returnValue->val;
}

bool HttpInterface::containsValue(std::string_view name) const {
    // Logs nothing when the value is absent, unlike getValue, so it suits values that are
    // optional.
    return returnValue && returnValue->val.contains(name);
}

std::optional<Table> HttpInterface::getValue(std::string_view name) const {
    const Table* values = getValues();
    if (!values) return std::nullopt;
    // On a val that is not an object the search finds nothing, which counts as a missing value.
    const auto found = values->find(name);
    if (found == values->end()) {
        LogError("this value not found!!! :" + std::string(name));
        return std::nullopt;
    }
    return *found;
}

int HttpInterface::getIntValue(std::string_view name) const {
    // A missing value turns into null and then 0; containsValue tells it from a real 0.
    return ToNumber<int>(getValue(name).value_or(nullptr));
}

float HttpInterface::getFloatValue(std::string_view name) const {
    return ToNumber<float>(getValue(name).value_or(nullptr));
}

bool HttpInterface::getBoolValue(std::string_view name) const {
    const Table value = getValue(name).value_or(nullptr);
    // Just these two spellings count as text for true; "TRUE" gives false. Other text is read as a
    // double, so "1" and "0.5" give true, where an int would lose the 0.5.
    if (value.is_string() && (value == "true" || value == "True")) return true;
    return ToNumber<double>(value) != 0;
}

std::string HttpInterface::getStringValue(std::string_view name) const {
    return ToText(getValue(name).value_or(nullptr));
}

std::optional<std::vector<Table>> HttpInterface::getValueArray(std::string_view name) const {
    const std::optional<Table> value = getValue(name);
    // Lists come as objects with the keys "0", "1" and so on; a real JSON array gives none.
    if (!value || !value->is_object()) return std::nullopt;
    std::vector<Table> elements;
    // With the keys "0", "1" and "3" the size is 3, so the third element, "2", is null and "3" is
    // not read.
    for (std::size_t i = 0; i < value->size(); ++i)
        elements.push_back(value->value(std::to_string(i), Table()));
    return elements;
}

std::optional<std::vector<int>> HttpInterface::getIntArray(std::string_view name) const {
    const std::optional<std::vector<Table>> elements = getValueArray(name);
    if (!elements) return std::nullopt;
    // An element that is no number becomes 0 and keeps its place, so indexes match getValueArray.
    std::vector<int> numbers;
    for (const Table& element : *elements)
        numbers.push_back(ToNumber<int>(element));
    return numbers;
}

std::optional<std::vector<std::string>> HttpInterface::getStringArray(std::string_view name) const {
    const std::optional<std::vector<Table>> elements = getValueArray(name);
    if (!elements) return std::nullopt;
    // A null element becomes an empty text, so positions are kept here too.
    std::vector<std::string> texts;
    for (const Table& element : *elements)
        texts.push_back(ToText(element));
    return texts;
}

} // namespace Nubo
