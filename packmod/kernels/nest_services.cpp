// Services between the nest controller, the re-nest run and the outside:
// the part distance key-in, the click dispatcher, the model library look-up
// and part replacement, the re-nest stop box and the end of float mode.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "basekit.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "order.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "planekit.h"
#include "prefkit.h"

namespace packmod {
namespace {

// One set of hooks per process, shared by every routine below. Each call site tests its hook
// first, because calling an empty std::function throws; an unset hook takes the fallback written
// at that call.
NestServiceHooks g_service_hooks;

NestHooks& hooks() { return nest_state().hooks; }

constexpr float kMinPartDistance = 0.02f;

// Folds ASCII letters only. Code units from 128 up stay as they are, so names differing in the
// case of an accented letter do not compare equal.
std::u16string lower(const std::u16string& s) {
  std::u16string r = s;
  for (char16_t& c : r)
    if (c < 128) c = char16_t(std::tolower(int(c)));
  return r;
}

// Turns each byte into one code unit without decoding, which is enough for the number texts it is
// used on.
std::u16string widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Asks question 1545 + kind with the names; yes leaves the busy cursor on.
int ask(int kind, const std::vector<std::u16string>& names) {
  if (hooks().busy_cursor) hooks().busy_cursor(1);
  // The kinds in use, 1, 2 and 6, give messages 1546, 1547 and 1551. Only the lowest bit of the
  // answer counts, here and below.
  const int a = g_service_hooks.question_text ? g_service_hooks.question_text(1545 + kind, names) : 1;
  if (!(a & 1) && hooks().busy_cursor) hooks().busy_cursor(0);
  return (a & 1) ? 1 : 0;
}

}  // namespace

NestServiceHooks& nest_service_hooks() { return g_service_hooks; }
void nest_service_hooks_reset() { g_service_hooks = NestServiceHooks{}; }

DistanceUnits part_distance_units(bool millimetres) {
  if (millimetres) return DistanceUnits{1.0f, 0.0f, "%10.3f"};
  // 25.4 mm gives 25.4 * 0.03936992 + 0.00001, about 1.000006, shown as 1.0000.
  return DistanceUnits{0.03936992f, 0.00001f, "%10.4f"};
}

std::string part_distance_offer(bool millimetres, float reference) {
  const DistanceUnits u = part_distance_units(millimetres);
  const float v = std::max(reference, kMinPartDistance);
  char buf[64];
  std::snprintf(buf, sizeof buf, u.format, double(v * u.factor + u.offset));
  return buf;
}

// Reads the number at the start of the text, so "3 mm" counts as 3. Text without a number, nan and
// infinity count as 0 and therefore end at the 0.02 minimum, as negative values do.
float part_distance_typed(bool millimetres, const std::string& typed, std::string* shown) {
  const DistanceUnits u = part_distance_units(millimetres);
  float t = 0;
  if (std::sscanf(typed.c_str(), "%f", &t) != 1 || !std::isfinite(t)) t = 0;
  if (shown) *shown = typed;
  float v = t / u.factor + u.offset;
  // The limit is compared in millimetres after the conversion: 0.0005 typed in inches is about
  // 0.0127 and is raised to 0.02. Exactly 0.02 is also shown back as "0".
  if (v <= kMinPartDistance) {
    v = kMinPartDistance;
    if (shown) *shown = "0";
  }
  return v;
}

}  // namespace packmod

using namespace packmod;

extern "C" {

// Returns 0 on every path; the outcome is seen in the order's distance, the run steps and the
// text. room counts the entries of text including the terminating zero.
int n_keyin_part_distance(char16_t* text, int room) {
  const bool mm = get_UserMilim() != 0;
  std::string t = part_distance_offer(mm, ord_get_offplm());
  const std::string offered = t;
  // Cancelling leaves before anything is changed, the caller's text included.
  if (g_service_hooks.keyin_float && !g_service_hooks.keyin_float(100250, t)) return 0;
  float probe = 0;
  // A text that is no number changes nothing.
  if (std::sscanf(t.c_str(), "%f", &probe) != 1 || !std::isfinite(probe)) {
    if (text && room > 0) text[0] = 0;
    return 0;
  }
  std::string shown;
  const float v = part_distance_typed(mm, t, &shown);
  const bool driven = ord_inq_ndrive() > 0;
  // The drive is taken off the screen while its old outline is still stored; PAROFS below replaces
  // that outline.
  if (driven && hooks().draw_drive) hooks().draw_drive(0, 1);
  ord_set_offdrv(v);
  int kind = 0;
  float dist = v, rl = 0, rg = 0;
  // The run length and gap follow from the part distance, so they are recomputed whenever it
  // changes.
  VECOFF(&kind, &dist, &rl, &rg);
  set_run_length(rl);
  set_run_gap(rg);
  if (v <= kMinPartDistance) shown = "0";
  if (text && room > 0) {
    const std::u16string w = widen(shown);
    const size_t n = std::min(w.size(), size_t(room - 1));
    std::copy(w.begin(), w.begin() + long(n), text);
    text[n] = 0;
  }
  if (driven) {
    int n = ord_inq_ndrive();
    // Grows the outline by the distance just set, so it must come after ord_set_offdrv. It sets n
    // to 0 on failure; the new distance stays in force even then.
    PAROFS(&n);
    if (n == 0) {
      BAKDRV();
    } else {
      if (ord_inq_kont() == 1) {
        ord_set_kont(0);
        ord_set_nsolid(0);
      }
      // The display is built from the new outline before it is drawn and floating starts.
      if (g_service_hooks.build_drive_display) g_service_hooks.build_drive_display(0);
      if (hooks().draw_drive) hooks().draw_drive(1, 0);
      n_set_kurmod(kCurFloating);
      if (g_service_hooks.start_float) g_service_hooks.start_float();
      if (g_service_hooks.mark_changed) g_service_hooks.mark_changed();
    }
  }
  return 0;
}

// Buttons other than 1 and 2 are ignored. The cursor location, the message and the redraw mark
// come before the dispatch, so they also happen in modes that have no handler.
void n_nest_click(int button, float* x, float* y, const void*) {
  if (button < 1 || button > 2 || !x || !y) return;
  if (g_service_hooks.set_cursor_location) g_service_hooks.set_cursor_location(*x, *y);
  // A negative drive number is made positive before a handler runs.
  if (ord_inq_ndrive() < 0) ord_set_ndrive(-ord_inq_ndrive());
  nest_message(0, 2370);
  if (g_service_hooks.mark_changed) g_service_hooks.mark_changed();
  auto call = [&](const char* name, int arg) {
    if (g_service_hooks.command) g_service_hooks.command(name, arg);
  };
  const int d = button;
  // The cursor mode picks the handler. Mode 19 takes button 1 only, mode 33 passes 3 for button 2,
  // and mode 37 passes 101 or 102.
  switch (n_get_kurmod()) {
    case 19:
      if (d == 1) call("NestContactCommand", d);
      break;
    case 24: call("NestPlacedCommand", d); break;
    case 25: call("NestContactCommand", d); break;
    case 26: call("NestHandleCommand", d); break;
    case 28: call("NestHitCommand", d); break;
    case 29: call("NestTurnCommand", d); break;
    case 30: call("NestStartDrive", d); break;
    case 31: call("NestReturnCommand", d); break;
    case 32: call("NestStickCommand", d); break;
    case 33: call("NestStickCommand", d == 2 ? 3 : d); break;
    case 37: call("NestPaveCommand", 100 + d); break;
    case 39: call("NestRotationCommand", d); break;
    case 281: call("NestPaveHit", d); break;
    default: break;
  }
}

// Both numbers count from 1. The old part stays in the order until the new one is complete, so a
// failed make_part changes nothing.
void REPART(int* u, int* m) {
  if (!u || !m || *u < 1 || *u > ord_inq_npart() || *m < 1 || !g_service_hooks.make_part) return;
  UPart* old = ord_spart(*u);
  if (!old) return;
  UPart* p = g_service_hooks.make_part(*m - 1);
  if (!p) return;
  // The order number and the count belong to the order rather than the model, so they are carried
  // over from the old part.
  p->setUPartNumInOrder(old->getUPartNumInOrder());
  p->setUPartNumUps(old->getUPartNumUps());
  // The radius value is computed anew from contour 0, since the new model's shape may differ.
  if (const PartInternal* c = p->getUPartIor(0)) {
    const int n = c->getInternalSize();
    std::vector<RealPoint> pts(static_cast<size_t>(std::max(n, 0)));
    for (int k = 0; k < n; ++k) c->getXY(k, &pts[size_t(k)].x, &pts[size_t(k)].y);
    p->setUPartRadpa(n > 0 ? n_parradP(pts.data(), n) : 0);
  }
  ord_replacePart(*u - 1, p);
}

// Codes: 4 model not readable, 5 part not found in it, 6 material or thickness differs. An invalid
// part number leaves code 0 as well, so only a model above 0 tells of a match. The answer stays 1
// unless a question is asked.
void PINMOD(int* u, int* model, int* code, int* ask_flag, int* answer) {
  if (model) *model = 0;
  if (code) *code = 0;
  if (answer) *answer = 1;
  if (!u || *u < 1 || *u > ord_inq_npart()) return;
  UPart* part = ord_spart(*u);
  if (!part) return;
  const bool may_ask = ask_flag && *ask_flag != 0;
  const std::u16string name = part->getUPartName(), mname = part->getUPartModel();
  const bool read = g_service_hooks.read_model ? g_service_hooks.read_model(mname) : true;
  if (!read) {
    if (code) *code = 4;
    if (may_ask && answer) *answer = ask(1, {mname, name});
    return;
  }
  const std::vector<ModelPart> parts = g_service_hooks.model_parts ? g_service_hooks.model_parts() : std::vector<ModelPart>{};
  std::u16string last;  // the last model part compared (empty for an empty library)
  int found = -1;
  for (size_t k = 0; k < parts.size(); ++k) {
    last = parts[k].name;
    // The first match ignoring ASCII case wins; later parts of the same name are not looked at.
    if (lower(parts[k].name) == lower(name)) {
      found = int(k);
      break;
    }
  }
  if (found < 0) {
    if (code) *code = 5;
    // The names fill the placeholders in order; with no last name to show, the model name stands
    // alone.
    if (may_ask && answer) *answer = ask(2, last.empty() ? std::vector<std::u16string>{mname} : std::vector<std::u16string>{last, mname});
    return;
  }
  wchar16 mat[65] = {0};
  ord_get_ord_mater(mat, 65);
  const ModelPart& mp = parts[size_t(found)];
  // Thickness may differ by up to 0.001: 3.0005 matches 3, 3.002 does not.
  if (lower(mp.material) != lower(std::u16string(mat)) ||
      std::fabs(mp.thickness - ord_get_ord_thickness()) > 0.001f) {
    if (code) *code = 6;
    if (may_ask && answer) *answer = ask(6, {mp.name});
    return;
  }
  // Counted from 1, as REPART expects its model number.
  if (model) *model = found + 1;
}

// Takes a placement number from 1. Without the movable box the same message appears in an ordinary
// one, without the part's position.
void RESTOP(int* n) {
  if (!n || *n < 1 || *n > ord_inq_nparts()) return;
  if (g_service_hooks.movable_message)
    g_service_hooks.movable_message(1552, "Renest Stop", ord_xin(*n - 1), ord_yin(*n - 1));
  else
    nest_message(1, 1552);
}

// A null flag is passed on as 0.
void F_EXIT_FLOAT_MODE(int* flag) {
  if (g_service_hooks.clear_drive_display) g_service_hooks.clear_drive_display(flag ? *flag : 0);
}

}  // extern "C"

extern "C" {

// By-reference form of geo_touch; a missing point count gives 0.
void TOUCH(const float* x1, const float* y1, const int* n1, const float* x2, const float* y2, const int* n2,
           int* result) {
  if (!result) return;
  *result = (n1 && n2) ? geo_touch(x1, y1, *n1, x2, y2, *n2) : 0;
}

// Same argument rules as TOUCH, answered by geo_touch_in.
void TOUCH_IN(const float* x1, const float* y1, const int* n1, const float* x2, const float* y2, const int* n2,
              int* result) {
  if (!result) return;
  *result = (n1 && n2) ? geo_touch_in(x1, y1, *n1, x2, y2, *n2) : 0;
}

}  // extern "C"
