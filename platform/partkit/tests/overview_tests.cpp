// The part overview: where the parts go, picking them, forgetting them.
#include <gtest/gtest.h>

#include "corekit.h"
#include "overview.h"
#include "partkit.h"
#include "testsupport.h"
#include "viewkit.h"

namespace {

// Two parts: a 100 x 50 rectangle lying at (500, 200) and a 30 x 30 square.
void two_part_model() {
  auto m = std::make_unique<VexoModel>();
  m->name = u"OVERVIEW";
  const std::pair<float, float> at[2] = {{500, 200}, {-10, -10}};
  const float size[2][2] = {{100, 50}, {30, 30}};
  for (int k = 0; k < 2; ++k) {
    auto p = std::make_unique<ModelPart>();
    p->setPartName(k ? u"SQUARE" : u"RECT");
    PartInternal c;
    const float x = at[k].first, y = at[k].second, w = size[k][0], h = size[k][1];
    for (auto [px, py] : {std::pair{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}) c.AddXY(px, py);
    p->addContour(c);
    m->parts.push_back(std::move(p));
  }
  partkit::set_current(std::move(m));
}

TEST(Overview, PartsStandSideBySideAndArePickedWhereTheyStand) {
  cg_resize(800, 600);
  two_part_model();
  ASSERT_EQ(showpiano(nullptr, 0, 1), 2);
  float b[4];
  ASSERT_EQ(piano_part_box(0, b), 1);
  EXPECT_FLOAT_EQ(b[0], 0);
  EXPECT_FLOAT_EQ(b[2], 100);
  EXPECT_FLOAT_EQ(b[3], 50);
  ASSERT_EQ(piano_part_box(1, b), 1);
  EXPECT_FLOAT_EQ(b[0], 111) << "a tenth of the width plus 1 mm after the first";
  EXPECT_FLOAT_EQ(b[1], 0) << "lowest points on one line";
  // Picks: inside each, in the gap, outside.
  const struct {
    float x, y;
    int part;
  } picks[] = {{50, 25, 0}, {125, 10, 1}, {105, 10, -1}, {50, 60, -1}, {520, 220, -1}};
  for (const auto& p : picks) EXPECT_EQ(n_getdetPiano(p.x, p.y), p.part) << p.x << "," << p.y;
  // The drawing stands where the index says: the row from 0 to 141 wide and
  // 50 high, nothing left at the parts' own places.
  float drawn[4];
  ASSERT_EQ(cg_group_box(0, drawn), 1);
  EXPECT_NEAR(drawn[0], 0, 1e-3);
  EXPECT_NEAR(drawn[1], 0, 1e-3);
  EXPECT_NEAR(drawn[2], 141, 1e-3);
  EXPECT_NEAR(drawn[3], 50, 1e-3);
  // The view was fitted to the row.
  float wx, wy, ww, wh;
  cg_inq_window(&wx, &wy, &ww, &wh);
  EXPECT_LE(wx, 0);
  EXPECT_GE(wx + ww, 141);

  // A chosen part alone stands first; numbers outside the model are left out.
  const int only[] = {1, 7, -1};
  ASSERT_EQ(showpiano(only, 3, 0), 1);
  EXPECT_EQ(n_getdetPiano(15, 15), 1);
  EXPECT_EQ(piano_part_box(0, b), 0);

  n_free_ind();
  EXPECT_EQ(n_getdetPiano(15, 15), -1);
  model_free();
  EXPECT_EQ(showpiano(nullptr, 0, 1), 0) << "no model";
}

}  // namespace
