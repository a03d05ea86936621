// Helpers shared by the order database's tests.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "basekit.h"
#include "module_ids.h"
#include "ordflat.h"
#include "prefkit.h"
#include "testsupport.h"

namespace ordtest {

inline std::u16string path_of(const std::string& name) { return bk::from_utf8(vxtest::workspace() + "/" + name); }

// Writes a UTF-16 file through basekit; answers what write answered.
inline int write_file(const std::string& name, const std::function<int(BkFile*)>& write) {
  BkFile* f = FileCreateText(path_of(name).c_str(), 0);
  EXPECT_NE(f, nullptr);
  FileWriteBOM(f);
  int r = write(f);
  FileClose(f);
  return r;
}

// Reads a file through basekit; answers what read answered.
inline int read_file(const std::string& name, const std::function<int(BkFile*)>& read) {
  BkFile* f = FileOpenText(path_of(name).c_str(), 0);
  EXPECT_NE(f, nullptr);
  int r = read(f);
  FileClose(f);
  return r;
}

// A UTF-16 file at path holding the given text as it stands.
inline void put_text_at(const std::u16string& path, const std::u16string& text) {
  BkFile* f = FileCreateText(path.c_str(), 0);
  FileWriteBOM(f);
  FileWriteString(f, text.c_str());
  FileClose(f);
}

// A file of the workspace holding the given text as it stands.
inline void put_text(const std::string& name, const std::u16string& text) { put_text_at(path_of(name), text); }

// The text of a UTF-16 file with a byte-order mark.
inline std::u16string file_text(const std::string& name) {
  std::string b = vxtest::read_bytes(vxtest::workspace() + "/" + name);
  std::u16string t;
  for (size_t i = 2; i + 1 < b.size(); i += 2) t += char16_t((unsigned char)b[i] | ((unsigned char)b[i + 1] << 8));
  return t;
}

// A closed contour of plain points.
inline PartInternal* contour(std::initializer_list<RealPoint> pts) {
  auto* c = new PartInternal;
  for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
  return c;
}

inline PartInternal* square(float x0, float y0, float s) {
  return contour({{x0, y0}, {x0 + s, y0}, {x0 + s, y0 + s}, {x0, y0 + s}, {x0, y0}});
}

inline GEOITEM* little_hole(float r, float x, float y) {
  auto* g = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
  g->intgm = GK_LITTLEHOLE;
  g->kodgm = 1;
  g->p1x = r;
  g->p1y = 0;
  g->p2x = x;
  g->p2y = y;
  return g;
}

// Each test starts without an order, with the default settings.
class OrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    order_free();
    user_defaults();
    utl_clear_ai();
    set_order_changed(0);
    reset_order_change_count();
  }
  void TearDown() override { order_free(); }

  // A current order with a 3000 x 1500 plate.
  VexoOrder* new_order(const std::u16string& name = u"ORD1") {
    std::u16string n = name;
    order_init(n.data());
    VexoOrder* o = getCurOrder();
    const RealPoint plate[5] = {{0, 0}, {3000, 0}, {3000, 1500}, {0, 1500}, {0, 0}};
    o->setFrameP(5, plate);
    return o;
  }

  // Unique part with one square contour of side s.
  static UPart* part(const std::u16string& name, float s = 10) {
    auto* p = new UPart;
    p->setUPartName(name);
    p->addInternal(square(0, 0, s), square(0, 0, s));
    return p;
  }

  // Unique part HALF, a half disc: the diameter from (0, 0) to (20, 0), then
  // the arc back over (10, 10); the second contour without the arc.
  static UPart* half_disc() {
    auto* p = new UPart;
    p->setUPartName(u"HALF");
    p->addInternal(contour({{0, 0}, {20, 0}, {FLARC, 0}, {10, 1}, {10, 0}, {0, 0}}),
                   contour({{0, 0}, {20, 0}, {10, 10}, {0, 0}}));
    return p;
  }

  static NPart* placement(int locin, int locgin = 0, int intin = 0) {
    auto* p = new NPart;
    p->setLocin(locin);
    p->setLocgin(locgin);
    p->setIntin(intin);
    return p;
  }
};

}  // namespace ordtest
