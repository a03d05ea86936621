// The order's own geometry brought back into the drawing (the reverse of
// stoord): the drawing module shows the order's cut paths, marks and texts
// again after a part was saved, as the display toggles choose.
#include <cstring>
#include <vector>

#include "ordfigures.h"
#include "ordflat.h"
#include "shapestore.h"

namespace {

bool same_item(const GEOITEM& a, const GEOITEM& b) {
  if (a.intgm != b.intgm) return false;
  if (geo_is_text_kind(a.intgm)) {
    if (a.len != b.len || !a.reals || !b.reals || !a.str || !b.str) return false;
    return std::memcmp(a.reals, b.reals, 4 * sizeof(float)) == 0 &&
           std::memcmp(a.str, b.str, sizeof(wchar16) * size_t(a.len)) == 0;
  }
  if (a.npts != b.npts || !a.pts || !b.pts) return false;
  return std::memcmp(a.pts, b.pts, sizeof(float) * 2 * size_t(a.npts)) == 0;
}

}  // namespace

extern "C" int n_getctm(int cut, int mark, int text) {
  const int n = ord_is_order() ? ord_inq_nordgeo() : 0;
  std::vector<GEOITEM> wanted;
  if (n == 0) return 0;
  // The drawing's own order items, gathered once: only they can be doubles.
  std::vector<const GEOITEM*> held_items;
  for (int i = 0; i < npgeo(); ++i) {
    const GEOITEM* it = n_get_geoitem(i);
    if (it && it->kodgm > 0 && (it->intgm == GK_ORDCUT || it->intgm == GK_ORDMARK || it->intgm == GK_ORDTEXT))
      held_items.push_back(it);
  }
  for (int j = 0; j < n; ++j) {
    const GEOITEM* g = ord_ordgeo(j);
    if (!g) continue;
    const bool take = (g->intgm == GK_ORDCUT && cut) || (g->intgm == GK_ORDMARK && mark) ||
                      (g->intgm == GK_ORDTEXT && text);
    if (!take) continue;
    // Items the drawing holds already are not doubled.
    bool held = false;
    for (const GEOITEM* it : held_items)
      if (same_item(*it, *g)) {
        held = true;
        break;
      }
    if (!held) wanted.push_back(*g);  // shallow: merge_Geometry copies
  }
  if (wanted.empty()) return 0;
  GEOMETRY g{};
  g.count = int(wanted.size());
  g.items = wanted.data();
  merge_Geometry(&g);
  return int(wanted.size());
}
