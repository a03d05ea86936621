// Writing and reading an order file of 1,000 unique parts and 10,000
// placements, and of ten times fewer. Reading should run at no less than a
// third of the speed of writing, and the ten times larger order should take
// at most twelve times as long; the figures and both ratios are printed at
// the end.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench_home.h"
#include "cutlist.h"
#include "module_ids.h"
#include "order.h"
#include "ordflat.h"
#include "prefkit.h"

namespace {

PartInternal* polygon(float cx, float cy, float r, int n) {
  auto* c = new PartInternal;
  for (int k = 0; k <= n; ++k) {
    const double a = 2 * M_PI * (k % n) / n;
    c->AddXY(float(cx + r * std::cos(a)), float(cy + r * std::sin(a)));
  }
  return c;
}

// The current order with `parts` unique parts (an outline of 24 points, a
// hole, a little hole), `placements` placements and a cutting list of one
// contour section per placement.
void fill(int parts, int placements) {
  order_free();
  std::u16string name = u"BENCH";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {12000, 0}, {12000, 6000}, {0, 6000}, {0, 0}};
  o->setFrameP(5, plate);
  for (int i = 0; i < parts; ++i) {
    auto* p = new UPart;
    p->setUPartName(u"PART-" + bk::from_utf8(std::to_string(i)));
    p->setUPartModel(u"MODEL.mod");
    p->setUPartNumInOrder(placements / parts);
    p->addInternal(polygon(0, 0, 20 + float(i % 7), 24), polygon(0, 0, 20 + float(i % 7), 24));
    p->addInternal(polygon(3, 2, 4, 8), polygon(3, 2, 4, 8));
    auto* hole = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
    hole->intgm = GK_LITTLEHOLE;
    hole->kodgm = 1;
    hole->p1x = 1.5f;
    hole->p2x = -5;
    hole->p2y = -5;
    p->addGeo(hole);
    o->addUPart(p);
  }
  ini_cutlst(0, 0, 0);
  for (int j = 0; j < placements; ++j) {
    auto* np = new NPart;
    np->setLocin(j % parts + 1);
    const float x = float(j % 200) * 55 + 30, y = float(j / 200) * 55 + 30;
    np->setIn(x, y);
    np->setAngin(float(j % 4) * 1.5707964f);
    np->setKutnum(1);
    o->addNPart(np);
    cut_listxy(CUT23, 5);
    cut_listxy(float(j + 1), 0);
    cut_listxy(1, 1);
    for (int k = 0; k < 6; ++k) cut_listxy(x + float(k), y + float(k % 3));
  }
}

const std::u16string kFile = u"BENCH.ORD";

void WriteOrderFile(benchmark::State& state) {
  const int parts = int(state.range(0)), placements = int(state.range(1));
  fill(parts, placements);
  for (auto _ : state) {
    if (getCurOrder()->Write(kFile.c_str(), APP_NEST) != 0) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * (parts + placements));
}

void ReadOrderFile(benchmark::State& state) {
  const int parts = int(state.range(0)), placements = int(state.range(1));
  fill(parts, placements);
  getCurOrder()->Write(kFile.c_str(), APP_NEST);
  const std::u16string path = bk::global_name(kFile, VXF_ORDERS);
  for (auto _ : state) {
    auto o = std::make_unique<VexoOrder>();
    if (o->Read(path.c_str(), APP_NEST) != 0 || o->getNParts() != placements) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * (parts + placements));
}

BENCHMARK(WriteOrderFile)->Args({100, 1000})->Args({1000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(ReadOrderFile)->Args({100, 1000})->Args({1000, 10000})->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps their times for the ratios.
class Keeper : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
};

void print_ratios(const std::map<std::string, double>& ms) {
  auto get = [&](const char* n) {
    auto it = ms.find(n);
    return it == ms.end() ? 0.0 : it->second;
  };
  const double w1 = get("WriteOrderFile/100/1000"), w10 = get("WriteOrderFile/1000/10000");
  const double r1 = get("ReadOrderFile/100/1000"), r10 = get("ReadOrderFile/1000/10000");
  if (w1 <= 0 || w10 <= 0 || r1 <= 0 || r10 <= 0) return;
  std::printf("\nread speed / write speed (1000 parts, 10000 placements): %.2f (target at least 0.33)\n", w10 / r10);
  std::printf("read speed / write speed (100 parts, 1000 placements):   %.2f (target at least 0.33)\n", w1 / r1);
  std::printf("ten times the order, write: %.1f times the time (target at most 12)\n", w10 / w1);
  std::printf("ten times the order, read:  %.1f times the time (target at most 12)\n", r10 / r1);
}

}  // namespace

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  user_defaults();
  ::benchmark::Initialize(&argc, argv);
  Keeper keeper;
  ::benchmark::RunSpecifiedBenchmarks(&keeper);
  print_ratios(keeper.ms);
  ::benchmark::Shutdown();
  order_free();
  return 0;
}
