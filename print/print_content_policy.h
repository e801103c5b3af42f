#pragma once

#include <string>
#include <string_view>

namespace orvane {

// What a print document may load: the application's own files and data: URLs, nothing from
// outside, no script, no plug-in, no form. The print view holds whatever HTML the page handed
// over, which may carry values from a hand-made farm document or back-up, so the shell does not
// rely on the document declaring a policy of its own.
inline constexpr const char* kPrintViewContentPolicy =
    "default-src 'none'; img-src kestovar-farm: data:; style-src kestovar-farm: 'unsafe-inline'; "
    "font-src kestovar-farm: data:; base-uri 'none'; form-action 'none'";

// `html` with kPrintViewContentPolicy declared ahead of everything it holds: right after its
// doctype, so that a document keeps its rendering mode, or else at its very start. A policy the
// document declares as well can only narrow what this one allows.
std::string withPrintViewContentPolicy(std::string_view html);

}  // namespace orvane
