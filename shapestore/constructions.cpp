// Constructions between items: tangent circles, fillets, chamfers and
// notches. The items are read by index and handed to planekit's routines.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "curves_internal.h"
#include "planekit.h"

namespace {

// A line or arc item as planekit's record (4 or 8 floats); false when item i
// is not of that kind.
bool line_rec(int i, float* rec) {
  // The kind is tested before the read, so a wrong item leaves rec untouched. Callers need room
  // for four floats, the start point and then the end point.
  if (cv::shape_kind(i) != GK_LINE) return false;
  return n_retln(i, &rec[0], &rec[1], &rec[2], &rec[3]) == 1;
}

// Fills radius, direction, centre, start and end, in that order. The direction in rec[1] is the
// answer of n_retar itself, which is why that answer is not tested as an error here.
bool arc_rec(int i, float* rec) {
  if (cv::shape_kind(i) != GK_ARC) return false;
  rec[1] = n_retar(i, &rec[0], &rec[2], &rec[3], &rec[4], &rec[5], &rec[6], &rec[7]);
  return true;
}

// An arc record walked the other way.
void reverse_arc(float* a) {
  // Direction and end points must change together: either change alone would describe the other
  // part of the circle. A full circle with direction 0 keeps it.
  a[1] = -a[1];
  std::swap(a[4], a[6]);
  std::swap(a[5], a[7]);
}

// A line remade in its trimmed form with the old line's code and pen.
int remake_line(int code, int pen, const float* rec, int undo) {
  // A new line is appended, so it has its own index. Code and pen are set only if the append
  // worked; otherwise the negative answer goes back to the caller.
  int k = n_dataln1(rec[0], rec[1], rec[2], rec[3], undo);
  if (k >= 0) {
    n_set_kodgm(k, code);
    n_set_geopen(k, pen);
  }
  return k;
}

}  // namespace

extern "C" {

int n_ar3lin(int i, int j, int k, float px, float py, float* r, float* cx, float* cy) {
  float a[4], b[4], c[4];
  if (!line_rec(i, a) || !line_rec(j, b) || !line_rec(k, c)) return -1;
  return geo_ar3lin(a, b, c, px, py, r, cx, cy);
}

int n_ta2cir(int i, int j, float r, float px, float py, float* cx, float* cy, float* t1x, float* t1y, float* t2x,
             float* t2y) {
  float a[8], b[8];
  if (!arc_rec(i, a) || !arc_rec(j, b)) return -1;
  return geo_ta2cir(a, b, r, px, py, cx, cy, t1x, t1y, t2x, t2y);
}

int n_ta3cir(int i, int j, int k, float px, float py, float* r, float* cx, float* cy) {
  float a[8], b[8], c[8];
  if (!arc_rec(i, a) || !arc_rec(j, b) || !arc_rec(k, c)) return -1;
  return geo_ta3cir(a, b, c, px, py, r, cx, cy);
}

int n_talncr(int i, int j, float r, float px, float py, float* cx, float* cy, float* t1x, float* t1y, float* t2x,
             float* t2y) {
  // The order is fixed, i the line and j the arc; unlike n_fillet, nothing is swapped here and the
  // reverse order answers -1.
  float a[4], b[8];
  if (!line_rec(i, a) || !arc_rec(j, b)) return -1;
  return geo_talncr(a, b, r, px, py, cx, cy, t1x, t1y, t2x, t2y);
}

int n_arptln(float r, int i, float px, float py, float qx, float qy, float* cx, float* cy, float* tx, float* ty) {
  float a[4];
  if (!line_rec(i, a)) return -1;
  return geo_arptln(r, a, px, py, qx, qy, cx, cy, tx, ty);
}

int n_arptar(float r, int i, float px, float py, float qx, float qy, float* cx, float* cy, float* tx, float* ty) {
  float a[8];
  if (!arc_rec(i, a)) return -1;
  return geo_arptar(r, a, px, py, qx, qy, cx, cy, tx, ty);
}

// Reads both items into local records or arrays, calls the planekit routine for their pair of
// kinds and hands back the fillet arc with both trimmed shapes. It stores and deletes nothing
// itself. Answers 0, or 1 on failure.
int n_fillet(int i, int ki, float p1x, float p1y, int j, int kj, float p2x, float p2y, float r, float* arc,
             float* item1, float* item2, float** x1, float** y1, int* n1, float** x2, float** y2, int* n2) {
  (void)ki;
  (void)kj;
  // Cleared before the first return, so that a failed call leaves null arrays and zero counts.
  if (x1) *x1 = nullptr;
  if (y1) *y1 = nullptr;
  if (n1) *n1 = 0;
  if (x2) *x2 = nullptr;
  if (y2) *y2 = nullptr;
  if (n2) *n2 = 0;
  if (!arc) return 1;
  int ka = cv::shape_kind(i), kb = cv::shape_kind(j);
  if (!ka || !kb) return 1;
  // The lower kind first; the results come back in the caller's order.
  bool swap = kb < ka;
  // The branches below cover each mixed pair in one order only. With i an arc and j a line, a
  // becomes j and b becomes i, and the pick points change places with them.
  int a = swap ? j : i, b = swap ? i : j;
  float pax = swap ? p2x : p1x, pay = swap ? p2y : p1y, pbx = swap ? p1x : p2x, pby = swap ? p1y : p2y;
  if (swap) std::swap(ka, kb);
  // A polyline leaves its record at zero, since its trimmed shape comes back in the arrays
  // instead.
  float ra[8] = {}, rb[8] = {}, oa[8] = {}, ob[8] = {};
  std::vector<float> xa, ya, xb, yb;
  float *lxa = nullptr, *lya = nullptr, *lxb = nullptr, *lyb = nullptr;
  int lna = 0, lnb = 0;
  int res = -1;
  if (ka == GK_LINE && kb == GK_LINE) {
    if (a == b || !line_rec(a, ra) || !line_rec(b, rb)) return 1;
    res = geo_flnln(ra, pax, pay, rb, pbx, pby, r, arc, oa, ob);
  } else if (ka == GK_LINE && kb == GK_ARC) {
    // Written as a negation so that a NaN radius is refused too; exactly 0.01f also fails. Two
    // lines have no such test here.
    if (!(r > 0.01f) || !line_rec(a, ra) || !arc_rec(b, rb)) return 1;
    res = geo_flnar(ra, pax, pay, rb, pbx, pby, r, arc, oa, ob);
  } else if (ka == GK_LINE && kb == GK_STRING) {
    if (!line_rec(a, ra)) return 1;
    cv::as_arrays(b, xb, yb);
    res = geo_alntst(ra, pax, pay, xb.data(), yb.data(), int(xb.size()), pbx, pby, r, arc, oa, &lxb, &lyb, &lnb);
    // Only -1 leads to the second routine; any other answer of the first one stands.
    if (res == -1)
      res = geo_flnst(ra, pax, pay, xb.data(), yb.data(), int(xb.size()), pbx, pby, r, arc, oa, &lxb, &lyb, &lnb);
  } else if (ka == GK_ARC && kb == GK_ARC) {
    if (a == b || !arc_rec(a, ra) || !arc_rec(b, rb)) return 1;
    res = geo_farar(ra, pax, pay, rb, pbx, pby, r, arc, oa, ob);
  } else if (ka == GK_ARC && kb == GK_STRING) {
    if (!(r > 0.01f) || !arc_rec(a, ra)) return 1;
    cv::as_arrays(b, xb, yb);
    res = geo_farst(ra, pax, pay, xb.data(), yb.data(), int(xb.size()), pbx, pby, r, arc, oa, &lxb, &lyb, &lnb);
  } else {
    if (a == b) return 1;
    cv::as_arrays(a, xa, ya);
    cv::as_arrays(b, xb, yb);
    res = geo_afstst(xa.data(), ya.data(), int(xa.size()), pax, pay, xb.data(), yb.data(), int(xb.size()), pbx, pby,
                     r, arc, &lxa, &lya, &lna, &lxb, &lyb, &lnb);
    if (res == -1)
      res = geo_fstst(xa.data(), ya.data(), int(xa.size()), pax, pay, xb.data(), yb.data(), int(xb.size()), pbx, pby,
                      r, arc, &lxa, &lya, &lna, &lxb, &lyb, &lnb);
  }
  if (res != 0) return 1;
  if (swap) {
    std::swap(oa, ob);
    std::swap(lxa, lxb);
    std::swap(lya, lyb);
    std::swap(lna, lnb);
    reverse_arc(arc);  // from the caller's first item to the second
  }
  // Eight floats are copied even for a line, so item1 and item2 need room for eight.
  if (item1) std::copy(oa, oa + 8, item1);
  if (item2) std::copy(ob, ob + 8, item2);
  // Each array passes to the caller, who then frees it with utl_free, or is freed here when that
  // pointer was not asked for.
  auto hand = [](float* p, float** to) {
    if (to) *to = p;
    else utl_free(p);
  };
  hand(lxa, x1);
  hand(lya, y1);
  if (n1) *n1 = lna;
  hand(lxb, x2);
  hand(lyb, y2);
  if (n2) *n2 = lnb;
  return 0;
}

// Mode 1 cuts the corner with an arc from v1 alone, modes 2 and 3 with a line from v1 and v2.
// Answers the index of the new item or -1, and *error stays 1 until that item is stored.
int n_chamfr1(int mode, int i, int ki, float p1x, float p1y, int j, int kj, float p2x, float p2y, float v1, float v2,
              int trim, int* error) {
  (void)ki;
  (void)kj;
  if (error) *error = 1;
  // Both items must be lines: anything else would be read as coordinates it
  // does not hold.
  float a[4], b[4];
  if (i == j || !line_rec(i, a) || !line_rec(j, b)) return -1;
  // Sized for the arc of mode 1; the line of the other modes uses the first four floats.
  float cut[8], oa[4], ob[4];
  int res = -1, made = -1;
  switch (mode) {
    case 1: res = geo_notch(a, p1x, p1y, b, p2x, p2y, v1, cut, oa, ob); break;
    case 2: res = geo_chamfd(a, p1x, p1y, b, p2x, p2y, v1, v2, cut, oa, ob); break;
    case 3: res = geo_chamfa(a, p1x, p1y, b, p2x, p2y, v1, v2, cut, oa, ob); break;
    default: return -1;
  }
  if (res != 0) return -1;
  // The new item is stored with undo 1 and the trimming below runs with 0, joining the step opened
  // here.
  if (mode == 1)
    made = n_dataar1(cut[0], int(cut[1]), cut[2], cut[3], cut[4], cut[5], cut[6], cut[7], 1);
  else
    made = n_dataln1(cut[0], cut[1], cut[2], cut[3], 1);
  // Leaving here keeps both lines as they were, since trimming comes only after the cut is stored.
  if (made < 0) return -1;
  if (error) *error = 0;
  if (trim) {
    // Code and pen are read while the lines are live, because a deletion can negate the code, as
    // delete_item in chains.cpp does.
    int ci = n_inq_kodgm(i), pi = n_inq_pen(i), cj = n_inq_kodgm(j), pj = n_inq_pen(j);
    n_delent1(i, 0);
    n_delent1(j, 0);
    // After trimming, i and j name deleted lines; the indices of the remade ones are not handed
    // back.
    remake_line(ci, pi, oa, 0);
    remake_line(cj, pj, ob, 0);
  }
  return made;
}

}  // extern "C"
