/*
 * Lets a test play the user in front of save, open and alert panels. Each show call appends a
 * request with its options, parent and completion to the list of its kind, and returns without an
 * answer. The test then names a request by its index in that list and answers it, which runs the
 * stored completion synchronously, inside the test's own call.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/panels.h"
#include "tests/support/call_log.h"

namespace orvane::test_support {

// Panels that record what they were asked to show and stay open until the test answers, as the
// user would, later. Each answer calls the panel's completion once; answering an answered panel
// does nothing.
class FakePanels : public platform::Panels {
public:
    template <typename Options, typename Answer>
    struct Request {
        Options options;
        platform::Window* parent = nullptr;  // null: application-modal
        std::function<void(Answer)> done;
        // An emptied completion is the only mark of an answer, so a panel shown with an empty
        // `done` counts as answered from the start.
        bool answered() const { return !done; }
    };
    using SaveRequest = Request<platform::SavePanelOptions, std::optional<std::filesystem::path>>;
    using OpenRequest = Request<platform::OpenPanelOptions, std::optional<std::vector<std::filesystem::path>>>;
    using AlertRequest = Request<platform::AlertOptions, platform::AlertResult>;

    void showSavePanel(const platform::SavePanelOptions& options, platform::Window* parent,
                       std::function<void(std::optional<std::filesystem::path>)> done) override {
        saveRequests.push_back({options, parent, std::move(done)});
        if (log) log->add("panels.showSavePanel");
    }
    void showOpenPanel(const platform::OpenPanelOptions& options, platform::Window* parent,
                       std::function<void(std::optional<std::vector<std::filesystem::path>>)> done) override {
        openRequests.push_back({options, parent, std::move(done)});
        if (log) log->add("panels.showOpenPanel");
    }
    void showAlert(const platform::AlertOptions& options, platform::Window* parent,
                   std::function<void(platform::AlertResult)> done) override {
        alertRequests.push_back({options, parent, std::move(done)});
        if (log) log->add("panels.showAlert");
    }

    void chooseSaveLocation(size_t index, std::filesystem::path location) {
        // Index 0 is the first save panel shown. at() throws when no such panel was shown, so a
        // wrong expectation ends the test instead of passing quietly.
        answer(saveRequests.at(index), std::optional<std::filesystem::path>(std::move(location)));
    }
    // Cancelling passes an empty optional, which is not the same as a chosen but empty path.
    void cancelSave(size_t index) { answer(saveRequests.at(index), std::optional<std::filesystem::path>()); }
    void chooseOpenFiles(size_t index, std::vector<std::filesystem::path> files) {
        answer(openRequests.at(index), std::optional<std::vector<std::filesystem::path>>(std::move(files)));
    }
    void cancelOpen(size_t index) {
        answer(openRequests.at(index), std::optional<std::vector<std::filesystem::path>>());
    }
    void answerAlert(size_t index, platform::AlertResult result) {
        answer(alertRequests.at(index), std::move(result));
    }

    std::vector<SaveRequest> saveRequests;
    std::vector<OpenRequest> openRequests;
    std::vector<AlertRequest> alertRequests;
    CallLog* log = nullptr;  // when set, each panel shown is added to it

private:
    template <typename R, typename Answer>
    static void answer(R& request, Answer value) {
        // The completion is taken out before it runs. It may show another panel, and the growing
        // list could then move its elements and leave `request` dangling; the local copy is
        // unaffected. It also makes a second answer from within the completion do nothing.
        auto done = std::exchange(request.done, nullptr);
        if (done) done(std::move(value));
    }
};

}  // namespace orvane::test_support
