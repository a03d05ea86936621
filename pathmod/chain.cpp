// Chain cut: parts picked in a row are cut out and back as one path, each
// keeping uncut bridges of the chain gap where the chain enters and leaves it.
#include "cutlist.h"
#include "ordflat.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "prefkit.h"

namespace {
float g_chain_gap = -1000;  // unset at or below -1000

constexpr int kBlock = 16;  // numbers per picked part
}  // namespace

extern "C" {

float cut_get_chain_gap(void) {
  if (g_chain_gap <= -1000) g_chain_gap = get_UserReal(80);
  return g_chain_gap;
}
void cut_set_chain_gap(float gap) { g_chain_gap = gap; }

int cut_chain(float* data, int count) {
  const int k = data && count > 0 ? count / kBlock : 0;
  if (k < 2) return 0;
  const int parts = ord_inq_nparts();
  for (int i = 0; i < k; ++i) {
    const int part = int(data[i * kBlock + 10]);
    if (part < 1 || part > parts) return 0;  // a pick off the plate's parts
  }
  float lx = 0, ly = 0;
  cut_get_last(&lx, &ly);
  auto entry = [&](int i) { return RealPoint{data[i * kBlock + 11], data[i * kBlock + 12]}; };
  auto exit_ = [&](int i) { return i == 0 ? RealPoint{lx, ly} : RealPoint{data[i * kBlock + 3], data[i * kBlock + 4]}; };
  auto part_of = [&](int i) { return int(data[i * kBlock + 10]) - 1; };
  int type = 0;
  float angle = 0, edge = 0;
  GetCornerCutParam(&type, &angle, &edge);
  float gap = cut_get_chain_gap();
  if (gap < 0) gap = 0;
  int error = 0, done = 0;
  bool switched = false;
  bool ok = true;
  for (int i = 0; ok && i + 1 < k; ++i) {
    const RealPoint e = entry(i), x = exit_(i + 1);
    ok = cut_chain_piece(0, e.x, e.y, x.x, x.y, part_of(i), 0, &gap, i == 0, 0, 0, edge, angle, type, &error) == 1;
    done += ok;
    if (ok && i == 0 && cut_get_Inmat_mode() == 0) {
      // The links between the parts are cut: In Material until the chain ends.
      cut_listxy(CUT23, float(CC_MAT_IN));
      cut_set_Inmat_mode(1);
      switched = true;
    }
  }
  if (ok) {
    const RealPoint e = entry(k - 1);
    ok = cut_chain_piece(1, e.x, e.y, e.x, e.y, part_of(k - 1), 0, &gap, 0, 1, 0, edge, angle, type, &error) == 1;
    done += ok;
  }
  for (int j = k - 2; ok && j >= 0; --j) {
    const RealPoint x = exit_(j + 1), e = entry(j);
    ok = cut_chain_piece(0, x.x, x.y, e.x, e.y, part_of(j), 0, &gap, j == 0, 0, 1, edge, angle, type, &error) == 1;
    done += ok;
  }
  if (switched) {
    cut_listxy(CUT23, float(CC_MAT_ABOVE));
    cut_set_Inmat_mode(0);
  }
  return done;
}

}  // extern "C"
