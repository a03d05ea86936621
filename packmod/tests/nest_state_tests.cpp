// Nest state: the cursor-mode chooser, the pave mode and the small services.
#include "nest_test_util.h"

namespace {

class NestState : public nesttest::NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    packmod::nest_state().hooks.set_kurmod = [this](int m) { set_calls.push_back(m); };
    packmod::nest_state().hooks.journal_click_mode = [this](int) { ++journal_calls; };
    packmod::nest_state().hooks.journal_recompute = [this](float, float) { ++journal_calls; };
  }
  int cursm(int s, int a, int b, int d, float x, float y, float e, int m, int k) {
    CURSM(&s, &a, &b, &d, &x, &y, &e, &m, &k);
    return m;
  }
  std::vector<int> set_calls;
  int journal_calls = 0;
};

TEST_F(NestState, CursorModeTable) {
  // A driven part whose drive outline covers 100..112 x 100..112.
  const int u = add_part({nesttest::square_pts(0, 0, 10, 10)});
  const int n = place(u, 101, 101);
  drive(n, nesttest::square_pts(-1, -1, 12, 12));
  struct Case {
    const char* what;
    int s, a, b, d;
    float x, y;
    int k, mode;
  };
  const Case cases[] = {
      {"negative state", 1, -1, 0, 0, 0, 0, 0, 77},
      {"selection kind 0", 0, 0, 0, 0, 0, 0, 0, 1},
      {"selection kind 15", 0, 0, 15, 0, 0, 0, 0, 93},
      {"selection other kind", 0, 0, 4, 0, 0, 0, 0, 2},
      {"inside the drive outline", 1, 0, 0, n, 105, 105, 0, 26},
      {"driven, in contact", 1, 0, 0, n, 300, 300, 1, 25},
      {"driven, free", 1, 0, 0, n, 300, 300, 0, 19},
      {"at the upper limit", 1, 0, 0, 0, 10, 500, 0, 24},
      {"just above it", 1, 0, 0, 0, 10, 500.01f, 0, 30},
  };
  for (const Case& c : cases) EXPECT_EQ(cursm(c.s, c.a, c.b, c.d, c.x, c.y, 500, 77, c.k), c.mode) << c.what;
}

TEST_F(NestState, CursorModeIsSetOnlyWhenItChanges) {
  int m = 0;
  for (int rep = 0; rep < 2; ++rep) {
    int s = 1, a = 0, b = 0, d = 0, k = 0;
    float x = 10, y = 10, e = 500;
    CURSM(&s, &a, &b, &d, &x, &y, &e, &m, &k);
  }
  EXPECT_EQ(m, 24);
  EXPECT_EQ(set_calls, std::vector<int>{24});
  EXPECT_EQ(n_get_kurmod(), 24);
  EXPECT_EQ(journal_calls, 2);  // the journal hears every call without a driven part
  const int before = int(set_calls.size());
  cursm(1, -1, 0, 0, 0, 0, 0, 5, 0);
  EXPECT_EQ(int(set_calls.size()), before);
}

TEST_F(NestState, PaveModeAndServices) {
  std::vector<std::string> calls;
  auto& h = packmod::nest_state().hooks;
  h.draw_drive = [&](int show, int) { calls.push_back(show ? "show" : "hide"); };
  h.clear_temp_group12 = [&] { calls.push_back("clear"); };
  h.restore_drive_display = [&] { calls.push_back("restore"); };
  h.set_zpave = [&](int m) { calls.push_back("zpave" + std::to_string(m)); };
  set_pave_mode(3);
  EXPECT_EQ(IPAV_MOD(), 3);
  set_pave_mode(4);  // ends the shown preview first
  end_pave_mode(1, 1, 1);
  EXPECT_EQ(get_pave_mode(), 0);
  const std::vector<std::string> want = {"zpave3", "clear", "zpave4", "hide", "clear", "show", "restore"};
  EXPECT_EQ(calls, want);

  set_run_length(12.5f);
  set_run_gap(2);
  float a = 0, b = 0;
  n_drive_steps(&a, &b);
  EXPECT_EQ(a, 12.5f);
  EXPECT_EQ(b, 2.0f);

  set_end_autonest(0);
  n_set_pending_key(27);
  EXPECT_EQ(check_key_nest(), 27);
  EXPECT_EQ(check_key_nest(), 0);
  EXPECT_EQ(get_end_autonest(), 1);

  int code = 1;
  SET_KODTOL(&code);
  NEST_VALUES(nullptr);
  GET_KODTOL(&code);
  EXPECT_EQ(code, 2);
}

TEST_F(NestState, ContactCandidates) {
  const int u = add_part({nesttest::square_pts(0, 0, 10, 10)});
  ord_set_radpa(u - 1, 7.1f);
  const int p1 = place(u, 100, 100);
  const int p2 = place(u, 130, 100);  // near placement 1
  const int p3 = place(u, 800, 400);  // far away
  const int drv = place(u, 112, 100);
  ord_set_ndrive(drv);
  ord_set_offdrv(1);
  std::vector<int> flags(4, -1);
  ord_set_nsolid(0);
  n_contact_candidates(flags.data());
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, 0}));
  ord_set_nsolid(p1);
  n_contact_candidates(flags.data());
  // Reach from placement 1: 7.1 + 2 (1 + 7.1) + 7.1 = 30.4; placement 2 lies 30 away.
  EXPECT_EQ(flags, (std::vector<int>{0, 1, 0, 0}));
  ord_set_indrv(p3, 1);
  ord_set_intin(p2 - 1, p3);
  n_contact_candidates(flags.data());
  EXPECT_EQ(flags, (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(NestState, SwingPast) {
  const float x[3] = {0, 10, 10}, y[3] = {0, 0, 10};
  // Target at (0, 0): moving along the first segment away from it.
  EXPECT_EQ(n_swing_past(0, 0, x, y, 3, 0, 0.2f, 0, 0.5f), 1);
  EXPECT_EQ(n_swing_past(0, 0, x, y, 3, 0, 0.5f, 0, 0.2f), 0);
  EXPECT_EQ(n_swing_past(0, 0, x, y, 3, 0, 0.5f, 0, 0.5f), 0);  // equal is not farther
  EXPECT_EQ(n_swing_past(0, 0, x, y, 3, 0, 0.5f, 5, 0.5f), 0);  // no such segment
}

}  // namespace
