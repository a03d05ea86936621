// Reading an IGES file and converting it into the current geometry: figures
// in entities per second and megabytes per second, for files of 10^4 and
// 10^5 entities (ten times the file takes at most twelve times as long).
#include <stdio.h>

#include <string>

#include "../cadimport/tests/igs_builder.h"
#include "basekit.h"
#include "bench_home.h"
#include "cadimport.h"
#include "shapestore.h"

namespace {

// n entities of the kinds a drawing holds, spread over ten levels and shown in
// one view.
std::string iges_text(int n, bool in_view) {
  igstest::Builder b;
  int view = 0;
  if (in_view) {
    b.add(410, "1,1.,0,0,0,0,0,0,0,0,0", 0);
    view = 1;
    --n;
  }
  for (int k = 0; k < n; ++k) {
    double x = (k % 1000) * 20.0, y = (k / 1000) * 20.0;
    char p[256];
    int level = k % 10 + 1;
    switch (k % 5) {
      case 0:
        snprintf(p, sizeof p, "%g,%g,0.", x, y);
        b.add(116, p, level, view);
        break;
      case 1:
      case 2:
        snprintf(p, sizeof p, "%g,%g,0.,%g,%g,0.", x, y, x + 10, y + 5);
        b.add(110, p, level, view);
        break;
      case 3:
        snprintf(p, sizeof p, "0.,%g,%g,%g,%g,%g,%g", x, y, x + 5, y, x, y + 5);
        b.add(100, p, level, view);
        break;
      default:
        snprintf(p, sizeof p, "1,4,0.,%g,%g,%g,%g,%g,%g,%g,%g", x, y, x + 5, y, x + 5, y + 5, x, y + 8);
        b.add(106, p, level, view, 0, 11);
        break;
    }
  }
  return b.text("\r\n");
}

void run(benchmark::State& state, bool in_view) {
  const int n = int(state.range(0));
  const std::string text = iges_text(n, in_view);
  const std::string path = std::string(getenv("VEXO5_HOME")) + "/bench.igs";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) {
    state.SkipWithError("cannot write the file");
    return;
  }
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
  const std::u16string wpath = bk::from_utf8(path);
  for (auto _ : state) {
    n_geomet_free();
    free_undo();
    int total = 0, nd = 0, nv = 0, nl = 0;
    if (get_igs_names(wpath.c_str(), &total, &nd, &nv, &nl) != 0) {
      state.SkipWithError("read failed");
      break;
    }
    for (int i = in_view ? nd : nd + nv; i < (in_view ? nd + nv : total); ++i) {
      int result = 0;
      read_igss(nullptr, i, &result);
    }
    free_IGS_list();
    if (npgeo() < n / 2) state.SkipWithError("too few items");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
  state.SetComplexityN(n);
  n_geomet_free();
  free_undo();
}

}  // namespace

static void ReadIgesLevels(benchmark::State& state) { run(state, false); }
BENCHMARK(ReadIgesLevels)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

static void ReadIgesView(benchmark::State& state) { run(state, true); }
BENCHMARK(ReadIgesView)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

VEXO_BENCH_MAIN()
