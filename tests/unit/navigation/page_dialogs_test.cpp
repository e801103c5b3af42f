/*
 * Drives PageDialogs over fake panels and checks both the request a dialog makes and the answer
 * its callback receives. A dialog call adds an entry to panels.alertRequests or
 * panels.openRequests, and the test then ends that entry by its index, so indexes follow the order
 * of the calls. The callbacks write to locals of the test body by reference, which is why the
 * answers are given before the body returns.
 */
#include "web/page_dialogs.h"

#include <gtest/gtest.h>

#include "tests/support/call_log.h"
#include "tests/support/fake_panels.h"
#include "tests/support/fake_window.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using platform::AlertResult;
using Files = std::optional<std::vector<fs::path>>;
using Buttons = std::vector<std::string>;

// Builds the way a panel ended: the index of the pressed button, or no value when it ended without
// one, and the text left in the field. endedWith(1, "x") is the second button with "x" still
// typed.
AlertResult endedWith(std::optional<size_t> button, std::string fieldText = {}) {
    return {button, std::move(fieldText)};
}

class PageDialogsTest : public ::testing::Test {
protected:
    // Declared ahead of dialogs, which is built from it; members are destroyed in reverse order,
    // so dialogs goes first.
    test_support::FakePanels panels;
    // Has to precede window, whose initialiser passes it on.
    test_support::CallLog log;
    std::shared_ptr<test_support::FakeWindow> window = std::make_shared<test_support::FakeWindow>(platform::WindowParameters{}, log);
    PageDialogs dialogs{panels};
};

TEST_F(PageDialogsTest, AlertShowsTheNameTheMessageAndOneButtonAndAnswersOnceDismissed) {
    int answered = 0;
    dialogs.alert("Tag 104 is already in use.", window, [&] { ++answered; });
    ASSERT_EQ(panels.alertRequests.size(), 1u);
    const auto& request = panels.alertRequests[0];
    EXPECT_EQ(request.options.messageText, "Orvane Ploverly");
    EXPECT_EQ(request.options.informativeText, "Tag 104 is already in use.");
    EXPECT_EQ(request.options.buttons, Buttons{"OK"});
    EXPECT_EQ(request.options.textField, std::nullopt);
    EXPECT_EQ(request.parent, window.get());
    // Showing the alert is not an answer; the callback waits for the panel to end.
    EXPECT_EQ(answered, 0);

    panels.answerAlert(0, endedWith(0));
    EXPECT_EQ(answered, 1);
}

TEST_F(PageDialogsTest, ConfirmIsTrueOnlyForItsFirstButton) {
    // Index 0 is "OK" and 1 is "Cancel"; a panel that ends without a button counts as a refusal
    // too.
    const std::vector<std::pair<std::optional<size_t>, bool>> rows = {{0, true}, {1, false}, {std::nullopt, false}};
    std::vector<bool> answers;
    for (size_t index = 0; index < rows.size(); ++index) {
        // One request is added per round, so the row's index is also the index of the request to
        // answer.
        dialogs.confirm("Delete ewe 12?", window, [&](bool confirmed) { answers.push_back(confirmed); });
        panels.answerAlert(index, endedWith(rows[index].first));
        EXPECT_EQ(answers.at(index), rows[index].second) << index;
    }
    const auto& options = panels.alertRequests[0].options;
    EXPECT_EQ(options.messageText, "Orvane Ploverly");
    EXPECT_EQ(options.informativeText, "Delete ewe 12?");
    EXPECT_EQ(options.buttons, (Buttons{"OK", "Cancel"}));
    EXPECT_EQ(options.textField, std::nullopt);
    EXPECT_EQ(panels.alertRequests[0].parent, window.get());
}

TEST_F(PageDialogsTest, PromptIsApplicationModalWithAFieldAndTellsEmptyTextFromCancel) {
    std::vector<std::optional<std::string>> answers;
    auto record = [&](std::optional<std::string> text) { answers.push_back(std::move(text)); };
    dialogs.prompt("Name of the new paddock:", "North", record);
    dialogs.prompt("Reason:", std::nullopt, record);
    dialogs.prompt("Reason:", std::nullopt, record);
    dialogs.prompt("Reason:", "kept", record);

    const auto& first = panels.alertRequests[0];
    EXPECT_EQ(first.options.messageText, "Name of the new paddock:");
    // The question takes the place that alert and confirm give to the application's name, which
    // leaves no second text.
    EXPECT_EQ(first.options.informativeText, std::nullopt);
    EXPECT_EQ(first.options.buttons, (Buttons{"OK", "Cancel"}));
    ASSERT_TRUE(first.options.textField);
    EXPECT_EQ(first.options.textField->size, (platform::Size{300, 24}));
    EXPECT_EQ(first.options.textField->initialText, "North");
    ASSERT_TRUE(panels.alertRequests[1].options.textField);
    // No default text still gives a field, only an empty one.
    EXPECT_EQ(panels.alertRequests[1].options.textField->initialText, "");
    for (const auto& request : panels.alertRequests) EXPECT_EQ(request.parent, nullptr);

    panels.answerAlert(0, endedWith(0, "North field"));
    // "OK" on an empty field answers "", a value; the two endings below answer with no value even
    // though the field holds text.
    panels.answerAlert(1, endedWith(0, ""));
    panels.answerAlert(2, endedWith(1, "typed, then cancelled"));
    panels.answerAlert(3, endedWith(std::nullopt, "kept"));
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{"North field", "", std::nullopt, std::nullopt}));
}

TEST_F(PageDialogsTest, FilePickerChoosesFilesOnlyAsManyAsThePageAllows) {
    std::vector<Files> answers;
    dialogs.chooseFiles(true, window, [&](Files files) { answers.push_back(std::move(files)); });
    dialogs.chooseFiles(false, nullptr, [&](Files files) { answers.push_back(std::move(files)); });

    ASSERT_EQ(panels.openRequests.size(), 2u);
    EXPECT_TRUE(panels.openRequests[0].options.allowsMultipleSelection);
    EXPECT_FALSE(panels.openRequests[1].options.allowsMultipleSelection);
    for (const auto& request : panels.openRequests) {
        EXPECT_FALSE(request.options.canChooseDirectories);
        EXPECT_TRUE(request.options.canChooseFiles);
    }
    EXPECT_EQ(panels.openRequests[0].parent, window.get());
    EXPECT_EQ(panels.openRequests[1].parent, nullptr);

    // The names are out of alphabetical order, so an answer that sorted them would not match.
    panels.chooseOpenFiles(0, {"/home/ann/b.jpg", "/home/ann/a.jpg"});
    panels.cancelOpen(1);
    // Cancelling gives no value rather than an empty list.
    EXPECT_EQ(answers, (std::vector<Files>{std::vector<fs::path>{"/home/ann/b.jpg", "/home/ann/a.jpg"}, std::nullopt}));
}

TEST_F(PageDialogsTest, WithoutAWindowAlertAndConfirmAreApplicationModalAndAnswerTheSame) {
    bool alerted = false;
    std::optional<bool> confirmed;
    dialogs.alert("Saved.", nullptr, [&] { alerted = true; });
    dialogs.confirm("Sure?", nullptr, [&](bool value) { confirmed = value; });
    EXPECT_EQ(panels.alertRequests[0].parent, nullptr);
    EXPECT_EQ(panels.alertRequests[1].parent, nullptr);
    panels.answerAlert(0, endedWith(0));
    panels.answerAlert(1, endedWith(0));
    EXPECT_TRUE(alerted);
    // Comparing the optional with true also fails when the callback never ran.
    EXPECT_EQ(confirmed, true);
}

}  // namespace
}  // namespace orvane
