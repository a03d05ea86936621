// Rows of equal copies in a finished nest: copies of one unique part in one
// orientation standing above each other at the same x with a constant y
// pitch. A batch run that shares such rows among its cutting heads reads
// them from the nest summary.
#pragma once

#include <vector>

namespace nestmod {

struct CopyPlace {
  int part = 0;     // unique part, from 0
  int mirror = 0;   // mirror code
  float angle = 0;  // radians
  float x = 0, y = 0;
};

struct CopyRun {
  int copies = 0;
  float pitch = 0;
};

// Every row of two or more copies (at most one row per copy): copies share
// x within 0.01 and follow each other at one y pitch within 0.01. Near
// linear: one sort of the placements.
std::vector<CopyRun> copy_rows(std::vector<CopyPlace> places);

// The distinct (copies, pitch) configurations of rows, most copies first,
// at most cap of them.
std::vector<CopyRun> row_configurations(const std::vector<CopyRun>& rows, int cap);

// The rows of the current order's placements (dummies left out).
std::vector<CopyRun> order_copy_rows();

}  // namespace nestmod
