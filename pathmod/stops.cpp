// Stops (a message for the operator) and macros (a numbered machine routine
// with ten parameter texts) in the cutting list, with the states of their
// dialogs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "cutentry.h"
#include "cutlist.h"
#include "ncpost.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "pathmod.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "viewkit.h"

namespace {

// Puts operator stops and machine macros into the cutting list as blocks of records between an
// opening and a closing code, and finds, shows, replaces or deletes stops already there. A command
// runs its dialog through the callbacks in g_dialogs, keeps the choice in g_stop or g_macro, and
// arms a point pick where the choice needs one. The pick's processor then uses that stored choice,
// so it must be set before the pick is armed. Stop texts go through stop_text_records on the way
// into the list and through stop_text on the way out.
constexpr int kStopChars = 64;

CutEditDialogs g_dialogs{};

struct StopDlg {
  // One flag per dialog choice; they survive between openings for as long as opened is 1.
  int states[5] = {1, 0, 0, 0, 0};
  int opened = 0;
  int operation = 1;
} g_stop;

struct MacroDlg {
  int states[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Counts from 0, while current and confirmed count from 1 and use 0 for none.
  int chosen = 0;
  int opened = 0;
  int current = 0;    // current macro number, 0 none
  int confirmed = 0;  // last macro number confirmed by the parameters dialog
  int outside[2] = {0, 0};
} g_macro;

// A code record holds CUT23 in x and the code in y. The range test comes first, so callers may
// pass an index outside the list, such as p - 1 with p = 0.
bool is_code(int i, int code) {
  return i >= 0 && i < cut_inq_npct() && cut_xct(i) == CUT23 && cut_yct(i) == float(code);
}

// The operator's text (asked with the message), nothing when cancelled.
std::optional<std::u16string> ask_text(long message) {
  wchar16 buf[kStopChars + 1] = {};
  if (!krn_get_text(message, buf, kStopChars + 1)) return std::nullopt;
  return std::u16string(buf);
}

// Without a registered dialog the answer is the caller's cancel value and the screen is left
// alone. That value differs by dialog: 0 for stops, whose choices count from 1, and -1 for macros,
// where 0 is the first macro.
int run_dialog(int (*fn)(void), int cancel) {
  if (!fn) return cancel;
  save_screen(0);
  const int r = fn();
  save_screen(2);
  return r;
}

void rearm() { cut_set_click_mode(100); }

}  // namespace

namespace pathmod {

const CutEditDialogs& edit_dialogs() { return g_dialogs; }

// Answers the index of the nearest point record, counted from 0, or -1 when none lies within tol.
// The limit shrinks with every hit, and a tie goes to the later record.
int record_at(float x, float y, float tol) {
  cutl::Reader r;
  int best = -1;
  double d = tol;
  for (int i = 0; i < r.size(); ++i) {
    if (r.kind(i) != cutl::Kind::Point) continue;
    const double e = std::hypot(double(r.at(i).x) - x, double(r.at(i).y) - y);
    if (e <= d) {
      d = e;
      best = i;
    }
  }
  return best;
}

// Packs two characters into each record, the second number being 0 when the length is odd: "abc"
// becomes (65, 66), (67, 0). At most 64 characters are kept, so at most 32 records. A text with
// nothing left after trimming is replaced by empty_text.
std::vector<RealPoint> stop_text_records(std::u16string text, const char16_t* empty_text) {
  if (text.size() > size_t(kStopChars)) text.resize(kStopChars);
  text = bk::upper(text);
  while (!text.empty() && (text.back() == u' ' || text.back() == 0)) text.pop_back();
  const auto nul = text.find(char16_t(0));
  // Cutting at an inner null can bring spaces to the end again, hence the second trim below.
  if (nul != std::u16string::npos) text.resize(nul);
  while (!text.empty() && text.back() == u' ') text.pop_back();
  if (text.empty()) text = empty_text;
  std::vector<RealPoint> r;
  for (size_t k = 0; k < text.size(); k += 2)
    r.push_back({float(text[k]), k + 1 < text.size() ? float(text[k + 1]) : 0.0f});
  return r;
}

// p is the index of the stop's point record, so the text starts at p + 1. Zeros are padding and
// are skipped. The end handed back is the closing code's record number counted from 1, as
// cut_delxy takes it, or the list's length when no code record follows.
std::u16string stop_text(int p, int* end) {
  std::u16string t;
  int i = p + 1;
  const int n = cut_inq_npct();
  for (; i < n && cut_xct(i) != CUT23 && t.size() < size_t(kStopChars); ++i) {
    for (float v : {cut_xct(i), cut_yct(i)}) {
      const int c = cutl::as_int(v);
      if (c > 0 && c <= 0xFFFF) t.push_back(char16_t(c));
    }
  }
  while (i < n && cut_xct(i) != CUT23) ++i;
  if (end) *end = i < n ? i + 1 : n;
  return t;
}

}  // namespace pathmod

extern "C" {

// The table is copied, so the caller need not keep it; null removes all the dialogs, and the
// commands then act as if cancelled.
void cut_set_edit_dialogs(const CutEditDialogs* d) { g_dialogs = d ? *d : CutEditDialogs{}; }

// ---------------------------------------------------------------- Stop dialog
void cut_stop_dlg_states(int* states) {
  if (!g_stop.opened) {
    std::fill(std::begin(g_stop.states), std::end(g_stop.states), 0);
    g_stop.states[0] = 1;
  }
  if (states) std::copy(std::begin(g_stop.states), std::end(g_stop.states), states);
}

// Answers the first choice that is on, counted from 1, or 0 when none is. Null switches all of
// them off.
int cut_stop_dlg_ok(const int* states) {
  g_stop.opened = 1;
  int first = 0;
  for (int k = 0; k < 5; ++k) {
    g_stop.states[k] = states && states[k] ? 1 : 0;
    if (g_stop.states[k] && !first) first = k + 1;
  }
  return first;
}

void cut_stop_dlg_reset(void) { g_stop.opened = 0; }

void cut_set_stop_operation(int operation) { g_stop.operation = std::clamp(operation, 1, 3); }

void cut_stop_command(void) {
  if (cut_get_Inmat_mode() == 1) {
    krn_cd_message(1, 11108);
    return;
  }
  const int r = run_dialog(g_dialogs.stop, 0);
  if (r < 1 || r > 5) {
    rearm();
    return;
  }
  set_order_changed(1);
  cut_set_click_mode(108);
  // Answer 1 places a stop at the end of the list and 2 ends after the marking. Answers 3 to 5
  // become operations 1 to 3 (show, change, delete) for the stop picked next.
  if (r == 1) {
    cut_stop_install(1);
    return;
  }
  cut_stop_mark_all();
  if (r == 2) return;
  gui_message(GetVexoMessage(11107));
  cut_set_stop_operation(r - 2);
  if (guiTask* t = act_get_app_task()) {
    // A pending action is cancelled and the task emptied first, so that the new point action is
    // the one the processor reads at index 0.
    if (act_get_cur_action_state() >= 0) act_cancel_task();
    act_clear_task(t);
    act_add_action(t, "INDICATE_POINT", KRN_ACT_POINT, 11107, 2301, 2047, 0, 0);
    act_set_processor_cb(t, [](guiTask* task) {
      guiAction* a = act_get_action_by_index(task, 0);
      cut_stop_pick(act_get_result_real(a, 0), act_get_result_real(a, 1));
      return 1;
    });
    doAppStart();
  }
}

// ---------------------------------------------------------------- stops
void cut_stop_install(int mark) {
  float x = 0, y = 0;
  cut_before_p(0, cut_inq_npct(), &x, &y);
  if (mark == 1) cut_mesmar(x, y);
  // Cancelling the question does not cancel the stop: it is placed with the text "OK".
  const auto recs = pathmod::stop_text_records(ask_text(11070).value_or(u""), u"OK");
  cut_listxy(CUT23, CC_TEXT);
  cut_listxy(x, y);
  for (const auto& r : recs) cut_listxy(r.x, r.y);
  cut_listxy(CUT23, CC_TEXT_END);
  // The block is the text records plus three more (opening code, point, closing code), so this is
  // the index of the opening code. For "OK" that is four records back from the end.
  cut_drostp(cut_inq_npct() - int(recs.size()) - 3, CC_TEXT);
}

int cut_stop_mark_all_count(void) {
  int count = 0;
  for (int i = 1; i < cut_inq_npct() - 1; ++i)
    if (is_code(i, CC_TEXT)) ++count;
  return count;
}

void cut_stop_mark_all(void) { cut_stop_mark_all_count(); }

// p is the index of the point record, one past the opening code; any other position is ignored.
void cut_stop_operate(int operation, int p) {
  if (!is_code(p - 1, CC_TEXT)) return;
  int end = 0;
  const std::u16string text = pathmod::stop_text(p, &end);
  // Read before any deletion, because the replacement block needs the same point again.
  const RealPoint at{cut_xct(p), cut_yct(p)};
  if (operation == 1) {
    std::u16string shown = std::u16string(GetVexoMessage(11073)) + u"\n" + text;
    krn_utl_message_boxS(shown.c_str(), 5);
    return;
  }
  if (operation == 2) {
    // The new text first: a cancelled answer keeps the operator's message.
    const auto answer = ask_text(11070);
    if (!answer) return;
    const auto recs = pathmod::stop_text_records(*answer, u"??");
    cut_delxy(p, end);  // from its (CUT23, 3) to its (CUT23, 4), counted from 1
    // With the opening code at index 20, p is 21 and a one-record text gives end 24, so the
    // deletion took indexes 20 to 23. Inserting from 20 puts the new block where the old one stood
    // in the cutting order.
    int i = p - 1;
    cut_insrxy(i++, CUT23, CC_TEXT);
    cut_insrxy(i++, at.x, at.y);
    for (const auto& r : recs) cut_insrxy(i++, r.x, r.y);
    cut_insrxy(i, CUT23, CC_TEXT_END);
    return;
  }
  if (operation == 3) cut_delxy(p, end);
}

int cut_stop_pick(float x, float y) {
  float tol = 0;
  cg_get_udist(12, &tol);
  if (!(tol > 0)) tol = 1;
  const int found = pathmod::record_at(x, y, tol);
  int done = 0;
  if (found >= 0) {
    // Starts one record early because a stop's opening code lies just before its point. When the
    // nearest point belongs to something else, the next stop further on in the list is taken.
    for (int i = std::max(found - 1, 0); i < cut_inq_npct() - 1; ++i) {
      if (is_code(i, CC_TEXT)) {
        cut_stop_operate(g_stop.operation, i + 1);
        // Counts as done once a stop is found, even if the operator then cancels the new text.
        done = 1;
        break;
      }
    }
  }
  gui_message(GetVexoMessage(2370));
  return done;
}

// ---------------------------------------------------------------- Macro dialog
void cut_macro_dlg_states(int* states) {
  if (!g_macro.opened) {
    std::fill(std::begin(g_macro.states), std::end(g_macro.states), 0);
    g_macro.states[0] = 1;
    g_macro.chosen = 0;
  }
  for (int k = 1; k < 10; ++k)
    if (g_macro.states[k]) {
      g_macro.chosen = k;
      break;
    }
  if (states) std::copy(std::begin(g_macro.states), std::end(g_macro.states), states);
}

// Answers the first choice that is on, counted from 0; with none on it falls back to 0, the first
// macro.
int cut_macro_dlg_ok(const int* states) {
  g_macro.opened = 1;
  int chosen = -1;
  for (int k = 0; k < 10; ++k) {
    g_macro.states[k] = states && states[k] ? 1 : 0;
    if (g_macro.states[k] && chosen < 0) chosen = k;
  }
  g_macro.chosen = chosen < 0 ? 0 : chosen;
  return g_macro.chosen;
}

void cut_macro_dlg_reset(void) { g_macro.opened = 0; }

int cut_macro_value_max(void) { return 8; }

// A stored value of "*" is shown as "0", and a missing name or value as an empty text.
void cut_macro_pars_shown(int m, wchar16 names[10][32], wchar16 values[10][32]) {
  for (int i = 0; i < 10; ++i) {
    const wchar16* n = get_macro_par_name(m, i);
    const wchar16* v = n_get_macro_par_val(m, i, 0);
    u16ncpy0(names[i], n ? n : u"", 32);
    u16ncpy0(values[i], v && std::u16string_view(v) == u"*" ? u"0" : (v ? v : u""), 32);
  }
}

int cut_macro_pars_ok(int m, const wchar16* const* names, const wchar16* const* values) {
  // A value the list cannot hold whole would reach the machine cut short.
  for (int i = 0; i < 10; ++i)
    if (values && values[i] && std::u16string_view(values[i]).size() > size_t(cut_macro_value_max())) {
      krn_cd_message(1, 11321);
      return 0;
    }
  // Reached only when all ten values fit, so a refusal leaves every name and value unchanged.
  for (int i = 0; i < 10; ++i) {
    if (names && names[i]) change_par_macro_name(m, i, names[i]);
    if (values && values[i]) change_par_macro_val(m, i, values[i]);
  }
  write_macro();
  g_macro.confirmed = m + 1;
  return 1;
}

void cut_macro_command(void) {
  // The macros' names come from the machine's macro file: read it when
  // nothing read it yet (the Post module keeps its own edits).
  bool named = false;
  for (int m = 0; m < 10 && !named; ++m) named = get_macro_name(m)[0] != 0;
  if (!named) read_macro();
  const int r = run_dialog(g_dialogs.macro, -1);
  if (r < 0) {
    g_macro.current = 0;
    rearm();
    return;
  }
  set_cur_macro(r + 1);
  selectMacroPt();
  set_order_changed(1);
}

int get_cur_macro(void) { return g_macro.current; }
void set_cur_macro(int number) { g_macro.current = std::clamp(number, 0, 10); }

int setMacroPars(int a, int b) {
  g_macro.outside[0] = a;
  g_macro.outside[1] = b;
  return b;
}

int selectMacroPt(void) {
  guiTask* t = act_get_app_task();
  if (!t) return 0;
  if (act_get_cur_action_state() >= 0) act_cancel_task();
  act_clear_task(t);
  act_add_action(t, "INDICATE_POINT", KRN_ACT_POINT, 99563, 2301, 2047, 0, 0);
  act_set_processor_cb(t, [](guiTask* task) {
    guiAction* a = act_get_action_by_index(task, 0);
    cut_macro_pick(act_get_result_real(a, 0), act_get_result_real(a, 1));
    return 1;  // the pick stays active after each placement
  });
  return doAppStart();
}

// The current number stays after a placement, so each further pick places the same macro again.
// Leaving the parameters dialog without confirming sets it to 0, and later picks do nothing until
// a macro is chosen anew.
void cut_macro_pick(float x, float y) {
  const int number = g_macro.current;
  if (number <= 0) return;
  save_screen(0);
  const int ok = g_dialogs.macro_pars ? g_dialogs.macro_pars(number - 1) : 0;
  save_screen(2);
  if (ok != 1) {
    g_macro.current = 0;
    return;
  }
  int part = 0, contour = 0;
  float ox = x, oy = y;
  if (macro_set(x, y, number, &part, &contour, &ox, &oy) == 0) macro_exe(number, part, contour, ox, oy);
}

// Tries the targets in a fixed order: a place already in the list, then the start point or a
// separating line, then a contour near the pick. When none fits, the macro stands free at the
// picked point with part 0. Any answer but 0 means it must not be written.
int macro_set(float x, float y, int number, int* part, int* contour, float* ox, float* oy) {
  (void)number;
  int error = 0;
  *ox = x;
  *oy = y;
  float tol = 0;
  cg_get_udist(12, &tol);
  if (!(tol > 0)) tol = 1;
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  int p = 0, item = 0, end = 0, n = 0;
  float sx = 0, sy = 0;
  cut_lookto(x, y, 1, &p, &item, &end, &n, &sx, &sy, tol);
  if (p > 0) {
    // The heads below the master and those above are tested each on their own.
    for (int k = 1; k <= below && heads > 1; ++k)
      if (cut_tsthto(p, item, -1, -k * distance) != 0) return 1;
    // One head is the master, so heads - below - 1 lie above it. With 4 heads, 1 below and a
    // distance of 300, the offsets tested are -300, then 300 and 600.
    for (int k = 1; k <= heads - below - 1; ++k)
      if (cut_tsthto(p, item, -1, k * distance) != 0) return 1;
    *part = p;
    *contour = -item;
    *ox = sx;
    *oy = sy;
    return 0;
  }
  int line = 0, reversed = 0;
  float px = x, py = y;
  if (looktg(x, y, &line, &reversed, &px, &py) != 0) {
    // These places belong to no part, so only a single head may use them; with more the pick is
    // refused.
    if (heads < 2) {
      *ox = px;
      *oy = py;
      return 0;
    }
    krn_cd_message(1, 11201);
    return 1;
  }
  int c = 0;
  float dist = 1e30f, fx = x, fy = y;
  const int found = cut_pikpar(x, y, &c, &dist, &fx, &fy);
  if (found > 0 && dist <= tol) {
    *part = found;
    *contour = c;
    cut_tsthed(found, c, x, y, -1, heads, below, distance, 1, &error);
  }
  return error;
}

void macro_exe(int number, int part, int contour, float x, float y) {
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  // Taken before the first record is written, so that cut_drostp below gets the index of the
  // opening code.
  const int start = cut_inq_npct();
  cut_listxy(CUT23, CC_MACRO);
  // A macro without a part has 0 where the head count would stand, and no part or head records.
  if (part == 0) {
    cut_listxy(float(number), 0);
  } else {
    cut_listxy(float(number), float(heads));
    cut_listxy(float(part), float(contour));
    cut_lstheads(part, contour, heads, below, distance, 5);
    // part counts from 1 and the order's placements from 0. The macro counts as one more cut of
    // its placement.
    ord_set_kutnum(part - 1, ord_inq_kutnum(part - 1) + 1);
  }
  cut_listxy(x, y);
  for (int i = 0; i < 10; ++i) {
    const wchar16* v = n_get_macro_par_val(number - 1, i, cut_macro_value_max());
    // Room for the 8 characters cut_macro_value_max allows and the closing null. All ten texts are
    // written, empty ones too.
    wchar16 t[9] = {};
    u16ncpy0(t, v ? v : u"", 9);
    cut_listxy_text(t);
  }
  cut_listxy(CUT23, CC_MACRO_END);
  cut_drostp(start, CC_MACRO);
  cut_set_last(x, y);
  set_order_changed(1);
  // The plate with its macro symbol, shown at once.
  cut_rfs();
  krn_update_screen();
}

}  // extern "C"
