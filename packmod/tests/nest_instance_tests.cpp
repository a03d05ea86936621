// The nesting-instance reader: a good instance with a hole, and the texts it
// must refuse with a message.
#include <gtest/gtest.h>

#include <string>

#include "nest_instance.h"

TEST(NestInstance, ReadsItemsWithHolesAndRefusesBadValues) {
  const std::string good =
      R"({"name":"t","strip_height":10.5,"items":[{"id":3,"demand":2,"allowed_orientations":[0.0,180.0],)"
      R"("shape":{"type":"simple_polygon","data":[[0,0],[6,0],[6,6],[0,6],[0,0]]},)"
      R"("holes":[[[1,1],[1,5],[5,5],[5,1]]]}]})";
  packmod::Instance inst;
  std::string err;
  ASSERT_TRUE(packmod::read_instance(good, &inst, &err)) << err;
  EXPECT_EQ(inst.name, "t");
  EXPECT_DOUBLE_EQ(inst.strip_height, 10.5);
  ASSERT_EQ(inst.items.size(), 1u);
  EXPECT_EQ(inst.items[0].id, 3);
  EXPECT_EQ(inst.items[0].demand, 2);
  EXPECT_EQ(inst.items[0].outer.size(), 4u);  // the closing point dropped
  ASSERT_EQ(inst.items[0].holes.size(), 1u);
  EXPECT_EQ(inst.items[0].orientations, (std::vector<double>{0, 180}));

  const char* bad[] = {
      "",
      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]",
      R"({"strip_height":-1,"items":[]})",
      R"({"strip_height":1e400,"items":[]})",
      R"({"strip_height":10,"items":[{"demand":2.5,"shape":{"data":[[0,0],[1,0],[0,1]]}}]})",
      R"({"strip_height":10,"items":[{"demand":-1,"shape":{"data":[[0,0],[1,0],[0,1]]}}]})",
      R"({"strip_height":10,"items":[{"demand":1,"shape":{"data":[[0,0],[1e9,0],[0,1]]}}]})",
      R"({"strip_height":10,"items":[{"demand":1,"shape":{"data":[[0,0],[1,0]]}}]})",
      R"({"strip_height":10,"items":[{"demand":1,"shape":{"data":[[0,0],[1,0],[0,"x"]]}}]})",
      R"({"strip_height":10,"items":[{"demand":1,"shape":{"data":[[0,0],[1,0],[0,1]]}}]} extra)",
      R"({"strip_height":10,"items":[{"demand":100001,"shape":{"data":[[0,0],[1,0],[0,1]]}}]})",
  };
  for (const char* t : bad) {
    err.clear();
    EXPECT_FALSE(packmod::read_instance(t, &inst, &err)) << t;
    EXPECT_FALSE(err.empty()) << t;
  }
}
