// A batch list run fully automatic without screens (offscreen Qt) on a
// workspace of its own, then its report accepted and committed.
//
// The generated shop: three models written through partkit, each with
// parts of several shapes (rectangles, parts with holes, an L, a round part
// with a bore, a triangle), in three groups of material and thickness; one
// model has a part in another model's group. Each group has, in list order,
// a remnant of the library (two groups), a library plate of which the list
// takes part of the stock, and a plate by size for the rest, so every group
// nests on library plates and on plates by size. The part quantities grow
// with the size asked for (10 and 100 orders), so that the run makes about
// that many orders, each nested, cut and its NC written.
//
// Prints orders, plates, seconds per plate, the mean utilisation, the
// questions asked (must be 0), whether the report's figures equal what the
// written order files hold, whether the commit took each library plate's
// stock down by its uses (and left other plates alone) and set the model
// quantities to the copies placed, and the time of 100 orders over 10
// (at most 11 times, scaled by the orders each made; each list runs three
// times and the fastest run counts). Last a markdown table.
// Exits non-zero when any of these fails.
#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "basekit.h"
#include "batchmod.h"
#include "batchrun_report.h"
#include "bench_home.h"
#include "corekit.h"
#include "lessonkit.h"
#include "ncpost.h"
#include "order.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "ordlife.h"
#include "partkit.h"
#include "plates.h"
#include "prefkit.h"
#include "report_commit.h"
#include "run_engine.h"

namespace fs = std::filesystem;

namespace {

// Counts the questions a run asks (each answered with its default).
class CountingHost : public bk::ScriptedUiHost {
 public:
  int questions = 0;
  int question(std::u16string_view text, int kind, int def) override {
    ++questions;
    return bk::ScriptedUiHost::question(text, kind, def);
  }
};

CountingHost g_host;

struct Figures {
  int orders = 0, plates = 0, questions = 0;
  int library_plates = 0, remnant_plates = 0, size_plates = 0, groups = 0, parts = 0, not_nested = 0;
  double seconds = 0, util = 0, commit_seconds = 0;
  bool same = true, stock_ok = true, models_ok = true;
  std::string differs, asked, stock_why, models_why;
};
std::map<int, Figures> g_figures;

fs::path orders_dir() { return fs::path(bk::path8(get_global_path(VXF_ORDERS))); }

void clean_orders() {
  for (const auto& e : fs::directory_iterator(orders_dir())) {
    const std::string x = e.path().extension().string();
    if (x == ".ORD" || x == ".RPP" || x == ".ord" || x == ".REP" || x == ".JRN") fs::remove(e.path());
  }
}

// ------------------------------------------------------------ the shop

// A full circle as two half arcs from (cx + r, cy); dir +1 counter-clockwise
// (an outline), -1 clockwise (a hole).
void add_circle(PartInternal& c, float cx, float cy, float r, float dir) {
  c.AddXY(cx + r, cy);
  for (float ex : {cx - r, cx + r}) {
    c.AddXY(FLARC, 0);
    c.AddXY(r, dir);
    c.AddXY(cx, cy);
    c.AddXY(ex, cy);
  }
}

PartInternal polygon(std::initializer_list<std::pair<float, float>> pts) {
  PartInternal c;
  for (auto [x, y] : pts) c.AddXY(x, y);
  const auto first = *pts.begin();
  c.AddXY(first.first, first.second);
  return c;
}

enum Shape { kRect, kHoles, kAngle, kRound, kTriangle };

struct PartSpec {
  const char16_t* name;
  Shape shape;
  float a, b, c;  // sizes: width, height, hole radius / leg width
  int group;
  float per10;  // copies per 10 orders asked for
};

struct GroupSpec {
  const char16_t* material;
  float thickness;
  const char16_t* suffix;
  bool remnant;
};

const GroupSpec kGroups[] = {{u"STEEL", 10, u"ST10", true}, {u"STEEL", 6, u"ST6", true}, {u"ALU", 4, u"AL4", false}};

struct ModelSpec {
  const char16_t* name;
  std::vector<PartSpec> parts;
};

const std::vector<ModelSpec>& models() {
  static const std::vector<ModelSpec> m = {
      {u"BENCH_BASE",
       {{u"BASE_RECT", kRect, 300, 150, 0, 0, 13.5},
        {u"BASE_FLANGE", kHoles, 240, 120, 15, 0, 13.5},
        {u"BASE_ANGLE", kAngle, 250, 200, 80, 0, 11.25},
        {u"BASE_DISC", kRound, 80, 0, 20, 0, 13.5}}},
      {u"BENCH_FRAME",
       {{u"FRAME_STRIP", kRect, 180, 90, 0, 1, 22.5},
        {u"FRAME_LUG", kHoles, 200, 100, 12, 1, 18},
        {u"FRAME_ANGLE", kAngle, 160, 160, 50, 1, 18},
        {u"FRAME_RING", kRound, 50, 0, 30, 1, 18},
        {u"FRAME_GUSSET", kTriangle, 200, 120, 0, 0, 13.5}}},
      {u"BENCH_COVER",
       {{u"COVER_PANEL", kRect, 400, 200, 0, 2, 9},
        {u"COVER_VENT", kHoles, 300, 150, 25, 2, 9},
        {u"COVER_ANGLE", kAngle, 200, 200, 60, 2, 9},
        {u"COVER_LID", kRound, 100, 0, 40, 2, 9}}},
  };
  return m;
}

std::unique_ptr<ModelPart> make_part(const PartSpec& s) {
  auto p = std::make_unique<ModelPart>();
  p->setPartName(s.name);
  p->setPartMaterial(kGroups[s.group].material);
  p->setPartThickness(kGroups[s.group].thickness);
  p->setPartQuantity(0);
  const float a = s.a, b = s.b, c = s.c;
  switch (s.shape) {
    case kRect: p->addContour(polygon({{0, 0}, {a, 0}, {a, b}, {0, b}})); break;
    case kHoles: {
      p->addContour(polygon({{0, 0}, {a, 0}, {a, b}, {0, b}}));
      for (float x : {b / 2, a - b / 2}) {
        PartInternal h;
        add_circle(h, x, b / 2, c, -1);
        p->addContour(h);
      }
      break;
    }
    case kAngle: p->addContour(polygon({{0, 0}, {a, 0}, {a, c}, {c, c}, {c, b}, {0, b}})); break;
    case kRound: {
      PartInternal o, h;
      add_circle(o, a, a, a, 1);
      add_circle(h, a, a, c, -1);
      p->addContour(o);
      p->addContour(h);
      break;
    }
    case kTriangle: p->addContour(polygon({{0, 0}, {a, 0}, {0, b}})); break;
  }
  return p;
}

bool write_models() {
  for (const ModelSpec& ms : models()) {
    VexoModel m;
    m.name = std::u16string(ms.name) + u".mod";
    m.config = u"Default";
    for (const PartSpec& s : ms.parts) m.parts.push_back(make_part(s));
    if (!partkit::write_file(bk::global_name(m.name, VXF_MODELS), m)) return false;
  }
  model_free();
  inf_model_free();
  return true;
}

std::u16string lib_name(int g) { return u"LIB_" + std::u16string(kGroups[g].suffix); }
std::u16string rem_name(int g) { return u"REM_" + std::u16string(kGroups[g].suffix); }
std::u16string size_name(int g) { return u"SIZE_" + std::u16string(kGroups[g].suffix); }

// Library stock of a plate (kind 0) or remnant (kind 1) by name, -1 none.
int stock_of(int kind, const std::u16string& name) {
  int err = 0;
  repltrem(2115, kind, &err);
  const int n = get_plt_number_by_name(name.c_str());
  return n < 0 ? -1 : inq_plat_quantity(n);
}

// The library entries of the list, put back to their starting stock: each
// library plate 3 times what the list takes, each remnant once.
bool reset_library(int take) {
  int err = 0;
  repltrem(2115, 0, &err);
  if (err) return false;
  for (int g = 0; g < 3; ++g) {
    if (int k = get_plt_number_by_name(lib_name(g).c_str()); k >= 0) delete_plate(k);
    if (!add_plata(2115, 0, lib_name(g).c_str(), kGroups[g].material, kGroups[g].thickness, 3 * take, 1250, 800, 0,
                   u""))
      return false;
  }
  if (wrpltrem(0, 0) != 0) return false;
  repltrem(2115, 1, &err);
  if (err) return false;
  for (int g = 0; g < 3; ++g) {
    if (!kGroups[g].remnant) continue;
    if (int k = get_plt_number_by_name(rem_name(g).c_str()); k >= 0) delete_plate(k);
    // An L of 900 x 700 with a 400 x 300 corner cut away.
    const float out[] = {0, 0, 900, 0, 900, 400, 500, 400, 500, 700, 0, 700, 0, 0};
    if (!add_plata(2115, 1, rem_name(g).c_str(), kGroups[g].material, kGroups[g].thickness, 1, out, 7, u""))
      return false;
  }
  return wrpltrem(1, 0) == 0;
}

// Adds library entry name of kind with batch quantity q to the plate
// selection, as the module's left list gives it.
bool add_library_plate(int kind, const std::u16string& name, int q) {
  setPlateFilter(u"", 0);
  const int n = lst_plates(kind);
  const std::vector<BatchEntry>* left = ao::list(AO_LEFT_PLATES);
  if (n <= 0 || !left) return false;
  for (BatchEntry e : *left) {
    if (e.name != name) continue;
    e.quantity = q;
    return add_ao_info(&e, AO_RIGHT_PLATES) > 0;
  }
  return false;
}

int copies(const PartSpec& s, int n) { return std::max(1, int(std::lround(s.per10 * n / 10.0))); }

// The list for about n orders (see the top of the file).
bool make_list(int n, Figures& f) {
  clear_ao_lists();
  if (!write_models()) return false;
  const int take = std::max(1, n / 10);
  if (!reset_library(take)) return false;
  f.parts = 0;
  for (const ModelSpec& ms : models()) {
    for (size_t i = 0; i < ms.parts.size(); ++i) {
      const PartSpec& s = ms.parts[i];
      BatchEntry e;
      e.name = s.name;
      e.model = ms.name;
      e.material = kGroups[s.group].material;
      e.thickness = kGroups[s.group].thickness;
      e.quantity = copies(s, n);
      e.index = int(i);
      if (add_ao_info(&e, AO_RIGHT_PARTS) <= 0) return false;
      f.parts += e.quantity;
    }
  }
  for (int g = 0; g < 3; ++g) {
    if (kGroups[g].remnant && !add_library_plate(1, rem_name(g), 1)) return false;
    if (!add_library_plate(0, lib_name(g), take)) return false;
    if (add_def_plate(size_name(g).c_str(), kGroups[g].material, kGroups[g].thickness, n + 10, 1000, 600) <= 0)
      return false;
  }
  f.groups = ao_verify();
  AutordSettings& s = batchmod::settings();
  wchar16 post[70] = {0};
  n_repost(1, post);
  s.list = u"BENCH", s.base = u"", s.post = post, s.post_number = 1;
  s.run_mode = 1, s.view = 0, s.remnants = 0, s.printouts = 0;
  s.heads[0] = 1, s.heads[1] = 0;
  return true;
}

// ------------------------------------------------------------ checks

bool read_order(const std::u16string& name) { return krn_reorder(name.c_str(), 1, 2115) == 0 && getCurOrder(); }

// What the order files hold: per library entry (kind, name) the orders on
// it, per model part the copies placed.
struct Held {
  std::map<std::pair<int, std::u16string>, int> plate_uses;
  std::map<std::pair<std::u16string, std::u16string>, int> placed;
};

// The report's order records against the order files read back: placed
// and cut copies, plate size; the plates and copies they hold into held.
bool report_matches_orders(const rpp::Report& rep, Held& held, Figures& f, std::string* why) {
  for (const rpp::OrderRecord& o : rep.orders) {
    if (!read_order(o.name)) {
      *why = bk::to_utf8(o.name) + " does not read";
      return false;
    }
    VexoOrder* ord = getCurOrder();
    int cut = 0, not_cut = 0;
    for (int i = 0; i < ord->getNParts(); ++i) {
      NPart* p = ord->getNPart(i);
      if (!p) continue;
      (p->getKutnum() != 0 ? cut : not_cut) += 1;
      const int u = p->getLocin() - 1;
      if (u >= 0 && u < ord->getUParts()) held.placed[{ord->getUPartModel(u), ord->getUPartName(u)}] += 1;
    }
    wchar16 plate[70] = {0};
    float x = 0, y = 0;
    ord_inq_forma(plate, &x, &y);
    const std::u16string pname = plate;
    order_free();
    if (cut != o.cut || not_cut != o.not_cut) {
      *why = bk::to_utf8(o.name + bk::format(": report %d/%d, file %d/%d", o.cut, o.not_cut, cut, not_cut));
      return false;
    }
    if (o.width != int(x) || o.height != int(y)) {
      *why = bk::to_utf8(o.name) + bk::to_utf8(bk::format(": report plate %dx%d, file %gx%g", o.width, o.height, x, y));
      return false;
    }
    const bool by_size = pname.rfind(u"SIZE_", 0) == 0;
    (by_size ? f.size_plates : o.remnant ? f.remnant_plates : f.library_plates) += 1;
    if (!by_size) held.plate_uses[{o.remnant ? 1 : 0, pname}] += 1;
  }
  return true;
}

batchrun::DisplayChoice accept_report(const std::u16string&, const std::vector<std::u16string>&) {
  batchrun::DisplayChoice c;
  c.accept = 1, c.output = 0;
  return c;
}

// After the commit: every library entry of the list down by its uses (not
// below 0), the seeded plate the list does not use untouched; every model
// part at the copies placed over the run.
void check_commit(const Held& held, int take, int seed_stock, Figures& f) {
  auto fail = [](bool& ok, std::string& why, const std::string& w) {
    if (ok) why = w;
    ok = false;
  };
  for (int g = 0; g < 3; ++g) {
    for (int kind : {0, 1}) {
      if (kind == 1 && !kGroups[g].remnant) continue;
      const std::u16string name = kind ? rem_name(g) : lib_name(g);
      const int before = kind ? 1 : 3 * take;
      auto it = held.plate_uses.find({kind, name});
      const int used = it == held.plate_uses.end() ? 0 : it->second;
      const int now = stock_of(kind, name);
      if (now != std::max(0, before - used))
        fail(f.stock_ok, f.stock_why, bk::to_utf8(name + bk::format(": %d - %d used, now %d", before, used, now)));
    }
  }
  if (const int now = stock_of(0, u"P3000X1500"); now != seed_stock)
    fail(f.stock_ok, f.stock_why, bk::to_utf8(bk::format("P3000X1500 not in the list: %d, now %d", seed_stock, now)));
  for (const ModelSpec& ms : models()) {
    if (n_rmodel(ms.name, 2115) != MOD_READ) {
      fail(f.models_ok, f.models_why, bk::to_utf8(ms.name) + " does not read");
      continue;
    }
    for (const PartSpec& s : ms.parts) {
      const int i = mod_part_name(s.name);
      auto it = held.placed.find({ms.name, s.name});
      const int want = it == held.placed.end() ? 0 : it->second;
      const int now = i >= 0 ? mod_part(i)->getPartQuantity() : -1;
      if (now != want)
        fail(f.models_ok, f.models_why, bk::to_utf8(s.name + bk::format(": placed %d, model %d", want, now)));
    }
  }
  model_free();
}

void BatchRun(benchmark::State& state) {
  const int n = int(state.range(0));
  Figures f;
  double best = 0;  // the fastest run of the list
  Figures failed;   // a run whose checks failed, kept for the summary
  bool any_failed = false;
  for (auto _ : state) {
    state.PauseTiming();
    clean_orders();
    f = Figures{};
    if (!make_list(n, f)) {
      state.SkipWithError("the list could not be made");
      return;
    }
    const int seed_stock = stock_of(0, u"P3000X1500");
    g_host.questions = 0;
    g_host.shown.clear();
    batchrun::record() = batchrun::RunRecord{};
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    int out = 0;
    run_au_order(u"BENCH", &out);
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    if (best == 0 || f.seconds < best) best = f.seconds;
    f.questions = g_host.questions;
    for (const auto& q : g_host.shown)
      if (q.level < 0) f.asked += (f.asked.empty() ? "" : " | ") + bk::to_utf8(q.text);
    g_host.shown.clear();
    rpp::Report rep;
    if (rpp::read_file(bk::from_utf8((orders_dir() / "BENCH.RPP").string()), rep) != 0) {
      state.SkipWithError("no report");
      return;
    }
    f.orders = int(rep.orders.size());
    f.plates = f.orders;  // one plate per order record
    for (const rpp::NotNestedRecord& r : rep.not_nested) f.not_nested += r.quantity;
    double u = 0;
    for (const rpp::OrderRecord& o : rep.orders) u += o.util;
    f.util = f.orders ? u / f.orders : 0;
    Held held;
    f.same = report_matches_orders(rep, held, f, &f.differs);
    // The report accepted: orders, stock and models committed.
    batchrun::set_display_runner(accept_report);
    set_UserInt(19, 1);
    set_UserInt(20, 1);
    const auto t1 = std::chrono::steady_clock::now();
    out = 1;
    const int committed = get_report(u"BENCH", &out);
    f.commit_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    batchrun::set_display_runner(nullptr);
    if (committed != f.orders || out != 0) {
      f.stock_ok = false;
      f.stock_why = bk::to_utf8(bk::format("commit answered %d for %d orders", committed, f.orders));
    } else {
      check_commit(held, std::max(1, n / 10), seed_stock, f);
    }
    if (!any_failed && (f.questions != 0 || !f.same || !f.stock_ok || !f.models_ok)) failed = f, any_failed = true;
    state.ResumeTiming();
  }
  if (any_failed) f = failed;
  f.seconds = best;
  g_figures[n] = f;
}
// Each list runs three times; the figures take the fastest run, so that a
// busy machine moves the ratio less.
BENCHMARK(BatchRun)->Arg(10)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  if (bk_init_workspace() != 1) return 2;
  set_UserMilim(1);
  JournApiSetMode(0);
  batchmod::reset_for_tests();
  bk::set_ui_host(&g_host);
  if (get_number_of_posts("NAME") <= 0) return 2;
  run_benchmarks_keeping_times(&argc, argv);
  bk::set_ui_host(nullptr);
  bool bad = false;
  std::printf("\n%6s %6s %6s %6s %6s %6s %6s %6s %10s %8s %5s %6s %6s %6s %8s\n", "asked", "groups", "copies", "orders",
              "lib", "remn", "size", "nonest", "s/plate", "util", "qst", "rep=ord", "stock", "models", "commit s");
  for (const auto& [n, f] : g_figures) {
    std::printf("%6d %6d %6d %6d %6d %6d %6d %6d %10.4f %7.1f%% %5d %6s %6s %6s %8.3f\n", n, f.groups, f.parts,
                f.orders, f.library_plates, f.remnant_plates, f.size_plates, f.not_nested,
                f.plates ? f.seconds / f.plates : 0.0, f.util, f.questions, f.same ? "yes" : "NO",
                f.stock_ok ? "yes" : "NO", f.models_ok ? "yes" : "NO", f.commit_seconds);
    if (!f.same) std::printf("       report differs: %s\n", f.differs.c_str());
    if (!f.stock_ok) std::printf("       stock: %s\n", f.stock_why.c_str());
    if (!f.models_ok) std::printf("       models: %s\n", f.models_why.c_str());
    if (!f.asked.empty()) std::printf("       asked: %s\n", f.asked.c_str());
    bad |= f.questions != 0 || !f.same || !f.stock_ok || !f.models_ok || f.orders <= 0;
    bad |= f.library_plates <= 0 || f.remnant_plates <= 0 || f.size_plates <= 0;
  }
  const Figures& f10 = g_figures[10];
  const Figures& f100 = g_figures[100];
  const double a = f10.seconds, c = f100.seconds;
  double ratio = 0, scaled = 0;
  if (a > 0 && c > 0 && f10.orders > 0 && f100.orders > 0) {
    ratio = c / a;
    // Held to 11 times for ten times the orders: scaled by the orders made.
    scaled = ratio * 10.0 * f10.orders / f100.orders;
    const bool slow = scaled > 11;
    std::printf("BatchRun: time of 100 orders / 10 orders = %.1f (%d / %d orders; per 10x orders %.1f)%s\n", ratio,
                f100.orders, f10.orders, scaled, slow ? "  TOO SLOW" : "");
    bad |= slow;
  }
  // The table for the closing note.
  std::printf("\n| orders asked | groups | copies | orders (library / remnant / by size) | not nested | s per plate "
              "| mean util | questions | report = order files | stock committed | model quantities | commit s |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const auto& [n, f] : g_figures)
    std::printf("| %d | %d | %d | %d (%d / %d / %d) | %d | %.4f | %.1f %% | %d | %s | %s | %s | %.3f |\n", n, f.groups,
                f.parts, f.orders, f.library_plates, f.remnant_plates, f.size_plates, f.not_nested,
                f.plates ? f.seconds / f.plates : 0.0, f.util, f.questions, f.same ? "yes" : "no",
                f.stock_ok ? "yes" : "no", f.models_ok ? "yes" : "no", f.commit_seconds);
  if (ratio > 0)
    std::printf("\nTime of 100 orders over 10: %.1fx (%d over %d orders made; %.1fx per tenfold orders, limit 11x)\n",
                ratio, f100.orders, f10.orders, scaled);
  return bad ? 1 : 0;
}
