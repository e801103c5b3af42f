#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/workspace.h"

namespace orvane::test_support {

// Records what the core asks of the desktop, in order, and does nothing else.
class FakeWorkspace : public platform::Workspace {
public:
    enum class Request { OpenURL, ShowFiles, OpenFolder };

    void openURL(const std::string& url) override {
        openedURLs.push_back(url);
        requests.push_back(Request::OpenURL);
    }
    void showFiles(const std::vector<std::filesystem::path>& files) override {
        shownFiles.push_back(files);
        requests.push_back(Request::ShowFiles);
    }
    void openFolder(const std::filesystem::path& folder) override {
        openedFolders.push_back(folder);
        requests.push_back(Request::OpenFolder);
    }

    std::vector<std::string> openedURLs;
    std::vector<std::vector<std::filesystem::path>> shownFiles;
    std::vector<std::filesystem::path> openedFolders;
    std::vector<Request> requests;  // every call, in the order made
};

}  // namespace orvane::test_support
