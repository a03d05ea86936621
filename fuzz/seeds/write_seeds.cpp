// Writes the seed corpus of every fuzz program with the system's own
// writers: fuzz_write_seeds <corpus folder> makes <corpus folder>/<name>/.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "inforecord.h"
#include "batchlists.h"
#include "batchrun_journal.h"
#include "run_state_text.h"
#include "batchrun_report.h"
#include "bevelbase.h"
#include "corekit.h"
#include "fuzz_home.h"
#include "order_sample.h"
#include "scriptbind.h"
#include "shapestore.h"
#include "slantmod.h"
#include "tracemod.h"

namespace fs = std::filesystem;

namespace {

fs::path g_out;

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(g_out / target);
  std::ofstream(g_out / target / name, std::ios::binary | std::ios::trunc) << bytes;
}

// A file as the writer wrote it and, when that is UTF-16, as UTF-8 text
// (readers take both; plain text mutates better).
void seed_both(const std::string& target, const std::string& bytes) {
  const std::string plain = vxfuzz::utf8_of_file(bytes);
  seed(target, "plain", plain);
  if (plain != bytes) seed(target, "utf16", bytes);
}

std::string file_of(const std::u16string& path) { return bytes_of(bk::path8(path)); }

// The first lines of one of the program's language files.
std::string head_lines(const std::string& file, int lines) {
  std::istringstream in(bytes_of(fs::path(bk::path8(bk::program_dir())) / file));
  std::string out, line;
  for (int k = 0; k < lines && std::getline(in, line); ++k) out += line + "\n";
  return out;
}

// Every kind of geometry item: point, line, arc, line string with an arc,
// spline, bevel cut, bevel mark, texts, symbol and little hole.
void sample_geometry() {
  n_geomet_free();
  n_datapt1(1.5f, -2.25f, -1);
  n_dataln1(0, 0, 10, 20, -1);
  n_dataar1(5, -1, 0, 0, 5, 0, 0, 5, -1);
  const float pl[] = {0, 0, 5, 0, 5, 5, 1e25f, 0, 2, 1, 5, 7, 5, 9};
  n_datast1(pl, 7, -1);
  const float xs[] = {0, 5, 5}, ys[] = {0, 0, 5};
  n_datast_spline1(xs, ys, 3, -1);
  n_data_bevelcut1(pl, 7, -1);
  n_data_bmark1(pl + 2, -1);
  n_data_part_text1(0, 1, 2, 0.5f, 3, 1, 0, u"PART-1 \u00c5", -1);
  n_data_ord_text1(4, 5, 0, 2, u"order", -1);
  n_data_symbol(2, 0, 7, 8, 1, 2, -1);
  n_set_geo_limits(-5, -5, 20, 20);
}

void settings_seeds() {
  set_UserMilim(1);
  set_UserReal(46, 0.02f);
  CUTSETDSC ext = *get_UserExtern();
  put_UserMachine(u"Plasma 1", &ext, nullptr, nullptr, nullptr);
  insert_UserMaterial(0, u"ST37");
  insert_UserMaterial(1, u"INOX \u00c5");
  add_UserThick(10);
  add_UserThick(2.5f);
  add_UserRad(4);
  add_UserRad(12.5f);
  set_UserTitle(0, u"Left \u00c5");
  set_UserTitle(2, u"Right");
  setUserProjects({u"Bridge", u"Hall 2"});
  set_UserInt(11, 2);
  n_wruser(0);
  seed_both("user_settings", file_of(pk_settings_path()));
  // Values outside their rows of the settings map (the reader puts the
  // defaults in their place): a lead-in kind 0, a gap that is no number, a
  // reference to a family that does not exist, and a reference that does.
  seed("user_settings", "ranges",
       vxfuzz::utf8_of_file(file_of(pk_settings_path())) +
           "I 1 9\r\nI 27 0\r\nI 4 -3\r\nR 80 nan\r\nR 36 -4\r\nR 4 290001\r\nR 3 80012\r\nR 14 1e30\r\n");
}

void config_seeds() {
  n_add_config(u"Shop");
  n_write_config();
  // The folders of this run's workspace and program stand for ones of a
  // usual installation, so that the seeds do not depend on where they were
  // written.
  std::string text = vxfuzz::utf8_of_file(file_of(bk::join_path(bk_workspace(), u"CONFIG.VXO")));
  for (auto [from, to] : {std::pair{bk::to_utf8(bk_workspace()), std::string("/home/cutter/.local/share/vexo5")},
                          std::pair{bk::to_utf8(bk::program_dir()), std::string("/opt/vexo5/bin")}}) {
    for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
  }
  seed("config_file", "plain", text);
  // The access code: as this version keeps it (a hash) and as an earlier one
  // kept it (in clear, hashed when read).
  setAuthCode(u"Ab12x");
  n_write_config();
  std::string hashed = vxfuzz::utf8_of_file(file_of(bk::join_path(bk_workspace(), u"CONFIG.VXO")));
  for (auto [from, to] : {std::pair{bk::to_utf8(bk_workspace()), std::string("/home/cutter/.local/share/vexo5")},
                          std::pair{bk::to_utf8(bk::program_dir()), std::string("/opt/vexo5/bin")}}) {
    for (size_t at; (at = hashed.find(from)) != std::string::npos;) hashed.replace(at, from.size(), to);
  }
  seed("config_file", "hashed_code", hashed);
  const std::string code = bk::to_utf8(getAuthCode());
  std::string clear = hashed;
  if (size_t at = clear.find(code); at != std::string::npos) clear.replace(at, code.size(), "Ab12x");
  seed("config_file", "clear_code", clear);
  setAuthCode(u"");
  n_write_config();
}

void language_seeds() {
  seed("messages_file", "messages", head_lines("MESS_EN.VXO", 40));
  seed("menu_file", "menu", head_lines("MENU_EN.VXO", 60));
}

void geometry_seeds() {
  sample_geometry();
  n_wrgeo(VXF_USER, u"SEED.VXO");
  seed("geo_file", "plain", file_of(bk::global_name(u"SEED.VXO", VXF_USER)));
  set_UserInt(55, 0);
  sample_geometry();
  n_wrgeo(VXF_USER, u"SEED16.VXO");
  set_UserInt(55, 1);
  seed("geo_file", "utf16", file_of(bk::global_name(u"SEED16.VXO", VXF_USER)));

  sample_geometry();
  const std::u16string block = bk::global_name(u"BLOCK.TXT", VXF_USER);
  BkFile* f = FileCreateText(block.c_str(), 1);
  write_current_geo(1, f);
  FileClose(f);
  seed("geo_block", "spaces", file_of(block));
  f = FileCreateText(block.c_str(), 1);
  write_current_geoIO(f);
  FileClose(f);
  seed("geo_block", "tabs", file_of(block));
}

void symbol_seeds() {
  const std::u16string path = bk::global_name(u"SYMBOLS.VXO", VXF_SYMBOLS);
  std::ofstream(bk::path8(path), std::ios::binary | std::ios::trunc) << "981210\r\n  0\r\n";
  GEOSYMLIB* lib = get_userdraw();
  if (!lib) return;
  symbol_free(lib);
  get_symbols_number(lib);
  for (int k = 0; k < 2; ++k) {
    n_geomet_free();
    n_dataln1(0, 0, 10, float(k), -1);
    n_data_part_text1(0, 1, 2, 0, 3, 0, 0, k ? u"B" : u"A", -1);
    n_set_geo_limits(0, 0, 10, 3);
    GEOMETRY g{};
    save_Geometry(&g);
    add_geo(&g, k, lib);
    geo_free(&g);
  }
  write_symbols(lib);
  seed_both("symbol_library", file_of(path));
  symbol_free(lib);
}

// The plain text of a current order file in the layout of 20030810: no
// machine type line in the head and no summary; the machine type after the
// grain line, the order attributes (attrs records of three lines) before the
// parts, and no seventh automatic cutting value. Empty when the text does not
// have the lines looked for.
std::string layout_20030810(const std::string& text, int attrs) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  auto index_of = [](const std::vector<std::string>& v, const std::string& s) {
    for (size_t k = 0; k < v.size(); ++k)
      if (v[k] == s) return k;
    return v.size();
  };
  const size_t end = index_of(lines, "*********** End of Summary ****************");
  if (end + 2 > lines.size() || lines.size() < size_t(11 + 3 * attrs)) return {};
  std::vector<std::string> old(lines.begin(), lines.begin() + 8);
  old[0] = "20030810";
  std::vector<std::string> body(lines.begin() + long(end) + 2, lines.end());
  const size_t leads = index_of(body, "Leads_descriptions");
  if (leads == 0 || leads >= body.size()) return {};
  body.insert(body.begin() + long(leads) - 1, lines[8]);
  const size_t up = index_of(body, "Unique_Parts");
  if (up >= body.size()) return {};
  body.insert(body.begin() + long(up), lines.begin() + 9, lines.begin() + 11 + 3 * attrs);
  body.pop_back();
  old.insert(old.end(), body.begin(), body.end());
  std::string out;
  for (const std::string& l : old) out += l + "\r\n";
  return out;
}

void order_seeds() {
  vxfuzz::sample_order();
  std::u16string name = u"SEED.ORD";
  if (getCurOrder()->Write(name.c_str(), APP_CUT) != 0) return;
  const std::string bytes = file_of(bk::global_name(name, VXF_ORDERS));
  const std::string text = vxfuzz::utf8_of_file(bytes);
  seed_both("order_file", bytes);
  seed_both("order_summary", bytes);
  seed_both("order_open", bytes);
  // The older summary and part records are read for files before 20030819.
  const std::string older = layout_20030810(text, getCurOrder()->getOrderAttrCount());
  if (!older.empty()) {
    seed("order_summary", "plain_20030810", older);
    seed("order_open", "plain_20030810", older);
  }
  vxfuzz::OrderParts parts;
  if (vxfuzz::split_order(text, parts)) seed("cut_list", "list", parts.list);
  order_free();
}

// Definition files of the script host, plain and scrambled, and the
// decoder's input (two leading bytes choose its chunk and room).
void script_seeds() {
  const std::string defs =
      "# parts of a plate\r\n"
      "set ctcl_total 0\r\n"
      "proc CTCL_go {} {\r\n"
      "    global ctcl_count ctcl_total\r\n"
      "    for {set i 0} {$i < $ctcl_count} {incr i} {set ctcl_total [expr {$ctcl_total + $i}]}\r\n"
      "    if {$ctcl_total > 2} {CTCL_abort \"too many\"}\r\n"
      "    return [CTCL_get_env_var VEXO5_SCRIPT_MACHINE]\r\n"
      "}\r\n"
      "proc CTCL_boot {} {CTCL_setDebugMode off}\r\n";
  const std::string scrambled = scriptbind::encode_text(defs);
  seed("script_definition", "plain", defs);
  seed("script_definition", "scrambled", scrambled);
  seed("script_decoder", "plain", "\x07\x10" + defs);
  seed("script_decoder", "scrambled", "\x10\x03" + scrambled);
  seed("script_decoder", "damaged", "\x02\x21" + scrambled.substr(0, 40) + "`~`~Zz\xc3" + scrambled.substr(40));
}

// The bevel parameter file with a set in each base: values, both tables
// and a stored spline.
void bevel_seeds() {
  bev_info_free();
  bev::reset_state();
  read_bevel_data_base();
  BevelParams r;
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 7; ++i) r.curve[k].v[i] = float(k + i) * 1.25f;
  for (int i = 0; i < 80; ++i) r.angle.v[i] = float(i % 8);
  for (int i = 0; i < 90; ++i) r.kerf.v[i] = float(i % 9) * 0.5f;
  r.list[BEV_LIST_ADJUST].pts = {{-45, 1}, {-40, 2}, {-35, 3}};
  for (int unit : {0, 1}) {
    set_UserMilim(unit);
    select_unit_base();
    bev::st().material = unit ? u"STEEL" : u"ALU";
    bev::st().machine = u"PLASMA";
    bev::st().thickness = 10;
    store_params(bev::st().material.c_str(), 10, u"PLASMA", &r);
  }
  bev::st().record = r;
  write_binfo();
  seed_both("bevel_file", file_of(bk::global_name(u"BEVEL.VXO", VXF_POST)));
  bev_info_free();
  set_UserMilim(1);
}

}  // namespace

// A drawing with a geocut path: a contour with a lead-in and a (31) seam,
// a traverse point, a full circle; written as a named file (UTF-16) and as
// the work file (plain).
void geocut_seeds() {
  n_geomet_free();
  cut_freect();
  n_dataln1(0, 0, 20, 0, -1);
  n_dataln1(20, 0, 20, 10, -1);
  n_dataar1(5, 0, 40, 5, 45, 5, 45, 5, -1);
  const float path[] = {0,  0,   CUT23, 30, 0,  1,  -3, 0,  0,     0,     20, 0,  CUT23, 31, 1,  1,  20,
                        10, CUT23, 32,    30, 30, CUT23, 30, 2, 2, 45,    5,  FLARC, 0,  5,  1,  40,
                        5,  35, 5,  FLARC, 0,  5,  1,  40, 5,  45, 5,  CUT23, 32};
  for (size_t k = 0; k + 1 < sizeof path / sizeof path[0]; k += 2) cut_listxy(path[k], path[k + 1]);
  Set_Cec_Pre_Attr(1, 3, 0, 0);
  n_writegct(u"SEED.gec", 0, nullptr);
  seed_both("geocut_file", file_of(bk::global_name(u"SEED.gec", VXF_GEOCUT)));
  cut_freect();
  n_geomet_free();
}

// A batch list with a part of a model and a plate of the library and one
// defined by size; the general file of an empty list.
void autord_seeds() {
  clear_ao_lists();
  AutordSettings s;
  ao::write_file(ao_general_path(), s, {}, {});
  seed_both("autord_file", file_of(ao_general_path()));
  BatchEntry p;
  p.name = u"FLANGE", p.model = u"SAMPLES", p.material = u"ST37", p.thickness = 12.5f, p.quantity = 4, p.priority = 2;
  p.index = 1, p.model_quantity = 3, p.config = u"SHOP";
  BatchEntry q;
  q.name = u"P1", q.model = u"REMNANT", q.material = u"ST37", q.thickness = 12.5f, q.library = 1, q.quantity = 1;
  q.index = 0, q.width = 400, q.height = 300, q.matrix[0] = 0, q.matrix[1] = -1, q.matrix[2] = 1, q.matrix[3] = 0;
  BatchEntry d;
  d.name = u"STEE12", d.material = u"ST37", d.thickness = 12.5f, d.quantity = 2, d.width = 3000, d.height = 1500;
  s.list = u"JOB 7", s.post = u"POST1", s.post_number = 1, s.machine = u"Plasma", s.run_mode = 2, s.heads[0] = 2;
  s.heads[1] = 1, s.list_mode = 257;
  ao::write_file(ao_state_path(u"JOB 7"), s, {p}, {q, d});
  seed("autord_file", "list", vxfuzz::utf8_of_file(file_of(ao_state_path(u"JOB 7"))));
}

// A batch run's report data file of three orders and its commit journal.
void batch_run_seeds() {
  rpp::Report r;
  r.groups = 2;
  r.orders = {{u"JOB01", u"ST37", 3000, 1500, 0, 10, 0, 0, 12, 0, 71.25f},
              {u"JOB02", u"AL", 2000, 1000, 1, 3, 101, 2, 4, 1, 40.5f}};
  r.not_nested = {{u"FLANGE", u"AL", u"PUMP", 3, 210.5f, 100, 2, 2}};
  r.notes = {u"Not enough plates for group 2"};
  const std::u16string path = bk::from_utf8(vxfuzz::home().dir() + "/SEED.RPP");
  rpp::write_file(path, r);
  seed_both("batch_report", file_of(path));
  aojournal::Journal j;
  j.steps = {{aojournal::kOrder, u"JOB01", true, {{u"A", 3, u""}}},
             {aojournal::kLibrary, u"PLATE", false, {{u"P3000", 2, u""}}},
             {aojournal::kModel, u"PUMP", false, {{u"A", 5, u"2026-12-17"}}}};
  seed("batch_journal", "journal", aojournal::to_text(j));
  runstate::RunState st;
  st.list = u"NIGHT", st.order = u"NIGHT03", st.stem = u"NIGHT", st.post = u"ESSI", st.machine = u"PLASMA";
  st.material = u"ST37", st.thickness = 10, st.counter = 4, st.group = 1, st.part_cursor = 3, st.plate_base = 2;
  st.plate_cursor = 3, st.heads = 2, st.saved_heads = 2, st.resume = 2108, st.mode = 0;
  st.trials = {{78.5f, 12000, 0, 3}, {70, 11000, 1, 2}};
  std::u16string text = u"VEXO5 AUTORD\t1\r\nNIGHT\r\nEND\r\n";
  for (const std::u16string& l : runstate::to_lines(st)) text += l + u"\r\n";
  seed("batch_run_state", "record", bk::to_utf8(text));
}

// The Info folder's information file, with a request and three fields.
void info_seeds() {
  KrnInfoRecord r;
  r.input_request = 1;
  r.fields = {{"INF1", u"Customer", u"ACME"}, {"INF2", u"Job", u""}, {"OP", u"Operator", u"K\u00fcbler"}};
  seed("info_record", "info.VXO", inforec::format(r));
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_write_seeds <corpus folder>\n";
    return 2;
  }
  g_out = argv[1];
  vxfuzz::home();
  user_defaults();
  set_UserInt(55, 1);  // plain UTF-8 text mutates better than UTF-16
  settings_seeds();
  config_seeds();
  language_seeds();
  geometry_seeds();
  symbol_seeds();
  order_seeds();
  script_seeds();
  bevel_seeds();
  geocut_seeds();
  autord_seeds();
  batch_run_seeds();
  info_seeds();
  return 0;
}
