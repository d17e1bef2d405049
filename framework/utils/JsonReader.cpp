/*
 * Measures how deeply a JSON text nests by walking it with a SAX handler that builds no tree, so
 * that JsonReader::Parse can turn it down first. DepthCheck's callbacks return true to go on; open
 * returns false past the limit, which ends the walk and makes WithinDepth return false. A syntax
 * error met on the way ends it too, but only excessive depth is logged.
 */
#include "framework/utils/JsonReader.h"

#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Nubo {

namespace {

// Counts open objects and arrays and stops the (iterative) parser past the limit.
struct DepthCheck : nlohmann::json_sax<nlohmann::json> {
    int depth = 0;
    bool tooDeep = false;

    bool open() {
        // Counted before comparing: level 256 passes and level 257 stops the parse. The flag keeps
        // that verdict, as no further bracket is read.
        tooDeep = ++depth > kMaxNestingDepth;
        return !tooDeep;
    }
    bool close() {
        --depth;
        return true;
    }

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

} // namespace

bool JsonReader::WithinDepth(std::string_view text) {
    DepthCheck check;
    const bool valid = nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, false);
    if (check.tooDeep) {
        engine::Debug::LogError("refused a JSON text of " + std::to_string(text.size()) +
                                " bytes: it nests deeper than " + std::to_string(kMaxNestingDepth) +
                                " levels");
    }
    return valid;
}

} // namespace Nubo
