// The current drawing made into a part of the open model (the core's part
// merge), and the drawing drawn small in a dialog's preview.
#pragma once
#include <vector>

#include "records.h"
#include "vexo_types.h"

// Why a merge refused, as the message numbers that say it.
enum PartMergeError {
  MERGE_OK = 0,
  MERGE_NO_MODEL = 1502,      // no model is open
  MERGE_NO_NAME = 1503,       // the part has no name
  MERGE_NO_CONTOUR = 1981,    // no closed contour in the drawing
  MERGE_OPEN_CONTOURS = 1982, // open contours, shown in the drawing (mode 0)
  MERGE_OUTSIDE = 1983,       // a closed contour lies outside the outer one
  MERGE_BAD_NAME = 1984       // a name or material holding a line break or tab
};

// Merges the current drawing into the open model as the part `name`
// (replacing a part of that name):
// - lines, arcs and polylines whose ends meet (within 0.2) become closed
//   contours; the largest is the outer one and comes first, counter-clockwise,
//   the others are its holes, clockwise (a full circle keeps its form); a
//   closed contour outside the outer one refuses the merge;
// - open chains by open_mode: 0 refuses the merge and draws them highlighted,
//   1 keeps them as mark paths, 2 as cut paths;
// - paths, texts, points and bevel paths are kept as the part's items; bevel
//   paths mark the part bevelled;
// - with reduce, points in the middle of straight runs are dropped.
// material "" becomes "*". The attribute list is copied (slot k from entry
// k). text1..text3, zero, arg3 and arg4 are kept for the callers. *status is
// 1 and *error 0 when the part was merged (the model is then changed but not
// written); otherwise *status 0 and *error a PartMergeError. *out receives
// the number of contours. Answers *status.
int c_merg(const wchar16* name, const wchar16* material, float thickness, const wchar16* text1,
           const wchar16* text2, const wchar16* text3, int zero, int quantity,
           const std::vector<VexoAttribute*>& attrs, int* status, int arg3, int grain, int* error, int* out,
           int* arg4, int open_mode, int reduce);

VX_BEGIN_C
// Draws the current drawing into a dialog's preview (dc: the screen's
// painter; rect: left, top, right, bottom in pixels), fitted with basekit's
// dial_align. 1 drawn, 0 when the drawing is empty or there is no painter.
int DisplayNewPart(void* dc, const int rect[4]);
VX_END_C

// The drawing's closed contours as the part merge makes them (the largest
// first, counter-clockwise, then the ones inside it, clockwise; pairs in the
// marker-list encoding). MERGE_OK, MERGE_NO_CONTOUR, MERGE_OUTSIDE or
// MERGE_OPEN_CONTOURS (a chain that does not close, drawn highlighted; out
// then empty).
int drawing_contours(std::vector<std::vector<float>>& out);
