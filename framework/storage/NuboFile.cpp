/*
 * Wraps the stream-based container cipher for use on byte arrays and text, and adds the file and
 * folder helpers. Bytes pass through two small stream buffers into DESFileClass; the text forms
 * put Base64 around the same container. The Checked text calls let exceptions through, while their
 * plain counterparts catch them and return the input, so a caller of the latter cannot tell
 * failure from success. Whole-file writes go through AtomicFile, and downloads are handed to
 * LoadFileWWW on the main thread.
 */
#include "framework/storage/NuboFile.h"

#include "engine/core/Debug.h"
#include "framework/storage/AtomicFile.h"
#include "framework/storage/DESFileClass.h"
#include "framework/threading/NuboThread.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <mutex>
#include <openssl/evp.h>
#include <ostream>
#include <regex>
#include <streambuf>

namespace fs = std::filesystem;

namespace Nubo {

namespace {

// Reads a byte span in place, without copying it into a stream buffer.
class SpanReadBuf : public std::streambuf {
  public:
    explicit SpanReadBuf(std::span<const std::uint8_t> bytes) {
        // The get area is only read from.
        char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
        // The whole span is the get area from the start, so reading past its end gives end of file
        // through the base class's underflow. The span must outlive the buffer.
        setg(begin, begin, begin + bytes.size());
    }
};

// Appends what a stream writes to a caller's vector. It sets up no put area, so single characters
// arrive through overflow and blocks through xsputn.
class VectorWriteBuf : public std::streambuf {
  public:
    explicit VectorWriteBuf(std::vector<std::uint8_t>& out) : out(out) {}

  protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        out.insert(out.end(), s, s + n);
        return n;
    }
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            out.push_back(static_cast<std::uint8_t>(c));
        }
        // not_eof turns an end-of-file argument into some other value, since returning eof would
        // report a failed write.
        return traits_type::not_eof(c);
    }

  private:
    std::vector<std::uint8_t>& out;
};

// Runs a container operation from a byte span into a new byte array.
std::vector<std::uint8_t> inMemory(std::span<const std::uint8_t> input,
                                   const std::function<void(std::istream&, std::ostream&)>& operation) {
    // The buffers are declared before the streams that point at them, and all of them live until
    // the operation returns. An exception from the operation passes through and the partial result
    // is dropped.
    SpanReadBuf inBuf(input);
    std::istream in(&inBuf);
    std::vector<std::uint8_t> result;
    VectorWriteBuf outBuf(result);
    std::ostream out(&outBuf);
    operation(in, out);
    return result;
}

std::vector<std::uint8_t> encryptInMemory(std::span<const std::uint8_t> input, std::string_view key) {
    return inMemory(input, [&](std::istream& in, std::ostream& out) {
        // Encrypt is told the input length separately, as the stream alone does not carry it.
        DESFileClass::Encrypt(in, input.size(), out, key);
    });
}

std::vector<std::uint8_t> decryptInMemory(std::span<const std::uint8_t> input, std::string_view key) {
    return inMemory(input, [&](std::istream& in, std::ostream& out) { DESFileClass::Decrypt(in, out, key); });
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    // Every started group of 3 bytes gives 4 characters, and the extra one is room for the NUL
    // that EVP_EncodeBlock appends. For 5 bytes: 4 * ((5 + 2) / 3) + 1 = 9, cut to the returned
    // length of 8 below.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Standard alphabet with "=" padding, nothing else; none for any other text.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) {
        return std::nullopt;
    }
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    // An "=" may stand only in the padding. "QUI=" has its first at 3, not below 4 - 1, and
    // passes; "Q=I=" has one at 1 and is refused. Without any "=", find returns npos, which is
    // never smaller.
    if (text.find('=') < text.size() - padding) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    const int length = EVP_DecodeBlock(bytes.data(), bytesOf(text).data(), static_cast<int>(text.size()));
    if (length < 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are taken off here: "QUI="
    // gives length 3, less 1 padding, which leaves the 2 bytes of "AB".
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

} // namespace

std::vector<std::uint8_t> NuboFile::EncryptDES(std::span<const std::uint8_t> bytes, std::string_view key) {
    try {
        return encryptInMemory(bytes, key);
    } catch (const std::exception&) {
        return {bytes.begin(), bytes.end()};
    }
}

std::vector<std::uint8_t> NuboFile::DecryptDES(std::span<const std::uint8_t> bytes, std::string_view key) {
    try {
        return decryptInMemory(bytes, key);
    } catch (const std::exception&) {
        return {bytes.begin(), bytes.end()};
    }
}

std::string NuboFile::EncryptDES(std::string_view text, std::string_view key) {
    try {
        return EncryptDESChecked(text, key);
    } catch (const std::exception&) {
        return std::string(text);
    }
}

std::string NuboFile::EncryptDESChecked(std::string_view text, std::string_view key) {
    return base64Encode(encryptInMemory(bytesOf(text), key));
}

std::string NuboFile::DecryptDES(std::string_view text, std::string_view key) {
    try {
        return DecryptDESChecked(text, key);
    } catch (const std::exception&) {
        return std::string(text);
    }
}

std::string NuboFile::DecryptDESChecked(std::string_view text, std::string_view key) {
    const auto container = base64Decode(text);
    if (!container) {
        throw std::runtime_error("not the Base64 text of a container");
    }
    // A container that fails to decrypt throws from here, so no partly decrypted text reaches the
    // caller.
    const std::vector<std::uint8_t> data = decryptInMemory(*container, key);
    return {data.begin(), data.end()};
}

int NuboFile::WriteFileContent(const std::string& path, std::optional<std::span<const std::uint8_t>> bytes) {
    engine::Debug::Log("~~~~~~~~~~~~WriteFileContent~~~~~~~~~~~~");
    // No span at all is refused, but an empty span is valid and writes an empty file.
    if (!bytes) {
        return -1;
    }
    try {
        const std::string folder = GetPath(path);
        // A bare file name such as "a.bin" has no parent path, and there is then no folder to
        // create.
        if (!folder.empty()) {
            fs::create_directories(folder);
        }
        AtomicFile::Replace(path,
                            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    } catch (const std::exception& e) {
        engine::Debug::LogError("write file " + path + " error:" + e.what());
        return -2;
    }
    engine::Debug::Log("~~~~~~~~~~~~WriteFileContent Over~~~~~~~~~~~~");
    return 0;
}

std::optional<std::vector<std::uint8_t>> NuboFile::ReadFileContent(const std::string& path) {
    if (!isFileExists(path)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<std::uint8_t> bytes(fs::file_size(path));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The size is taken separately from the read, so a file that shrank in between shows up as a
    // short count and raises instead of returning zero-filled bytes.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        throw std::runtime_error("cannot read " + path);
    }
    return bytes;
}

std::int32_t NuboFile::GetTempIndex() {
    static std::mutex lockObj;
    static std::int32_t encryptIndex = 0;
    std::lock_guard lock(lockObj);
    // The increment comes first, so 1000 becomes 1001 and wraps to 0; the lock makes the step and
    // the returned number one unit across threads.
    if (++encryptIndex > 1000) encryptIndex = 0;
    return encryptIndex;
}

void NuboFile::CleanEncryptTempFiles() {
    if (encryptLocalPath.empty()) return;
    // regex_match must cover the whole name: "tmp12" and "tmp12.bin" match, "tmp12.bin.old" and
    // "mytmp12" do not.
    static const std::regex leftover(R"(tmp[0-9]+(\.bin)?)");
    std::error_code error;
    // The error_code forms keep a missing folder or a failed step from throwing; either one ends
    // the loop.
    for (fs::directory_iterator entry(encryptLocalPath, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        const std::string name = entry->path().filename().string();
        if (!entry->is_regular_file(ignored) || !std::regex_match(name, leftover)) continue;
        // remove also returns false when the file is already gone, but without an error, so only
        // real failures are logged.
        if (std::error_code failed; !fs::remove(entry->path(), failed) && failed)
            engine::Debug::LogWarning("the cipher leftover " + entry->path().string() +
                                      " cannot be deleted: " + failed.message());
    }
}

bool NuboFile::isFileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

int NuboFile::MkDirs(const std::string& path) {
    fs::create_directories(path);
    return 0;
}

int NuboFile::RmDirs(const std::string& path) {
    fs::remove_all(path);
    return 0;
}

std::string NuboFile::GetPath(const std::string& path) {
    return fs::path(path).parent_path().string();
}

int NuboFile::MergeFolder(const std::string& source, const std::string& target) {
    fs::create_directories(target);
    if (!fs::is_directory(source)) {
        engine::Debug::Log("~~~~~~~~~~ MergeFolder ~~~~~~~~" + source + " doesn't Exists !!");
        return -1;
    }
    // Subfolders are collected and merged after this folder's files, so the directory iterator is
    // closed before the recursion and a deep tree does not hold one open per level.
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        // A linked folder could lead back into the source; only real folders are descended.
        if (entry.is_directory() && !entry.is_symlink()) {
            folders.push_back(entry.path());
        } else if (entry.is_regular_file()) {
            // is_regular_file follows links, so a linked file is copied by its content, while a
            // linked folder matches neither branch and is skipped.
            const fs::path targetFile = fs::path(target) / entry.path().filename();
            fs::copy_file(entry.path(), targetFile, fs::copy_options::overwrite_existing);
            engine::Debug::Log("~~~~~~~~~~ file.CopyTo ~~~~~~~~" + targetFile.string());
        }
    }
    for (const fs::path& folder : folders) {
        MergeFolder(folder.string(), (fs::path(target) / folder.filename()).string());
    }
    return 0;
}

int NuboFile::DownloadFile(std::string address, LoadFileWWW::CallBack completion) {
    NuboThread::DispatchToMainThread([address = std::move(address), completion = std::move(completion)] {
        // The returned pointer can be dropped because the job's own routine keeps it alive until
        // the completion has run.
        LoadFileWWW::Create(address, false, "", completion);
    });
    return 0;
}

} // namespace Nubo
