// The by-reference pave services on the current order: the copy test
// PAVSET, the pitches of the driven part PAVHIT and the pitch measurement
// PAVDIS through the contact distance.
#include <algorithm>
#include <cmath>
#include <vector>

#include "frame_steel.h"
#include "corekit.h"
#include "nest_drive.h"
#include "nest_kernel.h"
#include "ordflat.h"
#include "outlines.h"
#include "pave_kernel.h"
#include "pave_order.h"
#include "planekit.h"

namespace {

using packmod::DriveOutline;

// Keeps the whole outline, closing point included, as geo_touchP gets it; shape() below drops that
// point.
std::vector<RealPoint> points(const DriveOutline& o) {
  std::vector<RealPoint> p(static_cast<size_t>(o.n()));
  for (int i = 0; i < o.n(); ++i) p[size_t(i)] = RealPoint{o.x[size_t(i)], o.y[size_t(i)]};
  return p;
}

// Leaves out the last point because a Poly closes itself by wrapping the index: a rectangle stored
// as 5 points becomes 4 vertices. Keeping the repeat would add an edge of zero length.
packmod::pave::Shape shape(const DriveOutline& o) {
  packmod::pave::Poly p;
  for (int i = 0; i + 1 < o.n(); ++i) p.push_back({o.x[size_t(i)], o.y[size_t(i)]});
  return {p};
}

// Even-odd rule. An edge counts when exactly one of its ends lies above q, so a vertex at q's
// height is not counted twice and a horizontal edge, which would divide by zero, is skipped.
bool inside_point(const RealPoint& q, const std::vector<RealPoint>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const RealPoint a = poly[i], b = poly[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

using namespace packmod;

extern "C" {

void PAVSET(int* p0, int* anchor, int* group_mode, float* x, float* y, float* ox, float* oy, int* n,
            int* hole_rule, int* plate_test, int* part_test, int* hole, int* touch) {
  (void)p0;
  (void)x;
  (void)y;
  if (hole) *hole = 0;
  if (!touch) return;
  *touch = 0;
  const int count = n ? *n : 0;
  // Fails closed: without an outline the copy counts as touching, so a caller cannot lay it by
  // mistake.
  if (!ox || !oy || count < 3) {
    *touch = 1;  // no outline to test: never a free copy
    return;
  }
  std::vector<RealPoint> copy(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) copy[size_t(i)] = RealPoint{ox[i], oy[i]};
  // The closing point is added only when the ends differ, so an outline that comes closed keeps
  // its length.
  if (copy.front().x != copy.back().x || copy.front().y != copy.back().y) copy.push_back(copy.front());
  // Plate: the copy must lie inside the nested-plate frame without touching it.
  if (plate_test && *plate_test == 1) {
    const int nplt = std::max(0, ord_inq_nplt());
    std::vector<RealPoint> frame(static_cast<size_t>(nplt) + 1);
    int nf = 0;
    if (nplt > 0) ord_get_pltP(frame.data(), &nf);
    // -1 is the result for one outline inside the other, so both contact and lying apart refuse
    // the copy. An empty frame leaves nf at 0 and refuses it too.
    if (nf < 3 || nf > nplt || geo_touchP(copy.data(), int(copy.size()), frame.data(), nf) != -1) {
      *touch = 1;
      return;
    }
  }
  // A null part_test counts as 0, so the placements are still tested.
  if (part_test && *part_test >= 1) return;
  // Numbers from 1 converted once; candidates come from the placement
  // index by the copy's box, the highest number first.
  const int drv = ord_inq_ndrive() - 1;
  const int anc = anchor ? *anchor - 1 : -1;
  // A unique part number of 0 or less marks a placement that is no single part, here a group.
  const bool anchor_group = anc >= 0 && anc < ord_inq_nparts() && ord_inq_locin(anc) <= 0;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const RealPoint& q : copy) {
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  std::vector<int> cand;
  placement_index().refresh();
  placement_index().query(x0, y0, x1, y1, &cand);
  std::sort(cand.rbegin(), cand.rend());
  for (int i : cand) {
    // The anchor and the driven placement are left out, so their clearance from the copy must come
    // from the pitch.
    if (i == drv || i == anc || i < 0 || i >= ord_inq_nparts()) continue;
    const std::vector<RealPoint> outer = points(placed_outline(i, 0));
    if (outer.size() < 3) continue;
    const int t = geo_touchP(copy.data(), int(copy.size()), outer.data(), int(outer.size()));
    if (t == 1) {
      *touch = 1;
      return;
    }
    // Results: 1 is contact, -1 is nesting, and anything else means apart, which needs no more
    // tests.
    if (t != -1) continue;
    // One inside the other: free only inside a hole of a single part.
    int found = 0;
    // For a group u falls below 0, the hole search is skipped and found stays 0, so nesting with a
    // group counts as touching.
    const int u = ord_inq_locin(i) - 1;
    if (u >= 0 && u < ord_inq_npart()) {
      for (int k = 1; k <= ord_intpa(u) && !found; ++k) {
        const std::vector<RealPoint> h = points(placed_outline(i, k));
        if (h.size() < 3) continue;
        // -1 alone would also fit a hole lying within the copy. One vertex of the copy inside the
        // hole settles which is which, and one is enough since the outlines do not meet.
        if (geo_touchP(copy.data(), int(copy.size()), h.data(), int(h.size())) == -1 && inside_point(copy[0], h))
          found = k;
      }
    }
    const bool allowed = found && !(hole_rule && *hole_rule == 1) && !(anchor_group && group_mode && *group_mode == 1);
    if (!allowed) {
      *touch = 1;
      return;
    }
    // The loop goes on, since a later candidate may still touch. When several holes hold the copy,
    // the lowest placement number is the one left, because the candidates run downwards.
    if (hole) *hole = i + 1;
  }
}

void PAVHIT(int* priority, float* sin_t, float* cos_t, float* gap_along, float* gap_across, float* xmin,
            float* ymin, float* xmax, float* ymax, float* pitch_along, float* pitch_across) {
  *xmin = *ymin = *xmax = *ymax = *pitch_along = *pitch_across = 0;
  const int drv = ord_inq_ndrive() - 1;
  if (drv < 0 || drv >= ord_inq_nparts()) return;
  const DriveOutline d = drive_outline_points();
  const DriveOutline c = placed_outline(drv, 0);
  // A closed triangle already has 4 points; with fewer the zeros set above stand as the answer.
  if (d.n() < 4 || c.n() < 4) return;
  const pave::PaveHit h = pave::PAVHIT(*priority, *sin_t, *cos_t, *gap_along, *gap_across, shape(d), shape(c),
                                       ord_xin(drv), ord_yin(drv));
  *xmin = float(h.xmin), *ymin = float(h.ymin), *xmax = float(h.xmax), *ymax = float(h.ymax);
  *pitch_along = float(h.along);
  *pitch_across = float(h.across);
}

void PAVDIS(float* a, float* b, float* c, float* mx, float* my, int* mn, float* fx, float* fy, int* fn, int* found,
            float* pitch) {
  *found = 0;
  *pitch = 0;
  const int drv = ord_inq_ndrive() - 1;
  const int nm = mn ? *mn : 0, nf = fn ? *fn : 0;
  if (drv < 0 || drv >= ord_inq_nparts() || nm < 2 || nf < 2 || !mx || !my || !fx || !fy) return;
  const double x0 = ord_xin(drv), y0 = ord_yin(drv), A = *a, B = *b, C = *c;
  // The fixed copy starts R ahead, clear of the moving one: R from the
  // enclosing radius, or from the outlines when that radius is unset.
  double rad = ord_radall(drv);
  for (int i = 0; i < nm; ++i) rad = std::max(rad, std::hypot(mx[i] - x0, my[i] - y0));
  for (int i = 0; i < nf; ++i) rad = std::max(rad, std::hypot(fx[i] - x0, fy[i] - y0));
  // Both outlines fit in a circle of radius rad about the insertion point, so centres 3 rad apart
  // leave at least rad between them: with rad 100 and no drive offset, R is 300 and the gap 100.
  const double R = ord_get_offdrv() + 3.0 * rad;
  // Into the frame of the motion (b, a): that direction becomes +x.
  auto turn = [&](double x, double y, float* tx, float* ty) {
    const double dx = x - x0, dy = y - y0;
    *tx = float(dx * B + dy * A);
    *ty = float(-dx * A + dy * B);
  };
  std::vector<float> ax(static_cast<size_t>(nm)), ay(ax), bx(static_cast<size_t>(nf)), by(bx);
  for (int i = 0; i < nm; ++i) turn(mx[i], my[i], &ax[size_t(i)], &ay[size_t(i)]);
  // R goes along (b, a) and C along its left normal (-a, b), so (b, a) must have length 1. The
  // 0.02 is added in plate axes, before the turn: for direction +x the start is R + 0.02 ahead,
  // and the 0.03 in the pitch leaves 0.01 over contact.
  const double sx = B * R - A * C + 0.02, sy = A * R + B * C + 0.02;
  for (int i = 0; i < nf; ++i) turn(fx[i] + sx, fy[i] + sy, &bx[size_t(i)], &by[size_t(i)]);
  std::vector<float> fa(ax.size()), fb(bx.size());
  // The flags are taken from the turned outlines, so this has to follow both turns and come before
  // colide.
  contact_flags(ax.data(), ay.data(), nm, fa.data());
  contact_flags(bx.data(), by.data(), nf, fb.data());
  int ea = 0, eb = 0, got = 0;
  float pa = 0, pb = 0, dist = kNoContact;
  colide(0, ax.data(), ay.data(), nm, bx.data(), by.data(), nf, fa.data(), fb.data(), &ea, &pa, &eb, &pb, &dist,
         &got);
  if (!got) return;
  *found = 1;
  *pitch = float(R - dist + 0.03);
}

}  // extern "C"

namespace packmod::pave {

bool pave_head_copy_free(int n) {
  const int i = n - 1;
  if (i < 0 || i >= ord_inq_nparts()) return false;
  const int keep = ord_inq_ndrive();
  // The drive outline and the plate test work on the driven placement, so n takes that role until
  // both results are in; the old number goes back before the first exit that follows.
  ord_set_ndrive(n);
  ord_set_indrv(0, 0);
  const DriveOutline d = drive_outline_points();
  const bool on_steel = drive_on_steel();  // a remnant's outline and holes
  ord_set_ndrive(keep);
  if (d.n() < 4 || !on_steel) return false;
  // On the plate, clear of its margin.
  float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0, px0 = 0, py0 = 0, px1 = 0, py1 = 0;
  ord_getpin_lim(i, 0, &bx0, &by0, &bx1, &by1);
  ord_getopl_lim(&px0, &py0, &px1, &py1);
  const float m = ord_get_offplt() - 0.02f;
  // The margin is eased by 0.02: with an offset of 10 a box edge 9.98 from the plate edge still
  // passes.
  if (bx0 < px0 + m || by0 < py0 + m || bx1 > px1 - m || by1 > py1 - m) return false;
  std::vector<float> x(d.x), y(d.y);
  // The copy is its own anchor, so it is not tested against itself. Plate 0 skips the frame test,
  // hole rule 0 allows holes, and group mode 1 keeps a group out of them.
  int p0 = 0, anchor = n, gm = 1, hole_rule = 0, plate = 0, part = 0, hole = 0, touch = 1, cnt = d.n();
  float xi = ord_xin(i), yi = ord_yin(i);
  ::PAVSET(&p0, &anchor, &gm, &xi, &yi, x.data(), y.data(), &cnt, &hole_rule, &plate, &part, &hole, &touch);
  return touch == 0;
}

}  // namespace packmod::pave
