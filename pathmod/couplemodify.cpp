// Modify Part Cut on a part cut by a couple cut: the common section belongs
// to both parts, so taking it back uncuts the partner too. The couple is cut
// again from the pick (which must lie on the common edge) in the same place
// of the order; when that cannot be done the list is put back as it was.
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "ordflat.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "pathmod_ui.h"

namespace {

struct Snapshot {
  std::vector<RealPoint> records;
  std::vector<int> cut_counts;
  float lx = 0, ly = 0;
  int mat = 0;
};

Snapshot take() {
  Snapshot s;
  const int n = cut_inq_npct();
  s.records.reserve(size_t(n));
  for (int i = 0; i < n; ++i) s.records.push_back({cut_xct(i), cut_yct(i)});
  for (int p = 0; p < ord_inq_nparts(); ++p) s.cut_counts.push_back(ord_inq_kutnum(p));
  cut_get_last(&s.lx, &s.ly);
  s.mat = cut_get_Inmat_mode();
  return s;
}

void put_back(const Snapshot& s) {
  // The records up to the first difference stay; the rest is written again.
  const int n = cut_inq_npct(), m = int(s.records.size());
  int same = 0;
  while (same < n && same < m && cut_xct(same) == s.records[size_t(same)].x &&
         cut_yct(same) == s.records[size_t(same)].y)
    ++same;
  cut_reloc_npct(same);
  for (int i = same; i < m; ++i) cut_listxy(s.records[size_t(i)].x, s.records[size_t(i)].y);
  for (size_t p = 0; p < s.cut_counts.size() && int(p) < ord_inq_nparts(); ++p) ord_set_kutnum(int(p), s.cut_counts[p]);
  cut_set_last(s.lx, s.ly);
  cut_set_Inmat_mode(s.mat);
}

// The partner of `part` (from 1) in a couple section of the list, 0 when the
// part's outline is not cut by one.
int couple_partner(int part) {
  cutl::Reader r;
  for (const auto& e : r.elements())
    if (e.code == CC_COMMON && !e.heads.empty()) {
      if (e.heads[0].part == part) return e.heads[0].second;
      if (e.heads[0].second == part) return e.heads[0].part;
    }
  return 0;
}

}  // namespace

namespace pathmod {

int modify_couple_cut(float x, float y) {
  int contour = 0;
  float dist = 1e30f, fx = x, fy = y;
  const int part = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
  if (part <= 0 || contour != 0 || couple_partner(part) <= 0) return 0;
  if (cut_leads_interactive(0, nullptr, nullptr)) {
    // The couple's leads would wait for picks of their own: not here.
    krn_cd_message(1, 11178);
    return -1;
  }
  const Snapshot before = take();
  if (cut_take_part_cut(x, y, part, 0) != 0) {
    put_back(before);
    return -1;
  }
  const int done = cut_couple(x, y);
  cut_part_cut_done();
  if (done <= 0) {
    // Not cut again (the pick is off the common edge, a lead does not fit):
    // both parts keep their old cut.
    put_back(before);
    cut_rfs();
    return -1;
  }
  set_order_changed(1);
  cut_rfs();
  return 1;
}

}  // namespace pathmod
