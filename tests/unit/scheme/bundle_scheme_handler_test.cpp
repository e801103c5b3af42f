#include "web/bundle_scheme_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fake_type_registry.h"
#include "tests/support/recording_scheme_task.h"
#include "tests/support/test_files.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test_support::writeFile;
using ::testing::ElementsAre;
using ::testing::Pair;

// A served folder "web" beside a sibling whose name begins with the same letters and a file
// outside both.
class BundleSchemeHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "scheme-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base = pattern;
        root = base / "web";
        writeFile(root / "index.html", "<!doctype html><title>index</title>");
        writeFile(root / "app.js", "export const answer = 42;");
        writeFile(root / "data.json", "{\"cows\": 3}");
        writeFile(root / "logo.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
        writeFile(root / "empty.txt", "");
        writeFile(root / "with space.txt", "blank");
        writeFile(root / "with%20space.txt", "escape kept");
        writeFile(root / "100%.txt", "percent");
        writeFile(root / "50%off.txt", "sale");
        writeFile(root / "caf\xC3\xA9.txt", "accent");
        writeFile(root / "bad%C3%28.txt", "not utf-8 once more");
        writeFile(root / "LICENSE", "no extension");
        writeFile(root / "model.unknownext", "unknown extension");
        writeFile(root / "sub" / "page.html", "<p>page</p>");
        writeFile(base / "web-private" / "secret.txt", "sibling");
        writeFile(base / "outside.txt", "outside");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }

    test_support::RecordingSchemeTask serve(const std::string& url, const fs::path& servedRoot) {
        BundleSchemeHandler handler(servedRoot, types);
        test_support::RecordingSchemeTask task(url);
        handler.start(task);
        return task;
    }

    fs::path base;
    fs::path root;
    test_support::FakeTypeRegistry types;
};

void expectFound(const test_support::RecordingSchemeTask& task, const std::string& body, const std::string& contentType) {
    EXPECT_THAT(task.calls, ElementsAre("response", "data", "finish"));
    EXPECT_EQ(task.response.statusCode, 200);
    EXPECT_EQ(task.response.httpVersion, "HTTP/1.1");
    EXPECT_EQ(task.response.url, task.url);
    EXPECT_THAT(task.response.headers,
                ElementsAre(Pair("Content-Type", contentType), Pair("Content-Length", std::to_string(body.size())),
                            Pair("Cache-Control", "no-cache")));
    EXPECT_EQ(task.body, body);
}

void expectNotFound(const test_support::RecordingSchemeTask& task) {
    EXPECT_THAT(task.calls, ElementsAre("response", "data", "finish"));
    EXPECT_EQ(task.response.statusCode, 404);
    EXPECT_EQ(task.response.httpVersion, "HTTP/1.1");
    EXPECT_EQ(task.response.url, task.url);
    EXPECT_THAT(task.response.headers, ElementsAre(Pair("Content-Type", "text/plain")));
    EXPECT_EQ(task.body, "Not found");
}

TEST_F(BundleSchemeHandlerTest, AnswersEachRequestWithTheFileItsPathNamesOrNotFound) {
    const std::string html = "text/html; charset=utf-8";
    const std::string text = "text/plain; charset=utf-8";
    const std::string index = "<!doctype html><title>index</title>";
    struct Case {
        std::string url;
        std::optional<std::string> body;  // none: not found
        std::string contentType;
    };
    const std::vector<Case> cases = {
        {"kestovar-farm://app/", index, html},
        {"kestovar-farm://app", index, html},
        {"kestovar-farm://app?tab=herd#top", index, html},
        {"kestovar-farm://app/index.html?tab=herd#top", index, html},
        {"kestovar-farm://elsewhere/sub/page.html", "<p>page</p>", html},
        {"kestovar-farm://app/with%20space.txt", "blank", text},
        // a percent sign that was itself escaped is decoded a second time ...
        {"kestovar-farm://app/with%2520space.txt", "blank", text},
        {"kestovar-farm://app/caf%25C3%25A9.txt", "accent", text},
        // ... unless the second decoding fails: a lone "%", or bytes that are not UTF-8
        {"kestovar-farm://app/100%25.txt", "percent", text},
        {"kestovar-farm://app/bad%25C3%2528.txt", "not utf-8 once more", text},
        {"kestovar-farm://app/50%off.txt", "sale", text},
        {"kestovar-farm://app/sub/../index.html", index, html},
        {"kestovar-farm://app/sub/%2E%2E/./data.json", "{\"cows\": 3}", "application/json; charset=utf-8"},
        {"kestovar-farm://app/../web/app.js", "export const answer = 42;", "application/javascript; charset=utf-8"},
        {"kestovar-farm://app/logo.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "image/png"},
        {"kestovar-farm://app/empty.txt", "", text},
        {"kestovar-farm://app/LICENSE", "no extension", "application/octet-stream"},
        {"kestovar-farm://app/model.unknownext", "unknown extension", "application/octet-stream"},
        {"kestovar-farm://app/../outside.txt", std::nullopt, ""},
        {"kestovar-farm://app/../web-private/secret.txt", std::nullopt, ""},
        {"kestovar-farm://app/..%2Fweb-private%2Fsecret.txt", std::nullopt, ""},
        {"kestovar-farm://app/%252E%252E/outside.txt", std::nullopt, ""},
        {"kestovar-farm://app/" + (base / "outside.txt").string(), std::nullopt, ""},
        {"kestovar-farm://app/sub", std::nullopt, ""},
        {"kestovar-farm://app/sub/", std::nullopt, ""},
        {"kestovar-farm://app/missing.html", std::nullopt, ""},
        // a NUL would end the path the file system sees: "index.html" is not what was asked for
        {"kestovar-farm://app/index.html%00.png", std::nullopt, ""},
        {"kestovar-farm://app/index.html%2500.png", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const test_support::RecordingSchemeTask task = serve(c.url, root);
        if (c.body) {
            expectFound(task, *c.body, c.contentType);
        } else {
            expectNotFound(task);
        }
    }
}

TEST_F(BundleSchemeHandlerTest, FailsARequestWithoutURLAsBadURL) {
    BundleSchemeHandler handler(root, types);
    test_support::RecordingSchemeTask task(std::nullopt);
    handler.start(task);
    EXPECT_THAT(task.calls, ElementsAre("fail"));
    EXPECT_EQ(task.failure, platform::SchemeFailure::BadUrl);
}

TEST_F(BundleSchemeHandlerTest, NormalizesTheRootAtConstruction) {
    for (const fs::path& given : {root / "sub" / "..", root / ".", fs::path(root.string() + "/")}) {
        SCOPED_TRACE(given.string());
        EXPECT_EQ(BundleSchemeHandler(given, types).root(), root);
        expectFound(serve("kestovar-farm://app/", given), "<!doctype html><title>index</title>",
                    "text/html; charset=utf-8");
        expectNotFound(serve("kestovar-farm://app/../web-private/secret.txt", given));
    }
}

// A worker takes its content policy from its own script's response: the page's, as index.html
// declares it, or one that allows nothing when the shell cannot read the page's.
TEST_F(BundleSchemeHandlerTest, AWorkerScriptCarriesThePagesContentPolicyAndNoOtherFileDoes) {
    const std::string policy = "default-src 'none'; script-src 'self'; worker-src 'self'";
    writeFile(root / "index.html", R"(<!doctype html><META HTTP-EQUIV="Content-Security-Policy" content=")" + policy +
                                       R"("><meta name="viewport" content="width=device-width">)");
    writeFile(root / "js" / "workers" / "reader.js", "self.onmessage = () => {};");
    writeFile(root / "js" / "page.js", "export {};");
    const auto worker = serve("kestovar-farm://app/js/workers/reader.js", root);
    EXPECT_THAT(worker.response.headers,
                ElementsAre(Pair("Content-Type", "application/javascript; charset=utf-8"), Pair("Content-Length", "26"),
                            Pair("Cache-Control", "no-cache"), Pair("Content-Security-Policy", policy)));
    expectFound(serve("kestovar-farm://app/js/page.js", root), "export {};", "application/javascript; charset=utf-8");
    expectFound(serve("kestovar-farm://app/js/workers/../page.js", root), "export {};",
                "application/javascript; charset=utf-8");

    const std::vector<std::string> unreadable = {"<!doctype html><title>no policy</title>",
                                                 R"(<meta http-equiv="Content-Security-Policy" content="a &amp; b">)",
                                                 R"(<meta http-equiv="Content-Security-Policy"><p content="x">)"};
    for (const std::string& index : unreadable) {
        writeFile(root / "index.html", index);
        EXPECT_THAT(serve("kestovar-farm://app/js/workers/reader.js", root).response.headers.back(),
                    Pair("Content-Security-Policy", "default-src 'none'"))
            << index;
    }
}

TEST_F(BundleSchemeHandlerTest, ServesNothingFromAnEmptyRoot) {
    EXPECT_EQ(BundleSchemeHandler("", types).root(), fs::path());
    expectNotFound(serve("kestovar-farm://app" + (base / "outside.txt").string(), ""));
}

}  // namespace
}  // namespace orvane
