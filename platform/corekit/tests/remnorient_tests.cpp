// Laying a remnant for a batch list; the batch module's plate query reset.
#include <gtest/gtest.h>

#include <vector>

#include "basekit.h"
#include "plates.h"
#include "remnorient.h"

namespace {

std::vector<float> buffer(std::vector<float> pairs) {
  std::vector<float> b = {float(pairs.size() / 2), 0};
  b.insert(b.end(), pairs.begin(), pairs.end());
  return b;
}

TEST(RemnOrient, TallRemnantsTurnAndEveryRemnantStartsAtTheOrigin) {
  const struct {
    const char* what;
    std::vector<float> in, out;
    int turned;
    float m[4];
  } cases[] = {
      {"wide, moved to the origin", {10, 20, 110, 20, 110, 70, 10, 20}, {0, 0, 100, 0, 100, 50, 0, 0}, 0, {1, 0, 0, 1}},
      {"tall, a quarter turn", {0, 0, 30, 0, 30, 200, 0, 0}, {200, 0, 200, 30, 0, 30, 200, 0}, 1, {0, -1, 1, 0}},
      {"square stays", {5, 5, 45, 5, 45, 45, 5, 5}, {0, 0, 40, 0, 40, 40, 0, 0}, 0, {1, 0, 0, 1}},
      // An arc: the marker and its radius pair pass as they are, the centre turns.
      {"tall with an arc",
       {0, 0, 20, 0, 1e25f, 0, 10, 1, 10, 50, 20, 100, 0, 100, 0, 0},
       {100, 0, 100, 20, 1e25f, 0, 10, 1, 50, 10, 0, 20, 0, 0, 100, 0},
       1,
       {0, -1, 1, 0}},
  };
  for (const auto& c : cases) {
    std::vector<float> b = buffer(c.in);
    EXPECT_EQ(RemnOrient(b.data()), c.turned) << c.what;
    const std::vector<float> want = buffer(c.out);
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(b[i], want[i], 1e-3) << c.what << " at " << i;
    float m[4];
    getRemnMatr(m);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m[k], c.m[k]) << c.what;
  }
  // Nothing usable: the buffer is left alone.
  std::vector<float> one = buffer({5, 5});
  EXPECT_EQ(RemnOrient(one.data()), -1);
  EXPECT_EQ(one[2], 5);
  EXPECT_EQ(RemnOrient(nullptr), -1);
}

TEST(RemnOrient, ResetQuConfListsTheWholeLibraryAgain) {
  setPlateFilter(u"ST37", 10);
  ResetQuConf();
  wchar16 material[65] = {1};
  float thickness = 1;
  int* numbers = nullptr;
  getFilterPlates1(0, &numbers, material, &thickness);
  utl_free(numbers);
  EXPECT_TRUE(material[0] == 0 || (material[0] == u'*' && material[1] == 0));
  EXPECT_EQ(thickness, 0);
}

}  // namespace
