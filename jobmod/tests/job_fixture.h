// Fixture of the order module's tests: default settings, an Orders and a
// Models folder, and two models to take parts from.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "orddefaults.h"
#include "order.h"
#include "ordervalues.h"
#include "ordflat.h"
#include "ordlife.h"
#include "partkit.h"
#include "prefkit.h"
#include "testsupport.h"

namespace jobtest {

inline PartInternal rect(float x0, float y0, float w, float h) {
  PartInternal c;
  for (auto [x, y] : {std::pair{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}, {x0, y0}}) c.AddXY(x, y);
  return c;
}

// A part of one rectangle (and a square hole when hole > 0).
inline std::unique_ptr<ModelPart> model_part(const std::u16string& name, float w, float h, int qty, float hole = 0) {
  auto p = std::make_unique<ModelPart>();
  p->setPartName(name);
  p->setPartMaterial(u"ST37");
  p->setPartThickness(10);
  p->setPartQuantity(qty);
  p->addContour(rect(0, 0, w, h));
  if (hole > 0) p->addContour(rect(w / 2 - hole / 2, h / 2 - hole / 2, hole, hole));
  return p;
}

class JobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    order_free();
    model_free();
    user_defaults();
    utl_clear_ai();
    set_order_changed(0);
    vxtest::host().shown.clear();
    vxtest::host().answers.clear();
    std::filesystem::create_directories(bk::path8(get_global_path(VXF_MODELS)));
    std::filesystem::create_directories(bk::path8(get_global_path(VXF_ORDERS)));
    {
      std::vector<std::unique_ptr<ModelPart>> a;
      a.push_back(model_part(u"BR1", 100, 50, 2, 20));
      a.push_back(model_part(u"BR2", 60, 60, 1));
      write_model(u"BRACKETS.mod", std::move(a));
      std::vector<std::unique_ptr<ModelPart>> b;
      b.push_back(model_part(u"FL1", 200, 200, 4, 80));
      write_model(u"FLANGES.mod", std::move(b));
    }
  }
  void TearDown() override {
    order_free();
    model_free();
  }

  static void write_model(const std::u16string& name, std::vector<std::unique_ptr<ModelPart>> parts) {
    VexoModel m;
    m.name = name;
    for (auto& p : parts) m.parts.push_back(std::move(p));
    ASSERT_TRUE(partkit::write_file(bk::global_name(name, VXF_MODELS), m));
  }

  static bool order_file(const std::u16string& name) { return jobmod::order_file_exists(name); }

  // A new order named name holding BR1 × 3 and FL1 × 5.
  static void make_two_model_order(const std::u16string& name) {
    jobmod::OrderValues v = jobmod::order_defaults(u"ST37", 10);
    v.name = name;
    ASSERT_TRUE(jobmod::make_new_order(v));
    ASSERT_EQ(n_rmodel(u"BRACKETS", APP_ORDER), 0);
    ASSERT_GE(jobmod::add_model_part(*mod_part(mod_part_number(u"BR1")), u"BRACKETS", 3), 0);
    ASSERT_EQ(n_rmodel(u"FLANGES", APP_ORDER), 0);
    ASSERT_GE(jobmod::add_model_part(*mod_part(mod_part_number(u"FL1")), u"FLANGES", 5), 0);
  }

  static std::u16string part_name(int i) {
    wchar16 buf[65];
    ord_get_detpa(i, buf);
    buf[64] = 0;
    return buf;
  }
};

// The outline of the current order's plate (empty without an order).
inline std::vector<RealPoint> order_outline() {
  const VexoOrder* o = getCurOrder();
  if (!o) return {};
  return std::vector<RealPoint>(o->getFrame(), o->getFrame() + o->getNopl());
}

// Whether two outlines have the same points in the same order.
inline bool same(const std::vector<RealPoint>& a, const std::vector<RealPoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

}  // namespace jobtest
