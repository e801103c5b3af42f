#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/app/app_process.h"
#include "tests/support/test_files.h"

namespace orvane::e2e {

inline constexpr const char* kApplicationId = "com.kestovar.Ploverly";
inline constexpr const char* kWindowTitle = "Orvane Ploverly";

// This build's own install rules run into `destdir` under `prefix` (as `make install` does).
CommandResult installBuild(const std::filesystem::path& destdir, const std::string& prefix);

// "CFBundleShortVersionString" of the information dictionary that the build wrote.
std::string builtVersion();

// Every entry below `folder` by relative path: "folder", "link to <target>" or "file <bytes>".
// Links are not followed, so a link shows as a link.
std::map<std::string, std::string> folderContents(const std::filesystem::path& folder);

// An X property of a window as xprop prints it ("... not found." when it is not set).
std::string windowProperty(const std::string& windowId, const std::string& property);

// A data folder as a farmer's looks after some weeks of use: the document, its previous copy and
// a snapshot, with text beyond ASCII.
void writeUsedDataFolder(const std::filesystem::path& folder);


// "is running" or "exited with <status>", for failure messages.
std::string howItStands(AppProcess& app);

}  // namespace orvane::e2e
