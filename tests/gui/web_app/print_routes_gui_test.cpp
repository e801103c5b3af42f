// Every way of printing and exporting in the farm application, tried as the farmer tries it: each
// screen's own Print button and File > Print, in the real host on WebKitGTK, printed through the
// host's print job to a PDF and read back; and each screen's CSV export, opened by LibreOffice.
// A route whose page hands over no document (so that the window itself would be printed) fails.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <webkit/webkit.h>

#include "app/menu_commands.h"
#include "platform/gtk/gtk_web_view.h"
#include "print/print_job.h"
#include "tests/support/gtk/farm_print_session.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_app/page_text.h"

namespace orvane::test_support {
namespace {

const PageScript kPage{"print_routes_page.js"};

namespace fs = std::filesystem;
using nlohmann::json;
using Texts = std::vector<std::string>;

struct Route {
    std::string name;
    std::string reach;       // the page script that brings the screen up as the farmer leaves it (reach())
    std::string button = "Print";  // the screen's own; File > Print is tried after it
    std::string title;       // the document's own title
    Texts onPaper;           // its column headings and a known row
    Texts notOnPaper;        // what its filters leave out
    Texts alsoNamed;         // side bar entries the document may name besides its title
    std::string jobTitle;    // the print's name, the file name proposed for it; empty: not checked
    // The CSV export of the same screen, when it has one.
    std::string exportButton;  // its first button of that name is the export
    Texts csvColumns;        // headings the file shares with the paper
    Texts csvText;           // cells that must stay text (tags)
    Texts csvDates;          // ISO dates that must stay dates
    std::string csvName;     // the file name proposed
    bool across = false;     // A4 turned across (landscape), as a table of many columns is; upright otherwise
};

// The day `back` days before today, as the page's calendar reads it (local time).
std::string isoDaysAgo(int back) {
    const auto day = std::chrono::system_clock::now() - std::chrono::hours(24) * back;
    const std::time_t t = std::chrono::system_clock::to_time_t(day);
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// "{d3}" becomes the date three days ago, "{d-25}" the date 25 days ahead.
std::string withDays(std::string text) {
    static const std::regex token(R"(\{d(-?\d+)\})");
    std::string out;
    std::sregex_iterator it(text.begin(), text.end(), token), end;
    std::size_t last = 0;
    for (; it != end; ++it) {
        out += text.substr(last, it->position() - last) + isoDaysAgo(std::stoi((*it)[1].str()));
        last = it->position() + it->length();
    }
    return out + text.substr(last);
}

// "12 Dec 2026", as the screens and paper write a date.
std::string shownDate(const std::string& iso) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::to_string(std::stoi(iso.substr(8, 2))) + " " + months[std::stoi(iso.substr(5, 2)) - 1] + " " +
           iso.substr(0, 4);
}

// A small farm with something on every screen: a cow under withdrawal, her two calves still to be
// tagged, a ewe treated long ago, a ewe sold with her haulier, a steer known by its electronic tag
// that died and was collected, weighings, a purchase of medicine, and a batch of lambs treated as
// a count.
constexpr const char* kFarm = R"({
  "schemaVersion": 1,
  "farm": {"name": "Hillhead Farm", "holdingNumber": "12/345/6789", "keeper": "Morag Dunn"},
  "settings": {"species": [], "lastBackupAt": "{d0}T08:00:00Z", "setupDone": true},
  "locations": [{"id": "l_low", "name": "Low park", "archived": false}],
  "groups": [], "photos": [],
  "medicines": [{"id": "m_oxy", "name": "Oxytetracycline LA", "meatDays": 28, "milkDays": 7, "doseUnit": "ml",
                 "route": "Intramuscular", "archived": false}],
  "animals": [
    {"id": "a_bess", "officialTag": "UK 123450 500012", "managementTag": "0042", "electronicTag": "826000123456789",
     "name": "Bess", "species": "Cattle", "breed": "Luing", "sex": "female", "birthDate": "2021-03-01",
     "origin": "born", "status": "active", "locationId": "l_low", "photoIds": []},
    {"id": "a_eilidh", "officialTag": "UK0 712345 00012", "species": "Sheep", "sex": "female",
     "birthDate": "2022-04-02", "origin": "born", "status": "active", "photoIds": []},
    {"id": "a_sold", "officialTag": "UK0 712345 00031", "species": "Sheep", "sex": "female", "birthDate": "2022-04-02",
     "origin": "born", "status": "sold", "statusDate": "{d20}", "onFarm": false, "photoIds": []},
    {"id": "a_calf1", "managementTag": "HH77", "species": "Cattle", "sex": "male", "birthDate": "{d10}", "damId": "a_bess",
     "origin": "born", "status": "active", "photoIds": []},
    {"id": "a_calf2", "managementTag": "HH78", "species": "Cattle", "sex": "female", "birthDate": "{d10}", "damId": "a_bess",
     "origin": "born", "status": "active", "photoIds": []},
    {"id": "a_dead", "electronicTag": "826 000999888777", "species": "Cattle", "sex": "male", "birthDate": "2024-05-01",
     "origin": "born", "status": "dead", "statusDate": "{d15}", "statusReason": "Pneumonia", "photoIds": []}
  ],
  "records": [
    {"id": "r_oxy", "type": "treatment", "animalId": "a_bess", "date": "{d3}", "medicineId": "m_oxy",
     "medicine": "Oxytetracycline LA", "batch": "BX-4471", "dose": "20", "doseUnit": "ml", "route": "Intramuscular",
     "reason": "Foul in the foot", "givenBy": "Morag Dunn", "vet": "Alasdair Grant MRCVS", "meatDays": 28, "milkDays": 7,
     "meatClearDate": "{d-25}", "milkClearDate": "{d-4}", "photoIds": [], "deleted": false},
    {"id": "r_old", "type": "treatment", "animalId": "a_eilidh", "date": "{d300}", "medicine": "Zolvix", "batch": "ZV-88",
     "dose": "5", "doseUnit": "ml", "givenBy": "Morag Dunn", "meatDays": 7, "milkDays": 0,
     "meatClearDate": "{d293}", "milkClearDate": "{d300}", "photoIds": [], "deleted": false},
    {"id": "r_w1", "type": "weight", "animalId": "a_bess", "date": "{d40}", "weightKg": 512, "photoIds": [], "deleted": false},
    {"id": "r_w2", "type": "weight", "animalId": "a_bess", "date": "{d10}", "weightKg": 530, "photoIds": [], "deleted": false},
    {"id": "r_sale", "type": "sale", "animalId": "a_sold", "date": "{d20}", "buyer": "Dingwall mart", "holding": "66/001/0001",
     "documentRef": "ARAMS 7781", "haulier": "Munro Haulage", "vehicle": "SK21 ABC", "notes": "Went in the morning",
     "photoIds": [], "deleted": false},
    {"id": "r_death", "type": "death", "animalId": "a_dead", "date": "{d15}", "cause": "Pneumonia",
     "collector": "Highland Fallen Stock", "collectionRef": "HFS-5521", "photoIds": [], "deleted": false}
  ],
  "purchases": [{"id": "mp_1", "medicineId": "m_oxy", "medicine": "Oxytetracycline LA", "supplier": "Inverness Vet Supplies",
                 "batch": "BX-4471", "expiry": "2028-06-30", "quantity": 100, "unit": "ml", "date": "{d30}",
                 "deleted": false}],
  "batches": [{"id": "b_lambs", "species": "Sheep", "mark": "UK0 712345", "name": "Tup lambs"}],
  "batchRecords": [
    {"id": "br_1", "batchId": "b_lambs", "type": "birth", "date": "{d100}", "count": 48, "deleted": false},
    {"id": "br_2", "batchId": "b_lambs", "type": "treatment", "date": "{d5}", "count": 48, "medicineId": "m_oxy",
     "medicine": "Oxytetracycline LA", "batch": "BX-4471", "dose": "2", "doseUnit": "ml", "meatDays": 28, "milkDays": 7,
     "notForMilk": false, "meatClearDate": "{d-23}", "milkClearDate": "{d-2}", "deleted": false}
  ]
})";

// What a print of the window would hold, and no document does.
const Texts kWindowOnly = {"Export CSV", "Back up", "Find an animal", "Print card", "Record a treatment",
                           "Add a record", "Add a batch", "Add a purchase", "All changes saved"};
const Texts kSideBar = {"Today", "Register", "Batches", "In withdrawal", "Milk at a milking", "Eggs on a day",
                        "Medicine book", "Records", "Weights", "Medicines", "Medicine cabinet", "Reports",
                        "Places and groups", "Farm and back-ups"};

// The page script that brings a screen up: `function` of print_routes_page.js with `args`.
std::string reach(std::string_view function, const json& args) { return kPage.call(function, args); }
std::string nav(const std::string& entry, const std::string& heading) { return reach("goTo", json::array({entry, heading})); }
std::string report(const std::string& label, const std::string& title) {
    return reach("openReport", json::array({label, title}));
}

// A row names only what it checks; the rest stays empty.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<Route> routes() {
    const std::string bookFrom = isoDaysAgo(30), today = isoDaysAgo(0), reportFrom = isoDaysAgo(60);
    const Texts bookPaper = {"Date", "Animals", "Species", "Medicine", "Batch", "Quantity", "Given by", "Vet",
                             "Meat clear", "Milk clear", "UK 123450 500012", "Oxytetracycline LA", "BX-4471",
                             "Alasdair Grant", shownDate(isoDaysAgo(3)), "48 Sheep"};
    const Texts bookCsv = {"Species", "Medicine", "Batch", "Route", "Reason", "Given by", "Vet", "Meat clear from",
                           "Milk clear from"};
    const auto with = [](Texts texts, const Texts& more) {
        texts.insert(texts.end(), more.begin(), more.end());
        return texts;
    };
    return {
        {.name = "Today", .reach = nav("Today", "Today"), .title = "Today on the farm",
         .onPaper = {"What falls due"}, .alsoNamed = {"In withdrawal", "Register"}, .exportButton = "Export CSV"},
        {.name = "a line of what falls due",
         .reach = reach("openTheLineOfTwoAnimals", json::array()),
         .title = "Official tag for cattle born here", .onPaper = {"Due", "What", "Animal", "HH77", "HH78"},
         .exportButton = "Export CSV", .csvColumns = {"Due", "What", "Animal"}, .csvText = {"HH77"}},
        {.name = "the register", .reach = nav("Register", "Register"), .title = "Herd register",
         .onPaper = {"Official tag", "Management tag", "Birth date", "UK 123450 500012", "0042", "Luing"},
         .jobTitle = "Herd register - Hillhead Farm - " + today, .exportButton = "Export CSV",
         .csvColumns = {"Official tag", "Management tag", "Birth date"}, .csvText = {"UK 123450 500012", "0042"},
         .csvDates = {"2021-03-01"}, .csvName = "Herd register - Hillhead Farm - " + today + ".csv", .across = true},
        {.name = "an animal's card",
         .reach = reach("openBesssCard", json::array()),
         .button = "Print card", .title = "Animal record",
         .onPaper = {"Official tag", "Bess", "UK 123450 500012", "Oxytetracycline LA"},
         .alsoNamed = {"Records", "Weights"}},
        {.name = "in withdrawal", .reach = nav("In withdrawal", "In withdrawal"), .title = "Animals in withdrawal",
         .onPaper = {"Official tag", "Meat clear from", "UK 123450 500012", shownDate(isoDaysAgo(-25)),
                     "Batches in withdrawal", "UK0 712345 (48 Sheep)", shownDate(isoDaysAgo(-23))},
         .notOnPaper = {"UK0 712345 00012"}, .alsoNamed = {"Batches"}, .exportButton = "Export CSV",
         .csvColumns = {"Official tag", "Meat clear from"}, .csvText = {"UK 123450 500012"},
         .csvDates = {isoDaysAgo(-25)}, .csvName = "Animals in withdrawal - Hillhead Farm - " + today + ".csv"},
        {.name = "milk at a milking", .reach = nav("Milk at a milking", "Milk at a milking"),
         .title = "Milk at a milking", .onPaper = {"Keep out of the tank (0)", "May go in the tank (0)"}},
        {.name = "eggs on a day", .reach = nav("Eggs on a day", "Eggs on a day"), .title = "Eggs on a day",
         .onPaper = {"Keep back the eggs (0)", "Eggs may be sold (0)", shownDate(today)}},
        {.name = "the medicine book", .reach = nav("Medicine book", "Medicine book"), .title = "Medicine book",
         .onPaper = with(bookPaper, {"All treatments and vaccinations", "Zolvix", "UK0 712345 00012", "Purchases",
                                     "Inverness Vet Supplies", shownDate("2028-06-30")}),
         .jobTitle = "Medicine book - Hillhead Farm - " + today, .exportButton = "Export CSV",
         .csvColumns = bookCsv, .csvText = {"UK 123450 500012", "UK0 712345 00012", "48 Sheep, batch UK0 712345"},
         .csvDates = {isoDaysAgo(3)}, .csvName = "Medicine book - Hillhead Farm - " + today + ".csv", .across = true},
        {.name = "the medicine book filtered", .reach = reach("filterTheBook", json::array({bookFrom})),
         .title = "Medicine book",
         .onPaper = with(bookPaper, {"matching \"oxy\"", shownDate(bookFrom) + " to " + shownDate(today)}),
         .notOnPaper = {"Zolvix", "UK0 712345 00012"},
         .jobTitle = "Medicine book - Hillhead Farm - " + bookFrom + " to " + today, .exportButton = "Export CSV",
         .csvColumns = bookCsv, .csvText = {"UK 123450 500012"}, .csvDates = {isoDaysAgo(3)},
         .csvName = "Medicine book - Hillhead Farm - " + bookFrom + " to " + today + ".csv", .across = true},
        {.name = "records", .reach = nav("Records", "Records"), .title = "Records",
         .onPaper = {"Date", "Record", "Details", "Weight", "530 kg", "Munro Haulage"}, .exportButton = "Export CSV",
         .csvColumns = {"Date", "Record", "Details", "Notes"}, .csvText = {"UK 123450 500012"},
         .csvDates = {isoDaysAgo(10)}, .csvName = "Records - Hillhead Farm - " + today + ".csv"},
        {.name = "weights", .reach = nav("Weights", "Weights"), .title = "Weights and gains",
         .onPaper = {"530", "UK 123450 500012"}, .alsoNamed = {"Weights"}, .exportButton = "Export CSV",
         .csvColumns = {"Animal", "Species", "Last weight (kg)", "Weighed on"}, .csvText = {"UK 123450 500012"},
         .csvDates = {isoDaysAgo(10)}},
        {.name = "the medicines list", .reach = nav("Medicines", "Medicines"), .title = "Medicines",
         .onPaper = {"Medicine", "Withdrawal", "Oxytetracycline LA"}, .exportButton = "Export CSV",
         .csvColumns = {"Medicine", "Withdrawal"}},
        {.name = "the medicine cabinet", .reach = nav("Medicine cabinet", "Medicine cabinet"),
         .title = "Medicine cabinet", .onPaper = {"Oxytetracycline LA", "BX-4471", "Inverness Vet Supplies"},
         .exportButton = "Export CSV", .csvColumns = {"Medicine", "Batch", "Supplier", "Bought", "Expiry"},
         .csvText = {"BX-4471"}, .csvDates = {"2028-06-30", isoDaysAgo(30)},
         .csvName = "Medicine cabinet - Hillhead Farm - " + today + ".csv", .across = true},
        {.name = "batches", .reach = nav("Batches", "Batches"), .title = "Batches",
         .onPaper = {"Batch", "Species", "Tup lambs", "48"}},
        {.name = "the holding's animals report",
         .reach = report("Animals on the holding on a day", "Animals on the holding"),
         .title = "Animals on the holding",
         .onPaper = {"By species", "Official tag", "UK 123450 500012", "Batches", "UK0 712345"},
         .notOnPaper = {"UK0 712345 00031"}, .alsoNamed = {"Batches"},
         .jobTitle = "Animals on the holding - Hillhead Farm - " + today, .exportButton = "Export CSV",
         .csvColumns = {"Species", "Head"},
         .csvName = "Animals on the holding by species - Hillhead Farm - " + today + ".csv"},
        {.name = "the movements report",
         .reach = reach("openTheMovementsReport", json::array({reportFrom, today, shownDate(reportFrom)})),
         .title = "Movements and changes",
         .onPaper = {"Movement document", "Haulier", "Vehicle", "Notes", "ARAMS 7781", "Munro Haulage", "SK21 ABC",
                     "Went in the morning", "Highland Fallen Stock", "HFS-5521", "UK0 712345 00031",
                     "826 000999888777", "HH77"},
         .jobTitle = "Movements and changes - Hillhead Farm - " + reportFrom + " to " + today,
         .exportButton = "Export CSV",
         .csvColumns = {"Date", "Movement", "From holding", "To holding", "Movement document", "Haulier or collector",
                        "Vehicle", "Notes"},
         .csvDates = {isoDaysAgo(20)},
         .csvName = "Movements and changes - Hillhead Farm - " + reportFrom + " to " + today + ".csv", .across = true},
        {.name = "the medicine use report", .reach = report("Medicine use over a period", "Medicine use"),
         .title = "Medicine use", .onPaper = {"By medicine", "Oxytetracycline LA"}, .alsoNamed = {"Batches"},
         .exportButton = "Export CSV", .csvColumns = {"Medicine", "Treatments", "Doses", "Last dose"}, .across = true},
        {.name = "the mortality report",
         .reach = report("Mortality and births over a period", "Mortality and births"), .title = "Mortality and births",
         .onPaper = {"By species", "Cattle"}, .exportButton = "Export CSV",
         .csvColumns = {"Species", "At the start", "Died", "At the end"}, .across = true},
    };
}
#pragma GCC diagnostic pop

struct Cell {
    std::string type;
    std::string text;
    std::string date;
};

// The cells of a flat OpenDocument spreadsheet: value type, shown text and date value.
std::vector<std::vector<Cell>> sheetRows(const fs::path& fods) {
    std::ifstream in(fods);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex row(R"(<table:table-row[^>]*>([\s\S]*?)</table:table-row>)");
    static const std::regex cell(R"(<table:table-cell([^>]*?)(?:/>|>([\s\S]*?)</table:table-cell>))");
    static const std::regex type(R"re(office:value-type="([^"]+)")re"), date(R"re(office:date-value="([^"]+)")re");
    static const std::regex tags("<[^>]+>"), edges(R"(^\s+|\s+$)");
    std::vector<std::vector<Cell>> rows;
    const std::sregex_iterator end;
    for (std::sregex_iterator r(xml.begin(), xml.end(), row); r != end; ++r) {
        const std::string inner = (*r)[1].str();
        std::vector<Cell> cells;
        for (std::sregex_iterator c(inner.begin(), inner.end(), cell); c != end; ++c) {
            const std::string attributes = (*c)[1].str();
            std::smatch m;
            Cell out;
            if (std::regex_search(attributes, m, type)) out.type = m[1].str();
            if (std::regex_search(attributes, m, date)) out.date = m[1].str();
            out.text = std::regex_replace(std::regex_replace((*c)[2].str(), tags, ""), edges, "");
            cells.push_back(out);
        }
        rows.push_back(cells);
    }
    return rows;
}

struct Exported {
    std::string route;
    std::string filename;
    fs::path file;
};

class PrintRoutesGui : public ::testing::Test {
protected:
    void checkPaper(const Route& route, const fs::path& pdf) {
        SCOPED_TRACE(route.name);
        const std::string text = pdfText(pdf);
        ASSERT_FALSE(text.empty()) << "nothing printed";
        const std::string size = commandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null | grep '^Page size'");
        EXPECT_NE(size.find(route.across ? "842 x 595" : "595 x 842"), std::string::npos)
            << "not A4 as asked: " << size;
        for (const Texts* expectedTexts : {&route.onPaper, &route.csvColumns}) {
            for (const std::string& expected : *expectedTexts) {
                EXPECT_NE(text.find(expected), std::string::npos) << expected << " is missing from:\n" << text;
            }
        }
        for (const std::string& title :
             {route.title, std::string("Hillhead Farm"), std::string("Holding 12/345/6789")}) {
            EXPECT_NE(text.find(title), std::string::npos) << title << " is missing from:\n" << text;
        }
        for (const std::string& absent : route.notOnPaper) {
            EXPECT_EQ(text.find(absent), std::string::npos) << absent << " is filtered out, yet printed:\n" << text;
        }
        for (const std::string& control : kWindowOnly) {
            EXPECT_EQ(text.find(control), std::string::npos) << "the window's " << control << " is on paper:\n" << text;
        }
        for (const std::string& entry : kSideBar) {
            const bool own = route.title.find(entry) != std::string::npos ||
                             std::find(route.alsoNamed.begin(), route.alsoNamed.end(), entry) != route.alsoNamed.end();
            if (!own) {
                EXPECT_EQ(text.find(entry), std::string::npos) << "the side bar's " << entry << ":\n" << text;
            }
        }
    }

    void checkSheet(const Route& route, const fs::path& fods) {
        SCOPED_TRACE(route.name + ", its CSV file");
        const auto rows = sheetRows(fods);
        ASSERT_GE(rows.size(), 1u) << "no heading row in " << fods;
        Texts heads;
        for (const Cell& c : rows[0]) heads.push_back(c.text);
        for (const std::string& column : route.csvColumns) {
            EXPECT_NE(std::find(heads.begin(), heads.end(), column), heads.end()) << "no column " << column;
        }
        auto find = [&](auto match) -> const Cell* {
            for (std::size_t i = 1; i < rows.size(); ++i) {
                for (const Cell& c : rows[i]) {
                    if (match(c)) return &c;
                }
            }
            return nullptr;
        };
        for (const std::string& tag : route.csvText) {
            const Cell* c = find([&](const Cell& x) { return x.text == tag; });
            ASSERT_NE(c, nullptr) << tag << " is not in the file whole";
            EXPECT_EQ(c->type, "string") << tag;
        }
        for (const std::string& iso : route.csvDates) {
            EXPECT_NE(find([&](const Cell& x) { return x.type == "date" && x.date.substr(0, 10) == iso; }), nullptr)
                << iso << " is not a date in the file";
        }
        EXPECT_EQ(find([](const Cell& x) { return x.type == "float" && x.text.size() >= 12; }), nullptr)
            << "a tag became a number";
    }
};

TEST_F(PrintRoutesGui, EveryPrintAndExportHoldsItsDocument) {
    PrintSession session;
    const std::vector<Route> table = routes();
    struct Printed {
        std::size_t route;
        std::string ask;
        fs::path pdf;
    };
    std::vector<Printed> printed;
    std::vector<Exported> exported;

    runFarmInPrintSession(session, ORVANE_WEB_APP_FOLDER, withDays(kFarm), [&](FarmInPrintSession& farm) {
        WebKitWebView* view = farm.view;
        FarmWebView& host = farm.host;
        // The save panel would wait for a person: the page's file is caught on its way to it (the
        // panel and the writing of the file are tried on their own: tests/unit/bridge/export_saver_test).
        ASSERT_EQ(pageText(view, kPage.call("catchTheSavedFiles")), "ready");

        // Prints the screen as `ask` asks into `pdf` and waits for the print job to end; false when
        // the page handed over no document (the shell would then print the window).
        const auto printOnce = [&](const Route& route, const std::string& ask, const fs::path& pdf) {
            farm.platform.gtkPrintOperations().printToFileInsteadOfDialog(pdf);
            if (ask == "File > Print") {
                webkit_web_view_evaluate_javascript(view, MenuCommands::kPrintScript, -1, nullptr, nullptr, nullptr,
                                                    nullptr, nullptr);
            } else {
                pageText(view, kPage.call("pressTheScreensButton", json::array({route.button})));
            }
            if (!runUntil([&] { return host.printJob() != nullptr; }, 10)) {
                ADD_FAILURE() << ask << ": the page handed over no document, so the window would be printed";
                return false;
            }
            const auto* job = dynamic_cast<const PrintJob*>(host.printJob());
            if (!route.jobTitle.empty() && job) {
                EXPECT_EQ(job->title, route.jobTitle) << ask;
            }
            EXPECT_TRUE(runUntil([&] { return host.printJob() == nullptr; }, 60)) << ask << ": the print never ended";
            return true;
        };

        for (std::size_t i = 0; i < table.size(); ++i) {
            const Route& route = table[i];
            SCOPED_TRACE(route.name);
            const std::string reached = pageText(view, route.reach);
            if (reached != "reached") {
                ADD_FAILURE() << reached;
                continue;
            }
            for (const std::string ask : {"its button", "File > Print"}) {
                const fs::path pdf = session.root() / ("route-" + std::to_string(i) + "-" +
                                                       std::to_string(printed.size()) + ".pdf");
                if (printOnce(route, ask, pdf)) printed.push_back({i, ask, pdf});
            }

            if (route.exportButton.empty()) continue;
            const std::string saved = pageText(view, kPage.call("exportTheScreen", json::array({route.exportButton})));
            const auto message = nlohmann::json::parse(saved, nullptr, false);
            if (!message.is_object()) {
                ADD_FAILURE() << "no export: " << saved;
                continue;
            }
            const fs::path csv = session.root() / ("route-" + std::to_string(i) + ".csv");
            std::ofstream(csv, std::ios::binary) << message.value("content", "");
            exported.push_back({route.name, message.value("filename", ""), csv});
        }
    });

    for (const Printed& paper : printed) {
        SCOPED_TRACE(paper.ask);
        checkPaper(table[paper.route], paper.pdf);
    }
    // One start of the spreadsheet program reads every file.
    std::string files;
    for (const Exported& e : exported) files += " '" + e.file.string() + "'";
    const std::string profile = "file://" + (session.root() / "office").string();
    // Read as the import dialog offers a file that starts with a UTF-8 byte-order mark: comma
    // separated, quoted with ", UTF-8 (76), from the first line, numbers and dates recognised.
    commandOutput("libreoffice -env:UserInstallation=" + profile +
                  " --headless --infilter='CSV:44,34,76,1,,0,false,true' --convert-to fods --outdir '" +
                  session.root().string() + "'" + files + " >/dev/null 2>&1");
    for (const Exported& e : exported) {
        const auto route = std::find_if(table.begin(), table.end(), [&](const Route& r) { return r.name == e.route; });
        if (!route->csvName.empty()) {
            EXPECT_EQ(e.filename, route->csvName) << route->name;
        }
        EXPECT_EQ(e.filename.find("output"), std::string::npos) << e.filename;
        checkSheet(*route, fs::path(e.file).replace_extension(".fods"));
    }
}

}  // namespace
}  // namespace orvane::test_support
