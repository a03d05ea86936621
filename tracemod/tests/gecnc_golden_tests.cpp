// The NC program of three geocut paths through both shipped posts, written
// by Create NC File, against golden files; each G-code program run through
// the stand-alone interpreter and each ESSI program read back, their moves
// compared with what the path asks for. VEXO_UPDATE_GOLDEN=1 rewrites the
// golden files.
#include <filesystem>

#include "gec_fixture.h"
#include "gecnc.h"
#include "nc_test_util.h"
#include "ncpost.h"
#include "ncwriter.h"

using namespace gectest;
namespace fs = std::filesystem;

namespace {

const std::string kData = std::string(VEXO_SOURCE_DIR) + "/tracemod/tests/data";

void add(std::initializer_list<std::pair<float, float>> recs) {
  for (auto [x, y] : recs) gec::list_add(x, y);
}

// What a geocut path asks for, walked on its own from where the head
// stands (the first record; an interpreter of absolute G-code starts at the
// machine's zero instead): a rapid move to each traverse point and to each
// contour's first point, which is a torch start; every further point and arc
// of a contour cut, through its (31) seams.
nctest::Tot path_totals(bool from_zero, const std::vector<Rec>& r = records()) {
  nctest::Tot t;
  if (r.empty()) return t;
  double x = from_zero ? 0 : r[0].x, y = from_zero ? 0 : r[0].y;
  bool in = false, first = false;
  for (size_t i = 1; i < r.size(); ++i) {
    if (r[i].x == CUT23) {
      const int code = int(r[i].y);
      if (code == 30 || code == 31) ++i;  // the (item, kerf) pair
      if (code == 30) in = first = true;
      if (code == 32) in = false;
      continue;
    }
    if (r[i].x == FLARC && i + 3 < r.size()) {
      const double cx = r[i + 2].x, cy = r[i + 2].y, ex = r[i + 3].x, ey = r[i + 3].y;
      t.cut += std::hypot(x - cx, y - cy) * nctest::sweep(x, y, ex, ey, cx, cy, r[i + 1].y >= 0);
      ++t.arcs;
      x = ex, y = ey;
      i += 3;
      continue;
    }
    const double d = std::hypot(r[i].x - x, r[i].y - y);
    if (!in || first) {
      t.rapid += d;
      if (in) ++t.starts;
      first = false;
    } else {
      t.cut += d;
    }
    x = r[i].x, y = r[i].y;
  }
  return t;
}

struct GecPath {
  const char* name;
  void (*make)();
};

// A rectangle traced with a lead-in and a lead-out, kerf left.
void rectangle_with_leads() {
  line(0, 0, 40, 0);
  line(40, 0, 40, 20);
  line(40, 20, 0, 20);
  line(0, 20, 0, 0);
  gec::saved_renew();
  Set_Cec_Pre_Attr(1, 3, 1, 2);
  gec::st().kerf_sel = 0;
  geocut_pick(20, 0.2f);
  end_selection();
}

// A slot of lines and arcs joined by (31) seams, kerf left.
void slot_with_seams() {
  line(0, 0, 40, 0);
  arc(10, 1, 40, 10, 40, 0, 40, 20);
  line(40, 20, 0, 20);
  arc(10, 1, 0, 10, 0, 20, 0, 0);
  add({{-20, -20}, {CUT23, 30}, {0, 1}, {0, 0}, {40, 0}, {CUT23, 31}, {1, 1}, {FLARC, 0}, {10, 1}, {40, 10},
       {40, 20}, {CUT23, 31}, {2, 1}, {0, 20}, {CUT23, 31}, {3, 1}, {FLARC, 0}, {10, 1}, {0, 10}, {0, 0},
       {CUT23, 32}});
}

// Two contours reached through traverse points: a triangle, then a full
// circle cut clockwise in two halves as the module writes it, kerf none.
void two_contours_and_a_circle() {
  line(0, 0, 30, 0);
  line(30, 0, 15, 20);
  line(15, 20, 0, 0);
  circle(8, 60, 10);
  add({{-10, -10}, {-5, 30}, {CUT23, 30}, {0, 0}, {0, 0}, {30, 0}, {CUT23, 31}, {1, 0}, {15, 20}, {CUT23, 31},
       {2, 0}, {0, 0}, {CUT23, 32}, {45, 30}, {CUT23, 30}, {3, 0}, {68, 10}, {FLARC, -1}, {8, -1}, {60, 10},
       {52, 10}, {CUT23, 31}, {3, 0}, {FLARC, -1}, {8, -1}, {60, 10}, {68, 10}, {CUT23, 32}});
}

const GecPath kPaths[] = {{"gec_rectangle", rectangle_with_leads},
                          {"gec_slot", slot_with_seams},
                          {"gec_circle", two_contours_and_a_circle}};

class GecNcGolden : public GecTest {
 protected:
  std::string out;
  void SetUp() override {
    GecTest::SetUp();
    ASSERT_EQ(bk_init_workspace(), 1);
    gec::nc_target_reset();
    // A kerf of 1.5 mm for the controller's compensation.
    set_UserReal(3, 0.75f);
    out = (fs::path(bk::path8(get_global_path(VXF_USER))) / "ncgolden").string();
    fs::create_directories(out);
  }
  void TearDown() override {
    krn_set_nc_target_dialog(nullptr);
    set_KKDEV(0);
    GecTest::TearDown();
  }
  static void select(const std::u16string& post) {
    int n = get_post_number(0, post.c_str());
    wchar16 name[VX_MAX_PATH] = {0};
    std::copy(post.begin(), post.end(), name);
    ASSERT_EQ(nc_repost_1(&n, name, 0), 0) << bk::to_utf8(post);
  }
  // Create NC File into the test's folder: the program's bytes.
  std::string create(const std::string& name) {
    static std::string folder, file;
    folder = out + "/";
    file = name;
    krn_set_nc_target_dialog([](KrnNcTarget* t) {
      t->dest = 1;
      const std::u16string f = bk::from_utf8(folder), n = bk::from_utf8(file);
      std::copy(f.begin(), f.end(), t->folder);
      t->folder[f.size()] = 0;
      std::copy(n.begin(), n.end(), t->file);
      t->file[n.size()] = 0;
      return 1;
    });
    EXPECT_EQ(gec::create_nc_command(), 1) << name;
    return vxtest::read_bytes(bk::to_utf8(nc_last_file()));
  }
  // The program with the controller's kerf compensation on.
  static std::string compensated(const std::string& post) {
    nc::BuildOptions o = nc::options_for_geocut();
    o.opt.comp = 1;
    cutl::Reader r;
    return nc::emit(nc::build(r, o), nctest::shipped(post), u"GEC");
  }
};

TEST_F(GecNcGolden, ThreePathsThroughBothShippedPosts) {
  const bool update = getenv("VEXO_UPDATE_GOLDEN") != nullptr;
  const bool rs274 = nctest::have_rs274();
  if (!rs274 && nctest::in_ci()) ADD_FAILURE() << "rs274 (package linuxcnc-uspace) is missing";
  for (const GecPath& p : kPaths) {
    n_geomet_free();
    cut_freect();
    gec::reset_state();
    p.make();
    ASSERT_GE(cut_inq_npct(), 8) << p.name;
    // The posts leave the compensation off: the program carries the half
    // kerf in its path, on each contour's kerf side.
    std::vector<Rec> moved;
    {
      cutl::Reader list;
      for (const RealPoint& q : nc::geocut_kerf_path(list, 0.75)) moved.push_back({q.x, q.y});
    }
    const nctest::Tot want = path_totals(false, moved), want_g = path_totals(true, moved);
    for (const std::string post : {"GCODE", "ESSI"}) {
      select(bk::from_utf8(post));
      const std::string text = create(p.name);
      const std::string golden = kData + "/" + p.name + "." + post + ".txt";
      if (update) vxtest::write_bytes(golden, text);
      EXPECT_EQ(text, vxtest::read_bytes(golden)) << p.name << " through " << post;
      const std::string what = std::string(p.name) + " through " + post;
      if (post == "ESSI") {
        const nctest::Essi e = nctest::read_essi(text, 100);
        ASSERT_TRUE(e.ok) << what << ": " << e.error;
        nctest::expect_near(e.tot, want, what + ", read back");
        continue;
      }
      // The post's cutting feed, not a fallback.
      EXPECT_NE(text.find("F2000"), std::string::npos) << what << "\n" << text;
      if (!rs274) continue;
      const std::string as_written = out + "/" + p.name + ".ngc";
      vxtest::write_bytes(as_written, text);
      const nctest::Rs274 r = nctest::run_rs274(as_written);
      ASSERT_TRUE(r.ok) << what << "\n" << r.output;
      nctest::expect_near(r.tot, want_g, what + ", by the interpreter");
      // With the shop's option Kerf Compensation on, the contours' kerf sides
      // go to the controller (left for the first two paths, none for the
      // third) and the interpreter still takes the program.
      const std::string comp = compensated(post);
      EXPECT_EQ(comp.find("G41.1 D1.500") != std::string::npos, p.make != two_contours_and_a_circle) << what << comp;
      EXPECT_EQ(comp.find("G42.1"), std::string::npos) << what << comp;
      const std::string comp_file = out + "/" + p.name + "_comp.ngc";
      vxtest::write_bytes(comp_file, comp);
      const nctest::Rs274 c = nctest::run_rs274(comp_file);
      EXPECT_TRUE(c.ok) << what << " with compensation\n" << c.output;
      EXPECT_EQ(c.tot.starts, want_g.starts) << what;
      EXPECT_GE(c.tot.arcs, want_g.arcs) << what;
      // The controller's compensation and the path the program carries
      // without it take the torch the same way: move for move.
      ASSERT_EQ(c.feeds.size(), r.feeds.size()) << what << "\n" << c.output << "\n" << r.output;
      for (size_t k = 0; k < c.feeds.size(); ++k) {
        EXPECT_NEAR(c.feeds[k].x, r.feeds[k].x, 0.01) << what << ", move " << k;
        EXPECT_NEAR(c.feeds[k].y, r.feeds[k].y, 0.01) << what << ", move " << k;
        EXPECT_EQ(c.feeds[k].arc, r.feeds[k].arc) << what << ", move " << k;
      }
    }
  }
}

}  // namespace
