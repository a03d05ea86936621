// A nested fixture order for the print tests, a sink that records what is
// drawn, and the test program's one QGuiApplication.
#pragma once
#include <QDir>
#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corekit.h"
#include "hardcopymod.h"
#include "order.h"
#include "ordflat.h"
#include "ordlife.h"
#include "prefkit.h"
#include "printsheet.h"
#include "testsupport.h"
#include "viewkit.h"

namespace prntest {

// Shares the set-up of the print tests: one application object, a plot sink that stores drawing
// calls in the order they arrive, and a builder for a known order. A test calls make_order, lets
// the print code draw into a RecordingSink, then walks calls or picks one kind with of. The order
// is global state that make_order replaces, so a pointer from getCurOrder must not be kept across
// it. The application is created on the first call of gui_app, which has to come before a test
// uses Qt fonts or painters.
inline QGuiApplication* gui_app() {
  static QGuiApplication* a = [] {
    std::string ws = vxtest::workspace();
    QDir().mkpath(QString::fromStdString(ws + "/runtime"));
    // The XDG rules want this directory open to its owner alone, and the variable has to be set
    // before the QApplication constructor, which may read it.
    QFile::setPermissions(QString::fromStdString(ws + "/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", (ws + "/runtime").c_str(), 1);
    // QApplication keeps a reference to argc and the argv pointers, so they must live as long as
    // the application; statics do.
    static int argc = 1;
    static char arg0[] = "printing_tests";
    static char* argv[] = {arg0, nullptr};
    return new QApplication(argc, argv);
  }();
  return a;
}

// One struct serves all kinds of call: what tells which fields were filled, and the others keep
// their initial values.
struct Call {
  std::string what;  // "pen", "rect", "path", "text", "clip", "noclip"
  prn::Rect r;
  std::vector<vk::Seg> segs;
  std::u16string text;
  float x = 0, y = 0, h = 0, angle = 0;
  int pen = 0, color = 0;
  bool mirror = false;
};

class RecordingSink : public prn::PlotSink {
  static Call make(const char* what) {
    Call c;
    c.what = what;
    return c;
  }

 public:
  std::vector<Call> calls;
  void pen(int number, int color) override {
    Call c = make("pen");
    c.pen = number;
    c.color = color;
    calls.push_back(c);
  }
  void rect(const prn::Rect& r) override {
    Call c = make("rect");
    c.r = r;
    calls.push_back(c);
  }
  void path(const std::vector<vk::Seg>& segs) override {
    Call c = make("path");
    c.segs = segs;
    calls.push_back(c);
  }
  void text(float x, float y, float h, float angle, bool mirror, std::u16string_view t) override {
    Call c = make("text");
    c.text = t;
    c.mirror = mirror;
    c.x = x;
    c.y = y;
    c.h = h;
    c.angle = angle;
    calls.push_back(c);
  }
  // Recorded as plain "text", so of("text") returns both kinds and the centring is not kept.
  void text_centred(float x, float y, float h, float angle, bool m, std::u16string_view t) override {
    text(x, y, h, angle, m, t);
  }
  void clip(const prn::Rect* r) override {
    Call c = make(r ? "clip" : "noclip");
    if (r) c.r = *r;
    calls.push_back(c);
  }
  // Fixed numbers let a test compute the expected layout itself by passing the same 160 and 150 to
  // title_layout.
  prn::FontMetrics metrics() override { return {160.f, 150.f}; }
  // The pointers lead into calls, so a further drawing call may invalidate them; collect after
  // drawing has ended.
  std::vector<const Call*> of(const std::string& what) const {
    std::vector<const Call*> out;
    for (const Call& c : calls)
      if (c.what == what) out.push_back(&c);
    return out;
  }
};

// A 3000 x 1500 plate with a square part "FLANGE" placed three times and
// "BRACKET" once; the order is named "ORD7", 8 mm "S235".
inline void make_order() {
  order_free();
  std::u16string name = u"ORD7";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {3000, 0}, {3000, 1500}, {0, 1500}, {0, 0}};
  o->setFrameP(5, plate);
  auto square = [](float s) {
    auto* c = new PartInternal;
    const RealPoint pts[5] = {{0, 0}, {s, 0}, {s, s}, {0, s}, {0, 0}};
    for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
    return c;
  };
  const char16_t* names[2] = {u"flange", u"bracket"};
  float sizes[2] = {400, 250};
  for (int k = 0; k < 2; ++k) {
    auto* p = new UPart;
    p->setUPartName(names[k]);
    p->addInternal(square(sizes[k]), square(sizes[k]));
    o->addUPart(p);
  }
  // The parts' radii about their insertion points, as picking needs them.
  for (int k = 0; k < 2; ++k) ord_set_radpa(k, sizes[k] * 1.4143f);
  // The third number is the part counted from 1, while ord_set_radpa above counts from 0. The
  // flanges, 400 wide, end at x 500, 1000 and 1500 and at y 500, so none touches its neighbour or
  // the bracket at y 700.
  const float at[4][3] = {{100, 100, 1}, {600, 100, 1}, {1100, 100, 1}, {100, 700, 2}};
  for (const auto& a : at) {
    auto* np = new NPart;
    np->setLocin(int(a[2]));
    np->setIn(a[0], a[1]);
    o->addNPart(np);
  }
  o->setOrderThickness(8);
  o->setOrderMaterial(u"S235");
  ord_setComment(reinterpret_cast<const wchar16*>(u"first run"));
}

}  // namespace prntest

