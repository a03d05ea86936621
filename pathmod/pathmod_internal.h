// Module-internal calls of the cutting-path module, including the minimal
// versions of operations that later steps of the module build in full. Each
// minimal version says what it does now.
#pragma once
#include <algorithm>

#include "vexo_types.h"

// ---------------------------------------------------------------- minimal versions
VX_BEGIN_C
// Head test of a contour cut: with one head always 0 (can cut); with more
// heads the order database's cutting test of the head copies (cut_tstheads)
// without messages. *fail gets the answer.
int cut_tsthed(int part, int contour, float x, float y, int near_, int heads, int below, float distance, int report,
               int* fail);
// Whether a little hole's cut at (x, y) suits the heads: 1 with one head; with
// more, the head copies' test.
int point_is_correct_for_heads(int part, int contour, float x, float y, int heads, int below);
// Cuts the list back to record h (with the via point before a lead-in at h)
// and puts back what the removed records set: material mode, heads, last
// point, cut numbers and the little holes' states. The last point goes to
// the outs (either may be null). Nothing is removed for h inside the
// prologue or at or beyond the list's end.
void cut_undone(int h, float* last_x, float* last_y);
// Takes the list's last element back (undo.cpp); 1 when something was removed.
int cut_undo_last(void);
// Redraws the plate and its cutting path (nothing while an animated drawing
// runs): cut_draw_plate, which draws the whole plate afresh with the
// duplicate section highlighted in duplicate mode, the hole, insertion and
// stop marks and the marks of the last automatic run.
void cut_rfs(void);
void cut_draw_plate(void);
// Mode displays of the bars: the heads number, the cut mode and the
// material mode ticked on the menu and shown on the mode toolbar.
void cut_xinhed(void);
void cut_xinout(int mode);
void cut_xinmat(int mode);
// Arms the indicate-point task of click mode 100 (pathmod_ui.h).
void cut_start_indicate(void);
// The automatic cutting order (autocut_run.h): report flag (0 the Auto Cut
// command's dialog road outside a batch run, 1 the batch road on the
// caller's thread); *failed the contours that found no start point, *errors
// the run's error count, *bits its error bits (1 when it was stopped), *close
// the close flag (0). Answers 1 when a contour failed or the run stopped,
// else 0.
int automatic_cutting(int mode, int* failed, int* errors, int* bits, int* close);
// Stitch cut (stitch.cpp): the stitch lengths (real settings 106 and 107
// until the Stitch Cut dialog confirms others), the confirmed flag, which
// any other cut mode clears, and the cut of a picked contour of part
// `part_number` (from 1) into pieces of length `cut` with uncut bridges of
// length `gap`; answers the pieces written, *error the error word.
void GetStitchCutParams(float* cut, float* gap);
int cut_inq_stich_param(float* cut, float* gap);
void cut_reset_stich(void);
void cut_stitch_confirm(float cut, float gap);
void cut_stitch_reset_dialog(void);
int cut_stitch(float x, float y, int part_number, int contour, float cut, float gap, int* error);
// One piece of a chain (contourcut.cpp): contour `contour` of placement
// `part` (from 0) cut from the point nearest (sx, sy) to the point nearest
// (ex, ey), or all the way round with whole; a part already cut is entered
// *gap after the point, and the last piece of a part, the return pass and a
// continuation stop *gap before the end. The configured lead-in only on the
// first part going out, the configured lead-out only on the first part
// coming back; single-point leads elsewhere. 1 done; 0 with *error set.
// Chain cut (chain.cpp) over `count` numbers of pick data, 16 a picked part
// (3, 4 where the chain leaves the previous part, 10 the part number from 1,
// 11, 12 where it enters this part); answers the pieces written. The chain
// gap comes from real setting 80 until set.
float cut_get_chain_gap(void);
// The contours of the cutting list cut only in part, each with an uncut
// stretch longer than any bridge the cut modes leave (chain, continuation
// and stitch gaps, the lead-out gap): the parts that stay joined to the
// plate there.
int cut_partly_cut_contours(void);
void cut_set_chain_gap(float gap);
int cut_chain(float* data, int count);
int cut_chain_piece(int whole, float sx, float sy, float ex, float ey, int part, int contour, float* gap, int first,
                    int last, int return_pass, float edge, float angle, int type, int* error);
// Drawing of just-written records: nothing while no view shows the path
// (the whole path is drawn by cut_rfs).
void cut_drostp(int from, int code);
// Records from..to of the cutting list (cutdraw.cpp; list not 0: nothing):
// mode 0 drawn plainly (cuts and rapids in their colours; a highlight is
// taken away), 1 highlighted over the path in place of any highlight before,
// 2 highlighted over the path beside it, -1 erased (records about to be cut
// away: the path is drawn again from the list at the next refresh).
void cut_drocut(int from, int to, int mode, int delay, int list);
// Times the path was marked for redrawing by an erase (tests).
int cut_drocut_erasures(void);
VX_END_C

// ---------------------------------------------------------------- shared inside the module
namespace pathmod {
// Size for relative lead values of a marker list: half its box's smaller side.
float contour_size(const RealPoint* pts, int n);
// Size for relative lead values at a point of a contour, for callers that hand
// only the point: the size of the first placement's contour of that number
// (a little hole for a negative number: its radius) that passes within 0.01
// of (x, y); 0 when none does.
float size_at(float x, float y, int contour);
// The stitch pieces of a contour cut (contourcut.cpp); answers the error word.
int stitch_pieces(float x, float y, int part, int contour, float cut, float gap, float angle, float edge, int type,
                  int* pieces);
// While on, contour cuts take the heads in force at the list's end as found
// when it was set (callers that write no head block meanwhile).
void set_heads_hint(bool on);
// The pending key is read by drawings that may run on a worker.
bool screen_shown();
// Material mode, heads and last point set as they stand at the list's end.
void settle_state();
// The box round the points added to it (empty until the first).
struct Box {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  void add(RealPoint p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  bool has(RealPoint p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  bool holds(const Box& b) const { return b.x0 >= x0 && b.x1 <= x1 && b.y0 >= y0 && b.y1 <= y1; }
  RealPoint centre() const { return {0.5f * (x0 + x1), 0.5f * (y0 + y1)}; }
  bool valid() const { return x1 >= x0; }
};
}  // namespace pathmod

#include <vector>

namespace pathmod {

// One element of a marker list: a line from a to b, or an arc from a to b
// about c of radius r, dir +1 counter-clockwise, -1 clockwise (flag: the
// marker's y, 1 a full circle).
struct Elem {
  bool arc = false;
  RealPoint a{0, 0}, b{0, 0}, c{0, 0};
  float r = 0;
  int dir = 1;
  int flag = 0;
};
std::vector<Elem> parse_path(const RealPoint* pts, int n);
std::vector<RealPoint> emit_path(const std::vector<Elem>& e);
double elem_length(const Elem& e);
double path_length(const std::vector<Elem>& e);
// Unit direction of travel at the start (at_end false) or end of an element.
RealPoint elem_tangent(const Elem& e, bool at_end);
// The element's marker pairs (2 for a line, 5 for an arc) into x[5], y[5].
void elem_pairs(const Elem& e, float* x, float* y);
// Splits an element at length s from its start into head and tail.
void split_elem(const Elem& e, double s, Elem* head, Elem* tail);
// A closed path turned to start at length s along it; false when s is not
// inside the path.
bool start_gap(std::vector<Elem>& path, double s);
// The path's end moved back by g (g > 0) or on over its own start by -g
// (g < 0, closed paths); false when it does not fit.
bool end_gap(std::vector<Elem>& path, double g);

// Builds the points of one lead (first point the contour point) without
// writing; answers the error word (0 built). The builders read the values of
// the descriptor of contour class cls (1 outer, 2 inner, 3 little holes, 4
// extra), which is selected here; contour is what they are handed (a little
// hole is built as an inner contour). Kinds above 20 fall back to 2 (in) / 1
// (out) when their symbol cannot be had; *kind tells what was built.
int build_lead(int* kind, int in, int cls, int contour, int direction, float x, float y, float tx, float ty,
               const float* segx, const float* segy, float size, float* xs, float* ys, int* count);
// Contour class of a contour number: 1 outer, 2 inner, 3 little hole.
inline int lead_class(int contour) { return contour < 0 ? 3 : contour == 0 ? 1 : 2; }
}  // namespace pathmod
