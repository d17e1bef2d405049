// Command-channel replies: parsed, then printed in every form, as a reply's log line is.
#include "framework/net/Msg.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto message = Nubo::Msg::CreateFromJsonString(fuzz::Text(data, size))) {
        (void)message->ToJsonString();
        (void)message->ToLogJsonString();
        (void)message->toLogString();
    }
    return 0;
}
