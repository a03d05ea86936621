// Automatic nesting of a strip-packing instance (JSON) on plates of the
// strip's height: plates used, density of the used length, time and an
// independent overlap check. A program with arguments, not a Google
// Benchmark run:
//   nest_bench INSTANCE.json|flanges:N [--plate-length L] [--distance D]
//              [--layout OUT.json] [--times K] [--type T] [--height H]
// --layout writes every placement with its outlines (instance units) to
// OUT.json (the run without paving) and OUT-paved.json.
//              [--allow-unplaced] [--verbose] [--repeat K] [--no-styles]
// The instance is scaled so that the strip height becomes H millimetres
// (default 1500); L and D are in the instance's own units; --times
// multiplies every demand. Runs the nesting twice, without and with paving,
// and prints both densities. Copies left unplaced are listed with their
// item, count and reason. --repeat K nests K times and reports the median
// time; --only paved (or unpaved) runs one of the two; --no-styles nests
// with the first fill style only. Exits 1 when the check finds an overlap,
// when copies are left unplaced unless --allow-unplaced is given, or when
// the run with paves is less dense than the run without them. Exits 2 on
// bad arguments and on an instance the engine cannot nest as given: one
// whose items may lie at 0 degrees only (no grain code keeps a part at 0
// degrees alone; the nearest allow 0 and 180).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "basekit.h"
#include "bench_home.h"
#include "leads.h"
#include "nest_instance.h"
#include "nest_kernel.h"
#include "ordflat.h"
#include "oto_nest.h"
#include "outlines.h"
#include "pave_order.h"
#include "prefkit.h"

namespace {

struct P {
  double x, y;
};
using Poly = std::vector<P>;

struct Placed {
  int plate, item;
  double angle, x, y;
  Poly outer;
  std::vector<Poly> holes;
  double x0, y0, x1, y1;
};

bool cross(P a, P b, P c, P d) {
  auto o = [](P p, P q, P r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  const double d1 = o(a, b, c), d2 = o(a, b, d), d3 = o(c, d, a), d4 = o(c, d, b);
  const double e = 1e-9;
  return ((d1 > e && d2 < -e) || (d1 < -e && d2 > e)) && ((d3 > e && d4 < -e) || (d3 < -e && d4 > e));
}
bool inside(P p, const Poly& q) {
  bool in = false;
  for (size_t i = 0, j = q.size() - 1; i < q.size(); j = i++)
    if ((q[i].y > p.y) != (q[j].y > p.y) && p.x < (q[j].x - q[i].x) * (p.y - q[i].y) / (q[j].y - q[i].y) + q[i].x)
      in = !in;
  return in;
}
double seg_dist(P p, P a, P b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
  const double t = l > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l, 0.0, 1.0) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}
double min_gap(const Poly& a, const Poly& b) {
  double g = 1e300;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) {
      const P a0 = a[i], a1 = a[(i + 1) % a.size()], b0 = b[j], b1 = b[(j + 1) % b.size()];
      g = std::min({g, seg_dist(a0, b0, b1), seg_dist(b0, a0, a1)});
    }
  return g;
}
// A lies (partly) in the solid of B: a crossing of outer outlines, or a
// vertex of A inside B's outer outline and in none of its holes.
bool overlaps(const Placed& a, const Placed& b) {
  for (size_t i = 0; i < a.outer.size(); ++i)
    for (size_t j = 0; j < b.outer.size(); ++j)
      if (cross(a.outer[i], a.outer[(i + 1) % a.outer.size()], b.outer[j], b.outer[(j + 1) % b.outer.size()]))
        return true;
  auto in_solid = [](const Placed& p, const Placed& q) {
    // a point of p's outline in the solid of q (the midpoint of each edge
    // too, so that vertices on q's boundary do not decide alone)
    for (size_t i = 0; i < p.outer.size(); ++i) {
      const P v = p.outer[i], w = p.outer[(i + 1) % p.outer.size()];
      for (P t : {v, P{(v.x + w.x) / 2, (v.y + w.y) / 2}}) {
        if (!inside(t, q.outer)) continue;
        bool in_hole = false;
        for (const Poly& h : q.holes)
          if (inside(t, h)) in_hole = true;
        if (!in_hole && min_gap(Poly{t}, q.outer) > 1e-4) return true;
      }
    }
    return false;
  };
  return in_solid(a, b) || in_solid(b, a);
}

Poly contour(int i, int k) {
  RealPoint* p = nullptr;
  const int n = ord_getpin(i, k, &p);
  Poly r;
  for (int j = 0; p && j < n; ++j) r.push_back({p[j].x, p[j].y});
  utl_free(p);
  if (r.size() > 1 && r.front().x == r.back().x && r.front().y == r.back().y) r.pop_back();
  return r;
}

double area(const std::vector<packmod::InstancePoint>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& u = p[i];
    const auto& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return std::fabs(a) / 2;
}

int grain_of(const std::vector<double>& o) {
  bool q = false, h = false;
  for (double a : o) {
    const int d = (int(std::lround(a)) % 360 + 360) % 360;
    if (d == 90 || d == 270) q = true;
    if (d == 180) h = true;
  }
  if (q) return 5;   // quarter turns, never mirrored
  if (h) return 3;   // 0 or 180, never mirrored
  return -1;         // 0 only: no grain code allows just that
}

}  // namespace

// The density of the last run_bench.
double& last_density() {
  static double d = 0;
  return d;
}

int run_bench(int argc, char** argv, bool pave) {
  packmod::pave::pave_enabled() = pave;
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: nest_bench INSTANCE.json [--plate-length L] [--distance D] [--layout OUT.json] "
                 "[--times K] [--type T] [--height H] [--allow-unplaced] [--verbose] [--repeat K] [--no-styles] "
                 "[--only paved|unpaved]\n");
    return 2;
  }
  std::string file = argv[1], layout;
  double length = 0, dist = 0, height = 1500;
  int times = 1, type = 1, repeat = 1;
  bool verbose = false, allow_unplaced = false;
  for (int i = 2; i < argc; ++i) {
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", what);
        std::exit(2);
      }
      return argv[++i];
    };
    if (!std::strcmp(argv[i], "--plate-length"))
      length = std::atof(next("--plate-length"));
    else if (!std::strcmp(argv[i], "--distance"))
      dist = std::atof(next("--distance"));
    else if (!std::strcmp(argv[i], "--layout"))
      layout = next("--layout");
    else if (!std::strcmp(argv[i], "--times"))
      times = std::clamp(std::atoi(next("--times")), 1, 1000);
    else if (!std::strcmp(argv[i], "--type"))
      type = std::clamp(std::atoi(next("--type")), 1, 3);
    else if (!std::strcmp(argv[i], "--no-styles"))
      packmod::oto_styles_on() = false;
    else if (!std::strcmp(argv[i], "--repeat"))
      repeat = std::clamp(std::atoi(next("--repeat")), 1, 1000);
    else if (!std::strcmp(argv[i], "--verbose"))
      verbose = true;
    else if (!std::strcmp(argv[i], "--allow-unplaced"))
      allow_unplaced = true;
    else if (!std::strcmp(argv[i], "--height"))
      height = std::clamp(std::atof(next("--height")), 10.0, 100000.0);
    else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  packmod::Instance inst;
  if (file.rfind("flanges:", 0) == 0) {
    // flanges:N: N flanges of 120 mm with a 50 mm bore (48-gons) on a
    // 1500 mm strip, any quarter turn.
    inst.name = "flanges" + file.substr(8);
    inst.strip_height = 1500;
    packmod::InstanceItem it;
    it.demand = std::clamp(std::atoi(file.c_str() + 8), 1, 100000);
    it.orientations = {0, 90, 180, 270};
    std::vector<packmod::InstancePoint> bore;
    for (int k = 0; k < 48; ++k) {
      const double a = k * 2 * M_PI / 48;
      it.outer.push_back({60 + 60 * std::cos(a), 60 + 60 * std::sin(a)});
      bore.push_back({60 + 25 * std::cos(-a), 60 + 25 * std::sin(-a)});
    }
    it.holes.push_back(bore);
    inst.items.push_back(it);
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    if (!packmod::read_instance(ss.str(), &inst, &err)) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), err.c_str());
      return 2;
    }
  }
  for (const auto& it : inst.items)
    if (grain_of(it.orientations) < 0) {
      std::fprintf(stderr,
                   "%s: item %d may lie at 0 degrees only; no grain code keeps a part at 0 degrees alone "
                   "(the nearest allow 0 and 180): not nested\n",
                   file.c_str(), it.id);
      return 2;
    }
  BenchHome home;
  if (!home.ok()) return 2;
  user_defaults();

  const double s = height / inst.strip_height;  // instance units to millimetres
  double total_area = 0;
  for (const auto& it : inst.items) total_area += area(it.outer) * it.demand * times;
  for (const auto& it : inst.items)
    for (const auto& h : it.holes) total_area -= area(h) * it.demand * times;
  if (length <= 0) length = total_area / inst.strip_height * 2;
  const float W = float(length * s), H = float(height), D = float(dist * s);

  std::u16string name = u"BENCH";
  order_init(name.data());
  const float px[5] = {0, W, W, 0, 0}, py[5] = {0, 0, H, H, 0};
  ord_setopl(px, py, 5);
  ord_set_offplt(0);
  ord_set_offdrv(D);
  ord_set_nesheds(1);
  ord_set_nesplt(1);
  ord_addplt(0 - D, 2107);
  for (const auto& it : inst.items) {
    auto* part = new UPart;
    std::u16string pn = u"I" + std::u16string(1, char16_t(u'0' + (it.id % 10)));
    part->setUPartName(pn);
    auto mk = [&](const std::vector<packmod::InstancePoint>& pts) {
      auto* c = new PartInternal;
      for (const auto& p : pts) c->AddXY(float(p.x * s), float(p.y * s));
      c->AddXY(float(pts[0].x * s), float(pts[0].y * s));
      return c;
    };
    part->addInternal(mk(it.outer), mk(it.outer));
    for (const auto& h : it.holes) part->addInternal(mk(h), mk(h));
    part->setUPartGrain(grain_of(it.orientations));
    ord_AddPart(part);
    const int u = ord_inq_npart() - 1;
    ord_set_numpa(u, it.demand * times);
    ord_set_numups(u, it.demand * times);
  }
  // The instances know no cutting leads: outer contours get none (kind 9),
  // so box-like parts keep the same part distance as the others.
  cut_set_cutinout_type(1, 0, 9, 2108);
  packmod::oto_callbacks().save = [] {};
  packmod::oto_callbacks().draw = false;

  std::vector<Placed> all;
  long positions = 0, trials = 0, refinements = 0;
  double seconds = 0, cpu_seconds = 0;
  int plates = 0;
  double last_end = 0;
  // --repeat K: the whole nesting K times from the same waiting counts; the
  // median time counts, the last layout is checked.
  std::vector<double> times_taken, cpu_taken;
  for (int rep = 0; rep < repeat; ++rep) {
  if (rep > 0) {
    ord_delete_AllNest();
    for (int u = 0; u < ord_inq_npart(); ++u) ord_set_numups(u, ord_numpa(u));
    all.clear();
    positions = trials = refinements = 0;
    seconds = cpu_seconds = 0;
    plates = 0;
    last_end = 0;
  }
  for (;;) {
    int count = 0;
    int ints[32] = {};
    float floats[32] = {};
    // The head mode (type 2) starts every plate with one head: its paves
    // set the heads of that plate.
    if (type == 2) {
      ord_set_nesheds(1);
      ord_set_xynshead(0, 0);
    }
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    otomat(type, 0, &count, ints, floats);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu_seconds += double(std::clock() - c0) / CLOCKS_PER_SEC;
    positions += packmod::oto_counters().positions;
    trials += packmod::oto_counters().trials;
    refinements += packmod::oto_counters().refinements;
    const int np = ord_inq_nparts();
    if (np == 0) break;
    ++plates;
    last_end = 0;
    for (int i = 0; i < np; ++i) {
      Placed p;
      p.plate = plates;
      const int u = ord_inq_locin(i) - 1;
      p.item = inst.items[size_t(u)].id;
      p.angle = ord_get_angin(i) * 57.29577951308232;
      p.x = ord_xin(i) / s;
      p.y = ord_yin(i) / s;
      p.outer = contour(i, 0);
      for (int k = 1; k <= ord_intpa(u); ++k) p.holes.push_back(contour(i, k));
      p.x0 = p.y0 = 1e300;
      p.x1 = p.y1 = -1e300;
      for (const P& q : p.outer) {
        p.x0 = std::min(p.x0, q.x), p.y0 = std::min(p.y0, q.y);
        p.x1 = std::max(p.x1, q.x), p.y1 = std::max(p.y1, q.y);
      }
      last_end = std::max(last_end, p.x1);
      all.push_back(std::move(p));
    }
    int waiting = 0;
    for (int u = 0; u < ord_inq_npart(); ++u) waiting += ord_numups(u);
    if (waiting == 0) break;
    ord_delete_AllNest();
  }
  times_taken.push_back(seconds);
  cpu_taken.push_back(cpu_seconds);
  }
  std::sort(times_taken.begin(), times_taken.end());
  std::sort(cpu_taken.begin(), cpu_taken.end());
  seconds = times_taken[times_taken.size() / 2];
  cpu_seconds = cpu_taken[cpu_taken.size() / 2];
  const double cpu_least = cpu_taken.front();
  // Independent check, plate by plate, neighbours by a sweep over x.
  int overlaps_found = 0, outside = 0, close = 0;
  std::vector<size_t> idx(all.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  std::sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
    return all[a].plate != all[b].plate ? all[a].plate < all[b].plate : all[a].x0 < all[b].x0;
  });
  for (size_t a = 0; a < idx.size(); ++a) {
    const Placed& A = all[idx[a]];
    if (A.x0 < -1e-3 || A.y0 < -1e-3 || A.x1 > W + 1e-3 || A.y1 > H + 1e-3) ++outside;
    for (size_t b = a + 1; b < idx.size(); ++b) {
      const Placed& B = all[idx[b]];
      if (B.plate != A.plate || B.x0 > A.x1 + D) break;
      if (B.y0 > A.y1 + D || A.y0 > B.y1 + D) continue;
      if (overlaps(A, B)) {
        if (verbose && overlaps_found < 20)
          std::printf("  overlap: item %d at (%.3f, %.3f) %.1f deg / item %d at (%.3f, %.3f) %.1f deg\n", A.item,
                      A.x * s, A.y * s, A.angle, B.item, B.x * s, B.y * s, B.angle);
        ++overlaps_found;
        continue;
      }
      if (D > 0.02 && min_gap(A.outer, B.outer) < D - 0.02 && !inside(A.outer[0], B.outer) &&
          !inside(B.outer[0], A.outer))
        ++close;
    }
  }
  double placed_area = 0;
  for (const Placed& p : all) {
    double a = 0;
    for (size_t i = 0; i < p.outer.size(); ++i) {
      const P u = p.outer[i], v = p.outer[(i + 1) % p.outer.size()];
      a += u.x * v.y - v.x * u.y;
    }
    placed_area += std::fabs(a) / 2;
    for (const Poly& h : p.holes) {
      double b = 0;
      for (size_t i = 0; i < h.size(); ++i) {
        const P u = h[i], v = h[(i + 1) % h.size()];
        b += u.x * v.y - v.x * u.y;
      }
      placed_area -= std::fabs(b) / 2;
    }
  }
  long ordered = 0;
  for (const auto& it : inst.items) ordered += long(it.demand) * times;
  const double used = (plates > 0 ? (plates - 1) * double(W) + last_end : 0) * H;
  const double density = used > 0 ? placed_area / used * 100 : 0;
  std::printf("%s instance %s copies %ld placed %zu plates %d length %.3f used %.3f density %.2f%% time %.4f s "
              "overlaps %d outside %d closer %d cpu %.4f s (least %.4f s)\n",
              pave ? "paved  " : "unpaved", inst.name.empty() ? file.c_str() : inst.name.c_str(), ordered, all.size(), plates, length,
              (plates > 0 ? (plates - 1) * double(W) + last_end : 0) / s, density, seconds, overlaps_found, outside,
              close, cpu_seconds, cpu_least);
  long unplaced = 0;
  for (int u = 0; u < ord_inq_npart(); ++u) unplaced += std::max(0, ord_numups(u));
  if (unplaced > 0) {
    static const char* const why[] = {"",
                                      "larger than the plate",
                                      "no room left",
                                      "run stopped",
                                      "outline cannot be grown",
                                      "fewer copies than a set of head copies",
                                      "larger than the first head's strip"};
    std::printf("  unplaced %ld copies:", unplaced);
    for (const packmod::OtoUnplaced& u : packmod::oto_last_summary().unplaced)
      std::printf(" item %d x %d (%s)", inst.items[size_t(u.part)].id, u.count,
                  u.reason >= 1 && u.reason <= 6 ? why[u.reason] : "?");
    std::printf("\n");
  }
  float lead = 0, entry = 0;
  n_get_offsets(&lead, &entry);
  std::printf("  grid positions %ld, exact trials %ld, refinements %ld, lead allowance of box-like parts %.3f mm\n",
              positions, trials, refinements, lead + entry);
  if (!layout.empty()) {
    // The run with paves writes OUT-paved.json beside OUT.json.
    std::string path = layout;
    if (pave) {
      const size_t dot = path.rfind(".json");
      path = dot != std::string::npos && dot + 5 == path.size() ? path.substr(0, dot) + "-paved.json" : path + "-paved";
    }
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 2;
    }
    // Each placement with its outlines as placed, in the instance's units.
    std::fprintf(f, "[\n");
    for (size_t i = 0; i < all.size(); ++i) {
      const Placed& p = all[i];
      std::fprintf(f, "  {\"plate\": %d, \"item\": %d, \"angle\": %.4f, \"x\": %.6f, \"y\": %.6f, \"outer\": [", p.plate,
                   p.item, p.angle, p.x, p.y);
      for (size_t k = 0; k < p.outer.size(); ++k)
        std::fprintf(f, "%s[%.6f, %.6f]", k ? ", " : "", p.outer[k].x / s, p.outer[k].y / s);
      std::fprintf(f, "], \"holes\": [");
      for (size_t h = 0; h < p.holes.size(); ++h) {
        std::fprintf(f, "%s[", h ? ", " : "");
        for (size_t k = 0; k < p.holes[h].size(); ++k)
          std::fprintf(f, "%s[%.6f, %.6f]", k ? ", " : "", p.holes[h][k].x / s, p.holes[h][k].y / s);
        std::fprintf(f, "]");
      }
      std::fprintf(f, "]}%s\n", i + 1 < all.size() ? "," : "");
    }
    std::fprintf(f, "]\n");
    const bool ok = std::fclose(f) == 0;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 2;
    }
  }
  order_free();
  last_density() = density;
  return overlaps_found > 0 || outside > 0 || (unplaced > 0 && !allow_unplaced) ? 1 : 0;
}

// Density without and with paving of the class-2 parts; a worse density
// with paving exits 1 like an overlap (the engine keeps the better of the
// two). --only paved|unpaved runs one of the two.
int main(int argc, char** argv) {
  std::vector<char*> args;
  int which = 3;
  for (int i = 0; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--only") && i + 1 < argc) {
      which = !std::strcmp(argv[i + 1], "paved") ? 2 : !std::strcmp(argv[i + 1], "unpaved") ? 1 : 3;
      ++i;
      continue;
    }
    args.push_back(argv[i]);
  }
  const int n = int(args.size());
  int plain = 0, paved = 0;
  double plain_density = -1;
  if (which & 1) {
    plain = run_bench(n, args.data(), false);
    plain_density = last_density();
  }
  if (plain == 2) return 2;
  if (which & 2) paved = run_bench(n, args.data(), true);
  if (paved == 2) return 2;
  if ((which & 3) == 3 && last_density() < plain_density - 0.005) {
    std::printf("  paving lowered the density: %.2f%% against %.2f%% without paves\n", last_density(),
                plain_density);
    paved = std::max(paved, 1);
  }
  return std::max(plain, paved);
}
