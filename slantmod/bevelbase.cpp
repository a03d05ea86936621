// The bevel parameter data base in memory: the current base and record, and
// looking up, loading and storing records by their set.
#include "bevelbase.h"

#include <cmath>
#include <new>

#include "basekit.h"
#include "prefkit.h"
#include "slantmod.h"

namespace bev {

State& st() {
  static State s;
  return s;
}

// Dropping the old state also frees the data base, so pointers from current_base() must not be
// kept across this call.
void reset_state() { st() = State{}; }

BevelBase* current_base() {
  State& s = st();
  if (!s.db || !s.has_base) return nullptr;
  return &s.db->base[s.base];
}

std::u16string normal_name(std::u16string_view name) {
  std::u16string r;
  for (char16_t c : name) {
    // The cut comes before the trim: with 31 letters, a blank and more text, 32 characters are
    // kept and the blank then goes, leaving 31.
    if (int(r.size()) >= kNameLen) break;
    r += c < 0x20 ? u' ' : c;
  }
  while (!r.empty() && r.back() == u' ') r.pop_back();
  return r;
}

int unit_base() { return get_UserMilim() == 0 ? 0 : 1; }

bool set_complete() {
  const State& s = st();
  return !s.material.empty() && s.material != kUnsetName && !s.machine.empty() && s.machine != kUnsetName &&
         s.thickness > 0;
}

}  // namespace bev

using bev::st;

// Changes the current set but not the record or pool_index; read_bevel_data_base() loads the
// matching pool entry afterwards, if the file gave one.
void select_unit_base() {
  bev::State& s = st();
  if (!s.db) return;
  s.base = bev::unit_base();
  s.has_base = true;
  const BevelBase& b = s.db->base[s.base];
  s.material = b.header_material;
  s.machine = b.header_machine;
  s.thickness = b.header_thickness;
}

void reset_bevel_params() {
  bev::State& s = st();
  BevelParams& r = s.record;
  for (BevCurveValues& c : r.curve) c = BevCurveValues{};
  r.angle = BevTable{};
  r.kerf = BevTable{};
  // A fresh BevTable has 8 columns, so the kerf table's ninth must be set again after the
  // assignment.
  r.kerf.cols = 9;
  r.tolerance_angle = 1.0f;
  // Taken from the current set, which must therefore be chosen before the reset.
  r.actual_thickness = s.thickness;
  for (BevPointList& l : r.list) l.pts.clear();
}

void load_pool_entry(int index) {
  bev::State& s = st();
  BevelBase* b = bev::current_base();
  // The sign is tested before the index is used as an unsigned size. An index of -1, a missing
  // base or an index past the end gives the defaults and an unbound record.
  if (index < 0 || !b || index >= int(b->pool.size())) {
    reset_bevel_params();
    s.pool_index = -1;
    return;
  }
  const BevelParams& e = b->pool[size_t(index)];
  BevelParams& r = s.record;
  r.tolerance_angle = e.tolerance_angle;
  r.actual_thickness = e.actual_thickness;
  for (int k = 0; k < 4; ++k) r.curve[k] = e.curve[k];
  r.angle = e.angle;
  r.kerf = e.kerf;
  for (int k = 0; k < 7; ++k) {
    r.list[k].pts = e.list[k].pts;
    // An empty list keeps the scale the record already had, just as the reset does;
    // store_pool_entry() follows the same rule the other way.
    if (!e.list[k].pts.empty()) r.list[k].xscale = e.list[k].xscale;
  }
  s.pool_index = index;
}

void store_pool_entry(int index, const BevelParams* record) {
  BevelBase* b = bev::current_base();
  if (!record || !b || index < 0 || index >= int(b->pool.size())) return;
  BevelParams& e = b->pool[size_t(index)];
  e.tolerance_angle = record->tolerance_angle;
  e.actual_thickness = record->actual_thickness;
  for (int k = 0; k < 4; ++k) e.curve[k] = record->curve[k];
  e.angle = record->angle;
  e.kerf = record->kerf;
  try {
    for (int k = 0; k < 7; ++k) {
      e.list[k].pts = record->list[k].pts;
      if (!record->list[k].pts.empty()) e.list[k].xscale = record->list[k].xscale;
    }
  } catch (const std::bad_alloc&) {
    NoMem("bevtest103");
  }
}

int new_pool_entry() {
  BevelBase* b = bev::current_base();
  if (!b) return -1;
  try {
    // Growth may move the entries, so references into the pool taken earlier are no longer valid;
    // callers keep the index.
    b->pool.emplace_back();
  } catch (const std::bad_alloc&) {
    NoMem("info24");
    return -1;
  }
  BevelParams& e = b->pool.back();
  for (BevCurveValues& c : e.curve) c.count = 7;
  for (BevPointList& l : e.list) {
    l.pts.clear();
    l.xscale = 1.0f;
  }
  return int(b->pool.size()) - 1;
}

namespace {

// Index of a name in a list, compared without regard to case; both sides as
// the data base keeps names (one length for every list).
int find_name(const std::vector<std::u16string>& list, const wchar16* name) {
  if (!name) return -1;
  // Both sides are normalised and put in upper case, so "Steel  " finds "STEEL"; the first match
  // wins.
  const std::u16string want = bk::upper(bev::normal_name(name));
  for (size_t i = 0; i < list.size(); ++i)
    if (bk::upper(bev::normal_name(list[i])) == want) return int(i);
  return -1;
}

}  // namespace

int find_material(const wchar16* name) {
  BevelBase* b = bev::current_base();
  return b ? find_name(b->materials, name) : -1;
}

int find_machine(const wchar16* name) {
  BevelBase* b = bev::current_base();
  return b ? find_name(b->machines, name) : -1;
}

int find_set(int material_index, float thickness, int machine_index) {
  BevelBase* b = bev::current_base();
  if (!b) return -1;
  // The comparison below is strict. A difference of 0.0004 matches in the millimetre base and
  // fails in the inch base.
  const float tol = bev::unit_base() == 1 ? 0.001f : 0.0001f;
  for (const BevelSet& set : b->sets)
    if (set.material == material_index && set.machine == machine_index && std::fabs(set.thickness - thickness) < tol)
      return set.pool;
  return -1;
}

bool params_have_values(const BevelParams* r) {
  if (!r) return false;
  // The array limit in the loop guards against a larger count. Tolerance, actual thickness and
  // point lists are not looked at, so a record with only those counts as having no values.
  for (const BevCurveValues& c : r->curve)
    for (int i = 0; i < c.count && i < BEV_CURVE_MAX; ++i)
      if (std::fabs(c.v[i]) >= 0.0001f) return true;
  for (const BevTable* t : {&r->angle, &r->kerf})
    for (int i = 0; i < t->rows * t->cols && i < BEV_TABLE_MAX; ++i)
      if (std::fabs(t->v[i]) >= 0.0001f) return true;
  return false;
}

int store_params(const wchar16* material, float thickness, const wchar16* machine, const BevelParams* record) {
  BevelBase* b = bev::current_base();
  if (!b || !record || !material || !machine) return -1;
  int mat = find_material(material), mac = find_machine(machine);
  // A set can be found only when both names are known; its pool entry is then overwritten and
  // nothing is appended.
  if (mat >= 0 && mac >= 0) {
    int pool = find_set(mat, thickness, mac);
    if (pool >= 0) {
      store_pool_entry(pool, record);
      return 0;
    }
  }
  if (mat < 0) {
    try {
      b->materials.push_back(bev::normal_name(material));
    } catch (const std::bad_alloc&) {
      NoMem("bev_info31");
      return -1;
    }
    mat = int(b->materials.size()) - 1;
  }
  if (mac < 0) {
    try {
      b->machines.push_back(bev::normal_name(machine));
    } catch (const std::bad_alloc&) {
      NoMem("bev_info32");
      return -1;
    }
    mac = int(b->machines.size()) - 1;
  }
  const int pool = new_pool_entry();
  if (pool < 0) return -1;
  store_pool_entry(pool, record);
  try {
    // The set goes in last, when both names and the filled pool entry it points to exist.
    b->sets.push_back(BevelSet{mat, mac, thickness, pool});
  } catch (const std::bad_alloc&) {
    NoMem("bev_info33");
    return -1;
  }
  return 0;
}

void current_set_names(wchar16* material_out, wchar16* machine_out, float* thickness_out) {
  const bev::State& s = st();
  // Room for 33 units is needed in each name buffer; a null pointer skips that output.
  if (material_out) u16ncpy0(material_out, s.material.c_str(), bev::kNameLen + 1);
  if (machine_out) u16ncpy0(machine_out, s.machine.c_str(), bev::kNameLen + 1);
  if (thickness_out) *thickness_out = s.thickness;
}

int bev_restore_backup() {
  if (!file_exists(u"BEVEL.VXB", VXF_POST)) return -1;
  const std::u16string from = bk::global_name(u"BEVEL.VXB", VXF_POST);
  const std::u16string to = bk::global_name(u"BEVEL.VXO", VXF_POST);
  return n_copy_file(from.c_str(), to.c_str(), 0, 0) == 0 ? 0 : -1;
}

int bev_refresh_backup() {
  if (!file_exists(u"BEVEL.VXO", VXF_POST)) return -1;
  const std::u16string from = bk::global_name(u"BEVEL.VXO", VXF_POST);
  const std::u16string to = bk::global_name(u"BEVEL.VXB", VXF_POST);
  return n_copy_file(from.c_str(), to.c_str(), 0, 0) == 0 ? 0 : -1;
}

extern "C" {

void bev_info_free(void) {
  bev::State& s = st();
  s.db.reset();
  // current_base() returns null from here on; the current set and record stay, and the next read
  // loads the file since db is empty.
  s.has_base = false;
  s.matched[0] = s.matched[1] = -1;
}

void save_bev(void) {
  bev::State& s = st();
  if (!s.db) read_bevel_data_base();
  // Only a complete set is stored: a record under no material or machine
  // could never be found again.
  if (params_have_values(&s.record) && bev::set_complete())
    store_params(s.material.c_str(), s.thickness, s.machine.c_str(), &s.record);
  // The file is written even when no record was stored, since write_binfo() also saves the current
  // set as the header. The backup follows only a successful write, so a failed one leaves the last
  // backup as it was.
  if (write_binfo() == 0) bev_refresh_backup();
}

}  // extern "C"
