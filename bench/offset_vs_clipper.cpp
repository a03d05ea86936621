// planekit's closed offset side by side with Clipper's on the same contours,
// grown 2 mm with round and with sharp corners, at 100, 1,000, 10,000 and
// 100,000 points. The contours:
// - gear: teeth with arcs across their tips and gaps narrower than twice the
//   distance, so that growing it fills the gaps and the raw offset crosses
//   itself at every tooth;
// - comb: long teeth side by side along a spine, 3 mm apart (many long
//   parallel sides over the same stretch of x and y; growing closes the
//   gaps);
// - star: a many-pointed star with sharp points 5 mm deep, 3 mm apart;
// - involute: a gear of module 3 whose flanks are involutes in 20 straight
//   pieces each (a smooth convex flank: a small turn at every vertex), gaps
//   that fill near their roots;
// - overlap: 20-sided polygons of radius 30 one after the other round
//   centres on a circle of radius 8, one closed chain that overlaps itself
//   at every point (as many laps as 20 points go into the size).
// Clipper gets the same contour with its arcs broken into chords of 0.001 mm,
// works in integers of 0.1 µm and rounds its corners to 0.001 mm; sharp
// corners are its mitres with a limit of twice the distance, where planekit
// cuts a corner square. After the runs a table gives both times, their ratio,
// the growth of each per tenfold size and the areas of both results; the
// last lines give the largest growth and ratio. The goal: at most 12 times
// the time for ten times the points, at most twice Clipper's time.
// The overlapping chain crosses itself once for every two of its laps at
// least (a number that grows with the square of the points, for Clipper as
// for planekit): at 100,000 points it takes minutes and gigabytes, and is run
// only when --overlap-100k is given.
#include <clipper.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_home.h"
#include "planekit.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGrow = 2.0;      // mm
constexpr double kChordTol = 1e-3;  // mm
constexpr double kScale = 1e4;      // Clipper units per mm

const char* const kShapes[] = {"gear", "comb", "star", "involute", "overlap"};
constexpr int kSizes[] = {100, 1000, 10000, 100000};
constexpr int kShapeCount = 5;

// A contour as a marker list for planekit, and as a polygon for Clipper with
// its arcs as chords. All are counter-clockwise.
struct Contour {
  std::vector<float> xs, ys;  // marker list
  ClipperLib::Path poly;
  void put(double x, double y) {
    xs.push_back(float(x));
    ys.push_back(float(y));
    poly.push_back({ClipperLib::cInt(std::llround(x * kScale)), ClipperLib::cInt(std::llround(y * kScale))});
  }
};

// The gear of n points (4 per tooth): tooth 6 mm wide at the tip, gap 3.5 mm,
// 6 mm deep.
Contour make_gear(int n) {
  const int teeth = std::max(3, n / 4);
  const double pitch = 9.5;
  const double rt = teeth * pitch / (2 * kPi), rr = rt - 6;
  const double step = 2 * kPi / teeth, tip = step * 6 / pitch;
  Contour g;
  auto put = [&](double x, double y) { g.put(x, y); };
  const double chord_step = 2 * std::acos(1 - kChordTol / rt);
  const int chords = std::max(1, int(std::ceil(tip / chord_step)));
  for (int k = 0; k < teeth; ++k) {
    const double a0 = k * step, a1 = a0 + tip;
    put(rr * std::cos(a0), rr * std::sin(a0));
    put(rt * std::cos(a0), rt * std::sin(a0));
    // The tip arc about the gear's centre.
    g.xs.insert(g.xs.end(), {FLARC, float(rt), 0.f, float(std::cos(a1) * rt)});
    g.ys.insert(g.ys.end(), {0.f, 1.f, 0.f, float(std::sin(a1) * rt)});
    for (int c = 1; c <= chords; ++c) {
      const double a = a0 + tip * c / chords;
      g.poly.push_back({ClipperLib::cInt(std::llround(rt * std::cos(a) * kScale)),
                        ClipperLib::cInt(std::llround(rt * std::sin(a) * kScale))});
    }
    put(rr * std::cos(a1), rr * std::sin(a1));
  }
  put(rr, 0);  // closed on its start
  g.poly.pop_back();
  return g;
}

// The comb of n points (4 per tooth): teeth 200 mm long and 7 mm thick,
// 3 mm apart, on a spine 20 mm wide.
Contour make_comb(int n) {
  const int teeth = std::max(1, (n - 3) / 4);
  Contour c;
  for (int k = 0; k < teeth; ++k) {
    const double y = 10.0 * k;
    c.put(0, y);
    c.put(200, y);
    c.put(200, y + 7);
    c.put(0, y + 7);
  }
  c.put(0, 10.0 * teeth);
  c.put(-20, 10.0 * teeth);
  c.put(-20, 0);
  c.put(0, 0);
  c.poly.pop_back();
  return c;
}

// The star of n points: points 3 mm apart on a circle, every other one 5 mm
// further in.
Contour make_star(int n) {
  const int k = std::max(6, n / 2 * 2);
  const double r = k * 3 / (2 * kPi);
  Contour c;
  for (int i = 0; i < k; ++i) {
    const double a = 2 * kPi * i / k, ri = i % 2 ? r - 5 : r;
    c.put(ri * std::cos(a), ri * std::sin(a));
  }
  c.put(r, 0);
  c.poly.pop_back();
  return c;
}

// The involute gear of about n points: z teeth of module 3 and pressure
// angle 20 degrees, each tooth 3 points on the root circle, k on each flank
// and 3 between them on the tip circle.
Contour make_involute(int n) {
  const int z = std::max(3, n / 46), k = std::max(2, (n / z - 6) / 2);
  const double m = 3, rp = m * z / 2, rb = rp * std::cos(20 * kPi / 180), ra = rp + m, rf = rp - 1.25 * m;
  auto inv = [&](double r) {
    const double t = std::sqrt(std::max(0.0, r * r / (rb * rb) - 1));
    return t - std::atan(t);
  };
  const double half = kPi / (2 * z) + inv(rp), r0 = std::max(rb, rf);
  Contour g;
  auto polar = [&](double r, double a) { g.put(r * std::cos(a), r * std::sin(a)); };
  for (int j = 0; j < z; ++j) {
    const double c = 2 * kPi * j / z;
    for (int q = 0; q < 3; ++q) polar(rf, c - kPi / z + (kPi / z - half + inv(r0)) * q / 3.0);
    for (int q = 0; q < k; ++q) {
      const double r = r0 + (ra - r0) * q / (k - 1);
      polar(r, c - half + inv(r));
    }
    for (int q = 1; q <= 3; ++q) polar(ra, c - half + inv(ra) + (2 * half - 2 * inv(ra)) * q / 4.0);
    for (int q = k - 1; q >= 0; --q) {
      const double r = r0 + (ra - r0) * q / (k - 1);
      polar(r, c + half - inv(r));
    }
  }
  g.put(g.xs[0], g.ys[0]);  // closed on its start
  g.poly.pop_back();
  return g;
}

// The overlapping chain of n points: n / 20 laps of a 20-sided polygon of
// radius 30, each about its own centre on a circle of radius 8.
Contour make_overlap(int n) {
  const int laps = std::max(2, n / 20);
  Contour c;
  for (int j = 0; j < laps; ++j) {
    const double cx = 8 * std::cos(2 * kPi * j / laps), cy = 8 * std::sin(2 * kPi * j / laps);
    for (int q = 0; q < 20; ++q) c.put(cx + 30 * std::cos(2 * kPi * q / 20), cy + 30 * std::sin(2 * kPi * q / 20));
  }
  c.put(c.xs[0], c.ys[0]);
  c.poly.pop_back();
  return c;
}

Contour make_contour(int shape, int n) {
  switch (shape) {
    case 1: return make_comb(n);
    case 2: return make_star(n);
    case 3: return make_involute(n);
    case 4: return make_overlap(n);
    default: return make_gear(n);
  }
}

struct Figures {
  double seconds = 0;
  double area = 0;
};
// CPU time of one offset and the area of its result, by (shape, corner, points, kit).
std::map<std::string, Figures> g_figures;

std::string key(int shape, bool round, int n, const char* kit) {
  return std::to_string(shape) + (round ? " round " : " sharp ") + std::to_string(n) + " " + kit;
}

int code_for(bool round) { return round ? 1 : 2; }

void Planekit(benchmark::State& state) {
  const int shape = int(state.range(0)), n = int(state.range(1));
  const bool round = state.range(2) != 0;
  const Contour g = make_contour(shape, n);
  int code = code_for(round), old = 1;
  GET_KODTOL(&old);
  SET_KODTOL(&code);
  const int cap = 64 * int(g.xs.size()) + 1000;
  std::vector<float> ox(static_cast<size_t>(cap)), oy(static_cast<size_t>(cap));
  const float d = float(kGrow);
  int np = int(g.xs.size()), on = 0, err = 0;
  for (auto _ : state) {
    on = cap;
    TRYOFF(&d, g.xs.data(), g.ys.data(), &np, ox.data(), oy.data(), &on, &err);
    benchmark::DoNotOptimize(ox.data());
  }
  SET_KODTOL(&old);
  if (err != 0) {
    state.SkipWithError(("TRYOFF error " + std::to_string(err)).c_str());
    return;
  }
  std::vector<float> pairs;
  for (int i = 0; i < on; ++i) pairs.insert(pairs.end(), {ox[size_t(i)], oy[size_t(i)]});
  const double area = std::fabs(geo_clock(reinterpret_cast<const RealPoint*>(pairs.data()), on));
  state.counters["area"] = area;
  state.SetComplexityN(n);
  g_figures[key(shape, round, n, "planekit")].area = area;
}

void Clipper(benchmark::State& state) {
  const int shape = int(state.range(0)), n = int(state.range(1));
  const bool round = state.range(2) != 0;
  const Contour g = make_contour(shape, n);
  ClipperLib::Paths out;
  for (auto _ : state) {
    ClipperLib::ClipperOffset co(2.0, kChordTol * kScale);
    co.AddPath(g.poly, round ? ClipperLib::jtRound : ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    out.clear();
    co.Execute(out, kGrow * kScale);
    benchmark::DoNotOptimize(out.data());
  }
  double area = 0;
  for (const ClipperLib::Path& p : out) area += ClipperLib::Area(p);
  area = std::fabs(area) / (kScale * kScale);
  state.counters["area"] = area;
  state.SetComplexityN(n);
  g_figures[key(shape, round, n, "clipper")].area = area;
}

// Each case for planekit and then at once for Clipper, so that both run
// under the same load of the machine.
void register_cases(bool overlap_100k) {
  for (int shape = 0; shape < kShapeCount; ++shape)
    for (int round : {1, 0})
      for (int n : kSizes)
        for (auto* fn : {Planekit, Clipper}) {
          if (shape == 4 && n > 10000 && !overlap_100k) continue;
          benchmark::RegisterBenchmark(fn == Planekit ? "Planekit" : "Clipper", fn)
              ->Args({shape, n, round})
              ->ArgNames({"shape", "points", "round"})
              ->Unit(benchmark::kMillisecond);
        }
}

// The console report, and the time of every run kept for the table.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const std::string name = r.run_name.function_name;
      const std::string& a = r.run_name.args;  // "shape:S/points:N/round:R"
      const size_t p = a.find("/points:"), q = a.find("/round:");
      if (a.rfind("shape:", 0) != 0 || p == std::string::npos || q == std::string::npos) continue;
      const int shape = std::stoi(a.substr(6, p - 6));
      const int n = std::stoi(a.substr(p + 8, q - p - 8));
      const bool round = a.substr(q + 7) == "1";
      g_figures[key(shape, round, n, name == "Planekit" ? "planekit" : "clipper")].seconds =
          r.cpu_accumulated_time / double(r.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void print_table() {
  double worst_growth = 0, worst_ratio = 0;
  std::string growth_at, ratio_at;
  std::printf("\nGrown %.0f mm: planekit against Clipper (chords of %.3f mm), CPU time of one offset;\n", kGrow,
              kChordTol);
  std::printf("growth: how many times the time of the size ten times smaller\n");
  std::printf("%-8s %-7s %7s %13s %13s %7s %9s %9s %16s %16s\n", "shape", "corners", "points", "planekit ms",
              "clipper ms", "ratio", "pk growth", "cl growth", "planekit area", "clipper area");
  for (int shape = 0; shape < kShapeCount; ++shape)
    for (bool round : {true, false}) {
      double pk_prev = 0, cl_prev = 0;
      for (int n : kSizes) {
        const auto pk = g_figures.find(key(shape, round, n, "planekit"));
        const auto cl = g_figures.find(key(shape, round, n, "clipper"));
        if (pk == g_figures.end() || cl == g_figures.end() || cl->second.seconds <= 0 || pk->second.seconds <= 0) {
          pk_prev = cl_prev = 0;
          continue;
        }
        const double pt = pk->second.seconds, ct = cl->second.seconds;
        char pg[16] = "", cg[16] = "";
        if (pk_prev > 0) std::snprintf(pg, sizeof pg, "%.1fx", pt / pk_prev);
        if (cl_prev > 0) std::snprintf(cg, sizeof cg, "%.1fx", ct / cl_prev);
        std::printf("%-8s %-7s %7d %13.3f %13.3f %7.2f %9s %9s %16.3f %16.3f\n", kShapes[shape],
                    round ? "round" : "sharp", n, pt * 1e3, ct * 1e3, pt / ct, pg, cg, pk->second.area,
                    cl->second.area);
        if (pk_prev > 0 && pt / pk_prev > worst_growth) {
          worst_growth = pt / pk_prev;
          growth_at = std::string(kShapes[shape]) + (round ? " round " : " sharp ") + std::to_string(n);
        }
        if (n >= 1000 && pt / ct > worst_ratio) {
          worst_ratio = pt / ct;
          ratio_at = std::string(kShapes[shape]) + (round ? " round " : " sharp ") + std::to_string(n);
        }
        pk_prev = pt;
        cl_prev = ct;
      }
    }
  std::printf("largest growth per tenfold size: %.1fx (%s; goal at most 12x)\n", worst_growth, growth_at.c_str());
  std::printf("largest ratio to Clipper from 1,000 points on: %.2f (%s; goal at most 2)\n", worst_ratio,
              ratio_at.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  bool overlap_100k = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--overlap-100k") {
      overlap_100k = true;
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  register_cases(overlap_100k);
  ::benchmark::Initialize(&argc, argv);
  Reporter reporter;
  ::benchmark::RunSpecifiedBenchmarks(&reporter);
  ::benchmark::Shutdown();
  print_table();
  return 0;
}
