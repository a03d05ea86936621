// NC output of cutting lists of 10,000 and 100,000 contours (about a hundred
// records each: leads, lines and arcs) through the shipped G-code and ESSI
// posts: the list read, the program built, rendered and written to a file.
// Prints records and megabytes per second; ten times the list should take at
// most twelve times as long. When the stand-alone G-code interpreter rs274 is
// installed, its time over the same G-code program is printed beside ours.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench_home.h"
#include "cutlist.h"
#include "ncwriter.h"
#include "order.h"
#include "ordflat.h"
#include "prefkit.h"

namespace {

void ctl(int code) { cut_listxy(CUT23, float(code)); }

// contours parts in rows of 100 on a large plate, each with a lead-in, a
// contour of 48 lines and 8 arcs, and a lead-out (97 records).
void make_list(int contours) {
  ini_cutlst(0, 0, 0);
  ctl(CC_FEED);
  cut_listxy(2000, 1000);
  cut_listxy(1500, 800);
  for (int k = 0; k < 3; ++k) cut_listxy(0, 0);
  ctl(CC_FEED_END);
  for (int j = 0; j < contours; ++j) {
    const float x0 = float(j % 100) * 120, y0 = float(j / 100) * 120;
    ctl(CC_LEAD_IN);
    cut_listxy(1, 1);
    cut_listxy(5, 0);
    cut_listxy(0, 1);
    cut_listxy(x0, y0 - 5);
    cut_listxy(x0, y0);
    ctl(CC_CONTOUR);
    cut_listxy(float(j + 1), 1);
    cut_listxy(1, 1);
    cut_listxy(x0, y0);
    float x = x0, y = y0;
    for (int s = 0; s < 8; ++s) {
      for (int k = 0; k < 6; ++k) {
        x += s < 4 ? 1.625f : -1.625f;
        y += s % 4 < 2 ? 1.25f : -1.25f;
        cut_listxy(x, y);
      }
      // A half circle of radius 1 to the side.
      const float ex = x + 2, ey = y;
      cut_listxy(FLARC, 0);
      cut_listxy(1, s % 2 ? 1.f : -1.f);
      cut_listxy(x + 1, y);
      cut_listxy(ex, ey);
      x = ex;
      y = ey;
    }
    ctl(CC_LEAD_OUT);
    cut_listxy(1, 1);
    cut_listxy(5, 0);
    cut_listxy(1, 0);
    cut_listxy(x, y);
    cut_listxy(x + 5, y);
    ctl(CC_LEAD_OUT_END);
  }
}

std::map<std::string, double> g_ms;
std::map<std::string, double> g_records, g_bytes;

void load_post(const char16_t* name) {
  int n = get_post_number(0, name);
  wchar16 buf[80] = {};
  if (nc_repost_1(&n, buf, 0) != 0) std::fprintf(stderr, "post %s missing\n", bk::to_utf8(name).c_str());
}

void NcOutput(benchmark::State& state) {
  const int contours = int(state.range(0));
  const bool essi = state.range(1) == 1;
  load_post(essi ? u"ESSI" : u"GCODE");
  make_list(contours);
  set_KKDEV(2);
  int origin = 0;
  const std::u16string name = essi ? u"BENCHE" : u"BENCHG";
  for (auto _ : state) {
    if (n_pospro(name.c_str(), 1, &origin, 1) != 0) state.SkipWithError("not written");
  }
  const double records = cut_inq_npct();
  std::string path = bk::path8(nc_last_file());
  FILE* f = std::fopen(path.c_str(), "rb");
  double bytes = 0;
  if (f) {
    std::fseek(f, 0, SEEK_END);
    bytes = double(std::ftell(f));
    std::fclose(f);
  }
  state.counters["records/s"] = benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  const std::string key = std::string(essi ? "ESSI" : "GCODE") + "/" + std::to_string(contours);
  g_records[key] = records;
  g_bytes[key] = bytes;
}

BENCHMARK(NcOutput)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"contours", "essi"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void print_summary(const std::map<std::string, double>& ms) {
  std::printf("\n");
  for (const char* post : {"GCODE", "ESSI"}) {
    double t[2] = {0, 0};
    const int sizes[2] = {10000, 100000};
    for (int k = 0; k < 2; ++k) {
      const std::string key = std::string(post) + "/" + std::to_string(sizes[k]);
      auto it = ms.find("NcOutput/contours:" + std::to_string(sizes[k]) + "/essi:" +
                        (std::string(post) == "ESSI" ? "1" : "0") + "/process_time/real_time");
      t[k] = it == ms.end() ? 0 : it->second;
      if (t[k] > 0)
        std::printf("%-5s %6d contours: %9.0f records, %7.1f MB, %8.1f ms: %.2f M records/s, %.1f MB/s\n", post,
                    sizes[k], g_records[key], g_bytes[key] / 1e6, t[k], g_records[key] / t[k] / 1e3,
                    g_bytes[key] / 1e6 / (t[k] / 1e3));
    }
    if (t[0] > 0 && t[1] > 0)
      std::printf("%-5s ten times the list: %.1f times the time (target at most 12)\n", post, t[1] / t[0]);
  }
}

// The interpreter's time over the G-code program of 10,000 contours.
void compare_with_rs274(const std::map<std::string, double>& ms) {
  if (std::system("command -v rs274 >/dev/null 2>&1") != 0) {
    std::printf("rs274 not installed: no comparison\n");
    return;
  }
  load_post(u"GCODE");
  make_list(10000);
  set_KKDEV(2);
  int origin = 0;
  if (n_pospro(u"RS274", 1, &origin, 1) != 0) return;
  const std::string path = bk::path8(nc_last_file());
  // rs274 runs one at a time (the lock of the NC tests): two at once crash.
  const std::string cmd = "flock /tmp/vexo5-rs274.lock rs274 -g '" + path + "' </dev/null >/dev/null 2>&1";
  auto t0 = std::chrono::steady_clock::now();
  int rc = std::system(cmd.c_str());
  double rs_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  auto it = ms.find("NcOutput/contours:10000/essi:0/process_time/real_time");
  double ours = it == ms.end() ? 0 : it->second;
  std::printf("rs274 reading the G-code of 10000 contours: %.1f ms (exit %d); writing it took %.1f ms: "
              "the interpreter takes %.1f times as long\n",
              rs_ms, rc, ours, ours > 0 ? rs_ms / ours : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  BenchHome home;
  if (!home.ok()) return 2;
  user_defaults();
  bk_init_workspace();
  std::u16string name = u"BENCH";
  order_init(name.data());
  const std::map<std::string, double> times = run_benchmarks_keeping_times(&argc, argv);
  print_summary(times);
  compare_with_rs274(times);
  cut_freect();
  order_free();
  return 0;
}
