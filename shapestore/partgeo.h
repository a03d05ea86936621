// The plate library's remnants and the model's parts as drawings: a drawing
// stored as a remnant, a remnant's outline and a part's contours and items
// loaded into the current geometry.
#pragma once
#include "vexo_types.h"

// Why a remnant was not stored (*status of c_merg_rem; message numbers).
enum RemnantMergeStatus {
  REM_STORED = 0,
  REM_NO_LIST = 2,           // the remnants are not in memory (repltrem)
  REM_NO_NAME = 9760,        // the remnant has no name
  REM_NO_CONTOUR = 9761,     // no closed contour in the drawing
  REM_OUTSIDE = 9762,        // a closed contour lies outside the outer one
  REM_OPEN = 120907,         // a contour does not close (its open ends are shown)
  REM_BAD_NAME = 1984,       // a name or text holding a line break or tab
  REM_NOT_WRITTEN = 9763     // the library file could not be written
};

VX_BEGIN_C
// Stores the current drawing's closed contours as remnant `name` of the
// plate library (the remnants must be in memory, repltrem(…, 1, …)): the
// largest is the outline, the ones inside it its further contours (holes
// where no part goes); other items are not part of a remnant. A remnant of
// that name (case ignored) is replaced. The library file is written; when it
// cannot be, the list in memory is as before. material "" becomes "*".
// *area gets the outline's area (mm²), *contours the number of contours;
// zero is kept for the callers. *status is REM_STORED when stored, else a
// RemnantMergeStatus. Answers *status.
int c_merg_rem(const wchar16* material, float thickness, int quantity, float* area, int zero, const wchar16* name,
               int* status, int* contours, const wchar16* order, const wchar16* loc1, const wchar16* loc2,
               const wchar16* loc3);
// Adds the outline and the further contours of remnant n of the list in
// memory to the current geometry as polylines (one undo step). Answers the
// number of items made; -1 for no such remnant.
int n_remgeo(int n);
// Adds part `index` of the open model to the current geometry: its contours
// as polylines and its items (paths, texts, points, bevel paths) as they were
// saved, so that saving the drawing again gives the same part. One undo
// step (undo 1; 0 joins the last one); mode is kept for the callers. Answers
// the number of items made; -1 for no such part.
int n_modgeo(int index, int mode, int undo);
// Deletes the drawing's part-name texts (a new part is named by the tool
// bar), in one undo step. Answers how many went.
int n_delnam(void);
VX_END_C
