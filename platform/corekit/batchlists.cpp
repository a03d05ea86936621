// The batch lists: candidates, selection, groups, the pane rows, and the
// settings files with the selection they carry.
#include "batchlists.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "basekit.h"
#include "corekit.h"
#include "corekit_internal.h"
#include "plates.h"
#include "prefkit.h"
#include "viewkit.h"

namespace {

// One material and thickness of the selection, as ao_verify builds it. parts and plates hold
// indices into right_parts and right_plates, not copies, so they hold good only until one of those
// lists changes. A plate index may stand in several groups, a part index in just one.
struct Group {
  std::u16string material;
  float thickness = 0;
  std::vector<int> parts, plates;
};

// The state that the calls hand on to one another: read_AUTORD fills the staged lists, fill_arrs
// moves them into the right lists, ao_verify derives the groups from these, and save_AUTORD writes
// them out.
struct Lists {
  std::vector<BatchEntry> left_parts, right_parts, right_plates, left_plates;
  std::vector<BatchEntry> staged_parts, staged_plates;  // read, waiting for fill_arrs
  // Stale as soon as an index of the selection moves, so the functions below that add, replace or
  // remove selection entries clear it, and fill_arrs builds it anew.
  std::vector<Group> groups;
  int list_type = 0;
  int mode = 2;
  int plate_kind = 0;  // the library kind lst_plates listed last
  ao::PartSource source = nullptr;
};

// The static is built on the first call, so a module may register its part source during its own
// start-up without depending on the order in which static objects are made.
Lists& L() {
  static Lists l;
  return l;
}

bool same_text(std::u16string_view a, std::u16string_view b) { return bk::upper(a) == bk::upper(b); }

// Tells whether s can be one line of a settings file. A control character, above all a line break,
// would shift every value read after it, so it is refused; max counts UTF-16 units.
bool plain_line(std::u16string_view s, size_t max) {
  if (s.size() > max) return false;
  for (char16_t c : s)
    if (c < 32 || c == 127) return false;
  return true;
}

// A plate's material that fits every group: empty, "*", or the text of message 49. That text is
// compared exactly, case included, and only when the message exists and is not empty.
bool any_material(std::u16string_view m) {
  const wchar16* none = GetVexoMessage(49);
  return m.empty() || m == u"*" || (none && *none && m == none);
}
// 0 and below as well as 9999 and above stand for no fixed thickness, so such a plate passes for 3
// mm and 20 mm parts alike.
bool any_thickness(float t) { return t <= 0 || t >= 9999; }

int call_service(int id, int v) { return utl_call_cb_int(id, v); }

std::u16string size_text(float w, float h) {
  const bool mm = get_UserMilim() != 0;
  const double f = mm ? 1.0 : double(PK_INCH_PER_MM);
  // Whole millimetres or tenths of an inch, so 254 mm reads 254 or 10.0. The small addition lifts
  // a product that came out just under a rounding tie, so that it rounds up.
  return mm ? bk::format("%.0f x %.0f", double(w), double(h))
            : bk::format("%.1f x %.1f", w * f + 0.00001, h * f + 0.00001);
}

// ------------------------------------------------------------ file lines

void write_entry(BkFile* f, const BatchEntry& e) {
  // Four text lines, then one line of numbers. The order is the file format: read_entry takes the
  // values by position, so a change here needs the same change there.
  FileWriteFormat(f, "%s\r\n%s\r\n%s\r\n%s\r\n", bk::line8(e.name).c_str(), bk::line8(e.model).c_str(),
                  bk::line8(e.material).c_str(), bk::line8(e.config).c_str());
  // Nine significant digits are enough to bring any float back unchanged, so saving and reading a
  // list again does not shift sizes or matrices.
  FileWriteFormat(f, "%.9g %d %d %d %d %.9g %.9g %d %.9g %.9g %.9g %.9g %d\r\n", e.thickness, e.library,
                  e.quantity, e.priority, e.index, e.width, e.height, e.model_quantity, e.matrix[0], e.matrix[1],
                  e.matrix[2], e.matrix[3], e.nested);
}

// Refuses NaN, infinity and magnitudes above 1e7 in numbers taken from a file, before they reach
// size texts or comparisons.
bool finite_all(std::initializer_list<float> v) {
  for (float x : v)
    if (!std::isfinite(x) || std::fabs(x) > 1e7f) return false;
  return true;
}

// Reads what write_entry wrote. On failure e may be half filled, so the caller has to drop it.
bool read_entry(BkFile* f, BatchEntry& e) {
  std::u16string line;
  if (!bk::get_line(f, e.name) || !bk::get_line(f, e.model) || !bk::get_line(f, e.material) ||
      !bk::get_line(f, e.config) || !bk::get_line(f, line))
    return false;
  for (const auto* s : {&e.name, &e.model, &e.material, &e.config})
    if (!plain_line(*s, 64)) return false;
  if (e.name.empty()) return false;
  // The copies nested came later: a line without them reads 0.
  e.nested = 0;
  const int n = bk_sscanf(line.c_str(), "%f %d %d %d %d %f %f %d %f %f %f %f %d", &e.thickness, &e.library,
                          &e.quantity, &e.priority, &e.index, &e.width, &e.height, &e.model_quantity, &e.matrix[0],
                          &e.matrix[1], &e.matrix[2], &e.matrix[3], &e.nested);
  // 13 values is the present form and 12 the older one without the copies nested. Fewer mean a cut
  // or damaged line.
  if (n != 12 && n != 13) return false;
  if (!finite_all({e.thickness, e.width, e.height, e.matrix[0], e.matrix[1], e.matrix[2], e.matrix[3]})) return false;
  // An index of -1 is allowed because it marks a plate defined by size; library must be 0 or 1,
  // and the counts must lie between 0 and a million.
  if (e.library < 0 || e.library > 1 || e.quantity < 0 || e.quantity > 1000000 || e.priority < 0 ||
      e.priority > 255 || e.index < -1 || e.index > 10000000 || e.model_quantity < 0 || e.model_quantity > 1000000 ||
      e.nested < 0 || e.nested > 1000000)
    return false;
  return true;
}

// Reads a heading such as "PARTS 3" and then that many entries. The character after the word must
// be a blank, so "PARTSX 3" fails, and the count is checked against AO_MAX_ENTRIES before an entry
// is read. out may be left partly filled on failure.
bool read_entries(BkFile* f, const char16_t* head, std::vector<BatchEntry>& out) {
  std::u16string line;
  const size_t n0 = std::char_traits<char16_t>::length(head);
  int n = -1;
  if (!bk::get_line(f, line) || line.compare(0, n0, head) != 0 || line.size() <= n0 || line[n0] != u' ' ||
      bk_sscanf(line.c_str() + n0 + 1, "%d", &n) != 1 || n < 0 || n > AO_MAX_ENTRIES)
    return false;
  out.clear();
  for (int i = 0; i < n; ++i) {
    BatchEntry e;
    if (!read_entry(f, e)) return false;
    out.push_back(std::move(e));
  }
  return true;
}

// Only the two right lists may be edited through the selection calls. Any other kind gives null,
// which the callers turn into their refusal value.
std::vector<BatchEntry>* selection(int list) {
  return list == AO_RIGHT_PARTS ? &L().right_parts : list == AO_RIGHT_PLATES ? &L().right_plates : nullptr;
}

// The looser identity used to keep duplicates out; quantity, material and thickness do not count.
// For plates, "A" defined by size and "A" from the library are different entries, and so are "A"
// among the plates and "A" among the remnants.
bool same_entry(const BatchEntry& a, const BatchEntry& b, bool plates) {
  if (!same_text(a.name, b.name)) return false;
  if (plates) return a.index < 0 ? b.index < 0 : (b.index >= 0 && a.library == b.library);
  return same_text(a.model, b.model) && same_text(a.config, b.config);
}

}  // namespace

// Exact comparison of every field, case included, unlike same_entry, which only asks whether two
// entries mean the same item.
bool BatchEntry::operator==(const BatchEntry& o) const {
  return name == o.name && model == o.model && material == o.material && config == o.config &&
         thickness == o.thickness && library == o.library && quantity == o.quantity && priority == o.priority &&
         index == o.index && width == o.width && height == o.height && model_quantity == o.model_quantity &&
         std::equal(matrix, matrix + 4, o.matrix) && nested == o.nested;
}

// The name becomes part of a file name, so no dot, slash or accented letter passes. "Steel 3-mm"
// is accepted; "3.5mm" fails for its dot and " Steel" for its leading blank.
int ao_list_name_ok(const wchar16* name) {
  if (!name || !*name) return 0;
  const std::u16string n = name;
  if (n.size() > 64 || n.find_first_not_of(u' ') == std::u16string::npos || n.front() == u' ') return 0;
  for (char16_t c : n) {
    const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ' ||
                    c == u'-' || c == u'_';
    if (!ok) return 0;
  }
  return 1;
}

std::u16string ao_state_path(std::u16string_view list) {
  const std::u16string n(list);
  if (!ao_list_name_ok(n.c_str())) return {};
  return bk::global_name(u"Autord_" + n + u".vxo", VXF_ORDERS);
}

std::u16string ao_general_path() { return bk::global_name(u"AUTORD.VXO", VXF_ORDERS); }

namespace ao {

// Parses into locals and hands them over only after the closing line was found, so a file refused
// halfway leaves the caller's settings and lists untouched.
int read_file(std::u16string_view path, AutordSettings& out, std::vector<BatchEntry>& parts,
              std::vector<BatchEntry>& plates) {
  BkFile* f = FileOpenText(std::u16string(path).c_str(), 0);
  if (!f) return -1;
  bk::FileCloser closer{f};
  std::u16string line;
  int version = 0;
  // The heading with its tab is 13 characters long, so the version number starts at offset 13. A
  // version above AUTORD_FILE_VERSION is refused, as its lines could mean something else.
  if (!bk::get_line(f, line) || line.rfind(u"VEXO5 AUTORD\t", 0) != 0 ||
      bk_sscanf(line.c_str() + 13, "%d", &version) != 1 || version < 1 || version > AUTORD_FILE_VERSION)
    return 1;
  AutordSettings s;
  for (auto* t : {&s.list, &s.base, &s.post, &s.machine, &s.material, &s.thickness_text})
    if (!bk::get_line(f, *t) || !plain_line(*t, 64)) return 1;
  if (!s.list.empty() && !ao_list_name_ok(s.list.c_str())) return 1;
  if (!bk::get_line(f, line)) return 1;
  // All 19 values must be there, in the order write_file prints them; a missing one would move the
  // rest into the wrong fields.
  if (bk_sscanf(line.c_str(), "%d %f %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", &s.post_number,
                &s.thickness, &s.list_mode, &s.words[0], &s.words[1], &s.show, &s.run_mode, &s.remnants,
                &s.printouts, &s.view, &s.run_or_single, &s.heads[0], &s.heads[1], &s.heads[2], &s.heads[3],
                &s.report, &s.parts, &s.plates, &s.verify) != 19)
    return 1;
  if (!std::isfinite(s.thickness) || s.post_number < 0 || s.post_number > 100000) return 1;
  std::vector<BatchEntry> p, q;
  if (!read_entries(f, u"PARTS", p) || !read_entries(f, u"PLATES", q)) return 1;
  // The end line shows that the file is complete. Without this check a file cut off right after
  // its last plate would pass.
  if (!bk::get_line(f, line) || line != u"END") return 1;
  // A list mode stored as 257 is the plate list; every other value but 1
  // the part list.
  s.list_mode = s.list_mode == 1 || s.list_mode == 257 ? 1 : 2;
  // The counts come from the entries really read, not from the numbers stored in the settings
  // line.
  s.parts = int(p.size());
  s.plates = int(q.size());
  out = std::move(s);
  parts = std::move(p);
  plates = std::move(q);
  return 0;
}

// Writes the form that read_file expects. The entry counts are taken from the vectors passed in,
// not from s.parts and s.plates, so they match the entries that follow.
bool write_file(std::u16string_view path, const AutordSettings& s, const std::vector<BatchEntry>& parts,
                const std::vector<BatchEntry>& plates) {
  return bk::write_whole_file(path, bk_get_plain_files(), [&](BkFile* f) {
    FileWriteFormat(f, "VEXO5 AUTORD\t%d\r\n", AUTORD_FILE_VERSION);
    // Cut to 64 units because read_file refuses the whole file when one of these lines is longer.
    for (const auto* t : {&s.list, &s.base, &s.post, &s.machine, &s.material, &s.thickness_text})
      FileWriteFormat(f, "%s\r\n", bk::line8(t->substr(0, 64)).c_str());
    FileWriteFormat(f, "%d %.9g %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d\r\n", s.post_number, s.thickness,
                    s.list_mode, s.words[0], s.words[1], s.show, s.run_mode, s.remnants, s.printouts, s.view,
                    s.run_or_single, s.heads[0], s.heads[1], s.heads[2], s.heads[3], s.report, int(parts.size()),
                    int(plates.size()), s.verify);
    FileWriteFormat(f, "PARTS %d\r\n", int(parts.size()));
    for (const auto& e : parts) write_entry(f, e);
    FileWriteFormat(f, "PLATES %d\r\n", int(plates.size()));
    for (const auto& e : plates) write_entry(f, e);
    FileWriteFormat(f, "END\r\n");
  });
}

// The pointer goes to the live list. A caller that changes a right list through it bypasses the
// clearing of the groups and must run ao_verify again.
std::vector<BatchEntry>* list(int kind) {
  switch (kind) {
    case AO_LEFT_PARTS: return &L().left_parts;
    case AO_RIGHT_PARTS: return &L().right_parts;
    case AO_RIGHT_PLATES: return &L().right_plates;
    case AO_LEFT_PLATES: return &L().left_plates;
    default: return nullptr;
  }
}

// Builds the texts afresh from the list on each call; row i belongs to entry i, so a row number
// can serve as an entry index until the list changes.
std::vector<std::vector<std::u16string>> pane_rows(int request) {
  std::vector<std::vector<std::u16string>> rows;
  const std::vector<BatchEntry>* l = list(request == 4 ? AO_LEFT_PLATES : request);
  if (!l) return rows;
  for (const BatchEntry& e : *l) {
    switch (request) {
      case AO_LEFT_PARTS:
        rows.push_back({e.name, e.material, krn::thickness_text(e.thickness), bk::format("%d", e.model_quantity),
                        e.model});
        break;
      case AO_RIGHT_PARTS:
        rows.push_back({e.name, bk::format("%d", e.quantity), bk::format("%d", e.nested), e.model, e.config});
        break;
      case AO_RIGHT_PLATES:
        rows.push_back({e.name, size_text(e.width, e.height), bk::format("%d", e.quantity), e.material, e.model});
        break;
      // Only left plates get here, since every other unknown request already left with no rows
      // when its list was null.
      default:
        rows.push_back({e.name, size_text(e.width, e.height), bk::format("%6d", e.model_quantity), e.material,
                        krn::thickness_text(e.thickness)});
        break;
    }
  }
  return rows;
}

void set_part_source(PartSource f) { L().source = f; }

}  // namespace ao

extern "C" {

// Answers the first match. Model and configuration narrow the search for parts only; for the plate
// kinds they are ignored even when given.
int find_ao_item(int kind, const wchar16* name, const wchar16* model, const wchar16* config) {
  const std::vector<BatchEntry>* l = ao::list(kind);
  if (!l || !name) return -1;
  const bool parts = kind == AO_LEFT_PARTS || kind == AO_RIGHT_PARTS;
  for (size_t i = 0; i < l->size(); ++i) {
    const BatchEntry& e = (*l)[i];
    if (!same_text(e.name, name)) continue;
    if (parts && model && *model && !same_text(e.model, model)) continue;
    if (parts && config && *config && !same_text(e.config, config)) continue;
    return int(i);
  }
  return -1;
}

// An unknown kind is stored as 0, which makes get_listitem answer null until a valid kind is set.
void set_ao_list_type(int kind) { L().list_type = ao::list(kind) ? kind : 0; }
int get_ao_list_type(void) { return L().list_type; }

// The pointer leads into the vector itself, so it must not be kept across a call that adds,
// removes or refills entries of that list.
const BatchEntry* get_listitem(int i) {
  const std::vector<BatchEntry>* l = ao::list(L().list_type);
  return l && i >= 0 && i < int(l->size()) ? &(*l)[size_t(i)] : nullptr;
}

// The name and the list size are held to the limits that read_entry and read_entries apply, so
// that they do not make a saved file unreadable. With two entries present, a third one answers 3,
// its index plus 1.
int add_ao_info(const BatchEntry* entry, int list) {
  std::vector<BatchEntry>* l = selection(list);
  if (!l || !entry || entry->name.empty() || !plain_line(entry->name, 64) || int(l->size()) >= AO_MAX_ENTRIES)
    return 0;
  if (check_in_rlist(entry, list)) return 0;
  l->push_back(*entry);
  L().groups.clear();
  return int(l->size());
}

void new_clear_ao_item(BatchEntry* entry) {
  if (entry) *entry = BatchEntry{};
}

int check_in_rlist(const BatchEntry* entry, int list) {
  const std::vector<BatchEntry>* l = selection(list);
  if (!l || !entry) return 0;
  for (const BatchEntry& e : *l)
    if (same_entry(e, *entry, list == AO_RIGHT_PLATES)) return 1;
  return 0;
}

// The entries behind i move down by one, so indices the caller still holds above i are off by one
// afterwards.
int del_ao_itm(int i, int list) {
  std::vector<BatchEntry>* l = selection(list);
  if (!l || i < 0 || i >= int(l->size())) return 0;
  l->erase(l->begin() + i);
  L().groups.clear();
  return 1;
}

int del_ao_itms(int list) {
  std::vector<BatchEntry>* l = selection(list);
  if (!l) return 0;
  l->clear();
  L().groups.clear();
  return 1;
}

// Deletes the group's parts and those plates that no other group uses. Afterwards there are no
// groups, so ao_verify must run before another group can be removed by number.
int del_ao_group(int g) {
  if (g < 0 || g >= int(L().groups.size())) return 0;
  // A copy, because the first del_ao_itm below clears the groups and would take the index lists
  // away in the middle of the loop.
  Group grp = L().groups[size_t(g)];
  // A plate that serves other groups too stays.
  std::vector<int> own;
  for (int p : grp.plates) {
    int uses = 0;
    // The count includes group g itself, so 1 means that no other group needs the plate. It has to
    // be settled before the first deletion, while the groups still exist.
    for (const Group& o : L().groups)
      if (std::find(o.plates.begin(), o.plates.end(), p) != o.plates.end()) ++uses;
    if (uses == 1) own.push_back(p);
  }
  // Indices from the back so that the earlier ones stay valid.
  std::sort(grp.parts.rbegin(), grp.parts.rend());
  for (int i : grp.parts) del_ao_itm(i, AO_RIGHT_PARTS);
  std::sort(own.rbegin(), own.rend());
  for (int i : own) del_ao_itm(i, AO_RIGHT_PLATES);
  L().groups.clear();
  return 1;
}

int get_ao_left_num(void) {
  return int((L().mode == 1 ? L().left_plates : L().left_parts).size());
}

int get_ao_right_num(int* parts, int* plates) {
  if (parts) *parts = int(L().right_parts.size());
  if (plates) *plates = int(L().right_plates.size());
  return int(L().right_parts.size() + L().right_plates.size());
}

int get_part_ao(int list, int i, BatchEntry* out) {
  const std::vector<BatchEntry>* l = selection(list);
  if (!l || !out || i < 0 || i >= int(l->size())) return 0;
  *out = (*l)[size_t(i)];
  return 1;
}

int set_part_ao(int list, int i, const BatchEntry* entry) {
  std::vector<BatchEntry>* l = selection(list);
  if (!l || !entry || i < 0 || i >= int(l->size()) || entry->name.empty() || !plain_line(entry->name, 64)) return 0;
  (*l)[size_t(i)] = *entry;
  L().groups.clear();
  return 1;
}

// Length is stored as the entry's height and the model stays empty, both unlike a library entry's
// usual text. A missing material becomes "*", which lets the plate join groups of any material.
int add_def_plate(const wchar16* name, const wchar16* material, float thickness, int quantity, float width,
                  float length) {
  // The name goes into the list and its files: it is checked like every
  // plate name of the library.
  if (!name || !ao_list_name_ok(name) || quantity < 1 || !(width >= 0.01f) || !(length >= 0.01f) ||
      !std::isfinite(width) || !std::isfinite(length) || !std::isfinite(thickness))
    return 0;
  BatchEntry e;
  e.name = name;
  e.material = material && *material ? material : u"*";
  if (!plain_line(e.material, 64)) return 0;
  e.thickness = thickness;
  e.quantity = quantity;
  e.width = width;
  e.height = length;
  // The negative index is what marks the plate as defined by size; same_entry relies on it.
  e.index = -1;
  e.library = 0;
  return add_ao_info(&e, AO_RIGHT_PLATES);
}

// Copies the filtered library plates into entries, so the pane does not read the library again. A
// failed load returns before anything changes, and the earlier list and its kind remain.
int lst_plates(int kind) {
  if (kind != 0 && kind != 1) return -1;
  // The library is loaded only when none is in memory or the other kind is.
  if (!plt_is_plate() || inq_plt_kodlib() != kind) {
    int err = 0;
    repltrem(APP_AUTORD, kind, &err);
    if (err) return -1;
  }
  L().plate_kind = kind;
  L().left_plates.clear();
  int* nums = nullptr;
  const int n = getFilterPlates(kind, &nums);
  for (int i = 0; i < n; ++i) {
    const int p = nums[i];
    BatchEntry e;
    wchar16 t[65] = {0};
    inq_plat_name(p, t, 65);
    e.name = t;
    inq_plat_material(p, t, 65);
    e.material = t;
    e.thickness = inq_plat_thickness(p);
    e.library = kind;
    e.index = p;
    e.width = inq_plat_xsize(p);
    e.height = inq_plat_ysize(p);
    e.model_quantity = inq_plat_quantity(p);
    e.model = kind == 1 ? u"REMNANT" : u"PLATE";
    L().left_plates.push_back(std::move(e));
  }
  // The array of plate numbers belongs to this function once getFilterPlates has filled it.
  utl_free(nums);
  return n;
}

int get_nlists(void) { return int(L().groups.size()); }

// Parts open the groups, in the order in which each material and thickness first appears; plates
// are then added to every group they fit. A plate that fits none is in no group, and a selection
// of plates alone gives 0 groups.
int ao_verify(void) {
  std::vector<Group>& g = L().groups;
  g.clear();
  const auto& parts = L().right_parts;
  const auto& plates = L().right_plates;
  for (size_t i = 0; i < parts.size(); ++i) {
    const BatchEntry& e = parts[i];
    auto it = std::find_if(g.begin(), g.end(), [&](const Group& x) {
      // The comparison is with the thickness of the part that opened the group. After 3.000, a
      // part of 3.0008 joins, but 3.0016 opens a new group although it is close to the second one.
      return same_text(x.material, e.material) && std::fabs(x.thickness - e.thickness) < 0.001f;
    });
    if (it == g.end()) {
      g.push_back(Group{e.material, e.thickness, {}, {}});
      // push_back may move the vector's storage, so the iterator is taken anew.
      it = g.end() - 1;
    }
    it->parts.push_back(int(i));
  }
  for (Group& x : g)
    for (size_t j = 0; j < plates.size(); ++j) {
      const BatchEntry& p = plates[j];
      const bool mat = any_material(p.material) || same_text(p.material, x.material);
      const bool th = any_thickness(p.thickness) || std::fabs(p.thickness - x.thickness) < 0.001f;
      if (mat && th) x.plates.push_back(int(j));
    }
  return int(g.size());
}

// The mode is set first, and the list is refilled before service 106 is called, so that the pane
// shows the new entries. A pane other than 12 or 13 changes only the mode.
void FillAOLists(int pane, int mode) {
  if (mode == 1 || mode == 2) setAUTOMode(mode);
  if (pane == 12) {
    L().left_parts.clear();
    if (L().source) L().source(L().left_parts);
    call_service(106, 12);
  } else if (pane == 13) {
    lst_plates(L().plate_kind);
    call_service(106, 13);
  }
}

void FillSelected(void) { call_service(106, 11); }

int FillAOCutCombo(void) {
  std::vector<std::u16string> names;
  const wchar16* dir = get_global_path(VXF_ORDERS);
  std::error_code ec;
  if (dir && *dir)
    for (std::filesystem::directory_iterator it(std::filesystem::path(bk::path8(dir)), ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::u16string n = bk::from_utf8(it->path().filename().string());
      // 11 is the prefix of 7 plus the ending of 4, so at least one character of list name must
      // remain: "Autord_Steel.vxo" has 16 characters and gives the 5 of "Steel".
      if (n.size() <= 11 || n.compare(0, 7, u"Autord_") != 0 || n.compare(n.size() - 4, 4, u".vxo") != 0) continue;
      const std::u16string list = n.substr(7, n.size() - 11);
      if (ao_list_name_ok(list.c_str())) names.push_back(list);
    }
  std::sort(names.begin(), names.end());
  wchar16 cur[80] = {0};
  // The choice is fetched before the combo is emptied and put back after it is filled, so a
  // refresh does not lose it.
  gui_bar_ex_get_combo_sel(cur, 36);
  gui_bar_ex_clear_combo(36);
  for (const auto& n : names) gui_bar_ex_add_combo_string(36, n.c_str());
  if (*cur) gui_bar_ex_set_combo_sel(cur, 36);
  return int(names.size());
}

void setAUTOMode(int mode) { L().mode = mode == 1 ? 1 : 2; }
int getAUTOMode(void) { return L().mode; }

// The staged lists, the list mode, the library kind and the part source are kept, so a selection
// already read can still be taken over by fill_arrs.
void clear_ao_lists(void) {
  L().left_parts.clear();
  L().left_plates.clear();
  L().right_parts.clear();
  L().right_plates.clear();
  L().groups.clear();
  L().list_type = 0;
}

// Only stages the selection: the right lists stay as they are until fill_arrs is called. A second
// successful read replaces what the first one staged.
int read_AUTORD(const wchar16* file, AutordSettings* s) {
  if (!file || !s) return -1;
  const std::u16string n = file;
  if (n.empty() || n.find_first_of(u"/\\") != std::u16string::npos || n.find(u"..") != std::u16string::npos) return 1;
  AutordSettings read;
  std::vector<BatchEntry> parts, plates;
  const int r = ao::read_file(bk::global_name(n, VXF_ORDERS), read, parts, plates);
  if (r != 0) return r;
  read.file = n;
  *s = std::move(read);
  L().staged_parts = std::move(parts);
  L().staged_plates = std::move(plates);
  return 0;
}

// Writes the named list's state file first and the general file after it, and stops at the first
// that fails. The list name and counts in s are set before writing, s->file only when all files
// were written.
int save_AUTORD(const wchar16* list, AutordSettings* s) {
  if (!s) return -2;
  const std::u16string name = list ? list : u"";
  if (!name.empty() && !ao_list_name_ok(name.c_str())) return -1;
  s->list = name;
  s->parts = int(L().right_parts.size());
  s->plates = int(L().right_plates.size());
  std::vector<std::u16string> paths;
  if (!name.empty()) paths.push_back(ao_state_path(name));
  paths.push_back(ao_general_path());
  for (const auto& p : paths)
    if (!ao::write_file(p, *s, L().right_parts, L().right_plates)) {
      std::u16string t = GetVexoMessage(9645);
      if (t.empty()) t = u"The file cannot be written:";
      bk::ui_host().message(1, t + u" " + p);
      return -2;
    }
  s->file = name.empty() ? u"AUTORD.VXO" : u"Autord_" + name + u".vxo";
  return 0;
}

// Uses up the staged lists: a second call without a new read_AUTORD in between leaves the
// selection empty. A list mode other than 1 or 2 keeps the present one.
int fill_arrs(int, int list_mode) {
  L().right_parts = std::move(L().staged_parts);
  L().right_plates = std::move(L().staged_plates);
  L().staged_parts.clear();
  L().staged_plates.clear();
  if (list_mode == 1 || list_mode == 2) setAUTOMode(list_mode);
  ao_verify();
  return int(L().right_parts.size() + L().right_plates.size());
}

void fre_arrs(void) {
  L().right_parts.clear();
  L().right_plates.clear();
  L().groups.clear();
}

int droremnew(const float* xy, int npairs, int show) {
  if (!xy || npairs < 2) return 0;
  std::vector<RealPoint> pts;
  float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  for (int i = 0; i < npairs; ++i) {
    const float x = xy[2 * i], y = xy[2 * i + 1];
    if (!std::isfinite(x) || !std::isfinite(y)) return 0;
    pts.push_back(RealPoint{x, y});
    box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
  }
  // Closes the outline by repeating its first point, unless the last one already equals it
  // exactly.
  if (!(pts.front().x == pts.back().x && pts.front().y == pts.back().y)) pts.push_back(pts.front());
  if (show == 1) cg_align(box, 0.05f);
  // The current colour is shared drawing state, so it is put back for whatever is drawn next.
  const int old = inq_color_indx();
  set_color_ind(1);
  cg_polygon_P(pts.data(), int(pts.size()), 0);
  set_color_ind(old);
  return 1;
}

// Maps each pair to the preview with y reversed: with yoff 100 and scale 0.5, y = 40 lands at 80.
// The drawn line needs at least two points left after filtering.
int DisplayPltRem(void* dc, const float* xy, int npairs, float xoff, float yoff, float scale) {
  if (!dc || !xy || npairs < 2) return 0;
  std::vector<float> px;
  for (int i = 0; i < npairs; ++i) {
    // An x above 1e20 is not treated as a coordinate; the pair is dropped, like one that is not
    // finite.
    if (!std::isfinite(xy[2 * i]) || !std::isfinite(xy[2 * i + 1]) || xy[2 * i] > 1e20f) continue;
    px.push_back(xoff + scale * xy[2 * i]);
    px.push_back(yoff - scale * xy[2 * i + 1]);
  }
  return px.size() >= 4 ? krn_preview_polyline(dc, px.data(), int(px.size() / 2), 1) : 0;
}

// The machine goes into the part values' record; "GEN4" stays the plate
// format name the order published.
void GetAutordMachine(int, int, const wchar16* text) { krn::set_info_machine(text); }

namespace {
KrnSelConfigDialog g_sel_config = nullptr;
}
void krn_set_sel_config_dialog(KrnSelConfigDialog dialog) { g_sel_config = dialog; }
// Without a registered dialog the answer is 0, the same as when no configuration was chosen.
int GetSelConfigDlg(void) { return g_sel_config ? g_sel_config() : 0; }

void n_down(const wchar16* material, const wchar16* model, float thickness, float width, float height) {
  const bool mm = get_UserMilim() != 0;
  const double f = mm ? 1.0 : double(PK_INCH_PER_MM);
  std::u16string t = material && *material ? material : u"*";
  if (model && *model) t += u"   " + std::u16string(model);
  t += u"   " + krn::thickness_text(thickness);
  t += mm ? bk::format("   %.0f x %.0f", width * f, height * f) : bk::format("   %.1f x %.1f", width * f, height * f);
  gui_sys_message(t.c_str());
}

}  // extern "C"

// Hands out copies, so the caller may delete entries while walking them, though the indices
// themselves still shift with each deletion.
int getVerifyInds(int g, std::vector<int>* plates, std::vector<int>* parts) {
  const std::vector<Group>& gr = L().groups;
  if (g < 0 || g >= int(gr.size())) return -1;
  if (plates) *plates = gr[size_t(g)].plates;
  if (parts) *parts = gr[size_t(g)].parts;
  return int(gr.size());
}

// No copies are made: the pointers show the live selection, including later changes, and the
// caller must not free them.
void get_arrs(const std::vector<BatchEntry>** parts, const std::vector<BatchEntry>** plates) {
  if (parts) *parts = &L().right_parts;
  if (plates) *plates = &L().right_plates;
}
