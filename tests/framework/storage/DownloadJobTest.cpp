#include "StorageTestSupport.h"
#include "framework/storage/ILoadWWW.h"
#include "framework/storage/NuboFile.h"
#include "tests/framework/threading/ThreadingTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using Nubo::LoadFileWWW;
using Nubo::NuboFile;
using storage_test::bytesOf;

namespace {

class DownloadJobTest : public threading_test::ThreadingTest {
  protected:
    void SetUp() override {
        ThreadingTest::SetUp();
        ASSERT_NE(Nubo::GlobalData::GetOne(), nullptr); // the routine hosts and the poster live under it
    }

    // The stream is a temporary, closed at the end of the statement, so the content is flushed
    // before the path goes to a job. Binary mode keeps container bytes from being altered by
    // line-end translation.
    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (harness.dataFolder() / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

struct Outcome {
    // A count and not a flag, so that a second call of the callback shows up as 2.
    int calls = 0;
    std::string error;
    // Empty optional means no bytes were handed over, which differs from a download of zero bytes.
    std::optional<LoadFileWWW::Bytes> bytes;
};

TEST_F(DownloadJobTest, FileJobHandsOverBytesOrErrorOnceInALaterFrame) {
    const LoadFileWWW::Bytes plain = bytesOf("the plain data");
    const LoadFileWWW::Bytes container = NuboFile::EncryptDES(plain, "right key");
    // The cases below tell decrypted from untouched content by comparing with these two values, so
    // they prove nothing unless the two differ.
    ASSERT_NE(container, plain);
    const std::string plainFile = WriteFile("plain.bin", plain);
    const std::string containerFile = WriteFile("container.bin", container);

    struct Case {
        const char* name;
        std::string address;
        bool encrypted;
        const char* key;
        bool fails;
        LoadFileWWW::Bytes expected;
    };
    // A wrong key is not an error here: the job reports an empty error text and hands over the
    // container as it was read. The missing file's address is the plain one with ".missing"
    // appended, which is why its error is searched for "plain.bin.missing".
    const std::vector<Case> cases{
        {"local file", "file://" + plainFile, false, "", false, plain},
        {"missing file", "file://" + plainFile + ".missing", false, "", true, {}},
        {"container, right key", "file://" + containerFile, true, "right key", false, plain},
        {"container, wrong key", "file://" + containerFile, true, "wrong key", false, container},
        {"container, not decrypted", "file://" + containerFile, false, "", false, container},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        LoadFileWWW::Create(c.address, c.encrypted, c.key,
                            [&](const std::string& error, const std::optional<LoadFileWWW::Bytes>& bytes) {
                                ++outcome.calls;
                                outcome.error = error;
                                outcome.bytes = bytes;
                            });
        // Create may not call back before it returns; no frame has run yet, so the count must
        // still be 0.
        EXPECT_EQ(outcome.calls, 0);
        ASSERT_TRUE(FramesUntil([&] { return outcome.calls > 0; }));
        // Extra frames give a repeated callback the time to happen before the count is checked
        // again.
        harness.Advance(0.2);
        EXPECT_EQ(outcome.calls, 1);
        if (c.fails) {
            EXPECT_NE(outcome.error.find("plain.bin.missing"), std::string::npos) << outcome.error;
            EXPECT_FALSE(outcome.bytes.has_value());
        } else {
            EXPECT_EQ(outcome.error, "");
            // An optional equals a plain value only if it holds one, so this also fails when no
            // bytes came.
            EXPECT_EQ(outcome.bytes, c.expected);
        }
    }
}

TEST(DownloadJobErrorTest, BlankErrorTextCountsAsNone) {
    struct Case {
        std::string error;
        int status;
        std::string statusLine;
        std::string expected;
    };
    // Text made of blanks and tabs gives no error, but text with any content is passed on
    // untrimmed. With an empty error text the status decides: 200 yields nothing, 404 yields the
    // status line.
    const std::vector<Case> cases{
        {"", 200, "HTTP/1.1 200 OK", ""},
        {"   ", 0, "", ""},
        {" \t ", 0, "", ""},
        {" timed out ", 0, "", " timed out "}, // kept as the request gave it
        {"", 404, "HTTP/1.1 404 Not Found", "HTTP/1.1 404 Not Found"},
    };
    for (const Case& c : cases) {
        engine::net::HttpResponse response;
        response.error = c.error;
        response.status = c.status;
        response.statusLine = c.statusLine;
        EXPECT_EQ(Nubo::ILoadWWW::ErrorOf(response), c.expected) << "error \"" << c.error << "\"";
    }
}

TEST_F(DownloadJobTest, RequestJobHandsOverTheFinishedRequest) {
    const std::string file = WriteFile("page.txt", bytesOf("page"));
    int calls = 0;
    std::string body;
    Nubo::LoadWWW::Create("file://" + file, [&](const engine::net::HttpOperation& request) {
        ++calls;
        EXPECT_TRUE(request.done());
        // The body is copied out during the call, so the check after the frames does not depend on
        // the request still existing.
        body = request.response().body;
    });
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    harness.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(body, "page");
}

TEST_F(DownloadJobTest, DownloadFileFromAnyThreadCompletesOnTheMainThread) {
    const std::string file = WriteFile("pack.bin", bytesOf("pack bytes"));
    const std::thread::id mainThread = std::this_thread::get_id();
    std::optional<std::thread::id> completedOn;
    std::optional<LoadFileWWW::Bytes> received;
    int result = -1;
    std::thread caller([&] {
        result = NuboFile::DownloadFile(
            "file://" + file, [&](const std::string& error, const std::optional<LoadFileWWW::Bytes>& bytes) {
                EXPECT_EQ(error, "");
                completedOn = std::this_thread::get_id();
                received = bytes;
            });
    });
    // Joining before the first frame orders the write of result before its check. Completion is
    // then awaited on this thread, which runs the frames.
    caller.join();
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(FramesUntil([&] { return completedOn.has_value(); }));
    EXPECT_EQ(*completedOn, mainThread);
    EXPECT_EQ(received, bytesOf("pack bytes"));
}

} // namespace
