#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/shared_folder.h"
#include "store/whole_file.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_files.h"

namespace orvane::test_support {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOffice = "c_office000001";
constexpr const char* kKitchen = "c_kitchen00001";

std::vector<std::string> namesOf(const std::vector<SharedFile>& files) {
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const SharedFile& f : files) names.push_back(f.computer + "/" + f.name);
    return names;
}

std::vector<SharedFile> othersOf(const fs::path& folder, const char* own) {
    auto listed = listOtherComputersFiles(folder, own);
    if (auto* failure = std::get_if<platform::Failure>(&listed)) ADD_FAILURE() << failure->reason;
    return std::get_if<std::vector<SharedFile>>(&listed) ? std::get<std::vector<SharedFile>>(listed)
                                                         : std::vector<SharedFile>{};
}

TEST(SharedFolderNames, OnlyOurOwnFormsAreFilesOfTheFolder) {
    for (const char* name : {"changes-00000001.jsonl", "state-00000012.json", "computer.json"})
        EXPECT_TRUE(isSharedFileName(name)) << name;
    // What sync tools leave beside the files they carry, and names that would leave the folder.
    for (const char* name : {".syncthing.changes-00000001.jsonl.tmp", "~syncthing~changes-00000001.jsonl.tmp",
                             "changes-00000001.sync-conflict-20270104-101010-ABCDEFG.jsonl",
                             "changes-00000001.jsonl.partial", "changes-00000001 (Kitchen's conflicted copy).jsonl",
                             "changes-00000001 (conflicted copy 2027-01-04).jsonl", ".stversions", "../computer.json",
                             "changes-1.jsonl", "changes-0000000a.jsonl", ".kv-writing-1-0000000001", ""})
        EXPECT_FALSE(isSharedFileName(name)) << name;
    EXPECT_TRUE(isComputerId(kOffice));
    for (const char* id : {"c_OFFICE000001", "c_office00000", "c_office0000001", "office000001", "c_office/00001", ""})
        EXPECT_FALSE(isComputerId(id)) << id;
}

TEST(SharedFolder, EachComputerWritesItsOwnFilesAndReadsTheOthers) {
    TemporaryFolder shared;
    ASSERT_EQ(writeOwnSharedFile(shared.path(), kOffice, "changes-00000001.jsonl", "{\"n\":1}\n"), std::nullopt);
    ASSERT_EQ(writeOwnSharedFile(shared.path(), kOffice, "computer.json", "{\"name\":\"Office\"}"), std::nullopt);
    ASSERT_EQ(writeOwnSharedFile(shared.path(), kKitchen, "changes-00000001.jsonl", "{\"n\":7}\n"), std::nullopt);
    ASSERT_EQ(writeOwnSharedFile(shared.path(), kOffice, "changes-00000001.jsonl", "{\"n\":1}\n{\"n\":2}\n"),
              std::nullopt);

    EXPECT_EQ(namesOf(othersOf(shared.path(), kKitchen)),
              (std::vector<std::string>{"c_office000001/changes-00000001.jsonl", "c_office000001/computer.json"}));
    EXPECT_EQ(namesOf(othersOf(shared.path(), kOffice)),
              std::vector<std::string>{"c_kitchen00001/changes-00000001.jsonl"});
    const auto listed = othersOf(shared.path(), kKitchen);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed[0].size, 16U);
    EXPECT_GT(listed[0].modifiedMilliseconds, 0);
    auto read = readSharedFile(shared.path(), kOffice, "changes-00000001.jsonl");
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read), "{\"n\":1}\n{\"n\":2}\n");
    // Durable writes leave no temporary file behind for a sync tool to carry.
    EXPECT_EQ(std::distance(fs::directory_iterator(shared.path() / kOffice), fs::directory_iterator{}), 2);
}

TEST(SharedFolder, SyncToolsFilesLinksAndStrangersAreNeverListedOrRead) {
    TemporaryFolder shared;
    TemporaryFolder outside;
    writeFile(outside.path() / "secret.json", "private");
    const fs::path office = shared.path() / kOffice;
    writeFile(office / "changes-00000001.jsonl", "whole\n");
    writeFile(office / ".syncthing.changes-00000002.jsonl.tmp", "half");
    writeFile(office / "changes-00000002.sync-conflict-20270104-101010-ABCDEFG.jsonl", "conflict");
    writeFile(office / "notes.txt", "not ours");
    fs::create_directories(office / ".stversions");
    fs::create_symlink(outside.path() / "secret.json", office / "state-00000001.json");
    fs::create_directory_symlink(outside.path(), shared.path() / kKitchen);
    writeFile(shared.path() / ".stfolder" / "x", "");
    writeFile(shared.path() / "Not a computer" / "computer.json", "{}");

    EXPECT_EQ(namesOf(othersOf(shared.path(), "c_yard00000001")),
              std::vector<std::string>{"c_office000001/changes-00000001.jsonl"});
    EXPECT_TRUE(std::holds_alternative<platform::Failure>(readSharedFile(shared.path(), kOffice, "state-00000001.json")))
        << "a link is never followed";
    EXPECT_TRUE(std::holds_alternative<platform::Failure>(readSharedFile(shared.path(), kKitchen, "computer.json")));
    EXPECT_TRUE(std::holds_alternative<platform::Failure>(readSharedFile(shared.path(), kOffice, "notes.txt")));
    EXPECT_TRUE(std::holds_alternative<platform::Failure>(readSharedFile(shared.path(), "..", "computer.json")));

    // Removing one's own file removes the name: what a link points to stays.
    EXPECT_EQ(removeOwnSharedFile(shared.path(), kOffice, "state-00000001.json"), std::nullopt);
    EXPECT_FALSE(fs::is_symlink(office / "state-00000001.json"));
    EXPECT_TRUE(fs::exists(outside.path() / "secret.json"));
    EXPECT_NE(removeOwnSharedFile(shared.path(), kOffice, "notes.txt"), std::nullopt);
    EXPECT_TRUE(fs::exists(office / "notes.txt"));
    EXPECT_NE(removeOwnSharedFile(shared.path(), kKitchen, "computer.json"), std::nullopt)
        << "a computer folder that is a link is not opened";
    EXPECT_TRUE(fs::exists(outside.path() / "secret.json"));
}

TEST(SharedFolder, BadRequestsAreRefusedWithAReasonAndWriteNothing) {
    TemporaryFolder shared;
    EXPECT_NE(writeOwnSharedFile(shared.path(), kOffice, "../changes-00000001.jsonl", "x"), std::nullopt);
    EXPECT_NE(writeOwnSharedFile(shared.path(), "../c_office000001", "computer.json", "x"), std::nullopt);
    EXPECT_TRUE(fs::is_empty(shared.path()));
    EXPECT_NE(writeOwnSharedFile(shared.path() / "gone", kOffice, "computer.json", "x"), std::nullopt)
        << "a folder that vanished (a stick taken out) is not made again";
    EXPECT_FALSE(fs::exists(shared.path() / "gone"));
    EXPECT_TRUE(std::holds_alternative<platform::Failure>(listOtherComputersFiles(shared.path() / "gone", kOffice)));

    writeFile(shared.path() / kKitchen / "state-00000001.json", std::string(100, 'x'));
    auto bounded = readSharedFile(shared.path(), kKitchen, "state-00000001.json", 99);
    ASSERT_TRUE(std::holds_alternative<platform::Failure>(bounded));
    EXPECT_NE(std::get<platform::Failure>(bounded).reason.find("state-00000001.json"), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<std::string>(readSharedFile(shared.path(), kKitchen, "state-00000001.json", 100)));
}

}  // namespace
}  // namespace orvane::test_support
