#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Nubo {

// A container that failed its tag, digest or size check.
class CryptoHelpException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The encrypted container: 16-byte IV, 16-byte salt, then AES-256-CBC (PKCS #7) of
// { n (int64 LE), FC_TAG (uint64 LE), n data bytes, SHA-256 of the data }.
// File and cipher failures are raised as std::runtime_error, check failures as
// CryptoHelpException.
class DESFileClass {
  public:
    static constexpr std::uint64_t FC_TAG = 0x4E55424F46494C45ULL;
    static constexpr std::size_t BUFFER_SIZE = 131072;
    static constexpr std::size_t IV_SIZE = 16;
    static constexpr std::size_t SALT_SIZE = 16;
    static constexpr std::size_t KEY_SIZE = 32;

    static constexpr const char* damagedMessage = "文件被破坏";
    static constexpr const char* sizeMismatchMessage = "文件大小不匹配";

    static void EncryptFile(const std::string& inPath, const std::string& outPath, std::string_view password);
    // The output appears only when every check passes; an earlier file of that name stays
    // otherwise.
    static void DecryptFile(const std::string& inPath, const std::string& outPath, std::string_view password);

    // The stream forms behind the file forms and the in-memory wrappers; Encrypt takes the
    // length of its input up front because the length leads the plain block.
    static void Encrypt(std::istream& in, std::uint64_t length, std::ostream& out, std::string_view password);
    static void Decrypt(std::istream& in, std::ostream& out, std::string_view password);

    static std::vector<std::uint8_t> GenerateRandomBytes(std::size_t count);

    // The AES-256 key for the password and salt: PBKDF1 with SHA-256, 1000 iterations.
    static std::array<std::uint8_t, KEY_SIZE> CreateRijndael(std::string_view password,
                                                             std::span<const std::uint8_t> salt);

    static bool CheckByteArrays(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
};

} // namespace Nubo
