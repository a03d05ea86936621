// The verify view's layout: shapes moved into their row keep their arcs
// (centre and end move, the radius stays), parts stand below the plates, a
// turned remnant-less plate by size, and the list cells' writer.
#include <gtest/gtest.h>

#include <cmath>

#include "basekit.h"
#include "batchlists.h"
#include "corekit.h"
#include "viewkit.h"

namespace {

// A part of a half disc: the line from (100, 50) to (110, 50), then the arc
// about (105, 50) back to the start.
void half_disc(const std::vector<const BatchEntry*>& parts, std::vector<std::vector<std::vector<RealPoint>>>& out) {
  out.assign(parts.size(), {});
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i]->name == u"DISC")
      out[i].push_back({{100, 50}, {110, 50}, {FLARC, FLARC}, {5, 1}, {105, 50}, {100, 50}});
}

std::vector<std::vector<std::u16string>> g_cells;
void cells(void*, int row, int col, const std::u16string& text) {
  if (size_t(row) >= g_cells.size()) g_cells.resize(size_t(row) + 1);
  auto& r = g_cells[size_t(row)];
  if (size_t(col) >= r.size()) r.resize(size_t(col) + 1);
  r[size_t(col)] = text;
}

class AoView : public ::testing::Test {
 protected:
  void SetUp() override {
    vk::reset();
    clear_ao_lists();
    ao::set_part_shapes(half_disc);
  }
  void TearDown() override {
    ao::set_part_shapes(nullptr);
    ao::set_list_cell_writer(nullptr);
    clear_ao_lists();
  }
};

TEST_F(AoView, ShapesMoveIntoTheirRowsWithTheirArcs) {
  BatchEntry disc;
  disc.name = u"DISC", disc.model = u"M", disc.material = u"ST", disc.thickness = 5, disc.quantity = 3;
  BatchEntry none = disc;
  none.name = u"NONE";
  ASSERT_GT(add_ao_info(&disc, AO_RIGHT_PARTS), 0);
  ASSERT_GT(add_ao_info(&none, AO_RIGHT_PARTS), 0);
  ASSERT_GT(add_def_plate(u"S", u"ST", 5, 1, 400, 200), 0);
  ASSERT_EQ(ao_verify(), 1);
  std::vector<int> plates, parts;
  getVerifyInds(0, &plates, &parts);
  EXPECT_EQ(ao_view(0, plates, parts, 0), 2);
  const vk::Item* plate = nullptr;
  const vk::Item* part = nullptr;
  int texts = 0;
  for (const vk::Item& it : vk::items()) {
    if (it.kind == vk::Kind::Text) ++texts;
    if (it.kind != vk::Kind::Path) continue;
    (it.segs.size() == 2 ? part : plate) = &it;
  }
  EXPECT_EQ(texts, 2);
  ASSERT_TRUE(plate && part);
  // The plate's lower left corner at the origin; the part left-aligned
  // below it.
  float pb[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  for (const vk::Seg& s : plate->segs)
    for (float x : {s.x0, s.x1}) pb[0] = std::min(pb[0], x), pb[2] = std::max(pb[2], x);
  EXPECT_FLOAT_EQ(pb[0], 0);
  EXPECT_FLOAT_EQ(pb[2], 400);
  const vk::Seg& line = part->segs[0];
  const vk::Seg& arc = part->segs[1];
  ASSERT_TRUE(arc.arc);
  EXPECT_FLOAT_EQ(line.x0, 0);
  EXPECT_LT(line.y0, 0) << "below the plate";
  EXPECT_NEAR(arc.r, 5, 1e-4);
  EXPECT_NEAR(arc.cx, line.x0 + 5, 1e-4) << "the centre moved with the points";
  EXPECT_NEAR(arc.cy, line.y0, 1e-4);
  EXPECT_NEAR(arc.x1, line.x0, 1e-4);
}

TEST_F(AoView, ListCellsGoThroughTheWriter) {
  int list = 0;
  EXPECT_EQ(AddStringToAOList(&list, 0, 1, u"STEEL"), 0) << "no writer yet";
  ao::set_list_cell_writer(cells);
  g_cells.clear();
  EXPECT_EQ(AddStringToAOList(&list, 1, 2, u"10"), 1);
  EXPECT_EQ(AddStringToAOList(&list, -1, 0, u"x"), 0);
  ASSERT_EQ(g_cells.size(), 2u);
  EXPECT_EQ(g_cells[1][2], u"10");
}

}  // namespace

namespace {

// A library outline turned a quarter: points, arc centres and ends turn, the
// arc's marker and its (radius, direction) pair do not.
TEST(TurnedOutline, PointsTurnMarkersAndRadiiStay) {
  // count 5, an unused pair, then (10, 0), the arc marker, (5, 1), the
  // centre (10, 5), the end (10, 10).
  const float buf[] = {5, 0, 10, 0, FLARC, FLARC, 5, 1, 10, 5, 10, 10};
  const float quarter[4] = {0, -1, 1, 0};
  const std::vector<RealPoint> pts = ao::turned_outline(buf, quarter);
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_EQ(pts[0].x, 0);
  EXPECT_EQ(pts[0].y, 10);
  EXPECT_EQ(pts[1].x, FLARC);
  EXPECT_EQ(pts[2].x, 5) << "the radius stays";
  EXPECT_EQ(pts[2].y, 1) << "and so does the direction";
  EXPECT_EQ(pts[3].x, -5);
  EXPECT_EQ(pts[3].y, 10);
  EXPECT_EQ(pts[4].x, -10);
  EXPECT_EQ(pts[4].y, 10);
  EXPECT_TRUE(ao::turned_outline(nullptr, quarter).empty());
}

}  // namespace
