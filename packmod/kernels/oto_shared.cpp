// Helpers the automatic engine's placement, paving and drive outlines share.
#include "oto_shared.h"

#include "corekit.h"
#include "nest_kernel.h"
#include "oto_nest.h"
#include "planekit.h"

namespace packmod {

int grow_contour(float d, const std::vector<float>& x, const std::vector<float>& y, std::vector<float>* ox,
                 std::vector<float>* oy) {
  int old = 2;
  GET_KODTOL(&old);
  const int coarse = 3;
  SET_KODTOL(&coarse);
  const int n = int(x.size());
  size_t cap = size_t(n) * 12 + 10;
  int err = 1;
  for (int attempt = 0; attempt < 4; ++attempt, cap *= 4) {
    ox->assign(cap, 0.0f);
    oy->assign(cap, 0.0f);
    int on = int(cap);
    TRYOFF(&d, x.data(), y.data(), &n, ox->data(), oy->data(), &on, &err);
    if (err == 0 && on >= 3 && size_t(on) <= cap) {
      ox->resize(size_t(on));
      oy->resize(size_t(on));
      break;
    }
    if (err == 0) err = 1;  // fewer than three points or a count beyond the room given is no result
    if (err != 1522) break;
  }
  SET_KODTOL(&old);
  return err;
}

bool oto_poll_stop(int* key) {
  int a = 0, b = 0;
  if (otordf(&a, &b) == 0) {
    // check_key_nest ends the collecting of keys; while no key came, the
    // run goes on collecting them.
    const int k = check_key_nest();
    if (k > 0)
      *key = k;
    else
      set_end_autonest(0);
  }
  if (oto_callbacks().stop && oto_callbacks().stop()) *key = 27;
  return *key > 0 && *key != 205 && *key != 705 && *key != 210 && *key != 710;
}

}  // namespace packmod
