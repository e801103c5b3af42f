// Property: whatever URL a request carries, a 200 answer serves only a file whose canonical
// path lies inside the canonical root, or a photo file of the photo folder, and every answer is a
// well-formed 200 or 404. A file of the web folder under the photo route is never served.
// The served tree sits beside a sibling folder whose name begins with the root's name and
// beside files outside both; every file holds distinct bytes, so a body names its file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "tests/support/fake_type_registry.h"
#include "tests/support/recording_scheme_task.h"
#include "store/photo_files.h"
#include "web/bundle_scheme_handler.h"
#include "web/farm_scheme_handler.h"

namespace {

namespace fs = std::filesystem;

struct ServedTree {
    ServedTree() {
        std::string pattern = (fs::temp_directory_path() / "fuzz-scheme-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        base = pattern;
        root = base / "web";
        for (const char* name : {"index.html", "app.js", "data.json", "a b.txt", "100%.txt", "%41.txt",
                                 "caf\xC3\xA9.css", "noextension", "sub/page.html", "sub/deeper/x.json"}) {
            add(root / name, true);
        }
        add(root / "empty.txt", true, "");
        add(root / "farm-photos" / "p_1.jpg", false);  // would stand in for a photo
        for (const char* name : {"p_1.jpg", "p_1.thumb.jpg", "p-2_x.jpg"}) add(photos() / name, false);
        add(photos() / "notes.txt", false);
        for (const char* name : {"web-private/secret.txt", "web-private/index.html", "web.html", "outside.txt"}) {
            add(base / name, false);
        }
        canonicalRoot = fs::canonical(root).string();
        canonicalPhotos = fs::canonical(photos()).string();
    }
    ~ServedTree() {
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }

    void add(const fs::path& path, bool inside, std::optional<std::string> bytes = std::nullopt) {
        const std::string content = bytes ? *bytes : (inside ? "inside:" : "outside:") + path.string();
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        fileByContent[content] = path;
    }

    fs::path photos() const { return base / "Photos"; }

    fs::path base;
    fs::path root;
    std::string canonicalRoot;
    std::string canonicalPhotos;
    std::map<std::string, fs::path> fileByContent;
};

const ServedTree& tree() {
    static const ServedTree served;
    return served;
}

[[noreturn]] void violated(const char* what, const std::string& url) {
    std::fprintf(stderr, "property violated: %s\nurl: %s\n", what, url.c_str());
    std::abort();
}

bool liesInside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

void checkFound(const orvane::test_support::RecordingSchemeTask& task, const std::string& url) {
    const auto served = tree().fileByContent.find(task.body);
    if (served == tree().fileByContent.end()) violated("a 200 served bytes of no file of the tree", url);
    std::error_code error;
    const std::string canonical = fs::canonical(served->second, error).string();
    const bool photo = liesInside(canonical, tree().canonicalPhotos) && orvane::parsePhotoFileName(served->second.filename().string());
    if (error || !(liesInside(canonical, tree().canonicalRoot) || photo)) violated("a 200 served a file outside the root", url);
    if (liesInside(canonical, tree().canonicalRoot + "/farm-photos")) violated("a web folder's file stood in for a photo", url);
    if (task.response.headers.size() != 3 || task.header("Content-Length") != std::to_string(task.body.size()) ||
        task.header("Cache-Control") != "no-cache" || !task.header("Content-Type"))
        violated("a 200 without exactly its three header fields", url);
}

void checkNotFound(const orvane::test_support::RecordingSchemeTask& task, const std::string& url) {
    if (task.response.headers.size() != 1 || task.header("Content-Type") != "text/plain" || task.body != "Not found")
        violated("a malformed 404", url);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const orvane::test_support::FakeTypeRegistry types;
    static orvane::FarmSchemeHandler handler(std::make_shared<orvane::BundleSchemeHandler>(tree().root, types),
                                             tree().photos());
    const std::string url(reinterpret_cast<const char*>(data), size);

    orvane::test_support::RecordingSchemeTask task(url);
    handler.start(task);

    if (task.calls != std::vector<std::string>{"response", "data", "finish"}) violated("calls out of order", url);
    if (task.response.url != url || task.response.httpVersion != "HTTP/1.1") violated("wrong URL or version", url);
    if (task.response.statusCode == 200) {
        checkFound(task, url);
    } else if (task.response.statusCode == 404) {
        checkNotFound(task, url);
    } else {
        violated("a status other than 200 or 404", url);
    }
    return 0;
}
