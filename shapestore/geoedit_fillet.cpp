// Fillets between two drawn curves made in place: the two items are cut back
// to the fillet (n_trimf1) and the fillet arc is added, all in the caller's
// undo step. The bridge of the drawing module rounds its corners with them.
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "geoedit.h"
#include "shapestore.h"

int n_trimf1(int i, const float* rec, const float* x, const float* y, int n, int undo) {
  const int kind = n_inq_intgm(i);
  if (n_inq_kodgm(i) <= 0) return -1;
  const int code = n_inq_kodgm(i), pen = n_inq_pen(i);
  int k = -1;
  if (kind == GK_LINE && rec) {
    if (std::hypot(rec[2] - rec[0], rec[3] - rec[1]) >= 1e-4) k = n_dataln1(rec[0], rec[1], rec[2], rec[3], undo);
  } else if (kind == GK_ARC && rec) {
    if (std::hypot(rec[6] - rec[4], rec[7] - rec[5]) >= 1e-4)
      k = n_dataar1(rec[0], int(rec[1]), rec[2], rec[3], rec[4], rec[5], rec[6], rec[7], undo);
  } else if (kind == GK_STRING && x && y && n >= 2) {
    k = n_datast1_2(x, y, n, undo);
  } else {
    return -1;
  }
  // The old item goes in the same step as its trimmed form (or alone when
  // the fillet took all of it).
  n_delent1(i, k >= 0 ? 0 : undo);
  if (k >= 0) {
    n_set_kodgm(k, code);
    n_set_geopen(k, pen);
  }
  set_disp_changed(1);
  return k;
}

int geo_fillet(float radius, int i, float p1x, float p1y, int j, float p2x, float p2y, int undo, float* arc_out) {
  if (i == j || n_inq_kodgm(i) <= 0 || n_inq_kodgm(j) <= 0 || !(radius > 0.01f)) return 1;
  const int ki = n_inq_intgm(i), kj = n_inq_intgm(j);
  float arc[8] = {}, r1[8] = {}, r2[8] = {};
  float *x1 = nullptr, *y1 = nullptr, *x2 = nullptr, *y2 = nullptr;
  int n1 = 0, n2 = 0;
  if (n_fillet(i, ki, p1x, p1y, j, kj, p2x, p2y, radius, arc, r1, r2, &x1, &y1, &n1, &x2, &y2, &n2) != 0) {
    utl_free(x1), utl_free(y1), utl_free(x2), utl_free(y2);
    return 1;
  }
  const int code = n_inq_kodgm(i), pen = n_inq_pen(i);
  n_trimf1(i, r1, x1, y1, n1, undo);
  n_trimf1(j, r2, x2, y2, n2, 0);
  utl_free(x1), utl_free(y1), utl_free(x2), utl_free(y2);
  const int k = n_dataar1(arc[0], int(arc[1]), arc[2], arc[3], arc[4], arc[5], arc[6], arc[7], 0);
  if (k >= 0) {
    n_set_kodgm(k, code);
    n_set_geopen(k, pen);
  }
  if (arc_out)
    for (int c = 0; c < 8; ++c) arc_out[c] = arc[c];
  return 0;
}
