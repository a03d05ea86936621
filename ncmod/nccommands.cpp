// The NC commands: Create NC File, Display NC File, Options and Display
// ASCII; the NC file's name and folder, the origin check, the drawing of the
// NC path step by step (on a worker that hands its steps to the screen
// through a queue), and the Post Options values.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "corekit.h"
#include "cutlist.h"
#include "lessonkit.h"
#include "ncmod_internal.h"
#include "ncwriter.h"
#include "orddefaults.h"
#include "orddraw.h"
#include "ordflat.h"
#include "prefkit.h"
#include "viewkit.h"

using namespace ncm;

namespace {

bool lesson_runs() {
  int m = JournApiGetMode();
  return m == 1 || m == 2;
}

// A step of the NC path drawn and counted.
void draw_counted(const nc::Step& s) {
  nc::draw_step(s);
  ++st().steps;
}

// The program of the current cutting list for the drawing (empty when the
// list holds no cut).
nc::Program program_now(int origin) {
  if (cut_inq_npct() <= 8 || get_post_name()[0] == 0) return {};
  cutl::Reader r;
  return nc::build(r, nc::options_for_current(origin));
}

// The stop key "0" ends a walk; digits stay queued for the module.
int stop_key() {
  if (st().key_flag.load() && st().pending_key.load() == '0') {
    check_key_nc();
    return -1;
  }
  return 0;
}

// Display NC File's worker: paces the steps made on the screen's thread and
// hands each back to it to draw; the done flag at its end.
struct NcDrawJob {
  const std::vector<nc::Step>* steps;
  int delay;
};
void NcDrawThread(void* arg) {
  const auto* job = static_cast<const NcDrawJob*>(arg);
  nc::walk_steps(*job->steps, job->delay, stop_key,
                 [](const nc::Step& x) { krn::post_draw([x] { draw_counted(x); }); });
  st().done = 1;
}

// True while a bevel test run's program is shown: its pieces are what the
// NC file cuts, not the test order's own parts.
bool showing_test() {
  const State& s = st();
  return !s.test_steps.empty() && s.test_order == order_name();
}

void draw_order() {
  cg_erase_wind(0);
  set_ovl(0);
  if (showing_test()) ord_draw_plate();
  else ord_draw_order();
}

// The steps of the NC path drawn on the screen.
std::vector<nc::Step> path_steps(int origin) {
  if (showing_test()) return st().test_steps;
  return nc::steps_of(program_now(origin));
}

std::u16string file_text(const std::u16string& path) {
  std::string bytes;
  if (FILE* f = fopen(bk::path8(path).c_str(), "rb")) {
    char buf[8192];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    fclose(f);
  }
  return bk::from_utf8(bytes);
}

bool enough_records() { return cut_inq_npct() >= 8; }

// Whether a program can be written to path: a usable name and a loaded
// post; says why not.
bool output_possible(const std::u16string& path) {
  if (path.empty()) {
    say(1, 12954, u"The NC file's name or extension cannot be used for a file.");
    return false;
  }
  if (get_post_name()[0] == 0) {
    say(1, 12955, u"No post is loaded: the NC file was not written.");
    return false;
  }
  return true;
}

}  // namespace

namespace ncm {

void draw_all() {
  draw_order();
  st().steps = 0;
  for (const nc::Step& s : path_steps(st().origin == 0 ? -1 : st().origin)) draw_counted(s);
  set_disp_changed(1);
}

bool safe_name(std::u16string_view name) {
  if (name.empty() || name.size() > 64) return false;
  if (name.find(u"..") != std::u16string_view::npos) return false;
  for (char16_t c : name)
    if (c < 0x20 || c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
        c == u'>' || c == u'|' || c == 0x7f)
      return false;
  return true;
}

std::u16string file_path(std::u16string_view folder, std::u16string_view name, std::u16string_view ext) {
  if (!safe_name(name) || !safe_name(ext) || ext.find(u'.') != std::u16string_view::npos) return {};
  std::u16string p(folder);
  if (!p.empty() && p.back() != u'/' && p.back() != u'\\') p += u'/';
  return p + std::u16string(name) + u"." + std::u16string(ext);
}

std::u16string private_temp_folder() {
  State& s = st();
  struct stat sb;
  if (!s.temp_folder.empty() && ::stat(bk::path8(s.temp_folder).c_str(), &sb) == 0) return s.temp_folder;
  const char* base = getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vexo5-nc-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) return {};
  s.temp_folder = bk::from_utf8(buf.data());
  return s.temp_folder;
}

int write_program(const std::u16string& path, std::u16string_view name, int* origin) {
  if (!output_possible(path)) return -1;
  std::u16string folder = path.substr(0, path.find_last_of(u'/') == std::u16string::npos ? 0 : path.find_last_of(u'/'));
  struct stat sb;
  if (!folder.empty() && (::stat(bk::path8(folder).c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode))) {
    cd_message_t(1, (u"The folder " + folder + u" does not exist: the NC file was not written.").c_str());
    return -1;
  }
  cutl::Reader r;
  nc::Program p = nc::build(r, nc::options_for_current(origin ? *origin : 0));
  // A post that cannot tilt the torch would cut bevelled parts square.
  if (nc::bevel_refusal(p, ncpost::current_post()) != 0) {
    say(1, 12956, u"The post cannot tilt the torch: the order's bevels would be cut square, so the NC file was not written.");
    return -1;
  }
  std::string text = nc::emit(p, ncpost::current_post(), name);
  if (!bk::write_whole_file(path, 1, [&](BkFile* f) { FileWriteBuf(f, text.data(), text.size()); })) {
    cd_message_t(1, (u"The NC file " + path + u" cannot be written.").c_str());
    return -1;
  }
  return 0;
}

bool origin_differs(int corner, float fx, float fy, float x0, float y0) {
  float ox = 0, oy = 0;
  if (corner == 2 || corner == 3) ox = fx;
  if (corner == 1 || corner == 2) oy = fy;
  return std::fabs(ox - x0) > 0.01f || std::fabs(oy - y0) > 0.01f;
}

DialogOptions dialog_from_order(int frame, int entry, int mark, int comp, int sens, int drill) {
  DialogOptions d;
  d.seq6 = entry == 2 || entry == 3;
  if (entry == 3) entry = 1;
  if (entry == 2) entry = 0;
  d.frame = std::clamp(frame, 0, 1);
  d.entry = std::clamp(entry, 0, 1);
  d.mark = std::clamp(mark, 0, 4);
  d.comp = std::clamp(comp, 0, 1);
  d.sens = std::clamp(sens, 0, 1);
  d.drill = std::clamp(drill, 0, 2);
  return d;
}

int order_entry(const DialogOptions& d) { return nc_entry_to_order(d.seq6 ? 6 : 0, d.entry); }

void apply_options(const DialogOptions& d) {
  int entry = order_entry(d);
  if (ord_is_order()) {
    wchar16 machine[65] = {0};
    ord_inq_macnam(machine);
    ord_set_mac_opt(d.frame, entry, d.mark, d.comp, d.sens, machine, d.drill);
    // The post takes the order's values through the one entry conversion.
    nc_options_from_order();
    return;
  }
  ncpost::Options o;
  o.frame = d.frame;
  nc_entry_from_order(entry, &o.seq, &o.entry);
  o.mark = d.mark;
  o.comp = d.comp;
  o.sens = d.sens;
  o.drill = d.drill;
  ncpost::set_options(o);
}

}  // namespace ncm

extern "C" {

int nc_file_target(wchar16* name, wchar16* folder) {
  State& s = st();
  if (!s.initialised) {
    s.file_name = order_name();
    s.nc_folder = get_file_name();
    s.disk_folder = get_disk_name();
    s.choice = 1;
  }
  if (name) u16ncpy0(name, s.file_name.c_str(), 65);
  std::u16string f;
  int r = 1;
  if (s.choice == 1) {
    f = s.nc_folder;
    r = 2;
  } else if (s.choice == 2) {
    f = s.disk_folder;
    r = 3;
  }
  if (folder) u16ncpy0(folder, f.c_str(), VX_MAX_PATH);
  return r;
}

void nc_file_name(wchar16* out) {
  if (!out) return;
  wchar16 name[65], folder[VX_MAX_PATH];
  nc_file_target(name, folder);
  u16ncpy0(out, file_path(folder, name, get_id_name()).c_str(), VX_MAX_PATH);
}

void nc_check_origin(int* origin) {
  if (!origin) return;
  if (n_get_tub_flag() > 0) {
    *origin = -1;
    return;
  }
  int corner = 0;
  get_KKC(8, &corner);
  wchar16 buf[65];
  float fx = 0, fy = 0;
  ord_inq_forma(buf, &fx, &fy);
  if (cut_inq_npct() < 1) return;
  // A batch run asks nothing: its programs stay where the path puts them,
  // as the batch's own NC generation does.
  if (*origin == 0 && in_batch()) {
    *origin = -1;
    return;
  }
  if (origin_differs(corner, fx, fy, cut_xct(0), cut_yct(0)) && *origin == 0) {
    save_screen(0);
    int yes = cdf_question(4126, 4, 0);
    tape_rfs();
    save_screen(2);
    *origin = yes == 1 ? 1 : -1;
  }
}

int nc_create_file(const wchar16* machine) {
  State& s = st();
  bool batch = in_batch(), silent = silent_batch();
  if (!batch) {
    cg_erase_wind(13);
    if (nc_create_dialog() != 1) return -1;
  } else {
    if (!silent) cg_erase_wind(13);
    // Without the dialog every order gets its own name, so that one run
    // never writes two orders into one file.
    nc_file_target(nullptr, nullptr);
    s.initialised = true;
    s.file_name = order_name();
  }
  if (!machine || !machine[0]) {
    say(1, 12950, u"The order names no machine: the NC file was not written.");
    return -1;
  }
  wchar16 name[65], folder[VX_MAX_PATH];
  int target = nc_file_target(name, folder);
  int dev = get_KKDEV();
  if (dev != 2 && dev != 3 && dev != 4) dev = target == 3 ? 3 : target == 2 ? 2 : 4;
  // Send Direct writes the file into the NC folder first.
  std::u16string dir = dev == 4 ? (s.nc_folder.empty() ? std::u16string(get_file_name()) : s.nc_folder)
                                : std::u16string(folder);
  std::u16string path = file_path(dir, name, get_id_name());
  set_KKDRAW(silent ? 0 : 1);
  ord_moment();
  if (!silent) draw_order();
  nc_check_origin(&s.origin);
  set_LOWS(0);
  s.done = 0;
  set_nc_end_draw(0);
  s.drawn = 0;
  int r = write_program(path, name, &s.origin);
  s.done = 1;
  set_nc_end_draw(1);
  if (!silent) tape_rfs();
  s.drawn = 1;
  if (r != 0) return -1;
  if (dev == 4 && send_file_direct(path.c_str()) != 0) return -1;
  if (!silent) {
    // Where the program went, in a box the user answers: the message line
    // is taken over by the drawing that follows.
    std::u16string t = GetVexoMessage(120915);
    const size_t at = t.find(u"%s");
    if (at != std::u16string::npos) t.replace(at, 2, path);
    else t += u" " + path;
    cd_message_t(1, t.c_str());
  }
  return 1;
}

int nc_write_test_program(int mode) {
  st().test_steps.clear();
  if (mode < 1 || mode > 3) return -1;
  const std::u16string name = bk::format("BEV_TEST%d", mode);
  const std::u16string path = file_path(get_file_name(), name, get_id_name());
  if (!output_possible(path)) return -1;
  // The test pieces of the run (one per test angle) on the test order's
  // plate, in its thickness.
  std::vector<nc::TestPiece> pieces;
  for (const krn::BevelTestCut& c : krn::bevel_test_cuts()) pieces.push_back({c.angle, c.tilt, c.feed, c.widen});
  wchar16 buf[65];
  float fx = 0, fy = 0;
  ord_inq_forma(buf, &fx, &fy);
  nc::Program p;
  const int why = nc::bevel_test_program(pieces, krn::bevel_test_width(), ord_get_ord_thickness(), fx, fy, &p);
  if (why != 0) {
    if (why == nc::kTestDoesNotFit)
      say(1, 120011, u"The bevel test pieces do not fit on the test plate: no test program was written.");
    else
      say(1, 120010, u"The bevel test run has no test piece: no test program was written.");
    return -1;
  }
  if (nc::bevel_refusal(p, ncpost::current_post()) != 0) {
    say(1, 12956, u"The post cannot tilt the torch: the order's bevels would be cut square, so the NC file was not written.");
    return -1;
  }
  const std::string text = nc::emit(p, ncpost::current_post(), name);
  if (!bk::write_whole_file(path, 1, [&](BkFile* f) { FileWriteBuf(f, text.data(), text.size()); })) {
    cd_message_t(1, (u"The NC file " + path + u" cannot be written.").c_str());
    return -1;
  }
  // The screen shows the pieces just written, and keeps them through the
  // module's redraws.
  st().test_steps = nc::steps_of(p);
  st().test_order = order_name();
  draw_all();
  // "Bevel test run 1. The NC program was written: <path>"
  const std::u16string told = std::u16string(GetVexoMessage(100604)) + bk::format(" %d. ", mode) +
                              GetVexoMessage(100605) + u" " + path;
  cd_message_t(1, told.c_str());
  return 0;
}

void nc_draw_path(int speed) {
  State& s = st();
  set_nc_end_draw(0);
  s.done = 0;
  s.drawn = 0;
  s.steps = 0;
  if (ord_is_order()) {
    set_KKDRAW(1);
    int dev = get_KKDEV();
    set_KKDEV(0);
    cg_erase_wind(13);
    set_LOWS(nc_draw_delay(speed));
    draw_order();
    const std::vector<nc::Step> steps = path_steps(s.origin == 0 ? -1 : s.origin);
    nc::walk_steps(steps, get_LOWS(), stop_key, [](const nc::Step& x) {
      draw_counted(x);
      krn_update_screen();
      krn_pump_events(0);
    });
    set_KKDEV(dev);
  }
  s.done = 1;
  set_nc_end_draw(1);
  s.drawn = 1;
}

void nc_redraw_path(int speed) {
  if (st().done.load() && st().drawn.load()) nc_draw_path(speed);
}

int nc_display_file(void) {
  State& s = st();
  bool batch = in_batch();
  int speed = 0;
  if (!batch) {
    save_screen(0);
    int ok = get_drawing_speed(&speed, nullptr);
    save_screen(1);
    if (ok != 1) return -1;
  }
  if (!batch || batch_shows()) set_KKDRAW(1);
  nc_check_origin(&s.origin);
  save_screen(2);
  s.drawn = 0;
  cg_erase_wind(13);
  if (lesson_runs() || (batch && batch_shows())) {
    nc_draw_path(speed);
    set_nc_end_draw(1);
    s.drawn = 1;
    return 0;
  }
  // The worker: the program is built here, the worker only paces its steps
  // and hands them over; neither the order nor the drawing is touched
  // by it.
  if (!ord_is_order()) {
    s.drawn = 1;
    return 0;
  }
  const std::vector<nc::Step> steps = path_steps(s.origin == 0 ? -1 : s.origin);
  const int delay = nc_draw_delay(speed);
  set_LOWS(delay);
  draw_order();
  s.steps = 0;
  set_nc_end_draw(0);
  s.done = 0;
  // The worker only paces the steps; the screen's thread draws them.
  NcDrawJob job{&steps, delay};
  const int r = krn::run_drawing_worker([&job] { NcDrawThread(&job); }, [&] { return s.done.load(); });
  // The module must not stay in the drawing state.
  s.done = 1;
  set_nc_end_draw(1);
  s.drawn = 1;
  krn_update_screen();
  return r == 0 ? 0 : -1;
}

int nc_init_actions(int command) {
  State& s = st();
  if (drawing()) {
    reset_draw();
    return 1;
  }
  setupGui(command);
  set_KKEOBI(1);
  switch (command) {
    case 10601: {
      if (lesson_runs()) {
        krn_cd_message(1, 103130);
        return 0;
      }
      if (!enough_records()) return 0;
      if (order_name().empty()) return 0;
      wchar16 machine[65];
      int missing = 0;
      nc_get_order_machine(machine, &missing);
      if (!machine[0]) {
        say(1, 12950, u"The order names no machine: the NC file was not written.");
        return 0;
      }
      save_screen(0);
      int r = nc_create_file(machine);
      if (r == -1) {
        tape_rfs();
        save_screen(2);
        s.drawn = 1;
        return 0;
      }
      save_screen(2);
      return 1;
    }
    case 10602: {
      s.drawn = 0;
      int r = nc_display_file();
      s.drawn = 1;
      return r == -1 ? 0 : 1;
    }
    case 10603: {
      save_screen(0);
      int changed = 0;
      int r = nc_options_dialog(&changed);
      save_screen(1);
      if (r == 1 && changed) {
        s.drawn = 1;
        tape_rfs();
      }
      save_screen(2);
      return 1;
    }
    case 10604: {
      int dev = get_KKDEV();
      if (!enough_records() || order_name().empty()) return 0;
      wchar16 machine[65];
      int missing = 0;
      nc_get_order_machine(machine, &missing);
      if (!machine[0]) {
        say(1, 12950, u"The order names no machine: the NC file was not written.");
        return 0;
      }
      s.drawn = 0;
      set_KKDRAW(0);
      set_KKDEV(-2);
      // The display copy lives in a private temporary folder.
      std::u16string dir = private_temp_folder();
      std::u16string path = dir.empty() ? std::u16string() : file_path(dir, u"TMP", get_id_name());
      nc_check_origin(&s.origin);
      BeginWait();
      s.done = 0;
      set_nc_end_draw(0);
      set_LOWS(0);
      s.display_copy = path;
      int r = write_program(path, order_name(), &s.origin);
      s.done = 1;
      set_nc_end_draw(1);
      if (r == 0) {
        s.ascii_text = file_text(path);
        save_screen(0);
        krn_set_ascii_file(path.c_str());
        DispASCII(100672);
        krn_set_ascii_file(u"");
        save_screen(2);
      }
      set_KKDRAW(1);
      set_KKDEV(dev);
      if (!path.empty()) FileRemove(path.c_str());
      s.display_copy.clear();
      s.drawn = 1;
      EndWait();
      return 1;
    }
    default:
      return 0;
  }
}

}  // extern "C"
