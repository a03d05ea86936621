// The part save state and the save of the drawing into the open model.
#include "savepart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "basekit.h"
#include "corekit.h"
#include "drawmod.h"
#include "geoedit.h"
#include "krngeo.h"
#include "ordfigures.h"
#include "ordflat.h"
#include "partkit.h"
#include "partmerge.h"
#include "prefkit.h"
#include "shapestore.h"

namespace drawmod {

namespace {

SavePartRunner g_runner = nullptr;
// Built on first use, so a dialog that registers while the library loads does not depend on the
// order in which statics are set up.
std::map<int, DialogRunner>& capture_dialogs() {
  static std::map<int, DialogRunner> m;
  return m;
}

// The thickness rule of the records handed in: below 0.01 or 9999 and more
// becomes 0 (any).
double handed_thickness(float t) { return !(t >= 0.01f) || t >= 9999.0f ? 0.0 : double(t); }

// Takes off tabs as well as blanks.
std::u16string trimmed(std::u16string_view t) {
  const size_t a = t.find_first_not_of(u" \t"), b = t.find_last_not_of(u" \t");
  return a == std::u16string_view::npos ? std::u16string() : std::u16string(t.substr(a, b - a + 1));
}

// Fallback names by slot; slot 1 is the date, which fill_default_attributes treats apart.
const char16_t* kSlotNames[6] = {u"Model Assembly", u"Due Date", u"Drawing Number", u"ID Number", u"Created By",
                                 u"Key Word"};

}  // namespace

// The one state that the dialog, the setters and the save share; it lives as long as the program.
SavePartState& save_state() {
  static SavePartState s;
  return s;
}

// The list ends with six entries whatever the user has defined. With 4 user attributes, slots 0 to
// 3 are copies of those and slots 4 and 5 become "Created By" and "Key Word". Slot 1 is given the
// date format whatever its name.
void fill_default_attributes(std::vector<std::unique_ptr<VexoAttribute>>& attrs) {
  attrs.clear();
  const int n = std::min(6, getUserPartAttrCount());
  for (int k = 0; k < 6; ++k) {
    const VexoAttribute* d = k < n ? getUserPartAttr(k) : nullptr;
    auto a = d ? std::make_unique<VexoAttribute>(*d) : std::make_unique<VexoAttribute>(kSlotNames[k], u"*", 0, -1);
    if (k == 1) {
      a->setAttrFormat(getUserDateFormat());
      a->setAttrValue(changeDateFormat(u"0", 12, getUserDateFormat()));
    } else {
      a->setAttrValue(u"*");
    }
    attrs.push_back(std::move(a));
  }
}

// An empty material keeps the one already in the state, whereas load_save_part_data turns it into
// "*". The attributes are copied, so the record may go afterwards.
void set_save_part_data(const SavePartRecord& r) {
  SavePartState& s = save_state();
  s.name = r.name;
  if (!r.material.empty()) s.material = r.material;
  s.thickness = handed_thickness(r.thickness);
  s.grain = r.grain;
  s.quantity = r.quantity;
  s.open_mode = r.open_mode;
  s.reduce = r.reduce;
  s.attrs.clear();
  for (const VexoAttribute& a : r.attrs) s.attrs.push_back(std::make_unique<VexoAttribute>(a));
}

// Leaves the attributes, the open mode and the reduce setting as they were.
void load_save_part_data(const RetrievedPartRecord& r) {
  SavePartState& s = save_state();
  s.name = r.name;
  s.material = r.material.empty() ? std::u16string(u"*") : r.material;
  s.assembly = r.assembly;
  s.id_number = r.id_number;
  s.drawing_number = r.drawing_number;
  s.thickness = handed_thickness(r.thickness);
  s.grain = r.grain;
  s.due_date = r.due_date;
  s.quantity = r.quantity;
}

void reset_save_part_data() {
  SavePartState& s = save_state();
  s.open_mode = OPEN_INDICATE;
  s.reduce = 0;
  s.material.clear();
  s.name.clear();
  s.assembly.clear();
  // Anything from 9999 up means no thickness: it is shown as message 49 and saved as 0.
  s.thickness = 9999.9;
  s.quantity = 1;
  s.grain = 0;
  s.attrs.clear();
  s.list_index = -1;
  s.initialised = 0;
  s.thickness_editable = 1;
}

// Unlike the full reset, this keeps the name, the attributes and the reduce setting.
void reset_save_part_dialog_data() {
  SavePartState& s = save_state();
  s.material.clear();
  s.assembly.clear();
  s.list_index = -1;
  s.thickness = kThicknessNone;
  s.quantity = 1;
  s.open_mode = OPEN_INDICATE;
  s.initialised = 0;
  s.grain = 0;
  s.thickness_editable = 1;
}

void set_save_part_thickness(float t) {
  save_state().thickness_fixed = 1;
  save_state().thickness = t;
}

void set_save_part_thickness_editable(int v) { save_state().thickness_editable = v; }

// The buffer needs room for 65 characters: up to 64 of the name and the terminator.
void copy_save_part_name(wchar16* buffer) {
  if (!buffer) return;
  const std::u16string& n = save_state().name;
  const size_t k = std::min<size_t>(n.size(), 64);
  std::copy_n(n.data(), k, buffer);
  buffer[k] = 0;
}

// Refuses control characters and DEL; letters outside ASCII pass, and so does an empty text.
bool plain_text(std::u16string_view s) {
  for (char16_t c : s)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// On false the value behind mm is left untouched. Empty or "*" means any (0), and message 49 means
// none.
bool read_thickness(std::u16string_view text, double factor, double addend, double* mm) {
  const std::u16string t = trimmed(text);
  const std::u16string none = GetVexoMessage(49);
  if (t.empty() || t == u"*") {
    *mm = 0;
    return true;
  }
  if (!none.empty() && bk::upper(t) == bk::upper(none)) {
    *mm = kThicknessNone;
    return true;
  }
  std::string u = bk::to_utf8(t);
  // A decimal comma is read as a point: "12,5" gives 12.5.
  std::replace(u.begin(), u.end(), ',', '.');
  char* end = nullptr;
  const double v = std::strtod(u.c_str(), &end);
  // The whole text must be a number, so "12a" fails because reading stops before its end. A factor
  // of 0 or less is refused ahead of the division.
  if (!end || *end || end == u.c_str() || !std::isfinite(v) || v < 0 || factor <= 0) return false;
  *mm = v / factor + addend;
  return true;
}

bool read_quantity(std::u16string_view text, int* quantity) {
  const std::string u = bk::to_utf8(trimmed(text));
  // Nine digits at most, so the conversion cannot overflow: 999999999 still fits an int.
  if (u.empty() || u.size() > 9) return false;
  for (char c : u)
    if (c < '0' || c > '9') return false;
  const int q = std::atoi(u.c_str());
  if (q < 1) return false;
  *quantity = q;
  return true;
}

// The way back from read_thickness: 0 becomes "*", and a negative value or one from 9999 up
// becomes message 49.
std::u16string thickness_text(double mm, double factor, double addend, const char* format) {
  if (mm == 0) return u"*";
  if (mm >= 9999 || mm < 0) return GetVexoMessage(49);
  wchar16 buf[64];
  bk_sprintf(buf, 64, format, mm * factor + addend);
  skip_trailing_zeros(buf);
  // The display formats pad to ten places, and those leading blanks go here.
  return trimmed(buf);
}

void display_unit(double* factor, double* addend, const char** format) {
  const bool mm = get_UserMilim() == 1;
  *factor = mm ? 1.0 : double(0.039369926f);
  *addend = mm ? 0.0 : 1e-6;
  *format = mm ? "%10.3f" : "%10.4f";
}

void set_save_part_runner(SavePartRunner runner) { g_runner = runner; }

// Without a runner the answer is 2, which the part command treats as not saving.
int run_save_part_dialog() { return g_runner ? g_runner() : 2; }

void add_text_capture_dialog(int id, DialogRunner runner) {
  if (runner)
    capture_dialogs()[id] = runner;
  else
    capture_dialogs().erase(id);
}

int run_text_capture_dialogs() {
  // The module's dialogs in their order; those not built yet are passed.
  static const int kOrder[] = {5109, 5116, 5111, 5112, 5104, 5105, 5102, 5103, 5108, 5114, 15101, 5079};
  int shown = 0;
  // The fixed list sets the order, not the map's; a dialog registered under an id outside it is
  // not run.
  for (int id : kOrder)
    if (auto it = capture_dialogs().find(id); it != capture_dialogs().end() && it->second) {
      it->second();
      ++shown;
    }
  return shown;
}

}  // namespace drawmod

using drawmod::save_state;

namespace {

// The state handed to the merge (collect_save_part_data).
struct Collected {
  int open_mode = 0;
  std::u16string name, material;
  float thickness = 0;
  int grain = 0, quantity = 1, reduce = 0;
};

// Fills attrs with new copies that the caller has to delete; what it held before is deleted first.
// Thickness outside 0.01 to below 9999 becomes 0, and an empty material becomes "*".
Collected collect_save_part_data(std::vector<VexoAttribute*>& attrs) {
  const SavePartState& s = save_state();
  Collected c;
  c.open_mode = s.open_mode;
  c.material = s.material.empty() ? std::u16string(u"*") : s.material;
  c.thickness = s.thickness >= 0.01 && s.thickness < 9999 ? float(s.thickness) : 0.0f;
  c.grain = s.grain;
  c.quantity = s.quantity;
  c.name = s.name;
  for (VexoAttribute* a : attrs) delete a;
  attrs.clear();
  for (const auto& a : s.attrs) attrs.push_back(new VexoAttribute(*a));
  c.reduce = s.reduce;
  return c;
}

void say(long message) { krn_cd_message(1, message); }

}  // namespace

// Answers 0 when the part was merged and the file written, else -1. The open_polygons argument is
// replaced by the state's open mode, so the caller's value has no effect.
extern "C" int save_part_in_model(int open_polygons, int ask, int spare, int* caller) {
  std::vector<VexoAttribute*> attrs;
  // Deletes the copied attributes on every way out. It holds a reference, so attributes collected
  // after this point are covered too.
  struct Owner {
    std::vector<VexoAttribute*>& a;
    ~Owner() {
      for (VexoAttribute* p : a) delete p;
    }
  } owner{attrs};
  wchar16 text1[66] = u"*", text2[66] = u"0", text3[66] = u"0";
  const Collected c = collect_save_part_data(attrs);
  open_polygons = c.open_mode;
  // Cut before the character test, so what is tested is exactly what the merge receives.
  std::u16string name = c.name.substr(0, 64), material = c.material.substr(0, 32);
  if (name.empty()) {
    krn_cd_message(1, 1503);
    return -1;
  }
  wchar16 model[80] = {0};
  get_model_name(model, 80);
  if (!model[0]) {
    krn_cd_message(1, 1502);
    return -1;
  }
  if (!drawmod::plain_text(name) || !drawmod::plain_text(material)) {
    say(MERGE_BAD_NAME);
    return -1;
  }
  // The refusals lie above, so a rejected name or a missing model leaves the drawing untouched.
  n_dubdel();
  n_sqzgeo();
  int status = 0, error = 0, out = 0;
  c_merg(name.c_str(), material.c_str(), c.thickness, text1, text2, text3, 0, c.quantity, attrs, &status, spare,
         c.grain, &error, &out, caller, open_polygons, c.reduce);
  int result = -1;
  if (status == 1 && error == 0) {
    // Set before the file is written, so a failed write still leaves the model marked as changed.
    set_model_changed(1);
    if (n_wmodel(0) != 0) {
      // The model in memory holds the part; the file was not written.
      say(1985);
    } else {
      result = 0;
      // The question comes only when the caller asked for it; a yes empties the drawing and
      // reports -1 through caller, anything else keeps the drawing and shows the part's name.
      if (ask == 1 && krn_cdf_question(1055, 4, 0) == 1) {
        reset_bev1();
        const float x[1] = {1e25f}, y[1] = {0};
        n_delgeo(13, x, y, 1);
        if (caller) *caller = -1;
        set_part_nameTB(u" ");
      } else {
        reset_bev();
        set_part_nameTB(name.c_str());
      }
      gui_message(u"  ");
      set_disp_changed(1);
    }
  } else {
    // Open contours stay drawn highlighted while the message is read.
    say(error > 0 ? error : MERGE_NO_CONTOUR);
  }
  // Reached after a failed merge or write as well, though not after the early refusals.
  if (ord_is_order() && ask == 1) n_getctm(get_KUTTGS(), get_MARTGS(), get_KTXTGS());
  return result;
}
