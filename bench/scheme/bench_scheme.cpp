// Serving a file through BundleSchemeHandler against the floor: reading the same file whole
// into memory in the same process. Prints "ratio NAME VALUE goal GOAL" lines.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "web/bundle_scheme_handler.h"

#ifdef ORVANE_BENCH_GIO_TYPES
#include "platform/gtk/gio_type_registry.h"
using Types = orvane::gtk::GioTypeRegistry;
#else
#include "tests/support/fake_type_registry.h"
using Types = orvane::test_support::FakeTypeRegistry;
#endif

namespace {

namespace fs = std::filesystem;

constexpr double kGoal = 1.20;
constexpr size_t kLargeSize = 5 * 1024 * 1024;

// A task that keeps only what a backend must keep: the body, handed over.
struct SinkTask final : orvane::platform::SchemeTask {
    explicit SinkTask(const std::string& url) : url(url) {}
    std::optional<std::string> requestURL() const override { return url; }
    void didReceiveResponse(const orvane::platform::SchemeResponse& response) override {
        benchmark::DoNotOptimize(response.statusCode);
    }
    void didReceiveData(std::string sent) override { body = std::move(sent); }
    void didFinish() override {}
    void didFail(orvane::platform::SchemeFailure) override {}
    const std::string& url;
    std::string body;
};

// The floor: the fewest calls that read a whole file into memory.
std::string readFloor(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    ::fstat(fd, &info);
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    ::close(fd);
    return bytes;
}

std::string indexPage() {
    std::string page = "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Farm</title>\n"
                       "<link rel=\"stylesheet\" href=\"styles/app.css\"><script type=\"module\" src=\"app.js\"></script>"
                       "</head>\n<body>\n";
    for (int row = 0; page.size() < 2 * 1024; ++row) {
        page += "<section class=\"card\" id=\"card-" + std::to_string(row) +
                "\"><h2>Paddock</h2><p>Animals, records and photos stay on this computer.</p></section>\n";
    }
    return page + "</body></html>\n";
}

std::string noise(size_t size) {
    std::mt19937_64 random(42);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

struct Fixture {
    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "bench-scheme-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        base = pattern;
        fs::create_directories(base / "web" / "photos");
        std::ofstream(base / "web" / "index.html", std::ios::binary) << indexPage();
        std::ofstream(base / "web" / "photos" / "herd.jpg", std::ios::binary) << noise(kLargeSize);
        handler = std::make_unique<orvane::BundleSchemeHandler>(base / "web", types);
    }
    ~Fixture() {
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }
    fs::path base;
    Types types;
    std::unique_ptr<orvane::BundleSchemeHandler> handler;
};

// The time of one batch of calls, in nanoseconds.
template <typename Call>
double batchNanoseconds(int calls, Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) call();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// Serving against reading, in alternating batches so that both see the same load on the
// machine; the figure is the median of the batches' ratios.
double servedOverRead(orvane::BundleSchemeHandler& handler, const std::string& url, const std::string& path,
                      int callsPerBatch) {
    const auto serve = [&] {
        SinkTask task(url);
        handler.start(task);
        benchmark::DoNotOptimize(task.body.data());
    };
    const auto read = [&] {
        std::string bytes = readFloor(path);
        benchmark::DoNotOptimize(bytes.data());
    };
    batchNanoseconds(callsPerBatch, serve);  // warm the page cache and the type registry
    batchNanoseconds(callsPerBatch, read);
    std::vector<double> ratios;
    for (int batch = 0; batch < 41; ++batch) {
        const double served = batchNanoseconds(callsPerBatch, serve);
        const double floor = batchNanoseconds(callsPerBatch, read);
        ratios.push_back(served / floor);
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    return ratios[ratios.size() / 2];
}

}  // namespace

int main() {
    Fixture fixture;
    const fs::path web = fixture.base / "web";
    const double index = servedOverRead(*fixture.handler, "kestovar-farm://app/index.html", (web / "index.html").string(), 2000);
    std::printf("ratio serve_index_vs_read %.2f goal %.2f\n", index, kGoal);
    const double large = servedOverRead(*fixture.handler, "kestovar-farm://app/photos/herd.jpg",
                                        (web / "photos" / "herd.jpg").string(), 10);
    std::printf("ratio serve_5MB_vs_read %.2f goal %.2f\n", large, kGoal);
    return 0;
}
