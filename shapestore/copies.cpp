// Deep copies of items and geometries: copy, save, restore and merge of the
// current geometry, the copy that keeps deleted items and the undo journal,
// and the copy used when a drawing is retrieved into a part.
#include <algorithm>
#include <cstring>
#include <vector>

#include "shapestore_internal.h"

namespace {

// Copies of the items of `source` that pass `keep`, in order; null for none.
// On a failed allocation the result is null and `failed` is set.
template <class Keep>
GEOITEM* copy_items(const GEOMETRY* source, Keep keep, int& count, bool& failed, const char* tag) {
  count = 0;
  failed = false;
  if (!source || !source->items) return nullptr;
  // Counts with one pass and fills with a second, so the array has exactly the size needed. `keep`
  // must give the same answer for an item both times, or the second pass would write past the end.
  int n = 0;
  for (int i = 0; i < source->count; ++i)
    if (keep(source->items[i])) ++n;
  if (n == 0) return nullptr;
  auto* items = static_cast<GEOITEM*>(utl_malloc(sizeof(GEOITEM) * size_t(n)));
  if (!items) {
    NoMem(tag);
    failed = true;
    return nullptr;
  }
  for (int i = 0; i < source->count; ++i)
    if (keep(source->items[i])) copy_geo_item(&source->items[i], &items[count++]);
  return items;
}

// A kodgm of zero or below marks an item that is left out of ordinary copies and merges.
bool live(const GEOITEM& it) { return it.kodgm > 0; }
bool any(const GEOITEM&) { return true; }

// Replaces the items of target by the given array (taken over).
void replace_items(GEOMETRY* target, GEOITEM* items, int count) {
  // The old items go first, so `items` must be a separate array and not one that target already
  // holds. Callers write the limits after this call.
  geo_free(target);
  target->items = items;
  target->count = count;
  if (target == &ss::cur()) ss::items_replaced();
}

}  // namespace

extern "C" {

void copy_geo_item(const GEOITEM* source, GEOITEM* target) {
  if (!source || !target) return;
  // The copy is built in a zeroed local item, so fields that don't belong to the kind end up zero
  // or null. The target is simply overwritten: copy_items passes raw memory, so nothing the target
  // may point to is freed here.
  GEOITEM r{};
  r.intgm = source->intgm;
  r.kodgm = source->kodgm;
  r.pen = source->pen;
  int kind = source->intgm;
  if (kind == GK_POINT || kind == GK_LINE || kind == GK_LITTLEHOLE) {
    r.p1x = source->p1x;
    r.p1y = source->p1y;
    r.p2x = source->p2x;
    r.p2y = source->p2y;
  } else if (geo_is_pair_kind(kind)) {
    // npts is set only once the pairs are copied; with no pairs, or after a failed allocation, the
    // copy has npts 0 and null pts.
    if (source->npts > 0 && source->pts) {
      r.pts = static_cast<float*>(utl_malloc(sizeof(float) * 2 * size_t(source->npts)));
      if (r.pts) {
        std::memcpy(r.pts, source->pts, sizeof(float) * 2 * size_t(source->npts));
        r.npts = source->npts;
      } else {
        NoMem("geo_data21");
      }
    }
  } else if (geo_is_text_kind(kind)) {
    r.mirror = source->mirror;
    r.shown = source->shown;
    // The buffer always has len + 1 units, even if the source string stops earlier: len 5 with
    // "AB" gives A, B and four zeros. A negative len counts as 0.
    int len = std::max<int>(source->len, 0);
    r.str = static_cast<wchar16*>(utl_malloc(sizeof(wchar16) * (size_t(len) + 1)));
    if (r.str) {
      int n = 0;
      if (source->str)
        for (; n < len && source->str[n]; ++n) r.str[n] = source->str[n];
      std::fill(r.str + n, r.str + len + 1, wchar16(0));
      r.len = int16_t(len);
    } else {
      NoMem("geo_data22");
    }
    r.reals = static_cast<float*>(utl_malloc(sizeof(float) * 4));
    if (r.reals) {
      // A source without reals gives four zeros, so a copied text has the array unless its
      // allocation fails.
      for (int k = 0; k < 4; ++k) r.reals[k] = source->reals ? source->reals[k] : 0.0f;
    } else {
      NoMem("geo_data23");
    }
  }
  *target = r;
}

void copy_geo(const GEOMETRY* source, GEOMETRY* target) {
  if (!source || !target) return;
  int count;
  bool failed;
  GEOITEM* items = copy_items(source, live, count, failed, "geo_data24");
  // Items and limits are both taken before replace_items frees the target, so source and target
  // may be the same geometry; that call then just drops the deleted items.
  float lim[4] = {source->xmin, source->ymin, source->xmax, source->ymax};
  replace_items(target, items, count);
  target->xmin = lim[0];
  target->ymin = lim[1];
  target->xmax = lim[2];
  target->ymax = lim[3];
}

void save_Geometry(GEOMETRY* target) {
  copy_geo(&ss::cur(), target);
  n_inundog();
}

// The source keeps its own items, because the current geometry receives a deep copy. One saved
// geometry can therefore be restored repeatedly.
void restore_Geometry(const GEOMETRY* source) {
  copy_geo(source, &ss::cur());
  n_inundog();
}

void merge_geo(const GEOMETRY* source, GEOMETRY* target) {
  if (!source || !target) return;
  int count;
  bool failed;
  // The copies are made before the target array is resized, so a geometry can be merged with
  // itself; its live items are then doubled.
  GEOITEM* copies = copy_items(source, live, count, failed, "geo_data27");
  if (count > 0) {
    int old = target->items ? target->count : 0;
    auto* items = static_cast<GEOITEM*>(utl_realloc(target->items, sizeof(GEOITEM) * size_t(old + count)));
    if (!items) {
      NoMem("geo_data26");
      // Each copy owns its strings and point lists, which must be freed before the array. The
      // target's pointer, count and limits are not touched on this path.
      for (int i = 0; i < count; ++i) geo_free_item(&copies[i]);
      utl_free(copies);
      return;
    }
    // The item structures are moved bytewise and their pointers now belong to the target, so only
    // the array of copies is freed afterwards, not its contents. With 10 old items and 3 copies,
    // slots 10 to 12 are filled and the count becomes 13.
    std::memcpy(items + old, copies, sizeof(GEOITEM) * size_t(count));
    utl_free(copies);
    target->items = items;
    target->count = old + count;
    if (target == &ss::cur()) ss::items_replaced();
  }
  target->xmin = std::min(target->xmin, source->xmin);
  target->ymin = std::min(target->ymin, source->ymin);
  target->xmax = std::max(target->xmax, source->xmax);
  target->ymax = std::max(target->ymax, source->ymax);
  ss::changed();
}

void merge_Geometry(const GEOMETRY* source) { merge_geo(source, &ss::cur()); }
void merge_geometry(const GEOMETRY* source) { merge_geo(source, &ss::cur()); }

// Mode 0 saves the current geometry into the record; any other mode brings the record back.
// Deleted items are included both ways, so item numbers stay the same.
void copy_geo_nodel(int mode, GEOMETRY* record) {
  if (!record) return;
  GEOMETRY& cur = ss::cur();
  if (mode == 0) {
    int count;
    bool failed;
    GEOITEM* items = copy_items(&cur, any, count, failed, "Letter util1");
    replace_items(record, items, count);
    record->xmin = cur.xmin;
    record->ymin = cur.ymin;
    record->xmax = cur.xmax;
    record->ymax = cur.ymax;
    ss::save_undo_copy();
    return;
  }
  int count;
  bool failed;
  // The copy and the limits are taken before the current geometry is freed, and the record keeps
  // its own items.
  GEOITEM* items = copy_items(record, any, count, failed, "Letter util2");
  float lim[4] = {record->xmin, record->ymin, record->xmax, record->ymax};
  n_geomet_free();
  cur.items = items;
  cur.count = count;
  ss::items_replaced();
  cur.xmin = lim[0];
  cur.ymin = lim[1];
  cur.xmax = lim[2];
  cur.ymax = lim[3];
  // The journal saved with the geometry comes back; the saved copy is handed over.
  ss::restore_undo_copy();
  ss::changed();
}

void convert_geometry_for_retrieve(GEOMETRY* target) {
  if (!target) return;
  GEOMETRY& cur = ss::cur();
  int count;
  bool failed;
  // Unlike `live`, this test also keeps items with a negative kodgm; only those with zero are
  // dropped. The changes below affect the copies, not the current geometry.
  GEOITEM* items = copy_items(&cur, [](const GEOITEM& it) { return it.kodgm != 0; }, count, failed, "geo_data38");
  for (int i = 0; i < count; ++i) {
    GEOITEM& it = items[i];
    if (it.intgm != GK_SPECTEXT) continue;
    // Shown as a text of question marks, one per character shown.
    int shown = std::max<int>(it.shown, 0);
    // The stored length is shown + 1 and must fit an int16_t, whose largest value is 32767.
    shown = std::min(shown, 32766);
    utl_free(it.str);
    it.intgm = GK_TEXT;
    it.str = static_cast<wchar16*>(utl_malloc(sizeof(wchar16) * (size_t(shown) + 1)));
    if (!it.str) {
      NoMem("geo_data39");
      it.len = 0;
      it.shown = 0;
      continue;
    }
    std::fill(it.str, it.str + shown, u'?');
    it.str[shown] = 0;
    it.len = int16_t(shown + 1);
    it.shown = int16_t(shown + 1);
    if (!it.reals) NoMem("geo_data40");
  }
  float lim[4] = {cur.xmin, cur.ymin, cur.xmax, cur.ymax};
  replace_items(target, items, count);
  target->xmin = lim[0];
  target->ymin = lim[1];
  target->xmax = lim[2];
  target->ymax = lim[3];
}

}  // extern "C"
