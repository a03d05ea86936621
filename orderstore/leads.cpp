// Lead descriptors: selection by contour class and module, the values and
// kinds of the selected descriptor, the cut-mode check and the nesting
// allowance of the outer lead-in.
#include "leads.h"

#include <algorithm>
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "leads_internal.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "pending_calls.h"
#include "prefkit.h"

namespace leads {

namespace {

// The selected descriptor is kept as where it lives and its class, never as
// a pointer: an order's descriptors go away with the order.
enum class Source { None, Order, User };
struct Selection {
  Source src = Source::None;
  int cls = 0;
};
Selection g_sel;
int g_extra = 0;
int* g_in_addr = nullptr;
int* g_out_addr = nullptr;
int* g_dir_addr = nullptr;

bool order_module(int m) { return m == APP_NEST || m == APP_CUT || m == APP_AUTORD; }

CUTSETDSC* order_desc(int cls) {
  if (!ord_is_order()) return nullptr;
  switch (cls) {
    case 1: return ord_getExtern();
    case 2: return ord_getIntern();
    case 3: return ord_getHoles();
    case 4: return ord_getExtra();
    default: return nullptr;
  }
}

void set_order_desc(int cls, const CUTSETDSC* d) {
  switch (cls) {
    case 1: ord_setExtern(d); break;
    case 2: ord_setIntern(d); break;
    case 3: ord_setHoles(d); break;
    case 4: ord_setExtra(d); break;
    default: break;
  }
}

CUTSETDSC* user_desc(int cls) {
  switch (cls) {
    case 1: return get_UserExtern();
    case 2: return get_UserIntern();
    case 3: return get_UserHoles();
    case 4: return get_UserExtra();
    default: return nullptr;
  }
}

// The order's descriptor of a class, replaced by the user's default of the
// same class when it is not valid.
CUTSETDSC* order_valid(int cls) {
  CUTSETDSC* d = order_desc(cls);
  if (!d) return nullptr;
  if (!is_valid(*d)) {
    CUTSETDSC u = *user_desc(cls);
    set_order_desc(cls, &u);
    set_order_changed(1);
    d = order_desc(cls);
  }
  return d;
}

}  // namespace

bool is_valid(const CUTSETDSC& d) { return d.kin >= 2 && d.kout >= 1; }

CUTSETDSC* selected() {
  switch (g_sel.src) {
    case Source::Order: return order_desc(g_sel.cls);
    case Source::User: return user_desc(g_sel.cls);
    default: return nullptr;
  }
}

void mark_changed() {
  // A descriptor changed in place is written with the order.
  if (g_sel.src == Source::Order && ord_is_order()) set_order_changed(1);
}

CUTSETDSC* select(int cls, int module) {
  if (order_module(module)) {
    g_sel = Selection{};
    if (!ord_is_order()) return nullptr;
    int k = 0;
    if (g_extra) {
      k = 4;
    } else if (cls >= 1 && cls <= 4) {
      k = cls;
    } else {
      return nullptr;
    }
    // Class 4 with an invalid Extra descriptor takes the user's Extra
    // defaults, like every other class; the Extern descriptor stays as it is.
    CUTSETDSC* d = order_valid(k);
    if (!d) return nullptr;
    if (k == 3) {
      const CUTSETDSC* in = order_desc(2);
      if (in && d->kkw != in->kkw) {
        CUTSETDSC h = *d;
        h.kkw = in->kkw;
        ord_setHoles(&h);
        set_order_changed(1);
        d = order_desc(3);
      }
    }
    g_sel = Selection{Source::Order, k};
    return d;
  }
  if (module == APP_USER) {
    int k = g_extra ? 4 : cls;
    if (k < 1 || k > 4) {
      g_sel = Selection{};
      return nullptr;
    }
    CUTSETDSC* d = user_desc(k);
    if (k == 3) d->kkw = get_InternKKW();
    g_sel = Selection{Source::User, k};
    return d;
  }
  return selected();
}

int extra() { return g_extra; }

void refresh_kind_addrs(const CUTSETDSC* d) {
  if (!d || !g_in_addr || !g_out_addr) return;
  *g_in_addr = d->kin;
  *g_out_addr = d->kout;
}

}  // namespace leads

using namespace leads;

namespace {
float g_zero_params[4] = {0, 0, 0, 0};

bool auto_fixed() { return get_auto_cut_flag() == 2; }

// A stored parameter as a value: a reference is resolved, a relative value
// is scaled when a size is given.
float value_of(float v, float size) {
  if (v >= 10000.0f) return pk_ref_value(v, nullptr);  // a value in millimetres
  if (size > 0 && std::fabs(v) > 1000.0f) {
    float r = size * (std::fabs(v) - 1000.0f);
    return v < 0 ? -r : r;
  }
  return v;
}

bool corner_kind(int kind, float first) {
  switch (kind) {
    case 5:
    case 6:
    case 8:
    case 9:
    case 16:
    case 17:
      return true;
    default:
      return kind >= 21 && first > 100.1f;
  }
}

int kind_group(int kind) {
  if ((kind >= 1 && kind <= 4) || kind == 7 || (kind >= 10 && kind <= 15)) return 1;
  if (kind == 5 || kind == 8 || kind == 16) return 2;
  if (kind == 6 || kind == 9 || kind == 17) return 3;
  return 0;
}

const int kShapeCodes[21] = {0, 0, 3, 43, 23, 1, 35, 1, 1, 15, 31, 431, 231, 31, 431, 231, 41, 315, 0, 0, 0};
}  // namespace

extern "C" {

float* cut_get_cutinout_params(int cls, int side, int module) {
  if (auto_fixed()) {
    // Zero again on every call, whatever a caller wrote into it.
    for (float& v : g_zero_params) v = 0;
    return g_zero_params;
  }
  CUTSETDSC* d = select(cls, module);
  if (!d) return nullptr;
  // Lead-in: words 1 to 4 (the three parameters and the spare word after
  // them); lead-out: words 6 to 9.
  return side == 0 ? d->pin : d->pout;
}

int cut_inq_cutinout_type(int cls, int side, int module) {
  if (auto_fixed()) return side == 0 ? 2 : 1;
  CUTSETDSC* d = select(cls, module);
  if (!d) return 0;
  int kind = side == 0 ? d->kin : d->kout;
  if ((module == APP_CUT || module == APP_AUTORD) && g_in_addr && g_out_addr) {
    refresh_kind_addrs(d);
    cut_inq_cutinout_direct(cls, module);
  }
  return kind;
}

void cut_set_cutinout_type(int cls, int side, int kind, int module) {
  CUTSETDSC* d = select(cls, module);
  if (!d) return;
  if (kind <= 0) printc_f_dbg("New type <- 9!!!");
  if (side == 0)
    d->kin = std::max(kind, 2);
  else
    d->kout = std::max(kind, 1);
  mark_changed();
  refresh_kind_addrs(selected());
}

int cut_inq_cutinout_direct(int cls, int module) {
  bool user_side = module == APP_NEST || module == APP_USER;
  bool order_side = module == APP_CUT || module == APP_AUTORD;
  if (!user_side && !order_side) return 0;
  int w = 0;
  CUTSETDSC* found = nullptr;
  if (g_extra) {
    CUTSETDSC* x = nullptr;
    if (user_side)
      x = get_UserExtra();
    else if (ord_is_order())
      x = ord_getExtra();
    if (x && x->kkw != 0) {
      w = x->kkw;
    } else {
      g_extra = 0;
      found = select(cls, module);
      w = found ? found->kkw : 0;
      if (order_side && found && w == 0 && cls != 4) {
        found->kkw = w = 1;
        mark_changed();
      }
      g_extra = 1;
      select(4, module);
      found = nullptr;
    }
  } else {
    found = select(cls, module);
    w = found ? found->kkw : 0;
    if (order_side && found && w == 0 && cls != 4) {
      found->kkw = w = 1;
      mark_changed();
    }
  }
  if (order_side && g_dir_addr && g_in_addr && g_out_addr) *g_dir_addr = (w == 0 || w == 2) ? -1 : w;
  return w;
}

void cut_set_cutinout_direct(int cls, int value, int module) {
  CUTSETDSC* d = select(cls, module);
  if (!d) return;
  d->kkw = value;
  mark_changed();
}

void n_get_cut_pars(int inner, int* direction, int* in_kind, int* out_kind) {
  if (!ord_is_order()) return;
  CUTSETDSC* own = inner ? ord_getIntern() : ord_getExtern();
  CUTSETDSC* d = g_extra ? ord_getExtra() : own;
  if (!d) return;
  select_order_class(g_extra ? 4 : (inner ? 2 : 1));
  if (in_kind) *in_kind = d->kin;
  if (out_kind) *out_kind = d->kout;
  // A class's word that was never set reads as counter-clockwise, as the
  // direction query of the cutting modules sets it: every road (the Cut
  // module's screen, an automatic run without it, a single contour) cuts one
  // order in one direction. The word is kept, so the order file says it.
  if (own && own->kkw == 0) {
    own->kkw = 1;
    set_order_changed(1);
  }
  int w = d->kkw;
  if (g_extra && w == 0 && own) w = own->kkw;
  if (direction) *direction = (w == 0 || w == 2) ? -1 : w;
}

int cut_set_extra(int on) {
  g_extra = on;
  return on;
}

int cut_get_extra(void) { return g_extra; }

void n_get_CIO_sel_method(int inner, int hole, float* method) {
  float m = 1.0f;
  if (g_extra == 1)
    m = 4.0f;
  else if (hole)
    m = 3.0f;
  else if (inner)
    m = 2.0f;
  if (method) *method = m;
}

void SET_CUTINOUT_ADDR(int* in_kind, int* out_kind, int* direction) { n_set_cutinout_addr(in_kind, out_kind, direction); }

void n_set_cutinout_addr(int* in_kind, int* out_kind, int* direction) {
  g_in_addr = in_kind;
  g_out_addr = out_kind;
  g_dir_addr = direction;
}

// ---------------------------------------------------------------- values

float cut_get_cutin(int i, float size) {
  if (auto_fixed()) return 0;
  const CUTSETDSC* d = selected();
  if (!d || i < 0 || i > 2) return 0;
  return value_of(d->pin[i], size);
}

float cut_get_cutout(int i, float size) {
  if (auto_fixed()) return 0;
  const CUTSETDSC* d = selected();
  if (!d || i < 0 || i > 3) return 0;
  return value_of(d->pout[i], size);
}

float cut_get_cutout_gap_value(int i, float size) {
  if (auto_fixed()) return 0;
  const CUTSETDSC* d = selected();
  if (!d) return 0;
  if (d->kout >= 21) i = 3;
  if (i < 0 || i > 3) return 0;
  return value_of(d->pout[i], size);
}

int cut_is_corner(int lead_in) {
  const CUTSETDSC* d = selected();
  if (!d) return 0;
  return lead_in ? corner_kind(d->kin, d->pin[0]) : corner_kind(d->kout, d->pout[0]);
}

int cut_is_corner_gap(int lead_in) {
  const CUTSETDSC* d = selected();
  if (!d) return 0;
  int k = lead_in ? d->kin : d->kout;
  if (k == 6 || k == 9 || k == 17) return 1;
  return !lead_in && k == 16 ? 1 : 0;
}

int n_inq_kutkod(int kind) { return kind >= 0 && kind <= 20 ? kShapeCodes[kind] : 0; }

// ---------------------------------------------------------------- checks

void n_cutmat(int in_kind, int out_kind, int mode, int* refused) {
  if (in_kind > 20 || out_kind > 20) return;
  int gi = kind_group(in_kind), go = kind_group(out_kind);
  bool ok;
  if (go == 3)
    ok = false;
  else if (mode == 1)
    ok = (gi == 0 && go == 0) || (gi == 1 && go == 1) || gi == 2 || gi == 3;
  else if (mode == 3)
    ok = gi == 3 && go == 1;
  else
    ok = true;
  if (ok) return;
  if (refused) *refused = 1;
  krn_cd_message(1, mode == 3 ? 11157 : 11158);
}

void n_get_offsets(float* lead_length, float* entry_offset) {
  float len = 0, off = 0;
  int kind = cut_inq_cutinout_type(1, 0, APP_CUT);
  if (kind >= 1 && kind <= 17 && kind != 7 && kind != 9 && kind != 16) {
    float p0 = cut_get_cutin(0, 0), p1 = cut_get_cutin(1, 0);
    switch (kind) {
      case 3:
      case 11:
      case 14:
        len = p1;
        break;
      case 4:
      case 12:
      case 15:
        len = std::min(p1, 2 * p0);
        break;
      default:
        len = p0;
        break;
    }
    off = ord_get_auto_entry_off();
  }
  if (lead_length) *lead_length = len;
  if (entry_offset) *entry_offset = off;
}

void GET_OFFSETS(float* lead_length, float* entry_offset) { n_get_offsets(lead_length, entry_offset); }

}  // extern "C"

namespace leads {
void select_order_class(int cls) { g_sel = Selection{Source::Order, cls}; }
}  // namespace leads
