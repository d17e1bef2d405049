/*
 * Turns a text into the encrypted payload of a request. Encrypt::encrypt gets the key text,
 * ReadPublicKey builds an OpenSSL key from it, Chunks cuts the text, CellEncrypt handles each
 * piece and UrlEncode escapes the finished record. The record holds msgcount and the cells msg0,
 * msg1 and so on, whose numbers keep the order of the chunks. The key text is static and shared by
 * all callers, while the OpenSSL key is built anew in each call. A bad key or a failed chunk gives
 * none, not a partial payload.
 */
#include "framework/net/Encrypt.h"

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "framework/net/Param.h"

#include <memory>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

namespace Nubo {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
using Number = std::unique_ptr<BIGNUM, decltype(&BN_free)>;
using Builder = std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)>;
using Params = std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)>;

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// UTF-16 units of the character that starts at `i`, and its byte length. A byte that starts no
// valid sequence counts as one unit of its own.
std::pair<int, std::size_t> NextCharacter(std::string_view text, std::size_t i) {
    // The lead byte tells the length: 0xE4 >> 4 is 0xE, so three bytes; 0xF0 >> 3 is 0x1E, so
    // four.
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    // Covers a stray byte and a sequence cut off by the end of the text. The length is never 0, so
    // the loop in Chunks always advances.
    if (length == 0 || i + length > text.size()) return {1, 1};
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return {1, 1};
    // Four-byte sequences stand for characters beyond U+FFFF, which take two units in UTF-16.
    return {length == 4 ? 2 : 1, length};
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // Four characters give at most three bytes; the extra 3 cover what the division drops. Ten
    // characters get 10 / 4 * 3 + 3 = 9 bytes.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> context(EVP_ENCODE_CTX_new(),
                                                                            EVP_ENCODE_CTX_free);
    int length = 0, last = 0;
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    EVP_DecodeInit(context.get());
    // The update step returns a negative number on bad input, while the final step must return
    // exactly 1. An empty text passes both and gives empty bytes.
    if (EVP_DecodeUpdate(context.get(), out, &length, Bytes(text), static_cast<int>(text.size())) < 0 ||
        EVP_DecodeFinal(context.get(), out + length, &last) != 1)
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(length + last));
    return bytes;
}

std::string Base64Encode(std::string_view bytes) {
    // The extra byte is for the terminating zero that EVP_EncodeBlock writes. 128 bytes need 130 /
    // 3 * 4 = 172 characters, so 173 are reserved and the resize drops the last.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), Bytes(bytes),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The Base64 text between <name> and </name>; empty when the element is missing.
std::string_view Element(std::string_view xml, std::string_view name) {
    // A plain text search for the first exact tag, without attributes. The result points into the
    // XML, which must outlive it.
    const std::string open = "<" + std::string(name) + ">", close = "</" + std::string(name) + ">";
    const auto begin = xml.find(open);
    if (begin == std::string_view::npos) return {};
    const auto end = xml.find(close, begin + open.size());
    if (end == std::string_view::npos) return {};
    return xml.substr(begin + open.size(), end - begin - open.size());
}

Number ReadNumber(std::string_view xml, std::string_view name) {
    const std::optional<std::string> bytes = Base64Decode(Element(xml, name));
    // Without this test a missing element, which decodes to no bytes, would pass as the number 0.
    if (!bytes || bytes->empty()) return Number(nullptr, BN_free);
    return Number(BN_bin2bn(Bytes(*bytes), static_cast<int>(bytes->size()), nullptr), BN_free);
}

Key ReadPublicKey(std::string_view xml) {
    Key key(nullptr, EVP_PKEY_free);
    const Number modulus = ReadNumber(xml, "Modulus"), exponent = ReadNumber(xml, "Exponent");
    if (!modulus || !exponent) return key;
    // The builder refers to the two numbers until OSSL_PARAM_BLD_to_param has made the parameters,
    // so they must live until then.
    const Builder builder(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    if (!builder || !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()) ||
        !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get()))
        return key;
    const Params params(OSSL_PARAM_BLD_to_param(builder.get()), OSSL_PARAM_free);
    const KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
    // OpenSSL hands over a new key through this raw pointer; the reset makes the smart pointer its
    // owner. On failure the returned key is null.
    EVP_PKEY* made = nullptr;
    if (params && context && EVP_PKEY_fromdata_init(context.get()) == 1 &&
        EVP_PKEY_fromdata(context.get(), &made, EVP_PKEY_PUBLIC_KEY, params.get()) == 1)
        key.reset(made);
    return key;
}

// One chunk's UTF-8 bytes under the key with PKCS#1 v1.5 padding, in Base64.
std::optional<std::string> CellEncrypt(EVP_PKEY* key, std::string_view chunk) {
    // Encryption takes two calls: the first, without an output buffer, asks for the size, and the
    // second writes the block and sets its true length. PKCS#1 v1.5 takes at least 11 bytes of a
    // block, so a 128-byte block has room for 117.
    const KeyContext context(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    std::size_t length = 0;
    if (!context || EVP_PKEY_encrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_encrypt(context.get(), nullptr, &length, Bytes(chunk), chunk.size()) != 1)
        return std::nullopt;
    std::string block(length, '\0');
    if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(block.data()), &length, Bytes(chunk),
                         chunk.size()) != 1)
        return std::nullopt;
    block.resize(length);
    return Base64Encode(block);
}

} // namespace

void Encrypt::SetPublicKey(std::string xmlKey) {
    // Takes effect with the next encrypt call, since no parsed key is kept.
    s_publicKey = std::move(xmlKey);
}

std::vector<std::string> Encrypt::Chunks(std::string_view text) {
    std::vector<std::string> chunks;
    // Starts as if a chunk were full, so that the first character opens one and chunks.back()
    // exists. With 37 units used, a two-unit character makes 39, over 38, and goes into a new
    // chunk.
    int units = RSALENGTH;
    for (std::size_t i = 0; i < text.size();) {
        const auto [characterUnits, length] = NextCharacter(text, i);
        if (units + characterUnits > RSALENGTH) {
            chunks.emplace_back();
            units = 0;
        }
        chunks.back().append(text.substr(i, length));
        units += characterUnits;
        i += length;
    }
    return chunks;
}

std::string Encrypt::UrlEncode(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and index outside the
        // digits. "<" is 0x3C and becomes "%3c".
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += kDigits[byte >> 4];
        encoded += kDigits[byte & 0xF];
    }
    return encoded;
}

std::optional<std::string> Encrypt::encrypt(std::string_view text) {
    // The resource is read when no key text is held; if loading gives none, the next call tries
    // again.
    if (!s_publicKey) s_publicKey = engine::Resources::LoadText("ChannelKey");
    const Key key = ReadPublicKey(s_publicKey.value_or(""));
    if (!key) {
        // The engine log: synchronous sends encrypt on worker threads.
        engine::Debug::LogError(s_publicKey
                                    ? "Encrypt: the channel key is not an RSA public key in the XML form"
                                    : "Encrypt: the channel key (resource \"ChannelKey\") is missing");
        return std::nullopt;
    }
    const std::vector<std::string> chunks = Chunks(text);
    Param param;
    // An empty text gives a record with msgcount 0 and no cells.
    param.AddPara("msgcount", static_cast<int>(chunks.size()));
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const std::optional<std::string> cell = CellEncrypt(key.get(), chunks[i]);
        if (!cell) {
            engine::Debug::LogError("Encrypt: the channel key cannot encrypt a chunk of " +
                                    std::to_string(chunks[i].size()) + " bytes");
            return std::nullopt;
        }
        param.AddPara("msg" + std::to_string(i), *cell);
    }
    // Escaping each byte keeps the "+", "/" and "=" of Base64 intact through form decoding.
    return UrlEncode(param.GetXml());
}

} // namespace Nubo
