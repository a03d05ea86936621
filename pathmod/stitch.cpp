// Stitch cuts: a contour cut as a row of pieces of one length separated by
// uncut bridges, and the stitch lengths the Stitch Cut dialog confirms.
#include <cmath>

#include "basekit.h"
#include "cutlist.h"
#include "orddefaults.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "pieces.h"
#include "prefkit.h"

namespace {
struct StitchState {
  int confirmed = 0;
  int loaded = 0;
  float cut = 0, gap = 0;
} g_stitch;

// A setting, with an attribute reference resolved (prefkit's one resolver).
float resolve(int index) {
  int found = 0;
  return get_UserRealValue(index, &found);
}
}  // namespace

extern "C" {

void GetStitchCutParams(float* cut, float* gap) {
  if (!g_stitch.loaded) {
    // The settings get the dialog's floors: a zero length would never end a
    // row of stitches.
    g_stitch.cut = resolve(106);
    g_stitch.gap = resolve(107);
    if (!(g_stitch.cut >= 0.1f)) g_stitch.cut = 10;
    if (!(g_stitch.gap >= 0.1f)) g_stitch.gap = 1;
  }
  if (cut) *cut = g_stitch.cut;
  if (gap) *gap = g_stitch.gap;
}

int cut_inq_stich_param(float* cut, float* gap) {
  GetStitchCutParams(cut, gap);
  return g_stitch.confirmed;
}

void cut_reset_stich(void) { g_stitch.confirmed = 0; }

void cut_stitch_confirm(float cut, float gap) {
  g_stitch.cut = cut;
  g_stitch.gap = gap;
  g_stitch.loaded = 1;
  g_stitch.confirmed = 1;
}

void cut_stitch_reset_dialog(void) { g_stitch.loaded = 0; }

int cut_stitch(float x, float y, int part_number, int contour, float cut, float gap, int* error) {
  // Stitches shorter than the cut can place are refused before anything is
  // written; so are bridges of a negative length.
  if (!(cut >= 0.01f) || !(gap >= 0.0f) || !std::isfinite(cut) || !std::isfinite(gap)) {
    if (error) *error = CUT_ERR_GAP;
    return 0;
  }
  float lx = 0, ly = 0;
  n_before_p(cut_inq_npct(), &lx, &ly);
  cut_set_last(lx, ly);
  int type = 0;
  float angle = 0, edge = 0;
  GetCornerCutParam(&type, &angle, &edge);
  int pieces = 0;
  const int err = pathmod::stitch_pieces(x, y, part_number - 1, contour, cut, gap, angle, edge, type, &pieces);
  if (error) *error = err == CUT_ERR_HEADS ? 0 : err;  // a head collision writes nothing and is no error
  return pieces;
}

}  // extern "C"

namespace pathmod {

// A pick in stitch mode: the picked contour of placement part_number (from
// 1) cut in stitches with the confirmed lengths; without confirmed lengths
// the usual contour cut. 1 done, -1 refused.
int stitch_at_pick(float x, float y, int part_number, int contour) {
  float cut = 0, gap = 0;
  if (!cut_inq_stich_param(&cut, &gap)) {
    int type = 0, err = 0;
    float angle = 0, edge = 0;
    GetCornerCutParam(&type, &angle, &edge);
    n_cutand(x, y, part_number - 1, contour, angle, edge, type, 0, &err);
    return err > 0 ? -1 : 1;
  }
  int error = 0;
  const int pieces = cut_stitch(x, y, part_number, contour, cut, gap, &error);
  return pieces > 0 ? 1 : -1;
}

}  // namespace pathmod
