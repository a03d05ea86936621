// The feed blocks of a tube program: the tube kernel writes the loop's kerf in
// the five pairs of the block before each loop. Read as a tube program, those
// values are the kerf of compensated cuts and the feeds stay those of the
// list's prologue or the post; a plate program keeps reading them as feeds.
#include <gtest/gtest.h>

#include "nc_test_util.h"
#include "orddefaults.h"
#include "prefkit.h"

namespace {

TEST(NcTubeFeed, KernelKerfBlocksAreKerfInATubeProgramAndFeedsInAPlateOne) {
  user_defaults();
  cuttest::make_order(2);
  ini_cutlst(0, 0, 0);
  cuttest::ctl(CC_FEED);
  for (int k = 0; k < 5; ++k) cuttest::rec(0.8f, 0.8f);
  cuttest::ctl(CC_FEED_END);
  nctest::lead(CC_LEAD_IN, {10, 5}, {10, 10});
  nctest::contour(1, 0, 1);
  cuttest::recs({{10, 10}, {110, 10}, {110, 90}, {10, 90}, {10, 10}});
  nctest::lead(CC_LEAD_OUT, {10, 10}, {5, 10});

  struct Case {
    bool rotary;
    double feed, delay, kerf;
  };
  for (const Case& c : {Case{true, 2000, 0, 0.8}, Case{false, 0.8, 0.8, 1.5}}) {
    SCOPED_TRACE(c.rotary);
    nc::BuildOptions o;
    o.kerf = 1.5;
    o.default_feed = 2000;
    o.opt.comp = 1;
    o.rotary = c.rotary;
    cutl::Reader r;
    const nc::Program p = nc::build(r, o);
    int feeds = 0, pierces = 0, comps = 0;
    for (const nc::Move& m : p.moves) {
      if (m.op == nc::Op::Feed) {
        ++feeds;
        EXPECT_NEAR(m.v, c.feed, 1e-6);
      } else if (m.op == nc::Op::Pierce) {
        ++pierces;
        EXPECT_NEAR(m.v, c.delay, 1e-6);
      } else if (m.op == nc::Op::CompLeft || m.op == nc::Op::CompRight) {
        ++comps;
        EXPECT_NEAR(m.v, c.kerf, 1e-6);
      }
    }
    EXPECT_GT(feeds, 0);
    EXPECT_EQ(pierces, 1);
    EXPECT_EQ(comps, 1);
  }
}

}  // namespace
