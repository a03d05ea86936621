// The user settings store and its file.
#include "prefkit.h"
#include "prefkit_internal.h"
#include "settingsmap.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// n_wruser writes this number as the first line of the file. n_reuser asks just for a number above
// zero there and does not compare it, so a changed value neither rejects existing files nor
// selects another way of parsing them.
const long kFileVersion = 20070101;

// One machine with its own four lead descriptors. d has the order of Store::leads: outer, inner,
// small holes, extra. The file, get_UserMachine and put_UserMachine rely on that order.
struct Machine {
  std::u16string name;
  CUTSETDSC d[4];
};

// All settings in memory, lengths in millimetres. The getters and setters reach the one instance
// through ensure(), which loads the file on first use. n_reuser fills a copy and assigns it back
// when the whole file parsed, and n_wruser writes the fields out again. A new field needs a
// default in set_defaults, a line in n_wruser and a branch in n_reuser.
struct Store {
  bool loaded = false;
  int ints[PK_INT_COUNT] = {};
  float reals[PK_REAL_COUNT] = {};
  // -1 means no choice has been stored yet, 0 inches, 1 millimetres. The unit conversions test for
  // 0, so -1 behaves as millimetres.
  int milim = -1;
  int date_format = 0;
  CUTSETDSC leads[4] = {};
  int intern_kkw = 0;
  std::vector<Machine> machines;
  // Tells a missing machine list from an empty one: get_UserMachu returns -1 for the first and 0
  // for the second, and n_wruser writes a MACHINES line just when this is set.
  bool has_machine_list = false;
  // The user's materials (names) and thicknesses (millimetres).
  std::vector<std::u16string> materials;
  std::vector<float> thicks;
  // Small-hole radii (millimetres), the three print titles and the projects.
  std::vector<float> radii;
  std::u16string titles[3];
  std::vector<std::u16string> projects;
  // Lead database: [lead-in, lead-out] x [built-in, user] x entries.
  struct LeadEntry {
    // How many of the values in v are in use, 0 to 4. An entry with count 0 is left out of the
    // file.
    int count = 0;
    float v[4] = {0, 0, 0, 0};
  };
  LeadEntry leaddb[2][2][PK_LEAD_ENTRIES];
  std::vector<VexoAttribute> part_attrs;
  std::vector<VexoAttribute> order_attrs;
};

// A function-local static is constructed on the first call, so the store exists even when another
// static initialiser asks for a setting. This access does not load the file; ensure() does.
Store& S() {
  static Store s;
  return s;
}

CUTSETDSC default_lead(int kin, float in0, float in1, int kout, float out0, float out1) {
  CUTSETDSC d{};
  d.kin = kin;
  d.pin[0] = in0;
  d.pin[1] = in1;
  d.kout = kout;
  d.pout[0] = out0;
  d.pout[1] = out1;
  d.kkw = 0;
  return d;
}

// Resets every setting but leaves the loaded flag alone. n_reuser runs it before parsing, so
// whatever the file does not mention keeps the value given here, and lists from an earlier load do
// not linger.
void set_defaults(Store& s) {
  for (int i = 0; i < PK_INT_COUNT; ++i) s.ints[i] = pk::default_int(i);
  for (int i = 0; i < PK_REAL_COUNT; ++i) s.reals[i] = pk::default_real(i);
  s.milim = -1;
  s.date_format = 0;
  s.leads[0] = default_lead(4, 5.0f, 5.0f, 2, 0.0f, 2.0f);  // outer: arc lead-in, straight lead-out
  s.leads[1] = default_lead(4, 5.0f, 5.0f, 2, 0.0f, 2.0f);  // inner
  s.leads[2] = default_lead(2, 1001.5f, 0, 1, 0.0f, 0);     // small holes: relative to the radius
  s.leads[3] = default_lead(2, 5.0f, 0, 1, 0.0f, 0);        // extra
  s.intern_kkw = 0;
  s.machines.clear();
  s.has_machine_list = false;
  s.materials.clear();
  s.thicks.clear();
  s.radii.clear();
  for (auto& t : s.titles) t.clear();
  s.projects.clear();
  for (auto& side : s.leaddb)
    for (auto& kind : side)
      for (auto& e : kind) e = Store::LeadEntry{};
  // The order matters: setUserDateFormat addresses Due Date as element 1. Moving an entry in front
  // of it would put the date format on another attribute.
  s.part_attrs = {VexoAttribute(u"Model Assembly", u"*", 101, -1), VexoAttribute(u"Due Date", u"*", 100, 0),
                  VexoAttribute(u"Drawing Number", u"*", 102, -1), VexoAttribute(u"ID Number", u"*", 103, -1),
                  VexoAttribute(u"Created By", u"*", 104, -1),     VexoAttribute(u"Key Word", u"*", 105, -1)};
  s.order_attrs = {VexoAttribute(u"Project", u"*", 101, -1), VexoAttribute(u"ID Number", u"*", 102, -1),
                   VexoAttribute(u"Date", u"*", 100, 0), VexoAttribute(u"Key Word", u"*", 103, -1)};
}

Store& ensure() {
  Store& s = S();
  if (!s.loaded) {
    // Set before the load, so that a getter reached while the file is being read sees the defaults
    // instead of starting a second load without end.
    s.loaded = true;
    set_defaults(s);
    n_reuser(0);
  }
  return s;
}

// The settings file lives in the Attributes folder: the configuration dialog
// reads the settings again when that folder changes.
std::u16string settings_path() { return bk::global_name(u"USERSET.VXO", VXF_ATTRIBUTES); }
// Where earlier versions kept it.
std::u16string old_settings_path() { return bk::global_name(u"USERSET.VXO", VXF_USER); }

// A setting read from the file that its row of the index map does not take
// is replaced by the default; the replaced ones are named afterwards.
struct Replaced {
  std::u16string names;
  int count = 0;
  // Adds one refused value to the text of the warning. The label is the row's translated message
  // if it has one, otherwise the row's own meaning text, and stays empty for an index without a
  // row. An entry looks like "UserInt 12 (label): 7".
  void add(uint8_t store, int index, double value) {
    const pk::MapRow* r = pk::map_row(store, index);
    std::u16string label;
    if (r && r->described)
      if (const wchar16* t = GetVexoMessage(long(r->label)); t && *t) label = t;
    if (label.empty() && r) label = bk::from_utf8(r->meaning);
    // Twelve entries are named to keep the message short. count still goes up for the others, and
    // n_reuser uses it to report the total.
    if (count < 12) {
      if (!names.empty()) names += u"; ";
      names += bk::format("%s %d (", store == pk::kInt ? "UserInt" : "UserReal", index) + label +
               bk::format("): %g", value);
    }
    ++count;
  }
};

// A list name fits its line of the file and the callers' buffers: at most
// PK_NAME_LEN units, no control characters.
bool list_name_ok(std::u16string_view n) {
  // The limit counts UTF-16 units without the terminator, so callers' buffers need PK_NAME_LEN +
  // 1. A line break inside a name would shift the lines that follow it in the file, which is why
  // control characters are refused.
  if (n.size() > PK_NAME_LEN) return false;
  for (char16_t c : n)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// A thickness of the list: a real plate thickness in millimetres (9999 and
// above mean "any" elsewhere, so they are no entry).
bool thick_ok(float t) { return std::isfinite(t) && t > 0 && t < 9999; }

// A small-hole radius: above 0 and below 1000 mm.
bool radius_ok(float r) { return std::isfinite(r) && r > 0 && r < 1000; }

// A title or project: one line of at most PK_TITLE_LEN units without control
// characters.
bool line_text_ok(std::u16string_view n) {
  if (n.size() > PK_TITLE_LEN) return false;
  for (char16_t c : n)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// List counts read from the file are bounded before anything is read.
constexpr int kMaxListEntries = 10000;

// All ten numbers must be present. On a short line d may be partly overwritten, so callers must
// drop it when this returns false; n_reuser does so by discarding its working copy.
bool read_lead(const std::u16string& line, CUTSETDSC& d) {
  return bk_sscanf(line.c_str(), "%d %f %f %f %d %f %f %f %f %d", &d.kin, &d.pin[0], &d.pin[1], &d.pin[2], &d.kout,
                   &d.pout[0], &d.pout[1], &d.pout[2], &d.pout[3], &d.kkw) == 10;
}

// The ten numbers must stay in the order read_lead expects. Nine significant digits bring a float
// back unchanged. With an empty tag the line starts with a space, which the %d in read_lead skips.
void write_lead(BkFile* f, const char* tag, const CUTSETDSC& d) {
  FileWriteFormat(f, "%s %d %.9g %.9g %.9g %d %.9g %.9g %.9g %.9g %d\r\n", tag, d.kin, d.pin[0], d.pin[1], d.pin[2],
                  d.kout, d.pout[0], d.pout[1], d.pout[2], d.pout[3], d.kkw);
}

// Lock registry of this program: paths of the lock files it created.
std::vector<std::u16string>& my_locks() {
  static std::vector<std::u16string> v;
  return v;
}

// Computer name, a space and the process id, for example "HOST 4312". lock_is_stale takes this
// text apart again, so both must change together.
std::u16string lock_owner_text() {
  wchar16 host[128];
  get_computer_name(host, 128);
  return std::u16string(host) + bk::format(" %d", int(getpid()));
}

// A lock whose owner is this computer but whose process is gone is stale.
bool lock_is_stale(const std::u16string& owner) {
  wchar16 host[128];
  get_computer_name(host, 128);
  // The last space is the separator, so a computer name with spaces still works: "SHOP PC 4312"
  // gives "SHOP PC" and 4312.
  size_t sp = owner.rfind(u' ');
  if (sp == std::u16string::npos) return true;
  // A process id means nothing on another computer, so a lock from elsewhere counts as held.
  if (owner.substr(0, sp) != host) return false;
  int pid = 0;
  if (bk_sscanf(owner.c_str() + sp + 1, "%d", &pid) != 1 || pid <= 0) return true;
  // Signal 0 delivers nothing and just tests whether the process exists. ESRCH means it is gone;
  // any other error, such as a missing permission, leaves the lock in force.
  return kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

namespace pk {
// Kind 22 puts the lock in the orders folder, every other kind in the user folder. Two kinds other
// than 22 therefore share one lock for the same name, and delete_use must be given a kind that
// leads to the same folder as in use_check.
std::u16string lock_path(const wchar16* local_name, int kind) {
  std::u16string n = local_name ? local_name : u"";
  int folder = kind == 22 ? VXF_ORDERS : VXF_USER;
  return bk::global_name(n + u".LCK", folder);
}
}  // namespace pk

namespace {
// Checks the entry number but not side and user, which must be 0 or 1. Side 0 is lead-in and 1
// lead-out; user 0 is built-in and 1 the user's own.
Store::LeadEntry* lead_entry(int side, int user, int entry) {
  if (entry < 0 || entry >= PK_LEAD_ENTRIES) return nullptr;
  return &ensure().leaddb[side][user][entry];
}
int lead_count(int side, int user, int entry) {
  Store::LeadEntry* e = lead_entry(side, user, entry);
  return e ? e->count : 0;
}
float* lead_values(int side, int user, int entry) {
  Store::LeadEntry* e = lead_entry(side, user, entry);
  return e ? e->v : nullptr;
}
}  // namespace

extern "C" {

int get_UserInt(int index) {
  if (index < 0 || index >= PK_INT_COUNT) return 0;
  return ensure().ints[index];
}

void set_UserInt(int index, int value) {
  if (index < 0 || index >= PK_INT_COUNT) return;
  ensure().ints[index] = value;
  // Setting 55 also controls how files are written, so the file layer must hear of a change at
  // once. n_reuser does the same after a load.
  if (index == 55) bk_set_plain_files(value);
}

float get_UserReal(int index) {
  if (index < 0 || index >= PK_REAL_COUNT) return 0;
  return ensure().reals[index];
}

void set_UserReal(int index, float value) {
  if (index < 0 || index >= PK_REAL_COUNT) return;
  ensure().reals[index] = value;
}

int get_UserMilim(void) { return ensure().milim; }
// Any non-zero value becomes 1, so the "no choice yet" state -1 cannot be restored through this
// call.
void set_UserMilim(int milim) { ensure().milim = milim ? 1 : 0; }

// Marks the store as loaded so that the next getter keeps these defaults instead of reading the
// file over them. The file itself stays as it is until n_wruser runs.
void user_defaults(void) {
  Store& s = S();
  s.loaded = true;
  set_defaults(s);
  bk_set_plain_files(0);
}

// The fresh Store has loaded false, so the next getter reads the file again. Unsaved changes are
// lost, and pointers handed out into the lists become invalid.
void user_free(void) { S() = Store{}; }

// Loads the settings in three stages: defaults into the store, the file's lines into a copy, then
// the copy over the store if every structural check passed. Returns 1 when a file was read, and 0
// when there is none or it is damaged, in which case the defaults stay. Tags it does not know are
// skipped.
int n_reuser(int) {
  Store& s = S();
  if (!s.loaded) {
    s.loaded = true;
  }
  set_defaults(s);
  std::u16string path = settings_path();
  // The old location counts just while the new file is missing. n_wruser writes to the new one, so
  // after the first save the old file is no longer read.
  if (!file_exists(path.c_str(), -1) && file_exists(old_settings_path().c_str(), -1)) path = old_settings_path();
  BkFile* f = FileOpenText(path.c_str(), 0);
  if (!f) {
    bk_set_plain_files(0);
    return 0;
  }
  // Parsing goes into this copy, so damage found halfway through cannot leave the store with a mix
  // of file values and defaults.
  Store r = s;
  Replaced replaced;
  std::u16string line;
  long version = 0;
  bool ok = bk::get_line(f, line) && bk_sscanf(line.c_str(), "%ld", &version) == 1 && version > 0;
  while (ok && bk::get_line(f, line)) {
    // Skips blank lines between records. List entries and titles are read inside their own
    // branches, where a blank line counts as data.
    if (line.empty()) continue;
    std::string u = bk::to_utf8(line);
    int idx = 0, iv = 0;
    float fv = 0;
    char tag[16] = {0};
    if (std::sscanf(u.c_str(), "%15s", tag) != 1) continue;
    std::string t(tag);
    if (t == "I" && std::sscanf(u.c_str(), "I %d %d", &idx, &iv) == 2) {
      // An index outside the table is ignored without a report. One inside it whose value is
      // refused keeps the default that the copy started with and is named in the warning; neither
      // makes the file damaged.
      if (idx >= 0 && idx < PK_INT_COUNT) {
        if (pk::value_accepted(pk::kInt, idx, iv)) r.ints[idx] = iv;
        else replaced.add(pk::kInt, idx, iv);
      }
    } else if (t == "R" && std::sscanf(u.c_str(), "R %d %f", &idx, &fv) == 2) {
      if (idx >= 0 && idx < PK_REAL_COUNT) {
        if (pk::value_accepted(pk::kReal, idx, fv)) r.reals[idx] = fv;
        else replaced.add(pk::kReal, idx, fv);
      }
    } else if (t == "MILIM") {
      std::sscanf(u.c_str(), "MILIM %d", &r.milim);
    } else if (t == "DATEFMT") {
      std::sscanf(u.c_str(), "DATEFMT %d", &r.date_format);
    } else if (t == "KKW") {
      std::sscanf(u.c_str(), "KKW %d", &r.intern_kkw);
    } else if (t.size() == 5 && t.compare(0, 4, "LEAD") == 0 && t[4] >= '0' && t[4] <= '3') {
      // The values follow the tag; a line of the tag alone has none.
      size_t rest = u.find(t) + t.size();
      ok = read_lead(bk::from_utf8(u.substr(std::min(rest, u.size()))), r.leads[t[4] - '0']);
    } else if (t == "LEADDB") {
      int side = 0, user = 0, entry = 0, count = 0;
      float v[4] = {0, 0, 0, 0};
      // All eight fields are required and the indexes are checked before they address leaddb. One
      // bad line makes the whole file count as damaged.
      ok = std::sscanf(u.c_str(), "LEADDB %d %d %d %d %f %f %f %f", &side, &user, &entry, &count, &v[0], &v[1], &v[2],
                       &v[3]) == 8 &&
           side >= 0 && side <= 1 && user >= 0 && user <= 1 && entry >= 0 && entry < PK_LEAD_ENTRIES && count >= 0 &&
           count <= 4;
      if (ok) {
        auto& e = r.leaddb[side][user][entry];
        e.count = count;
        for (int k = 0; k < 4; ++k) e.v[k] = v[k];
      }
    } else if (t == "MATERIALS" || t == "THICKS") {
      int n = 0;
      ok = std::sscanf(u.c_str(), t == "MATERIALS" ? "MATERIALS %d" : "THICKS %d", &n) == 1 && n >= 0 &&
           n <= kMaxListEntries;
      if (t == "MATERIALS") r.materials.clear(); else r.thicks.clear();
      for (int k = 0; ok && k < n; ++k) {
        ok = bk::get_line(f, line);
        if (!ok) break;
        if (t == "MATERIALS") {
          ok = list_name_ok(line);
          if (ok) r.materials.push_back(line);
        } else {
          float v = 0;
          char extra = 0;
          // The extra %c catches trailing text: "12.5" converts one item and passes, while "12.5
          // mm" converts two and is refused.
          ok = std::sscanf(bk::to_utf8(line).c_str(), " %f %c", &v, &extra) == 1 && thick_ok(v);
          if (ok) r.thicks.push_back(v);
        }
      }
    } else if (t == "RADII" || t == "PROJECTS") {
      // Lines added after the first lists: older files have none and read
      // as empty lists.
      int n = 0;
      const bool radii = t == "RADII";
      ok = std::sscanf(u.c_str(), radii ? "RADII %d" : "PROJECTS %d", &n) == 1 && n >= 0 && n <= kMaxListEntries;
      if (radii) r.radii.clear(); else r.projects.clear();
      for (int k = 0; ok && k < n; ++k) {
        ok = bk::get_line(f, line);
        if (!ok) break;
        if (radii) {
          float v = 0;
          char extra = 0;
          ok = std::sscanf(bk::to_utf8(line).c_str(), " %f %c", &v, &extra) == 1 && radius_ok(v);
          if (ok) r.radii.push_back(v);
        } else {
          ok = line_text_ok(line);
          if (ok) r.projects.push_back(line);
        }
      }
    } else if (t == "TITLE") {
      // "TITLE i" and the title on the next line.
      int i = -1;
      // The title line is read here rather than by the main loop, so an empty title is kept and a
      // title that begins with a word such as "RADII" is not taken for a record.
      ok = std::sscanf(u.c_str(), "TITLE %d", &i) == 1 && i >= 0 && i < 3 && bk::get_line(f, line) &&
           line_text_ok(line);
      if (ok) r.titles[i] = line;
    } else if (t == "MACHINES") {
      int n = 0;
      ok = std::sscanf(u.c_str(), "MACHINES %d", &n) == 1 && n >= 0 && n <= 10000;
      // Set even for "MACHINES 0", so that an emptied list stays an empty list after a reload.
      r.has_machine_list = true;
      r.machines.clear();
      for (int k = 0; ok && k < n; ++k) {
        Machine m;
        ok = bk::get_line(f, m.name);
        // Each machine takes five lines: its name, then four descriptor lines without a tag. A
        // missing line ends the load as damaged, since the following records could no longer be
        // told apart.
        for (int j = 0; ok && j < 4; ++j) ok = bk::get_line(f, line) && read_lead(line, m.d[j]);
        if (ok) r.machines.push_back(m);
      }
    }
  }
  FileClose(f);
  if (!ok) {
    bk::ui_host().message(2, u"The settings file " + path +
                                 u" is damaged; the default settings are used and the file is left unchanged.");
    bk_set_plain_files(0);
    return 0;
  }
  r.loaded = true;
  s = r;
  bk_set_plain_files(s.ints[55]);
  if (replaced.count > 0) {
    std::u16string list = replaced.names;
    // With 15 refused values, twelve are named and the text ends in "; ... (15 in all)".
    if (replaced.count > 12) list += bk::format("; ... (%d in all)", replaced.count);
    bk::ui_host().message(1, pk::fill_message(113008, {path, list}));
  }
  return 1;
}

int n_wruser(int) {
  // Loading first matters: a save before any getter ran would otherwise replace the user's file
  // with an empty store.
  Store& s = ensure();
  // The content is produced by a callback that write_whole_file runs on the file it opens. Each
  // list is preceded by its count, which n_reuser needs to know where the list ends.
  auto write = [&](BkFile* f) {
    FileWriteFormat(f, frml, kFileVersion);
    FileWriteFormat(f, "MILIM %d\r\n", s.milim);
    FileWriteFormat(f, "DATEFMT %d\r\n", s.date_format);
    FileWriteFormat(f, "KKW %d\r\n", s.intern_kkw);
    for (int i = 0; i < PK_INT_COUNT; ++i) FileWriteFormat(f, "I %d %d\r\n", i, s.ints[i]);
    for (int i = 0; i < PK_REAL_COUNT; ++i) FileWriteFormat(f, "R %d %.9g\r\n", i, double(s.reals[i]));
    for (int j = 0; j < 4; ++j) write_lead(f, (std::string("LEAD") + char('0' + j)).c_str(), s.leads[j]);
    for (int side = 0; side < 2; ++side)
      for (int user = 0; user < 2; ++user)
        for (int entry = 0; entry < PK_LEAD_ENTRIES; ++entry) {
          const auto& e = s.leaddb[side][user][entry];
          // Unused entries need no line, because set_defaults clears the database before the file
          // is read.
          if (e.count > 0)
            FileWriteFormat(f, "LEADDB %d %d %d %d %.9g %.9g %.9g %.9g\r\n", side, user, entry, e.count, e.v[0], e.v[1],
                            e.v[2], e.v[3]);
        }
    FileWriteFormat(f, "MATERIALS %d\r\n", int(s.materials.size()));
    for (const std::u16string& m : s.materials) FileWriteFormat(f, frms, bk::line8(m).c_str());
    FileWriteFormat(f, "THICKS %d\r\n", int(s.thicks.size()));
    for (float t : s.thicks) FileWriteFormat(f, "%.9g\r\n", double(t));
    FileWriteFormat(f, "RADII %d\r\n", int(s.radii.size()));
    for (float r : s.radii) FileWriteFormat(f, "%.9g\r\n", double(r));
    for (int i = 0; i < 3; ++i) {
      FileWriteFormat(f, "TITLE %d\r\n", i);
      FileWriteFormat(f, frms, bk::line8(s.titles[i]).c_str());
    }
    FileWriteFormat(f, "PROJECTS %d\r\n", int(s.projects.size()));
    for (const std::u16string& p : s.projects) FileWriteFormat(f, frms, bk::line8(p).c_str());
    if (s.has_machine_list) {
      FileWriteFormat(f, "MACHINES %d\r\n", int(s.machines.size()));
      for (const Machine& m : s.machines) {
        FileWriteFormat(f, frms, bk::line8(m.name).c_str());
        for (int j = 0; j < 4; ++j) write_lead(f, "", m.d[j]);
      }
    }
  };
  if (!bk::write_whole_file(settings_path(), 0, write)) {
    bk::ui_host().message(2, pk::fill_message(113009, {settings_path()}));
    return 0;
  }
  // The changed mark is cleared after a successful write. When writing fails it stays, and so does
  // the need to save.
  set_user_changed(0);
  return 1;
}

const wchar16* pk_settings_path(void) {
  // The static string keeps the returned pointer alive until the next call, which may replace the
  // text. Callers that need it longer must copy it.
  static std::u16string p;
  p = settings_path();
  return p.c_str();
}

// A different configuration can move the attributes folder, so the settings are read again from
// the new place. If the configuration cannot be read, -1 is returned and the current settings
// stay.
int ReadConfig(const wchar16* name) {
  if (bk_read_config(name) < 0) return -1;
  S().loaded = true;
  n_reuser(0);
  return 1;
}

int RenameConfig(const wchar16* old_name, const wchar16* new_name) { return bk_rename_config(old_name, new_name); }

void vexo_ver(int* major, int* minor) {
  if (major) *major = 5;
  if (minor) *minor = 0;
}

const wchar16* vexo_build_num(void) { return u"1"; }

// The four descriptor getters return pointers into the store, so callers can edit the leads in
// place; n_wruser saves whatever is there. A reload overwrites the values behind the pointer.
CUTSETDSC* get_UserExtern(void) { return &ensure().leads[0]; }
CUTSETDSC* get_UserIntern(void) { return &ensure().leads[1]; }
CUTSETDSC* get_UserHoles(void) { return &ensure().leads[2]; }
CUTSETDSC* get_UserExtra(void) { return &ensure().leads[3]; }
int get_InternKKW(void) { return ensure().intern_kkw; }

int get_UserKarin(int entry) { return lead_count(0, 0, entry); }
// Points at the four stored floats, of which get_UserKarin tells how many are in use. Null for an
// entry number out of range.
float* get_UserDecin(int entry) { return lead_values(0, 0, entry); }
int get_UserKarout(int entry) { return lead_count(1, 0, entry); }
float* get_UserDecout(int entry) { return lead_values(1, 0, entry); }
int get_UserKarinUser(int entry) { return lead_count(0, 1, entry); }
float* get_UserDecinUser(int entry) { return lead_values(0, 1, entry); }
int get_UserKaroutUser(int entry) { return lead_count(1, 1, entry); }
float* get_UserDecoutUser(int entry) { return lead_values(1, 1, entry); }

void set_UserDBLead(int side, int user, int entry, int count, const float* values) {
  // The caller's numbering differs from the table's: side 1 is lead-in and goes to row 0, any
  // other value is lead-out and goes to row 1.
  Store::LeadEntry* e = lead_entry(side == 1 ? 0 : 1, user ? 1 : 0, entry);
  if (!e) return;
  // Clamped to the four slots: 6 becomes 4 and -2 becomes 0. Null values store a count of 0, and
  // slots past the count are zeroed so that no old numbers remain.
  int n = count < 0 ? 0 : count > 4 ? 4 : count;
  e->count = values ? n : 0;
  for (int k = 0; k < 4; ++k) e->v[k] = values && k < n ? values[k] : 0.0f;
}

int get_UserMachu(void) {
  Store& s = ensure();
  return s.has_machine_list ? int(s.machines.size()) : -1;
}

const wchar16* get_UserMacName(int k) {
  Store& s = ensure();
  if (k < 0 || size_t(k) >= s.machines.size()) return u"";
  return s.machines[size_t(k)].name.c_str();
}

// Compares the names exactly, including case. With equal names the lowest index wins; -1 means not
// found or a null name.
int get_UserMacNumber(const wchar16* name) {
  Store& s = ensure();
  for (size_t k = 0; k < s.machines.size(); ++k)
    if (name && s.machines[k].name == name) return int(k);
  return -1;
}

// name needs room for 64 units. Any output may be null and is then skipped. Success is 0 and a bad
// index -1, unlike the insert, rename and delete calls, which return 1 and 0.
int get_UserMachine(int k, wchar16* name, CUTSETDSC* ext, CUTSETDSC* in, CUTSETDSC* hol, CUTSETDSC* xtr) {
  Store& s = ensure();
  if (k < 0 || size_t(k) >= s.machines.size()) return -1;
  const Machine& m = s.machines[size_t(k)];
  if (name) u16ncpy0(name, m.name.c_str(), 64);
  if (ext) *ext = m.d[0];
  if (in) *in = m.d[1];
  if (hol) *hol = m.d[2];
  if (xtr) *xtr = m.d[3];
  return 0;
}

// Replaces the machine of that name or appends a new one, and returns its index. A null descriptor
// takes the current user lead of the same position.
int put_UserMachine(const wchar16* name, const CUTSETDSC* ext, const CUTSETDSC* in, const CUTSETDSC* hol,
                    const CUTSETDSC* xtr) {
  Store& s = ensure();
  s.has_machine_list = true;
  Machine m;
  m.name = name ? name : u"";
  // Cut before the lookup, so that a name of more than 63 units finds the entry stored earlier
  // under its shortened form.
  if (m.name.size() > 63) m.name.resize(63);
  const CUTSETDSC* src[4] = {ext, in, hol, xtr};
  for (int j = 0; j < 4; ++j) m.d[j] = src[j] ? *src[j] : s.leads[j];
  int k = get_UserMacNumber(m.name.c_str());
  if (k >= 0) {
    s.machines[size_t(k)] = m;
    return k;
  }
  s.machines.push_back(m);
  return int(s.machines.size()) - 1;
}

namespace {
bool machine_name_ok(const wchar16* name) {
  return name && *name && std::u16string_view(name).size() <= 63 && list_name_ok(name);
}
}  // namespace

int insert_UserMachine(int i, const wchar16* name) {
  Store& s = ensure();
  // i may equal the size, which appends. The length limit matches the reader, which treats a
  // longer list as damage.
  if (i < 0 || size_t(i) > s.machines.size() || !machine_name_ok(name) || s.machines.size() >= size_t(kMaxListEntries))
    return 0;
  s.has_machine_list = true;
  Machine m;
  m.name = name;
  // A new machine starts with copies of the current user leads; later changes to those do not
  // reach it.
  for (int j = 0; j < 4; ++j) m.d[j] = s.leads[j];
  s.machines.insert(s.machines.begin() + i, m);
  return 1;
}

int set_UserMachineName(int i, const wchar16* name) {
  Store& s = ensure();
  if (i < 0 || size_t(i) >= s.machines.size() || !machine_name_ok(name)) return 0;
  s.machines[size_t(i)].name = name;
  return 1;
}

int delete_UserMachine(int i) {
  Store& s = ensure();
  if (i < 0 || size_t(i) >= s.machines.size()) return 0;
  s.machines.erase(s.machines.begin() + i);
  return 1;
}

int get_UserMaterial_Num(void) { return int(ensure().materials.size()); }

// text must hold PK_NAME_LEN + 1 units and may be null to test the index alone. An index out of
// range gives an empty text and 0.
int get_UserMaterial(int i, wchar16* text) {
  const Store& s = ensure();
  const bool in = i >= 0 && size_t(i) < s.materials.size();
  if (text) u16ncpy0(text, in ? s.materials[size_t(i)].c_str() : u"", PK_NAME_LEN + 1);
  return in ? 1 : 0;
}

int set_UserMaterial(int i, const wchar16* text) {
  Store& s = ensure();
  // The check is the same one the reader applies. A name it refuses would make the saved file
  // count as damaged on the next load.
  if (i < 0 || size_t(i) >= s.materials.size() || !text || !list_name_ok(text)) return 0;
  s.materials[size_t(i)] = text;
  return 1;
}

int delete_UserMaterial(int i) {
  Store& s = ensure();
  if (i < 0 || size_t(i) >= s.materials.size()) return 0;
  s.materials.erase(s.materials.begin() + i);
  return 1;
}

int insert_UserMaterial(int i, const wchar16* text) {
  Store& s = ensure();
  if (i < 0 || size_t(i) > s.materials.size() || !text || !list_name_ok(text) ||
      s.materials.size() >= size_t(kMaxListEntries))
    return 0;
  s.materials.insert(s.materials.begin() + i, text);
  return 1;
}

int get_UserThick_Num(void) { return int(ensure().thicks.size()); }

// 0 marks an index out of range; thick_ok keeps 0 out of the list, so it cannot be mistaken for an
// entry.
float get_UserThick(int i) {
  const Store& s = ensure();
  return i >= 0 && size_t(i) < s.thicks.size() ? s.thicks[size_t(i)] : 0.f;
}

int set_UserThick(int i, float mm) {
  Store& s = ensure();
  if (i < 0 || size_t(i) >= s.thicks.size() || !thick_ok(mm)) return 0;
  s.thicks[size_t(i)] = mm;
  return 1;
}

int delete_UserThick(int i) {
  Store& s = ensure();
  if (i < 0 || size_t(i) >= s.thicks.size()) return 0;
  s.thicks.erase(s.thicks.begin() + i);
  return 1;
}

// Appends at the end, neither sorting nor looking for duplicates, so existing indexes stay the
// same.
int add_UserThick(float mm) {
  Store& s = ensure();
  if (!thick_ok(mm) || s.thicks.size() >= size_t(kMaxListEntries)) return 0;
  s.thicks.push_back(mm);
  return 1;
}

int get_UserRadNum(void) { return int(ensure().radii.size()); }

float get_UserRad(int i) {
  const Store& s = ensure();
  return i >= 0 && size_t(i) < s.radii.size() ? s.radii[size_t(i)] : 0.f;
}

int set_UserRad(int i, float mm) {
  Store& s = ensure();
  if (i < 0 || size_t(i) >= s.radii.size() || !radius_ok(mm)) return 0;
  s.radii[size_t(i)] = mm;
  return 1;
}

int delete_UserRad(int i) {
  Store& s = ensure();
  if (i < 0 || size_t(i) >= s.radii.size()) return 0;
  s.radii.erase(s.radii.begin() + i);
  return 1;
}

int add_UserRad(float mm) {
  Store& s = ensure();
  if (!radius_ok(mm) || s.radii.size() >= size_t(kMaxListEntries)) return 0;
  s.radii.push_back(mm);
  return 1;
}

// text needs PK_TITLE_LEN + 1 units. There are three titles, numbered 0 to 2; other numbers give
// an empty text and 0.
int get_UserTitle(int i, wchar16* text) {
  const Store& s = ensure();
  const bool in = i >= 0 && i < 3;
  if (text) u16ncpy0(text, in ? s.titles[i].c_str() : u"", PK_TITLE_LEN + 1);
  return in ? 1 : 0;
}

int set_UserTitle(int i, const wchar16* text) {
  Store& s = ensure();
  if (i < 0 || i >= 3 || !text || !line_text_ok(text)) return 0;
  s.titles[i] = text;
  return 1;
}

// Stored lengths are millimetres; this gives the number to show and ReadConvertUnits turns an
// entered one back. Converting a value twice would scale it twice in inch mode.
double WriteConvertUnits(double mm) { return get_UserMilim() == 0 ? mm * PK_INCH_PER_MM : mm; }
double ReadConvertUnits(double value) { return get_UserMilim() == 0 ? value / PK_INCH_PER_MM : value; }

int getUserDateFormat(void) { return ensure().date_format; }
void setUserDateFormat(int format) {
  Store& s = ensure();
  s.date_format = format;
  // The dialog's positions 0 and 1 are the formats 0 (dd/mm/yyyy) and 1
  // (mm/dd/yyyy); the Due Date attribute carries them as 10 + position.
  if ((format == 0 || format == 1) && s.part_attrs.size() > 1) s.part_attrs[1].setAttrFormat(10 + format);
}

// Tries to take the lock on a file for this process. It returns 0 with state 0 when the lock is
// ours or none was wanted, 0 with state 1 when someone else holds it, and -1 when the lock file
// cannot be created. Locks it creates are registered for delete_use and delete_all_in_use.
int use_check(int, int enable, const wchar16* local_name, int kind, int* state, const wchar16*, int) {
  if (state) *state = 0;
  if (!enable || !local_name || !*local_name) return 0;
  std::u16string lock = pk::lock_path(local_name, kind);
  std::string lock8 = bk::path8(lock);
  // The second pass exists for a stale lock: the first removes it, the second creates ours. If
  // another program gets in between, the second pass finds its file and checks the owner again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Creating the lock file exclusively decides between two workstations.
    FILE* fp = std::fopen(lock8.c_str(), "wx");
    if (fp) {
      std::string owner = bk::to_utf8(lock_owner_text());
      bool ok = std::fputs(owner.c_str(), fp) >= 0;
      // fclose comes first in the expression so that it runs even after a failed fputs. It can
      // also report a write error that fputs did not see, such as a full disk.
      ok = std::fclose(fp) == 0 && ok;
      if (!ok) {
        // A lock file without a complete owner line could not be matched to a process later, so it
        // is removed again.
        std::remove(lock8.c_str());
        return -1;
      }
      my_locks().push_back(lock);
      return 0;
    }
    // Any error other than "already exists", such as a missing folder or no write permission,
    // cannot be solved by looking at the owner.
    if (errno != EEXIST) return -1;
    BkFile* f = FileOpenText(lock.c_str(), 0);
    std::u16string owner;
    if (f) {
      bk::get_line(f, owner);
      FileClose(f);
    }
    if (owner == lock_owner_text()) return 0; // already ours
    if (!lock_is_stale(owner)) {
      if (state) *state = 1; // held elsewhere: read-only here
      return 0;
    }
    std::remove(lock8.c_str()); // a crashed program's lock
  }
  return -1;
}

// Removes a lock just if this process created it, so another program's lock file is left alone.
// Locks are not counted: after several use_check calls for one name, the first delete_use releases
// it and returns 1, and later ones return 0.
int delete_use(const wchar16* local_name, int kind, int* state) {
  if (state) *state = 0;
  if (!local_name || !*local_name) return 0;
  std::u16string lock = pk::lock_path(local_name, kind);
  auto& v = my_locks();
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == lock) {
      std::remove(bk::path8(lock).c_str());
      v.erase(v.begin() + long(i));
      return 1;
    }
  }
  return 0;
}

void delete_all_in_use(void) {
  for (auto& l : my_locks()) std::remove(bk::path8(l).c_str());
  my_locks().clear();
}

}  // extern "C"

int getUserProjects(std::vector<std::u16string>& list) {
  list = ensure().projects;
  return int(list.size());
}

// The whole list is checked before it is assigned, so a refused one leaves the stored projects
// unchanged. The limits are those of the reader.
int setUserProjects(const std::vector<std::u16string>& list) {
  Store& s = ensure();
  if (list.size() > size_t(kMaxListEntries)) return 0;
  for (const std::u16string& p : list)
    if (!line_text_ok(p)) return 0;
  s.projects = list;
  return 1;
}


int getUserPartAttrCount(void) { return int(ensure().part_attrs.size()); }
// The pointer goes into the store's vector and must not be kept across a reload or user_defaults,
// which assign the list anew.
const VexoAttribute* getUserPartAttr(int k) {
  Store& s = ensure();
  return k >= 0 && size_t(k) < s.part_attrs.size() ? &s.part_attrs[size_t(k)] : nullptr;
}
int getUserOrderAttrCount(void) { return int(ensure().order_attrs.size()); }
const VexoAttribute* getUserOrderAttr(int k) {
  Store& s = ensure();
  return k >= 0 && size_t(k) < s.order_attrs.size() ? &s.order_attrs[size_t(k)] : nullptr;
}

namespace {
// Splits a date text of a format into (year, month, day); false when it does
// not parse. Formats: 0 dd/mm/yyyy, 1 mm/dd/yyyy, 2 yyyy-mm-dd, 12 yyyymmdd.
bool parse_date(const std::u16string& text, int format, int& y, int& m, int& d) {
  if (format == 10 || format == 11) format -= 10;  // the settings dialog's forms
  std::string u = bk::to_utf8(text);
  int a = 0, b = 0, c = 0;
  switch (format) {
    case 12: {
      unsigned long v = 0;
      if (std::sscanf(u.c_str(), "%lu", &v) != 1) return false;
      // 20240315 gives 20240315 / 10000 = 2024, 202403 % 100 = 3 and 20240315 % 100 = 15.
      y = int(v / 10000), m = int(v / 100 % 100), d = int(v % 100);
      break;
    }
    case 1:
      if (std::sscanf(u.c_str(), "%d/%d/%d", &a, &b, &c) != 3) return false;
      m = a, d = b, y = c;
      break;
    case 2:
      if (std::sscanf(u.c_str(), "%d-%d-%d", &a, &b, &c) != 3) return false;
      y = a, m = b, d = c;
      break;
    default:
      if (std::sscanf(u.c_str(), "%d/%d/%d", &a, &b, &c) != 3) return false;
      d = a, m = b, y = c;
      break;
  }
  // Two-digit years turn at 80: 79 becomes 2079 and 80 becomes 1980.
  if (y < 100) y += y < 80 ? 2000 : 1900;
  // A plain range check that does not know the length of a month, so 31/02 passes. Zero is
  // accepted for month and day.
  return m >= 0 && m <= 12 && d >= 0 && d <= 31;
}
}  // namespace

// Rewrites a date by way of year, month and day: "15/03/2024" from 0 to 12 gives "20240315". Text
// that does not parse gives an empty string. An unknown target format is written as dd/mm/yyyy.
std::u16string changeDateFormat(const std::u16string& text, int from, int to) {
  int y, m, d;
  if (!parse_date(text, from, y, m, d)) return u"";
  if (to == 10 || to == 11) to -= 10;
  switch (to) {
    case 12: return bk::format("%04d%02d%02d", y, m, d);
    case 1: return bk::format("%02d/%02d/%04d", m, d, y);
    case 2: return bk::format("%04d-%02d-%02d", y, m, d);
    default: return bk::format("%02d/%02d/%04d", d, m, y);
  }
}

// Packs the date as yyyymmdd, so two results compare in date order as plain numbers: 15 March 2024
// gives 20240315. 0 means the text did not parse.
long get_full_date_from_format(const std::u16string& text, int format) {
  int y, m, d;
  if (!parse_date(text, format, y, m, d)) return 0;
  return long(y) * 10000 + m * 100 + d;
}

// Returns the stored text itself, unlike the two-argument form, which copies into a buffer. The
// pointer holds until the materials list changes or the settings are reloaded.
const wchar16* get_UserMaterial(int i) {
  const Store& s = ensure();
  return i >= 0 && size_t(i) < s.materials.size() ? s.materials[size_t(i)].c_str() : u"";
}
