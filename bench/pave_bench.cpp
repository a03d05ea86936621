// Pave figures: for every part of an instance the best single-part pave
// (orientations allowed by the instance, both priorities) with its matrix
// density (part area over pitch along x pitch across), and a plate of 500
// flanges laid as a square pave and by the circle packing.
//   pave_bench [ESICUP_DIR]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "nest_instance.h"
#include "pave_kernel.h"

namespace pv = packmod::pave;

namespace {

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

pv::Poly turn(const std::vector<packmod::InstancePoint>& in, double deg) {
  const double a = deg * M_PI / 180, c = std::cos(a), s = std::sin(a);
  pv::Poly p;
  for (const auto& q : in) p.push_back({q.x * c - q.y * s, q.x * s + q.y * c});
  return p;
}

void instance(const std::string& dir, const std::string& name) {
  std::ifstream in(dir + "/" + name + ".json", std::ios::binary);
  if (!in) {
    std::printf("%-10s missing\n", name.c_str());
    return;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  packmod::Instance inst;
  std::string err;
  if (!packmod::read_instance(ss.str(), &inst, &err)) {
    std::printf("%-10s %s\n", name.c_str(), err.c_str());
    return;
  }
  const double t0 = now_ms();
  double parts = 0, cells = 0;
  int copies = 0;
  for (const auto& it : inst.items) {
    double best = 0, cell = 0;
    std::vector<double> orient = it.orientations;
    if (orient.empty()) orient.push_back(0);
    for (double o : orient) {
      const pv::Shape s = {turn(it.outer, o)};
      for (int prio : {1, 2}) {
        const pv::PaveHit h = pv::PAVHIT(prio, 0, 1, 0, 0, s, s, s[0][0].x, s[0][0].y);
        if (h.along <= 0 || h.across <= 0) continue;
        const double d = std::fabs(pv::area(s[0])) / (h.along * h.across);
        if (d > best) best = d, cell = h.along * h.across;
      }
    }
    parts += std::fabs(pv::area(turn(it.outer, 0))) * it.demand;
    cells += cell * it.demand;
    copies += it.demand;
  }
  std::printf("%-10s items %3zu copies %4d  pave matrix density %.3f  time %8.2f ms\n", name.c_str(),
              inst.items.size(), copies, cells > 0 ? parts / cells : 0.0, now_ms() - t0);
}

void flanges() {
  // 500 flanges of 120 mm on 3000 x 1500 plates at part distance 5.
  const double D = 120, dist = 5, W = 3000, H = 1500;
  pv::Poly c;
  for (int k = 0; k < 64; ++k) c.push_back({D / 2 * std::cos(k * M_PI / 32), D / 2 * std::sin(k * M_PI / 32)});
  const double area = std::fabs(pv::area(c));
  pv::Poly g;
  for (const auto& p : c) g.push_back({p.x * (D / 2 + dist) / (D / 2), p.y * (D / 2 + dist) / (D / 2)});
  double t0 = now_ms();
  const pv::PaveHit h = pv::PAVHIT(1, 0, 1, 0, 0, {g}, {c}, 0, 0);
  pv::PaveMatrix m;
  m.along = h.along, m.across = h.across, m.cols = 100, m.rows = 100, m.limit = 499;
  const double x0 = D / 2 + dist, y0 = D / 2 + dist;
  const auto sq = pv::PAVADD(m, x0, y0, [&](double dx, double dy) {
    return !pv::PAVSET(pv::moved({g}, x0 + dx, y0 + dy), 0, 0, W, H, nullptr);
  });
  const double t_sq = now_ms() - t0;
  t0 = now_ms();
  const pv::CirclePack cp = pv::pave_circles(W - 2 * dist, H - 2 * dist, D + dist);
  const double t_hex = now_ms() - t0;
  const size_t n_sq = sq.size() + 1, n_hex = std::min<size_t>(cp.centres.size(), 500);
  std::printf("flanges    500 x D%.0f on %.0fx%.0f  square pave %zu (density %.3f, %.2f ms)  circle packing %s %zu "
              "(density %.3f, %.2f ms)\n",
              D, W, H, n_sq, n_sq * area / (W * H), t_sq, cp.hex ? "hex" : "square", n_hex, n_hex * area / (W * H),
              t_hex);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "/work/shared/nesting/esicup";
  for (const char* n : {"shapes0", "shapes1", "shirts"}) instance(dir, n);
  flanges();
  return 0;
}
