// Writing and reading a geometry file: the cost per item stays the same from
// 10^4 to 10^5 items, and reading runs at no less than a third of the speed
// of writing (compare items_per_second of WriteGeometryFile and
// ReadGeometryFile).
#include <vector>

#include "bench_home.h"
#include "shapestore.h"

namespace {

// n items of the kinds a drawing holds, none a duplicate of another.
void fill(int n) {
  n_geomet_free();
  for (int k = 0; npgeo() < n; ++k) {
    float x = float(k % 1000) * 20, y = float(k / 1000) * 20;
    switch (k % 5) {
      case 0: n_datapt1(x, y, -1); break;
      case 1: n_dataln1(x, y, x + 10, y + 5, -1); break;
      case 2: n_dataar1(5, 1, x, y, x + 5, y, x, y + 5, -1); break;
      case 3: {
        const float pl[] = {x, y, x + 5, y, x + 5, y + 5, x, y + 5, x, y + 1};
        n_datast_spline1(std::vector<float>{pl[0], pl[2], pl[4], pl[6], pl[8]}.data(),
                         std::vector<float>{pl[1], pl[3], pl[5], pl[7], pl[9]}.data(), 5, -1);
        break;
      }
      default: n_data_part_text1(0, x, y, 0, 3, 0, 0, u"Teil \u00c4 12", -1); break;
    }
  }
}

}  // namespace

static void WriteGeometryFile(benchmark::State& state) {
  const int n = int(state.range(0));
  fill(n);
  for (auto _ : state) {
    if (n_wrgeo(0, u"BENCH.VXO") != 0) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(WriteGeometryFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

static void ReadGeometryFile(benchmark::State& state) {
  const int n = int(state.range(0));
  fill(n);
  n_wrgeo(0, u"BENCH.VXO");
  for (auto _ : state) {
    if (n_regeo(u"BENCH.VXO") != 0 || npgeo() != n) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(ReadGeometryFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

VEXO_BENCH_MAIN()
