// Figures computed from the whole current order: utilisation, extents of a
// unique part, the nest check sums, the part filter, the order's own geometry
// and the nest drawn into the current geometry, the nesting contours computed
// anew, and four display toggles.
#pragma once
#include <string>
#include <vector>

#include "order.h"
#include "records.h"
#include "vexo_types.h"

VX_BEGIN_C

// Display toggles (0 at load); the setters answer the value.
int set_KUTTGS(int v);
int set_MARTGS(int v);
int set_KTXTGS(int v);
int set_NEWTG(int v);
int get_KUTTGS(void);
int get_MARTGS(void);
int get_KTXTGS(void);
int get_NEWTG(void);

// The live order cut paths, order mark paths and order texts of the current
// geometry become the order geometry (copies); an empty drawing leaves the
// order without its own geometry.
void stoord(void);
// The reverse: the order's cut paths (cut != 0), mark paths (mark != 0) and
// texts (text != 0) are copied into the drawing, without an undo entry;
// items the drawing holds already are not doubled. Answers the number of
// items added (0 without an order).
int n_getctm(int cut, int mark, int text);
// Draws the nest into the current geometry: mode 2 the plate outline and the
// placeholder parts, otherwise the little holes, holes and outer contours of
// every other placement. Refused (*refused 1, message 1509) while a part is
// driven or the order has groups.
void n_ordgeo(int mode, int* refused);
// Nest check sums over the placements: compare 0 stores the placement count
// and the sums of x, y and angles (x plus 1 when a part is driven) and sets
// *changed 1; otherwise *changed is 1 when the count or a sum differs by more
// than 0.01 from the stored ones.
void ord_chordn(int compare, int* count, float* sa, float* sx, float* sy, int* changed);
// Extents of unique part i: its cut, mark and bevel paths, little holes and
// outer contour; with widen the box grows on every side by 5 % (mode 2: 10 %)
// of its larger side. Outputs untouched for a missing part. Answers 0.
int ord_lim(int module, int i, float* xmin, float* ymin, float* xmax, float* ymax, int mode, int widen);
// Utilisation in percent: of the order in the Order module (2106), of the
// nest elsewhere. A plate without area gives 0.
void n_utilit(int module, float* u);
void order_util(float* u);
void nest_util(float* u);
// Recomputes the nesting contours of every unique part with arc tolerance
// t; answers the unique-part count (0 without order).
int recalc_ior_cut(float t);

VX_END_C

namespace ordfig {
// The nest utilisation of an order (nest_util for any order).
float nest_util_of(const VexoOrder& order);
}  // namespace ordfig

// Appends to names and models the name and model of every unique part whose
// attributes pass the filter: filters[f] with the bounds lows[f] and
// highs[f]. Answers the size of names; 0 without order or parts.
int ord_get_filter_detparts(AttrValueArray* names, AttrValueArray* models, const std::vector<VexoAttribute>* filters,
                            const AttrValueArray* lows, const AttrValueArray* highs);
