#pragma once
// The names of the records of lirenno-cli's own files, the first field of
// each line (cli/journal/record_lines.h): one spelling for the writer and
// the reader of each.

// A journal's records.
inline constexpr const char* kRunRecord = "run";  // also of the index and of a saved plan
inline constexpr const char* kIntoRecord = "into";  // also of a saved plan
inline constexpr const char* kFolderRecord = "folder";
inline constexpr const char* kRemovedRecord = "removed";
inline constexpr const char* kRenameRecord = "rename";  // also of a saved plan
inline constexpr const char* kCopyRecord = "copy";
inline constexpr const char* kRefusedRecord = "refused";
inline constexpr const char* kEndRecord = "end";
inline constexpr const char* kUndoRecord = "undo";
inline constexpr const char* kSettledRecord = "settled";
inline constexpr const char* kUndoEndRecord = "undo-end";
inline constexpr const char* kUndoneRecordV1 = "undone";  // a version 1 journal's mark

// The index's records besides its runs.
inline constexpr const char* kDroppedRecord = "dropped";
inline constexpr const char* kUnfinishedRecord = "unfinished";

// A saved plan's records besides its runs and renames.
inline constexpr const char* kWithRecord = "with";
inline constexpr const char* kPictureRecord = "picture";
inline constexpr const char* kCountedRecord = "counted";
