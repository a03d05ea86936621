// The geocut module's state, its derived values, the lead settings and the
// readers of the drawing's items.
#include "gecstate.h"

#include <cmath>
#include <cstdio>

#include "cutlist.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"
#include "tracemod.h"
#include "viewkit.h"

namespace gec {

namespace {
GeocutState g_state;

// The lead settings: kept in millimetres; what the operator sees is the
// display form, rounded to four places in the unit in force, and the values
// handed out are those read back from it.
// Two copies: the working values every lead reads (the Leads dialog's live
// changes go there at once) and the committed values the dialog opens with
// (its OK, and Set_Cec_Pre_Attr, set both).
struct LeadSettings {
  // False means the values are not loaded yet: the readers below then call leads_from_settings
  // first. Assigning a fresh LeadSettings is therefore enough to force a new read of the user
  // settings.
  bool set = false;
  // The lead-in kind runs from 1 to 5, the lead-out kind from 0 to 5, where 0 is none.
  int in_kind = 1, out_kind = 0;
  float in_len = 0, out_len = 0;
};
LeadSettings g_leads;
LeadSettings g_committed;

// Loads both copies from the user settings. A lead-in kind out of range becomes 1, a lead-out kind
// out of range 0, negative lengths become 0, and a lead-out of kind 5 forces the lead-in to 5 as
// well.
void leads_from_settings() {
  int in = get_UserInt(31), out = get_UserInt(32);
  if (in < 1 || in > 5) in = 1;
  if (out < 0 || out > 5) out = 0;
  if (out == 5) in = 5;
  g_leads.in_kind = in;
  g_leads.out_kind = out;
  g_leads.in_len = std::max(get_UserReal(76), 0.0f);
  g_leads.out_len = out == 0 ? 0.0f : std::max(get_UserReal(77), 0.0f);
  g_leads.set = true;
  g_committed = g_leads;
}

// A length through its display form: mm, or inches when the user works in
// inches (factor and offset as 32-bit floats).
float through_display(float mm) {
  // In millimetres 1.23456 comes back as 1.2346. In inches 10 mm is shown as 0.3937 and comes back
  // as about 10.00002, so a value handed out can differ slightly from the stored one.
  const bool metric = get_UserMilim() != 0;
  const float f = metric ? 1.0f : 0.039369926f, a = metric ? 0.0f : 1e-6f;
  const float shown = mm * f + a;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%8.4f", double(shown));
  double back = 0;
  // If the text can't be read back, the unrounded shown value is used.
  if (std::sscanf(buf, "%lf", &back) != 1) back = shown;
  return float(back) / f + a;
}
}  // namespace

GeocutState& st() { return g_state; }

// Also drops both lead copies, so the next reader loads them from the user settings again;
// reset_path leaves the leads alone.
void reset_state() {
  g_state = GeocutState{};
  g_leads = LeadSettings{};
  g_committed = LeadSettings{};
  used_dirty();
  index_reset();
}

// Starts a new path but carries the chosen kerf side over the reset.
void reset_path() {
  const int kerf = g_state.kerf_sel;
  g_state = GeocutState{};
  g_state.kerf_sel = kerf;
  used_dirty();
  index_reset();
}

// The selection is not the value handed out: 0 gives 1, 1 gives 2, and anything else gives 0.
int kerf_value() {
  switch (g_state.kerf_sel) {
    case 0: return 1;
    case 1: return 2;
    default: return 0;
  }
}

// Goes through Get_Cec_Pre_Attr, so the lengths are rounded as displayed and kind 5 is paired;
// leads_working and leads_committed return the stored values without either step.
LeadValues leads() {
  LeadValues v;
  Get_Cec_Pre_Attr(&v.in_kind, &v.in_len, &v.out_kind, &v.out_len);
  return v;
}

namespace {
LeadValues values_of(const LeadSettings& l) {
  LeadValues v;
  v.in_kind = l.in_kind;
  v.out_kind = l.out_kind;
  v.in_len = l.in_len;
  v.out_len = l.out_kind == 0 ? 0.0f : l.out_len;
  return v;
}
// Makes dialog or caller values fit to store: kinds 9 and 0 with lengths -2 and 4 become kinds 1
// and 0 with both lengths 0. A kind 5 on one side only is stored as it is.
LeadSettings settings_of(const LeadValues& v) {
  LeadSettings l;
  l.set = true;
  l.in_kind = v.in_kind >= 1 && v.in_kind <= 5 ? v.in_kind : 1;
  l.out_kind = v.out_kind >= 0 && v.out_kind <= 5 ? v.out_kind : 0;
  // The finite test is needed because std::max would let a NaN through.
  l.in_len = std::isfinite(v.in_len) ? std::max(v.in_len, 0.0f) : 0.0f;
  l.out_len = l.out_kind == 0 || !std::isfinite(v.out_len) ? 0.0f : std::max(v.out_len, 0.0f);
  return l;
}
}  // namespace

LeadValues leads_committed() {
  // Testing g_leads is enough for the committed copy too, since loading fills both.
  if (!g_leads.set) leads_from_settings();
  return values_of(g_committed);
}

LeadValues leads_working() {
  if (!g_leads.set) leads_from_settings();
  return values_of(g_leads);
}

void leads_set_working(const LeadValues& v) {
  // Loads first although g_leads is overwritten next: settings_of marks it as set, so without this
  // the committed copy would keep its defaults and never be read from the settings.
  if (!g_leads.set) leads_from_settings();
  g_leads = settings_of(v);
}

void leads_commit(const LeadValues& v) {
  g_leads = settings_of(v);
  g_committed = g_leads;
}

void leads_forget() {
  g_leads = LeadSettings{};
  g_committed = LeadSettings{};
}

bool leads_on() {
  const LeadValues v = leads();
  // A length of exactly 0.01 still counts as no lead.
  return v.in_len > 0.01f || v.out_len > 0.01f;
}

float cursor_tolerance() {
  float w = 0;
  // The tolerance follows the view, 12 screen units wide; 0.5 stands in when no positive width
  // comes back.
  cg_get_udist(12, &w);
  return w > 0 ? w : 0.5f;
}

float gap_tolerance() { return std::max(get_UserReal(45), 0.01f); }

// ---------------------------------------------------------------- items

int item_type_any(int i) {
  const GEOITEM* g = n_get_geoitem(i);
  if (!g) return kNoItem;
  switch (g->intgm) {
    case GK_POINT: return kPoint;
    case GK_LINE: return kLine;
    case GK_ARC:
      // An arc holds four pairs: (radius, direction), centre, start, end. Direction 0 marks a full
      // circle.
      if (!g->pts || g->npts < 4) return kNoItem;
      return g->pts[1] == 0 ? kCircle : kArc;
    case GK_STRING: {
      if (!g->pts || g->npts < 2) return kNoItem;
      float sx, sy, ex, ey;
      if (!item_ends(i, sx, sy, ex, ey)) return kNoItem;
      // A string of two points stays an open polyline even when its ends coincide.
      return std::hypot(ex - sx, ey - sy) < 0.01 && g->npts > 2 ? kClosedPolyline : kPolyline;
    }
    default: return kNoItem;
  }
}

// Answers kNoItem for an item whose n_inq_kodgm is not positive; item_type_any skips that test.
int item_type(int i) { return n_inq_kodgm(i) > 0 ? item_type_any(i) : kNoItem; }

bool item_ends(int i, float& sx, float& sy, float& ex, float& ey) {
  const GEOITEM* g = n_get_geoitem(i);
  if (!g) return false;
  switch (g->intgm) {
    case GK_LINE:
      sx = g->p1x, sy = g->p1y, ex = g->p2x, ey = g->p2y;
      return true;
    case GK_ARC:
      if (!g->pts || g->npts < 4) return false;
      sx = g->pts[4], sy = g->pts[5], ex = g->pts[6], ey = g->pts[7];
      return true;
    case GK_STRING: {
      if (!g->pts || g->npts < 1) return false;
      sx = g->pts[0], sy = g->pts[1];
      // The last plain point (a list ends on a point, never on a marker).
      ex = g->pts[2 * (g->npts - 1)], ey = g->pts[2 * (g->npts - 1) + 1];
      return true;
    }
    default: return false;
  }
}

std::vector<float> item_pairs(int i) {
  const GEOITEM* g = n_get_geoitem(i);
  if (!g) return {};
  switch (g->intgm) {
    case GK_LINE: return {g->p1x, g->p1y, g->p2x, g->p2y};
    case GK_ARC:
      if (!g->pts || g->npts < 4) return {};
      // Reorders the arc into the form the cutting list uses: start, (FLARC, 0), (radius,
      // direction), centre, end.
      return {g->pts[4], g->pts[5], FLARC, 0, g->pts[0], g->pts[1], g->pts[2], g->pts[3], g->pts[6], g->pts[7]};
    case GK_STRING:
      if (!g->pts || g->npts < 1) return {};
      return std::vector<float>(g->pts, g->pts + 2 * g->npts);
    default: return {};
  }
}

// Returns 1 or -1 for the sign of the direction. 0 means either a full circle or no usable arc,
// and in the second case the outputs are left unset, so the caller must know the item's type
// first.
int arc_data(int i, float& r, float& cx, float& cy, float& sx, float& sy, float& ex, float& ey) {
  const GEOITEM* g = n_get_geoitem(i);
  if (!g || g->intgm != GK_ARC || !g->pts || g->npts < 4) return 0;
  r = std::fabs(g->pts[0]);
  cx = g->pts[2], cy = g->pts[3], sx = g->pts[4], sy = g->pts[5], ex = g->pts[6], ey = g->pts[7];
  const float d = g->pts[1];
  return d > 0 ? 1 : d < 0 ? -1 : 0;
}

double project(int i, float x, float y, float tol, float& fx, float& fy, float& t) {
  // An item without geometry leaves the foot at the point itself and answers 1e25, so it loses any
  // search for the nearest item.
  fx = x, fy = y, t = 0;
  int out = 0;
  switch (item_type_any(i)) {
    case kLine: {
      float sx, sy, ex, ey;
      item_ends(i, sx, sy, ex, ey);
      return geo_disseg(x, y, sx, sy, ex, ey, tol, &fx, &fy, &t, &out);
    }
    case kArc:
    case kCircle: {
      float r, cx, cy, sx, sy, ex, ey;
      const int d = arc_data(i, r, cx, cy, sx, sy, ex, ey);
      return geo_disarc(x, y, r, d, cx, cy, sx, sy, ex, ey, tol, &fx, &fy, &t, &out);
    }
    case kPolyline:
    case kClosedPolyline: {
      const std::vector<float> p = item_pairs(i);
      std::vector<float> xs, ys;
      // Splits the pairs into the two arrays geo_disstr takes; arc marker pairs are passed on with
      // the points.
      for (size_t k = 0; k + 1 < p.size(); k += 2) {
        xs.push_back(p[k]);
        ys.push_back(p[k + 1]);
      }
      int seg = 0;
      return geo_disstr(x, y, xs.data(), ys.data(), int(xs.size()), tol, &fx, &fy, &t, &seg, &out);
    }
    default: return 1e25;
  }
}

int left_side(int i, float x, float y) {
  // The store answers +1 right of the direction of travel (or on the item)
  // and -1 left; a point on the item counts as left here.
  if (n_leside(cursor_tolerance(), i, x, y) < 0) return 1;
  float fx, fy, t;
  // The store's other answer covers both right and on the item, so a distance below 1e-5 picks out
  // the points on it.
  return project(i, x, y, cursor_tolerance(), fx, fy, t) < 1e-5 ? 1 : -1;
}

// ---------------------------------------------------------------- cutting list

bool is_marker(float x, float y, int code) { return x == CUT23 && int(y) == code; }
void list_add(float x, float y) { cut_listxy(x, y); }
int list_count() { return cut_inq_npct(); }

}  // namespace gec

using namespace gec;

extern "C" {

void get_geocut_start_points(float* x, float* y) {
  if (x) *x = st().start_x;
  if (y) *y = st().start_y;
}

void set_geocut_start_points(float x, float y) {
  st().start_x = x;
  st().start_y = y;
}

void set_pstart(float x, float y) {
  st().circ_sx = x;
  st().circ_sy = y;
}

void set_pend(float x, float y) {
  st().circ_ox = x;
  st().circ_oy = y;
}

// Depends on the lead lengths alone, not on the selection mode.
int get_mode_cut(void) { return leads_on() ? 1 : 0; }
int get_mode_sel(void) { return st().mode; }

// Returns the flag just set, not the previous one.
int set_gec_chn(int flag) {
  st().changed = flag;
  return flag;
}

int gec_item_is_free(int item) { return item_is_free(item); }

void Get_Cec_Pre_Attr(int* in_kind, float* in_length, int* out_kind, float* out_length) {
  if (!g_leads.set) leads_from_settings();
  int in = g_leads.in_kind, out = g_leads.out_kind;
  // Kind 5 on either side is handed out for both; the stored kinds don't change.
  if (in == 5 || out == 5) in = out = 5;
  float li = through_display(g_leads.in_len), lo = through_display(g_leads.out_len);
  // Also clears what the inch conversion leaves behind: a stored 0 comes back from through_display
  // as 0.000001.
  if (li < 0.01f) li = 0;
  if (lo < 0.01f || out == 0) lo = 0;
  if (in_kind) *in_kind = in;
  if (out_kind) *out_kind = out;
  if (in_length) *in_length = li;
  if (out_length) *out_length = lo;
}

void Set_Cec_Pre_Attr(int in_kind, float in_length, int out_kind, float out_length) {
  LeadValues v;
  v.in_kind = in_kind;
  v.in_len = in_length;
  v.out_kind = out_kind;
  v.out_len = out_length;
  leads_commit(v);
}

}  // extern "C"
