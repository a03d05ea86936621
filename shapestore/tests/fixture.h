// Common start of the geometry store's tests: an empty current geometry, a
// fresh undo journal, the default settings and an empty message record.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "basekit_internal.h"
#include "prefkit.h"
#include "shapestore_internal.h"
#include "testsupport.h"

// Items stored as they stand, past the checks of the data calls: a
// little-hole mark (code 8, pen 3) from (x1, y1) to (x2, y2), and an arc
// (code 15, pen 4) holding its eight values (radius, direction, centre,
// start, end). Answer the item's index.
inline int stored_little_hole(float x1, float y1, float x2, float y2) {
  int k = append_geo_item(GK_LITTLEHOLE, 8, 3, -1);
  GEOITEM* it = n_get_geoitem(k);
  it->p1x = x1;
  it->p1y = y1;
  it->p2x = x2;
  it->p2y = y2;
  return k;
}
inline int stored_arc(const float (&values)[8]) {
  int k = append_geo_item(GK_ARC, 15, 4, -1);
  GEOITEM* it = n_get_geoitem(k);
  it->pts = static_cast<float*>(utl_malloc(8 * sizeof(float)));
  std::copy(values, values + 8, it->pts);
  it->npts = 4;
  return k;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user_defaults();
    n_geomet_free();
    free_undo();
    free_undo_copy();
    set_koges(15);
    n_new_kodadd(0);
    n_set_geo_limits(0, 0, 1e25f, 1e25f);
    ss::cur().NumReg = 0;
    vxtest::host().shown.clear();
  }
  void TearDown() override {
    n_geomet_free();
    free_undo();
    free_undo_copy();
    bk_set_write_fault(-1);
    user_defaults();
  }

  // The (item, step) entries of the undo journal.
  static std::vector<std::pair<int, int>> journal() {
    int count = 0, now = 0;
    n_get_undo_ptrs(&count, &now);
    std::vector<std::pair<int, int>> r;
    for (int k = 1; k <= count; ++k) r.push_back({n_get_kuloc(k), n_get_kuseq(k)});
    return r;
  }
  static std::u16string text_of(int i) {
    GEOITEM* it = n_get_geoitem(i);
    return it && it->str ? std::u16string(it->str) : std::u16string();
  }
  static std::vector<float> pairs_of(int i) {
    GEOITEM* it = n_get_geoitem(i);
    if (!it || !it->pts) return {};
    return std::vector<float>(it->pts, it->pts + 2 * it->npts);
  }
};
