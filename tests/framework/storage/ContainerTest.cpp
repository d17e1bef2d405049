/*
 * Checks the encrypted container format and the two layers that use it. DESFileClass works on
 * streams and files and throws when something is wrong, while the NuboFile wrappers work on bytes
 * or Base64 text and hand their input back instead. A container starts with a 16-byte IV and a
 * 16-byte salt, followed by encrypted blocks that hold a 16-byte head, the data, a 32-byte digest
 * and padding. The last tests cover the numbering and cleaning of the cipher's temporary files,
 * whose counter and folder are static state shared by the whole run.
 */
#include "StorageTestSupport.h"
#include "framework/storage/DESFileClass.h"
#include "framework/storage/NuboFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using Nubo::CryptoHelpException;
using Nubo::DESFileClass;
using Nubo::NuboFile;
using storage_test::bytesOf;
using storage_test::TempFolderTest;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The second term shifts the pattern, so it does not repeat every 256 bytes: index 0 gives 0 and
// index 256 gives 1. Blocks that were swapped or repeated would therefore show.
Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    // Takes two digits per byte, so "0aff" gives 10 and 255, and an odd last digit is dropped.
    // Adding to i, not subtracting from the size, keeps an empty text from wrapping around.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The known answer made by fixtures/make_container_kat.py with hashlib and the openssl tool.
std::map<std::string, std::string> knownAnswer() {
    // Built from this source file's own path, so the fixture is looked up beside the storage
    // folder and not in the working directory.
    const auto path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "container_kat.txt";
    std::ifstream in(path);
    std::map<std::string, std::string> fields;
    for (std::string line; std::getline(in, line);) {
        // Splits at the first equals sign, so a value may contain more of them, as Base64 padding
        // would.
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            fields[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return fields;
}

// Decrypts in memory and gives the error message; empty when it decrypted.
std::string decryptError(const Bytes& container, const std::string& password) {
    // The prefix separates a failed content check from every other exception, and the tests
    // compare it. The decrypted output is thrown away.
    std::istringstream in(std::string(container.begin(), container.end()));
    std::ostringstream out;
    try {
        DESFileClass::Decrypt(in, out, password);
    } catch (const CryptoHelpException& e) {
        return std::string("check: ") + e.what();
    } catch (const std::exception& e) {
        return std::string("other: ") + e.what();
    }
    return {};
}

TEST(ContainerTest, KeyDerivationAndContainerMatchAnIndependentTool) {
    auto kat = knownAnswer();
    // Has to come first: reading a missing key with [] would add an empty value, and the checks
    // below would compare empties.
    ASSERT_EQ(kat.size(), 5u) << "fixture container_kat.txt missing or incomplete";
    const Bytes salt = fromHex(kat["salt"]);
    const auto key = DESFileClass::CreateRijndael(kat["password"], salt);
    EXPECT_EQ(Bytes(key.begin(), key.end()), fromHex(kat["key"]));

    // Checked on its own because DecryptDES hides the reason for a failure by returning its input.
    EXPECT_EQ(decryptError(fromHex(kat["container"]), kat["password"]), "");
    EXPECT_EQ(NuboFile::DecryptDES(fromHex(kat["container"]), kat["password"]), fromHex(kat["data"]));
}

TEST(ContainerTest, SizeFollowsTheFormulaAndRoundTripsAtBlockAndStepBoundaries) {
    const std::size_t step = DESFileClass::BUFFER_SIZE;
    // The sizes sit on both sides of the 16-byte block and of the buffer step, where padding and
    // the handling of the last piece change.
    for (std::size_t n :
         {std::size_t(0), std::size_t(1), std::size_t(15), std::size_t(16), std::size_t(17), std::size_t(31),
          std::size_t(32), std::size_t(33), step - 1, step, step + 1, 2 * step + 5}) {
        SCOPED_TRACE(n);
        const Bytes data = pattern(n);
        const Bytes container = NuboFile::EncryptDES(data, "pw");
        // The 48 is head plus digest, and padding always adds 1 to 16 bytes. For n = 15, 63 bytes
        // fill 4 blocks, 96 in all; for n = 16, 64 bytes need a fifth block for padding, 112 in
        // all.
        EXPECT_EQ(container.size(), 32 + 16 * ((n + 48) / 16 + 1));
        EXPECT_EQ(NuboFile::DecryptDES(container, "pw"), data);
    }
    EXPECT_EQ(NuboFile::EncryptDES(Bytes{}, "pw").size(), 96u);
}

// Data and password are equal, so only a new IV and salt on each call can make the results differ.
TEST(ContainerTest, EncryptionsOfTheSameDataDiffer) {
    const Bytes data = pattern(40);
    EXPECT_NE(NuboFile::EncryptDES(data, "pw"), NuboFile::EncryptDES(data, "pw"));
}

class ContainerFileTest : public TempFolderTest {};

TEST_F(ContainerFileTest, FileFormRoundTripsAcrossSteps) {
    // One size fills exactly one buffer step and the other spills a single byte into a second.
    for (std::size_t n : {DESFileClass::BUFFER_SIZE, DESFileClass::BUFFER_SIZE + 1}) {
        SCOPED_TRACE(n);
        const Bytes data = pattern(n);
        ASSERT_EQ(NuboFile::WriteFileContent(at("plain"), data), 0);
        DESFileClass::EncryptFile(at("plain"), at("box"), "pw");
        EXPECT_EQ(std::filesystem::file_size(at("box")), 32 + 16 * ((n + 48) / 16 + 1));
        DESFileClass::DecryptFile(at("box"), at("back"), "pw");
        EXPECT_EQ(NuboFile::ReadFileContent(at("back")), data);
    }
}

TEST_F(ContainerFileTest, AFailedDecryptionLeavesNoOutputAndKeepsTheEarlierFile) {
    ASSERT_EQ(NuboFile::WriteFileContent(at("plain"), pattern(1000)), 0);
    DESFileClass::EncryptFile(at("plain"), at("box"), "pw");
    ASSERT_EQ(NuboFile::WriteFileContent(at("out"), bytesOf("earlier")), 0);

    // The output is built under a ".part" name, so a failure must leave neither that file nor a
    // changed target.
    EXPECT_THROW(DESFileClass::DecryptFile(at("box"), at("out"), "wrong"), CryptoHelpException);
    EXPECT_EQ(NuboFile::ReadFileContent(at("out")), bytesOf("earlier"));
    EXPECT_FALSE(std::filesystem::exists(at("out.part")));
    EXPECT_THROW(DESFileClass::DecryptFile(at("missing"), at("out"), "pw"), std::runtime_error);
}

TEST(ContainerTest, DamageAndWrongPasswordsAreRejected) {
    // 100 data bytes: plain block = 16 head + 100 data + 32 digest = 148 bytes, 10 cipher blocks.
    const Bytes good = NuboFile::EncryptDES(pattern(100), "pw");
    // The 148 plain bytes are padded to 160.
    ASSERT_EQ(good.size(), 32u + 160u);
    const std::string damaged = std::string("check: ") + DESFileClass::damagedMessage;
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        std::string password;
        // Compared as a prefix only, so "other" accepts any message of that kind.
        std::string error;
    };
    // A flipped IV bit flips the same bit in the first plain block, so bytes 0 to 7 reach the
    // stored length and byte 8 the tag. The low length byte is 0x64 for 100, and the XOR turns it
    // into 101. Offset 128 after the header lies in the digest, which covers plain bytes 116 to
    // 147. A changed salt yields another key.
    const Case cases[] = {
        {"wrong password", [](Bytes&) {}, "pW", damaged},
        {"tag (through the IV)", [](Bytes& b) { b[8] ^= 0x01; }, "pw", damaged},
        {"length far beyond the data", [](Bytes& b) { b[7] ^= 0x40; }, "pw", damaged},
        {"length one byte more", [](Bytes& b) { b[0] ^= 0x64 ^ 0x65; }, "pw", damaged},
        {"data", [](Bytes& b) { b[32 + 48] ^= 0x80; }, "pw", damaged},
        {"digest", [](Bytes& b) { b[32 + 128] ^= 0x01; }, "pw", damaged},
        {"salt", [](Bytes& b) { b[16] ^= 0x01; }, "pw", damaged},
        {"cut inside its header", [](Bytes& b) { b.erase(b.begin() + 20, b.end()); }, "pw",
         "other: container shorter than its header"},
        {"cut inside a block", [](Bytes& b) { b.erase(b.end() - 5, b.end()); }, "pw", "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes container = good;
        c.damage(container);
        EXPECT_EQ(decryptError(container, c.password).substr(0, c.error.size()), c.error);
    }
    // The control case: the untouched container still decrypts, so the errors above come from the
    // damage.
    EXPECT_EQ(decryptError(good, "pw"), "");
}

TEST(ContainerTest, WrappersGiveTheirInputBackOnFailure) {
    const Bytes plain = bytesOf("plain data, not a container, long enough to have whole blocks in it!!");
    EXPECT_EQ(NuboFile::DecryptDES(plain, "pw"), plain);
    EXPECT_EQ(NuboFile::DecryptDES(Bytes{}, "pw"), Bytes{});
    const Bytes container = NuboFile::EncryptDES(plain, "pw");
    EXPECT_EQ(NuboFile::DecryptDES(container, "wrong"), container);

    // The texts fail at different stages: "QUJD" is valid Base64 but decodes to just 3 bytes, too
    // few for a header, while "QUJD=A==" has padding in the middle.
    for (const std::string text : {"LocalFileGetState:True;", "not base64!", "QUJD", "QUJD=A==", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(NuboFile::DecryptDES(text, "pw"), text);
    }
    // A container under another password gives back its Base64 text, never its bytes.
    const std::string sealed = NuboFile::EncryptDES(std::string_view("LocalFileGetState:True;"), "pw");
    EXPECT_EQ(NuboFile::DecryptDES(sealed, "wrong"), sealed);
}

TEST(ContainerTest, TextFormIsBase64OfTheContainer) {
    for (const std::string text : {"", "LocalFileGetState:True;", "中文 [键]:值;"}) {
        SCOPED_TRACE(text);
        const std::string sealed = NuboFile::EncryptDES(text, "QT_MORSE");
        // Cuts off the padding, so that the rest can be checked against the Base64 alphabet alone.
        const std::string body = sealed.substr(0, sealed.find_last_not_of('=') + 1);
        EXPECT_EQ(body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
                  std::string::npos);
        EXPECT_LE(sealed.size() - body.size(), 2u);
        // Base64 turns every started group of 3 bytes into 4 characters. The 23-byte text makes a
        // container of 112 bytes, so 38 groups and 152 characters. The size counts UTF-8 bytes,
        // not characters.
        EXPECT_EQ(sealed.size(), 4 * ((32 + 16 * ((text.size() + 48) / 16 + 1) + 2) / 3));
        EXPECT_EQ(NuboFile::DecryptDES(sealed, "QT_MORSE"), text);
    }
}

TEST(ContainerTest, TempIndexRunsOneToThousandThenZero) {
    // The counter is shared by the whole run: its steps are checked from wherever it stands.
    std::int32_t previous = NuboFile::GetTempIndex();
    // A full cycle has 1001 values, so 1002 calls pass the step from 1000 to 0 wherever the
    // counter started.
    for (int call = 0; call < 1002; ++call) {
        const std::int32_t next = NuboFile::GetTempIndex();
        EXPECT_EQ(next, (previous + 1) % 1001) << previous;
        previous = next;
    }
}

TEST_F(TempFolderTest, CleaningRemovesOnlyTheCiphersLeftoversInTheirFolder) {
    // The folder is static, so it is put back right after the cleaning for the tests that follow.
    const std::string saved = NuboFile::encryptLocalPath;
    NuboFile::encryptLocalPath = at("encrypt");
    // Only "tmp" plus digits, with or without ".bin", counts as a leftover. The other names each
    // break that rule in one way, and "tmp4" fits it but lies outside the folder.
    for (const char* name : {"encrypt/tmp3", "encrypt/tmp3.bin", "encrypt/tmp1000", "encrypt/notes.tmp",
                             "encrypt/tmpfile", "encrypt/mytmp1", "encrypt/tmp2.bin.old", "tmp4"})
        NuboFile::WriteFileContent(at(name), bytesOf("x"));
    // The name fits the rule, but a folder has to be left alone.
    std::filesystem::create_directories(at("encrypt/tmp5"));

    NuboFile::CleanEncryptTempFiles();
    NuboFile::encryptLocalPath = saved;

    for (const char* gone : {"encrypt/tmp3", "encrypt/tmp3.bin", "encrypt/tmp1000"})
        EXPECT_FALSE(std::filesystem::exists(at(gone))) << gone;
    for (const char* kept : {"encrypt/notes.tmp", "encrypt/tmpfile", "encrypt/mytmp1", "encrypt/tmp2.bin.old",
                             "tmp4", "encrypt/tmp5"})
        EXPECT_TRUE(std::filesystem::exists(at(kept))) << kept;
}

// A folder that cannot be listed must not raise an error.
TEST(ContainerTest, CleaningWithoutAFolderDoesNothing) {
    const std::string saved = NuboFile::encryptLocalPath;
    for (const char* folder : {"", "/no/such/folder"}) {
        NuboFile::encryptLocalPath = folder;
        EXPECT_NO_THROW(NuboFile::CleanEncryptTempFiles()) << folder;
    }
    NuboFile::encryptLocalPath = saved;
}

} // namespace
