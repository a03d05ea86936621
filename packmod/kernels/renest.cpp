// Re-nesting: takes changed part models into the order, checks every
// placement against its neighbours again and returns those that no longer
// fit; the operator accepts the result or the order is read back.
#include <algorithm>
#include <string>
#include <vector>

#include "corekit.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "ordflat.h"
#include "planekit.h"

namespace packmod {
namespace {

NestHooks& hooks() { return nest_state().hooks; }
NestServiceHooks& svc() { return nest_service_hooks(); }

void draw_mode(int m) {
  n_set_MODRAW(m);
  if (svc().set_draw_mode) svc().set_draw_mode(m);
}

// State of a unique part during the run.
enum PartState { kFree = 0, kInHole = 1, kCut = 2, kDummy = 7 };

}  // namespace

float renest_check_distance(float part_distance) {
  const float d = part_distance - 0.25f;
  return d < 0.25f ? 0.0f : d;
}

}  // namespace packmod

using namespace packmod;

extern "C" {

int n_renest(const char16_t* name) {
  const std::u16string order_name = name ? std::u16string(name) : std::u16string();
  auto reset_cursor = [] {
    if (hooks().busy_cursor) hooks().busy_cursor(0);
  };
  if (ord_inq_ndrive() > 0 || ord_inq_ngrup() > 0) {
    nest_message(1, 1509);
    reset_cursor();
    return 0;
  }
  draw_mode(99);
  if (svc().redraw_plate) svc().redraw_plate();
  draw_mode(1);
  const int np = ord_inq_nparts(), nu = ord_inq_npart();
  std::vector<int> back(static_cast<size_t>(np), 0);
  std::vector<int> state(static_cast<size_t>(nu), kFree);
  bool abandon = false;
  for (int i = 0; i < np; ++i) {
    const int u = ord_inq_locin(i) - 1;
    if (u < 0 || u >= nu) continue;
    if (ord_inq_kutnum(i) > 0)
      state[size_t(u)] = kCut;
    else if (ord_inq_intin(i) >= 1 && state[size_t(u)] != kCut)
      state[size_t(u)] = kInHole;
  }
  for (int u = 0; u < nu; ++u)
    if (ord_if_part_dummy(u)) state[size_t(u)] = kDummy;
  // Part library check, with the questions.
  for (int u = 0; u < nu && !abandon; ++u) {
    if (state[size_t(u)] >= kCut) continue;
    int num = u + 1, model = 0, code = 0, one = 1, answer = 1;
    PINMOD(&num, &model, &code, &one, &answer);
    if (code != 0) state[size_t(u)] = code;
    if (answer == 0) abandon = true;
  }
  // Update the parts that still match a model.
  for (int u = 0; u < nu && !abandon; ++u) {
    if (state[size_t(u)] >= kCut) continue;
    int num = u + 1, model = 0, code = 0, zero = 0, answer = 1;
    PINMOD(&num, &model, &code, &zero, &answer);
    if (model <= 0 || code != 0) continue;
    int fine = 1, normal = 2;
    SET_KODTOL(&fine);
    REPART(&num, &model);
    SET_KODTOL(&normal);
    if (hooks().redraw_waiting) hooks().redraw_waiting(u, ord_numups(u), 1);
  }
  // Check every placement against the earlier ones at the part distance less
  // 0.25 (0 below 0.25). The checks move no placement but the driven one, so
  // the placement index is scanned once for the loop instead of per check.
  {
    PlacementIndexHold hold;
    for (int j = np - 1; j >= 0 && !abandon; --j) {
      const float d = ord_get_offdrv();
      ord_set_offdrv(renest_check_distance(d));
      int n = j + 1;
      PAROFS(&n);
      ord_set_offdrv(d);
      int result = 0;
      if (n != 0) {
        ord_set_ndrive(j + 1);
        int one = 1, report = 1;
        SETDRV(&one, &result, &report);
        ord_set_ndrive(0);
      }
      // A placement whose drive outline cannot be built counts as not fitting.
      if (result != 1) {
        if (ord_inq_kutnum(j) > 0) {
          int num = j + 1;
          RESTOP(&num);
          abandon = true;
        } else {
          back[size_t(j)] = 1;
        }
      }
    }
  }
  if (!abandon) {
    draw_mode(99);
    for (int j = np - 1; j >= 0; --j) {
      if (!back[size_t(j)]) continue;
      int num = j + 1, refused = 0;
      BACKUP(&num, nullptr, nullptr, &refused);
    }
    draw_mode(1);
    for (int i = 0; i < ord_inq_nparts(); ++i)
      if (ord_inq_intin(i) < 1 && hooks().draw_part) hooks().draw_part(i, 1);
    const int a = hooks().question ? hooks().question(2236) : 1;
    if (!(a & 1)) abandon = true;
  }
  if (abandon) {
    const bool read = svc().reread_order && svc().reread_order(order_name);
    placement_index().clear();
    reset_cursor();
    return read ? 0 : -1;
  }
  reset_cursor();
  return 1;
}

void RENEST(char16_t* name, int* length) {
  std::u16string n;
  if (name && length && *length > 0) {
    n.assign(name, size_t(*length));
    n.erase(std::find(n.begin(), n.end(), u'\0'), n.end());
    while (!n.empty() && n.back() == u' ') n.pop_back();
  }
  n_renest(n.c_str());
}

}  // extern "C"
