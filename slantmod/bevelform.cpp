// What the Bevel Test dialog does, on its form: filling the controls from
// the current set, the angle check of the test tables, typed numbers, the
// choice of another set, the checks before it ends, and every button.
#include "bevelform.h"

#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "prefkit.h"
#include "slantmod.h"

namespace bevform {

namespace {

std::u16string fmt(const char* format, double v) { return bk::format(format, v); }

std::u16string trim(std::u16string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == u' ' || s[a] == u'\t')) ++a;
  while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t')) --b;
  return std::u16string(s.substr(a, b - a));
}

// A cell as the dialog scans it: a number, 0 when it holds none.
double cell_value(std::u16string_view text) {
  double v = 0;
  // Text that scans to infinity or NaN counts as 0 too, so such a value cannot spread into the
  // tables or the angle check.
  if (bk_sscanf(std::u16string(text).c_str(), "%lf", &v) != 1 || !std::isfinite(v)) return 0;
  return v;
}

void warn(long number) { utl_message_boxS(5, GetVexoMessage(number)); }
// Answer 6 is the only one taken as yes; whatever else the box returns leaves things as they are.
bool yes(long number) { return utl_message_boxS(2, GetVexoMessage(number)) == 6; }

std::u16string message(long number) { return GetVexoMessage(number); }

// Lays out a grid with its header texts.
void layout(Grid& g, int rows, int cols) { g.resize(rows, cols); }

// Laying out a grid also empties its texts and colours, so headers must run before any values are
// filled in. The sizes include the header row and column: 5 by 8 gives the parameter grid four
// curves of seven columns.
void headers(Form& f) {
  layout(f.param, 5, 8);
  const long cols[7] = {100559, 100560, 100561, 100562, 100565, 100568, 100571};
  for (int c = 1; c <= 7; ++c) f.param.at(0, c) = message(cols[c - 1]);
  for (int r = 1; r <= 4; ++r) f.param.at(r, 0) = message(100554 + r);
  layout(f.angle, 9, 11);
  layout(f.kerf, 10, 11);
  for (Grid* g : {&f.angle, &f.kerf}) {
    // The header numbers run on from a base: columns 1 to 10 take messages 100562 to 100571, rows
    // 1 to 8 take 100572 to 100579. The kerf grid's extra ninth row gets its own message below.
    for (int c = 1; c <= 10; ++c) g->at(0, c) = message(100561 + c);
    for (int r = 1; r <= 8; ++r) g->at(r, 0) = message(100571 + r);
  }
  f.kerf.at(9, 0) = message(100580);
}

// The user's entry of a list by index as a name ("" when the list is empty).
std::u16string user_material0() { return get_UserMaterial(0); }

float working_thickness() {
  const bev::State& s = bev::st();
  // Below 0.0001 the working thickness counts as not given, and the set's nominal thickness stands
  // in. Both are in millimetres.
  return s.work_thickness < 0.0001f ? s.thickness : s.work_thickness;
}

bool table_has_value(const BevTable& t) {
  for (int i = 0; i < t.rows * t.cols && i < BEV_TABLE_MAX; ++i)
    if (std::fabs(t.v[i]) >= 0.0001f) return true;
  return false;
}

// Table and grid are transposed: table row r is grid column r + 1 and table column c is grid row c
// + 1, so table cell (2, 0) comes from grid row 1, column 3. grid_rows caps the data rows taken,
// and table cells that have no grid cell keep their value. fill_table uses the same mapping and
// the two must stay in step.
void read_grid_into(const Grid& g, BevTable& t, int grid_rows) {
  for (int r = 0; r < t.rows; ++r)
    for (int c = 0; c < t.cols && c < grid_rows; ++c)
      if (g.in(c + 1, r + 1)) t.set(r, c, float(cell_value(g.at(c + 1, r + 1))));
}

void fill_table(Grid& g, const BevTable& t, int grid_rows) {
  for (int r = 0; r < t.rows; ++r)
    for (int c = 0; c < t.cols && c < grid_rows; ++c)
      if (g.in(c + 1, r + 1)) g.at(c + 1, r + 1) = fmt("%9.4f", double(t.at(r, c)));
}

// The text a set's name shows as, and whether the set is complete with it.
std::u16string name_shown(std::u16string& current, const std::u16string& fallback, bool& complete) {
  // current is a reference into the state, so the fallback becomes the set's own name and not just
  // the text shown. complete is only ever cleared here, so the caller must start it as true.
  if (current.empty()) current = fallback;
  if (current == bev::kUnsetName) {
    complete = false;
    // Blanks trim to an empty text in find_entry, which then answers -1 and leaves the combo
    // without a choice.
    return u"   ";
  }
  return current;
}

// A combo's chosen text as validate_dialog takes a name: blanks at both
// ends cut, at most 32 characters; "" when it is no name.
std::u16string chosen_name(const Combo& c) {
  std::u16string t = trim(c.text());
  if (int(t.size()) > bev::kNameLen) t.resize(size_t(bev::kNameLen));
  // The cut to 32 characters can fall just after a blank inside the name, so the end has to be
  // trimmed again.
  t = trim(t);
  if (t == bev::kUnsetName) return u"";
  return t;
}

}  // namespace

void Grid::resize(int r, int c) {
  rows = r;
  cols = c;
  text.assign(size_t(r * c), u"");
  colour.assign(size_t(r * c), 0xFFFFFFFFu);
}

Units units() {
  Units u;
  if (get_UserMilim() == 0) {
    u.factor = PK_INCH_PER_MM;
    // Too small to show in four decimals by itself, it only tips the rounding: 0.123445 becomes
    // 0.123455 and shows as 0.1235 instead of 0.1234.
    u.offset = 0.00001;
    u.format = "%10.4f";
    u.test_width = 4.0f;
  }
  return u;
}

float& tolerance_value() {
  // One value shared by all forms, living as long as the program. fill_dialog overwrites it with
  // the tolerance of the current record.
  static float t = 1.0f;
  return t;
}

int find_entry(const std::vector<std::u16string>& entries, std::u16string_view text) {
  const std::u16string want = trim(text);
  if (want.empty()) return -1;
  // Equal entries are sought through the whole list before any prefix is tried. With entries "10"
  // and "1", the text "1" therefore selects the second, although "10" comes earlier and begins
  // with it.
  for (size_t i = 0; i < entries.size(); ++i)
    if (trim(entries[i]) == want) return int(i);
  for (size_t i = 0; i < entries.size(); ++i)
    if (trim(entries[i]).compare(0, want.size(), want) == 0) return int(i);
  return -1;
}

void fill_lists(Form& f) {
  f.thickness.entries = krn::thickness_entries(0);
  f.material.entries = krn::material_entries(0);
  f.machine.entries = krn::machine_entries();
}

Grid* grid_of(Form& f, int control) {
  switch (control) {
    case kParamGrid: return &f.param;
    case kAngleGrid: return &f.angle;
    case kKerfGrid: return &f.kerf;
    default: return nullptr;
  }
}

void init_dialog(Form& f) {
  bev::State& s = bev::st();
  if (s.db)
    select_unit_base();
  else
    reset_bevel_params();
  // A record left from before is kept under its set (a complete one only).
  if (bev::set_complete() && params_have_values(&s.record))
    store_params(s.material.c_str(), s.thickness, s.machine.c_str(), &s.record);
  headers(f);
  fill_dialog(f);
  set_runtest(0);
  // The checks read the cells and the working thickness, so they have to follow fill_dialog. It
  // does not run them itself; change_set and the restart button call them after it in the same
  // way.
  check_angle_grids(f);
}

void fill_dialog(Form& f) {
  bev::State& s = bev::st();
  const Units u = units();
  bool complete = true;
  const std::u16string mat = name_shown(s.material, user_material0(), complete);
  f.material.sel = find_entry(f.material.entries, mat);
  std::u16string thick;
  // A thickness of -10 or less marks an unset one and shows as blanks. From there up to 0 it is
  // replaced in the state by the user's first thickness.
  if (s.thickness <= -10) {
    thick = u"  ";
    complete = false;
  } else {
    if (s.thickness <= 0) s.thickness = get_UserThick(0);
    std::vector<wchar16> buf(64);
    std::u16string t = fmt(u.format, u.factor * s.thickness + u.offset);
    // skip_trailing_zeros works in place on a zero-ended buffer, so the text is copied into one
    // and taken back up to the new end.
    buf.assign(t.begin(), t.end());
    buf.push_back(0);
    skip_trailing_zeros(buf.data());
    thick = buf.data();
  }
  f.thickness.sel = find_entry(f.thickness.entries, thick);
  const std::u16string mac = name_shown(s.machine, get_UserMacName(0), complete);
  f.machine.sel = find_entry(f.machine.entries, mac);

  // A stored entry replaces the record only when all three parts of the set are known and found.
  // Otherwise the record stays as it was, which is why change_set and the restart button reset it
  // first.
  if (complete && s.thickness > 0) {
    const int mi = find_material(s.material.c_str()), ki = find_machine(s.machine.c_str());
    const int pool = mi >= 0 && ki >= 0 ? find_set(mi, s.thickness, ki) : -1;
    if (pool >= 0) {
      load_pool_entry(pool);
      const BevelBase* b = bev::current_base();
      for (int k = 0; k < 6; ++k)
        if (b->pool[size_t(pool)].list[k].pts.empty()) s.record.list[k].xscale = 1.0f;
    }
  }
  BevelParams& r = s.record;
  f.tolerance = fmt("%6.2f", double(r.tolerance_angle));
  tolerance_value() = r.tolerance_angle;
  // This sets the thickness the angle checks use, in millimetres; the edit shows the same value in
  // display units.
  s.work_thickness = r.actual_thickness > 0 ? r.actual_thickness : s.thickness;
  f.actual = fmt("%10.4lf", double(s.work_thickness) * u.factor + u.offset);

  if (f.param.rows != 5) headers(f);
  // The count of the current curve governs all four curves. Curve values start at index 0 and grid
  // columns at 1, so value c - 1 goes to column c, and a count beyond the grid's width is cut off.
  for (int c = 1; c <= r.curve[BEV_CURRENT].count && c < f.param.cols; ++c)
    for (int k = 0; k < 4; ++k) f.param.at(k + 1, c) = fmt("%9.4f", double(r.curve[k].v[c - 1]));
  if (r.actual_thickness < 0.0001f) r.actual_thickness = s.thickness;
  fill_table(f.angle, r.angle, 8);
  fill_table(f.kerf, r.kerf, 9);
}

double angle_error(double s, double m1, double m2, double t_mm) {
  // The angle is that of the difference m2 - m1 over twice the thickness, all in display units. In
  // millimetres, t = 10, m1 = 2 and m2 = 22 give atan2(20, 20) = 45 degrees, so s = 43 has an
  // error of about 2. atan2 also takes a zero thickness without a division.
  const double den = units().factor * t_mm * 2;
  return std::fabs(std::atan2(m2 - m1, den) * 57.29578 - s);
}

void check_angle_cell(Grid& g, int row, int col) {
  // Rows 1 to 3 and 5 to 7 hold s, m1 and m2 of two groups; rows 4 and 8 hold their errors and
  // start no check. The kerf grid's row 9 belongs to no group.
  if (row == 4 || row == 8 || !g.in(row, col) || row < 1 || row > 8 || col < 1) return;
  // Any input row leads to its group's first row: row 3 gives base 1 and error row 4, row 6 gives
  // base 5 and error row 8.
  const int base = row <= 4 ? 1 : 5;
  if (!g.in(base + 3, col)) return;
  const double s = cell_value(g.at(base, col)), m1 = cell_value(g.at(base + 1, col)),
               m2 = cell_value(g.at(base + 2, col));
  const double e = angle_error(s, m1, m2, working_thickness());
  g.at(base + 3, col) = fmt("%9.4f", e);
  // A group of empty or zero cells has error 0, which would pass any tolerance of 0 or more. It
  // counts as not measured and is coloured light red.
  const bool measured = std::fabs(m1) > 0.00001 || std::fabs(m2) > 0.00001 || std::fabs(e) > 0.00001;
  g.bk(base + 3, col) = e <= tolerance_value() && measured ? kGreen : kLightRed;
}

void check_angle_grids(Form& f) {
  for (Grid* g : {&f.angle, &f.kerf})
    for (int c = 1; c < g->cols; ++c) {
      check_angle_cell(*g, 1, c);
      check_angle_cell(*g, 5, c);
    }
}

// Unwanted characters are dropped and the rest closes up: " - 12,5 mm" becomes "-12.5" and "1.2.3"
// becomes "1.23". An exponent is not understood, so "1e5" becomes "15".
std::u16string filter_number(std::u16string_view text) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool sign = false, point = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    out += text[i++];
    sign = true;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  }
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      out += c;
    } else if (c == u'+' || c == u'-') {
      // Without a leading sign, the first one met later is kept where it stands: "mm-4" gives
      // "-4", but "12-3" stays "12-3", and the scan stops after 12.
      if (!sign) out += c;
      sign = true;
    } else if (c == u'.' || c == u',' || c == u'\u3002') {
      // The decimal point of any keyboard, scanned as '.'.
      if (!point) out += u'.';
      point = true;
    }
  }
  return out;
}

double scan_number(std::u16string_view text) { return cell_value(filter_number(text)); }

void apply_actual_thickness(Form& f) {
  const Units u = units();
  const double v = scan_number(f.actual);
  bev::st().work_thickness = float(v / u.factor + u.offset);
  f.actual = fmt(u.format, v);
  check_angle_grids(f);
}

void apply_tolerance(Form& f) {
  tolerance_value() = float(scan_number(f.tolerance));
  // The checks use the number as typed, while the text is rounded to two decimals. validate_dialog
  // scans that text again, so the rounded value is what the record finally gets.
  f.tolerance = fmt("%6.2f", double(tolerance_value()));
  check_angle_grids(f);
}

void read_param_grid(const Form& f) {
  BevelParams& r = bev::st().record;
  for (int c = 1; c <= r.curve[BEV_CURRENT].count && c < f.param.cols; ++c)
    for (int k = 0; k < 4; ++k) r.curve[k].v[c - 1] = float(cell_value(f.param.at(k + 1, c)));
}

void read_test_grids(const Form& f) {
  BevelParams& r = bev::st().record;
  // The error rows 4 and 8 are read along with the typed ones, so the record carries the computed
  // errors as well.
  read_grid_into(f.angle, r.angle, 8);
  read_grid_into(f.kerf, r.kerf, 9);
}

void change_set(Form& f, int kind) {
  bev::State& s = bev::st();
  const Combo& c = kind == 0 ? f.material : kind == 1 ? f.thickness : f.machine;
  // Without a valid choice nothing is stored or reset, and the current set stays.
  if (c.sel < 0 || c.sel >= int(c.entries.size())) return;
  std::u16string text = c.entries[size_t(c.sel)];
  if (!text.empty() && (text.back() == u'.' || text.back() == u'\u3002')) text.pop_back();
  // What the grids and edits hold now belongs to the set being left.
  read_param_grid(f);
  read_test_grids(f);
  s.record.tolerance_angle = float(scan_number(f.tolerance));
  // Storing must come before the reset and before the new name or thickness is set, since the
  // record is filed under the set that s still names.
  if (bev::set_complete() && params_have_values(&s.record))
    store_params(s.material.c_str(), s.thickness, s.machine.c_str(), &s.record);
  reset_bevel_params();
  s.pool_index = -1;
  if (kind == 0) {
    s.material = bev::normal_name(trim(text));
  } else if (kind == 1) {
    double v = 0;
    // The entry is in display units and the state in millimetres: 0.5 inch becomes 12.7. Text that
    // holds no number leaves the thickness unchanged.
    if (bk_sscanf(text.c_str(), "%lf", &v) == 1 && std::isfinite(v)) s.thickness = float(v / units().factor);
  } else {
    s.machine = bev::normal_name(trim(text));
  }
  fill_dialog(f);
  check_angle_grids(f);
}

// Each check runs even after another has failed, so one call can show three warnings. The parts
// that pass and the grids are written to the state in any case, even when the answer is -1.
int validate_dialog(Form& f) {
  bev::State& s = bev::st();
  const Units u = units();
  bool ok = true;
  tolerance_value() = float(scan_number(f.tolerance));
  s.record.tolerance_angle = tolerance_value();
  double t = 0;
  if (bk_sscanf(f.thickness.text().c_str(), "%lf", &t) == 1 && std::isfinite(t) && t > 0) {
    s.thickness = float(t / u.factor);
  } else {
    warn(100598);
    ok = false;
  }
  const std::u16string mat = chosen_name(f.material);
  if (!mat.empty()) {
    s.material = mat;
  } else {
    warn(100599);
    ok = false;
  }
  const std::u16string mac = chosen_name(f.machine);
  if (!mac.empty()) {
    s.machine = mac;
  } else {
    warn(100600);
    ok = false;
  }
  read_param_grid(f);
  s.record.actual_thickness = float(scan_number(f.actual) / u.factor);
  read_test_grids(f);
  return ok ? 0 : -1;
}

// The code is returned whatever happens: neither an invalid set nor a failed write keeps the
// dialog open, they only bring up messages.
int close_with_save(Form& f, int code) {
  bev::State& s = bev::st();
  const bool valid = validate_dialog(f) == 0;
  if (!valid) warn(code < 100 ? 100593 : 100592);
  // An incomplete set is not stored (it could never be found again); the
  // rest of the data base is written all the same.
  if (valid && params_have_values(&s.record))
    store_params(s.material.c_str(), s.thickness, s.machine.c_str(), &s.record);
  // The backup is refreshed only after a successful write and only for OK. Leaving for a graph or
  // a run test writes the file but keeps the old backup, so a later Cancel can still go back to
  // it.
  if (write_binfo() != 0) cd_message_t(1, (message(100611) + u" " + bk::global_name(u"BEVEL.VXO", VXF_POST)).c_str());
  else if (code == kOk)
    bev_refresh_backup();
  return code;
}

int cancel_dialog(Form&) {
  // The second question is asked only after a yes to the first, and a no to either leaves
  // everything untouched.
  if (!yes(100591) || !yes(9295)) return kStay;
  bev_restore_backup();
  set_runtest(0);
  return kCancel;
}

void grid_cell_edited(Form& f, int grid, int row, int col) {
  Grid* g = grid_of(f, grid);
  if (!g || !g->in(row, col) || row < 1 || col < 1) return;
  // The typed text is replaced by its formatted number before the check reads it; a cell without a
  // number becomes 0.0000.
  g->at(row, col) = fmt("%9.4f", scan_number(g->at(row, col)));
  if (grid != kParamGrid) check_angle_cell(*g, row, col);
}

int press(Form& f, int control) {
  // A reference to the live record, so has and the table tests see what the grid reads below have
  // just put there.
  BevelParams& r = bev::st().record;
  auto has = [&](int list) { return !r.list[list].pts.empty(); };
  switch (control) {
    case kRestart:
      if (yes(100590) && yes(9295)) {
        reset_bevel_params();
        // The set's stored entry is reset too: fill_dialog would load it
        // back otherwise.
        bev::State& s = bev::st();
        const int mi = find_material(s.material.c_str()), ki = find_machine(s.machine.c_str());
        const int pool = mi >= 0 && ki >= 0 ? find_set(mi, s.thickness, ki) : -1;
        if (pool >= 0) store_pool_entry(pool, &s.record);
        fill_dialog(f);
        check_angle_grids(f);
      }
      return kStay;
    // The reset buttons empty one point list of the record in memory; the data base file is not
    // written until the dialog closes with a save.
    case kResetCurrent: r.list[BEV_LIST_CURRENT].pts.clear(); return kStay;
    case kResetFeedrate: r.list[BEV_LIST_FEEDRATE].pts.clear(); return kStay;
    case kResetVoltage: r.list[BEV_LIST_VOLTAGE].pts.clear(); return kStay;
    case kResetHeight: r.list[BEV_LIST_HEIGHT].pts.clear(); return kStay;
    case kResetAngle: r.list[BEV_LIST_ANGLE].pts.clear(); return kStay;
    case kResetKerf: r.list[BEV_LIST_KERF].pts.clear(); return kStay;
    case kResetAdjust: r.list[BEV_LIST_ADJUST].pts.clear(); return kStay;
    case kCurrentGraphButton:
    case kFeedrateGraphButton:
    case kVoltageGraphButton:
    case kHeightGraphButton: {
      read_param_grid(f);
      const int code = control == kCurrentGraphButton    ? kCurrentGraph
                       : control == kFeedrateGraphButton ? kFeedrateGraph
                       : control == kVoltageGraphButton  ? kVoltageGraph
                                                         : kHeightGraph;
      return close_with_save(f, code);
    }
    case kAngleGraphButton:
      // The test below looks at the record and not at the grid, so the cells must be read first or
      // values just typed would be missed. Either table values or existing points are enough to
      // open the graph.
      read_test_grids(f);
      if (table_has_value(r.angle) || has(BEV_LIST_ANGLE)) return close_with_save(f, kAngleGraph);
      warn(100596);
      return kStay;
    case kKerfGraphButton:
    case kAdjustGraphButton: {
      read_test_grids(f);
      const int list = control == kKerfGraphButton ? BEV_LIST_KERF : BEV_LIST_ADJUST;
      // Both graphs depend on the same kerf table; only the point list that can stand in for it
      // differs.
      if (table_has_value(r.kerf) || has(list))
        return close_with_save(f, control == kKerfGraphButton ? kKerfGraph : kAdjustGraph);
      warn(100597);
      return kStay;
    }
    case kRunTest1Button:
      if (has(BEV_LIST_FEEDRATE)) return close_with_save(f, kRunTest1);
      warn(100595);
      return kStay;
    case kRunTest2Button:
      // The later tests build on more lists: the second needs feedrate and angle points, the third
      // also kerf and adjust points.
      if (has(BEV_LIST_FEEDRATE) && has(BEV_LIST_ANGLE)) return close_with_save(f, kRunTest2);
      warn(100594);
      return kStay;
    case kRunTest3Button:
      if (has(BEV_LIST_FEEDRATE) && has(BEV_LIST_ANGLE) && has(BEV_LIST_KERF) && has(BEV_LIST_ADJUST))
        return close_with_save(f, kRunTest3);
      warn(100594);
      return kStay;
    case kOk:
      set_runtest(0);
      return close_with_save(f, kOk);
    // Here 2 is a control id, the Cancel button, and not the result code kCurrentGraph, which has
    // the same value.
    case 2:
      return cancel_dialog(f);
    case kClosed:
      // Closing the window saves like OK, but leaves the backup and the run-test mode alone.
      return close_with_save(f, kClosed);
    default:
      return kStay;
  }
}

}  // namespace bevform
