// The IGES reader: records with and without line ends, the Global section,
// the item lists, the conversion of every entity kind, and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit.h"
#include "cadimport.h"
#include "igs_builder.h"
#include "prefkit.h"
#include "shapestore.h"
#include "testsupport.h"

namespace {

using igstest::Builder;
using igstest::holl;

std::string data_file(const char* name) { return vxtest::read_bytes(std::string(CADIMPORT_TEST_DATA) + "/" + name); }

std::u16string write_file(const std::string& name, const std::string& bytes) {
  std::string path = vxtest::workspace() + "/" + name;
  vxtest::write_bytes(path, bytes);
  return bk::from_utf8(path);
}

// One converted item as text, for comparing whole item lists.
std::string describe(int i) {
  char buf[200];
  int kind = n_inq_intgm(i);
  std::string s = std::to_string(kind) + ":";
  std::vector<float> x(size_t(std::max(n_ret_len_st(i), 1))), y(x.size());
  if (kind == 3) {
    float r, cx, cy, sx, sy, ex, ey;
    float dir = n_retar(i, &r, &cx, &cy, &sx, &sy, &ex, &ey);
    snprintf(buf, sizeof buf, "%g %g %g %g %g %g %g %g", dir, r, cx, cy, sx, sy, ex, ey);
    return s + buf;
  }
  if (kind == 2) {
    float a, b, c, d;
    n_retln(i, &a, &b, &c, &d);
    snprintf(buf, sizeof buf, "%g %g %g %g", a, b, c, d);
    return s + buf;
  }
  if (kind == 8) {
    wchar16 text[64];
    float x, y, angle, height;
    n_ret_text(i, text, &x, &y, &angle, &height, 63);
    snprintf(buf, sizeof buf, "%g %g %g %g ", x, y, angle, height);
    return s + buf + bk::to_utf8(text);
  }
  GEOITEM* it = n_get_geoitem(i);
  if (it && it->pts)
    for (int k = 0; k < 2 * it->npts; ++k) s += " " + std::to_string(it->pts[k]);
  if (it && it->str) s += " " + bk::to_utf8(it->str);
  return s;
}

std::vector<std::string> items() {
  std::vector<std::string> r;
  for (int i = 0; i < npgeo(); ++i) r.push_back(describe(i));
  return r;
}

class IgesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user_defaults();
    n_geomet_free();
    free_undo();
    set_koges(15);
    vxtest::host().answers.clear();
    vxtest::host().shown.clear();
  }
  void TearDown() override {
    free_IGS_list();
    n_geomet_free();
    free_undo();
    vxtest::host().answers.clear();
  }

  // Opens bytes as a file; answers get_igs_names' result.
  int open(const std::string& bytes, const char* name = "t.igs") {
    return get_igs_names(write_file(name, bytes).c_str(), &total_, &drawings_, &views_, &levels_);
  }
  std::vector<std::u16string> names(const std::string& bytes) {
    wchar16* list = nullptr;
    int n = get_igs_list(write_file("list.igs", bytes).c_str(), &list);
    std::vector<std::u16string> r;
    for (int i = 0; i < n; ++i) r.emplace_back(list + size_t(i) * IGS_NAME_UNITS);
    utl_free(list);
    return r;
  }
  int read(int index) {
    int result = 12345;
    read_igss(nullptr, index, &result);
    return result;
  }
  int total_ = 0, drawings_ = 0, views_ = 0, levels_ = 0;
};

// All items of every entry of a file, read one after another.
std::vector<std::string> read_all(const std::u16string& path) {
  std::vector<std::string> r;
  wchar16* list = nullptr;
  int n = get_igs_list(path.c_str(), &list);
  for (int i = 0; i < n; ++i) {
    n_geomet_free();
    int result = 0;
    read_igss(nullptr, i, &result);
    r.push_back(bk::to_utf8(list + size_t(i) * IGS_NAME_UNITS) + " -> " + std::to_string(result));
    for (const std::string& s : items()) r.push_back(s);
  }
  utl_free(list);
  free_IGS_list();
  return r;
}

std::string with_line_ends(const std::string& lf, const std::string& eol) {
  std::string out;
  for (char c : lf) {
    if (c == '\n')
      out += eol;
    else
      out += c;
  }
  return out;
}

TEST_F(IgesTest, LineEndsDoNotChangeTheItems) {
  for (const char* file : {"basic.igs", "curves.igs", "views.igs"}) {
    std::string bytes = data_file(file);
    ASSERT_FALSE(bytes.empty()) << file;
    std::string lf;
    for (char c : bytes)
      if (c != '\r') lf += c;
    std::vector<std::string> reference = read_all(write_file("lf.igs", lf));
    ASSERT_GT(reference.size(), 2u) << file;
    EXPECT_EQ(read_all(write_file("bom.igs", "\xEF\xBB\xBF" + lf)), reference) << file;
    for (const char* eol : {"\r\n", "", "\n\r", "\r"}) {
      EXPECT_EQ(read_all(write_file("eol.igs", with_line_ends(lf, eol))), reference)
          << file << " with line end of " << strlen(eol) << " characters";
    }
    // The last record without its line end, and with its trailing blanks cut.
    std::string cut = lf.substr(0, lf.size() - 1);
    EXPECT_EQ(read_all(write_file("cut.igs", cut)), reference) << file;
  }
}

TEST_F(IgesTest, ItemListsOfDrawingsViewsAndLevels) {
  std::vector<std::u16string> n = names(data_file("views.igs"));
  EXPECT_EQ(n, (std::vector<std::u16string>{u"SHEET1", u"FRONT", u"VIEW_2", u"   3", u"   7"}));
  ASSERT_EQ(open(data_file("views.igs")), 0);
  EXPECT_EQ(total_, 5);
  EXPECT_EQ(drawings_, 1);
  EXPECT_EQ(views_, 2);
  EXPECT_EQ(levels_, 2);
  n = names(data_file("basic.igs"));
  EXPECT_EQ(n, (std::vector<std::u16string>{u"   1", u"   2"}));
}

TEST_F(IgesTest, UnitTable) {
  struct Case {
    int flag;
    const char* name;
    double factor;
  };
  const Case cases[] = {{1, "IN", 25.4},   {2, "MM", 1},        {3, "CM", 10},       {3, "FT", 304.8},
                        {3, "MM", 1},      {3, "INCH", 25.4},   {3, "M", 1000},      {4, "FT", 304.8},
                        {5, "MI", 1609344}, {6, "M", 1000},     {7, "KM", 1e6},      {8, "MIL", 0.0254},
                        {9, "UM", 0.001},  {10, "CM", 10},      {11, "UIN", 2.54e-5}, {1, "MM", 25.4}};
  for (const Case& c : cases) {
    Builder b;
    b.unit_flag = c.flag;
    b.unit_name = c.name;
    b.add(110, "0.,0.,0.,10000.,0.,0.", 1);
    ASSERT_EQ(open(b.text()), 0) << c.flag << " " << c.name;
    n_geomet_free();
    ASSERT_EQ(read(0), 0);
    float x1, y1, x2, y2;
    ASSERT_EQ(npgeo(), 1) << c.flag << " " << c.name;
    n_retln(0, &x1, &y1, &x2, &y2);
    EXPECT_NEAR(x2, 10000 * c.factor, 1e-5 * 10000 * c.factor) << c.flag << " " << c.name;
  }
  for (const Case& bad : {Case{3, "XX", 0}, Case{12, "MM", 0}, Case{-1, "MM", 0}}) {
    Builder b;
    b.unit_flag = bad.flag;
    b.unit_name = bad.name;
    b.add(110, "0.,0.,0.,10.,0.,0.", 1);
    EXPECT_EQ(open(b.text()), -1) << bad.flag << " " << bad.name;
  }
}

TEST_F(IgesTest, UnitsAreSetAgainForEveryFile) {
  Builder inch;
  inch.unit_flag = 1;
  inch.add(110, "0.,0.,0.,1.,0.,0.", 1);
  Builder mm;
  mm.add(110, "0.,0.,0.,1.,0.,0.", 1);
  for (int round = 0; round < 2; ++round) {
    const Builder& b = round == 0 ? inch : mm;
    ASSERT_EQ(open(b.text()), 0);
    n_geomet_free();
    ASSERT_EQ(read(0), 0);
    float x1, y1, x2, y2;
    n_retln(0, &x1, &y1, &x2, &y2);
    EXPECT_FLOAT_EQ(x2, round == 0 ? 25.4f : 1.0f);
  }
}

TEST_F(IgesTest, Delimiters) {
  Builder b;
  b.explicit_delimiters = true;
  b.pd = '/';
  b.rd = '#';
  b.add(110, "0.,0.,0.,10.,0.,0.", 4);
  b.add(100, "0.,0.,0.,5.,0.,-5.,0.", 4);
  ASSERT_EQ(open(b.text()), 0);
  ASSERT_EQ(read(0), 0);
  ASSERT_EQ(npgeo(), 2);
  EXPECT_EQ(describe(0), "2:0 0 10 0");
  EXPECT_EQ(describe(1), "3:1 5 0 0 5 0 -5 0");
  // A delimiter field that is no one-character Hollerith string fails the read.
  for (const char* global : {"2H//,1H#/4Htest#", "1H//2H##/1Ht#", "1H/,1H#,", "X,;"}) {
    Builder bad;
    bad.global_override = global;
    bad.add(110, "0.,0.,0.,10.,0.,0.", 1);
    EXPECT_EQ(open(bad.text()), -1) << global;
  }
}

TEST_F(IgesTest, LevelsThroughALevelList) {
  ASSERT_EQ(open(data_file("views.igs")), 0);
  // Level 3 (item 3): its line, the line on levels 3 and 7, the note.
  ASSERT_EQ(read(3), 0);
  std::vector<std::string> level3 = items();
  ASSERT_EQ(level3.size(), 3u);
  EXPECT_EQ(level3[0], "2:0 0 10 0");
  EXPECT_EQ(level3[1], "2:5 5 15 5");
  EXPECT_EQ(n_inq_intgm(2), 8);
  n_geomet_free();
  // Level 7: a line, the shared line, and the composite's line and arc once each.
  ASSERT_EQ(read(4), 0);
  EXPECT_EQ(items(), (std::vector<std::string>{"2:0 0 0 20", "2:5 5 15 5", "2:0 20 20 20",
                                               "3:1 10 20 30 20 20 30 30"}));
}

TEST_F(IgesTest, MoreThanAHundredLevels) {
  Builder b;
  for (int k = 0; k < 250; ++k) b.add(110, std::to_string(k) + ".,0.,0.," + std::to_string(k) + ".,5.,0.", k + 1);
  ASSERT_EQ(open(b.text()), 0);
  EXPECT_EQ(levels_, 250);
  ASSERT_EQ(read(249), 0);
  EXPECT_EQ(items(), std::vector<std::string>{"2:249 0 249 5"});
}

TEST_F(IgesTest, DrawingAndViews) {
  ASSERT_EQ(open(data_file("views.igs")), 0);
  utl_set_ai_Gen(3, u"");
  ASSERT_EQ(read(0), 0);
  EXPECT_EQ(bk::to_utf8(utl_get_ai_Gen(3)), "SHEET1");
  // The line on two levels is left out of drawings and views.
  std::vector<std::string> all = items();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0], "2:0 0 10 0");
  EXPECT_EQ(n_inq_intgm(1), 8);
  EXPECT_EQ(all[2], "2:0 0 0 20");
  EXPECT_EQ(all[3], "2:0 20 20 20");
  EXPECT_EQ(all[4], "3:1 10 20 30 20 20 30 30");
  // The note: "HELLO" of height 2.5 placed by half its width and height.
  wchar16 text[16];
  float x, y, angle, height;
  n_ret_text(1, text, &x, &y, &angle, &height, 15);
  EXPECT_EQ(std::u16string(text), u"HELLO");
  double w = 2.5 * (4.5 * 5 - 1.5) / 6;
  EXPECT_NEAR(x, 1 + w / 2, 1e-5);
  EXPECT_NEAR(y, 2 + 1.25, 1e-5);
  EXPECT_FLOAT_EQ(height, 2.5f);
  // Everything the read made is one undo step.
  int count = 0, now = 0;
  n_get_undo_ptrs(&count, &now);
  ASSERT_EQ(count, 5);
  for (int k = 2; k <= count; ++k) EXPECT_EQ(n_get_kuseq(k), n_get_kuseq(1));

  n_geomet_free();
  ASSERT_EQ(read(1), 0);  // view FRONT: its line and the note
  EXPECT_EQ(npgeo(), 2);
  n_geomet_free();
  ASSERT_EQ(read(2), 0);  // VIEW_2: the line and the composite's line and arc
  EXPECT_EQ(items(), (std::vector<std::string>{"2:0 0 0 20", "2:0 20 20 20", "3:1 10 20 30 20 20 30 30"}));
  EXPECT_EQ(read(5), -1);
  EXPECT_EQ(read(-1), -1);
}

TEST_F(IgesTest, EntitiesOfAnInchFile) {
  ASSERT_EQ(open(data_file("curves.igs")), 0);
  ASSERT_EQ(total_, 1);
  ASSERT_EQ(read(0), 0);
  ASSERT_EQ(npgeo(), 5);
  const float in = 25.4f;
  // Parametric spline of two segments: 5 points a segment and the end.
  ASSERT_EQ(n_inq_intgm(0), 4);
  std::vector<float> x(64), y(64);
  ASSERT_EQ(n_retst(0, x.data(), y.data()), 11);
  EXPECT_NEAR(x[1], 0.2f * in, 1e-4);
  EXPECT_NEAR(y[1], 0.04f * in, 1e-4);
  EXPECT_NEAR(x[5], 1 * in, 1e-4);
  EXPECT_NEAR(y[5], 1 * in, 1e-4);
  EXPECT_NEAR(x[7], 1.4f * in, 1e-4);  // second segment: y = 1 + 2s - s^2
  EXPECT_NEAR(y[7], (1 + 0.8f - 0.16f) * in, 1e-4);
  EXPECT_NEAR(x[10], 2 * in, 1e-4);
  EXPECT_NEAR(y[10], 2 * in, 1e-4);
  // Rational B-spline: a quarter circle of radius 2 inches within 0.01 mm.
  ASSERT_EQ(n_inq_intgm(1), 4);
  int n = n_ret_len_st(1);
  ASSERT_GT(n, 4);
  x.resize(size_t(n));
  y.resize(size_t(n));
  n_retst(1, x.data(), y.data());
  EXPECT_NEAR(x[0], 2 * in, 1e-4);
  EXPECT_NEAR(y[0], 0, 1e-4);
  EXPECT_NEAR(x[size_t(n) - 1], 0, 1e-4);
  EXPECT_NEAR(y[size_t(n) - 1], 2 * in, 1e-4);
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(std::hypot(x[size_t(k)], y[size_t(k)]), 2 * in, 2e-4) << k;
    if (k > 0) {  // the chord's middle stays within 0.01 of the circle
      double mx = 0.5 * (x[size_t(k)] + x[size_t(k) - 1]), my = 0.5 * (y[size_t(k)] + y[size_t(k) - 1]);
      EXPECT_LT(2 * in - std::hypot(mx, my), 0.0101) << k;
    }
  }
  // Copious data under a translation of (10, 20) inches.
  x.resize(8);
  y.resize(8);
  ASSERT_EQ(n_retst(2, x.data(), y.data()), 3);
  EXPECT_NEAR(x[0], 10 * in, 1e-3);
  EXPECT_NEAR(y[0], 20 * in, 1e-3);
  EXPECT_NEAR(x[2], 11 * in, 1e-3);
  EXPECT_NEAR(y[2], 21 * in, 1e-3);
  // A line turned a quarter and moved by (1, 1).
  float a, b, c, d;
  n_retln(3, &a, &b, &c, &d);
  EXPECT_NEAR(a, in, 1e-4);
  EXPECT_NEAR(b, in, 1e-4);
  EXPECT_NEAR(c, in, 1e-4);
  EXPECT_NEAR(d, 2 * in, 1e-4);
  // An arc under a half turn about the x axis runs clockwise.
  float r, cx, cy, sx, sy, ex, ey;
  EXPECT_EQ(n_retar(4, &r, &cx, &cy, &sx, &sy, &ex, &ey), -1);
  EXPECT_NEAR(r, in, 1e-4);
  EXPECT_NEAR(cx, 0, 1e-5);
  EXPECT_NEAR(sx, in, 1e-4);
  EXPECT_NEAR(ey, -in, 1e-4);
}

TEST_F(IgesTest, ArcsAndPointsOfAMillimetreFile) {
  ASSERT_EQ(open(data_file("basic.igs")), 0);
  ASSERT_EQ(read(0), 0);
  EXPECT_EQ(items(), (std::vector<std::string>{"2:0 0 100 0", "2:100 0 100 50", "3:1 50 50 50 100 50 0 50",
                                               "3:0 10 50 25 60 25 60 25"}));
  n_geomet_free();
  ASSERT_EQ(read(1), 0);
  ASSERT_EQ(npgeo(), 2);
  EXPECT_EQ(n_inq_intgm(0), 7);  // the point as a one-point mark path
  float px = 0, py = 0;
  n_retpt(0, &px, &py);
  EXPECT_EQ(describe(1), "2:0 -10 100 -10");
}

TEST_F(IgesTest, ArcDirectionRules) {
  struct Case {
    const char* params;
    const char* matrix;
    int direction;
  };
  const Case cases[] = {
      {"0.,0.,0.,10.,0.,10.,0.", nullptr, 0},                  // start on end: a full circle
      {"0.,0.,0.,10.,0.,10.,0.005", nullptr, 0},               // within a thousandth of the radius
      {"0.,0.,0.,100.,0.,99.9995,0.3", nullptr, 1},             // a small arc of a large circle stays an arc
      {"0.,0.,0.,10.,0.,0.,10.", "1.,0.,0.,0.,0.,-1.,0.,0.,0.,0.,-1.,0.", -1},   // half turn about x
      {"0.,0.,0.,10.,0.,0.,10.", "-1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.", -1},    // mirror in the plane
      {"0.,0.,0.,10.,0.,0.,10.", "0.,-1.,0.,0.,1.,0.,0.,0.,0.,0.,1.,0.", 1},     // quarter turn
  };
  for (const Case& c : cases) {
    Builder b;
    int m = 0;
    if (c.matrix) m = b.add(124, c.matrix, 1);
    b.add(100, c.params, 1, 0, m);
    ASSERT_EQ(open(b.text()), 0);
    n_geomet_free();
    ASSERT_EQ(read(0), 0);
    ASSERT_EQ(npgeo(), 1) << c.params;
    float r, cx, cy, sx, sy, ex, ey;
    EXPECT_EQ(n_retar(0, &r, &cx, &cy, &sx, &sy, &ex, &ey), c.direction) << c.params;
  }
}

TEST_F(IgesTest, NonPlanarMatrixAsksOnce) {
  for (int answer : {0, 1}) {
    Builder b;
    int m = b.add(124, "1.,0.,0.,0.,0.,0.7071,-0.7071,0.,0.,0.7071,0.7071,0.", 1);
    b.add(110, "0.,0.,0.,10.,10.,0.", 1, 0, m);
    b.add(110, "0.,0.,0.,20.,0.,0.", 1, 0, m);
    b.add(110, "0.,5.,0.,20.,5.,0.", 1);
    ASSERT_EQ(open(b.text()), 0);
    n_geomet_free();
    vxtest::host().answers = {answer, 7, 7};
    ASSERT_EQ(read(0), 0);
    EXPECT_EQ(vxtest::host().answers.size(), 2u) << "one question";
    if (answer == 0) {
      EXPECT_EQ(items(), std::vector<std::string>{"2:0 5 20 5"});
    } else {
      EXPECT_EQ(items(), (std::vector<std::string>{"2:0 0 10 10", "2:0 0 20 0", "2:0 5 20 5"}));
    }
  }
}

TEST_F(IgesTest, SplinesAndCopiousForms) {
  Builder b;
  // A cubic B-spline (polynomial) through a straight control polygon stays on it.
  b.add(126, "3,3,0,0,1,0,0.,0.,0.,0.,1.,1.,1.,1.,1.,1.,1.,1.,0.,0.,0.,10.,0.,0.,20.,0.,0.,30.,0.,0.,0.,1.,0.,0.,1.", 1);
  // Degree one: the control points themselves.
  b.add(126, "2,1,0,0,1,0,0.,0.,0.5,1.,1.,1.,1.,1.,0.,0.,0.,10.,0.,0.,10.,10.,0.,0.,1.,0.,0.,1.", 1);
  // Copious points (form 1) and center-line-free line pairs (form 20, not on levels).
  b.add(106, "1,2,0.,1.,1.,2.,2.", 1, 0, 0, 1);
  // A spline of an unknown kind and a conic arc make nothing.
  b.add(112, "4,3,2,1,0.,1.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.", 1);
  b.add(104, "1.,0.,1.,0.,0.,-1.,0.,1.,0.,0.,1.", 1);
  ASSERT_EQ(open(b.text()), 0);
  ASSERT_EQ(read(0), 0);
  ASSERT_EQ(npgeo(), 2);
  std::vector<float> x(200), y(200);
  int n = n_retst(0, x.data(), y.data());
  ASSERT_GE(n, 2);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(y[size_t(k)], 0, 1e-5);
  EXPECT_NEAR(x[0], 0, 1e-5);
  EXPECT_NEAR(x[size_t(n) - 1], 30, 1e-4);
  EXPECT_EQ(n_retst(1, x.data(), y.data()), 3);
  EXPECT_FLOAT_EQ(x[2], 10);
  EXPECT_FLOAT_EQ(y[2], 10);
}

TEST_F(IgesTest, NotesAndComposites) {
  Builder b;
  b.add(212, "1,3,5.,0.005,1,0.,0.,0,0,0.,0.,0.,3HTIN", 1);  // too low: nothing
  b.add(102, "0", 1);
  ASSERT_EQ(open(b.text()), 0);
  EXPECT_EQ(read(0), -5);
  EXPECT_EQ(npgeo(), 0);
  Builder notext;
  notext.add(212, "1,3,5.,2.,1,0.,0.,0,0,0.,0.,0.", 1);
  ASSERT_EQ(open(notext.text()), 0);
  EXPECT_EQ(read(0), -3);
  // A view shows a composite whose line is shown in no view: each read of the
  // view converts the line again.
  Builder twice;
  twice.add(410, "1,1.,0,0,0,0,0,0,0,0,0", 0);
  twice.add(110, "0.,0.,0.,10.,0.,0.", 1, 0);
  twice.add(102, "1,3", 1, 1);
  ASSERT_EQ(open(twice.text()), 0);
  n_geomet_free();
  ASSERT_EQ(read(0), 0);
  ASSERT_EQ(read(0), 0);
  EXPECT_EQ(items(), (std::vector<std::string>{"2:0 0 10 0", "2:0 0 10 0"}));
  Builder badreal;
  badreal.add(212, "1,3,5.,2.x,1,0.,0.,0,0,0.,0.,0.,3HABC", 1);
  ASSERT_EQ(open(badreal.text()), 0);
  EXPECT_EQ(read(0), -2);
}

TEST_F(IgesTest, DamagedFilesAnswerMinusOne) {
  std::string good = data_file("basic.igs");
  ASSERT_EQ(open(good), 0);
  const size_t rec = 81;
  auto record_of = [&](char letter) {
    for (size_t k = 0; k + rec <= good.size(); k += rec)
      if (good[k + 72] == letter) return k;
    return std::string::npos;
  };
  std::vector<std::pair<std::string, std::string>> cases;
  {
    std::string s = good;  // a Terminate record before the parameters
    s[record_of('P') + 72] = 'T';
    cases.push_back({"T before P", s});
  }
  {
    std::string s = good;
    s[record_of('D') + 72] = 'X';
    cases.push_back({"letter X", s});
  }
  {
    std::string s = good;  // the Global section's first field as a huge Hollerith count
    s.replace(record_of('G'), 12, "999999999H,,");
    cases.push_back({"huge Hollerith", s});
  }
  cases.push_back({"empty", ""});
  cases.push_back({"byte-order mark only", "\xEF\xBB\xBF"});
  cases.push_back({"short", "abc"});
  cases.push_back({"no parameters", good.substr(0, record_of('P'))});
  cases.push_back({"binary", std::string(4000, '\xff')});
  for (const auto& [what, bytes] : cases) EXPECT_EQ(open(bytes), -1) << what;

  // A parameter pointer past the end of the file, or a line count beyond it.
  for (int variant = 0; variant < 2; ++variant) {
    Builder b;
    b.add(110, "0.,0.,0.,10.,0.,0.", 1);
    b.add(406, "1," + holl("NAME"), 0, 0, 0, 15);
    b.add(410, "1,1.,0,0,0,0,0,0,0,1,3", 0);
    if (variant == 0)
      b.last().pointer_override = 999;
    else
      b.last().lines_override = 9999;
    EXPECT_EQ(open(b.text()), -1) << variant;
  }
  // A directory pointer that names no entry, a level list that is no level property.
  Builder badlevel;
  badlevel.add(110, "0.,0.,0.,10.,0.,0.", -999);
  EXPECT_EQ(open(badlevel.text()), -2);
  Builder notlist;
  notlist.add(110, "0.,0.,0.,10.,0.,0.", -1);
  EXPECT_EQ(open(notlist.text()), -2);
  // Entities whose own parameters are damaged are skipped; the rest is read.
  Builder entity;
  entity.add(110, "0.,0.,0.,10.,0.,0.", 1);
  entity.last().pointer_override = 77;
  entity.add(100, "0.,0.,0.,999999999H", 1);
  entity.add(126, "99999999,3,0,0,1,0,0.", 1);
  entity.add(112, "3,3,2,99999999,0.", 1);
  entity.add(106, "1,2000000000,0.,1.", 1, 0, 0, 11);
  entity.add(102, "99999999,1,3,0,4", 1);
  entity.add(110, "1.E35,0.,0.,1.,0.,0.", 1);   // beyond what the drawing holds
  entity.add(100, "0.,0.,0.,1.D300,0.,0.,1.", 1);
  entity.add(110, "0.,5.,0.,20.,5.,0.", 1);
  ASSERT_EQ(open(entity.text()), 0);
  EXPECT_EQ(read(0), 0);
  EXPECT_EQ(items(), std::vector<std::string>{"2:0 5 20 5"});
}

// A file cut short is refused with a message; entities left out of a complete
// file are told with their counts and reasons.
TEST_F(IgesTest, TruncatedFilesAndSkippedEntities) {
  // A plate of four lines with four round holes: nine entities on level 1.
  Builder plate;
  for (const char* l : {"0.,0.,0.,100.,0.,0.", "100.,0.,0.,100.,50.,0.", "100.,50.,0.,0.,50.,0.", "0.,50.,0.,0.,0.,0."})
    plate.add(110, l, 1);
  for (int k = 0; k < 4; ++k) {
    const std::string x = std::to_string(15 + 20 * k);
    plate.add(100, "0.," + x + ".,25.," + x + ".,28.," + x + ".,28.", 1);
  }
  plate.add(110, "10.,10.,0.,20.,10.,0.", 1);
  const std::string whole = plate.text();
  const size_t rec = 81;
  auto records = [&](const std::string& text, char letter) {
    std::vector<size_t> at;
    for (size_t k = 0; k + rec <= text.size(); k += rec)
      if (text[k + 72] == letter) at.push_back(k);
    return at;
  };
  const std::vector<size_t> p = records(whole, 'P'), d = records(whole, 'D'), t = records(whole, 'T');
  ASSERT_EQ(p.size(), 9u);
  ASSERT_EQ(t.size(), 1u);
  std::string without_last_p = whole.substr(0, p[p.size() - 1]) + whole.substr(t[0]);  // the T record still says 9
  const std::u16string incomplete = GetVexoMessage(10438);
  struct Case {
    const char* name;
    std::string bytes;
    int open;
    int items;     // after reading level 1, when it opens
    int left_out;  // the count the message gives, -1: no message
  } cases[] = {
      {"complete", whole, 0, 9, -1},
      {"cut after the fifth parameter record", whole.substr(0, p[5]), -1, 0, -1},
      {"cut inside the directory", whole.substr(0, d[7]), -1, 0, -1},
      {"last parameter record missing, Terminate kept", without_last_p, -1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vxtest::host().shown.clear();
    n_geomet_free();
    ASSERT_EQ(open(c.bytes), c.open);
    int told = 0;
    for (const auto& m : vxtest::host().shown) told += m.text == incomplete;
    EXPECT_EQ(told, c.open == 0 ? 0 : 1) << "the incomplete file is told";
    if (c.open != 0) continue;
    EXPECT_EQ(read(0), 0);
    EXPECT_EQ(npgeo(), c.items);
    free_IGS_list();
  }

  // Entities left out of a complete file: a damaged line, a line beyond the
  // drawing's range, a conic arc (not converted) and a copious form that is
  // not drawn; two lines are read.
  Builder mixed;
  mixed.add(110, "0.,0.,0.,10.,0.,0.", 1);
  mixed.add(110, "0.,0.,0.,xyz,0.,0.", 1);
  mixed.add(110, "1.E35,0.,0.,1.,0.,0.", 1);
  mixed.add(104, "1.,0.,1.,0.,0.,-1.,0.,1.,0.,-1.,0.", 1);
  mixed.add(106, "1,2,0.,0.,1.,1.", 1, 0, 0, 40);
  mixed.add(110, "0.,5.,0.,20.,5.,0.", 1);
  vxtest::host().shown.clear();
  n_geomet_free();
  ASSERT_EQ(open(mixed.text()), 0);
  EXPECT_EQ(read(0), 0);
  EXPECT_EQ(npgeo(), 2);
  ASSERT_FALSE(vxtest::host().shown.empty());
  const std::string told = vxtest::u8(vxtest::host().shown.back().text);
  EXPECT_NE(told.find("4 of 6"), std::string::npos) << told;
  EXPECT_NE(told.find("2 because their data"), std::string::npos) << told;
  EXPECT_NE(told.find("2 because they are of kinds"), std::string::npos) << told;
}

// A composite curve whose member pointer leaves the directory makes the file
// a damaged one: refused when it opens, with the count in the message.
// Members that point inside the directory at no entity are left out of the
// read and told with the other entities left out.
TEST_F(IgesTest, CompositeMemberPointers) {
  auto plate = [](const std::string& members) {
    Builder b;
    b.add(110, "0.,0.,0.,100.,0.,0.", 1);
    b.add(110, "100.,0.,0.,100.,50.,0.", 1);
    b.add(102, members, 1);
    return b.text();
  };
  const std::string outside = plate("3,1,3,99");
  EXPECT_EQ(open(outside), -1);
  ASSERT_FALSE(vxtest::host().shown.empty());
  std::string told = vxtest::u8(vxtest::host().shown.back().text);
  EXPECT_NE(told.find("damaged: composite curves point to entities outside its directory (1 of them"), std::string::npos) << told;
  EXPECT_NE(told.find("entity 5, points to 99"), std::string::npos) << told;
  EXPECT_NE(told.find("ends at entity 5"), std::string::npos) << told;
  for (const char* members : {"2,1,-7", "1,2147483647"}) EXPECT_EQ(open(plate(members)), -1) << members;

  vxtest::host().shown.clear();
  ASSERT_EQ(open(plate("4,1,3,0,4")), 0);
  EXPECT_EQ(read(0), 0);
  EXPECT_EQ(items(), (std::vector<std::string>{"2:0 0 100 0", "2:100 0 100 50"}));
  ASSERT_FALSE(vxtest::host().shown.empty());
  told = vxtest::u8(vxtest::host().shown.back().text);
  EXPECT_NE(told.find("2 of 4"), std::string::npos) << told;
  EXPECT_NE(told.find("2 because their data"), std::string::npos) << told;
}

TEST_F(IgesTest, LongPathsAndNames) {
  std::string dir = vxtest::workspace() + "/" + std::string(70, 'd') + "/" + std::string(40, 'e');
  std::filesystem::create_directories(dir);
  Builder b;
  b.add(406, "1," + holl(std::string(80, 'N')), 0, 0, 0, 15);
  b.add(404, "0,0,0,1,1", 0);
  b.add(110, "0.,0.,0.,10.,0.,0.", 1);
  vxtest::write_bytes(dir + "/long name.igs", b.text());
  wchar16* list = nullptr;
  ASSERT_EQ(get_igs_list(bk::from_utf8(dir + "/long name.igs").c_str(), &list), 2);
  EXPECT_EQ(std::u16string(list), std::u16string(64, u'N'));
  EXPECT_EQ(list[64], 0);
  EXPECT_EQ(std::u16string(list + IGS_NAME_UNITS), u"   1");
  utl_free(list);
  free_IGS_list();
  EXPECT_EQ(get_igs_list(u"/no/such/file.igs", &list), 0);
  EXPECT_EQ(list, nullptr);
  int result = 0;
  read_igss(nullptr, 0, &result);
  EXPECT_EQ(result, -1);
  free_IGS_list();
}

}  // namespace
