#include "print/print_content_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

const std::string kMeta =
    std::string(R"(<meta http-equiv="Content-Security-Policy" content=")") + kPrintViewContentPolicy + R"(">)";

TEST(PrintContentPolicyTest, ThePolicyComesAfterAnOpeningDoctypeOrElseFirst) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"<!doctype html><p>Herd</p>", "<!doctype html>" + kMeta + "<p>Herd</p>"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><p>x",
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">" + kMeta + "<p>x"},
        {"\xEF\xBB\xBF \n<!DocType html><html>", "\xEF\xBB\xBF \n<!DocType html>" + kMeta + "<html>"},
        // No doctype, or one that does not open the document: the policy goes before everything.
        {"<html><head><link rel=stylesheet href='http://127.0.0.1/a.css'>",
         kMeta + "<html><head><link rel=stylesheet href='http://127.0.0.1/a.css'>"},
        {"<!-- note --><!doctype html><p>", kMeta + "<!-- note --><!doctype html><p>"},
        {"<!doctype", kMeta + "<!doctype"},
        {"<p>a > b</p>", kMeta + "<p>a > b</p>"},
        {"", kMeta},
    };
    for (const auto& [html, expected] : rows) EXPECT_EQ(withPrintViewContentPolicy(html), expected) << html;
}

}  // namespace
}  // namespace orvane
