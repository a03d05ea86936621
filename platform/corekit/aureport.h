// The report data file of a batch run (".RPP" in the Orders folder). The
// report is kept in memory and the whole file is written through a
// temporary file after every record, so a run that is killed leaves the old
// or the new file, never half a record.
#pragma once
#include <string_view>

#include "batchrun_report.h"

// Starts the report of a new run of that many groups and writes it (its
// header) at once. 1 written; 0 when the path is empty or the file could not
// be written (the old file stays; the report in memory is started anyway).
int au_open_new(std::u16string_view path, int groups, rpp::Report* report);
// Reopens the report of a run that goes on: what the file holds is read, so
// the run's records follow it. 1 read; 0 when the file is missing or damaged
// (the report is started afresh with that many groups).
int au_open_add(std::u16string_view path, int groups, rpp::Report* report);
