#pragma once

// The names of the data folder's layout. They are what the stored files are found by, so they
// stay as they are even where they read like the application's name.
namespace orvane {

inline constexpr const char* kDataFolderName = "Orvane Ploverly";
inline constexpr const char* kLegacyDataFolderName = "Kestovar Ploverly";
inline constexpr const char* kDocumentName = "farm-data.json";
inline constexpr const char* kPreviousCopyName = "farm-data (previous).json";
inline constexpr const char* kSnapshotFolderName = "Safety Snapshots";
// The values typed into a form still open, kept apart from the farm document (never in it, its
// copies or its snapshots) so that they survive a quit or a crash of the page.
inline constexpr const char* kFormDraftName = "form-draft.json";
// The farm's photos, two files each (store/photo_files.h); made at the first photo written.
inline constexpr const char* kPhotoFolderName = "Photos";
// The photos of a back-up being restored, until the farmer confirms the restore (then they move
// into the photo folder) or it ends otherwise (then they go). One left at start is removed.
inline constexpr const char* kRestoreStagingName = ".restore-staging";
// Held locked by the one process that writes the folder.
inline constexpr const char* kLockFileName = ".farm-data.lock";

}  // namespace orvane
