// The text command: two dialogs (a text between two chains, a text along
// one chain), the chain picks with their direction rule and the engine step
// that keeps or rejects the result. A rejected or failed text leaves the
// drawing and its undo journal as they were; chains turned round for the
// text are put back when no text is kept.
#include "textchains.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "basekit.h"
#include "krngeo.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

drawmod::TextSettings g_closed, g_open;
drawmod::TextDialogRunner g_runner = nullptr;
int g_mode = 0;

// Chains turned round by the picks: their items now, to be turned back.
std::vector<int> g_reversed;

float udist(int pixels) {
  float w = 0;
  cg_get_udist(pixels, &w);
  return w;
}

bool right_to_left(int language) { return language == 1 || language == 13; }

bool chinese(const drawmod::TextSettings& s, int language) {
  return language == 4 || get_country() == 86 || check_chs_lang(s.text.c_str()) == 4;
}

void set_face(KrnLogFont& f, const std::u16string& face) {
  size_t k = 0;
  for (; k < face.size() && k < 31; ++k) f.face[k] = face[k];
  f.face[k] = 0;
}

// The font rules of the dialogs: the Chinese face, the fixed font of lessons.
void apply_font_rules(drawmod::TextSettings& s, int language) {
  if (chinese(s, language)) {
    set_face(s.font, GetVexoMessage(99295));
  } else if (tutor_mode() || ifTutorRecordPlay()) {
    s.font = drawmod::held_font(700, u"Courier New");
  }
}

// Turns a chain round in place of the old item; answers the new item.
int reverse_chain(int item) {
  const int kind = n_inq_intgm(item);
  const int code = n_inq_kodgm(item), pen = n_inq_pen(item);
  int made = -1;
  if (kind == GK_LINE) {
    float x1, y1, x2, y2;
    n_retln(item, &x1, &y1, &x2, &y2);
    made = n_dataln1(x2, y2, x1, y1, 1);
  } else if (kind == GK_ARC) {
    float r, cx, cy, sx, sy, ex, ey;
    const int d = int(n_retar(item, &r, &cx, &cy, &sx, &sy, &ex, &ey));
    if (d == 0) return item;  // a full circle has no end to start from
    made = n_dataar1(r, -d, cx, cy, ex, ey, sx, sy, 1);
  } else if (kind == GK_STRING) {
    const int n = n_ret_len_st(item);
    std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    n_retst(item, x.data(), y.data());
    geo_flipo_2(x.data(), y.data(), n);
    made = n_datast1_2(x.data(), y.data(), n, 1);
  }
  if (made < 0) return item;
  n_set_kodgm(made, code);
  n_set_geopen(made, pen);
  n_delent1(item, 0);  // the old item goes in the same step
  return made;
}

// A closed chain (a part's outline) has no end to start from: the text
// starts at the picked point of it, reads the way the outline runs there
// from left to right (upwards on an upright stretch) and stands inside the
// outline. The chain is made anew from that point in that direction in place
// of the old item; *inside becomes 1 when the inside lies left of the new
// chain, -1 when right, and stays 0 (the item kept) for an open chain.
int restart_closed_chain(int item, float x, float y, float capture, int* inside) {
  *inside = 0;
  const int kind = n_inq_intgm(item);
  std::vector<float> p;
  if (kind == GK_ARC) {
    float r, cx, cy, sx, sy, ex, ey;
    if (n_retar(item, &r, &cx, &cy, &sx, &sy, &ex, &ey) != 0 || !(r > 0)) return item;
    // A full circle: two halves from the point of it nearest the pick.
    double dx = double(x) - cx, dy = double(y) - cy, d = std::hypot(dx, dy);
    if (!(d > 0)) dx = 1, dy = 0, d = 1;
    const float px = float(cx + r * dx / d), py = float(cy + r * dy / d);
    const float qx = 2 * cx - px, qy = 2 * cy - py;
    p = {px, py, FLARC, 0, r, 1, cx, cy, qx, qy, FLARC, 0, r, 1, cx, cy, px, py};
  } else if (kind == GK_STRING) {
    const int n = n_ret_len_st(item);
    if (n < 4) return item;
    p.resize(2 * size_t(n) + 8);
    n_retst_p(item, p.data());
    if (std::hypot(p[0] - p[2 * size_t(n) - 2], p[1] - p[2 * size_t(n) - 1]) > capture) return item;
    p[2 * size_t(n) - 2] = p[0], p[2 * size_t(n) - 1] = p[1];  // closed exactly
    int seg = -1, m = n;
    float t = 0, fx, fy;
    geo_closst(p.data(), n, x, y, &seg, &t, &fx, &fy);
    if (seg < 0) return item;
    geo_shuffl_p(p.data(), &m, seg + 1, 1, t, &fx, &fy);
    p.resize(2 * size_t(m));
  } else {
    return item;
  }
  const int n = int(p.size() / 2);
  // The way the chain leaves its start.
  double tx, ty;
  if (n >= 5 && vx_is_arc_marker(p[2])) {
    const double dir = p[5] < 0 ? -1 : 1;
    tx = -dir * (p[1] - p[7]), ty = dir * (p[0] - p[6]);
  } else {
    tx = p[2] - p[0], ty = p[3] - p[1];
  }
  const double tl = std::hypot(tx, ty);
  const bool forwards = tl > 0 && std::fabs(tx) > 0.05 * tl ? tx > 0 : ty >= 0;
  if (!forwards) geo_flipo(p.data(), n);
  std::vector<RealPoint> ring(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) ring[size_t(k)] = {p[2 * size_t(k)], p[2 * size_t(k) + 1]};
  const double area = geo_clock(ring.data(), n);
  const int code = n_inq_kodgm(item), pen = n_inq_pen(item);
  const int made = n_datast1(p.data(), n, 1);
  if (made < 0) return item;
  n_set_kodgm(made, code);
  n_set_geopen(made, pen);
  n_delent1(item, 0);  // the old item goes in the same step
  *inside = area >= 0 ? 1 : -1;
  return made;
}

void put_back_reversed() {
  for (int item : g_reversed)
    if (n_inq_kodgm(item) > 0) n_undog(0);
  g_reversed.clear();
}

int text_chain_processor(guiTask* t);

void message_pair(long first) {
  std::u16string text = GetVexoMessage(first);
  text += u"\n";
  text += GetVexoMessage(99613);
  utl_message_box(1, text.c_str());
}

}  // namespace

namespace drawmod {

TextSettings& text_settings(int open) { return open ? g_open : g_closed; }

void reset_text_settings() {
  g_closed = TextSettings{};
  g_open = TextSettings{};
  g_mode = 0;
}

KrnLogFont held_font(int weight, const char16_t* face) {
  KrnLogFont f{};
  f.weight = weight;
  f.out_precision = 1;
  f.clip_precision = 2;
  f.quality = 1;
  f.pitch_family = 0x31;
  set_face(f, face);
  return f;
}

void load_text_settings(int open) {
  TextSettings& s = text_settings(open);
  if (s.loaded) return;
  s.loaded = true;
  s.cut = get_UserInt(38) == 1 ? 1 : 0;
  s.font = open ? held_font(400, u"Courier New") : held_font(700, u"Tahoma");
  wchar16 face[32] = {0};
  if (get_font_name(face, 32, s.font.weight) > 0) set_face(s.font, face);
  s.direction = get_UserInt(open ? 25 : 24);
  if (s.direction < 0 || s.direction > 3) s.direction = 0;
  if (open) {
    s.smoothing = get_UserReal(66);
    s.height = get_UserReal(61);
    // A settings file without a letter height would give letters too small
    // to see or cut: 10 mm then.
    if (!(s.height >= 0.01f)) s.height = 10;
    s.width = get_UserReal(62);
    s.letter_space = get_UserReal(63);
    s.word_space = get_UserReal(64);
    s.tilt = get_UserReal(65);
  } else {
    s.percent = get_UserReal(55);
    s.upper = get_UserReal(56);
    s.lower = get_UserReal(57);
    s.start = get_UserReal(58);
    s.end = get_UserReal(59);
    s.gaps = bk::format("%d", get_UserInt(26));
    s.smoothing = get_UserReal(60);
  }
}

void set_text_dialog_runner(TextDialogRunner runner) { g_runner = runner; }

int text_mode() { return g_mode; }

void text_params(int open, TextArtParams* p) {
  TextSettings& s = text_settings(open);
  const int language = krn_keyboard_language();
  *p = TextArtParams{};
  p->text = s.text.c_str();
  p->font = &s.font;
  p->chain1 = p->chain2 = -1;
  p->reversed = s.direction == 1 || s.direction == 3;
  p->vertical = s.direction == 2 || s.direction == 3;
  p->cut = s.cut;
  auto small0 = [](float v) { return v < 0.01f ? 0.0f : v; };
  p->smoothing = std::min(small0(s.smoothing), 1.0f);
  p->open = open;
  p->language = language;
  p->pick_distance = udist(10);
  if (open) {
    p->percent = 5;
    p->word_gaps = 5;
    p->letter_space = small0(s.letter_space);
    p->word_space = small0(s.word_space);
    p->tilt = right_to_left(language) ? -s.tilt : s.tilt;
    p->height = s.height;
    p->width = small0(s.width);
  } else {
    // Offsets below 0.01 are none, in the kept values too.
    for (float* v : {&s.upper, &s.lower, &s.start, &s.end}) *v = small0(*v);
    p->percent = small0(s.percent);
    p->start_offset = s.start, p->end_offset = s.end;
    p->upper_offset = s.upper, p->lower_offset = s.lower;
    p->letter_space = p->word_space = 1;
    p->height = p->width = 1;
    p->word_gaps = utl_check_number(s.gaps.c_str(), int(s.gaps.size())) == 1 ? std::atoi(bk::to_utf8(s.gaps).c_str()) : 0;
  }
}

int run_text_dialogs(int* mode, int how, TextArtParams* p) {
  int m = *mode ? 1 : 0;
  bool switched = false;
  if (how == 1 || how == 2) {
    bool reopen = how == 2;
    for (;;) {
      load_text_settings(m);
      apply_font_rules(text_settings(m), krn_keyboard_language());
      save_screen(0);
      const int r = g_runner ? g_runner(m, reopen ? 1 : 0) : 1;
      save_screen(2);
      if ((r == 5 && m == 0) || (r == 6 && m == 1)) {
        // The other range keeps the text typed so far.
        const std::u16string text = text_settings(m).text;
        m = 1 - m;
        load_text_settings(m);
        text_settings(m).text = text;
        if (reopen) switched = true;
        reopen = false;
        continue;
      }
      if (r != 1) {
        *mode = m;
        g_mode = m;
        return switched ? 3 : -1;
      }
      break;
    }
  }
  load_text_settings(m);
  *mode = m;
  g_mode = m;
  text_params(m, p);
  return switched ? 3 : 1;
}

int start_text_picks(int open) {
  act_cancel_task();
  guiTask* t = act_get_app_task();
  act_clear_task(t);
  act_set_processor_cb(t, text_chain_processor);
  act_add_action(t, "GET_CURVE", KRN_ACT_ENTITY, 99826, 0, 0, 0, 0);
  if (!open) act_add_action(t, "GET_CURVE", KRN_ACT_ENTITY, 99827, 0, 0, 0, 0);
  return doAppStart();
}

int text_command() {
  TextArtParams p{};
  int mode = g_mode;
  if (run_text_dialogs(&mode, 1, &p) != 1) return 0;
  start_text_picks(mode);
  return 1;
}

}  // namespace drawmod

namespace {

int text_chain_processor(guiTask* t) {
  const int open = drawmod::text_mode();
  guiAction* a0 = act_get_action_by_index(t, 0);
  guiAction* a1 = open ? nullptr : act_get_action_by_index(t, 1);
  drw_clear_last_mark_point();
  const bool rtl = right_to_left(krn_keyboard_language());
  const int i1 = act_get_result_int(a0, 0), i2 = a1 ? act_get_result_int(a1, 0) : -1;
  long message = 0;
  if (i1 < 0 || (!open && i2 < 0)) message = 99614;
  else if (!open && i1 == i2) message = 99611;
  if (message) {
    message_pair(message);
    act_do_task_restart();
    return 0;
  }
  g_reversed.clear();
  int chains[2] = {-1, -1};
  int inside = 0;  // a closed chain of the open range: where its inside lies
  const float capture = udist(12);
  for (int k = 0; k < (open ? 1 : 2); ++k) {
    guiAction* a = k == 0 ? a0 : a1;
    const float x = act_get_result_real(a, 0), y = act_get_result_real(a, 1);
    int item = k == 0 ? i1 : i2;
    if (n_inq_kodgm(item) <= 0) {
      // The first chain took the second pick's item into it.
      float fx, fy, tt;
      int kind;
      if (n_pickcu(x, y, capture, &item, &kind, &fx, &fy, &tt) != 0) item = -1;
    }
    int chain = item, n = 0;
    if (item >= 0) build_chain(item, &chain, capture, 1, nullptr, nullptr, &n, 0);
    if (chain < 0) {
      message_pair(99614);
      act_do_task_restart();
      return 0;
    }
    float fx, fy, tt = 0;
    int hit = 0;
    const int restarted = open ? restart_closed_chain(chain, x, y, capture, &inside) : chain;
    if (restarted != chain) {
      g_reversed.push_back(restarted);
      chain = restarted;
    } else if (!inside) {
      n_xptcu(x, y, chain, capture, &fx, &fy, &tt, &hit);
      // The text runs from the picked end.
      if ((tt > 0.5f && !rtl) || (tt < 0.5f && rtl)) {
        const int made = reverse_chain(chain);
        if (made != chain) g_reversed.push_back(made);
        chain = made;
      }
    }
    n_droent(chain, 1);
    chains[k] = chain;
  }
  if (!open && chains[0] == chains[1]) {
    put_back_reversed();
    message_pair(99611);
    act_do_task_restart();
    return 0;
  }
  int how = 0;
  for (;;) {
    TextArtParams p{};
    int mode = open;
    const int r = drawmod::run_text_dialogs(&mode, how, &p);
    if (how) krn_refresh_current_view();
    if (r <= -1) break;
    if (r == 3) {
      put_back_reversed();
      drawmod::start_text_picks(mode);
      return 0;
    }
    p.chain1 = chains[0];
    p.chain2 = chains[1];
    // Along an outline the letters stand inside it, half their height off
    // the line: on it when the inside lies left, hanging from it when right.
    if (inside && !p.vertical) p.lift = inside > 0 ? 0.5f * p.height : -1.5f * p.height;
    const int art = draw_text_art(&p);
    if (art == 2) {
      how = 2;
      continue;
    }
    if (art < 0) {
      put_back_reversed();
      message_pair(99612);
      act_do_task_restart();
      return 0;
    }
    if (art != 0) put_back_reversed();  // no text: the chains as they were
    g_reversed.clear();
    // The command ends here: its picks do not start again, so the report
    // line (or the engine's refusal) stays on the status line.
    dummy();
    return 0;
  }
  // Cancelled: no text, and the chains turned back.
  put_back_reversed();
  restore_geo(open, chains[0], chains[1]);
  n_drogeo_w();
  dummy();
  return 0;
}

}  // namespace

extern "C" {

int draw_text_art(const TextArtParams* p) {
  if (!p) return 1;
  if (n_npgeo_a() < (p->open ? 1 : 2)) return -1;
  GEOMETRY copy{};
  copy_geo_nodel(0, &copy);
  const int r = TextArt(p);
  restore_geo(p->open, p->chain1, p->chain2);
  auto put_back = [&] {
    copy_geo_nodel(1, &copy);
    geo_free(&copy);
    free_undo_copy();
    cg_erase_wind(13);
    n_drogeo_w();
  };
  if (r != 0) {
    put_back();
    krn_cd_message(0, 2370);
    return 1;
  }
  n_drogeo_w();
  if (krn_cdf_question(1394, 4, 1) == 1) {
    if (krn_cdf_question(1350, 4, 1) == 1) {
      n_delent(p->chain1, 1);
      if (!p->open) n_delent(p->chain2, 1);
    }
    n_drogeo_w();
    geo_free(&copy);
    free_undo_copy();
    const float s = std::clamp(p->smoothing, 0.0f, 1.0f);
    char buf[96];
    if (p->open) {
      const bool mm = get_UserMilim() == 1;
      const double seg = 0.3 * s * std::max(p->height, p->width) * (mm ? 1.0 : 0.039369926);
      std::snprintf(buf, sizeof buf, mm ? "CORNER MAX SEGMENT %6.2f, ANGLE %6.1f " : "CORNER MAX SEGMENT %6.3f, ANGLE %6.1f ",
                    seg, 180.0 - 90.0 * s);
    } else {
      std::snprintf(buf, sizeof buf, "ANGLE %7.1f", (3.1415927 - s * 1.5707964) * 57.295776);
    }
    const std::u16string report = bk::from_utf8(buf);
    cd_message_t(0, report.c_str());
    // The status line shows the current message again at every mouse move:
    // the report is it until the next command's prompt.
    krn_set_curr_msg(report.c_str());
    return 0;
  }
  const int again = krn_cdf_question(10237, 4, 1) == 1 ? 2 : 0;
  put_back();
  return again;
}

}  // extern "C"
