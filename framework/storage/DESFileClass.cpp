/*
 * Turns a plain stream into a password-protected container and back, holding about one buffer of
 * data at a time. Encrypt derives a key from the password and a fresh salt, then pushes head, data
 * and digest through one CipherWriter, so they form a single CBC chain. Decrypt pulls the same
 * parts in the same order from a CipherReader and hashes the data again to compare it with the
 * stored digest. The file forms wrap these two in AtomicFile::Replace, which turns an exception at
 * any point into an unchanged target file.
 */
#include "framework/storage/DESFileClass.h"

#include "framework/storage/AtomicFile.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <ostream>

namespace Nubo {

namespace {

// The head is two 8-byte numbers, the data length and then the tag. The AES block is 16 bytes
// whatever the key size.
constexpr std::size_t HEAD_SIZE = 16;
constexpr std::size_t DIGEST_SIZE = 32;
constexpr std::size_t BLOCK_SIZE = 16;

using Key = std::array<std::uint8_t, DESFileClass::KEY_SIZE>;
using CipherPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using DigestPtr = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Reports the oldest entry of OpenSSL's error queue for this thread, then empties the queue so
// that a later failure cannot show a stale reason.
[[noreturn]] void throwCipherError(const std::string& what) {
    char reason[256] = "unknown reason";
    if (const unsigned long code = ERR_get_error()) {
        ERR_error_string_n(code, reason, sizeof reason);
    }
    ERR_clear_error();
    throw std::runtime_error(what + ": " + reason);
}

char* asChars(std::uint8_t* p) {
    return reinterpret_cast<char*>(p);
}
const char* asChars(const std::uint8_t* p) {
    return reinterpret_cast<const char*>(p);
}

// Shifts make the byte order independent of the machine: 0x0102 is stored as 02 01 followed by six
// zero bytes.
void putLE64(std::uint8_t* out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint64_t getLE64(const std::uint8_t* in) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        // The cast comes before the shift because a byte is promoted to int, which is too narrow
        // for shifts of 32 and more.
        value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    }
    return value;
}

// The context copies the key and IV, so both may be temporaries that end after this call. The IV
// must hold 16 bytes, since OpenSSL takes only a pointer and reads a full block.
CipherPtr makeCipher(bool encrypt, const Key& key, std::span<const std::uint8_t> iv) {
    CipherPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                                  encrypt ? 1 : 0) != 1) {
        throwCipherError("cannot set up the cipher");
    }
    return ctx;
}

// Good for one digest: finish closes the context, and no update may follow it.
class Sha256 {
  public:
    Sha256() : ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
            throwCipherError("cannot set up the digest");
        }
    }
    void update(const std::uint8_t* data, std::size_t size) {
        if (EVP_DigestUpdate(ctx.get(), data, size) != 1) {
            throwCipherError("digest failed");
        }
    }
    std::array<std::uint8_t, DIGEST_SIZE> finish() {
        std::array<std::uint8_t, DIGEST_SIZE> digest{};
        if (EVP_DigestFinal_ex(ctx.get(), digest.data(), nullptr) != 1) {
            throwCipherError("digest failed");
        }
        return digest;
    }

  private:
    DigestPtr ctx;
};

// Encrypts what it is given and passes on each finished block; a partial block waits in the
// context for the next write. finish must come last and once, because it adds the padding without
// which the final block could not be decrypted.
class CipherWriter {
  public:
    CipherWriter(std::ostream& out, const Key& key, std::span<const std::uint8_t> iv)
        : out(out), ctx(makeCipher(true, key, iv)), buffer(DESFileClass::BUFFER_SIZE + BLOCK_SIZE) {}

    void write(const std::uint8_t* data, std::size_t size) {
        int produced = 0;
        if (EVP_CipherUpdate(ctx.get(), buffer.data(), &produced, data, static_cast<int>(size)) != 1) {
            throwCipherError("encryption failed");
        }
        emit(produced);
    }
    void finish() {
        int produced = 0;
        if (EVP_CipherFinal_ex(ctx.get(), buffer.data(), &produced) != 1) {
            throwCipherError("encryption failed");
        }
        emit(produced);
    }

  private:
    void emit(int produced) {
        if (!out.write(asChars(buffer.data()), produced)) {
            throw std::runtime_error("cannot write the container");
        }
    }

    std::ostream& out;
    CipherPtr ctx;
    // One call can yield its input plus bytes held from the call before, hence the extra block. A
    // single write may therefore pass at most BUFFER_SIZE bytes.
    std::vector<std::uint8_t> buffer;
};

// Plain bytes out of a ciphertext stream. The final block (padding) is decrypted only when
// a read reaches it, so the tag is checked before any padding error can show.
class CipherReader {
  public:
    CipherReader(std::istream& in, const Key& key, std::span<const std::uint8_t> iv)
        : in(in), ctx(makeCipher(false, key, iv)), cipherText(DESFileClass::BUFFER_SIZE),
          plain(DESFileClass::BUFFER_SIZE + BLOCK_SIZE) {}

    // Fewer than size bytes only at the end of the plain block.
    std::size_t read(std::uint8_t* out, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            // fill can succeed with no plain bytes, for the cipher holds back the latest block in
            // case it is the padding. The loop then simply calls it again; only false means the
            // end.
            if (position == available && !fill()) {
                break;
            }
            const std::size_t step = std::min(size - done, available - position);
            std::copy_n(plain.data() + position, step, out + done);
            position += step;
            done += step;
        }
        return done;
    }

  private:
    bool fill() {
        if (finished) {
            return false;
        }
        in.read(asChars(cipherText.data()), static_cast<std::streamsize>(cipherText.size()));
        const auto got = static_cast<int>(in.gcount());
        // A short read at the end of the file sets failbit as well, so only badbit counts as an
        // error here.
        if (in.bad()) {
            throw std::runtime_error("cannot read the container");
        }
        int produced = 0;
        if (got > 0) {
            if (EVP_CipherUpdate(ctx.get(), plain.data(), &produced, cipherText.data(), got) != 1) {
                throwCipherError("decryption failed");
            }
        } else {
            // Set before the final call so that later reads return nothing instead of finalising
            // the context twice.
            finished = true;
            if (EVP_CipherFinal_ex(ctx.get(), plain.data(), &produced) != 1) {
                throwCipherError("decryption failed");
            }
        }
        position = 0;
        available = static_cast<std::size_t>(produced);
        return true;
    }

    std::istream& in;
    CipherPtr ctx;
    std::vector<std::uint8_t> cipherText;
    std::vector<std::uint8_t> plain;
    std::size_t position = 0;
    std::size_t available = 0;
    bool finished = false;
};

std::ifstream openInput(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    return in;
}

} // namespace

void DESFileClass::EncryptFile(const std::string& inPath, const std::string& outPath,
                               std::string_view password) {
    // The input is opened before Replace starts, so a missing input creates no temporary. If the
    // file grows after its size is taken, the extra bytes are left out; if it shrinks, Encrypt
    // throws and the target stays as it was.
    std::ifstream in = openInput(inPath);
    const std::uint64_t length = std::filesystem::file_size(inPath);
    AtomicFile::Replace(outPath, [&](std::ostream& out) { Encrypt(in, length, out, password); });
}

void DESFileClass::DecryptFile(const std::string& inPath, const std::string& outPath,
                               std::string_view password) {
    std::ifstream in = openInput(inPath);
    AtomicFile::Replace(outPath, [&](std::ostream& out) { Decrypt(in, out, password); });
}

// For 5 data bytes the plain block is 16 + 5 + 32 = 53 bytes, padded to 64; with IV and salt the
// container takes 96. Empty input also gives 96, because its 48 bytes are already whole blocks and
// padding then adds a full one.
void DESFileClass::Encrypt(std::istream& in, std::uint64_t length, std::ostream& out,
                           std::string_view password) {
    // Decrypt reads the length back as a signed number, so a larger one would turn negative there.
    if (length > static_cast<std::uint64_t>(INT64_MAX)) {
        throw std::runtime_error("input too large");
    }
    const std::vector<std::uint8_t> iv = GenerateRandomBytes(IV_SIZE);
    const std::vector<std::uint8_t> salt = GenerateRandomBytes(SALT_SIZE);
    const Key key = CreateRijndael(password, salt);
    // These writes are not tested here: a failed stream stays failed, and the first cipher.write
    // that emits a block reports it.
    out.write(asChars(iv.data()), IV_SIZE);
    out.write(asChars(salt.data()), SALT_SIZE);

    CipherWriter cipher(out, key, iv);
    std::uint8_t head[HEAD_SIZE];
    putLE64(head, length);
    putLE64(head + 8, FC_TAG);
    cipher.write(head, HEAD_SIZE);

    Sha256 sha;
    std::vector<std::uint8_t> buffer(BUFFER_SIZE);
    std::uint64_t copied = 0;
    while (copied < length) {
        const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(BUFFER_SIZE, length - copied));
        in.read(asChars(buffer.data()), want);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) {
            throw std::runtime_error("input ended before its length");
        }
        // The digest covers the plain data only, without the head, and Decrypt must hash exactly
        // the same bytes.
        sha.update(buffer.data(), got);
        cipher.write(buffer.data(), got);
        copied += got;
    }
    const auto digest = sha.finish();
    cipher.write(digest.data(), digest.size());
    cipher.finish();
}

// Data goes to out before the digest can be compared, so a caller of the stream form has to
// discard what it received when this throws. DecryptFile gets that from AtomicFile.
void DESFileClass::Decrypt(std::istream& in, std::ostream& out, std::string_view password) {
    std::uint8_t ivAndSalt[IV_SIZE + SALT_SIZE];
    in.read(asChars(ivAndSalt), sizeof ivAndSalt);
    if (in.gcount() != static_cast<std::streamsize>(sizeof ivAndSalt)) {
        throw std::runtime_error("container shorter than its header");
    }
    const std::span<const std::uint8_t> iv(ivAndSalt, IV_SIZE);
    const std::span<const std::uint8_t> salt(ivAndSalt + IV_SIZE, SALT_SIZE);
    CipherReader cipher(in, CreateRijndael(password, salt), iv);

    std::uint8_t head[HEAD_SIZE];
    if (cipher.read(head, HEAD_SIZE) != HEAD_SIZE) {
        throw std::runtime_error("container shorter than its header");
    }
    const auto length = static_cast<std::int64_t>(getLE64(head));
    // A wrong password normally shows up here, since the head then decrypts to unrelated bytes,
    // and no output has been written yet.
    if (getLE64(head + 8) != FC_TAG) {
        throw CryptoHelpException(damagedMessage);
    }

    // Stops at the end of the stream, so a forged length cannot keep the loop spinning.
    Sha256 sha;
    std::vector<std::uint8_t> buffer(BUFFER_SIZE);
    std::int64_t count = 0;
    while (count < length) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(BUFFER_SIZE, length - count));
        const std::size_t got = cipher.read(buffer.data(), want);
        sha.update(buffer.data(), got);
        if (!out.write(asChars(buffer.data()), static_cast<std::streamsize>(got))) {
            throw std::runtime_error("cannot write the output");
        }
        count += static_cast<std::int64_t>(got);
        if (got < want) {
            break;
        }
    }
    // Flushing first lets a full disk surface as a write error rather than being found after the
    // checks have passed.
    if (!out.flush()) {
        throw std::runtime_error("cannot write the output");
    }
    const auto digest = sha.finish();
    std::uint8_t stored[DIGEST_SIZE];
    if (cipher.read(stored, DIGEST_SIZE) != DIGEST_SIZE || !CheckByteArrays(stored, digest)) {
        throw CryptoHelpException(damagedMessage);
    }
    // A stream that ends early has no digest left to read and has already failed above. What
    // remains for this check is a negative length, for which the loop never ran and count is still
    // 0.
    if (count != length) {
        throw CryptoHelpException(sizeMismatchMessage);
    }
}

std::vector<std::uint8_t> DESFileClass::GenerateRandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    // RAND_bytes takes an int, so a larger count is refused before the cast could change it.
    if (count > static_cast<std::size_t>(INT_MAX) || RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throwCipherError("no random bytes");
    }
    return bytes;
}

// The loop starts at 2 because hashing password and salt together is the first iteration; 999
// rounds over the 32-byte result follow. Changing the count or the order of password and salt
// makes existing containers unreadable.
std::array<std::uint8_t, DESFileClass::KEY_SIZE>
DESFileClass::CreateRijndael(std::string_view password, std::span<const std::uint8_t> salt) {
    constexpr int iterations = 1000;
    std::vector<std::uint8_t> first(password.begin(), password.end());
    first.insert(first.end(), salt.begin(), salt.end());
    Key key{};
    if (EVP_Digest(first.data(), first.size(), key.data(), nullptr, EVP_sha256(), nullptr) != 1) {
        throwCipherError("key derivation failed");
    }
    for (int k = 2; k <= iterations; ++k) {
        // Input and output may share the array, as the digest is written only after all input has
        // been consumed.
        if (EVP_Digest(key.data(), key.size(), key.data(), nullptr, EVP_sha256(), nullptr) != 1) {
            throwCipherError("key derivation failed");
        }
    }
    return key;
}

// Spans of different length compare as unequal.
bool DESFileClass::CheckByteArrays(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return std::ranges::equal(a, b);
}

} // namespace Nubo
