// Writing and reading an order file of 1,000 unique parts and 10,000
// placements, and of ten times fewer. Reading should run at no less than a
// third of the speed of writing, and the ten times larger order should take
// at most twelve times as long. The same order in the older file layout
// should read at no less than half the speed of the current layout, and ten
// times the order in at most twelve times the time. The figures and the
// ratios are printed at the end.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench_home.h"
#include "cutlist.h"
#include "module_ids.h"
#include "order.h"
#include "ordfile_old.h"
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

// The order of fill(parts, placements) as a file of the older layout
// (version 20020809), written straight from its values.
void write_older(const std::u16string& path, int parts, int placements) {
  BkFile* f = FileCreateText(path.c_str(), 0);
  FileWriteBOM(f);
  auto line = [&](const std::string& t) { FileWriteFormat(f, "%s\r\n", t.c_str()); };
  auto points = [&](float cx, float cy, float r, int n) {
    line(" " + std::to_string(n + 1));
    for (int k = 0; k <= n; ++k) {
      const double a = 2 * M_PI * (k % n) / n;
      FileWriteFormat(f, " %.9g\t%.9g\r\n", cx + r * std::cos(a), cy + r * std::sin(a));
    }
  };
  for (const char* t : {"20020809", " 1", "VEXO ORDER", "Header", "12/05/98", "10:11:12", "S355", " 10\t0\t0",
                        " 0\t0\t0", " 0\t0", " 0\t0"})
    line(t);
  line(" 0\t" + std::to_string(parts) + "\t1");
  line("Unique parts");
  for (int i = 0; i < parts; ++i) {
    for (const std::string& t : {"PART-" + std::to_string(i), std::string("D"), std::string("A"),
                                 std::string("MODEL.mod"), std::string(" 19980512"), std::string("ID")})
      line(t);
    line(" 1\t1");
    line(" " + std::to_string(placements / parts) + "\t0");
    line(" 30\t0\t0");
    line(" 0\t0\t0");
    line(" 0\t0\t0");
  }
  line("Nested parts");
  line(" " + std::to_string(placements));
  for (const char* t : {" 0\t0", " 0\t0", " 0\t0", " 0\t0"}) line(t);
  for (int j = 0; j < placements; ++j) {
    line(" " + std::to_string(j % parts + 1) + "\t0\t0");
    line(" 0\t0\t0");
    line(" 0\t1\t0");
    FileWriteFormat(f, " %.9g\t%.9g\t%.9g\r\n", float(j % 4) * 1.5707964f, float(j % 200) * 55 + 30,
                    float(j / 200) * 55 + 30);
  }
  line("Groups");
  line(" 0");
  line("Geometry");
  for (int i = 0; i < parts; ++i) {
    line("PART");
    line(" 2\t1");
    points(0, 0, 20 + float(i % 7), 24);
    points(3, 2, 4, 8);
    for (const char* t : {"11 1 0 0 1", "-5 -5", "1.5 0"}) line(t);
  }
  for (const char* t : {"Plate", "Format", " 1", " 12000\t6000\t72000000", "Plate outline", " 5", " 0\t0",
                        " 12000\t0", " 12000\t6000", " 0\t6000", " 0\t0", "Drive", " 0\t0", " 0\t0\t0",
                        "Order geometry", " 0", "Heads", " 1\t0", " 0", "0\t0\t", "Leads", " 0\t0",
                        "4 5 2.5 0.125 ", "2 2 0.75 3 45 1", "3 4 2 0.125 ", "2 1 0.75 3 45 -1",
                        "2 1 0.5 0.125 ", "2 0 0.75 3 45 -1", "5 6 3 0.125 ", "2 3 0.75 3 45 0", "PLASMA",
                        "1 0", "Machine", "1 1 1 1 1", " 0", "Torch"})
    line(t);
  const long P = 8 + 9L * placements;
  line(std::to_string(P) + " 0 0");
  line("0 0 0");
  for (const char* t : {" 0\t0", " 1e+23\t13", " 0\t0", " 0\t0", " 0\t0", " 0\t0", " 0\t0", " 1e+23\t14"})
    line(t);
  for (int j = 0; j < placements; ++j) {
    const float x = float(j % 200) * 55 + 30, y = float(j / 200) * 55 + 30;
    line(" 1e+23\t5");
    line(" " + std::to_string(j + 1) + "\t0");
    line(" 1\t1");
    for (int k = 0; k < 6; ++k) FileWriteFormat(f, " %.9g\t%.9g\r\n", x + float(k), y + float(k % 3));
  }
  line("0 0 0 0 0 0");
  line("0 0 0");
  FileClose(f);
}

void ReadOlderOrderFile(benchmark::State& state) {
  const int parts = int(state.range(0)), placements = int(state.range(1));
  order_free();
  const std::u16string path = bk::global_name(u"OLDER.ORD", VXF_ORDERS);
  write_older(path, parts, placements);
  for (auto _ : state) {
    VexoOrder o;
    if (ordold::read_older_order(o, path.c_str(), APP_NEST) != 0 || o.getNParts() != placements)
      state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * (parts + placements));
}

BENCHMARK(WriteOrderFile)->Args({100, 1000})->Args({1000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(ReadOrderFile)->Args({100, 1000})->Args({1000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(ReadOlderOrderFile)->Args({100, 1000})->Args({1000, 10000})->Unit(benchmark::kMillisecond);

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
  const double o1 = get("ReadOlderOrderFile/100/1000"), o10 = get("ReadOlderOrderFile/1000/10000");
  if (o1 <= 0 || o10 <= 0) return;
  std::printf("older layout read speed / current read speed (1000 parts, 10000 placements): %.2f (target at least 0.5)\n",
              r10 / o10);
  std::printf("ten times the order, older layout read: %.1f times the time (target at most 12)\n", o10 / o1);
}

}  // namespace

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  user_defaults();
  print_ratios(run_benchmarks_keeping_times(&argc, argv));
  order_free();
  return 0;
}
