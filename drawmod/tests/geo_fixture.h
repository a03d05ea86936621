// Fixture of the geometry module's tests: a clean core, view and drawing,
// the module entered through the core as the shell enters it, a Models and an
// Orders folder, and the input of a user in world coordinates.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "drawmod.h"
#include "drawmod_internal.h"
#include "geoedit.h"
#include "krngeo.h"
#include "planekit.h"
#include "ordflat.h"
#include "partkit.h"
#include "prefkit.h"
#include "savepart.h"
#include "shapestore.h"
#include "testsupport.h"
#include "viewkit.h"

namespace geotest {

inline int line(float x1, float y1, float x2, float y2) { return n_dataln1(x1, y1, x2, y2, 1); }

// A closed rectangle of four lines (one undo step).
inline void rectangle(float x0, float y0, float x1, float y1) {
  n_dataln1(x0, y0, x1, y0, 1);
  n_dataln1(x1, y0, x1, y1, 0);
  n_dataln1(x1, y1, x0, y1, 0);
  n_dataln1(x0, y1, x0, y0, 0);
}

inline int circle(float cx, float cy, float r) { return n_dataar1(r, 0, cx, cy, cx + r, cy, cx + r, cy, 1); }

inline int text(float x, float y, const char16_t* t) { return n_data_part_text1(0, x, y, 0, 5, 0, 0, t, 1); }

// Live items of a kind (0: any).
inline int live(int kind = 0) {
  int n = 0;
  for (int i = 0; i < npgeo(); ++i)
    if (n_inq_kodgm(i) > 0 && (kind == 0 || n_inq_intgm(i) == kind)) ++n;
  return n;
}

// Summed length of the live curves.
// Display items of the drawing itself (overlay 0) on the screen.
inline int drawing_items_shown() {
  int n = 0;
  for (const vk::Item& it : vk::items()) n += it.overlay == 0;
  return n;
}

inline double total_length() {
  double l = 0;
  for (int i = 0; i < npgeo(); ++i) l += n_lenent(i);
  return l;
}

// The live line whose ends are these (either way round), -1 none.
inline int find_line(float x1, float y1, float x2, float y2, float tol = 0.01f) {
  for (int i = 0; i < npgeo(); ++i) {
    if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != GK_LINE) continue;
    float a, b, c, d;
    n_retln(i, &a, &b, &c, &d);
    auto near = [&](float p, float q, float r, float s) { return std::fabs(p - r) <= tol && std::fabs(q - s) <= tol; };
    if ((near(a, b, x1, y1) && near(c, d, x2, y2)) || (near(a, b, x2, y2) && near(c, d, x1, y1))) return i;
  }
  return -1;
}

class GeoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    krn::reset_for_tests();
    vk::reset();
    cg_resize(1000, 600);
    cg_set_window(-100, -100, 500, 300);
    user_defaults();
    set_UserMilim(1);
    utl_clear_ai();
    order_free();
    model_free();
    n_geomet_free();
    free_undo();
    drawmod::reset_save_part_data();
    drawmod::set_remembered_offset(0);
    drawmod::set_draw_radius(10);
    krn_set_current_context_id(2301);
    set_sw_mode(0);
    set_pref(1);
    host().shown.clear();
    host().answers.clear();
    host().keyins.clear();
    std::filesystem::create_directories(bk::path8(get_global_path(VXF_MODELS)));
    std::filesystem::create_directories(bk::path8(get_global_path(VXF_ORDERS)));
    std::error_code ec;
    std::filesystem::remove(bk::path8(bk::global_name(u"GEOMET.VXO", VXF_USER)), ec);
    drawmod::register_module();
  }
  void TearDown() override {
    krn::set_popup_chooser(nullptr);
    drawmod::set_save_part_runner(nullptr);
    order_free();
    model_free();
    n_geomet_free();
    free_undo();
  }

  static bk::ScriptedUiHost& host() { return vxtest::host(); }

  // Enters the module as the shell does and lets it draw once.
  static void enter(int id = APP_GEOMETRY) {
    ASSERT_EQ(krn_do_app_cb(id), 1);
    ASSERT_EQ(krn_app_start(id), 1);
    GuiDllOnRefresh();
  }
  static void leave() { krn_leave_app(APP_START); }

  static int command(int id) {
    int menu = -1;
    return GuiDllOnCommand(&id, &menu);
  }
  static void click(float x, float y, int button = 1) {
    krn_input_move(x, y);
    krn_input_button(1, button, x, y);
    krn_input_button(0, button, x, y);
  }
  static void key(int k, float x = 0, float y = 0) { krn_input_key(x, y, k); }

  // Whether a message text containing fragment was shown.
  static bool shown(long number) {
    const std::u16string t = GetVexoMessage(number);
    return !t.empty() && host().saw(t);
  }

  // A model of that name, empty, made current.
  static void open_model(const std::u16string& name) {
    auto m = std::make_unique<VexoModel>();
    m->name = name + u".mod";
    ASSERT_TRUE(partkit::write_file(bk::global_name(m->name, VXF_MODELS), *m));
    ASSERT_EQ(n_rmodel(name.c_str(), APP_GEOMETRY), 0);
  }
};

}  // namespace geotest
