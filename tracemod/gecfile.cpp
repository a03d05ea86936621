// The geocut file: its writers, its readers and the loading of a drawing or
// file into the module (see gecfile.h for the layout).
#include "gecfile.h"

#include <cmath>
#include <cstring>

#include "corekit.h"
#include "cutlist.h"
#include "prefkit.h"
#include "shapestore.h"
#include "tracemod.h"

namespace gec {

namespace {

// Used as it stands by write_geocut and read_geocut_work: it does not pass through gec_file_name,
// which would turn it into "GEOCUT.VXO.gec".
constexpr const wchar16* kWorkFile = u"GEOCUT.VXO";
constexpr const wchar16* kTempTag = u"Gec";

// The side list: pairs of a file read by the core's readFile, kept aside.
std::vector<RealPoint> g_side;

bool get_line(BkFile* f, std::u16string& line) {
  wchar16 buf[261];
  if (!FileGetString(buf, 261, f)) return false;
  line = buf;
  return true;
}

bool read_long(BkFile* f, long& v) {
  std::u16string line;
  return get_line(f, line) && bk_sscanf(line.c_str(), "%ld", &v) == 1;
}

// Folds only A to Z, so the results do not depend on a locale; any other unit stays as it is.
std::u16string lower(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return s;
}

bool ends_with_gec(const std::u16string& s) {
  // The size test must come first: for a shorter name size() - 4 would wrap round and substr would
  // throw.
  return s.size() >= 4 && lower(s.substr(s.size() - 4)) == u".gec";
}

void trim(std::u16string& s) {
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.pop_back();
  size_t k = 0;
  while (k < s.size() && (s[k] == u' ' || s[k] == u'\t')) ++k;
  s.erase(0, k);
}

// An exact float comparison: a record counts as control only when x equals the marker itself.
bool is_control(const RealPoint& p) { return p.x == CUT23; }

// A lead read from a file: a kind outside its range becomes 1 with length 0.
void check_lead(int& kind, float& len, int lowest) {
  // The finite test catches NaN, which would pass both range comparisons. A length past the limit
  // becomes 0 rather than being cut to the limit.
  if (!std::isfinite(len) || len < 0 || len > 1e6f) len = 0;
  if (kind < lowest || kind > 5) kind = 1, len = 0;
  if (kind == 0) len = 0;
}

}  // namespace

// The record owns the geometry read into it, so the readers can return early without freeing
// anything. That is also why records cannot be copied: two copies would free the same geometry.
GecRecord::~GecRecord() { geo_free(&geo); }

// Walks the lines with two states: dropping, set by an unknown control record and cleared by the
// next kept one, and in_contour, set by 30 and 31 and cleared by 32. With count 5, the records
// (0,0), (CUT23,30), (2,1), (10,0), (CUT23,32) pass. On false, out may hold the part read so far,
// so callers must discard it.
bool parse_pairs(BkFile* f, long count, std::vector<RealPoint>& out) {
  out.clear();
  bool dropping = false, in_contour = false;
  std::u16string line;
  for (long k = 0; k < count; ++k) {
    float x = 0, y = 0;
    if (!get_line(f, line) || bk_sscanf(line.c_str(), "%g %g", &x, &y) != 2) return false;
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    if (x == CUT23) {
      // Only the contour codes 30..32 are kept (tested as floats first: a
      // damaged value need not fit an int).
      const int code = y >= 0 && y <= 64 ? int(y) : -1;
      // Comparing y with the rounded code refuses fractions: 30.5 gives code 30, differs from 30.0
      // and is dropped. in_contour is left alone here, so an unknown record inside a contour does
      // not end it.
      if (y != float(code) || (code != 30 && code != 31 && code != 32)) {
        dropping = true;
        continue;
      }
      dropping = false;
      // A contour starts outside one, goes on and ends inside one.
      if ((code == 30) == in_contour) return false;
      in_contour = code != 32;
      out.push_back({x, y});
      if (code == 32) continue;
      // Its (item, kerf) pair.
      if (++k >= count || !get_line(f, line) || bk_sscanf(line.c_str(), "%g %g", &x, &y) != 2) return false;
      if (!std::isfinite(x) || !std::isfinite(y)) return false;
      out.push_back({x, y});
      continue;
    }
    if (!dropping) out.push_back({x, y});
  }
  // A count that stops before the closing 32 is damage too, even if each line was readable.
  if (in_contour) return false;
  // The path starts where the machine stands.
  return out.empty() || !is_control(out.front());
}

// Relies on the order parse_pairs has checked: a 30 or 31 is followed by its pair, which the inner
// ++k steps onto, so that the item number is not taken for a record of its own. With 3 items,
// references -1, 0, 1 and 2 pass, while 3 and 1.5 fail.
bool pairs_fit_geometry(const std::vector<RealPoint>& pairs, int items) {
  for (size_t k = 0; k + 1 < pairs.size(); ++k) {
    if (!is_control(pairs[k]) || int(pairs[k].y) == 32) continue;
    const RealPoint& r = pairs[++k];
    if (r.x != std::floor(r.x) || r.x < -1 || r.x >= float(items)) return false;
    if (r.y != 0 && r.y != 1 && r.y != 2) return false;
  }
  return true;
}

// Reads the blocks strictly in file order, since each line is found only by its place. The
// geometry comes last, so the path's item references can be checked only at the end. After any
// result but kGecRead, out is partly filled and must not be used.
int parse_geocut(BkFile* f, const LeadValues& current, GecRecord& out) {
  long version = 0;
  std::u16string line;
  if (!get_line(f, line)) return kGecNotOpened;
  if (bk_sscanf(line.c_str(), "%ld", &version) != 1 || version <= 0) return kGecDamaged;
  out.version = version;
  out.lead = current;
  if (version >= kGecVersion) {
    long flag = 0;
    if (!read_long(f, flag)) return kGecDamaged;
    out.leads = flag > 0 ? 1 : 0;
    int kind = 0;
    float len = 0;
    if (!get_line(f, line) || bk_sscanf(line.c_str(), "%d %f", &kind, &len) != 2) return kGecDamaged;
    check_lead(kind, len, 1);
    out.lead.in_kind = kind, out.lead.in_len = len;
    if (!get_line(f, line) || bk_sscanf(line.c_str(), "%d %f", &kind, &len) != 2) return kGecDamaged;
    // A lead-out of kind 0 (none) stays none.
    check_lead(kind, len, 0);
    out.lead.out_kind = kind, out.lead.out_len = len;
  } else {
    // Files of this age say nothing about leads, so they are taken as on with the current
    // settings; the length test below may still switch them off.
    out.leads = 1;
  }
  // Overrides the flag read from the file: a flag of 1 with lengths 0.005 and 0 ends as 0, as
  // neither lead has a usable length.
  if (out.lead.in_len < 0.01f && out.lead.out_len < 0.01f) out.leads = 0;
  long count = 0;
  if (!read_long(f, count) || count < 0) return kGecDamaged;
  if (count > 0 && !parse_pairs(f, count, out.pairs)) return kGecDamaged;
  if (!read_geo(f, &out.geo, version)) return kGecDamaged;
  if (!pairs_fit_geometry(out.pairs, out.geo.count)) return kGecDamaged;
  return kGecRead;
}

// Writes to file only on success, so a refused name leaves the caller's string alone.
bool gec_file_name(const std::u16string& typed, std::u16string& file, int country) {
  std::u16string s = typed;
  trim(s);
  if (s.empty() || s.size() > kGecNameMax) return false;
  for (char16_t c : s)
    if (c < 0x20 || c == 0x7f || c == u'/' || c == u'\\' || c == u':') return false;
  if (s.find(u"..") != std::u16string::npos) return false;
  if ((country < 0 ? get_country() : country) == 86 && s.find(u'.') == std::u16string::npos) {
    const size_t stop = s.find(u'\u3002');
    if (stop != std::u16string::npos && stop > 0) s[stop] = u'.';
  }
  if (!ends_with_gec(s)) s += u".gec";
  // Checked again because the ending counts towards the limit: 60 units without it still fit, 61
  // do not.
  if (s.size() > kGecNameMax) return false;
  file = s;
  return true;
}

std::u16string geocut_box_text() {
  wchar16 buf[VX_MAX_PATH] = {0};
  gui_bar_ex_get_combo_sel(buf, 26);
  std::u16string s = buf;
  if (s.size() > kGecNameMax) s.resize(kGecNameMax);
  while (!s.empty() && s.back() == u' ') s.pop_back();
  return s;
}

// Writes to a temporary file and renames it to the final name only after a successful close, so a
// failure on the way does not cost the user the old file. A nonzero side takes the caller's pairs,
// two floats per record; with null pairs the path is written with count 0.
int write_gec_file(const std::u16string& name, int plain, int side, long count, const float* pairs) {
  sqzgeocut(0, 0, nullptr);
  wchar16 temp[VX_MAX_PATH];
  bk_temp_path(VXF_GEOCUT, kTempTag, temp);
  BkFile* f = FileCreateText(temp, plain);
  if (!f) return -1;
  // The file holds no contour seam.
  comp_cut_list(0);
  if (!plain) FileWriteBOM(f);
  FileWriteFormat(f, frml, kGecVersion);
  const LeadValues v = leads();
  FileWriteFormat(f, frmd, v.in_len > 0.01f || v.out_len > 0.01f ? 1 : 0);
  FileWriteFormat(f, "%2d %10.4f\r\n", v.in_kind, double(v.in_len));
  FileWriteFormat(f, "%2d %10.4f\r\n", v.out_kind, double(v.out_len));
  if (side) {
    const long n = pairs ? count : 0;
    FileWriteFormat(f, frml, n);
    for (long k = 0; k < n; ++k)
      FileWriteFormat(f, "\t%12.7g\t%12.7g\r\n", double(pairs[2 * k]), double(pairs[2 * k + 1]));
  } else {
    // Asked for only after comp_cut_list(0), so that the count written matches the records the
    // loop then writes.
    const int n = cut_inq_npct();
    FileWriteFormat(f, frml, long(n));
    for (int k = 0; k < n; ++k) FileWriteFormat(f, "\t%12.7g\t%12.7g\r\n", double(cut_xct(k)), double(cut_yct(k)));
  }
  write_current_geo(1, f);
  // The close result counts as a write result, since buffered text may reach the disk only then;
  // the incomplete temporary file is removed.
  if (FileClose(f) != 0) {
    FileRemove(temp);
    return -1;
  }
  return rename_temp(name.c_str(), VXF_GEOCUT, kTempTag, 1) == 0 ? 0 : -1;
}

// Replaces the drawing before adding the path, because the path's records refer to items by their
// index in it. r must have passed parse_geocut: nothing is checked again here. x and y start as
// the lower left corner and give way to the first record when that is a plain pair.
void take_record(GecRecord& r, float& x, float& y) {
  n_geomet_free();
  restore_Geometry(&r.geo);
  for (int k = 0; k < r.geo.count; ++k)
    if (GEOITEM* g = n_get_geoitem(k); g && g->kodgm == 15) g->kodgm = 17;
  n_force_geo_changed();
  reset_path();
  cut_freect();
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  n_limgeo(&x0, &y0, &x1, &y1);
  x = x0, y = y0;
  bool first = true;
  for (const RealPoint& p : r.pairs) {
    list_add(p.x, p.y);
    if (first && !is_control(p)) set_geocut_start_points(p.x, p.y), x = p.x, y = p.y;
    first = false;
  }
  // A path goes on from where it ended.
  float cx = x, cy = y;
  // Finds the last real point by stepping over records that are not positions. For (0,0),
  // (CUT23,30), (2,1), (10,0), (CUT23,32) it ends at (10,0); without the skip, the pair (2,1)
  // would count as a point. After an FLARC record, k += 2 and the loop's own ++k land on the end
  // point.
  for (size_t k = 0; k < r.pairs.size(); ++k) {
    const RealPoint& p = r.pairs[k];
    if (is_control(p)) {
      if (int(p.y) != 32) ++k;  // its (item, kerf)
      continue;
    }
    if (p.x == FLARC) {
      k += 2;  // (r, dir), centre; the end point follows
      continue;
    }
    cx = p.x, cy = p.y;
  }
  if (r.pairs.empty()) set_geocut_start_points(x0, y0);
  st().cur_x = cx, st().cur_y = cy;
  // An older file brings no leads of its own, so the settings in force are not set again.
  if (r.version >= kGecVersion)
    Set_Cec_Pre_Attr(r.lead.in_kind, r.lead.in_len, r.lead.out_kind, r.lead.out_len);
  used_dirty();
  index_reset();
  set_gec_chn(0);
}

namespace {

// Reads a file of the Geocut folder into a record.
int read_record(const std::u16string& name, GecRecord& r) {
  BkFile* f = open_old(name.c_str(), VXF_GEOCUT, 0);
  if (!f) return kGecNotOpened;
  // The leads in force are passed as the fallback for files without leads lines. The file is
  // closed whatever the result.
  const int res = parse_geocut(f, leads(), r);
  FileClose(f);
  return res;
}

// Null pointers mean the caller does not want that value.
void give_leads(const GecRecord& r, int* leads_flag, int* ik, float* il, int* ok, float* ol) {
  if (leads_flag) *leads_flag = r.leads;
  if (ik) *ik = r.lead.in_kind;
  if (il) *il = r.lead.in_len;
  if (ok) *ok = r.lead.out_kind;
  if (ol) *ol = r.lead.out_len;
}

void message_with(long number, const std::u16string& name) {
  const std::u16string text = std::u16string(GetVexoMessage(number)) + u" " + name;
  cd_message_t(1, text.c_str());
}

// The drawing module's work file as the module's drawing, without a path.
int load_geomet(float& x, float& y) {
  cut_freect();
  reset_path();
  const int r = n_regeo(u"GEOMET.VXO");
  // A failed read may leave part of a drawing, so it is freed and the module goes on without one.
  if (r != 0) n_geomet_free();
  sqzgeocut(0, 0, nullptr);
  float x1, y1;
  x = 0, y = 0;
  n_limgeo(&x, &y, &x1, &y1);
  set_geocut_start_points(x, y);
  st().cur_x = x, st().cur_y = y;
  index_reset();
  return r;
}

void after_load() {
  sqzgeocut(0, 0, nullptr);
  geocut_colors();
  index_reset();
  used_dirty();
}

}  // namespace

}  // namespace gec

using namespace gec;

extern "C" {

// The record count comes from the side list, not from the caller: pairs must hold two floats for
// each record get_geonpct reports.
int n_writegct(const wchar16* name, int side, const float* pairs) {
  std::u16string n = name ? name : u"";
  if (n.size() > kGecNameMax) n.resize(kGecNameMax);
  std::u16string file;
  if (!gec_file_name(n, file)) return -1;
  return write_gec_file(file, 0, side, side ? long(g_side.size()) : 0, side ? pairs : nullptr);
}

int write_geocut(void) { return write_gec_file(kWorkFile, get_UserInt(55) != 0 ? 1 : 0, 0, 0, nullptr); }

// The outputs are written only on kGecRead; read_geocut relies on this for its defaults. A nonzero
// side replaces the drawing but puts the path into the side list, leaving the cutting list alone.
// The name is used without adding an ending, so callers pass the complete file name.
int read_geocut_file(const wchar16* name, int side, float* x, float* y, int* leads_flag, int* ik, float* il,
                     int* ok, float* ol) {
  std::u16string n = name ? name : u"";
  if (n.size() > kGecNameMax) n.resize(kGecNameMax);
  GecRecord r;
  const int res = read_record(n, r);
  if (res != kGecRead) return res;
  float fx = 0, fy = 0;
  if (side) {
    n_geomet_free();
    restore_Geometry(&r.geo);
    for (int k = 0; k < r.geo.count; ++k)
      if (GEOITEM* g = n_get_geoitem(k); g && g->kodgm == 15) g->kodgm = 17;
    n_force_geo_changed();
    g_side = r.pairs;
    float x1, y1;
    n_limgeo(&fx, &fy, &x1, &y1);
    if (!r.pairs.empty() && !is_control(r.pairs.front())) fx = r.pairs.front().x, fy = r.pairs.front().y;
  } else {
    take_record(r, fx, fy);
    FULL_Func();
  }
  set_gec_chn(0);
  if (x) *x = fx;
  if (y) *y = fy;
  give_leads(r, leads_flag, ik, il, ok, ol);
  return kGecRead;
}

int read_geocut_work(float* x, float* y, int* leads_flag, int* ik, float* il, int* ok, float* ol) {
  GecRecord r;
  const int res = read_record(kWorkFile, r);
  if (res != kGecRead) return res;
  float fx = 0, fy = 0;
  take_record(r, fx, fy);
  FULL_Func();
  if (x) *x = fx;
  if (y) *y = fy;
  give_leads(r, leads_flag, ik, il, ok, ol);
  return kGecRead;
}

// Answers 1 for success and 0 for failure, the reverse of the other readers. The drawing must
// already be loaded, as the item references are checked against npgeo(). On failure the side list
// is left empty and no pair is added to the path.
int read_gct_list(long count, BkFile* file, int side) {
  std::vector<RealPoint> pairs;
  set_geocut_start_points(0, 0);
  g_side.clear();
  if (!file || count < 0 || !parse_pairs(file, count, pairs)) return 0;
  if (!pairs_fit_geometry(pairs, npgeo())) return 0;
  if (side) {
    g_side = pairs;
    return 1;
  }
  bool first = true;
  for (const RealPoint& p : pairs) {
    list_add(p.x, p.y);
    if (first && p.x != CUT23) set_geocut_start_points(p.x, p.y);
    first = false;
  }
  used_dirty();
  return 1;
}

int read_gec(const wchar16* name, float* x, float* y) {
  const std::u16string n = name ? name : u"";
  const int res = read_geocut_file(n.c_str(), 0, x, y, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (res != kGecRead) {
    // The work in memory stays as it was.
    message_with(1850, n);
    return -1;
  }
  after_load();
  utl_set_ai_Gen(5, n.c_str());
  return 0;
}

// Succeeds even without a usable work file: it then falls back to the bare drawing. v is filled
// with the current leads first, and a failed read leaves it untouched, so the caller still gets
// valid settings.
int read_geocut(float* x, float* y, int* leads_flag, int* ik, float* il, int* ok, float* ol) {
  n_force_geo_changed();
  set_gec_chn(0);
  LeadValues v = leads();
  int flag = 0;
  float fx = 0, fy = 0;
  const int wr = read_geocut_work(&fx, &fy, &flag, &v.in_kind, &v.in_len, &v.out_kind, &v.out_len);
  if (wr != kGecRead) {
    load_geomet(fx, fy);
    flag = v.in_len >= 0.01f || v.out_len >= 0.01f ? 1 : 0;
  }
  after_load();
  if (x) *x = fx;
  if (y) *y = fy;
  if (leads_flag) *leads_flag = flag;
  if (ik) *ik = v.in_kind;
  if (il) *il = v.in_len;
  if (ok) *ok = v.out_kind;
  if (ol) *ol = v.out_len;
  return 0;
}

// The path goes to the side list, so only the drawing and the leads are taken over here.
int n_read_geocut_to_Geometry(const wchar16* name) {
  n_force_geo_changed();
  set_gec_chn(0);
  const std::u16string n = name ? name : u"";
  int flag = 0, ik = 1, ok = 0;
  float il = 0, ol = 0;
  if (read_geocut_file(n.c_str(), 1, nullptr, nullptr, &flag, &ik, &il, &ok, &ol) != kGecRead) {
    message_with(1850, n);
    return -1;
  }
  Set_Cec_Pre_Attr(ik, il, ok, ol);
  utl_set_ai_Gen(5, n.c_str());
  return 0;
}

// Answers 1 when the user declines, otherwise the result of n_remove.
int remove_gec(const wchar16* name, int ask) {
  if (ask && !cdf_question(9295, 4, 0)) return 1;
  utl_set_ai_Gen(5, u"");
  return n_remove(name, VXF_GEOCUT);
}

// Counts records, not floats: a buffer for them needs twice as many floats.
int get_geonpct(void) { return int(g_side.size()); }

int load_geocut_source(const wchar16* name) {
  BeginWait();
  end_selection();
  const std::u16string n = name ? name : u"";
  int res = 0;
  // Compared before any trimming: "Geometry" loads the drawing, while "geometry " with a blank
  // goes on to gec_file_name and means the file "geometry.gec".
  if (lower(n) == u"geometry") {
    float x = 0, y = 0;
    load_geomet(x, y);
    geocut_colors();
    FULL_Func();
    saved_renew();
  } else {
    std::u16string file;
    if (!gec_file_name(n, file)) {
      message_with(1850, n);
      res = -1;
    } else {
      float x = 0, y = 0;
      res = read_gec(file.c_str(), &x, &y);
      if (res == 0) {
        geocut_colors();
        FULL_Func();
        saved_renew();
      }
    }
  }
  // Both branches must come through here to match BeginWait, which is why failures set res instead
  // of returning.
  EndWait();
  krn_set_curr_msg(GetVexoMessage(20010));
  set_disp_changed(2);
  return res;
}

}  // extern "C"
