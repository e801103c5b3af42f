#pragma once

#include <regex>
#include <string>

#include "store/whole_file.h"

namespace orvane::test_support {

// The content policy that the farm application's index.html declares, as the page's own text;
// empty when it declares none. ORVANE_WEB_APP_FOLDER is the shipped web folder.
inline std::string shippedContentPolicy() {
    const std::string page = readWholeFile(std::string(ORVANE_WEB_APP_FOLDER) + "/index.html").value_or("");
    std::smatch match;
    static const std::regex meta(R"re(<meta http-equiv="Content-Security-Policy" content="([^"]*)">)re");
    return std::regex_search(page, match, meta) ? match[1].str() : std::string();
}

}  // namespace orvane::test_support
