// Common start of the bevel module's tests: default settings in
// millimetres, no data base and no bevel files in the Post folder, an empty
// current set and record, the scripted host emptied.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "basekit.h"
#include "bevelbase.h"
#include "bevelform.h"
#include "bevelgraph.h"
#include "corekit.h"
#include "prefkit.h"
#include "slantmod.h"
#include "testsupport.h"
#include "viewkit.h"

namespace bevtest {

inline std::u16string post(const char16_t* name) { return bk::global_name(name, VXF_POST); }
inline std::string post8(const char16_t* name) { return vxtest::u8(post(name)); }
inline bool exists(const char16_t* name) { return file_exists(name, VXF_POST) != 0; }
inline void remove_post(const char16_t* name) { std::remove(post8(name).c_str()); }

// The file's text as UTF-8 (the BOM dropped), for reading in failures.
inline std::string file_text(const char16_t* name = u"BEVEL.VXO") {
  const std::string b = vxtest::read_bytes(post8(name));
  std::u16string s;
  for (size_t i = 2; i + 1 < b.size(); i += 2) s += char16_t(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8));
  return vxtest::u8(s);
}

// Writes a text as the file in UTF-16LE with a BOM and CR LF line ends.
inline void write_file(const std::string& lines, const char16_t* name = u"BEVEL.VXO") {
  std::string out = "\xFF\xFE";
  for (char c : lines) {
    if (c == '\n') {
      out += '\r';
      out += '\0';
    }
    out += c;
    out += '\0';
  }
  vxtest::write_bytes(post8(name), out);
}

// A record with values: curve k holds 10 k + i, the tables r + c / 10.
inline BevelParams sample_record(float shift = 0) {
  BevelParams r;
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 7; ++i) r.curve[k].v[i] = float(10 * (k + 1) + i) + shift;
  for (int row = 0; row < 10; ++row) {
    for (int c = 0; c < 8; ++c) r.angle.set(row, c, float(row) + float(c) / 10 + shift);
    for (int c = 0; c < 9; ++c) r.kerf.set(row, c, float(row) + float(c) / 100 + shift);
  }
  r.tolerance_angle = 1.5f;
  r.actual_thickness = 9.5f;
  r.list[BEV_LIST_FEEDRATE].pts = {{-45, 1}, {-30, 2}, {-15, 3}, {0, 4}, {15, 5}, {30, 6}, {45, 7}};
  r.list[BEV_LIST_FEEDRATE].xscale = 0.5f;
  return r;
}

class BevTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user_defaults();
    set_UserMilim(1);
    bevel_module_reset();
    bev::reset_state();
    bevgraph::graph() = bevgraph::Graph{};
    bevform::tolerance_value() = 1.0f;
    for (const char16_t* n : {u"BEVEL.VXO", u"BEVEL.VXB", u"BEVEL.BAD"}) remove_post(n);
    vxtest::host().shown.clear();
    vxtest::host().answers.clear();
    set_runtest(0);
    set_scale_ang_y(1, 1);
    drw_clear_all_temp(0);
  }
  // Whether a message holding the text of message number was shown.
  static bool saw(long number) { return vxtest::host().saw(GetVexoMessage(number)); }
  // A current base of the unit flag, loaded from no file.
  static void empty_data_base() {
    bev_info_free();
    read_bevel_data_base();
  }
  static void set_current(const char16_t* material, float thickness, const char16_t* machine) {
    bev::State& s = bev::st();
    s.material = material;
    s.thickness = thickness;
    s.machine = machine;
    // The header of the current base: what select_unit_base takes.
    if (BevelBase* b = bev::current_base()) {
      b->header_material = material;
      b->header_machine = machine;
      b->header_thickness = thickness;
    }
  }
};

}  // namespace bevtest
