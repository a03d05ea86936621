#include "hatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "drawmod.h"
#include "geoedit.h"
#include "krngeo.h"
#include "ordflat.h"
#include "ordlife.h"
#include "order.h"
#include "outlines.h"
#include "partkit.h"
#include "savepart.h"
#include "planekit.h"
#include "plates.h"
#include "prefkit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace drawmod {

namespace {
HatchRunner g_runner = nullptr;

std::vector<float> pairs_of(const std::vector<float>& x, const std::vector<float>& y) {
  std::vector<float> p;
  p.reserve(2 * x.size());
  for (size_t k = 0; k < x.size(); ++k) p.insert(p.end(), {x[k], y[k]});
  return p;
}

// Arcs turned into points within user real 40 and made a polyline.
int make_polyline(const std::vector<float>& pairs) {
  RealPoint* pts = nullptr;
  const int n = geo_ucrtoor_tol(get_UserReal(40), APP_GEOMETRY, reinterpret_cast<const RealPoint*>(pairs.data()),
                                int(pairs.size() / 2), &pts);
  if (n < 2 || !pts) {
    utl_free(pts);
    return -1;
  }
  const int i = n_datast(1, reinterpret_cast<const float*>(pts), n, 1);
  utl_free(pts);
  return i;
}


}  // namespace

void set_hatch_runner(HatchRunner runner) { g_runner = runner; }

HatchValues& hatch_values() {
  static HatchValues v;
  return v;
}

}  // namespace drawmod

using drawmod::HatchValues;

namespace {

void erase_window() { cg_erase_wind(13); }

// The drawing's limits taken anew and the view fitted to them.
void fit_view() {
  float l[4];
  n_limgeo(&l[0], &l[1], &l[2], &l[3]);
  // Drawn first: the fit takes the box of what the view shows, which until
  // then is the drawing before the command.
  n_drogeo_w();
  FULL_Func();
}

// The drawing as it was before the first use, given back on Cancel or a
// plate outline that cannot be made.
GEOMETRY g_kept{};
void keep_drawing() { copy_geo_nodel(0, &g_kept); }
void give_back_drawing() {
  copy_geo_nodel(1, &g_kept);
  geo_free(&g_kept);
  g_kept = GEOMETRY{};
}
void drop_kept_drawing() {
  geo_free(&g_kept);
  g_kept = GEOMETRY{};
}

// First use of 385.
void first_use() {
  // The drawing is kept aside, not freed, until the skeleton stands.
  keep_drawing();
  HatchValues v = drawmod::hatch_values();
  const int r = drawmod::g_runner ? drawmod::g_runner(v) : 2;
  drawmod::hatch_values() = v;
  if (r != 1) {
    give_back_drawing();  // Cancel: the drawing comes back
    set_sw_mode(0);
    n_drogeo_w();
    return;
  }
  n_geomet_free();
  erase_window();
  if (plate_skeleton(-v.plate_offset) < 0) {
    give_back_drawing();
    set_sw_mode(0);
    n_drogeo_w();
    return;
  }
  drop_kept_drawing();
  part_skeletons(v.part_offset);
  krn_set_current_context_id(2301);
  appSetupGui(902);
  gui_exec_msg(902);
  set_sw_mode(1);
  if (v.x_sections >= 1 && v.y_sections >= 1 && (v.x_sections > 1 || v.y_sections > 1)) {
    float mn[2], mx[2];
    GEOITEM* plate = n_get_geoitem(0);
    if (!plate || !plate->pts) return;
    n_boxstr(plate->pts, plate->npts, plate->intgm, mn, mx);
    for (int i = 1; i < v.x_sections; ++i) {
      const float x = mn[0] + float(i) * (mx[0] - mn[0]) / float(v.x_sections);
      n_dataln(1, x, mn[1] - 10, x, mx[1] + 10, 1);
    }
    for (int j = 1; j < v.y_sections; ++j) {
      const float y = mn[1] + float(j) * (mx[1] - mn[1]) / float(v.y_sections);
      n_dataln(1, mn[0] - 10, y, mx[0] + 10, y, 1);
    }
  }
  fit_view();
}

struct Contour {
  std::vector<float> x, y;
};

Contour contour_of(int i) {
  Contour c;
  const int n = n_ret_len_st(i);
  if (n <= 0) return c;
  c.x.resize(size_t(n));
  c.y.resize(size_t(n));
  n_retst(i, c.x.data(), c.y.data());
  return c;
}

void no_branch() {
  wchar16 name[80] = {0};
  get_order_name(name, 80);
  order_free();
  n_geomet_free();
  erase_window();
  if (name[0] && reorder(name, 1, APP_GEOMETRY) == 0) plate_skeleton(0), part_skeletons(0);
  set_sw_mode(0);
  fit_view();
}

// Second use of 385.
void second_use() {
  n_sqzgeo();
  const int count = npgeo();
  int first_line = -1;
  for (int i = 0; i < count; ++i)
    if (n_inq_intgm(i) == GK_LINE) {
      first_line = i;
      break;
    }
  if (first_line < 0) {
    no_branch();
    return;
  }
  std::vector<Contour> contours;
  for (int i = 0; i < first_line; ++i) contours.push_back(contour_of(i));
  bool list_ready = false;
  int first_piece = -1;
  bool stopped = false;
  for (int i = first_line; i < count; ++i) {
    if (n_inq_intgm(i) != GK_LINE) {
      if (n_inq_intgm(i) == GK_ORDCUT) continue;  // a piece of this run
      printc_f_dbg("Hatching: No Lines!");
      set_sw_mode(0);
      n_geomet_free();
      erase_window();
      stopped = true;
      break;
    }
    float x1, y1, x2, y2;
    n_retln(i, &x1, &y1, &x2, &y2);
    struct Cross {
      float t, x, y;
    };
    std::vector<Cross> xs;
    std::vector<char> crossed(contours.size(), 0);
    for (size_t k = 0; k < contours.size(); ++k) {
      const Contour& c = contours[k];
      float *px = nullptr, *py = nullptr, *t1 = nullptr, *t2 = nullptr;
      const int m = geo_xlnst(0.0001f, x1, y1, x2, y2, c.x.data(), c.y.data(), int(c.x.size()), &px, &py, &t1, &t2);
      for (int j = 0; j < m; ++j) xs.push_back({t1[j], px[j], py[j]});
      if (m > 0) crossed[k] = 1;
      utl_free(px), utl_free(py), utl_free(t1), utl_free(t2);
    }
    if (xs.size() >= 2) {
      std::sort(xs.begin(), xs.end(), [](const Cross& a, const Cross& b) { return a.t < b.t; });
      std::vector<Cross> kept;
      for (const Cross& c : xs)
        if (kept.empty() || std::fabs(c.t - kept.back().t) > 0.0001f) kept.push_back(c);
      xs.swap(kept);
    }
    if (xs.size() >= 2) {
      bool line_step = false;
      for (size_t j = 0; j + 1 < xs.size(); ++j) {
        const float mx = (xs[j].x + xs[j + 1].x) / 2, my = (xs[j].y + xs[j + 1].y) / 2;
        bool keep = true;
        for (size_t k = 0; k < contours.size() && keep; ++k) {
          if (!crossed[k] && k != 0) {
            // A part not crossed by the line cannot hold the midpoint.
            continue;
          }
          const Contour& c = contours[k];
          const int in = geo_inpoly2(mx, my, c.x.data(), c.y.data(), int(c.x.size()));
          if (k == 0 ? !in : in) keep = false;
        }
        if (!keep) continue;
        if (!list_ready) {
          list_ready = true;
          if (cut_inq_npct() <= 16) {
            float sx = 0, sy = 0;
            get_startp(&sx, &sy);
            ini_cutlst(sx, sy, 4);
          }
          int heads = 1, below = 0;
          float dist = 0;
          cut_before_h(0, cut_inq_npct(), &heads, &below, &dist);
          if (heads > 1) cut_chghed(1, 0, 0.0f, 1);
          float px = 0, py = 0;
          cut_before_p(0, cut_inq_npct(), &px, &py);
          cut_listxy(CUT23, float(CC_TEXT));
          cut_listxy(px, py);
          const char16_t* t = u"HATCHING";
          for (int c = 0; c < 8; c += 2) cut_listxy(float(t[c]), float(t[c + 1]));
          cut_listxy(CUT23, float(CC_TEXT_END));
        }
        const float pts[4] = {xs[j].x, xs[j].y, xs[j + 1].x, xs[j + 1].y};
        const int item = n_data_geocut(1, 1, pts, 2, line_step ? 0 : 1);
        line_step = true;
        if (first_piece < 0) first_piece = item;
      }
    }
    n_set_kodgm(i, -std::abs(n_inq_kodgm(i)));  // the section line is done with
  }
  if (!stopped) {
    n_drogeo_w();
    if (first_piece >= 0) {
      float x = 0, y = 0;
      cut_before_p(0, cut_inq_npct(), &x, &y);
      append_hatch_cuts(first_piece, &x, &y);
    } else {
      krn_cd_message(0, 9784);
    }
    set_sw_mode(0);
  }
  if (krn_cdf_question(1394, 4, 1) == 1) {
    // The pieces become the order's own cut lines, so that the Cut module
    // shows them as the cuts the list's sequences are.
    if (VexoOrder* o = getCurOrder())
      for (int i = 0; i < npgeo(); ++i) {
        const GEOITEM* g = n_get_geoitem(i);
        if (!g || g->kodgm <= 0 || g->intgm != GK_ORDCUT) continue;
        auto* c = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
        if (!c) {
          NoMem("runtg>3");
          break;
        }
        copy_geo_item(g, c);
        o->addGeo(c);
      }
    n_geomet_free();
    set_order_changed(1);
    erase_window();
    utl_call_cb_int(200, APP_CUT);
  } else {
    no_branch();
  }
}

// Save As Order (384).
void save_as_order() {
  n_sqzgeo();
  if (npgeo() > 0 && SaveAsOrder() == 0) {
    set_order_changed(1);
    set_model_changed(1);
    wchar16 name[80] = {0};
    if (ord_is_order()) {
      FillExOrderCombo();
      get_order_name(name, 80);
      gui_bar_ex_set_combo_sel(name, 9);
    }
    if (mod_is_model()) {
      FillExModelCombo(0);
      wchar16 model[80] = {0};
      get_model_name(model, 80);
      gui_bar_ex_set_combo_sel(model, 10);
    }
  }
  dummy();
}

}  // namespace

extern "C" {

int hatching_commands(int command) {
  if (command == 384) {
    save_as_order();
    return 1;
  }
  if (command != 385) return 0;
  if (!ord_is_order()) {
    cd_message(1, 99606);
    return 1;
  }
  if (get_sw_mode() == 0)
    first_use();
  else
    second_use();
  return 1;
}

int plate_skeleton(float d) {
  const int n = ord_get_nopl();
  if (n < 3) return -1;
  // Arrays as large as the outline (no fixed bound).
  std::vector<float> x(size_t(n) + 10), y(size_t(n) + 10);
  int m = 0;
  float x0, y0, x1, y1;
  ord_getopl(x.data(), y.data(), &m, &x0, &y0, &x1, &y1);
  m = std::min(m, n);
  // A remnant's outline and holes, each a ring of its own (the joins of no
  // width left out): the outline is the skeleton's first item, each hole a
  // polyline after it, which the second use treats as it treats a part (no
  // piece inside it).
  std::vector<RealPoint> all(static_cast<size_t>(m));
  for (int k = 0; k < m; ++k) all[size_t(k)] = RealPoint{x[size_t(k)], y[size_t(k)]};
  std::vector<std::vector<RealPoint>> rings = plates::outline_rings(all.data(), m);
  if (rings.empty()) return -1;
  size_t outer = 0;
  double best = -1;
  for (size_t k = 0; k < rings.size(); ++k) {
    float x0r, y0r, x1r, y1r;
    geo_partbox(rings[k].data(), int(rings[k].size()), &x0r, &y0r, &x1r, &y1r);
    const double a = (double(x1r) - x0r) * (double(y1r) - y0r);
    if (a > best) best = a, outer = k;
  }
  std::swap(rings[0], rings[outer]);
  // One ring offset by d (inward for d >= 0 as seen from its own inside).
  auto offset_ring = [](const std::vector<RealPoint>& ring, float dd, std::vector<float>* ox, std::vector<float>* oy) {
    std::vector<float> rx(ring.size() + 10), ry(ring.size() + 10);
    int rm = int(ring.size());
    for (int k = 0; k < rm; ++k) rx[size_t(k)] = ring[size_t(k)].x, ry[size_t(k)] = ring[size_t(k)].y;
    geo_double2(rx.data(), ry.data(), &rm);
    float area = 0;
    const int sense = geo_clock_2(rx.data(), ry.data(), rm, &area);
    int on = 0, err = 0;
    if (std::fabs(dd) < 0.0001f) {
      ox->assign(rx.begin(), rx.begin() + rm);
      oy->assign(ry.begin(), ry.begin() + rm);
      on = rm;
    } else {
      int room = 12 * rm + 10;
      ox->assign(size_t(room), 0);
      oy->assign(size_t(room), 0);
      on = room;
      if (dd >= 0) {
        if (sense == 1) geo_flipo_2(rx.data(), ry.data(), rm);
        TRYIFF(&dd, rx.data(), ry.data(), &rm, ox->data(), oy->data(), &on, &err);
      } else {
        if (sense == -1) geo_flipo_2(rx.data(), ry.data(), rm);
        const float out = -dd;
        TRYOFF(&out, rx.data(), ry.data(), &rm, ox->data(), oy->data(), &on, &err);
        if (err == 0 && on > 0) geo_flipo_2(ox->data(), oy->data(), on);
      }
      if (err > 1) {
        cd_message(1, err);
        return false;
      }
      if (err != 0 || on < 3) return false;
    }
    geo_double2(ox->data(), oy->data(), &on);
    ox->resize(size_t(on));
    oy->resize(size_t(on));
    return true;
  };
  std::vector<float> ox, oy;
  if (!offset_ring(rings[0], d, &ox, &oy)) return -1;
  const int i = drawmod::make_polyline(drawmod::pairs_of(ox, oy));
  // A hole grows into the steel as the outline shrinks: offset the other way.
  for (size_t k = 1; k < rings.size(); ++k)
    if (offset_ring(rings[k], -d, &ox, &oy)) drawmod::make_polyline(drawmod::pairs_of(ox, oy));
  n_drogeo_w();
  return i;
}

int part_skeletons(float d) {
  const float off = d - ord_get_floff();
  int code = 2;
  GET_KODTOL(&code);
  int placed = 0;
  const int n = ord_inq_nparts();
  for (int i = 0; i < n; ++i) {
    NPart* p = ord_nest(i + 1);  // placements count from 1 here
    if (!p || p->getIntin() != 0) continue;
    ord_spart(p->getLocin());
    RealPoint* pts = nullptr;
    const int m = ord_getpan(i, 0, &pts);
    std::vector<RealPoint> c;
    if (pts && m >= 3) c.assign(pts, pts + m);
    utl_free(pts);  // the outline is the caller's to free
    if (c.empty()) continue;
    ++placed;
    const bool inward = off < 0;
    const double a = geo_clock(c.data(), m);
    if ((inward && a > 0) || (!inward && a < 0)) geo_flipo(reinterpret_cast<float*>(c.data()), m);
    RealPoint* out = nullptr;
    int on = 0, err = 0;
    n_tryoffsP(inward ? 1 : 0, std::fabs(off), c.data(), m, &out, &on, &err, 1, 1);
    if (err != 0 || !out || on < 3) {
      utl_free(out);
      continue;
    }
    std::vector<float> pairs(reinterpret_cast<float*>(out), reinterpret_cast<float*>(out) + 2 * on);
    utl_free(out);
    drawmod::make_polyline(pairs);
  }
  SET_KODTOL(&code);
  return placed;
}

void write_hatch_sequence(int item, int reversed, float* x, float* y) {
  GEOITEM* it = n_get_geoitem(item);
  if (!it || !it->pts || it->npts < 4) return;
  std::vector<float> p(it->pts + 4, it->pts + 2 * it->npts);
  if (reversed) geo_flipo(p.data(), int(p.size() / 2));
  cut_listxy(CUT23, float(CC_PATH));
  for (size_t k = 0; k + 1 < p.size(); k += 2) cut_listxy(p[k], p[k + 1]);
  cut_listxy(CUT23, float(CC_PATH_END));
  float sx, sy;
  get_cut_start_last(&sx, &sy, x, y);
}

void append_hatch_cuts(int first, float* x, float* y) {
  GEOITEM* plate = n_get_geoitem(0);
  if (!plate || !plate->pts || first < 0) return;
  std::vector<float> ox, oy;
  for (int k = 0; k < plate->npts; ++k) ox.push_back(plate->pts[2 * k]), oy.push_back(plate->pts[2 * k + 1]);
  float dist = 0;
  cg_get_udist(10, &dist);
  struct Piece {
    int item;
    float ax, ay, bx, by;
    int on_outline;  // 1 first point on the outline, 2 last point, 0 neither
    bool done;
  };
  std::vector<Piece> pieces;
  // The list's points in a hash of cells of the tolerance, read once: only a
  // piece with a list point near its start is looked up in the list itself
  // (a look-up reads the whole list, and a plate's list holds every part).
  std::unordered_map<uint64_t, char> near_list;
  const double cell = std::max(double(dist), 1.0);
  auto cell_key = [&](double px, double py) {
    const auto q = [](double v) { return uint64_t(uint32_t(int32_t(std::floor(v)))); };
    return (q(px / cell) << 32) | q(py / cell);
  };
  if (dist > 0) {
    const int nl = cut_inq_npct();
    const RealPoint* recs = cut_get_ct_list();
    for (int k = 0; recs && k < nl; ++k) {
      const RealPoint r = recs[k];
      if (r.x == CUT23 || vx_is_arc_marker(r.x) || !std::isfinite(r.x) || !std::isfinite(r.y)) continue;
      if (std::fabs(r.x) > 1e9f || std::fabs(r.y) > 1e9f) continue;
      near_list.emplace(cell_key(r.x, r.y), 1);
    }
  }
  auto maybe_listed = [&](float px, float py) {
    if (dist <= 0) return false;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (near_list.count(cell_key(px + dx * cell, py + dy * cell))) return true;
    return false;
  };
  for (int i = first; i < npgeo(); ++i) {
    GEOITEM* it = n_get_geoitem(i);
    if (!it || it->kodgm <= 0 || it->intgm != GK_ORDCUT || it->npts < 4) continue;
    Piece p{i, it->pts[4], it->pts[5], it->pts[2 * it->npts - 2], it->pts[2 * it->npts - 1], 0, false};
    if (maybe_listed(p.ax, p.ay) && cut_tsttg(0, p.ax, p.ay, dist) < 0) continue;  // in the list already
    int seg;
    float t, fx, fy;
    if (geo_closst_2(ox.data(), oy.data(), int(ox.size()), p.ax, p.ay, &seg, &t, &fx, &fy) <= dist)
      p.on_outline = 1;
    else if (geo_closst_2(ox.data(), oy.data(), int(ox.size()), p.bx, p.by, &seg, &t, &fx, &fy) <= dist)
      p.on_outline = 2;
    pieces.push_back(p);
  }
  if (pieces.empty()) return;
  // A grid over the pieces' ends: the nearest piece is looked for ring by
  // ring around the current point, so a run stays near linear.
  float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
  for (const Piece& p : pieces)
    for (auto [px, py] : {std::pair{p.ax, p.ay}, std::pair{p.bx, p.by}})
      bx0 = std::min(bx0, px), by0 = std::min(by0, py), bx1 = std::max(bx1, px), by1 = std::max(by1, py);
  const int side = std::max(1, int(std::sqrt(double(pieces.size()))));
  const float cw = std::max((bx1 - bx0) / float(side), 1e-3f), ch = std::max((by1 - by0) / float(side), 1e-3f);
  std::vector<std::vector<int>> cells(size_t(side) * size_t(side));
  auto cell_of = [&](float px, float py, int& cx, int& cy) {
    cx = std::clamp(int((px - bx0) / cw), 0, side - 1);
    cy = std::clamp(int((py - by0) / ch), 0, side - 1);
  };
  for (size_t k = 0; k < pieces.size(); ++k) {
    int cx, cy;
    cell_of(pieces[k].ax, pieces[k].ay, cx, cy);
    cells[size_t(cy) * size_t(side) + size_t(cx)].push_back(int(k));
    int dx, dy;
    cell_of(pieces[k].bx, pieces[k].by, dx, dy);
    if (dx != cx || dy != cy) cells[size_t(dy) * size_t(side) + size_t(dx)].push_back(int(k));
  }
  size_t left = pieces.size();
  while (left > 0) {
    int best = -1, best_rev = 0;
    double best_d = 1e300;
    int cx, cy;
    cell_of(*x, *y, cx, cy);
    std::vector<int> seen;
    for (int ring = 0; ring <= side; ++ring) {
      // Everything nearer than best_d lies within the rings searched.
      const double reach = double(std::max(0, ring - 1)) * std::min(cw, ch);
      if (best >= 0 && reach > best_d) break;
      for (int gy = cy - ring; gy <= cy + ring; ++gy)
        for (int gx = cx - ring; gx <= cx + ring; ++gx) {
          if (gx < 0 || gy < 0 || gx >= side || gy >= side) continue;
          if (std::max(std::abs(gx - cx), std::abs(gy - cy)) != ring) continue;
          for (int k : cells[size_t(gy) * size_t(side) + size_t(gx)]) {
            const Piece& p = pieces[size_t(k)];
            if (p.done) continue;
            const double da = std::hypot(double(p.ax) - *x, double(p.ay) - *y);
            const double db = std::hypot(double(p.bx) - *x, double(p.by) - *y);
            double d;
            int rev;
            if (p.on_outline == 1) {
              d = db, rev = 1;  // from its last point towards the outline
            } else if (p.on_outline == 2) {
              d = da, rev = 0;
            } else {
              rev = db <= da ? 1 : 0;
              d = rev ? db : da;
            }
            // Among equal distances the piece listed first wins (the same
            // choice whichever ring finds it first).
            if (d < best_d || (d == best_d && best >= 0 && k < best)) {
              best_d = d, best = k, best_rev = rev;
            }
          }
        }
    }
    if (best < 0) break;
    Piece& p = pieces[size_t(best)];
    p.done = true;
    --left;
    write_hatch_sequence(p.item, best_rev, x, y);
    cut_set_INMAT(0);
  }
}

}  // extern "C"
