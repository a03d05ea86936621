// Lead descriptors: selection by class and module, values, kinds, checks,
// the nesting allowance, the dialog layouts and the built-in lead builders.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "basekit.h"
#include "basekit_internal.h"
#include "leads.h"
#include "module_ids.h"
#include "order.h"
#include "ordflat.h"
#include "pending_calls.h"
#include "prefkit.h"
#include "testsupport.h"

namespace {

CUTSETDSC desc(int kin, std::vector<float> in, int kout, std::vector<float> out, int kkw = 0) {
  CUTSETDSC d{};
  d.kin = kin;
  for (size_t k = 0; k < in.size() && k < 3; ++k) d.pin[k] = in[k];
  d.kout = kout;
  for (size_t k = 0; k < out.size() && k < 4; ++k) d.pout[k] = out[k];
  d.kkw = kkw;
  return d;
}

class Leads : public ::testing::Test {
 protected:
  void SetUp() override {
    user_defaults();
    vxtest::host().shown.clear();
    cut_set_extra(0);
    set_auto_cut_flag(0);
    n_set_cutinout_addr(nullptr, nullptr, nullptr);
    std::u16string name = u"L1";
    order_init(name.data());
    o = getCurOrder();
    CUTSETDSC ext = desc(3, {45, 8}, 2, {4}, 1), in = desc(4, {5, 10}, 2, {3}, -1), hol = desc(2, {1001.5f}, 1, {}, 0),
              xtr = desc(5, {2}, 5, {1}, 0);
    ord_setExtern(&ext);
    ord_setIntern(&in);
    ord_setHoles(&hol);
    ord_setExtra(&xtr);
    set_order_changed(0);
  }
  void TearDown() override {
    cut_set_extra(0);
    set_auto_cut_flag(0);
    n_set_cutinout_addr(nullptr, nullptr, nullptr);
    order_free();
    user_defaults();
  }
  VexoOrder* o = nullptr;
};

// ---------------------------------------------------------------- selection

TEST_F(Leads, EachClassSelectsItsDescriptorInTheOrderModules) {
  struct Case {
    int cls, module, kin;
  };
  for (Case c : {Case{1, APP_CUT, 3}, Case{2, APP_CUT, 4}, Case{3, APP_NEST, 2}, Case{4, APP_AUTORD, 5},
                 Case{1, APP_USER, get_UserExtern()->kin}, Case{4, APP_USER, get_UserExtra()->kin}}) {
    EXPECT_EQ(cut_inq_cutinout_type(c.cls, 0, c.module), c.kin) << c.cls << " " << c.module;
  }
  // Any other module reads the descriptor selected last.
  cut_inq_cutinout_type(2, 0, APP_CUT);
  EXPECT_EQ(cut_inq_cutinout_type(1, 0, APP_NC), 4);
  EXPECT_EQ(cut_get_cutin(1, 0), 10.0f);
  // While the Extra switch is set the Extra descriptor serves every class.
  cut_set_extra(1);
  for (int cls = 1; cls <= 4; ++cls) EXPECT_EQ(cut_inq_cutinout_type(cls, 1, APP_CUT), 5);
  EXPECT_EQ(cut_inq_cutinout_type(1, 0, APP_USER), get_UserExtra()->kin);
  // No order: nothing is selected.
  order_free();
  EXPECT_EQ(cut_get_cutinout_params(1, 0, APP_CUT), nullptr);
  EXPECT_EQ(cut_inq_cutinout_type(1, 0, APP_NC), 0);
  EXPECT_EQ(cut_get_cutin(0, 0), 0.0f);
}

TEST_F(Leads, InvalidDescriptorsAreReplacedByTheUserDefaults) {
  CUTSETDSC bad = desc(1, {9}, 2, {9});
  ord_setIntern(&bad);
  EXPECT_EQ(cut_inq_cutinout_type(2, 0, APP_CUT), get_UserIntern()->kin);
  EXPECT_EQ(o->getInternLead()->pin[0], get_UserIntern()->pin[0]);
  EXPECT_EQ(get_order_changed(), 1);
  // Holes carry the Intern direction word.
  set_order_changed(0);
  EXPECT_EQ(cut_inq_cutinout_type(3, 0, APP_CUT), 2);
  EXPECT_EQ(o->getHolesLead()->kkw, o->getInternLead()->kkw);
  // Class 4 with an invalid Extra takes the user's Extra defaults; the valid
  // Extern descriptor stays as it was.
  CUTSETDSC bad_extra = desc(5, {2}, 0, {});
  ord_setExtra(&bad_extra);
  CUTSETDSC ext_before = *o->getExternLead();
  EXPECT_EQ(cut_inq_cutinout_type(4, 1, APP_CUT), get_UserExtra()->kout);
  EXPECT_EQ(o->getExtraLead()->kin, get_UserExtra()->kin);
  EXPECT_EQ(o->getExternLead()->kin, ext_before.kin);
  EXPECT_EQ(o->getExternLead()->pin[0], ext_before.pin[0]);
  // The settings module gives the user's Holes the Intern direction setting.
  get_UserHoles()->kkw = 7;
  cut_inq_cutinout_type(3, 0, APP_USER);
  EXPECT_EQ(get_UserHoles()->kkw, get_InternKKW());
}

TEST_F(Leads, SelectionDoesNotOutliveTheOrder) {
  cut_inq_cutinout_type(1, 0, APP_CUT);
  order_free();
  std::u16string name = u"L2";
  order_init(name.data());  // a fresh order with all-zero descriptors
  EXPECT_EQ(cut_inq_cutinout_type(1, 0, APP_NC), 0);
  EXPECT_EQ(cut_get_cutin(0, 0), 0.0f);
}

TEST_F(Leads, AutomaticCuttingFlag2ForcesFixedLeads) {
  set_auto_cut_flag(2);
  float* p = cut_get_cutinout_params(1, 0, APP_CUT);
  ASSERT_NE(p, nullptr);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(p[k], 0.0f);
  p[0] = 7;  // a caller that writes into the block does not change it
  EXPECT_EQ(cut_get_cutinout_params(2, 1, APP_CUT)[0], 0.0f);
  EXPECT_EQ(cut_inq_cutinout_type(1, 0, APP_CUT), 2);
  EXPECT_EQ(cut_inq_cutinout_type(1, 1, APP_CUT), 1);
  EXPECT_EQ(cut_get_cutin(0, 0), 0.0f);
  EXPECT_EQ(cut_get_cutout(0, 0), 0.0f);
  set_auto_cut_flag(1);
  EXPECT_EQ(cut_get_cutinout_params(1, 1, APP_CUT)[0], 4.0f);
}

TEST_F(Leads, KindsAreSetWithinTheirBounds) {
  int in_kind = 0, out_kind = 0, dir = 0;
  n_set_cutinout_addr(&in_kind, &out_kind, &dir);
  cut_set_cutinout_type(1, 0, 0, APP_CUT);
  EXPECT_EQ(o->getExternLead()->kin, 2);
  EXPECT_EQ(in_kind, 2);
  cut_set_cutinout_type(1, 1, -3, APP_CUT);
  EXPECT_EQ(o->getExternLead()->kout, 1);
  EXPECT_EQ(out_kind, 1);
  cut_set_cutinout_type(1, 1, 12, APP_CUT);
  EXPECT_EQ(out_kind, 12);
  EXPECT_EQ(get_order_changed(), 1);
  cut_set_cutinout_direct(2, 2, APP_CUT);
  EXPECT_EQ(o->getInternLead()->kkw, 2);
}

// ---------------------------------------------------------------- direction word

TEST_F(Leads, DirectionWordByModule) {
  int in_kind = 0, out_kind = 0, dir = 5;
  n_set_cutinout_addr(&in_kind, &out_kind, &dir);
  // Cut module: a word of 0 becomes 1 (not for class 4).
  CUTSETDSC ext = *o->getExternLead();
  ext.kkw = 0;
  ord_setExtern(&ext);
  EXPECT_EQ(cut_inq_cutinout_direct(1, APP_CUT), 1);
  EXPECT_EQ(o->getExternLead()->kkw, 1);
  EXPECT_EQ(dir, 1);
  EXPECT_EQ(cut_inq_cutinout_direct(4, APP_CUT), 0);
  EXPECT_EQ(dir, -1);  // handed out as -1
  EXPECT_EQ(cut_inq_cutinout_direct(2, APP_CUT), -1);
  // Holes take the Intern word.
  EXPECT_EQ(cut_inq_cutinout_direct(3, APP_CUT), -1);
  // Querying a kind refreshes the registered words.
  EXPECT_EQ(cut_inq_cutinout_type(1, 0, APP_CUT), 3);
  EXPECT_EQ(in_kind, 3);
  EXPECT_EQ(out_kind, 2);
  EXPECT_EQ(dir, 1);
  // Extra switch: the Extra word when set, else that of the class, and the
  // Extra descriptor stays selected.
  cut_set_extra(1);
  EXPECT_EQ(cut_inq_cutinout_direct(2, APP_CUT), -1);
  EXPECT_EQ(cut_get_cutin(0, 0), 2.0f);
  CUTSETDSC xtr = *o->getExtraLead();
  xtr.kkw = -1;
  ord_setExtra(&xtr);
  EXPECT_EQ(cut_inq_cutinout_direct(1, APP_CUT), -1);
  // Nest and settings modules take the user's Extra word.
  get_UserExtra()->kkw = 1;
  EXPECT_EQ(cut_inq_cutinout_direct(2, APP_NEST), 1);
  EXPECT_EQ(cut_inq_cutinout_direct(2, APP_NC), 0);
}

TEST_F(Leads, CutParametersFromTheOrder) {
  int dir = 0, in = 0, out = 0;
  n_get_cut_pars(0, &dir, &in, &out);
  EXPECT_EQ(in, 3);
  EXPECT_EQ(dir, 1);
  n_get_cut_pars(1, &dir, &in, &out);
  EXPECT_EQ(in, 4);
  EXPECT_EQ(dir, -1);
  EXPECT_EQ(cut_get_cutin(0, 0), 5.0f);  // Intern became the selected one
  cut_set_extra(1);
  n_get_cut_pars(0, &dir, &in, &out);  // Extra's word 0: Extern's
  EXPECT_EQ(in, 5);
  EXPECT_EQ(dir, 1);
  CUTSETDSC ext = *o->getExternLead();
  ext.kkw = 2;
  ord_setExtern(&ext);
  n_get_cut_pars(0, &dir, &in, &out);
  EXPECT_EQ(dir, -1);
  float m = 0;
  n_get_CIO_sel_method(1, 1, &m);
  EXPECT_EQ(m, 4.0f);
  cut_set_extra(0);
  struct Case {
    int inner, hole;
    float method;
  };
  for (Case c : {Case{0, 0, 1}, Case{1, 0, 2}, Case{0, 1, 3}, Case{1, 1, 3}}) {
    n_get_CIO_sel_method(c.inner, c.hole, &m);
    EXPECT_EQ(m, c.method);
  }
}

// ---------------------------------------------------------------- values

TEST_F(Leads, RelativeValuesAndReferencesAreNotConfused) {
  utl_set_ai_float("MAT1", 3.0);
  struct Case {
    float stored, size, value;
  };
  for (Case c : {Case{-1000.5f, 10, -5}, Case{-1000.5f, 0, -1000.5f}, Case{999, 10, 999}, Case{1001.2f, 5, 6},
                 Case{1000, 10, 1000}, Case{9999, 2, 17998},
                 // a reference is resolved, never scaled
                 Case{80001, 10, 3}, Case{80001, 0, 3}}) {
    CUTSETDSC d = desc(2, {c.stored}, 1, {0, 0, 0, c.stored});
    ord_setExtern(&d);
    cut_inq_cutinout_type(1, 0, APP_CUT);
    EXPECT_NEAR(cut_get_cutin(0, c.size), c.value, 1e-3) << c.stored << " " << c.size;
    EXPECT_NEAR(cut_get_cutout(3, c.size), c.value, 1e-3) << c.stored << " " << c.size;
  }
  // A reference names a length in millimetres, whatever unit the user sees.
  set_UserMilim(0);
  CUTSETDSC ref = desc(2, {80001}, 1, {0, 0, 0, 80001});
  ord_setExtern(&ref);
  cut_inq_cutinout_type(1, 0, APP_CUT);
  EXPECT_NEAR(cut_get_cutin(0, 10), 3, 1e-3) << "inch mode";
  EXPECT_NEAR(cut_get_cutout(3, 0), 3, 1e-3) << "inch mode";
  set_UserMilim(1);
  EXPECT_EQ(cut_get_cutin(3, 0), 0.0f);
  EXPECT_EQ(cut_get_cutout(4, 0), 0.0f);
  // The gap of a user lead-out is its fourth value.
  CUTSETDSC user = desc(2, {}, 25, {1, 2, 3, 4});
  ord_setExtern(&user);
  cut_inq_cutinout_type(1, 0, APP_CUT);
  EXPECT_EQ(cut_get_cutout_gap_value(1, 0), 4.0f);
  CUTSETDSC plain = desc(2, {}, 5, {1, 2, 3, 4});
  ord_setExtern(&plain);
  cut_inq_cutinout_type(1, 0, APP_CUT);
  EXPECT_EQ(cut_get_cutout_gap_value(1, 0), 2.0f);
}

TEST_F(Leads, CornerKindsAndShapeCodes) {
  struct Case {
    int kind;
    float first;
    int corner, gap_in, gap_out;
  };
  for (Case c : {Case{5, 0, 1, 0, 0}, Case{6, 0, 1, 1, 1}, Case{8, 0, 1, 0, 0}, Case{9, 0, 1, 1, 1},
                 Case{16, 0, 1, 0, 1}, Case{17, 0, 1, 1, 1}, Case{2, 0, 0, 0, 0}, Case{25, 100.2f, 1, 0, 0},
                 Case{25, 100.0f, 0, 0, 0}}) {
    CUTSETDSC d = desc(c.kind, {c.first}, c.kind, {c.first});
    ord_setExtern(&d);
    cut_inq_cutinout_type(1, 0, APP_CUT);
    EXPECT_EQ(cut_is_corner(1), c.corner) << c.kind;
    EXPECT_EQ(cut_is_corner(0), c.corner) << c.kind;
    EXPECT_EQ(cut_is_corner_gap(1), c.gap_in) << c.kind;
    EXPECT_EQ(cut_is_corner_gap(0), c.gap_out) << c.kind;
  }
  const int codes[] = {0, 0, 3, 43, 23, 1, 35, 1, 1, 15, 31, 431, 231, 31, 431, 231, 41, 315, 0, 0, 0};
  for (int k = 0; k <= 20; ++k) EXPECT_EQ(n_inq_kutkod(k), codes[k]) << k;
  EXPECT_EQ(n_inq_kutkod(-1), 0);
  EXPECT_EQ(n_inq_kutkod(30), 0);
}

// ---------------------------------------------------------------- checks

TEST_F(Leads, KindPairsAgainstTheCutMode) {
  struct Case {
    int in, out, mode, refused;
    long message;
  };
  for (Case c : {Case{5, 6, 1, 1, 11158}, Case{6, 2, 1, 0, 0}, Case{2, 5, 3, 1, 11157}, Case{25, 6, 1, 0, 0},
                 Case{2, 2, 1, 0, 0}, Case{2, 5, 1, 1, 11158}, Case{18, 1, 1, 1, 11158}, Case{18, 19, 1, 0, 0},
                 Case{2, 5, 2, 0, 0}, Case{9, 2, 3, 0, 0}, Case{2, 9, 2, 1, 11158}, Case{2, 5, 7, 0, 0}}) {
    vxtest::host().shown.clear();
    int refused = 0;
    n_cutmat(c.in, c.out, c.mode, &refused);
    EXPECT_EQ(refused, c.refused) << c.in << "," << c.out << " mode " << c.mode;
    if (c.message) {
      EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(c.message)));
    } else {
      EXPECT_TRUE(vxtest::host().shown.empty());
    }
  }
}

TEST_F(Leads, NestingAllowanceOfTheOuterLeadIn) {
  set_order_autocut_pars(0, 2.5f, 0, 0, 0, 0, 0, 0, 0, 0);
  struct Case {
    int kind;
    float p0, p1, length, entry;
  };
  for (Case c : {Case{4, 3, 10, 6, 2.5f}, Case{12, 8, 10, 10, 2.5f}, Case{3, 45, 7, 7, 2.5f}, Case{2, 5, 9, 5, 2.5f},
                 Case{7, 5, 9, 0, 0}, Case{16, 5, 9, 0, 0}, Case{25, 5, 9, 0, 0}}) {
    CUTSETDSC d = desc(c.kind, {c.p0, c.p1}, 2, {});
    ord_setExtern(&d);
    float len = -1, entry = -1;
    n_get_offsets(&len, &entry);
    EXPECT_EQ(len, c.length) << c.kind;
    EXPECT_EQ(entry, c.entry) << c.kind;
    GET_OFFSETS(&len, &entry);
    EXPECT_EQ(len, c.length) << c.kind;
  }
}

// ---------------------------------------------------------------- dialog layouts

TEST(LeadDialogs, FieldLayoutOfEachKind) {
  struct Case {
    int side, kind;
    std::vector<int> labels;
  };
  for (const Case& c : {Case{0, 4, {11064, 11065}}, Case{1, 4, {11064, 11065, 11068}}, Case{0, 17, {11065, 11063, 11067}},
                        Case{0, 1, {}}, Case{1, 1, {11068}}, Case{0, 64, {9583, 9584}}, Case{1, 70, {9583, 9584, 9585}},
                        Case{0, 30, {}}}) {
    int labels[8], digits[8];
    int n = cut_cutext(c.side, c.kind, labels, digits);
    EXPECT_EQ(std::vector<int>(labels, labels + n), c.labels) << c.kind << " side " << c.side;
  }
}

TEST(LeadDialogs, ParameterChecks) {
  struct Case {
    int kind, side;
    std::vector<float> v;
    int code;
  };
  for (const Case& c : {Case{4, 0, {5, 10}, 0}, Case{4, 0, {0, 10}, 2}, Case{4, 0, {5, -1}, 1}, Case{3, 0, {10, 5}, 3},
                        Case{3, 0, {170, 5}, 0}, Case{3, 0, {171, 5}, 3}, Case{16, 0, {-120, 5}, 0},
                        Case{16, 0, {-171, 5}, 3}, Case{4, 1, {5, 10, -1}, 4}, Case{4, 0, {10000, -5}, 0},
                        Case{5, 1, {2, 0.5f}, 5}, Case{5, 1, {0, 0.5f}, 0}, Case{16, 1, {45, 2, 1}, 5}}) {
    EXPECT_EQ(a_tinout(c.kind, c.side, c.v.data()), c.code) << c.kind << " side " << c.side;
  }
}

TEST(LeadDialogs, ParametersFromTheFields) {
  struct Case {
    int side, kind;
    std::vector<float> out;
  };
  // Fields: length 1, second length 2, radius 3, gap 4, angle 5.
  for (const Case& c : {Case{0, 4, {3, 1, 0, 0}}, Case{1, 4, {3, 1, 4, 0}}, Case{0, 11, {5, 1, 2, 0}},
                        Case{1, 1, {4, 0, 0, 0}}, Case{0, 6, {2, 4, 0, 0}}, Case{1, 17, {0, 0, 0, 0}},
                        Case{0, 16, {5, 2, 0, 0}}, Case{0, 8, {2, 0, 0, 0}}}) {
    float out[4] = {9, 9, 9, 9};
    save_lead_values(0, c.side, c.kind, out, 1, 2, 3, 4, 5);
    EXPECT_EQ(std::vector<float>(out, out + 4), c.out) << c.kind << " side " << c.side;
  }
}

// ---------------------------------------------------------------- builders

// Builds a lead of a kind with the Extern descriptor selected; answers its
// points (x, y pairs) and the error word.
struct Built {
  std::vector<RealPoint> pts;
  int error = 0;
};

Built build(int kind, int side, int d, int c, float size = 0, const float* segx = nullptr,
            const float* segy = nullptr, int silent = 0) {
  cut_inq_cutinout_type(1, 0, APP_CUT);
  float xs[12] = {}, ys[12] = {};
  int n = -1, err = 0;
  const float x = 10, y = 20, dx = 1, dy = 0;
  static const float flat[3] = {10, 11, 12};
  if (!segx) segx = flat;
  if (!segy) segy = flat;
  switch (kind) {
    case 1: cut_piO01(x, y, xs, ys, &n); break;
    case 2: cut_piO02(d, side, c, x, y, dx, dy, xs, ys, &n, size); break;
    case 3: cut_piO03(d, side, c, x, y, dx, dy, segx, segy, &err, xs, ys, &n, size); break;
    case 4: cut_piO04(d, side, c, x, y, dx, dy, segx, segy, silent, &err, xs, ys, &n, size); break;
    case 5: cut_piO05(d, side, x, y, dx, dy, xs, ys, &n, size); break;
    case 6: cut_piO06(d, side, c, x, y, dx, dy, xs, ys, &n, size); break;
    case 10: cut_piO10(d, side, c, x, y, dx, dy, xs, ys, &n, size); break;
    case 11: cut_piO11(d, side, c, x, y, dx, dy, segx, segy, &err, xs, ys, &n, size); break;
    case 12: cut_piO12(d, side, c, x, y, dx, dy, segx, segy, silent, &err, xs, ys, &n, size); break;
    case 14: cut_piO14(d, side, c, x, y, dx, dy, segx, segy, &err, xs, ys, &n, size); break;
    case 15: cut_piO15(d, side, c, x, y, dx, dy, segx, segy, silent, &err, xs, ys, &n, size); break;
    case 16: cut_piO16(d, side, c, x, y, dx, dy, xs, ys, &n, size); break;
    case 17: cut_piO17(d, side, c, x, y, dx, dy, xs, ys, &n, size); break;
    default: ADD_FAILURE() << "no builder " << kind;
  }
  Built b;
  for (int k = 0; k < n; ++k) b.pts.push_back(RealPoint{xs[k], ys[k]});
  b.error = err;
  return b;
}

void expect_points(const Built& b, const std::vector<RealPoint>& want, const std::string& what) {
  ASSERT_EQ(b.pts.size(), want.size()) << what;
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(b.pts[k].x, want[k].x, 1e-3) << what << " point " << k;
    EXPECT_NEAR(b.pts[k].y, want[k].y, 1e-3) << what << " point " << k;
  }
}

// The contour runs along +x through (10, 20); cutting direction 1 on an outer
// contour puts the scrap side to the right, below the contour.
TEST_F(Leads, EveryBuiltInKindAgainstHandComputedPoints) {
  const float r3 = 0.8660254f, q = 7.0710678f;
  const float quarter = float(5 * M_PI / 2);
  struct Case {
    const char* name;
    int kind;
    std::vector<float> p;
    int side, d, c;
    std::vector<RealPoint> want;
  };
  std::vector<Case> cases = {
      {"1", 1, {}, 1, 1, 0, {{10, 20}}},
      {"2 in", 2, {5}, 1, 1, 0, {{10, 20}, {10, 15}}},
      {"2 out, other side", 2, {5}, 0, -1, 0, {{10, 20}, {10, 25}}},
      {"2 in, hole cut backwards", 2, {5}, 1, -1, 1, {{10, 20}, {10, 15}}},
      {"6", 6, {5}, 1, 1, 0, {{10, 20}, {10, 15}}},
      {"3 in", 3, {30, 10}, 1, 1, 0, {{10, 20}, {10 - 10 * r3, 15}}},
      {"3 out", 3, {30, 10}, 0, 1, 0, {{10, 20}, {10 + 10 * r3, 15}}},
      {"5 in", 5, {4}, 1, 1, 0, {{10, 20}, {6, 20}}},
      {"5 out", 5, {4}, 0, 1, 0, {{10, 20}, {14, 20}}},
      {"5 without length", 5, {0}, 1, 1, 0, {{10, 20}}},
      {"10 in", 10, {5, 4}, 1, 1, 0, {{10, 20}, {10, 15}, {6, 15}}},
      {"10 out", 10, {5, 4}, 0, 1, 0, {{10, 20}, {10, 15}, {14, 15}}},
      {"17", 17, {5, 4}, 1, 1, 0, {{10, 20}, {10, 15}, {6, 15}}},
      {"11 in", 11, {30, 10, 3}, 1, 1, 0, {{10, 20}, {10 - 10 * r3, 15}, {7 - 10 * r3, 15}}},
      {"14 in", 14, {30, 10, 3}, 1, 1, 0, {{10, 20}, {10 - 10 * r3, 15}, {10 - 10 * r3, 12}}},
      {"14 in, hole", 14, {30, 10, 3}, 1, -1, 1, {{10, 20}, {10 - 10 * r3, 15}, {10 - 10 * r3, 12}}},
      {"16 in", 16, {45, 10}, 1, 1, 0, {{10, 20}, {10 - q, 20 - q}}},
      {"16 out", 16, {45, 10}, 0, 1, 0, {{10, 20}, {10 + q, 20 - q}}},
      {"16 in, other side", 16, {45, 10}, 1, -1, 0, {{10, 20}, {10 - q, 20 + q}}},
      {"16 square", 16, {90, 10}, 1, 1, 0, {{10, 20}, {10, 10}}},
      {"4 in", 4, {5, quarter}, 1, 1, 0, {{10, 20}, {FLARC, 0}, {5, 1}, {10, 15}, {5, 15}}},
      {"4 out", 4, {5, quarter}, 0, 1, 0, {{10, 20}, {FLARC, 0}, {5, -1}, {10, 15}, {15, 15}}},
      {"4 half circle at most", 4, {5, 100}, 1, 1, 0, {{10, 20}, {FLARC, 0}, {5, 1}, {10, 15}, {10, 10}}},
      {"12 in", 12, {5, quarter, 2}, 1, 1, 0, {{10, 20}, {FLARC, 0}, {5, 1}, {10, 15}, {5, 15}, {5, 13}}},
      {"15 in", 15, {5, quarter, 2}, 1, 1, 0, {{10, 20}, {FLARC, 0}, {5, 1}, {10, 15}, {5, 15}, {7, 15}}},
  };
  for (const Case& c : cases) {
    CUTSETDSC dsc = desc(c.kind, c.p, c.kind, c.p);
    ord_setExtern(&dsc);
    Built b = build(c.kind, c.side, c.d, c.c);
    EXPECT_EQ(b.error, 0) << c.name;
    expect_points(b, c.want, c.name);
  }
  // Relative parameters are scaled by the size given.
  CUTSETDSC rel = desc(2, {1001.5f}, 1, {});
  ord_setExtern(&rel);
  expect_points(build(2, 1, 1, 0, 4), {{10, 20}, {10, 14}}, "relative");
}

TEST_F(Leads, LeadsThatCannotBePlaced) {
  CUTSETDSC arc = desc(4, {5, 8}, 4, {5, 8});
  ord_setExtern(&arc);
  // A hole's arc of radius 4 leaves no room for a lead of radius 5.
  const float segx[3] = {10, FLARC, 4}, segy[3] = {20, 0, 1};
  Built b = build(4, 1, -1, 1, 0, segx, segy);
  EXPECT_EQ(b.error, 1);
  EXPECT_TRUE(b.pts.empty());
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(11033)));
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(11035)));
  vxtest::host().shown.clear();
  b = build(4, 0, -1, 1, 0, segx, segy, 1);  // silent
  EXPECT_EQ(b.error, 1);
  EXPECT_TRUE(vxtest::host().shown.empty());
  // A larger arc of the contour takes it.
  const float wide[3] = {10, FLARC, 6};
  EXPECT_EQ(build(4, 1, -1, 1, 0, wide, segy).pts.size(), 5u);
  // Too short a lead.
  CUTSETDSC shortarc = desc(4, {5, 0.05f}, 4, {5, 0.05f});
  ord_setExtern(&shortarc);
  EXPECT_EQ(build(4, 1, 1, 0).error, 1);
  // An arc just before the point: a second arc follows the lead.
  ord_setExtern(&arc);
  const float before[3] = {FLARC, 3, 4}, beforey[3] = {0, 5, 6};
  b = build(4, 1, 1, 0, 0, before, beforey);
  ASSERT_EQ(b.pts.size(), 9u);
  EXPECT_EQ(b.pts[5].x, FLARC);
  EXPECT_EQ(b.pts[6].x, 2.5f);
  EXPECT_EQ(b.pts[7].x, 3.0f);
  EXPECT_EQ(b.pts[8].y, 6.0f);
  // A straight lead without a direction.
  vxtest::host().shown.clear();
  CUTSETDSC str = desc(3, {30, 5}, 3, {30, 5});
  ord_setExtern(&str);
  cut_inq_cutinout_type(1, 0, APP_CUT);
  float xs[4], ys[4], segs[3] = {};
  int n = 9, err = 0;
  cut_piO03(1, 1, 0, 0, 0, 0, 0, segs, segs, &err, xs, ys, &n, 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(err, 1);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(11112)));
}

TEST(LeadBuilders, TurningAPointBack) {
  float x = 1, y = 0;
  int flag = 5;
  au_appdir(0, 0, 0, float(M_PI / 2), &x, &y, &flag);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, -1, 1e-6);
  EXPECT_EQ(flag, 0);
}

TEST(LeadDialogs, TypedParameters) {
  user_defaults();
  struct Case {
    const char* text;
    int kind, index, field, input_kind;
    float result;  // the value in values[index] afterwards
    long message;  // 0: taken
  };
  const float before = 3;
  const float length_default = get_UserReal(9);
  for (const Case& c : {Case{"5", 2, 0, 3, 0, 5, 0}, Case{" 1.2 * R", 2, 0, 3, 0, 1001.2f, 0},
                        Case{"R", 2, 0, 3, 0, 1001, 0}, Case{"1\u30025", 2, 0, 3, 0, 1.5f, 0},
                        Case{"0.00001r", 2, 0, 3, 0, 0.00001f, 0},
                        // texts that are refused: the field's default
                        Case{"abc", 2, 0, 3, 0, length_default, 11320},
                        Case{"1.2.3", 2, 0, 3, 0, length_default, 11320},
                        Case{"-2", 2, 0, 3, 0, length_default, 11320},
                        Case{"[MAT1]", 2, 0, 3, 0, length_default, 11320},
                        // values the kind refuses: the previous value
                        Case{"0", 4, 0, 0, 0, before, 11142}, Case{"5", 3, 0, 1, 0, before, 11143},
                        Case{"171", 16, 0, 1, 0, before, 11140},
                        // user leads
                        Case{"170", 25, 2, 1, 1, 0, 11320}, Case{"0", 25, 0, 0, 1, 1, 11320},
                        Case{"120", 25, 2, 1, 1, 120, 0}}) {
    vxtest::host().shown.clear();
    float values[4] = {before, 10, 10, 0};
    if (c.kind == 3 || c.kind == 16) values[1] = 5;
    values[c.index] = before;
    float value = before;
    std::u16string t = bk::from_utf8(c.text);
    int r = check_leads_params(APP_CUT, c.input_kind, 0, c.kind, values, c.index, t.c_str(), c.field, &value);
    EXPECT_EQ(r, c.message ? -1 : 0) << c.text;
    EXPECT_NEAR(values[c.index], c.result, 1e-4) << c.text;
    EXPECT_EQ(value, values[c.index]) << c.text;
    if (c.message) {
      EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(c.message))) << c.text;
    }
  }
  // A refused value that was already in the field: the field's default.
  float values[4] = {0, 5, 0, 0};
  float value = 5;
  check_leads_params(APP_CUT, 0, 0, 3, values, 0, u"5", 1, &value);
  EXPECT_EQ(value, get_UserReal(8));
  // In inches lengths are taken in millimetres, angles as they are.
  set_UserMilim(0);
  float v2[4] = {0, 0, 0, 0};
  check_leads_params(APP_CUT, 0, 0, 2, v2, 0, u"1", 3, &value);
  EXPECT_FLOAT_EQ(v2[0], 25.400099f);
  float v3[4] = {0, 5, 0, 0};
  check_leads_params(APP_CUT, 0, 0, 3, v3, 0, u"45", 1, &value);
  EXPECT_EQ(v3[0], 45.0f);
  user_defaults();
  // The settings module's fields take an attribute reference as the
  // reference (the cut resolves it); a text that names no key, and any
  // reference in the Cut module's fields, are refused.
  struct Ref {
    int module;
    const char16_t* text;
    float result;
  };
  for (const Ref& c : {Ref{APP_USER, u"[MAT12]", 80012}, Ref{APP_USER, u" [usr5]", 70005},
                       Ref{APP_USER, u"[XYZ1]", get_UserReal(9)}, Ref{APP_CUT, u"[MAT12]", get_UserReal(9)}}) {
    float vr[4] = {3, 0, 0, 0};
    value = 3;
    const int r = check_leads_params(c.module, 0, 0, 2, vr, 0, c.text, 3, &value);
    EXPECT_EQ(r, c.result >= 10000 ? 0 : -1) << bk::to_utf8(c.text);
    EXPECT_EQ(vr[0], c.result) << bk::to_utf8(c.text);
  }
}

TEST(LeadDialogs, ValuesAndTextsOfTheFields) {
  user_defaults();
  float values[4] = {5, 10, 2, 0};
  float len, len2, rad, gap, ang;
  int il, il2, ir, ig, ia;
  LeadFieldText texts[5];
  EXPECT_EQ(get_lead_values(APP_CUT, 0, 0, 1, 0, 4, 4, values, texts, &len, &len2, &rad, &gap, &ang, &il, &il2, &ir,
                            &ig, &ia),
            2);
  EXPECT_EQ(rad, 5.0f);
  EXPECT_EQ(ir, 0);
  EXPECT_EQ(len, 10.0f);
  EXPECT_EQ(il, 1);
  EXPECT_EQ(len2, -100000.0f);
  EXPECT_EQ(il2, -1);
  EXPECT_EQ(ang, 1000.0f);
  EXPECT_EQ(std::u16string(texts[0]), u"   10.0000");
  EXPECT_EQ(get_lead_values(APP_CUT, 0, 0, 1, 1, 4, 4, values, texts, &len, &len2, &rad, &gap, &ang, &il, &il2, &ir,
                            &ig, &ia),
            3);
  EXPECT_EQ(gap, 2.0f);
  EXPECT_EQ(ig, 2);
  // Small holes start from values relative to the hole's radius.
  get_lead_values(APP_CUT, 0, 1, 3, 0, 4, 4, values, texts, &len, &len2, &rad, &gap, &ang, &il, &il2, &ir, &ig, &ia);
  EXPECT_FLOAT_EQ(rad, 1000.6f);
  EXPECT_FLOAT_EQ(len, 1001.2f);
  EXPECT_EQ(std::u16string(texts[2]), u"   0.600 * R");
  EXPECT_EQ(std::u16string(texts[0]), u"   1.200 * R");
  // In the Cut module a reference shows the value it names; in the settings
  // module it shows as the reference, as its Defaults pages show one, and a
  // length in the user's unit.
  utl_set_ai_float("MAT4", 7.5);
  float ref[4] = {80004, 0, 0, 0};
  get_lead_values(APP_CUT, 0, 0, 1, 0, 2, 2, ref, texts, &len, &len2, &rad, &gap, &ang, &il, &il2, &ir, &ig, &ia);
  EXPECT_EQ(std::u16string(texts[0]), u"    7.5000");
  get_lead_values(APP_USER, 0, 0, 1, 0, 2, 2, ref, texts, &len, &len2, &rad, &gap, &ang, &il, &il2, &ir, &ig, &ia);
  EXPECT_EQ(std::u16string(texts[0]), u"[MAT4]");
  set_UserMilim(0);
  float inch[4] = {25.4f, 0, 0, 0};
  get_lead_values(APP_USER, 0, 0, 1, 0, 2, 2, inch, texts, &len, &len2, &rad, &gap, &ang, &il, &il2, &ir, &ig, &ia);
  EXPECT_EQ(std::u16string(texts[0]), u"  1.0000");
  set_UserMilim(1);
  float user[3] = {105, 45, 2}, a, b, c;
  int no;
  EXPECT_EQ(get_user_lead_values(APP_CUT, 0, 0, 1, 70, 6, user, texts, &a, &b, &c, &no), 3);
  EXPECT_EQ(no, 5);
  EXPECT_EQ(b, 45.0f);
  get_user_lead_values(APP_CUT, 0, 0, 1, 70, 6, nullptr, texts, &a, &b, &c, &no);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 90.0f);
}

TEST(LeadDialogs, DatabaseEntries) {
  user_defaults();
  set_UserReal(10, 1.5f);
  struct Case {
    int entry, side;
    std::vector<float> params;
  };
  for (const Case& c : {Case{4, 0, {get_UserReal(7), get_UserReal(9), 1.5f, 0}}, Case{5, 0, {get_UserReal(6), 0, 0, 0}},
                        Case{3, 0, {get_UserReal(8), get_UserReal(9), 1.5f, 0}}, Case{64, 0, {1, 90, 0, 0}}}) {
    float p[4] = {9, 9, 9, 9};
    a_defcio(c.entry, p, c.side);
    EXPECT_EQ(std::vector<float>(p, p + 4), c.params) << c.entry;
  }
  // Stored entries of the lead database win; a user lead-in keeps three values.
  const float arc[2] = {7, 12};
  const float user_in[4] = {103, 30, 2, 99};
  set_UserDBLead(1, 0, 4, 2, arc);
  set_UserDBLead(1, 1, 0, 4, user_in);
  for (const Case& c : {Case{4, 0, {7, 12, 0, 0}}, Case{4, 1, {get_UserReal(7), get_UserReal(9), 1.5f, 0}},
                        Case{64, 0, {103, 30, 2, 0}}, Case{64, 1, {1, 90, 0, 0}}}) {
    float p[4] = {9, 9, 9, 9};
    a_defcio(c.entry, p, c.side);
    EXPECT_EQ(std::vector<float>(p, p + 4), c.params) << c.entry << " side " << c.side;
  }
  // The database survives a restart of the settings store.
  ASSERT_EQ(n_wruser(0), 1);
  user_free();
  ASSERT_EQ(get_UserKarin(4), 2);
  EXPECT_EQ(get_UserDecin(4)[1], 12.0f);
  EXPECT_EQ(get_UserKarinUser(0), 4);
  EXPECT_EQ(get_UserDecin(64), nullptr);
  user_defaults();
}

}  // namespace
