/*
 * Moves contours and items between the current drawing, the plate library's remnants and the open
 * model's parts. Saving a remnant takes the contours from drawing_contours, replaces the entry in
 * the in-memory list and then writes the file, with a copy of the list kept for going back.
 * Loading runs the other way: stored points become polylines through add_polyline, and a part's
 * other items go through add_item. Both loaders pass an undo flag by reference, which drops to 0
 * once something has been added, so that one load stays one undo step.
 */
#include "partgeo.h"

#include <algorithm>
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "partkit.h"
#include "partmerge.h"
#include "planekit.h"
#include "plates.h"
#include "shapestore_internal.h"

namespace {

bool plain(const wchar16* s) {
  for (; s && *s; ++s)
    if (*s == u'\n' || *s == u'\r' || *s == u'\t') return false;
  return true;
}

std::vector<RealPoint> points_of(const std::vector<float>& p) {
  std::vector<RealPoint> out(p.size() / 2);
  for (size_t k = 0; k < out.size(); ++k) out[k] = {p[2 * k], p[2 * k + 1]};
  return out;
}

// One polyline of pairs into the drawing; the first of a load opens the step.
int add_polyline(const std::vector<RealPoint>& pts, int& undo) {
  // A ring refused here leaves undo as it was, so the next one that succeeds still opens the step.
  if (pts.size() < 2) return -1;
  std::vector<float> pairs;
  pairs.reserve(2 * pts.size());
  for (const RealPoint& p : pts) pairs.insert(pairs.end(), {p.x, p.y});
  const int i = n_datast1(pairs.data(), int(pts.size()), undo);
  if (i >= 0) undo = 0;
  return i;
}

// A model item back as the drawing item it was saved from.
int add_item(const ModelItem& m, int& undo) {
  const int k = append_geo_item(m.kind, m.code, m.pen, undo);
  GEOITEM& it = ss::cur().items[k];
  // Cleared before the item is filled, because the append has already opened the step. An item
  // deleted below for want of memory must not make the next one open a second step.
  undo = 0;
  const size_t n = m.pairs.size() / 2;
  if (m.isText()) {
    if (!ss::make_text(it, m.text.c_str(), int(m.text.size()), m.reals, "modgeo1", "modgeo2")) {
      n_delete_geo_item(k);
      return -1;
    }
    it.mirror = int16_t(m.mirror);
  } else if (m.kind == GK_POINT || m.kind == GK_LINE || m.kind == GK_LITTLEHOLE) {
    if (n >= 1) it.p1x = m.pairs[0], it.p1y = m.pairs[1];
    if (n >= 2) it.p2x = m.pairs[2], it.p2y = m.pairs[3];
  } else if (n > 0) {
    it.pts = static_cast<float*>(utl_malloc(sizeof(float) * 2 * n));
    if (!it.pts) {
      NoMem("modgeo3");
      n_delete_geo_item(k);
      return -1;
    }
    std::copy(m.pairs.begin(), m.pairs.end(), it.pts);
    it.npts = int32_t(n);
  }
  ss::changed();
  return k;
}

}  // namespace

extern "C" {

int c_merg_rem(const wchar16* material, float thickness, int quantity, float* area, int, const wchar16* name,
               int* status, int* contours, const wchar16* order, const wchar16* loc1, const wchar16* loc2,
               const wchar16* loc3) {
  int st = REM_STORED, made = 0;
  float a = 0;
  auto finish = [&] {
    if (status) *status = st;
    if (contours) *contours = made;
    if (area) *area = a;
    return st;
  };
  // Spaces are trimmed before the checks, so " A1 " is stored and looked up as A1, and a name of
  // blanks counts as no name.
  std::u16string nm = name ? std::u16string(name) : std::u16string();
  while (!nm.empty() && nm.back() == u' ') nm.pop_back();
  while (!nm.empty() && nm.front() == u' ') nm.erase(nm.begin());
  if (inq_plt_kodlib() != 1) return st = REM_NO_LIST, finish();
  if (nm.empty()) return st = REM_NO_NAME, finish();
  if (!plain(nm.c_str()) || !plain(material) || !plain(loc1) || !plain(loc2) || !plain(loc3))
    return st = REM_BAD_NAME, finish();
  std::vector<std::vector<float>> closed;
  const int err = drawing_contours(closed);
  if (err == MERGE_NO_CONTOUR) return st = REM_NO_CONTOUR, finish();
  if (err == MERGE_OPEN_CONTOURS) return st = REM_OPEN, finish();
  if (err != MERGE_OK) return st = REM_OUTSIDE, finish();
  std::vector<RealPoint> outline = points_of(closed[0]);
  std::vector<std::vector<RealPoint>> inner;
  for (size_t k = 1; k < closed.size(); ++k) inner.push_back(points_of(closed[k]));
  a = std::fabs(geo_clock(outline.data(), int(outline.size())));
  // The list as it was, given back when the file cannot be written.
  const std::vector<PlateEntry> before = plates::entries();
  const int have = get_plt_number_by_name(nm.c_str());
  if (have >= 0) delete_plate(have);
  const std::u16string loc[3] = {loc1 ? loc1 : u"", loc2 ? loc2 : u"", loc3 ? loc3 : u""};
  if (!plates::add_remnant(nm.c_str(), material, thickness, quantity, std::move(outline), std::move(inner), order,
                           loc)) {
    // The copy was taken before the deletion, so this also brings back the replaced entry.
    plates::set_list(1, before);
    return st = REM_NO_CONTOUR, finish();
  }
  if (wrpltrem(1, 0) != 0) {
    plates::set_list(1, before);
    return st = REM_NOT_WRITTEN, finish();
  }
  // Set after the write has succeeded, so a refused save reports 0 contours.
  made = int(closed.size());
  return finish();
}

int n_remgeo(int n) {
  float* pairs = nullptr;
  int count = 0;
  if (inq_plt_kodlib() != 1 || n_getrem(n, &pairs, &count, nullptr) != 0) return -1;
  int made = 0, undo = 1;
  // The buffer holds, per contour, a header pair whose first value is the point count m, then m
  // pairs. With count 9 and headers 4 and 3, the headers sit at pairs 0 and 5, the points at 1 to
  // 4 and 6 to 8, and k ends at 9.
  for (int k = 0; k < count;) {
    const int m = int(pairs[2 * k]);
    ++k;
    // A count that is negative or runs past the buffer ends the load; the polylines made so far
    // stay and are counted.
    if (m < 0 || m > count - k) break;
    std::vector<RealPoint> ring(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) ring[size_t(j)] = {pairs[2 * (k + j)], pairs[2 * (k + j) + 1]};
    k += m;
    if (add_polyline(ring, undo) >= 0) ++made;
  }
  utl_free(pairs);
  return made;
}

int n_modgeo(int index, int, int undo) {
  ModelPart* p = index >= 0 && index < model_ndets() ? mod_part(index) : nullptr;
  if (!p) return -1;
  int made = 0;
  int step = undo > 0 ? 1 : 0;
  for (int k = 0; k < p->getContourCount(); ++k)
    if (const PartInternal* c = p->getContour(k); c && add_polyline(c->points(), step) >= 0) ++made;
  for (int k = 0; k < p->getItemCount(); ++k)
    if (const ModelItem* m = p->getItem(k); m && add_item(*m, step) >= 0) ++made;
  return made;
}

int n_delnam(void) {
  // Also picks the undo argument: it stays 1 until a deletion succeeds, then turns 0 so that later
  // ones join that step.
  int gone = 0;
  for (int i = 0; i < npgeo(); ++i)
    if (n_inq_intgm(i) == GK_PARTNAME && n_inq_kodgm(i) > 0 && n_delent1(i, gone == 0 ? 1 : 0) != 0) ++gone;
  if (gone) ss::changed();
  return gone;
}

}  // extern "C"
