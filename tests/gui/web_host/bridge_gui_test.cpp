// Real messages from a real page through the real bridge.
#include <filesystem>
#include <fstream>

#include "tests/gui/web_host/farm_web_view_harness.h"
#include "store/whole_file.h"

namespace orvane::test_support {
namespace {

// postMessage returns a promise here, and post passes it on so that a test can await the shell's
// reply.
const std::string kPage = R"(<!doctype html><meta charset="utf-8"><title>bridge</title><script>
window.post = (message) => window.webkit.messageHandlers.orvaneNative.postMessage(message);
</script>)";

class BridgeGui : public FarmWebViewHarness {
protected:
    // The page must be on disk before launch() loads it. No document is stored, so one found later
    // in a test was written through the bridge.
    void SetUp() override {
        FarmWebViewHarness::SetUp();
        servePage("index.html", kPage);
        launch();
    }
};

TEST_F(BridgeGui, PingAnswersWithTheProtocolVersionAsANumber) {
    // typeof is evaluated in the page, on the reply as the script receives it, before the result
    // is turned into JSON for the test.
    const auto reply = inPage("const r = await post({action: 'ping'}); return {r, versionType: typeof r.version};");
    EXPECT_EQ(reply["r"]["version"], 2);
    EXPECT_EQ(reply["versionType"], "number");
    EXPECT_EQ(reply["r"]["shell"], "mac-native");
    EXPECT_EQ(reply["r"]["dataPath"], store->documentPath().string());
}

TEST_F(BridgeGui, MessagesOfTheWrongShapeAreRejectedWithTheirErrorText) {
    struct Case {
        const char* message;
        const char* error;
    };
    // Each message is JavaScript source pasted into the call, so "'ping'" is a string and not an
    // object. An action that is not a string counts as a bad message, whereas 'PING' and '' are
    // strings and get as far as the lookup, which is case-sensitive. The empty one leaves nothing
    // after the colon and space.
    for (const Case& c : {Case{"'ping'", "Bad message"}, Case{"[1, 2]", "Bad message"}, Case{"null", "Bad message"},
                          Case{"{action: 7}", "Bad message"}, Case{"{action: 'PING'}", "Unknown action: PING"},
                          Case{"{action: ''}", "Unknown action: "}}) {
        const auto reply = inPage(std::string("return await post(") + c.message + ");");
        EXPECT_EQ(reply, (nlohmann::json{{"rejected", c.error}})) << c.message;
    }
}

// Small in the page, enormous once expanded: sub-objects shared 23 levels deep, or nested 10,000
// levels (far deeper, and the engine's own page process gives up before the shell sees it).
// Each is refused as it is converted, and the bridge goes on answering.
TEST_F(BridgeGui, AMessageTooLargeOnceExpandedIsRefusedAndWritesNothing) {
    // In the first builder both sides of each level point to the same object, so 24 objects expand
    // to 2^23 = 8,388,608 leaves. Both messages carry a valid action and content, which leaves the
    // extra field as the reason for refusal.
    const char* const builders[] = {
        "let v = {leaf: 'x'}; for (let i = 0; i < 23; ++i) v = {left: v, right: v};"
        " const message = {action: 'persist', content: 'kept?', extra: v};",
        "let v = {}; for (let i = 0; i < 10000; ++i) v = {v};"
        " const message = {action: 'persist', content: 'kept?', extra: v};",
    };
    for (const char* builder : builders) {
        // The builder's source runs first and must define message, which the appended code posts.
        const auto reply = inPage(std::string(builder) +
                                  " try { return await post(message); } catch (e) { return {rejected: String(e.message || e)}; }");
        EXPECT_EQ(reply, (nlohmann::json{{"rejected", "Bad message"}})) << builder;
    }
    EXPECT_FALSE(std::filesystem::exists(store->documentPath()));
    EXPECT_EQ(inPage("return (await post({action: 'ping'})).version;"), 2);
}

// A form's draft holds at most 1 MiB of UTF-8 and a part of a document 4 MiB; a text past that is
// refused before it is copied (a 400 MB draft would hold the main thread for seconds), with its
// reason, and nothing is written. At the limits, and in actions without one, texts go through.
TEST_F(BridgeGui, ADraftOrDocumentPartPastItsLimitIsRefusedBeforeItIsCopied) {
    struct Case {
        const char* message;
        const char* error;  // none: the message goes through
    };
    const char* const draftRefused = "The \"draft\" message was refused: it carries a text of more than 1 MiB";
    const char* const partRefused = "The \"persistPart\" message was refused: it carries a text of more than 4 MiB";
    const Case cases[] = {
        {"{action: 'draft', content: 'x'.repeat(400 * 1024 * 1024)}", draftRefused},
        {"{action: 'draft', content: 'x'.repeat(1024 * 1024 + 1)}", draftRefused},
        {"{action: 'draft', content: '\u00e9'.repeat(512 * 1024 + 1)}", draftRefused},  // 2 bytes each
        {"{action: 'draft', content: 'x', note: 'y'.repeat(2 * 1024 * 1024)}", draftRefused},
        {"{action: 'persistPart', saveId: 's', index: 0, text: 'x'.repeat(4 * 1024 * 1024 + 1)}", partRefused},
        {"{action: 'persistPart', saveId: 's', index: 0, text: '\u20ac'.repeat(1398102)}", partRefused},  // 3 bytes
        {"{action: 'draft', content: 'x'.repeat(1024 * 1024)}", nullptr},
        {"{action: 'persistPart', saveId: 's', index: 0, text: '\u20ac'.repeat(1024 * 1024)}", nullptr},
    };
    for (const Case& c : cases) {
        const auto reply = inPage(std::string("return await post(") + c.message + ");");
        if (c.error) EXPECT_EQ(reply, (nlohmann::json{{"rejected", c.error}})) << c.message;
        else EXPECT_EQ(reply, (nlohmann::json{{"ok", true}})) << c.message;
    }
    EXPECT_EQ(readWholeFile(store->formDraftPath()).value_or("").size(), 1024u * 1024u) << "the last draft is kept";
    EXPECT_EQ(inPage("return (await post({action: 'ping'})).version;"), 2);
}

// "Safety Snapshots" replaced by a plain file, as a full disk would also do: no snapshot.
TEST_F(BridgeGui, ASnapshotThatWasNotWrittenIsAnsweredWithItsError) {
    EXPECT_EQ(inPage("return await post({action: 'snapshot', reason: 'nothing yet'});"), (nlohmann::json{{"ok", true}}))
        << "without a document there is nothing to lose";
    // A document has to exist first, otherwise the later snapshot would succeed with nothing to
    // copy, as the one above did.
    ASSERT_EQ(inPage("return await post({action: 'persist', content: '{}'});"), (nlohmann::json{{"ok", true}}));
    // The folder has to go before a plain file can take its name.
    std::filesystem::remove_all(store->snapshotFolder());
    { std::ofstream(store->snapshotFolder()) << "in the way"; }
    const auto failed = inPage("return await post({action: 'snapshot', reason: 'before import/restore'});");
    EXPECT_EQ(failed["ok"], false) << failed;
    EXPECT_NE(failed.value("error", "").find("Not a directory"), std::string::npos) << failed;
}

TEST_F(BridgeGui, PersistWritesTheDocumentAndReportsAFailedWriteAsAValue) {
    // The text mixes one-, two- and four-byte UTF-8 characters, so a wrong conversion on the way
    // to disk would show. It is pasted into a single-quoted script string and so must contain no
    // single quote or backslash.
    const std::string document = "{\"farm\":\"Hafod Ŷr 🐑\"}";
    EXPECT_EQ(inPage("return await post({action: 'persist', content: '" + document + "'});"),
              (nlohmann::json{{"ok", true}}));
    EXPECT_EQ(readWholeFile(store->documentPath()), document);

    // With its folder gone the document cannot be written. The promise still resolves, with ok
    // false and an error text, so the page need not catch anything.
    std::filesystem::remove_all(store->folder());
    const auto failed = inPage("return await post({action: 'persist', content: '{}'});");
    EXPECT_EQ(failed["ok"], false);
    ASSERT_TRUE(failed["error"].is_string());
    EXPECT_NE(failed["error"].get<std::string>().find("farm-data.json"), std::string::npos) << failed;
}

// A missing content field is answered with ok false, not with a rejection, and must not leave an
// empty document behind.
TEST_F(BridgeGui, PersistWithoutAnyContentIsRefusedAndWritesNothing) {
    const auto reply = inPage("return await post({action: 'persist'});");
    EXPECT_EQ(reply["ok"], false);
    EXPECT_FALSE(std::filesystem::exists(store->documentPath()));
}

}  // namespace
}  // namespace orvane::test_support
