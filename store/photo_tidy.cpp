#include "store/photo_tidy.h"

#include <cstring>
#include <map>

#include <unistd.h>

#include "store/photo_files.h"
#include "store/whole_file.h"

namespace orvane {
namespace {

// The photo files of the folder, by photo id.
std::map<std::string, std::vector<std::filesystem::path>> photoFilesIn(const std::filesystem::path& folder,
                                                                       std::error_code& error) {
    std::map<std::string, std::vector<std::filesystem::path>> files;
    std::filesystem::directory_iterator entries(folder, error);
    for (auto end = std::filesystem::directory_iterator(); !error && entries != end; entries.increment(error)) {
        if (auto photo = parsePhotoFileName(entries->path().filename().string()))
            files[photo->id].push_back(entries->path());
    }
    return files;
}

bool existsAt(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

}  // namespace

void findNamedIds(std::string_view json, const std::set<std::string>& ids, std::set<std::string>& named) {
    std::size_t at = 0;
    while (true) {
        const std::size_t open = json.find('"', at);
        if (open == std::string_view::npos) return;
        std::size_t close = open + 1;
        // A quote ends the string unless an odd number of backslashes stands before it.
        while (true) {
            close = json.find('"', close);
            if (close == std::string_view::npos) return;
            std::size_t backslashes = 0;
            while (json[close - 1 - backslashes] == '\\') ++backslashes;
            if (backslashes % 2 == 0) break;
            ++close;
        }
        const std::string_view text = json.substr(open + 1, close - open - 1);
        if (text.size() <= kLongestPhotoId) {
            if (auto found = ids.find(std::string(text)); found != ids.end()) named.insert(*found);
        }
        at = close + 1;
    }
}

PhotoTidyResult tidyPhotoFolder(const std::filesystem::path& photoFolder,
                                const std::vector<std::filesystem::path>& sources, const std::set<std::string>& keep) {
    PhotoTidyResult result;
    std::error_code error;
    const auto files = photoFilesIn(photoFolder, error);
    if (error) {
        if (error != std::errc::no_such_file_or_directory)
            result.failure = {"The photo folder \"" + photoFolder.string() +
                              "\" could not be read: " + error.message()};
        return result;
    }
    std::set<std::string> ids;
    for (const auto& [id, paths] : files) ids.insert(id);
    std::set<std::string> named = keep;
    for (const auto& source : sources) {
        if (!existsAt(source)) continue;
        const auto text = readWholeFile(source);
        if (!text) {
            result.failure = {"No photo was removed: \"" + source.string() + "\" could not be read."};
            return result;
        }
        findNamedIds(*text, ids, named);
    }
    for (const auto& [id, paths] : files) {
        if (named.count(id)) continue;
        for (const auto& path : paths) {
            if (::unlink(path.c_str()) == 0) ++result.removed;
        }
    }
    return result;
}

}  // namespace orvane
