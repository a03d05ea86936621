// The geocut module's NC output: the NC file target of the Create NC File
// dialog (kept between openings), Create NC File and Display ASCII, and the
// messages of the file commands.
#include <algorithm>
#include <string>

#include "corekit.h"
#include "cutlist.h"
#include "gecfile.h"
#include "gecnc.h"
#include "gecstate.h"
#include "ncpost.h"
#include "ncwriter.h"
#include "prefkit.h"
#include "tracemod.h"
#include "viewkit.h"

namespace gec {

namespace {

// g_target is what the commands write to. g_copy is the snapshot a cancelled dialog falls back on.
// g_opened is false only until the first opening after a reset, which is when dest is forced to 1;
// later openings keep the destination last taken.
NcTarget g_target;
NcTarget g_copy;
bool g_opened = false;

std::u16string upper(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return s;
}

void trim_front(std::u16string& s) {
  while (!s.empty() && s.front() == u' ') s.erase(s.begin());
}
void trim_back(std::u16string& s) {
  while (!s.empty() && s.back() == u' ') s.pop_back();
}

// A dot counts only after the last '/', so a dotted folder survives: "a.b/part" stays whole, while
// "a.b/part.nc" becomes "a.b/part".
std::u16string without_extension(std::u16string s) {
  const size_t slash = s.find_last_of(u'/');
  const size_t dot = s.find_last_of(u'.');
  if (dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash)) s.resize(dot);
  return s;
}

std::u16string nc_extension() {
  const wchar16* e = get_id_name();
  return e && *e ? std::u16string(e) : std::u16string(u"NC");
}

// The old extension goes before the cut, so the 63 units are for the stem alone. With extension
// NC, "part.txt" gives "part.NC". An empty name stays empty instead of becoming a bare extension,
// and nc_output_path relies on that to see that no file is set.
std::u16string with_extension(const std::u16string& name) {
  if (name.empty()) return name;
  std::u16string s = without_extension(name);
  if (s.size() > kNcNameMax - 1) s.resize(kNcNameMax - 1);
  return s + u"." + nc_extension();
}

void message_with(long number, const std::u16string& name) {
  const std::u16string text = std::u16string(GetVexoMessage(number)) + u" " + name;
  cd_message_t(1, text.c_str());
}

// The loaded post is the one of the NC bar's box.
int select_post() {
  const std::u16string post = get_post_name();
  if (post.empty()) {
    krn_cd_message(1, 12950);
    return -1;
  }
  int number = get_post_number(0, post.c_str());
  wchar16 name[VX_MAX_PATH] = {0};
  std::copy(post.begin(), post.end(), name);
  // A number below 1 stops the test before nc_repost_1 is called with it. An unknown post and a
  // failed load end alike, with message 12950 and -1.
  if (number < 1 || nc_repost_1(&number, name, 0) != 0) {
    krn_cd_message(1, 12950);
    return -1;
  }
  return 0;
}

// Compares only the last path component and ignores ASCII case, so "out/geomet.vxo" matches too.
bool is_geomet(const std::u16string& path) {
  const size_t slash = path.find_last_of(u'/');
  return upper(slash == std::u16string::npos ? path : path.substr(slash + 1)) == u"GEOMET.VXO";
}

// The NC program of the path through the loaded post to the device in force.
int post_path(const std::u16string& path, bool clear) {
  comp_cut_list(0);
  set_line_type(0);
  // Reads the first pair of the cutting list, so the list must not be empty; both commands check
  // for at least 8 pairs before they get here.
  set_last(cut_xct(0), cut_yct(0));
  krn_set_curr_msg(GetVexoMessage(10408));
  if (clear) cg_erase_wind(7);
  set_KKDRAW(1);
  set_gec_end_draw(0);
  set_LOWS(0);
  // The result is held rather than returned at once, because the end-draw flag and the message
  // line must be put back after a failure as well. The callers take 0 as success.
  const int r = n_posgec(path.c_str(), 1);
  set_gec_end_draw(1);
  krn_set_curr_msg(GetVexoMessage(20010));
  return r;
}

}  // namespace

NcTarget& nc_target() { return g_target; }

void nc_target_reset() {
  g_target = NcTarget{};
  g_copy = NcTarget{};
  g_opened = false;
}

void nc_target_open() {
  std::u16string name = geocut_box_text();
  trim_front(name);
  name = without_extension(name);
  int code = get_KKDEV();
  // -2 is the code display_ascii_command sets while it runs. It is treated as 2 here so that the
  // folder and file name are filled as for a file output, under the name TMP.
  if (code == -2) name = u"TMP", code = 2;
  if (!g_opened) g_target.dest = 1;
  g_opened = true;
  if (code >= 1) {
    // With a device code of 1 or more the folder is read afresh at each opening and replaces one
    // typed earlier; with a lower code the kept folder stays.
    g_target.folder = get_file_name() ? get_file_name() : u"";
    while (!g_target.folder.empty() && g_target.folder.back() == u'/') g_target.folder.pop_back();
  }
  // A file name is always offered: the box's, else the one kept.
  if (code >= 1 || g_target.file.empty()) g_target.file = name.empty() ? g_target.file : with_extension(name);
  g_target.disk = get_disk_name() ? get_disk_name() : u"";
  while (!g_target.disk.empty() && g_target.disk.back() == u'/') g_target.disk.pop_back();
  // Taken after the refill, so a cancel returns to the values the dialog opened with, not to those
  // from before the opening.
  g_copy = g_target;
}

// A lone "/" is kept as the root folder: " /nc// " gives "/nc", but "/" stays "/".
std::u16string nc_folder_field(const std::u16string& typed, const std::u16string& current) {
  std::u16string s = typed;
  trim_front(s);
  trim_back(s);
  if (s.empty()) return current;
  while (s.size() > 1 && s.back() == u'/') s.pop_back();
  return s;
}

std::u16string nc_file_field(const std::u16string& typed, const std::u16string& current) {
  std::u16string s = typed;
  trim_front(s);
  if (s.empty()) return current;
  if (s.size() > kNcNameMax - 1) s.resize(kNcNameMax - 1);
  return s;
}

// Both refusals come before the first assignment, so a refused OK leaves the kept target and the
// device code untouched.
bool nc_target_ok(int dest, const std::u16string& folder, const std::u16string& disk, const std::u16string& file) {
  // A destination outside 1 to 3 counts as 1, the folder.
  const int d = dest >= 1 && dest <= 3 ? dest : 1;
  std::u16string f = nc_folder_field(folder, u""), k = nc_folder_field(disk, u"");
  if (d == 1 && f.empty()) return false;
  if (d == 2 && k.empty()) return false;
  g_target.dest = d;
  // The device code is the destination plus one: 1, 2, 3 become 2, 3, 4.
  set_KKDEV(d + 1);
  if (d == 1) g_target.folder = f;
  if (d == 2) g_target.disk = k;
  std::u16string n = nc_file_field(file, u"");
  trim_back(n);
  // An empty file name is accepted here and stays empty; nc_output_path then answers "" and
  // create_nc_command stops with message 1492.
  g_target.file = with_extension(n);
  return true;
}

// Puts back only the file name and the folder; dest and disk stay as they are.
void nc_target_cancel() {
  g_target.file = g_copy.file;
  g_target.folder = g_copy.folder;
}

std::u16string nc_output_path() {
  if (g_target.file.empty()) return u"";
  std::u16string folder = g_target.dest == 1   ? g_target.folder
                          : g_target.dest == 2 ? g_target.disk
                                               : std::u16string(get_file_name() ? get_file_name() : u"");
  // Send Direct writes the file to the NC folder before sending it.
  if (folder.empty()) return u"";
  // Folder "/nc" and file "part.NC" give "/nc/part.NC"; the root folder "/" gets no second slash.
  if (folder.back() != u'/') folder += u'/';
  return folder + g_target.file;
}

void say_not_written(const std::u16string& name) { message_with(1853, name); }
void say_bad_name(const std::u16string& name) { message_with(1855, name); }

int nc_file_dialog(KrnNcTarget& t) {
  nc_target_open();
  t = KrnNcTarget{};
  t.dest = g_target.dest;
  // Copies at most cap - 1 units, so there is room for the closing zero; a longer text is cut.
  auto put = [](wchar16* dst, size_t cap, const std::u16string& s) {
    const size_t n = std::min(s.size(), cap - 1);
    std::copy(s.begin(), s.begin() + long(n), dst);
    dst[n] = 0;
  };
  put(t.folder, VX_MAX_PATH, g_target.folder);
  put(t.disk, VX_MAX_PATH, g_target.disk);
  put(t.file, sizeof t.file / sizeof t.file[0], g_target.file);
  save_screen(0);
  const int ok = GecNcFileDlg(&t);
  save_screen(2);
  if (ok != 1) {
    nc_target_cancel();
    return 0;
  }
  if (!nc_target_ok(t.dest, t.folder, t.disk, t.file)) {
    krn_cd_message(1, 1492);
    return 0;
  }
  return 1;
}

int create_nc_command() {
  if (ifTutorRecordPlay()) {
    krn_cd_message(1, 103130);
    return 0;
  }
  if (cut_inq_npct() < 8) return 0;
  KrnNcTarget t{};
  if (nc_file_dialog(t) != 1) return 0;
  const std::u16string path = nc_output_path();
  t.dest = g_target.dest;
  auto put = [](wchar16* dst, size_t cap, const std::u16string& s) {
    const size_t n = std::min(s.size(), cap - 1);
    std::copy(s.begin(), s.begin() + long(n), dst);
    dst[n] = 0;
  };
  put(t.folder, VX_MAX_PATH, g_target.folder);
  put(t.disk, VX_MAX_PATH, g_target.disk);
  put(t.file, sizeof t.file / sizeof t.file[0], g_target.file);
  if (path.empty()) {
    krn_cd_message(1, 1492);
    return 0;
  }
  BeginWait();
  const int post = select_post();
  EndWait();
  if (post != 0) return 0;
  // Set again after the post is loaded, so that post_path runs with the destination just chosen.
  set_KKDEV(g_target.dest + 1);
  if (is_geomet(path)) {
    krn_cd_message(1, 1848);
    return 0;
  }
  BeginWait();
  const int r = post_path(path, true);
  EndWait();
  // The message and the serial transfer use the name the writer reports and happen only on
  // success; the refresh below follows either way.
  if (r == 0) {
    message_with(1854, nc_last_file());
    if (g_target.dest == 3) send_file_direct(nc_last_file());
  }
  set_disp_changed(1);
  gec_rfs();
  return r == 0 ? 1 : 0;
}

int display_ascii_command() {
  if (cut_inq_npct() < 8) return 0;
  std::u16string name = geocut_box_text();
  trim_front(name);
  if (name.empty()) name = u"GEC";
  if (select_post() != 0) return 0;
  if (is_geomet(name)) {
    krn_cd_message(1, 1848);
    return 0;
  }
  // Saved only after the early returns, so every path that sets -2 also reaches the line that
  // restores the old code.
  const int dev = get_KKDEV();
  set_KKDEV(-2);
  BeginWait();
  const int r = post_path(name, false);
  EndWait();
  // Own copy of the name, so the text stays valid while the ASCII display uses it.
  const std::u16string temp = nc_last_file();
  if (r == 0) {
    krn_set_ascii_file(temp.c_str());
    DispASCII(100672);
    krn_set_ascii_file(u"");
  }
  set_KKDEV(dev);
  // The TMP file with the post's extension is removed only after DispASCII has returned, and after
  // a failed run too.
  const std::u16string tmp = bk::global_name(u"TMP." + nc_extension(), VXF_USER);
  if (file_exists(tmp.c_str(), -1)) FileRemove(tmp.c_str());
  set_disp_changed(1);
  gec_rfs();
  return r == 0 ? 1 : 0;
}

}  // namespace gec
