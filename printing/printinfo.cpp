// The print module's information: the information line under the title
// block, the order's information list (Info List) with its display, print
// and file outputs, and the mark texts of the cutting path.
#include "printinfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "ordfigures.h"
#include "ordflat.h"
#include "prefkit.h"
#include "printlist.h"
#include "viewkit.h"

namespace prn {

namespace {

// The fallback covers both a null answer and an empty text.
std::u16string message(long n, const char16_t* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? std::u16string(reinterpret_cast<const char16_t*>(t)) : std::u16string(fallback);
}

// Goes through unsigned char so that a byte above 127 becomes 128 to 255 instead of a
// sign-extended code.
std::u16string ascii(const char* s) {
  std::u16string r;
  for (; *s; ++s) r.push_back(char16_t(static_cast<unsigned char>(*s)));
  return r;
}

// unique counts from 0 here, while ord_inq_locin counts from 1. The zeroed buffer reads as an
// empty name when nothing is written into it.
std::u16string part_name(int unique) {
  wchar16 buf[80] = {};
  ord_get_detpa(unique, buf);
  return reinterpret_cast<const char16_t*>(buf);
}

// Placements and cut placements per unique part (index from 0).
struct PartCount {
  int placed = 0, cut = 0;
};
std::vector<PartCount> part_counts() {
  // A negative count is raised to 0 first; cast straight to size_t it would become a huge size.
  std::vector<PartCount> c(size_t(std::max(0, ord_inq_npart())));
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    const int u = ord_inq_locin(i);
    // Part number 3 goes to c[2]. A placement with number 0 or less, or beyond the part count,
    // falls in no row, yet info_line still counts it.
    if (u <= 0 || size_t(u) > c.size()) continue;
    ++c[size_t(u - 1)].placed;
    if (ord_inq_kutnum(i) > 0) ++c[size_t(u - 1)].cut;
  }
  return c;
}

void cannot_write(const std::u16string& path) {
  bk::ui_host().message(1, message(9645, u"The file cannot be written:") + u" " + path);
}

}  // namespace

std::u16string info_line() {
  if (!ord_is_order()) return {};
  int cut = 0;
  // Adds the comparison, not the number: placements with 0, 1 and 4 give 2 cut.
  for (int i = 0; i < ord_inq_nparts(); ++i) cut += ord_inq_kutnum(i) > 0;
  float used = 0;
  n_utilit(APP_PRINT, &used);
  char n[64];
  std::u16string s;
  std::snprintf(n, sizeof n, " %d", ord_inq_nparts());
  s += message(5123, u"Parts") + ascii(n);
  std::snprintf(n, sizeof n, " %d", cut);
  s += u"   " + message(5124, u"Cut") + ascii(n);
  std::snprintf(n, sizeof n, " %.1f %%", double(used));
  s += u"   " + message(5125, u"Used") + ascii(n);
  return s;
}

// Entries stand in the order of the part index, and write_info_list reads its selection by that
// same index, so neither may be sorted or filtered alone.
std::vector<std::u16string> info_entries() {
  std::vector<std::u16string> e;
  if (!ord_is_order()) return e;
  const std::vector<PartCount> c = part_counts();
  for (size_t u = 0; u < c.size(); ++u) {
    char n[64];
    std::snprintf(n, sizeof n, "%6d %6d", c[u].placed, c[u].cut);
    // Cut and padded to 32 units so that the two number columns line up under the heading of
    // write_info_list, which uses the same widths 32, 6 and 6. "ARM" gets 29 blanks.
    std::u16string name = part_name(int(u)).substr(0, 32);
    name.resize(std::max<size_t>(name.size(), 32), u' ');
    e.push_back(name + ascii(n));
  }
  return e;
}

int write_info_list(const std::u16string& path, const int* selection, int count, int* lines) {
  const std::vector<std::u16string> entries = info_entries();
  int rows = 0;
  const bool ok = bk::write_whole_file(path, 1, [&](BkFile* out) {
    wchar16 name[80] = {};
    get_order_name(name, 65);
    FileWriteFormat(out, "%s %s\r\n", bk::line8(message(208, u"Order")).c_str(), bk::line8(name).c_str());
    FileWriteFormat(out, "%s\r\n\r\n", bk::line8(info_line()).c_str());
    FileWriteFormat(out, "%-32s %6s %6s\r\n", bk::line8(message(5126, u"Part")).c_str(),
                    bk::line8(message(5127, u"Placed")).c_str(), bk::line8(message(5124, u"Cut")).c_str());
    for (size_t i = 0; i < entries.size(); ++i) {
      // Entries at or past count are written whatever the selection: with count 2 and five
      // entries, the last three always go out.
      if (selection && int(i) < count && !selection[i]) continue;
      FileWriteFormat(out, "%s\r\n", bk::line8(entries[i]).c_str());
      ++rows;
    }
  });
  // Set after a failure too, so callers must go by the return value.
  if (lines) *lines = rows;
  return ok ? 0 : -1;
}

int info_list_command() {
  // The information record: the order's parts; without an order there is
  // nothing to list.
  if (!ord_is_order()) return 0;
  std::vector<std::u16string> entries = info_entries();
  std::vector<int> selection(entries.size(), 1);
  std::u16string file;
  const int r = krn_prn_list_of_rows(entries, 100674, u"FLIST.PRT", selection.data(), int(selection.size()), &file);
  save_screen(1);
  // The answers handled are 10 display, 11 print and 12 file. Any other one ends the command with
  // 1, because 0 stands for "no order".
  if (r != 10 && r != 11 && r != 12) return 1;
  // While ifTutorRecordPlay() holds, only the display is allowed; print and file end here with a
  // message.
  if (r != 10 && ifTutorRecordPlay()) {
    krn_cd_message(1, 103110);
    return 1;
  }
  int lines = 0;
  if (r == 12) {
    if (write_info_list(file, selection.data(), int(selection.size()), &lines) != 0) {
      cannot_write(file);
    } else {
      std::u16string t = GetVexoMessage(120911);
      // Replaced by hand and not through a format call, so a percent sign in the path stays as it
      // is. A message without %s gets the path at its end.
      const size_t at = t.find(u"%s");
      if (at != std::u16string::npos) t.replace(at, 2, file);
      else t += u" " + file;
      bk::ui_host().message(1, t);
    }
    return 1;
  }
  // Display and print go through a private work file, removed afterwards.
  const std::u16string work = krn_private_listing_file("INFO");
  // An empty work name stops the test before any writing; the message then shows the listings
  // path, as there is no file name to show.
  if (work.empty() || write_info_list(work, selection.data(), int(selection.size()), &lines) != 0) {
    cannot_write(work.empty() ? std::u16string(reinterpret_cast<const char16_t*>(get_global_path(VXF_LISTINGS)))
                              : work);
  } else if (r == 10) {
    krn_set_ascii_file(reinterpret_cast<const wchar16*>(work.c_str()));
    DispASCII(100674);
    // Cleared at once, since the file it names is removed below.
    krn_set_ascii_file(nullptr);
  } else {
    G_PRFILE(reinterpret_cast<const wchar16*>(work.c_str()), 0);
  }
  if (!work.empty()) {
    std::error_code ec;
    // The error_code form does not throw when the file was never created.
    std::filesystem::remove(bk::path8(work), ec);
  }
  return 1;
}

int draw_mark_texts(int flag) {
  if (!flag || cut_inq_npct() <= 0) return 0;
  float h = get_UserRealValue(25, nullptr);
  // Written as a negated test so that NaN also falls back to 10, besides 0 and negative heights.
  if (!(h > 0)) h = 10;
  int col = inq_color_indx();
  set_color_ind(kMarkTextColor);
  int n = 0;
  cutl::Reader r;
  for (const cutl::Element& e : r.elements()) {
    if (e.code != CC_TEXT) continue;
    // Keeps what stands before the first zero unit; without one, find gives npos and the whole
    // text stays.
    const std::u16string t = e.text.substr(0, e.text.find(u'\0'));
    if (t.empty()) continue;
    cg_draw_text(e.point.x, e.point.y, h, reinterpret_cast<const wchar16*>(t.c_str()));
    ++n;
  }
  set_color_ind(col);
  return n;
}

}  // namespace prn

extern "C" int down_title(wchar16* buf, int cap) {
  if (!buf || cap <= 0) return 0;
  // Leaves one unit for the closing zero: cap 10 copies at most 9, cap 1 gives an empty text and
  // 0. The length answered is that of the shortened text.
  const std::u16string s = prn::info_line().substr(0, size_t(cap - 1));
  std::copy(s.begin(), s.end(), buf);
  buf[s.size()] = 0;
  return int(s.size());
}
