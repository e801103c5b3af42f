// The store's saving and snapshots against the least the disk allows:
//   persist of 1, 10 and 50 MB against a minimal write + fsync + rename + folder fsync of the same bytes;
//   snapshot into a full folder of 40 entries against the least the same work does done plainly
//   (copy, fsync, rename, folder fsync, unlink of the oldest, folder fsync), for 10 MB and 1 MB,
//   and as figures against the durable copy alone.
// Prints "ratio NAME VALUE goal GOAL" on standard output (medians of interleaved repetitions);
// Google Benchmark's own table goes to standard error.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <linux/magic.h>
#include <map>
#include <string>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

#include "store/farm_store.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_directories.h"
#include "tests/support/fake_workspace.h"

namespace fs = std::filesystem;

constexpr int kRepetitions = 15;

namespace {

// A folder on a real disk: page-cache-only file systems would make every fsync free.
fs::path makeBenchFolder() {
    for (const char* parent : {"/var/tmp", "/work", "."}) {
        struct statfs info {};
        if (::statfs(parent, &info) != 0 || info.f_type == TMPFS_MAGIC) continue;
        std::string pattern = std::string(parent) + "/orvane-bench-XXXXXX";
        if (::mkdtemp(pattern.data())) return pattern;
    }
    std::cerr << "no folder on a real disk for the benchmark\n";
    std::exit(1);
}

std::string farmDocument(std::size_t bytes) {
    std::string text = "{\"animals\":[";
    for (int i = 0; text.size() + 64 < bytes; ++i) text += "{\"tag\":\"KV-" + std::to_string(i) + "\",\"weight\":512},";
    text += std::string(bytes - text.size() - 3, ' ') + "0]}";
    return text;
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::perror(what);
        std::exit(1);
    }
}

// The least a durable replacement can do.
void floorWrite(const fs::path& folder, const std::string& bytes) {
    const fs::path temporary = folder / "floor.json.tmp";
    const fs::path target = folder / "floor.json";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0, "open");
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        check(put > 0, "write");
        done += static_cast<std::size_t>(put);
    }
    check(::fsync(fd) == 0, "fsync");
    check(::close(fd) == 0, "close");
    check(::rename(temporary.c_str(), target.c_str()) == 0, "rename");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(dir >= 0 && ::fsync(dir) == 0, "fsync folder");
    ::close(dir);
}

// The least a durable copy to a new name can do: an in-kernel copy to a temporary file, fsync,
// rename, folder fsync.
void floorDurableCopy(const fs::path& source, const fs::path& target) {
    const fs::path temporary = target.parent_path() / ".floor-copy.tmp";
    int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    int to = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(from >= 0 && to >= 0, "open");
    while (true) {
        ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        check(copied >= 0, "copy_file_range");
        if (copied == 0) break;
    }
    check(::fsync(to) == 0, "fsync");
    check(::close(to) == 0 && ::close(from) == 0, "close");
    check(::rename(temporary.c_str(), target.c_str()) == 0, "rename");
    int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(dir >= 0 && ::fsync(dir) == 0, "fsync folder");
    ::close(dir);
}

// The least a snapshot into a full folder does: the durable copy to a new name, the unlink of the
// oldest of the forty-one entries that leaves, and a folder fsync that makes the unlink last too.
void floorCopyAndPrune(const fs::path& source, const fs::path& target, const fs::path& oldest) {
    floorDurableCopy(source, target);
    check(::unlink(oldest.c_str()) == 0, "unlink");
    int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(dir >= 0 && ::fsync(dir) == 0, "fsync folder");
    ::close(dir);
}

// Forty entries, as a full snapshot folder holds.
void fillWithForty(const fs::path& source, const fs::path& folder) {
    for (int i = 0; i < 40; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2000-01-01 00-00-%02d before import.json", i);
        std::error_code error;
        fs::copy_file(source, folder / name, error);
        check(!error, "filling the snapshot folder");
    }
}

struct StoreUnderTest {
    orvane::test_support::FakeDirectories directories;
    orvane::test_support::FakeClock clock{1'940'000'000.0};
    orvane::test_support::FakeWorkspace workspace;
    std::unique_ptr<orvane::FarmStore> store;

    explicit StoreUnderTest(const fs::path& base) {
        directories.supportDirectories = {base};
        store = std::make_unique<orvane::FarmStore>(directories, clock, workspace);
    }
};

class MedianCollector : public benchmark::ConsoleReporter {
public:
    MedianCollector() {
        SetOutputStream(&std::cerr);
        SetErrorStream(&std::cerr);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

void printRatio(const MedianCollector& collected, const std::string& name, const std::string& measured,
                const std::string& reference, const char* goal) {
    auto a = collected.medians.find(measured);
    auto b = collected.medians.find(reference);
    if (a == collected.medians.end() || b == collected.medians.end() || b->second <= 0) return;
    if (goal)
        std::printf("ratio %s %.2f goal %s\n", name.c_str(), a->second / b->second, goal);
    else
        std::printf("figure %s %.2f\n", name.c_str(), a->second / b->second);
}

// A store that cannot save its first document measures nothing worth printing.
int cannotSave(const std::string& failure) {
    std::cerr << "bench_store: the store cannot save: " << failure << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    const fs::path root = makeBenchFolder();
    std::cerr << "benchmark folder: " << root << "\n";

    struct Size {
        const char* label;
        std::size_t bytes;
        int iterations;
    };
    const std::vector<Size> sizes = {{"1MB", 1u << 20, 40}, {"10MB", 10u << 20, 8}, {"50MB", 50u << 20, 2}};
    std::vector<std::string> documents;
    documents.reserve(sizes.size());
    StoreUnderTest saving(root / "persist");
    const fs::path floorFolder = root / "floor";
    std::error_code made;
    fs::create_directories(floorFolder, made);
    for (const Size& size : sizes) {
        const std::string& text = documents.emplace_back(farmDocument(size.bytes));
        // The first saves rotate; the clock stands still, so no later one does.
        for (int warmUp = 0; warmUp < 2; ++warmUp) {
            if (auto failure = saving.store->persist(text)) return cannotSave(failure->reason);
        }
        benchmark::RegisterBenchmark((std::string("persist_") + size.label).c_str(), [&saving, &text](benchmark::State& state) {
            for (auto _ : state) {
                if (auto failure = saving.store->persist(text)) {
                    state.SkipWithError(failure->reason.c_str());
                    break;
                }
            }
        })->Iterations(size.iterations)->Repetitions(kRepetitions)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("floor_") + size.label).c_str(), [&floorFolder, &text](benchmark::State& state) {
            for (auto _ : state) floorWrite(floorFolder, text);
        })->Iterations(size.iterations)->Repetitions(kRepetitions)->UseRealTime()->Unit(benchmark::kMillisecond);
    }

    // A full snapshot folder: every snapshot adds one and prunes one, so it stays at 40.
    struct SnapshotCase {
        const char* label;
        std::size_t bytes;
        int iterations;
    };
    const std::vector<SnapshotCase> snapshotCases = {{"10MB", 10u << 20, 10}, {"1MB", 1u << 20, 50}};
    std::vector<std::unique_ptr<StoreUnderTest>> snapshotStores;
    struct FullFolder {
        fs::path folder;
        std::deque<fs::path> oldestFirst;
        int next = 0;
    };
    std::vector<std::unique_ptr<FullFolder>> fullFolders;
    for (const SnapshotCase& c : snapshotCases) {
        auto& stored = *snapshotStores.emplace_back(std::make_unique<StoreUnderTest>(root / "snapshot" / c.label));
        if (auto failure = stored.store->persist(farmDocument(c.bytes))) return cannotSave(failure->reason);
        fillWithForty(stored.store->documentPath(), stored.store->snapshotFolder());
        stored.clock.setStepPerRead(1.0);  // a new name for every snapshot
        benchmark::RegisterBenchmark((std::string("snapshot_full_folder_") + c.label).c_str(), [&stored](benchmark::State& state) {
            for (auto _ : state) {
                if (auto failure = stored.store->snapshot("before import")) {
                    state.SkipWithError(failure->reason.c_str());
                    break;
                }
            }
        })->Iterations(c.iterations)->Repetitions(kRepetitions)->UseRealTime()->Unit(benchmark::kMillisecond);
        // Each copy goes to a new name in a folder of forty, as a snapshot does; the copies are
        // removed after the timed loop.
        const fs::path copyFolder = root / "copy" / c.label;
        fs::create_directories(copyFolder, made);
        fillWithForty(stored.store->documentPath(), copyFolder);
        benchmark::RegisterBenchmark((std::string("durable_copy_") + c.label).c_str(), [&stored, copyFolder](benchmark::State& state) {
            int next = 0;
            std::error_code error;
            for (auto _ : state) floorDurableCopy(stored.store->documentPath(), copyFolder / std::to_string(next++));
            for (int i = 0; i < next; ++i) fs::remove(copyFolder / std::to_string(i), error);
        })->Iterations(c.iterations)->Repetitions(kRepetitions)->UseRealTime()->Unit(benchmark::kMillisecond);
        // The same folder kept full: every copy removes the oldest entry, as the snapshot's pruning does.
        auto& pruned = *fullFolders.emplace_back(std::make_unique<FullFolder>());
        pruned.folder = root / "copy_and_prune" / c.label;
        fs::create_directories(pruned.folder, made);
        fillWithForty(stored.store->documentPath(), pruned.folder);
        for (const auto& entry : fs::directory_iterator(pruned.folder)) pruned.oldestFirst.push_back(entry.path());
        std::sort(pruned.oldestFirst.begin(), pruned.oldestFirst.end());
        benchmark::RegisterBenchmark((std::string("copy_and_prune_") + c.label).c_str(), [&stored, &pruned](benchmark::State& state) {
            for (auto _ : state) {
                char name[32];
                std::snprintf(name, sizeof name, "z%08d.json", pruned.next++);
                const fs::path target = pruned.folder / name;
                floorCopyAndPrune(stored.store->documentPath(), target, pruned.oldestFirst.front());
                pruned.oldestFirst.pop_front();
                pruned.oldestFirst.push_back(target);
            }
        })->Iterations(c.iterations)->Repetitions(kRepetitions)->UseRealTime()->Unit(benchmark::kMillisecond);
    }

    MedianCollector collected;
    benchmark::RunSpecifiedBenchmarks(&collected);
    benchmark::Shutdown();

    for (const Size& size : sizes) {
        printRatio(collected, std::string("persist_") + size.label + "_vs_floor", std::string("persist_") + size.label,
                   std::string("floor_") + size.label, "1.10");
    }
    // The snapshot against the same work done plainly; the 1 MB figure shows the fixed cost of
    // listing, naming and checking against a short copy.
    printRatio(collected, "snapshot_10MB_vs_copy_and_prune", "snapshot_full_folder_10MB", "copy_and_prune_10MB", "1.20");
    printRatio(collected, "snapshot_1MB_vs_copy_and_prune", "snapshot_full_folder_1MB", "copy_and_prune_1MB", "1.20");
    // Figures only: against a copy that prunes nothing.
    printRatio(collected, "snapshot_10MB_vs_durable_copy", "snapshot_full_folder_10MB", "durable_copy_10MB", nullptr);
    printRatio(collected, "snapshot_1MB_vs_durable_copy", "snapshot_full_folder_1MB", "durable_copy_1MB", nullptr);

    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
