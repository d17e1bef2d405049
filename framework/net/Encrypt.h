#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Nubo {

// The encrypted payload of the command channel: the text in RSA chunks under the channel's public key,
// in a percent-encoded <para> record.
class Encrypt {
  public:
    // UTF-16 units per chunk: at most 114 UTF-8 bytes, within one PKCS#1 v1.5 block of a 1024-bit key.
    static constexpr int RSALENGTH = 38;

    // The key in the XML key-value form (<RSAKeyValue><Modulus>..</Modulus><Exponent>..</Exponent>).
    // Until it is set, the resource "ChannelKey" is the key.
    static void SetPublicKey(std::string xmlKey);

    // The payload; none, with an error log, without a usable key.
    static std::optional<std::string> encrypt(std::string_view text);

    // The text in chunks of RSALENGTH UTF-16 units, the last taking the remainder; a pair of
    // surrogates is never cut apart (that chunk ends one unit early). No chunk for an empty text.
    static std::vector<std::string> Chunks(std::string_view text);
    // Every byte as "%" and two lower-case hex digits.
    static std::string UrlEncode(std::string_view text);

  private:
    static inline std::optional<std::string> s_publicKey;
};

} // namespace Nubo
