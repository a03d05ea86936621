// The NC module's entries: build the program of the current order, write it.
#include <algorithm>
#include <filesystem>

#include "ncwriter.h"
#include "orddefaults.h"
#include "ordflat.h"

namespace {

// A program is built, written and let go within one call: a list of many
// contours makes one of hundreds of megabytes, which nothing reads later.
struct State {
  // Describes the latest n_pospro or n_posgec call; both clear it on entry.
  int err = 0;
  // Changes only after a successful write, so a failed or drawing-only run leaves the earlier path
  // standing.
  std::u16string last_file;
};
// One state for the whole process, created at first use and shared by both writers and the two
// query functions.
State& st() {
  static State s;
  return s;
}

// A program name: a file name without folder or extension.
bool name_ok(const wchar16* name) { return name && post_name_valid(name); }

}  // namespace

// Builds the program and drops it, so the return code is all the caller gets. It leaves the error
// of ifunc_err untouched, and a null origin counts as code 0.
int n_geotap(const wchar16*, int* origin) {
  if (get_post_name()[0] == 0) return -1;
  if (cut_inq_npct() <= 8) return 1;
  cutl::Reader r;
  nc::build(r, nc::options_for_current(origin ? *origin : 0));
  return 0;
}

int n_pospro(const wchar16* name, int, int* origin, int flag) {
  State& s = st();
  s.err = 0;
  if (get_post_name()[0] == 0) {
    s.err = 1;
    return -1;
  }
  if (cut_inq_npct() <= 8) {
    s.err = 4;
    return -1;
  }
  cutl::Reader r;
  const nc::Program prog = nc::build(r, nc::options_for_current(origin ? *origin : 0));
  // Stops before the device and the name are looked at, so a drawing run succeeds even with a name
  // that could not be written.
  if (flag == 0) return 0; // drawing only
  int dev = get_KKDEV();
  if (dev == 0 || dev == -1) return 0;
  std::u16string folder, file;
  // The display copy has a fixed file name, so the program name is not checked here and only
  // reaches the text.
  if (dev == -2) {
    folder = get_global_path(VXF_USER) ? get_global_path(VXF_USER) : u"";
    file = u"TMP." + std::u16string(get_id_name());
  } else {
    if (!name_ok(name)) {
      s.err = 2;
      return -1;
    }
    // Device 3 takes its folder from get_disk_name, the other writing devices from get_file_name.
    folder = dev == 3 ? get_disk_name() : get_file_name();
    file = std::u16string(name) + u"." + get_id_name();
  }
  // Must come before the separator is added, because back() needs a string that is not empty.
  if (folder.empty()) {
    s.err = 2;
    return -1;
  }
  std::u16string path = folder;
  if (path.back() != u'/') path += u'/';
  path += file;
  // Checked before rendering and writing, so a refused program creates no file.
  if (const int refused = nc::bevel_refusal(prog, ncpost::current_post()); refused != 0) {
    s.err = 5;
    cd_message(1, refused);
    return -1;
  }
  std::string text = nc::emit(prog, ncpost::current_post(), name ? std::u16string_view(name) : u"");
  if (!bk::write_whole_file(path, 1, [&](BkFile* f) { FileWriteBuf(f, text.data(), text.size()); })) {
    s.err = 3;
    return -1;
  }
  s.last_file = path;
  return 0;
}

int n_posgec(const wchar16* path, int) {
  State& s = st();
  s.err = 0;
  // Failures go through here so that the error code, the message to the user and the -1 stay
  // together.
  auto fail = [&](int err, std::u16string text) {
    s.err = err;
    cd_message_t(1, text.c_str());
    return -1;
  };
  if (get_post_name()[0] == 0) return fail(1, GetVexoMessage(12955));
  cutl::Reader r;
  // There must be at least one geocut contour; the search starts at the first record, and a
  // negative answer means none was found.
  if (r.next_control(0, CC_GEOCUT) < 0) return fail(4, GetVexoMessage(1851));
  const nc::Program prog = nc::build(r, nc::options_for_geocut());
  const int dev = get_KKDEV();
  if (dev == 0 || dev == -1) return 0;  // drawing only
  std::u16string full = path ? std::u16string(path) : u"";
  std::u16string folder, file, name;
  if (dev == -2) {
    folder = get_global_path(VXF_USER) ? get_global_path(VXF_USER) : u"";
    file = u"TMP." + std::u16string(get_id_name());
    name = full;
  } else {
    // "/nc/part1.iso" splits into folder "/nc", file "part1.iso" and name "part1". A path without
    // a slash leaves the folder empty and is refused below.
    const size_t cut = full.find_last_of(u'/');
    folder = cut == std::u16string::npos ? u"" : full.substr(0, cut);
    file = cut == std::u16string::npos ? full : full.substr(cut + 1);
    // The last dot parts the name, so "a.b.nc" gives "a.b"; without a dot the whole file name is
    // the name and the extension stays empty.
    name = file.substr(0, file.find_last_of(u'.'));
    // The file name comes from the user: it may not lead out of its folder.
    // The name (up to 63 units) and the extension are checked each.
    const std::u16string ext = file.size() > name.size() ? file.substr(name.size() + 1) : u"";
    if (!post_name_valid(name.c_str()) || (!ext.empty() && !post_name_valid(ext.c_str())))
      return fail(2, std::u16string(GetVexoMessage(12954)) + u" " + file);
  }
  std::error_code ec;
  // The error code overload does not throw: a folder that is missing or cannot be read counts as
  // no directory. The display copy's folder is tested here as well.
  if (folder.empty() || !std::filesystem::is_directory(bk::path8(folder), ec))
    return fail(2, std::u16string(GetVexoMessage(1852)) + u" " + folder);
  std::u16string out = folder;
  if (out.back() != u'/') out += u'/';
  out += file;
  const std::string text = nc::emit(prog, ncpost::current_post(), nc::safe_text(name));
  if (!bk::write_whole_file(out, 1, [&](BkFile* f) { FileWriteBuf(f, text.data(), text.size()); }))
    return fail(3, std::u16string(GetVexoMessage(9645)) + u" " + out);
  s.last_file = out;
  return 0;
}

int ifunc_err(void) { return st().err; }
// Points into the shared state, so a caller that needs the path past the next successful write
// must copy it.
const wchar16* nc_last_file(void) { return st().last_file.c_str(); }

// Brings the order's values into the ranges the options use: flags become 0 or 1, mark is limited
// to 0 to 4 and drill to 0 to 2. One order value, entr, sets both the sequence mode and the entry
// flag.
void nc_options_from_order(void) {
  if (!getCurOrder()) return;
  int fram = 0, entr = 0, mark = 1, comp = 0, sens = 0, dril = 0;
  ord_get_mac_opt(&fram, &entr, &mark, &comp, &sens, &dril);
  ncpost::Options o;
  o.frame = fram ? 1 : 0;
  nc_entry_from_order(entr, &o.seq, &o.entry);
  o.mark = std::clamp(mark, 0, 4);
  o.comp = comp ? 1 : 0;
  o.sens = sens ? 1 : 0;
  o.drill = std::clamp(dril, 0, 2);
  ncpost::set_options(o);
}

// The reverse way: sequence mode and entry flag are folded back into one order value. A null
// machine name is stored as an empty one, and without an order nothing happens.
void nc_options_to_order(const wchar16* machine) {
  if (!getCurOrder()) return;
  ncpost::Options o = ncpost::options();
  ord_set_mac_opt(o.frame, nc_entry_to_order(o.seq, o.entry), o.mark, o.comp, o.sens, machine ? machine : u"",
                  o.drill);
}
