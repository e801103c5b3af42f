/*
 * Builds a synthetic farm as one JSON object and returns it as text. The entry function creates a
 * fresh generator, which fills the fixed lists, then the animals in index order, then their
 * records, and afterwards it attaches the photos. All random choices come from one stream with a
 * fixed seed, so the number and order of draws are part of the result: adding, removing or moving
 * a draw changes what follows it. Other values follow from an animal's index, which lets separate
 * steps agree on species, sex and ids without looking them up.
 */
#include "bench/web_app/farm_generator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvane::bench {

namespace {

using nlohmann::json;
namespace chrono = std::chrono;

// Ten matches the cases of the switch in record(), so an animal gets one full set: four medicine
// records, three weights, a movement, a breeding and a note. It also spaces the record ids.
constexpr int kRecordsPerAnimal = 10;
// Births start here and are drawn from 3,900 days, so the latest is 4 September 2026, still before
// kLastDay.
const chrono::sys_days kFirstDay = chrono::year{2016} / 1 / 1;
const chrono::sys_days kLastDay = chrono::year{2026} / 12 / 1;

// Zero padding keeps the text at ten characters and makes its alphabetical order the order of the
// dates.
std::string isoDate(chrono::sys_days day) {
    const chrono::year_month_day ymd{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

std::string isoTime(chrono::sys_days day) { return isoDate(day) + "T09:30:00.000Z"; }

// Pads to eight digits, so ids of one prefix sort by index: "a" and 42 give a_00000042.
std::string id(const char* prefix, int index) {
    char text[32];
    std::snprintf(text, sizeof text, "%s_%08d", prefix, index);
    return text;
}

struct Species {
    const char* name;
    std::array<const char*, 3> breeds;
    int gestationDays;
};
// The position matters: animal i takes entry i % 4, and the choice of a dam steps back by
// multiples of this array's size to stay within the species.
constexpr std::array<Species, 4> kSpecies{{{"Cattle", {"Welsh Black", "Hereford", "Holstein Friesian"}, 283},
                                          {"Sheep", {"Lleyn", "Texel", "Welsh Mountain"}, 147},
                                          {"Goats", {"Saanen", "Boer", "Anglo-Nubian"}, 150},
                                          {"Pigs", {"Gloucestershire Old Spot", "Tamworth", "Large White"}, 114}}};
// An animal takes a name when its index divides by 4, in turn: animal 4 is Heather, and animal 64
// is Bramble again.
constexpr std::array<const char*, 16> kNames{"Bramble", "Heather", "Clover", "Meillionen", "Seren", "Daisy",
                                             "Bluebell", "Mabli", "Nettle", "Rhosyn", "Willow", "Bryn",
                                             "Jasper", "Myfanwy", "Tegid", "Honey"};
// The two day counts run from the last dose to the day meat or milk is clear; 0 means clear on the
// day of that dose.
struct Medicine {
    const char* name;
    int meatDays;
    int milkDays;
    const char* unit;
    const char* route;
};
// An entry's position is its id in the document, both in the medicine list and in the records that
// refer to it.
constexpr std::array<Medicine, 10> kMedicines{{{"Ivomec Classic", 35, 0, "ml", "Subcutaneous"},
                                              {"Alamycin LA", 28, 7, "ml", "Intramuscular"},
                                              {"Metacam", 15, 5, "ml", "Subcutaneous"},
                                              {"Closamectin Pour-on", 28, 28, "ml", "Pour-on"},
                                              {"Heptavac P Plus", 0, 0, "dose", "Subcutaneous"},
                                              {"Bovipast RSP", 0, 0, "dose", "Subcutaneous"},
                                              {"Tetra-Delta", 7, 4, "tube", "Intramammary"},
                                              {"Albex 10%", 14, 3, "ml", "Oral"},
                                              {"Footvax", 0, 0, "dose", "Subcutaneous"},
                                              {"Betamox LA", 42, 3, "ml", "Intramuscular"}}};
constexpr std::array<const char*, 5> kReasons{"Lameness", "Worms", "Mastitis", "Pneumonia", "Routine"};
constexpr std::array<const char*, 3> kGivers{"Ffion Lloyd", "Gareth Jones", "Vet"};

class Generator {
public:
    // Sets the number of locations and, equally, of groups: 50 animals give the minimum of 3,
    // 5,000 give 50.
    explicit Generator(int animals) : count_(animals), places_(std::max(3, animals / 100)) {}

    json document() {
        json doc = {{"schemaVersion", 2},
                    {"farm", {{"name", "Cae Mawr"}, {"holdingNumber", "54/321/0042"}, {"keeper", "Ffion Lloyd"},
                              {"address", "Cae Mawr, Llanfair"}, {"createdAt", isoTime(kFirstDay)}}},
                    {"settings", {{"species", json::array()}, {"lastBackupAt", nullptr}, {"lastGivenBy", "Ffion Lloyd"}}},
                    {"locations", list("l", "Field")},
                    {"groups", list("g", "Group")},
                    {"medicines", medicines()},
                    {"animals", json::array()},
                    {"records", json::array()},
                    {"photos", json::array()}};
        for (int i = 0; i < count_; ++i) doc["animals"].push_back(animal(i));
        // A second pass, so the draws for records come after those for all animals; merging the
        // loops would change the generated farm.
        for (int i = 0; i < count_; ++i)
            for (int k = 0; k < kRecordsPerAnimal; ++k) doc["records"].push_back(record(doc["animals"][i], i, k));
        return doc;
    }

private:
    // A plain remainder is used because the engine's sequence is fixed by the C++ standard while
    // the library distributions may differ between implementations. The result is 0 to below - 1,
    // and below must not be 0.
    unsigned next(unsigned below) { return static_cast<unsigned>(random_() % below); }

    json list(const char* prefix, const char* noun) const {
        json items = json::array();
        // Ids count from 0 and names from 1, so l_00000000 is "Field 1".
        for (int i = 0; i < places_; ++i)
            items.push_back({{"id", id(prefix, i)}, {"name", std::string(noun) + " " + std::to_string(i + 1)},
                             {"notes", ""}, {"archived", false}});
        return items;
    }

    static json medicines() {
        json items = json::array();
        for (size_t i = 0; i < kMedicines.size(); ++i) {
            const Medicine& m = kMedicines[i];
            items.push_back({{"id", id("m", static_cast<int>(i))}, {"name", m.name}, {"meatDays", m.meatDays},
                             {"milkDays", m.milkDays}, {"doseUnit", m.unit}, {"route", m.route}, {"notes", ""},
                             {"archived", false}});
        }
        return items;
    }

    json animal(int i) {
        const Species& species = kSpecies[i % kSpecies.size()];
        const chrono::sys_days born = kFirstDay + chrono::days{next(3900)};
        // record() reads this by animal index, so animal() must run once for each index, in
        // ascending order from 0.
        births_.push_back(born);
        const bool female = i % 3 != 0;
        // One in ten has left the farm: sold, died or culled.
        const char* status = i % 10 == 3 ? (i % 30 == 3 ? "dead" : i % 30 == 13 ? "culled" : "sold") : "active";
        const bool departed = std::string(status) != "active";
        // An earlier female of the same species is the dam of most.
        const int dam = i - static_cast<int>(kSpecies.size()) * (1 + static_cast<int>(next(5)));
        // Stepping back 4 to 20 places keeps the species, and an index not divisible by 3 is a
        // female: animal 10 with a step of 8 gets dam 2, also a goat. The first four animals never
        // have a dam. The last draw happens only when the earlier tests pass, so reordering them
        // shifts the random stream.
        const bool hasDam = dam >= 0 && dam % 3 != 0 && next(4) != 0;
        const bool bought = !hasDam && next(2) == 0;
        char electronic[32];
        // Animal 7 gets "826 000040000007"; the offset leaves the index readable in the last
        // digits.
        std::snprintf(electronic, sizeof electronic, "826 0%011d", 40000000 + i);
        // Entries of a braced list are evaluated left to right, so the draws for breed,
        // castration, sire text, group and location happen in this order. Moving entries without a
        // draw changes nothing, since the library sorts an object's keys.
        return {{"id", id("a", i)},
                {"officialTag", officialTagOf(i)},
                {"managementTag", std::to_string(i + 1)},
                {"electronicTag", i % 2 == 0 ? electronic : ""},
                {"name", i % 4 == 0 ? std::string(kNames[(i / 4) % kNames.size()]) : ""},
                {"species", species.name},
                {"breed", species.breeds[next(3)]},
                {"sex", female ? "female" : "male"},
                {"castrated", !female && next(2) == 0},
                {"birthDate", isoDate(born)},
                {"damId", hasDam ? json(id("a", dam)) : json(nullptr)},
                {"sireId", nullptr},
                {"sireText", hasDam && next(2) == 0 ? "AI straw UK 58 2241" : ""},
                {"origin", bought ? "bought" : "born"},
                {"originDate", bought ? isoDate(born + chrono::days{200}) : ""},
                {"originFrom", bought ? "Llanybydder mart" : ""},
                {"groupId", id("g", static_cast<int>(next(static_cast<unsigned>(places_))))},
                {"locationId", id("l", static_cast<int>(next(static_cast<unsigned>(places_))))},
                {"onFarm", !departed},
                {"locationSince", isoDate(born)},
                {"status", status},
                {"statusDate", departed ? json(isoDate(born + chrono::days{400})) : json(nullptr)},
                {"statusReason", departed ? "Sold at Llanybydder mart" : ""},
                {"notes", i % 7 == 0 ? "Quiet to handle; watch the left fore foot." : ""},
                {"photoIds", json::array()},
                {"createdAt", isoTime(born)},
                {"updatedAt", isoTime(born)}};
    }

    json record(const json& animal, int i, int k) {
        const chrono::sys_days born = births_[static_cast<size_t>(i)];
        // The draw excludes its upper bound, so the date lies between birth and the day before
        // kLastDay. The minimum of 1 keeps next() from dividing by zero should the constants ever
        // bring the two days together.
        const chrono::sys_days day = born + chrono::days{next(static_cast<unsigned>(std::max(1, static_cast<int>((kLastDay - born).count()))))};
        // Record 4 of animal 12 is r_00000124. The deleted flag falls on the tenth record of each
        // twentieth animal, 250 records in a farm of 5,000.
        json r = {{"id", id("r", i * kRecordsPerAnimal + k)}, {"animalId", animal["id"]},
                  {"date", isoDate(day)},                     {"notes", ""},
                  {"photoIds", json::array()},                {"deleted", k == 9 && i % 20 == 0},
                  {"createdAt", isoTime(day)},               {"updatedAt", isoTime(day)}};
        if (r["deleted"]) r["deletedAt"] = isoTime(day + chrono::days{1});
        switch (k % 10) {
        case 0: case 1: case 2: case 3: {
            // This must stay a reference into the table, because the medicine's id is worked out
            // below from its address.
            const Medicine& m = kMedicines[next(kMedicines.size())];
            const bool course = next(3) == 0;
            const chrono::sys_days last = course ? day + chrono::days{2} : day;
            // Clear dates count from the last dose, not the first: a course of Alamycin LA begun
            // on 1 March ends on 3 March, so milk is clear on 10 March and meat on 31 March. A
            // single dose leaves lastDoseDate empty.
            r.update({{"type", k == 3 ? "vaccination" : "treatment"}, {"medicineId", id("m", static_cast<int>(&m - kMedicines.data()))},
                      {"medicine", m.name}, {"batch", "B" + std::to_string(1000 + next(9000))},
                      {"dose", std::to_string(1 + next(20))}, {"doseUnit", m.unit}, {"route", m.route},
                      {"reason", kReasons[next(kReasons.size())]}, {"givenBy", kGivers[next(kGivers.size())]},
                      {"meatDays", m.meatDays}, {"milkDays", m.milkDays}, {"lastDoseDate", course ? isoDate(last) : ""},
                      {"meatClearDate", isoDate(last + chrono::days{m.meatDays})},
                      {"milkClearDate", isoDate(last + chrono::days{m.milkDays})}});
            break;
        }
        case 4: case 5: case 6:
            r.update({{"type", "weight"}, {"weightKg", 20 + static_cast<int>(next(600))}});
            break;
        case 7:
            r.update({{"type", "movement"}, {"direction", "internal"},
                      {"fromLocationId", id("l", static_cast<int>(next(static_cast<unsigned>(places_))))},
                      {"toLocationId", id("l", static_cast<int>(next(static_cast<unsigned>(places_))))}, {"holding", ""}});
            break;
        case 8: {
            // The same index rule as in animal(), so the expected date uses the animal's own
            // gestation: a sheep's record of 1 October 2025 expects 25 February 2026.
            const Species& species = kSpecies[i % kSpecies.size()];
            r.update({{"type", "breeding"}, {"method", next(2) ? "ai" : "natural"}, {"sireId", nullptr},
                      {"sireText", "AI straw UK 58 2241"},
                      {"expectedDate", isoDate(day + chrono::days{species.gestationDays})}});
            break;
        }
        default:
            // Replaces the empty notes set for all records above.
            r.update({{"type", "note"}, {"notes", "Checked over at gathering; body condition fine."}});
            break;
        }
        return r;
    }

    int count_;
    int places_;
    // Birth days by animal index, kept as dates so that record() need not parse birthDate.
    std::vector<chrono::sys_days> births_;
    std::mt19937 random_{20261218};
};

}  // namespace

// Pads to five digits, so index 42 gives "UK 0713393 00042".
std::string officialTagOf(int index) {
    char text[32];
    std::snprintf(text, sizeof text, "UK 0713393 %05d", index);
    return text;
}

std::string lastRecordDay() { return isoDate(kLastDay); }

// Photos are added after generation and draw nothing, so animals and records are otherwise the
// same with or without them. With photos above 0, animals must be too, as it is the divisor below.
std::string generateFarmDocument(int animals, int photos) {
    json doc = Generator(animals).document();
    for (int i = 0; i < photos; ++i) {
        const std::string id = photoIdOf(i);
        doc["photos"].push_back({{"id", id}, {"name", "IMG_" + std::to_string(4000 + i) + ".jpg"}, {"mime", "image/jpeg"},
                                 {"width", 1600}, {"height", 1200}, {"size", 400'000}, {"addedAt", "2026-05-01T09:00:00.000Z"}});
        // Goes round the animals in turn: 120 photos on 50 animals give the first 20 three each
        // and the rest two.
        doc["animals"][static_cast<size_t>(i % animals)]["photoIds"].push_back(id);
    }
    return doc.dump();
}

std::string photoIdOf(int index) { return "p_bench" + std::to_string(index); }

}  // namespace orvane::bench
