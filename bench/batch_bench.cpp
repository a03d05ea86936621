// A batch list run fully automatic without screens (offscreen Qt) on a
// workspace of its own: copies of a SAMPLES part on plates by size that hold
// one copy each, 10 and 100 orders (each nested, cut, NC written). Prints orders, plates, seconds per
// plate, the mean utilisation, the questions asked (must be 0) and whether
// the report's figures equal what the written order files hold. Exits
// non-zero when a question was asked, the figures differ, or 100 orders take
// more than 11 times as long as 10.
#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "basekit.h"
#include "batchmod.h"
#include "batchrun_report.h"
#include "bench_home.h"
#include "corekit.h"
#include "lessonkit.h"
#include "ncpost.h"
#include "order.h"
#include "ordflat.h"
#include "ordlife.h"
#include "partkit.h"
#include "prefkit.h"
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
  double seconds = 0, util = 0;
  bool same = true;
  std::string differs, asked;
};
std::map<int, Figures> g_figures;

fs::path orders_dir() { return fs::path(bk::path8(get_global_path(VXF_ORDERS))); }

void clean_orders() {
  for (const auto& e : fs::directory_iterator(orders_dir())) {
    const std::string x = e.path().extension().string();
    if (x == ".ORD" || x == ".RPP" || x == ".ord" || x == ".REP") fs::remove(e.path());
  }
}

// A list that makes n orders: n copies of the model's first part on plates
// by size that hold one copy each, so every order after the first is a
// continuation order of its own plate.
bool make_list(int n) {
  clear_ao_lists();
  if (n_rmodel(u"SAMPLES", 2115) != MOD_READ || model_ndets() <= 0) return false;
  ModelPart* p = mod_part(0);
  if (!p) return false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!p->limits(&x0, &y0, &x1, &y1)) return false;
  BatchEntry e;
  e.name = p->getPartName();
  e.model = u"SAMPLES";
  e.material = p->getPartMaterial();
  e.thickness = p->getPartThickness();
  e.quantity = n;
  e.index = 0;
  if (add_ao_info(&e, AO_RIGHT_PARTS) <= 0) return false;
  const float w = std::fabs(x1 - x0) + 40, h = std::fabs(y1 - y0) + 40;
  if (add_def_plate(u"ONE", e.material.c_str(), e.thickness, n + 5, w, h) <= 0) return false;
  AutordSettings& s = batchmod::settings();
  wchar16 post[70] = {0};
  n_repost(1, post);
  s.list = u"BENCH", s.base = u"", s.post = post, s.post_number = 1;
  s.run_mode = 1, s.view = 0, s.remnants = 0, s.printouts = 0;
  s.heads[0] = 1, s.heads[1] = 0;
  return true;
}

// The report's order records against the order files read back: placed
// and cut copies.
bool report_matches_orders(const rpp::Report& rep, std::string* why) {
  for (const rpp::OrderRecord& o : rep.orders) {
    if (krn_reorder(o.name.c_str(), 1, 2115) != 0 || !getCurOrder()) {
      *why = bk::to_utf8(o.name) + " does not read";
      return false;
    }
    VexoOrder* ord = getCurOrder();
    int cut = 0, not_cut = 0;
    for (int i = 0; i < ord->getNParts(); ++i)
      if (NPart* p = ord->getNPart(i)) (p->getKutnum() != 0 ? cut : not_cut) += 1;
    if (cut != o.cut || not_cut != o.not_cut) {
      *why = bk::to_utf8(o.name) + bk::to_utf8(bk::format(": report %d/%d, file %d/%d", o.cut, o.not_cut, cut, not_cut));
      return false;
    }
    order_free();
  }
  return true;
}

void BatchRun(benchmark::State& state) {
  const int n = int(state.range(0));
  Figures f;
  for (auto _ : state) {
    state.PauseTiming();
    clean_orders();
    if (!make_list(n)) {
      state.SkipWithError("the list could not be made");
      return;
    }
    g_host.questions = 0;
    g_host.shown.clear();
    batchrun::record() = batchrun::RunRecord{};
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    int out = 0;
    run_au_order(u"BENCH", &out);
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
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
    double u = 0;
    for (const rpp::OrderRecord& o : rep.orders) u += o.util;
    f.util = f.orders ? u / f.orders : 0;
    f.same = report_matches_orders(rep, &f.differs);
    state.ResumeTiming();
  }
  g_figures[n] = f;
}
BENCHMARK(BatchRun)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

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
  std::map<std::string, double> times = run_benchmarks_keeping_times(&argc, argv);
  bk::set_ui_host(nullptr);
  bool bad = false;
  std::printf("\n%8s %7s %7s %12s %9s %10s %s\n", "groups", "orders", "plates", "s per plate", "mean util", "questions",
              "report = order files");
  for (const auto& [n, f] : g_figures) {
    std::printf("%8d %7d %7d %12.3f %8.1f%% %10d %s\n", n, f.orders, f.plates, f.plates ? f.seconds / f.plates : 0.0,
                f.util, f.questions, f.same ? "yes" : ("NO: " + f.differs).c_str());
    if (!f.asked.empty()) std::printf("         asked: %s\n", f.asked.c_str());
    bad |= f.questions != 0 || !f.same || f.orders != n;
  }
  const double a = times["BatchRun/10/iterations:1"], c = times["BatchRun/100/iterations:1"];
  if (a > 0 && c > 0) {
    const bool slow = c / a > 11;
    std::printf("BatchRun: time of 100 orders / 10 orders = %.1f%s\n", c / a, slow ? "  TOO SLOW" : "");
    bad |= slow;
  }
  return bad ? 1 : 0;
}
