// Re-nesting after a change of the part distance or of the part models, and
// the nest services: the part distance key-in, the click dispatcher, the
// model library look-up and the part replacement.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "nest_drive.h"
#include "nest_groups.h"
#include "nest_test_util.h"
#include "order.h"
#include "ordflat.h"
#include "ordpick.h"
#include "prefkit.h"

using nesttest::square_pts;

namespace {

class Renest : public nesttest::NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    box_plate(1000, 500);
    ord_set_offdrv(2);
    u = add_part({square_pts(0, 0, 20, 20)});
    ord_set_radpa(u - 1, std::hypot(20.f, 20.f));
    ord_set_numups(u - 1, 4);
    packmod::nest_state().hooks.question = [this](int n) {
      questions.push_back(n);
      return answer;
    };
    packmod::nest_service_hooks().reread_order = [this](const std::u16string& name) {
      reread.push_back(name);
      return true;
    };
  }
  void TearDown() override {
    packmod::nest_service_hooks_reset();
    set_UserMilim(1);
    NestOrderTest::TearDown();
  }
  // Placements as (x, y) pairs, in order.
  std::vector<std::pair<float, float>> poses() const {
    std::vector<std::pair<float, float>> v;
    for (int i = 0; i < ord_inq_nparts(); ++i) v.push_back({ord_xin(i), ord_yin(i)});
    return v;
  }
  bool has_message(long n) const {
    return std::any_of(messages.begin(), messages.end(), [&](auto& m) { return m.second == n; });
  }
  int u = 0;
  int answer = 1;
  std::vector<int> questions;
  std::vector<std::u16string> reread;
};

TEST(RenestDistance, CheckedAQuarterBelowThePartDistance) {
  const struct {
    float d, check;
  } table[] = {{2, 1.75f}, {0.5f, 0.25f}, {0.45f, 0}, {0.25f, 0}, {0, 0}, {10, 9.75f}};
  for (const auto& t : table) EXPECT_FLOAT_EQ(packmod::renest_check_distance(t.d), t.check) << t.d;
}

TEST_F(Renest, AGrownPartDistanceReturnsExactlyThePartsThatNowOverlap) {
  place(u, 100, 100);  // A
  place(u, 123, 100);  // B: 3 right of A
  place(u, 160, 100);  // C: 17 right of B
  place(u, 100, 124);  // D: 4 above A
  place(u, 300, 100);  // E
  place(u, 326, 100);  // F: 6 right of E
  ord_set_numups(u - 1, 0);
  // At the old distance everything fits: nothing returned, one question.
  EXPECT_EQ(n_renest(u"ORD1"), 1);
  EXPECT_EQ(ord_inq_nparts(), 6);
  EXPECT_EQ(questions, std::vector<int>{2236});
  EXPECT_FLOAT_EQ(ord_get_offdrv(), 2);
  // Grown to 5 (checked at 4.75): B and D now come too close to A.
  ord_set_offdrv(5);
  questions.clear();
  EXPECT_EQ(n_renest(u"ORD1"), 1);
  const std::vector<std::pair<float, float>> expect = {{100, 100}, {160, 100}, {300, 100}, {326, 100}};
  EXPECT_EQ(poses(), expect);
  EXPECT_EQ(ord_numups(u - 1), 2);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_FLOAT_EQ(ord_get_offdrv(), 5);
  EXPECT_TRUE(reread.empty());
  // Grown to 7: F now overlaps E as well.
  ord_set_offdrv(7);
  EXPECT_EQ(n_renest(u"ORD1"), 1);
  EXPECT_EQ(ord_inq_nparts(), 3);
  EXPECT_EQ(ord_numups(u - 1), 3);
}

TEST_F(Renest, RefusalsStopsAndTheOperatorsNo) {
  place(u, 100, 100);
  const int b = place(u, 123, 100);
  ord_set_offdrv(5);
  // The operator's no reads the order back by its name.
  answer = 0;
  EXPECT_EQ(n_renest(u"ORD2"), 0);
  EXPECT_EQ(reread, std::vector<std::u16string>{u"ORD2"});
  // (Reading back is the hook's: here the returned part is put back by hand.)
  ASSERT_EQ(ord_inq_nparts(), 1);
  place(u, 123, 100);
  // A cut placement that no longer fits stops the run at that placement.
  answer = 1;
  reread.clear();
  ord_set_kutnum(b - 1, 1);
  std::vector<std::pair<float, float>> stops;
  packmod::nest_service_hooks().movable_message = [&](long n, const char* title, float x, float y) {
    EXPECT_EQ(n, 1552);
    EXPECT_STREQ(title, "Renest Stop");
    stops.push_back({x, y});
  };
  EXPECT_EQ(n_renest(u"ORD2"), 0);
  EXPECT_EQ(stops, (std::vector<std::pair<float, float>>{{123, 100}}));
  EXPECT_EQ(reread.size(), 1u);
  // A reread that fails is reported to the caller.
  packmod::nest_service_hooks().reread_order = [](const std::u16string&) { return false; };
  EXPECT_EQ(n_renest(u"ORD2"), -1);
  // A driven part or a group: 1509 and nothing changes.
  ord_set_kutnum(b - 1, 0);
  ord_set_ndrive(1);
  messages.clear();
  EXPECT_EQ(n_renest(u"ORD2"), 0);
  EXPECT_TRUE(has_message(1509));
  EXPECT_EQ(ord_inq_nparts(), 2);
}

TEST_F(Renest, ChangedModelsReplaceThePartsBeforeTheCheck) {
  ord_spart(u)->setUPartModel(u"MODEL");
  place(u, 100, 100);
  place(u, 140, 100);
  ord_set_numups(u - 1, 7);
  ord_spart(u)->setUPartNumInOrder(9);
  wchar16 mat[65] = {0};
  ord_get_ord_mater(mat, 65);
  const std::u16string material(mat);
  const float thick = ord_get_ord_thickness();
  // The model's part has grown to 39 x 20: the second copy, 40 to the
  // right, is now 1 from it (checked at 1.75).
  auto& h = packmod::nest_service_hooks();
  h.model_parts = [&] { return std::vector<packmod::ModelPart>{{u"OTHER", material, thick}, {u"pa", material, thick}}; };
  h.make_part = [](int k) -> UPart* {
    if (k != 1) return nullptr;
    auto* p = new UPart;
    p->setUPartName(u"PA");
    p->addInternal(nesttest::contour_of(square_pts(0, 0, 39, 20)), nesttest::contour_of(square_pts(0, 0, 39, 20)));
    return p;
  };
  EXPECT_EQ(n_renest(u"ORD3"), 1);
  EXPECT_EQ(ord_inq_nparts(), 1);
  EXPECT_EQ(ord_numups(u - 1), 8);
  EXPECT_EQ(ord_numpa(u - 1), 9);
  EXPECT_NEAR(ord_get_radpa(u - 1), std::hypot(39.f, 20.f), 1e-3);
}

TEST_F(Renest, ModelLibraryLookUp) {
  ord_spart(u)->setUPartModel(u"MODEL");
  wchar16 mat[65] = {0};
  ord_get_ord_mater(mat, 65);
  const std::u16string material(mat);
  const float thick = ord_get_ord_thickness();
  auto& h = packmod::nest_service_hooks();
  std::vector<std::pair<long, std::vector<std::u16string>>> asked;
  h.question_text = [&](long n, const std::vector<std::u16string>& names) {
    asked.push_back({n, names});
    return 0;
  };
  bool readable = true;
  std::vector<packmod::ModelPart> lib;
  h.read_model = [&](const std::u16string& m) { return readable && m == u"MODEL"; };
  h.model_parts = [&] { return lib; };
  struct Case {
    const char* what;
    bool readable;
    std::vector<packmod::ModelPart> lib;
    int ask, model, code, answer;
    long question;
  };
  const Case cases[] = {
      {"model file missing, no asking", false, {}, 0, 0, 4, 1, 0},
      {"model file missing, asked", false, {}, 1, 0, 4, 0, 1546},
      {"empty library", true, {}, 1, 0, 5, 0, 1547},
      {"not found", true, {{u"PB", material, thick}}, 1, 0, 5, 0, 1547},
      {"found, any case", true, {{u"PB", material, thick}, {u"pa", material, thick}}, 1, 2, 0, 1, 0},
      {"thickness differs", true, {{u"PA", material, thick + 0.002f}}, 1, 0, 6, 0, 1551},
      {"thickness within 0.001", true, {{u"PA", material, thick + 0.0005f}}, 1, 1, 0, 1, 0},
      {"material differs, no asking", true, {{u"PA", u"COPPER-X", thick}}, 0, 0, 6, 1, 0},
  };
  for (const Case& c : cases) {
    readable = c.readable;
    lib = c.lib;
    asked.clear();
    int num = u, model = -1, code = -1, ask = c.ask, answer = -1;
    PINMOD(&num, &model, &code, &ask, &answer);
    EXPECT_EQ(model, c.model) << c.what;
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(answer, c.answer) << c.what;
    ASSERT_EQ(asked.size(), c.question ? 1u : 0u) << c.what;
    if (c.question) EXPECT_EQ(asked[0].first, c.question) << c.what;
  }
  // The names go to the question as arguments.
  readable = false;
  int num = u, model, code, ask = 1, answer;
  PINMOD(&num, &model, &code, &ask, &answer);
  EXPECT_EQ(asked.back().second, (std::vector<std::u16string>{u"MODEL", u"PA"}));
  readable = true;
  lib = {{u"PB", material, thick}};
  PINMOD(&num, &model, &code, &ask, &answer);
  EXPECT_EQ(asked.back().second, (std::vector<std::u16string>{u"PB", u"MODEL"}));
  lib = {};
  PINMOD(&num, &model, &code, &ask, &answer);
  EXPECT_EQ(asked.back().second, (std::vector<std::u16string>{u"MODEL"}));
}

TEST(PartDistanceKeyIn, MillimetreAndInchTable) {
  struct Row {
    bool mm;
    float reference;
    const char* offered;
    const char* typed;
    float stored;
    const char* shown;
  };
  const Row rows[] = {
      {true, 2, "     2.000", "3.5", 3.5f, "3.5"},
      {true, 0.01f, "     0.020", "0.01", 0.02f, "0"},
      {true, 5, "     5.000", "0.02", 0.02f, "0"},
      {true, 5, "     5.000", "-4", 0.02f, "0"},
      {false, 2.54f, "    0.1000", "0.1", 0.1f / 0.03936992f + 0.00001f, "0.1"},
      {false, 25.4f, "    1.0000", "0.25", 0.25f / 0.03936992f + 0.00001f, "0.25"},
      {false, 0, "    0.0008", "0.0005", 0.02f, "0"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(packmod::part_distance_offer(r.mm, r.reference), r.offered) << r.typed;
    std::string shown;
    EXPECT_NEAR(packmod::part_distance_typed(r.mm, r.typed, &shown), r.stored, 1e-5) << r.typed;
    EXPECT_EQ(shown, r.shown) << r.typed;
  }
}

TEST_F(Renest, KeyInSetsTheDistanceAndRebuildsTheDrivenPart) {
  const int d = place(u, 100, 100);
  ord_set_offplm(2.54f);
  set_UserMilim(0);
  std::string offered;
  packmod::nest_service_hooks().keyin_float = [&](long prompt, std::string& t) {
    EXPECT_EQ(prompt, 100250);
    offered = t;
    t = "0.2";
    return true;
  };
  packmod::nest_state().hooks.vecoff = [](int, float dist, float* a, float* b) {
    *a = dist * 10;
    *b = dist / 2;
  };
  ord_set_ndrive(d);
  int n = d;
  PAROFS(&n);
  ord_set_kont(1);
  ord_set_nsolid(4);
  char16_t text[32];
  EXPECT_EQ(n_keyin_part_distance(text, 32), 0);
  EXPECT_EQ(offered, "    0.1000");
  const float v = 0.2f / 0.03936992f + 0.00001f;
  EXPECT_NEAR(ord_get_offdrv(), v, 1e-4);
  EXPECT_NEAR(packmod::nest_state().run_length, v * 10, 1e-3);
  EXPECT_EQ(std::u16string(text), u"0.2");
  EXPECT_EQ(ord_inq_kont(), 0);
  EXPECT_EQ(ord_inq_nsolid(), 0);
  EXPECT_EQ(n_get_kurmod(), 29);
  // The drive outline was rebuilt at the new distance: its box is the part's
  // grown by it.
  float x0, y0, x1, y1;
  ord_getdrv_lim(&x0, &y0, &x1, &y1);
  EXPECT_NEAR(x1 - x0, 20 + 2 * v, 0.05);
  // A text that is no number changes nothing.
  packmod::nest_service_hooks().keyin_float = [](long, std::string& t) {
    t = "abc";
    return true;
  };
  n_keyin_part_distance(text, 32);
  EXPECT_NEAR(ord_get_offdrv(), v, 1e-4);
}

TEST_F(Renest, ClickDispatchByCursorMode) {
  std::vector<std::pair<std::string, int>> calls;
  packmod::nest_service_hooks().command = [&](const char* name, int arg) { calls.push_back({name, arg}); };
  struct Row {
    int mode, button;
    const char* name;
    int arg;
  } rows[] = {
      {19, 1, "NestContactCommand", 1}, {19, 2, nullptr, 0},          {24, 2, "NestPlacedCommand", 2},
      {25, 2, "NestContactCommand", 2}, {26, 1, "NestHandleCommand", 1}, {28, 1, "NestHitCommand", 1},
      {29, 2, "NestTurnCommand", 2},    {30, 1, "NestStartDrive", 1},    {31, 1, "NestReturnCommand", 1},
      {32, 2, "NestStickCommand", 2},   {33, 2, "NestStickCommand", 3},  {33, 1, "NestStickCommand", 1},
      {37, 1, "NestPaveCommand", 101},  {39, 2, "NestRotationCommand", 2}, {281, 1, "NestPaveHit", 1},
      {27, 1, nullptr, 0},              {24, 3, nullptr, 0},           {24, 0, nullptr, 0},
  };
  ord_set_ndrive(-1);
  place(u, 100, 100);
  for (const Row& r : rows) {
    calls.clear();
    n_set_kurmod(r.mode);
    float x = 10, y = 20;
    n_nest_click(r.button, &x, &y, nullptr);
    if (r.name) {
      ASSERT_EQ(calls.size(), 1u) << r.mode << " " << r.button;
      EXPECT_EQ(calls[0].first, r.name);
      EXPECT_EQ(calls[0].second, r.arg);
    } else {
      EXPECT_TRUE(calls.empty()) << r.mode << " " << r.button;
    }
  }
  EXPECT_EQ(ord_inq_ndrive(), 1);  // the suspended drive resumed
}

}  // namespace
