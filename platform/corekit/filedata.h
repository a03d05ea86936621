// The model and order files of the workspace with the texts the side panes
// show for them (part count and date of the last change), through the
// summary readers the program registers per folder.
#pragma once
#include <string>
#include <vector>

#include "vexo_types.h"

// Reads the summary of one file (path in full): part count, and for files
// that have them material (at most 64 units) and thickness (0 none). 1 read.
using KrnFileSummary = int (*)(const wchar16* path, int* count, std::u16string* material, float* thickness);
// Folders 3 (models) and 4 (orders); a null reader removes it.
void krn_set_file_summary(int folder, KrnFileSummary reader);

// The files of folder 3 ("*.mod") or 4 ("*.ord"), the extension in any case,
// in name order regardless of case: names without extension, the part count
// "  %d" and the date of the last change in the user's date format. Orders
// pass the order module's filter of the order list (krn_set_order_list_filter,
// the filter of the order box); models all pass (the part filter works on
// their parts). A file whose summary cannot be read counts "  0". Answers the number of files; -1 for another
// folder. Any out may be null.
int GetFilteredFiles(int folder, std::vector<std::u16string>* names, std::vector<std::u16string>* counts,
                     std::vector<std::u16string>* dates);
// One file of folder 3 or 4 (name with or without the extension of pattern,
// "*.mod" or "*.ord"): part count and the dates of creation and of the last
// change in the user's date format (creation is the last change where the
// file system keeps no creation time). 1 found; 0 when the file is missing,
// its name is no plain file name, or the folder is another.
int GetOneFileData(int folder, const wchar16* pattern, const wchar16* name, int* count, std::u16string* created,
                   std::u16string* modified);
