// The automatic remnant kernel on nests of 100, 1,000 and 10,000 parts of
// mixed shapes (rectangles, parts with a half-round side, hexagons), each
// method. Ten times the parts should take at most fifteen times as long; the
// remnant areas and the ratios are printed at the end.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_home.h"
#include "kernels/remnant.h"
#include "order.h"
#include "ordflat.h"
#include "outlines.h"
#include "prefkit.h"
#include "shapestore.h"

namespace {

PartInternal* contour(const std::vector<RealPoint>& pts) {
  auto* c = new PartInternal;
  for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
  return c;
}

std::vector<RealPoint> shape(int kind) {
  switch (kind) {
    case 0:
      return {{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}};
    case 1:
      return {{0, 0}, {25, 0}, {FLARC, 0}, {20, 1}, {25, 20}, {25, 40}, {0, 40}, {0, 0}};
    default: {
      std::vector<RealPoint> p;
      for (int k = 0; k <= 6; ++k) {
        const double a = M_PI / 3 * (k % 6);
        p.push_back({float(22 + 22 * std::cos(a)), float(20 + 20 * std::sin(a))});
      }
      return p;
    }
  }
}

// An order on a 12000 x 6000 plate with `parts` placements in rows of 100,
// drawn into the current geometry.
void nest(int parts) {
  order_free();
  std::u16string name = u"REMNANT";
  order_init(name.data());
  const RealPoint plate[5] = {{0, 0}, {12000, 0}, {12000, 6000}, {0, 6000}, {0, 0}};
  ord_setopl_p(plate, 5);
  for (int k = 0; k < 3; ++k) {
    auto* u = new UPart;
    u->setUPartName(u"SHAPE" + bk::from_utf8(std::to_string(k)));
    u->addInternal(contour(shape(k)), contour(shape(k)));
    ord_AddPart(u);
  }
  for (int j = 0; j < parts; ++j) {
    auto* np = new NPart;
    const int row = j % 100, column = j / 100;
    np->setLocin((j * 7 + column) % 3 + 1);
    np->setIn(float(column) * 55 + 20, float(row) * 55 + 200);
    ord_AddNestPart(np);
  }
  // Every other part as one closed path holding its arcs (as the cutting
  // list comes in), the others split into lines and arcs.
  n_geomet_free();
  for (int j = 0; j < parts; ++j) {
    RealPoint* pts = nullptr;
    const int n = ord_getpan(j, 0, &pts);
    if (j % 2)
      n_datast1(reinterpret_cast<const float*>(pts), n, -1);
    else
      n_polgeo1(reinterpret_cast<const float*>(pts), n, -1, 16);
    utl_free(pts);
  }
}

std::map<std::string, double> g_area;

void Otorem(benchmark::State& state) {
  const int parts = int(state.range(0));
  int method = int(state.range(1));
  nest(parts);
  int value = 3;
  CUT_VALUES(&value);
  std::vector<float> cx(7934), cy(7934), rx(7934), ry(7934);
  float area = 0;
  for (auto _ : state) {
    float offset = 10, strip = 50, hstep = 50, vstep = 50, s = 5, e = 5, l = 0, b = 0, r = 12000, t = 6000;
    float gx, gy, size;
    int cn = 0, rn = 0, err = 0;
    OTOREM(&method, &offset, &strip, &hstep, &vstep, &s, &e, &l, &b, &r, &t, cx.data(), cy.data(), &cn,
           rx.data(), ry.data(), &rn, &gx, &gy, &size, &err);
    if (err != 0) state.SkipWithError("no remnant");
    area = 4 * size * size;
  }
  state.counters["remnant_m2"] = area / 1e6;
  g_area["Otorem/parts:" + std::to_string(parts) + "/method:" + std::to_string(method)] = area;
}

BENCHMARK(Otorem)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1, 2}})
    ->ArgNames({"parts", "method"})
    ->Unit(benchmark::kMillisecond);

void print_ratios(const std::map<std::string, double>& ms) {
  const char* names[3] = {"around parts", "by steps", "straight line"};
  std::printf("\n");
  for (int m = 0; m < 3; ++m) {
    double t[3] = {0, 0, 0};
    const int sizes[3] = {100, 1000, 10000};
    for (int k = 0; k < 3; ++k) {
      const std::string key = "Otorem/parts:" + std::to_string(sizes[k]) + "/method:" + std::to_string(m);
      auto it = ms.find(key);
      t[k] = it == ms.end() ? 0 : it->second;
      auto a = g_area.find(key);
      std::printf("%-13s %5d parts: %8.2f ms, remnant %.3f m2\n", names[m], sizes[k], t[k],
                  a == g_area.end() ? 0.0 : a->second / 1e6);
    }
    if (t[0] > 0 && t[1] > 0 && t[2] > 0)
      std::printf("%-13s ten times the parts: %.1f and %.1f times the time (target at most 15)\n", names[m],
                  t[1] / t[0], t[2] / t[1]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  user_defaults();
  print_ratios(run_benchmarks_keeping_times(&argc, argv));
  n_geomet_free();
  order_free();
  return 0;
}
