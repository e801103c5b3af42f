#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_host/farm_web_view_harness.h"

namespace orvane::test_support {

// A GUI test of the farm application itself (resources/web, found through ORVANE_WEB_APP_FOLDER)
// in the real host, driven through the test's own page script.
class FarmAppGui : public FarmWebViewHarness {
protected:
    // What the web view is given to serve: the application, or a page each test serves itself.
    enum class Serves { TheApplication, WhatEachTestServes };

    explicit FarmAppGui(std::string pageScript, Serves serves = Serves::TheApplication)
        : page_(std::move(pageScript)), serves_(serves) {}

    void SetUp() override {
        FarmWebViewHarness::SetUp();
        if (serves_ == Serves::TheApplication) serveFolder(ORVANE_WEB_APP_FOLDER);
    }

    // Runs `function` of the page script with `args` and returns its JSON value.
    nlohmann::json drive(std::string_view function, const nlohmann::json& args = nlohmann::json::array()) {
        return inPage(page_.call(function, args));
    }

    const PageScript& page() const { return page_; }

private:
    PageScript page_;
    Serves serves_;
};

}  // namespace orvane::test_support
