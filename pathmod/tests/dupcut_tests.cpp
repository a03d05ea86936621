// Duplicate cuts: a cut section copied onto other placements of the same
// part, moved, turned and mirrored with them; material switches; the bounds
// of a picked section.
#include <cmath>
#include <cstring>

#include "basekit.h"
#include "cut_fixture.h"
#include "testsupport.h"
#include "viewkit.h"

using namespace cuttest2;
using nesttest::ctl;
using nesttest::rec;

namespace {


struct Place {
  float x, y, angle;
  int mirror;
};

// Placement p's local point of a world point, and back.
RealPoint to_local(const Place& p, RealPoint w) {
  const double c = std::cos(p.angle), s = std::sin(p.angle);
  const double dx = w.x - p.x, dy = w.y - p.y;
  double lx = dx * c + dy * s, ly = -dx * s + dy * c;
  if (p.mirror) ly = -ly;
  return {float(lx), float(ly)};
}
RealPoint to_world(const Place& p, RealPoint l) {
  const double c = std::cos(p.angle), s = std::sin(p.angle);
  const double ly = p.mirror ? -l.y : l.y;
  return {float(p.x + l.x * c - ly * s), float(p.y + l.x * s + ly * c)};
}

class Duplicate : public CutTest {
 protected:
  // Placement 1 the source; 2 to 5 copies of the same part; 6 another part.
  const Place places[5] = {
      {10, 10, 0.3f, 0}, {250, 10, 0.3f, 0}, {300, 300, 0.3f + 1.5707963f, 0}, {10, 300, 0.3f, 1}, {500, 100, 2.0f, 1}};

  void SetUp() override {
    CutTest::SetUp();
    add_part(nesttest::plate_part());
    for (const Place& p : places) place(1, p.x, p.y, p.angle, p.mirror);
    add_part(nesttest::plate_part(u"P2"));
    place(2, 250, 10, 0.3f);
  }

  // A cut of placement 1's outer contour written by hand: lead-in with the
  // tangent (1, 0), a section with a line and an arc, a lead-out. Answers the
  // lead-in's index; *last gets the lead-out's closing record.
  int source_cut(int* last) {
    const int first = ctl(CC_LEAD_IN);
    rec(2, 1), rec(5, 0), rec(1, 0), rec(15, 20), rec(20, 20);
    ctl(CC_CONTOUR);
    rec(1, 0), rec(1, 2);
    rec(20, 20), rec(60, 20), rec(FLARC, 0), rec(10, 1), rec(60, 30), rec(60, 40);
    ctl(CC_LEAD_OUT);
    rec(1, 1), rec(0, 0), rec(0, 1), rec(60, 40), rec(60, 45);
    *last = ctl(CC_LEAD_OUT_END);
    ord_set_kutnum(0, 1);
    return first;
  }
};

TEST_F(Duplicate, CopyIsTheSourceMovedWithItsPlacement) {
  struct Case {
    const char* name;
    int target;  // placement from 1
  } cases[] = {{"moved", 2}, {"turned 90 degrees", 3}, {"mirrored", 4}, {"mirrored and turned", 5}};
  int last = 0;
  const int first = source_cut(&last);
  const int end = cut_inq_npct();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Place& s = places[0];
    const Place& t = places[c.target - 1];
    const bool mirrored = s.mirror != t.mirror;
    const int before = ord_inq_kutnum(c.target - 1);
    int target = c.target, error = -1;
    cut_duplic(first, last, 0, &target, 1, 0, 0, 0, 0, 0, 0, &error);
    ASSERT_EQ(error, 0);
    const int n = cut_inq_npct();
    ASSERT_EQ(n - end, last + 1 - first) << "record for record";
    for (int i = 0; i <= last - first; ++i) {
      const RealPoint a{cut_xct(first + i), cut_yct(first + i)}, b{cut_xct(end + i), cut_yct(end + i)};
      const int k = i;
      if (a.x == CUT23 || vx_is_arc_marker(a.x) || k == 1 || k == 2 || k == 8 || k == 16 || k == 17) {
        // Control records, kinds, parameters, method: copied as they are.
        EXPECT_EQ(a.x, b.x) << i;
        EXPECT_EQ(a.y, b.y) << i;
      } else if (k == 7) {
        EXPECT_EQ(b.x, float(c.target)) << "the target placement";
        EXPECT_EQ(b.y, 0.f);
      } else if (k == 12) {
        EXPECT_EQ(b.x, a.x) << "radius";
        EXPECT_EQ(b.y, mirrored ? -a.y : a.y) << "arc direction";
      } else if (k == 3 || k == 18) {
        // Tangents: directions turned (and mirrored) with the part.
        const RealPoint o = to_world(t, to_local(s, {0, 0})), w = to_world(t, to_local(s, a));
        EXPECT_NEAR(b.x, w.x - o.x, 1e-4) << i;
        EXPECT_NEAR(b.y, w.y - o.y, 1e-4) << i;
      } else {
        const RealPoint w = to_world(t, to_local(s, a));
        EXPECT_NEAR(b.x, w.x, 2e-3) << i;
        EXPECT_NEAR(b.y, w.y, 2e-3) << i;
      }
    }
    EXPECT_EQ(ord_inq_kutnum(c.target - 1), before + 1);
    cut_reloc_npct(end);
  }
  // A positive rotation by 90 degrees turns the tangent (1, 0) into (0, 1).
  int target = 3, error = -1;
  const double turn = places[2].angle - places[0].angle;
  ASSERT_NEAR(turn, 1.5707963, 1e-6);
  cut_duplic(first, last, 0, &target, 1, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  EXPECT_NEAR(cut_xct(end + 3), 0, 1e-5);
  EXPECT_NEAR(cut_yct(end + 3), 1, 1e-5);
}

TEST_F(Duplicate, RefusalsAppendNothing) {
  int last = 0;
  const int first = source_cut(&last);
  const int end = cut_inq_npct();
  struct Case {
    const char* name;
    int target;
  } cases[] = {{"another unique part", 6}, {"the source itself", 1}, {"no such placement", 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vxtest::host().shown.clear();
    int target = c.target, error = 0;
    cut_duplic(first, last, 0, &target, 1, 0, 0, 0, 0, 0, 0, &error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(cut_inq_npct(), end);
    EXPECT_EQ(times_shown(11106), 1);
  }
  // A target already cut is refused in interactive use.
  int target = 2, error = 0;
  cut_duplic(first, last, 0, &target, 1, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  const int after = cut_inq_npct();
  target = -2;  // a negative number is made positive
  cut_duplic(first, last, 0, &target, 1, 0, 0, 0, 0, 0, 0, &error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(cut_inq_npct(), after);
}

TEST_F(Duplicate, SectionWithAPartWithoutImageIsRefusedWhole) {
  // A section cutting placements 1 and 6: placement 6 has no image (the
  // source search takes placement 1, whose part the target shares).
  int last = 0;
  const int first = source_cut(&last);
  ctl(CC_LEAD_IN);
  rec(1, 0), rec(1, 0), rec(251, 11);
  ctl(CC_CONTOUR);
  rec(6, 0), rec(1, 2), rec(251, 11), rec(260, 11);
  ctl(CC_LEAD_OUT);
  rec(1, 0), rec(1, 0), rec(260, 11);
  const int last2 = ctl(CC_LEAD_OUT_END);
  (void)last;
  const int end = cut_inq_npct();
  const int kut = ord_inq_kutnum(1);
  int target = 2, error = 0;
  cut_duplic(first, last2, 0, &target, 1, 0, 0, 0, 0, 0, 0, &error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(cut_inq_npct(), end);
  EXPECT_EQ(ord_inq_kutnum(1), kut);
}

TEST_F(Duplicate, MaterialSwitch) {
  const int base = cut_inq_npct();
  cut_set_Inmat_mode(0);
  // Two switches in a row: one record, the second's, and the mode as before.
  EXPECT_EQ(cut_change_mat(), 1);
  EXPECT_EQ(cut_inq_npct(), base + 1);
  EXPECT_EQ(cut_yct(base), float(CC_MAT_IN));
  EXPECT_EQ(cut_change_mat(), 0);
  EXPECT_EQ(cut_inq_npct(), base + 1);
  EXPECT_EQ(cut_yct(base), float(CC_MAT_ABOVE));
  EXPECT_EQ(cut_get_Inmat_mode(), 0);
  // Open control records after a lead-out's end are dropped; a point ends the walk.
  cut_reloc_npct(base);
  int last = 0;
  source_cut(&last);
  ctl(CC_LEAD_IN);
  ctl(CC_VIA);
  cut_change_mat();
  EXPECT_EQ(cut_inq_npct(), last + 2);
  EXPECT_EQ(cut_yct(last + 1), float(CC_MAT_IN));
  rec(5, 5);
  cut_change_mat();
  EXPECT_EQ(cut_inq_npct(), last + 4) << "after a point nothing is dropped";
  // A list without its prologue takes no record.
  cut_reloc_npct(0);
  const int mode = cut_get_Inmat_mode();
  cut_change_mat();
  EXPECT_EQ(cut_inq_npct(), 0);
  EXPECT_EQ(cut_get_Inmat_mode(), mode);
}

TEST_F(Duplicate, SectionBounds) {
  int last = 0;
  const int first = source_cut(&last);
  int last_b = 0;
  const int second = source_cut(&last_b);
  int flag = 0, f = 0, l = 0;
  float feeds[10];
  EXPECT_EQ(cut_section_bounds(first + 8, first + 8, &flag, &f, &l, feeds), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(f, first);
  EXPECT_EQ(l, last);
  EXPECT_EQ(cut_section_bounds(first + 8, second + 8, &flag, &f, &l, feeds), 0);
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(f, first);
  EXPECT_EQ(l, last_b);
  // A separate sequence inside refuses with 11105.
  cut_insrxy(second, CUT23, float(CC_PATH));
  vxtest::host().shown.clear();
  EXPECT_EQ(cut_section_bounds(first + 8, second + 8, &flag, &f, &l, feeds), -1);
  EXPECT_EQ(times_shown(11105), 1);
  // No closer after the pick: 11167.
  cut_reloc_npct(second);
  ctl(CC_LEAD_IN);
  rec(2, 1);
  EXPECT_EQ(cut_section_bounds(second, second, &flag, &f, &l, feeds), -1);
  EXPECT_EQ(times_shown(11167), 1);
}

}  // namespace

namespace {

TEST_F(Duplicate, MacroWithoutItsClosingRecordIsNoSection) {
  int last = 0;
  source_cut(&last);
  const int macro = ctl(CC_MACRO);
  rec(3, 1), rec(1, 0), rec(40, 20);  // a macro bound to a part, cut short
  vxtest::host().shown.clear();
  int flag = 0, f = 0, l = 0;
  float feeds[10];
  EXPECT_EQ(cut_section_bounds(macro, macro, &flag, &f, &l, feeds), -1);
  EXPECT_EQ(times_shown(11167), 1);
}

TEST_F(Duplicate, CopyDoesNotDependOnTheViewAndAWholeTurnIsNoTurn) {
  int last = 0;
  const int first = source_cut(&last);
  const int end = cut_inq_npct();
  auto copy = [&](int target_placement) {
    int target = target_placement, error = -1;
    cut_duplic(first, last, 0, &target, 1, 0, 0, 0, 0, 0, 0, &error);
    EXPECT_EQ(error, 0);
    std::vector<uint64_t> v;
    for (int i = end; i < cut_inq_npct(); ++i) v.push_back(cut_xyct(i));
    cut_reloc_npct(end);
    ord_set_kutnum(target_placement - 1, 0);
    return v;
  };
  cg_resize(800, 600);
  cg_set_window(-20, -20, 420, 220);
  const auto a = copy(4);
  cg_set_window(-5000, -5000, 20000, 10000);
  const auto b = copy(4);
  EXPECT_EQ(a, b) << "the mirrored copy is the same at every zoom";
  // A placement turned by a whole turn more than the source's copy is the same copy.
  const int turned = place(1, 250, 300, places[0].angle + 6.2831853f, 0);
  const int plain = place(1, 250, 600, places[0].angle, 0);
  auto t = copy(turned), p = copy(plain);
  ASSERT_EQ(t.size(), p.size());
  ASSERT_FALSE(t.empty());
  for (size_t i = 0; i < t.size(); ++i) {
    RealPoint rt, rp;
    std::memcpy(&rt, &t[i], sizeof rt);
    std::memcpy(&rp, &p[i], sizeof rp);
    if (rt.x == CUT23 || i == 7) continue;
    EXPECT_NEAR(rt.x, rp.x, 1e-3) << i;
    EXPECT_NEAR(rt.y + (std::fabs(rp.y) > 200 ? 300 : 0), rp.y, 1e-3) << i;
  }
}

}  // namespace

#include "runmarks.h"

namespace {

std::vector<vk::Item> overlay_items(int overlay) {
  std::vector<vk::Item> v;
  for (const vk::Item& it : vk::items())
    if (it.overlay == overlay) v.push_back(it);
  return v;
}

TEST_F(Duplicate, AMirroredCopyFlashesWhereItsContourStarts) {
  int last = 0;
  const int first = source_cut(&last);
  std::vector<vk::Item> seen;
  int pauses = 0;
  pathmod::set_mark_pause([&](int) {
    ++pauses;
    seen = overlay_items(pathmod::kRunMarkOverlay);
  });
  int target = 2, error = -1;
  cut_duplic(first, last, 0, &target, 1, 0, 0, 0, 0, 0, 0, &error);
  EXPECT_EQ(pauses, 0) << "a copy that is not mirrored does not flash";
  target = 4;
  cut_duplic(first, last, 0, &target, 1, 0, 0, 0, 0, 0, 0, &error);
  pathmod::set_mark_pause(nullptr);
  ASSERT_EQ(error, 0);
  ASSERT_EQ(pauses, 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].color, 1);
  ASSERT_TRUE(seen[0].segs[0].arc);
  const RealPoint want = to_world(places[3], to_local(places[0], {20, 20}));
  EXPECT_NEAR(seen[0].segs[0].cx, want.x, 2e-3);
  EXPECT_NEAR(seen[0].segs[0].cy, want.y, 2e-3);
  EXPECT_TRUE(overlay_items(pathmod::kRunMarkOverlay).empty()) << "gone after the flash";
}

TEST_F(Duplicate, ThePlateRedrawKeepsTheDuplicateSectionHighlightedAndMarksStops) {
  int last = 0;
  const int first = source_cut(&last);
  cut_set_Locd1(first);
  cut_set_Locd2(last);
  cut_set_Ledup(2);
  cut_set_Inout_mode(4);
  ASSERT_EQ(cut_get_Inout_mode(), 4);
  cut_draw_plate();
  std::vector<vk::Item> hl = overlay_items(14);
  ASSERT_FALSE(hl.empty()) << "the section highlighted over the path";
  for (const vk::Item& it : hl) EXPECT_EQ(it.color, 2);
  cut_set_Inout_mode(1);
  cut_draw_plate();
  EXPECT_TRUE(overlay_items(14).empty()) << "only in duplicate mode";
  // Working on stops (click mode 108) every stop is marked.
  ctl(CC_TEXT);
  rec(77, 33);
  ctl(CC_TEXT_END);
  auto stop_marks = [] {
    int n = 0;
    for (const vk::Item& it : vk::items()) n += it.kind == vk::Kind::Point && it.x == 77 && it.y == 33;
    return n;
  };
  cut_draw_plate();
  EXPECT_EQ(stop_marks(), 0);
  cut_set_click_mode(108);
  cut_draw_plate();
  EXPECT_EQ(stop_marks(), 1);
  cut_set_click_mode(100);
  const size_t items = vk::items().size();
  cut_draw_plate();
  EXPECT_LE(vk::items().size(), items) << "a redraw starts from an empty drawing";
}

}  // namespace
