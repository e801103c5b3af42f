#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The page's worker scripts lie in this folder of the web folder. A worker takes its content
// policy from its own script's response, not from the page that starts it, so the scheme handler
// sends the page's policy with each of them: a worker can then load no more than the page can.
inline constexpr std::string_view kWorkerScriptFolder = "js/workers/";

// What a worker script is sent with when the page declares no policy the shell can read: it may
// load nothing at all.
inline constexpr std::string_view kWorkerFallbackPolicy = "default-src 'none'";

// The content policy that `indexHtml` declares in its <meta http-equiv="Content-Security-Policy">,
// as written there; none when it declares none, or one written with character references (which
// the page's own never is, and which the shell does not decode).
std::optional<std::string> declaredContentPolicy(std::string_view indexHtml);

}  // namespace orvane
