#pragma once

// The names of the data folder's layout.
namespace orvane {

inline constexpr const char* kDataFolderName = "Orvane Ploverly";
inline constexpr const char* kLegacyDataFolderName = "Kestovar Ploverly";
inline constexpr const char* kDocumentName = "farm-data.json";
inline constexpr const char* kPreviousCopyName = "farm-data (previous).json";
inline constexpr const char* kSnapshotFolderName = "Safety Snapshots";
// The values typed into a form still open, kept apart from the farm document (never in it, its
// copies or its snapshots) so that they survive a quit or a crash of the page.
inline constexpr const char* kFormDraftName = "form-draft.json";
// Held locked by the one process that writes the folder.
inline constexpr const char* kLockFileName = ".farm-data.lock";

}  // namespace orvane
