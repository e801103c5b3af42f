#pragma once

#include <string>

namespace orvane::bench {

// A farm document of the web application's shape (resources/web/README.md) with `animals`
// animals and ten records each, the same text for the same count on every run: a mixed farm of
// cattle, sheep, goats and pigs over ten years, with places, groups, medicines, departed animals,
// families, treatments with their clear dates, weights, movements, breedings and notes.
// With `photos`, that many photos described in the document (as files of the data folder hold
// them, photoIdOf each), spread over the first animals.
std::string generateFarmDocument(int animals, int photos = 0);

std::string photoIdOf(int index);

// The official tag that the generator gives animal `index`, as printed on the tag.
std::string officialTagOf(int index);

// The last day that the generated records reach, "YYYY-MM-DD".
std::string lastRecordDay();

}  // namespace orvane::bench
