// The pages of the Defaults sheet as tables: each row names a setting and its
// control; label, kind, flag and range come from the settings index map, so
// a page cannot drift from it. The few rules a table cannot say are the
// classes below (System Control, Feed Rate).
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "pages.h"
#include "settingsmap.h"

namespace setup {

namespace {

constexpr int kPageDialogs[kPageCount] = {155, 156, 157, 158, 164, 163, 165, 176, 177, 159,
                                          166, 167, 168, 170, 171, 172, 173, 174, 175};

// Button texts (messages of the settings module).
enum : long {
  kOn = 113108, kOff = 113109, kCW = 113143, kCCW = 113144,
};

SettingDescriptor int_descriptor(int index) {
  SettingDescriptor d = pk::descriptor(pk::kInt, index);
  if (d.label == 0) {
    // An option the page handles in its code: no descriptor row, but the
    // page still names the index.
    const pk::MapRow* r = pk::map_row(pk::kInt, index);
    d = SettingDescriptor{0, 2, 0, uint32_t(index), r ? r->lo : 0.f, r ? r->hi : 0.f};
  }
  return d;
}

PageRow edit(int index, int control, int attribute = 0) {
  return {pk::descriptor(pk::kReal, index), control, attribute};
}
PageRow edit_int(int index, int control) { return {pk::descriptor(pk::kInt, index), control, 0}; }

PageRow radios(int index, std::vector<Choice> choices, int unmatched, long group = 0, int initial = kNoValue) {
  PageRow r{int_descriptor(index), choices.front().control, 0};
  r.ctl = RowCtl::Radios;
  r.choices = std::move(choices);
  r.unmatched = unmatched;
  r.initial = initial;
  r.group = group;
  return r;
}
PageRow on_off(int index, int on, int off, long group = 0) {
  return radios(index, {{on, 1, kOn}, {off, 0, kOff}}, 1, group);
}
PageRow cw_ccw(int index, int cw, int ccw) { return radios(index, {{cw, -1, kCW}, {ccw, 1, kCCW}}, -1); }
PageRow check(int index, int control) {
  PageRow r{int_descriptor(index), control, 0};
  r.ctl = RowCtl::Check;
  return r;
}
PageRow icon_list(int index, int control, std::vector<int> icons, int offset) {
  PageRow r{int_descriptor(index), control, 0};
  r.ctl = RowCtl::IconList;
  r.icons = std::move(icons);
  r.offset = offset;
  return r;
}
PageRow text_list(int index, int control, std::vector<long> entries) {
  PageRow r{int_descriptor(index), control, 0};
  r.ctl = RowCtl::List;
  r.entries = std::move(entries);
  return r;
}
PageRow thick_list(int index, int control) {
  PageRow r{pk::descriptor(pk::kReal, index), control, 0};
  r.ctl = RowCtl::ThickList;
  return r;
}
PageRow grouped(PageRow r, long group) {
  r.group = group;
  return r;
}

// Lead kinds: lead-ins 1 to 5 (entry + 1), lead-outs 0 to 5.
const std::vector<int> kLeadinIcons = {9902, 9903, 9904, 9919, 9905};
const std::vector<int> kLeadoutIcons = {9901, 9902, 9903, 9904, 9919, 9905};

class TablePage : public SettingsPage {
 public:
  using SettingsPage::SettingsPage;
};

std::unique_ptr<SettingsPage> table_page(int tab, long caption, std::vector<PageRow> rows) {
  return std::make_unique<TablePage>(tab, kPageDialogs[tab], caption, std::move(rows));
}

}  // namespace

int page_dialog(int tab) { return tab >= 0 && tab < kPageCount ? kPageDialogs[tab] : 0; }

// Pages whose values are not what a cut takes as they stand say where they
// go: the lead fields' defaults (the leads of a cut are the order's, from its
// machine), and the automatic cutting values of a new order (the Automatic
// cutting dialog shows the order's own).
long SettingsPage::note() const {
  switch (tab_) {
    case 3: return 120303;
    case 7: return 120304;
    default: return 0;
  }
}

// ---------------------------------------------------------------- System Control

SysPage::SysPage()
    : SettingsPage(0, 155, 0,
                   {radios(34, {{13055, 0, 113110}, {13056, 1, 113111}}, kKeep, 113116, 1),
                    on_off(35, 13057, 13058, 113117), on_off(41, 13059, 13060, 113118),
                    radios(47, {{13061, 0, 113112}, {13062, 1, 113113}}, 1, 113119),
                    radios(53, {{13065, 1, 113114}, {13066, 0, 113115}}, 1, 113120)}) {}

void SysPage::ok() {
  SettingsPage::ok();
  // Files are written as UNICODE; the choice is no longer offered. It is set
  // when the sheet is confirmed, not by looking at the page.
  if (initialised_ && !getInfoUserFl()) set_UserInt(55, 0);
}

// ---------------------------------------------------------------- the tables

std::unique_ptr<SettingsPage> make_page(int tab) {
  switch (tab) {
    case 0: return std::make_unique<SysPage>();
    case 1:  // Geometry Control
      return table_page(1, 10041,
                        {edit(24, 13081), edit(27, 13082), edit(28, 13083), edit(48, 13084), edit(45, 13085),
                         edit(46, 13086), edit(47, 13087), [] {
                           PageRow r = check(52, 13095);
                           r.okOnly = true;
                           return r;
                         }()});
    case 2: return table_page(2, 10042, {edit(0, 13101), edit(1, 13102), edit(2, 13103)});  // Geometry Design
    case 3:  // Leadin/Leadout: every field takes a reference, no "a" buttons
      return table_page(3, 10043,
                        {edit(6, 13138), edit(7, 13139), edit(8, 13140), edit(9, 13141), edit(10, 13142),
                         edit(23, 13143), edit(80, 13144)});
    case 4:  // Marking
      return table_page(4, 10044,
                        {edit(25, 13261, 13273),
                         radios(2, {{13263, 0, 113128}, {13264, 1, 113129}, {13265, 2, 113130}, {13266, 3, 113131}},
                                kKeep),
                         edit(26, 13262, 13274), radios(36, {{13267, 1, 113132}, {13268, 0, 113133}}, 1)});
    case 5:  // Graphic
      return table_page(5, 10045,
                        {edit(40, 13231), radios(13, {{13232, 2, 113122}, {13233, 1, 113123}}, kClamp),
                         radios(12, {{13234, 1, 113124}, {13235, 0, 113125}}, 1),
                         radios(23, {{13236, 0, 113126}, {13237, 1, 113127}}, 1)});
    case 6:  // Autord Control
      return table_page(6, 10046, {on_off(19, 13301, 13302, 113155), on_off(20, 13303, 13304, 113156)});
    case 7:  // Automatic cutting (no caption of its own)
      return table_page(7, 0,
                        {edit(41, 13323, 13343), edit(42, 13324, 13344), on_off(14, 13331, 13332),
                         icon_list(15, 13322, {201, 202, 203, 204}, 0), icon_list(22, 13321, {210, 211, 212, 213}, 0),
                         // 16 and 49 hold what a new order takes as its "cut internals only" and
                         // "straight moves only" (0 complete parts, going around parts), and
                         // the buttons say so.
                         radios(16, {{13329, 0, 113145}, {13330, 1, 113146}}, 0),
                         radios(17, {{13326, 0, 113147}, {13327, 1, 113148}, {13328, 2, 113149}}, kKeep),
                         edit(105, 13325, 13345), radios(49, {{13333, 0, 113150}, {13334, 1, 113151}}, 0)});
    case 8:  // Auto Remnant
      return table_page(8, 10048,
                        {radios(21, {{13907, 0, 113152}, {13908, 1, 113153}, {13909, 2, 113154}}, kKeep),
                         edit(49, 13901, 13916), edit(50, 13902, 13917), edit(51, 13904, 13918),
                         edit(52, 13903, 13919), edit(53, 13905, 13920), edit(54, 13906, 13921)});
    case 9:  // Cutting
      return table_page(9, 10049,
                        {radios(18, {{13162, 0, 113140}, {13161, 1, 113141}, {13176, 2, 113142}}, kKeep),
                         edit(11, 13163, 13172), edit(12, 13164, 13173), edit(106, 13165, 13174),
                         edit(107, 13166, 13175)});
    case 10: {  // Order Control
      std::vector<Choice> grains;
      for (int g = 0; g < 8; ++g) grains.push_back({13409 + g, g, 113100 + g});
      // A grain the page cannot show checks no button and stays stored
      // until the user picks one.
      return table_page(10, 10050,
                        {edit(3, 13402, 13432), edit(4, 13403, 13433), edit(5, 13404, 13434),
                         radios(0, grains, kKeep), edit(32, 13405), edit(29, 13406), edit(30, 13407),
                         edit(33, 13408), icon_list(3, 13401, {214, 215, 216, 217}, 0), on_off(46, 13417, 13418),
                         on_off(48, 13419, 13420)});
    }
    case 11: return std::make_unique<DimPage>();
    case 12: return std::make_unique<FeedPage>();
    case 13: {  // Text
      const std::vector<long> dirs = {99291, 99292, 99293, 99294};
      const long closed = 113136, open = 113137;
      return table_page(
          13, 10053,
          {grouped(edit(55, 13605), closed), grouped(edit(56, 13606), closed), grouped(edit(57, 13607), closed),
           grouped(edit(58, 13608), closed), grouped(edit(59, 13609), closed), grouped(edit_int(26, 13614), closed),
           grouped(edit(60, 13610), closed), grouped(text_list(24, 13612, dirs), closed),
           radios(38, {{13601, 1, 113134}, {13603, 0, 113135}}, 1, closed), grouped(edit(61, 13616), open),
           grouped(edit(62, 13615), open), grouped(edit(63, 13617), open), grouped(edit(64, 13618), open),
           grouped(edit(65, 13619), open), grouped(edit(66, 13611), open), grouped(text_list(25, 13613, dirs), open),
           radios(37, {{13602, 1, 113134}, {13604, 0, 113135}}, 1, open)});
    }
    case 14: {  // Bevel
      const long part = 113166, seg = 113167;
      return table_page(
          14, 10054,
          {grouped(edit(67, 13701), part), grouped(icon_list(27, 13705, kLeadinIcons, 1), part),
           grouped(edit(68, 13703), part), grouped(icon_list(28, 13708, kLeadoutIcons, 0), part),
           grouped(cw_ccw(29, 13709, 13710), part), grouped(edit(69, 13713), part), grouped(edit(70, 13714), part),
           grouped(thick_list(71, 13716), part), grouped(edit(72, 13715), seg), grouped(edit(81, 13702), seg),
           grouped(icon_list(39, 13706, kLeadinIcons, 1), seg), grouped(edit(82, 13704), seg),
           grouped(icon_list(40, 13707, kLeadoutIcons, 0), seg), grouped(edit(73, 13718), seg),
           grouped(edit(74, 13719), seg), grouped(cw_ccw(30, 13711, 13712), seg), grouped(thick_list(75, 13717), seg)});
    }
    case 15:  // Bevel Parameters (no caption of its own)
      return table_page(15, 0,
                        {edit(83, 13751), edit(84, 13752), on_off(45, 13753, 13754), on_off(51, 13759, 13760)});
    case 16:  // Pre Cut
      return table_page(16, 10056,
                        {edit(76, 13771), icon_list(31, 13772, kLeadinIcons, 1), edit(77, 13773),
                         icon_list(32, 13774, kLeadoutIcons, 0), cw_ccw(33, 13775, 13776), edit(78, 13777),
                         edit(79, 13778)});
    case 17:  // Tube Parameters
      return table_page(17, 10057,
                        {edit(85, 13801), edit(86, 13802), edit(87, 13803), edit(88, 13804),
                         cw_ccw(42, 13805, 13806), cw_ccw(43, 13807, 13808), cw_ccw(44, 13809, 13810),
                         edit(89, 13814), edit(90, 13815), edit(96, 13811), edit(97, 13812), edit(98, 13813),
                         edit(99, 13816), edit(100, 13819), edit(101, 13821), edit(102, 13820), edit(103, 13817),
                         edit(104, 13818)});
    case 18:  // Scanning
      return table_page(18, 10058,
                        {radios(50, {{13861, 1, 113138}, {13862, 0, 113139}}, 1), edit(108, 13863),
                         edit(109, 13864)});
    default: return nullptr;
  }
}

// ---------------------------------------------------------------- Feed Rate

const std::vector<FeedPage::Field>& FeedPage::fields() {
  static const std::vector<Field> f = [] {
    static const char16_t* radius[] = {u"Radius1", u"Radius2", u"Radius3", u"Radius4", u"Radius5", u"Radius6"};
    static const char16_t* radiusp[] = {u"Radius1p", u"Radius2p", u"Radius3p", u"Radius4p", u"Radius5p", u"Radius6p"};
    static const char16_t* angle[] = {u"Angle1", u"Angle2", u"Angle3", u"Angle4", u"Angle5", u"Angle6"};
    static const char16_t* anglep[] = {u"Angle1p", u"Angle2p", u"Angle3p", u"Angle4p", u"Angle5p", u"Angle6p"};
    std::vector<Field> v;
    for (int k = 0; k < 6; ++k) v.push_back({13501 + k, 110 + k, 0, 1, 0, 0, 9322, 0, 1e30f, radius[k]});
    for (int k = 0; k < 6; ++k) v.push_back({13507 + k, 116 + k, 3, 0, 3, 0, 9320, 0, 100, radiusp[k]});
    // An angle is shown and refilled in the angle form (kind 3, no length).
    for (int k = 0; k < 6; ++k) v.push_back({13513 + k, 122 + k, 3, 0, 0, 0, 9321, 0, 180, angle[k]});
    for (int k = 0; k < 6; ++k) v.push_back({13528 + k, 128 + k, 3, 0, 3, 0, 9320, 0, 100, anglep[k]});
    v.push_back({13534, 134, 3, 0, 3, 1, 9322, 1, 0, u"Distance1"});
    v.push_back({13552, 140, 0, 0, 0, 1, 9321, 0, 180, u"Min Angle"});
    return v;
  }();
  return f;
}

FeedPage::FeedPage() : SettingsPage(12, 168, 10052, {}) {}

int FeedPage::feed_parse_value(const std::u16string& text, float* value, long message, const char16_t*) {
  size_t a = 0, b = text.size();
  while (a < b && (text[a] == u' ' || text[a] == u'\t')) ++a;
  while (b > a && (text[b - 1] == u' ' || text[b - 1] == u'\t')) --b;
  const std::u16string t = text.substr(a, b - a);
  if (value) *value = 0;
  if (!t.empty() && t.front() == u'[' && t.find(u']') != std::u16string::npos) return 2;
  float v = 0;
  if (check_string_input(t.c_str(), &v, 0, nullptr) < 0) {
    utl_message_boxS(4, GetVexoMessage(message));
    return -1;
  }
  if (value) *value = v;
  return 0;
}

void FeedPage::open() {
  SettingsPage::open();
  for (const Field& f : fields()) {
    snapshotReal(f.index);
    wchar16 t[128];
    shodef_feed(f.showKind, f.index, f.showFlag, t);
    type(f.control, t);
    float v = 0;
    parsed_[f.control] = feed_parse_value(t, &v, 0, f.name) >= 0 ? v : 0.f;
  }
  if (text(13552).empty()) type(13552, u"150.0");
  edited_ = false;
  initialised_ = true;
}

void FeedPage::fieldLeft(int control) {
  const Field* f = nullptr;
  for (const Field& x : fields())
    if (x.control == control) f = &x;
  if (!f) return;
  page_mark_changed(1);
  edited_ = true;
  float v = 0;
  const int r = feed_parse_value(text(control), &v, f->message, f->name);
  if (r < 0) {
    // The field shows the number the page last held for it.
    type(control, bk::format("%10.3f", double(parsed_[control])));
    return;
  }
  // A reference stays as typed; the distance is not limited.
  if (r == 2 || f->lo > f->hi) {
    parsed_[control] = v;
    return;
  }
  v = std::max(f->lo, std::min(f->hi, v));
  parsed_[control] = v;
  type(control, bk::format("%10.3f", double(v)));
}

bool FeedPage::inOrder() {
  float radius[6], angle[6];
  for (int k = 0; k < 6; ++k) {
    feed_parse_value(text(13501 + k), &radius[k], 9322, u"Radius");
    feed_parse_value(text(13513 + k), &angle[k], 9322, u"Angle");
  }
  auto warn = [&](long message, int control, int index) {
    utl_message_boxS(4, GetVexoMessage(message));
    wchar16 t[128];
    const bool angle_field = control >= 13513 && control <= 13518;
    shodef_feed(angle_field ? 3 : 0, index, angle_field ? 0 : 1, t);
    type(control, t);
    return false;
  };
  // Rows of 0 after the last row in use are unused (a new installation has
  // only zeros); the order holds among the rows in use.
  auto used = [](const float* v) {
    int n = 6;
    while (n > 0 && v[n - 1] == 0) --n;
    return n;
  };
  const int nr = used(radius), na = used(angle);
  for (int k = 0; k + 1 < nr; ++k)
    if (!(radius[k + 1] > radius[k])) return warn(113164, 13501 + k, 110 + k);
  for (int k = 0; k + 1 < na; ++k)
    if (angle[k + 1] < angle[k]) return warn(113165, 13513 + k, 122 + k);
  return true;
}

bool FeedPage::store() {
  // A page whose fields were not changed stores (and checks) nothing.
  if (!initialised_ || getInfoUserFl() || !edited_) return true;
  float min_angle = 0;
  feed_parse_value(text(13552), &min_angle, 9321, u"Min Angle");
  if (!inOrder()) return false;
  // Radius, angle, arc percentage and corner percentage of each row, then
  // the distance and the minimum angle.
  for (int k = 0; k < 6; ++k)
    for (int c : {13501 + k, 13513 + k, 13507 + k, 13528 + k})
      for (const Field& f : fields())
        if (f.control == c) moddef_feed(f.storeKind, f.index, f.storeFlag, text(c).c_str());
  for (int c : {13534, 13552})
    for (const Field& f : fields())
      if (f.control == c) moddef_feed(f.storeKind, f.index, f.storeFlag, text(c).c_str());
  return true;
}

bool FeedPage::okAllowed() {
  if (!initialised_ || getInfoUserFl() || !edited_) return true;
  return inOrder();
}

void FeedPage::ok() {
  store();
  set_user_changed(1);
}

void FeedPage::apply() { store(); }

void FeedPage::cancel() { SettingsPage::cancel(); }

}  // namespace setup
