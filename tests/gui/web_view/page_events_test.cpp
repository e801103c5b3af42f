#include <fstream>
#include <iterator>
#include <string>

#include "tests/gui/web_view/web_view_harness.h"

namespace orvane::test_support {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Answers every engine request later, on another turn of the main loop, as a panel would.
struct PageEventsDelegate : RecordingDelegate {
    std::vector<std::string> dialogs;
    std::vector<std::optional<std::string>> promptDefaults;
    std::vector<bool> openPanelMultiple;
    std::vector<fs::path> chosenFiles;
    std::vector<std::string> navigations;
    std::vector<std::optional<std::string>> newWindows;
    std::vector<platform::NavigationResponse> responses;
    std::vector<std::string> downloads;
    std::optional<fs::path> downloadDestination;

    void alert(const std::string& message, std::function<void()> done) override {
        dialogs.push_back("alert:" + message);
        later(done);
    }
    void confirm(const std::string& message, platform::Completion<bool> done) override {
        dialogs.push_back("confirm:" + message);
        if (message != "Dropped?") later([done] { done(true); });
    }
    void prompt(const std::string& prompt, const std::optional<std::string>& defaultText,
                platform::Completion<std::optional<std::string>> done) override {
        dialogs.push_back("prompt:" + prompt);
        promptDefaults.push_back(defaultText);
        if (prompt == "Name?") later([done] { done(std::string("Daisy ✓")); });
        else later([done] { done(std::nullopt); });
    }
    void chooseFiles(bool allowsMultipleSelection,
                     platform::Completion<std::optional<std::vector<fs::path>>> done) override {
        openPanelMultiple.push_back(allowsMultipleSelection);
        const auto files = chosenFiles;
        later([done, files] { done(files); });
    }
    platform::NavigationPolicy decidePolicyForNavigationAction(const platform::NavigationAction& action) override {
        navigations.push_back(action.url.value_or("<none>"));
        return action.url && action.url->rfind("https:", 0) == 0 ? platform::NavigationPolicy::Cancel
                                                                  : platform::NavigationPolicy::Allow;
    }
    platform::ResponsePolicy decidePolicyForNavigationResponse(const platform::NavigationResponse& response) override {
        responses.push_back(response);
        return response.canShowMIMEType ? platform::ResponsePolicy::Allow : platform::ResponsePolicy::Download;
    }
    void requestNewWindow(const platform::NewWindowAction& action) override { newWindows.push_back(action.url); }
    void decideDownloadDestination(const std::string& suggestedFilename,
                                   platform::Completion<std::optional<fs::path>> done) override {
        downloads.push_back(suggestedFilename);
        const auto destination = downloadDestination;
        later([done, destination] { done(destination); });
    }
};

class PageEventsTest : public WebViewHarness {
protected:
    std::string page(const std::string& body, const std::string& script) {
        return "<!doctype html><body>" + body + "<script>" + kPostScript + script + "</script></body>";
    }
};

TEST_F(PageEventsTest, PageDialogsReachTheDelegateAndItsAnswersReachThePage) {
    serve("/index.html", page("", "alert('Hello ✓');"
                                  "const confirmed = confirm('Sure?');"
                                  "const dropped = confirm('Dropped?');"
                                  "const named = prompt('Name?', 'Bess');"
                                  "const declined = prompt('Other?');"
                                  "post({confirmed, dropped, named, declined});"));
    PageEventsDelegate delegate;
    open(configuration(), delegate).load(url("/index.html"), 60);

    ASSERT_TRUE(runUntil([&] { return !delegate.messages.empty(); }));
    EXPECT_EQ(delegate.messages.front(),
              (json{{"confirmed", true}, {"dropped", false}, {"named", "Daisy ✓"}, {"declined", nullptr}}));
    EXPECT_EQ(delegate.dialogs,
              (std::vector<std::string>{"alert:Hello ✓", "confirm:Sure?", "confirm:Dropped?", "prompt:Name?",
                                        "prompt:Other?"}));
    ASSERT_EQ(delegate.promptDefaults.size(), 2u);
    EXPECT_EQ(delegate.promptDefaults[0], std::optional<std::string>("Bess"));
    EXPECT_EQ(delegate.promptDefaults[1].value_or(""), "");
}

TEST_F(PageEventsTest, FileInputGetsTheFilesTheDelegateChose) {
    for (const char* name : {"a.csv", "b ✓.csv"}) std::ofstream(home_ / name) << name;
    serve("/index.html", page("<input type='file' multiple>",
                              "const input = document.querySelector('input');"
                              "input.addEventListener('change', () => post({names: [...input.files].map(f => f.name)}));"));
    PageEventsDelegate delegate;
    delegate.chosenFiles = {home_ / "a.csv", home_ / "b ✓.csv"};
    auto& view = open(configuration(), delegate);
    view.load(url("/index.html"), 60);
    ASSERT_TRUE(runUntil([&] { return delegate.finished == 1; }));

    view.evaluateJavaScript("document.querySelector('input').click()", nullptr);
    ASSERT_TRUE(runUntil([&] { return !delegate.messages.empty(); }));
    EXPECT_EQ(delegate.messages.front(), (json{{"names", json::array({"a.csv", "b ✓.csv"})}}));
    EXPECT_EQ(delegate.openPanelMultiple, std::vector<bool>{true});
}

TEST_F(PageEventsTest, NavigationDecisionsAndNewWindowRequestsGoThroughTheDelegate) {
    serve("/index.html", page("<a id='out' href='https://example.invalid/out'>out</a>"
                              "<a id='blank' target='_blank' href='about:blank#new'>new</a>",
                              "post({loaded: true});"));
    serve("/next.html", page("", "post({next: true});"));
    PageEventsDelegate delegate;
    auto& view = open(configuration(), delegate);
    view.load(url("/index.html"), 60);
    ASSERT_TRUE(runUntil([&] { return delegate.finished == 1; }));

    view.evaluateJavaScript("document.getElementById('out').click()", nullptr);
    view.evaluateJavaScript("document.getElementById('blank').click()", nullptr);
    view.evaluateJavaScript("window.open('https://example.invalid/window')", nullptr);
    ASSERT_TRUE(runUntil([&] { return delegate.newWindows.size() >= 2; }));
    view.evaluateJavaScript("location.href = 'next.html'", nullptr);
    ASSERT_TRUE(runUntil([&] { return !delegate.messageWith("next").is_null() && delegate.finished == 2; }));

    EXPECT_EQ(delegate.navigations.front(), url("/index.html"));
    EXPECT_NE(std::find(delegate.navigations.begin(), delegate.navigations.end(), "https://example.invalid/out"),
              delegate.navigations.end());
    EXPECT_NE(std::find(delegate.newWindows.begin(), delegate.newWindows.end(),
                        std::optional<std::string>("about:blank#new")),
              delegate.newWindows.end());
    EXPECT_NE(std::find(delegate.newWindows.begin(), delegate.newWindows.end(),
                        std::optional<std::string>("https://example.invalid/window")),
              delegate.newWindows.end());
    // The cancelled link left the page where it was until it went on to next.html.
    EXPECT_EQ(delegate.finished, 2);
    EXPECT_EQ(delegate.failed, 0);
    ASSERT_FALSE(delegate.responses.empty());
    EXPECT_TRUE(delegate.responses.front().canShowMIMEType);
    EXPECT_EQ(delegate.responses.front().url, url("/index.html"));
}

TEST_F(PageEventsTest, DownloadOfAPageBlobGoesWhereTheDelegateSays) {
    serve("/index.html", page("", "const a = document.createElement('a');"
                                  "a.href = URL.createObjectURL(new Blob(['name,weight\\nBess,512\\n'], {type: 'text/csv'}));"
                                  "a.download = 'herd ✓.csv';"
                                  "document.body.append(a);"));
    PageEventsDelegate delegate;
    delegate.downloadDestination = home_ / "saved.csv";
    auto& view = open(configuration(), delegate);
    view.load(url("/index.html"), 60);
    ASSERT_TRUE(runUntil([&] { return delegate.finished == 1; }));

    view.evaluateJavaScript("document.querySelector('a').click()", nullptr);
    auto saved = [&] {
        std::ifstream in(home_ / "saved.csv");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(runUntil([&] { return saved() == "name,weight\nBess,512\n"; }));
    EXPECT_EQ(delegate.downloads, std::vector<std::string>{"herd ✓.csv"});
}

TEST_F(PageEventsTest, ResponseTheViewCannotShowIsDecidedByTheDelegate) {
    serve("/index.html", page("", ""));
    serve("/herd.zip", "PK\x03\x04 not really", "application/zip");
    PageEventsDelegate delegate;
    auto& view = open(configuration(), delegate);
    view.load(url("/index.html"), 60);
    ASSERT_TRUE(runUntil([&] { return delegate.finished == 1; }));

    view.evaluateJavaScript("location.href = 'herd.zip'", nullptr);
    // WebKit ends the interrupted load as failed, and reports that failure as finished too:
    // the delegate hears only the failure.
    ASSERT_TRUE(runUntil([&] { return delegate.failed == 1; }));
    EXPECT_EQ(delegate.finished, 1);
    ASSERT_EQ(delegate.responses.size(), 2u);
    EXPECT_FALSE(delegate.responses.back().canShowMIMEType);
    EXPECT_EQ(delegate.responses.back().url, url("/herd.zip"));
    view.reload();
    ASSERT_TRUE(runUntil([&] { return delegate.finished >= 2; }));
    EXPECT_EQ(delegate.finished, 2);
    EXPECT_EQ(delegate.failed, 1);
}

}  // namespace
}  // namespace orvane::test_support
