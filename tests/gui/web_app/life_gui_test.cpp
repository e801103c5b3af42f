// One life per animal, seen as the farmer sees it on real WebKitGTK: pigs moved off leave Today's
// count, bought pigs with no arrival date are listed by the report instead of being counted from
// the day they were typed in, "Add several" asks the arrival, a calf's missed tagging deadline
// stays overdue, and ewes known only by their electronic tags are named in the printed book.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "platform/gtk/gtk_web_view.h"
#include "print/print_job.h"
#include "store/farm_store.h"
#include "tests/support/fake_directories.h"
#include "tests/support/gtk/print_session.h"
#include "tests/gui/web_app/page_driver.h"
#include "tests/gui/web_app/page_text.h"
#include "web/farm_web_view.h"

namespace orvane::test_support {
namespace {

namespace fs = std::filesystem;

// Three pigs born here; two moved off to another holding in May, written before a move off
// ended an animal's time on the register (still "active"); five pigs bought in with no arrival
// date, entered on 10 June, and a sixth that died the day before; a calf born here in February
// that was never tagged; two ewes with electronic tags only, wormed together; a cow whose calf's
// birth weight was typed as 420 kg.
constexpr const char* kFarm = R"({
  "schemaVersion": 2,
  "farm": {"name": "Pen y Bryn", "holdingNumber": "54/321/0042"},
  "settings": {"species": [], "lastBackupAt": null, "setupDone": true, "dateOrder": "dmy"},
  "locations": [], "groups": [{"id": "g_fin", "name": "Finishers", "archived": false}], "medicines": [], "photos": [],
  "animals": [
    {"id": "a_p1", "managementTag": "P1", "species": "Pigs", "sex": "female", "birthDate": "2026-01-10", "origin": "born", "status": "active", "photoIds": []},
    {"id": "a_p2", "managementTag": "P2", "species": "Pigs", "sex": "female", "birthDate": "2026-01-10", "origin": "born", "status": "active", "photoIds": []},
    {"id": "a_p3", "managementTag": "P3", "species": "Pigs", "sex": "male", "birthDate": "2026-01-10", "origin": "born", "status": "active", "photoIds": []},
    {"id": "a_m1", "managementTag": "M1", "species": "Pigs", "sex": "male", "birthDate": "2026-01-10", "origin": "born", "status": "active", "onFarm": false, "locationSince": "2026-05-01", "photoIds": []},
    {"id": "a_m2", "managementTag": "M2", "species": "Pigs", "sex": "male", "birthDate": "2026-01-10", "origin": "born", "status": "active", "onFarm": false, "locationSince": "2026-05-01", "photoIds": []},
    {"id": "a_b1", "managementTag": "B1", "species": "Pigs", "sex": "unknown", "origin": "bought", "originDate": "", "status": "active", "createdAt": "2026-06-10T10:00:00Z", "photoIds": []},
    {"id": "a_b2", "managementTag": "B2", "species": "Pigs", "sex": "unknown", "origin": "bought", "originDate": "", "status": "active", "createdAt": "2026-06-10T10:00:00Z", "photoIds": []},
    {"id": "a_b3", "managementTag": "B3", "species": "Pigs", "sex": "unknown", "origin": "bought", "originDate": "", "status": "active", "createdAt": "2026-06-10T10:00:00Z", "photoIds": []},
    {"id": "a_b4", "managementTag": "B4", "species": "Pigs", "sex": "unknown", "origin": "bought", "originDate": "", "status": "active", "createdAt": "2026-06-10T10:00:00Z", "photoIds": []},
    {"id": "a_b5", "managementTag": "B5", "species": "Pigs", "sex": "unknown", "origin": "bought", "originDate": "", "status": "active", "createdAt": "2026-06-10T10:00:00Z", "photoIds": []},
    {"id": "a_b6", "managementTag": "B6", "species": "Pigs", "sex": "unknown", "origin": "bought", "originDate": "", "status": "dead", "statusDate": "2026-06-09", "createdAt": "2026-06-10T10:00:00Z", "photoIds": []},
    {"id": "a_c1", "managementTag": "C1", "species": "Cattle", "sex": "male", "birthDate": "2026-02-01", "origin": "born", "status": "active", "photoIds": []},
    {"id": "a_e1", "electronicTag": "826 012345600001", "species": "Sheep", "sex": "female", "birthDate": "2024-02-01", "origin": "bought", "originDate": "2024-03-01", "status": "active", "photoIds": []},
    {"id": "a_e2", "electronicTag": "826 012345600002", "species": "Sheep", "sex": "female", "birthDate": "2024-02-01", "origin": "bought", "originDate": "2024-03-01", "status": "active", "photoIds": []},
    {"id": "a_cow", "officialTag": "UK 123456 200002", "species": "Cattle", "sex": "female", "birthDate": "2020-03-01", "origin": "bought", "originDate": "2021-05-01", "status": "active", "photoIds": []},
    {"id": "a_nurse", "officialTag": "UK 123456 300003", "name": "Nurse", "species": "Cattle", "sex": "female", "birthDate": "2019-03-01", "origin": "bought", "originDate": "2021-05-01", "status": "active", "photoIds": []},
    {"id": "a_calf", "managementTag": "CALF", "species": "Cattle", "sex": "male", "birthDate": "2026-04-01", "damId": "a_cow", "origin": "born", "status": "active", "photoIds": []}
  ],
  "records": [
    {"id": "r_m1", "type": "movement", "direction": "off", "animalId": "a_m1", "date": "2026-05-01", "eventId": "e_off", "holding": "12/345/6789", "photoIds": []},
    {"id": "r_m2", "type": "movement", "direction": "off", "animalId": "a_m2", "date": "2026-05-01", "eventId": "e_off", "holding": "12/345/6789", "photoIds": []},
    {"id": "r_birth", "type": "birth", "animalId": "a_cow", "date": "2026-04-01", "offspringIds": ["a_calf"], "litter": [{"animalId": "a_calf", "sex": "male", "birthWeightKg": 420, "stillborn": false, "fosterDamId": null}], "photoIds": []},
    {"id": "r_b6", "type": "death", "kind": "died", "animalId": "a_b6", "date": "2026-06-09", "photoIds": []},
    {"id": "r_e1", "type": "treatment", "animalId": "a_e1", "date": "2026-03-01", "eventId": "e_worm", "medicine": "Footvax", "meatDays": 0, "milkDays": 0, "photoIds": []},
    {"id": "r_e2", "type": "treatment", "animalId": "a_e2", "date": "2026-03-01", "eventId": "e_worm", "medicine": "Footvax", "meatDays": 0, "milkDays": 0, "photoIds": []}
  ]
})";

TEST(LifeGui, TheSeenCasesFromTodayToThePrintedBook) {
    PrintSession session;
    std::error_code error;
    fs::remove_all(session.webFolder(), error);
    fs::create_directory_symlink(ORVANE_WEB_APP_FOLDER, session.webFolder(), error);
    ASSERT_FALSE(error) << error.message();
    const fs::path pdf = session.root() / "book.pdf";

    session.run([&](gtk::GtkPlatform& platform, const std::shared_ptr<gtk::GtkMainWindow>& window) {
        test_support::FakeDirectories directories;
        directories.supportDirectories = {session.root() / "share"};
        directories.home = session.root();
        FarmStore store(directories, platform.clock(), platform.workspace());
        std::ofstream(store.documentPath(), std::ios::binary) << kFarm;
        platform.gtkPrintOperations().printToFileInsteadOfDialog(pdf);

        FarmWebView host(platform, store, PrintJob::factory(platform));
        host.window = window;
        bool loaded = false;
        host.onFirstLoad = [&] { loaded = true; };
        window->setContentWebView(host.webView());
        host.load();
        ASSERT_TRUE(runUntil([&] { return loaded; }, 60)) << "the page never loaded";
        auto* view = WEBKIT_WEB_VIEW(gtk::gtkWidgetOf(host.webView()));

        const std::string today = pageText(view, pageDriver() + R"JS(
            const counts = await until(() => document.querySelector('.today-counts h2'), 'the counts');
            const overdue = text(await until(() => document.querySelector('.today-due'), 'what falls due'));
            return [text(counts), text(document.querySelector('.today-untagged')),
                    overdue.includes('C1') ? 'the calf is overdue' : overdue].join(' | ');
        )JS");
        EXPECT_EQ(today, "On the register now: 14 animals | 10 animals without an official tag · 2 overdue | "
                         "the calf is overdue") << "the two pigs moved off are not on the register";

        const std::string several = pageText(view, pageDriver() + R"JS(
            buttonNamed(document.querySelector('nav.sidebar'), 'Register').click();
            buttonNamed(await until(() => document.querySelector('.toolbar .actions'), 'the register'), 'Add several…').click();
            const dialog = await until(openDialog, 'the form');
            type(byLabel(dialog, 'Tags'), 'N1\nN2');
            choose(byLabel(dialog, 'The tags are'), 'Management tags');
            choose(byLabel(dialog, 'Species'), 'Pigs');
            choose(byLabel(dialog, 'Origin'), 'Bought in');
            buttonNamed(dialog, 'Add them').click();
            const refused = await until(() => text(dialog.querySelector('.form-errors')), 'the refusal');
            byLabel(dialog, 'On the holding before records began').click();
            type(byLabel(dialog, 'Records began on'), '01/04/2026');
            buttonNamed(dialog, 'Add them').click();
            const errors = () => text(dialog.querySelector('.form-errors'));
            await until(() => !dialog.isConnected || (errors() && errors() !== refused), 'the form');
            return dialog.isConnected ? 'refused again: ' + text(dialog.querySelector('.form-errors')) : refused;
        )JS");
        EXPECT_EQ(several, "Give the day they arrived, or tick \"On the holding before records began\" with the day "
                           "records began.");

        const std::string search = pageText(view, pageDriver() + R"JS(
            await registerReady();
            choose(document.querySelector('select[aria-label="Species"]'), 'Sheep');
            type(document.getElementById('global-search'), 'P1');
            const count = () => text(document.querySelector('#view .count'));
            const limited = await until(() => count().includes('search all') && count(), 'the limited search');
            buttonNamed(document.querySelector('#view .count'), ': search all').click();
            const all = await until(() => !count().includes('search all') && count(), 'the search of all');
            type(document.getElementById('global-search'), '');
            return limited + ' | ' + all;
        )JS");
        EXPECT_EQ(search, "0 of 16 animals of Sheep: search all | 1 of 16 animals");

        const std::string grouped = pageText(view, pageDriver() + R"JS(
            await registerReady();
            choose(document.querySelector('select[aria-label="Species"]'), 'Pigs');
            await until(() => text(document.querySelector('#view .count')).startsWith('10 of'), 'the pigs');
            document.querySelector('input[aria-label="Select every animal in the list"]').click();
            buttonNamed(document.querySelector('#view .toolbar'), 'Put in a group…').click();
            await submitDialog([['Group', 'Finishers']], 'Put them in it');
            choose(document.querySelector('select[aria-label="Species"]'), 'All species');
            choose(document.querySelector('select[aria-label="Group"]'), 'Finishers');
            const count = await until(() => text(document.querySelector('#view .count')).includes('Finishers') &&
                                      text(document.querySelector('#view .count')), 'the group');
            choose(document.querySelector('select[aria-label="Group"]'), 'All groups');
            return count;
        )JS");
        EXPECT_EQ(grouped, "10 of 16 animals in group Finishers") << "the selected pigs put in a group in one step";

        const std::string report = pageText(view, pageDriver() + R"JS(
            buttonNamed(document.querySelector('nav.sidebar'), 'Reports').click();
            choose(await until(() => document.getElementById('report-kind'), 'the reports'), 'Animals on the holding on a day');
            type(document.getElementById('report-date'), '1 Jun 2026');
            const subtitle = await until(() => text(document.querySelector('.report-output .subtitle')).includes('Jun 2026') &&
                                               text(document.querySelector('.report-output .subtitle')), 'the day');
            const headings = [...document.querySelectorAll('.report-output h3')].map(text);
            return [subtitle, headings[headings.length - 1]].join(' | ');
        )JS");
        EXPECT_EQ(report, "At the end of 1 Jun 2026: 11 animals | "
                          "6 animals have no arrival date and are not counted: give their dates.")
            << "three pigs, the two added as there before records began, the calves, the cows and the ewes; the six pigs "
               "bought with no date are listed, not counted";

        const std::string weight = pageText(view, pageDriver() + R"JS(
            const search = document.getElementById('global-search');
            type(search, 'CALF');
            search.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
            const editButton = () => buttonNamed(document.querySelector('#view .toolbar'), 'Edit…');
            await until(() => document.querySelector('#view .card-page'), 'the calf\'s card');
            editButton().click();
            let dialog = await until(openDialog, 'the form');
            const typed = byLabel(dialog, 'Birth weight (kg)').value;
            type(byLabel(dialog, 'Birth weight (kg)'), '42');
            await pick(byLabel(dialog, 'Fostered on'), 'Nurse');
            buttonNamed(dialog, 'Save changes').click();
            await until(() => !dialog.isConnected || text(dialog.querySelector('.form-errors')), 'the form to close');
            if (dialog.isConnected) return 'refused: ' + text(dialog.querySelector('.form-errors'));
            editButton().click();
            dialog = await until(openDialog, 'the form again');
            const kept = byLabel(dialog, 'Birth weight (kg)').value;
            buttonNamed(dialog, 'Cancel').click();
            type(search, 'Nurse');
            search.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
            const card = await until(() => text(document.querySelector('#view .card-page')).includes('Fostered on') &&
                                     text(document.querySelector('#view .details')), 'the foster dam\'s card');
            type(search, '');
            return typed + ' -> ' + kept + (card.includes('Fostered onCALF') ? ' | fostered on Nurse' : ' | ' + card);
        )JS");
        EXPECT_EQ(weight, "420 -> 42 | fostered on Nurse")
            << "the calf's form corrects its entry in its dam's birth record, and the foster dam's card names it";

        const std::string book = pageText(view, pageDriver() + R"JS(
            buttonNamed(document.querySelector('nav.sidebar'), 'Medicine book').click();
            await until(() => document.querySelector('#view .toolbar h1'), 'the book');
            window.printPage('Medicine book');
            return 'printed';
        )JS");
        ASSERT_EQ(book, "printed");
        ASSERT_TRUE(runUntil([&] { return host.printJob() != nullptr; }, 30)) << "the page did not ask to print";
        ASSERT_TRUE(runUntil([&] { return host.printJob() == nullptr; }, 60)) << "the print never ended";
    });

    std::string text = commandOutput("pdftotext '" + pdf.string() + "' - 2>/dev/null");
    std::replace(text.begin(), text.end(), '\n', ' ');
    for (const char* expected : {"Footvax", "826 012345600001", "826 012345600002"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " is missing from:\n" << text;
    }
    EXPECT_EQ(text.find(" ? "), std::string::npos) << "an animal printed as \"?\":\n" << text;
}

}  // namespace
}  // namespace orvane::test_support
