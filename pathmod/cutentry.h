// Entry points of the cutting module under the names its callers use: one
// automatic run over the plate, the macro search at a point, the cut state
// of a section taken back, and the lead test of a lead mapped onto a
// duplicate part.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// One automatic run over the plate from (x, y) with the order's stored
// parameters; x, y advance to the point the list ends at. visual receives 0
// when the order asks for the visual search, else -1; errors the contours
// that failed, bits the run's error bits (1 stopped by the user). Answers
// the number of failed contours.
int otocut(float* x, float* y, int* visual, int* errors, int* bits);

// A macro block within ten screen pixels of (x, y), looked for in the
// cutting list and then in the insertion list. macro receives the macro's
// answer from the list (0 none), record the block's first point record,
// value its contour value and x, y the macro's position. Answers macro.
int cut_lookma(float* x, float* y, int* record, int* macro, int* value);

// The cut numbers of the parts of the section that starts at record
// `section` are taken back, and the drawing from record + 1 to the list's
// end is erased.
void cut_unku(int record, int section);

// The lead records from `start` (up to the next control record) mapped onto
// a duplicate placement `part` (from 1) with the duplicate transform, and
// tested with the installed duplicate lead test. 1 passed (or no test
// installed, or nothing to map), -1 refused.
int if_duplic_auto(int lead_in, int start, int part, float x0, float y0, float ay, float ax, int mirror, float sx,
                   float sy, float s, float c, float l0, float l1);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The stop mark at (x, y): a point mark of ten pixels.
void cut_mesmar(float x, float y);

// The macro symbol at (x, y) and at each head copy (heads, the heads below
// the master, their distance along y): a circle of six pixels with the
// macro's number beside it. The last three values are not used.
void cut_display_macro(float x, float y, int number, int heads, int below, float distance, int a, int b, long c);

#ifdef __cplusplus
}
#endif
