// The stand-in server of the demo: serves the example data on a free loopback port, writes the server
// map that points at it, and stops on SIGINT or SIGTERM or after a time limit.
#include "tests/support/StandInServer.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// An empty serverMap means that the flag was not given, which Parse refuses; the other two have
// defaults that serve as they are.
struct Options {
    std::filesystem::path examples = "examples";
    std::filesystem::path serverMap;
    int seconds = 600;
};

bool Parse(int argc, char** argv, Options& options) {
    // Flags and values are read in pairs. A last flag without a value is not visited here and is
    // caught by the count below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        const std::string_view value = argv[i + 1];
        if (flag == "--examples") {
            options.examples = value;
        } else if (flag == "--server-map") {
            options.serverMap = value;
        } else if (flag == "--seconds") {
            // The value is refused unless all of it is a whole number above 0 that fits an int:
            // "10.5" stops at the point.
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), options.seconds);
            if (error != std::errc() || end != value.data() + value.size() || options.seconds <= 0)
                return false;
        } else {
            return false;
        }
    }
    // The program name plus pairs gives an odd argc: 3 for one flag, while 2 means a flag without
    // its value.
    return argc % 2 == 1 && !options.serverMap.empty() && std::filesystem::is_directory(options.examples);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: roomdesign-server --server-map FILE [--examples DIR] [--seconds N]\n");
        return 2;
    }
    // Blocked before the server's threads start, so that only sigtimedwait below takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Threads inherit the mask of the thread that starts them, so this has to stay ahead of the
    // server.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    testing_support::StandInServer server;
    server.ServeFolder("/files/", options.examples);
    server.ServeCameraSetting(options.examples / "rooms" / "camerasetting.json");
    server.ServeDescriptions(options.examples / "catalogue" / "descriptions");
    server.ServeCatalogue(options.examples / "catalogue");
    server.ServeDesignPhoto();
    const std::string address = server.Address();
    // The port is known once the server exists, so the map is built from its address. The path
    // under File has to agree with the prefix given to ServeFolder.
    const nlohmann::ordered_json map = {{"Tarnwell", address + "/command"},
                                        {"Olvey", address + "/upload"},
                                        {"Velmo", address + "/velmor"},
                                        {"File", address + "/files/"},
                                        {"Durrak", address},
                                        {"Key", "example-record-key"}};
    // Placed beside the target, so the rename stays within one file system.
    const std::filesystem::path partial = options.serverMap.string() + ".part";
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before the rename.
    std::ofstream(partial) << map.dump(2) << '\n';
    std::filesystem::rename(partial, options.serverMap); // readers never see half a map
    std::printf("stand-in server on %s serving %s\n", address.c_str(), options.examples.string().c_str());
    // Output to a pipe is buffered; without the flush, a program waiting for this line would not
    // see it during the long wait below.
    std::fflush(stdout);

    const timespec limit{options.seconds, 0};
    // Returns on either signal or when the limit has passed. The result is not looked at, as both
    // end the same way.
    sigtimedwait(&stop, nullptr, &limit);
    std::printf("stand-in server stopped after %zu file requests\n", server.Fetched().size());
    return 0;
}
