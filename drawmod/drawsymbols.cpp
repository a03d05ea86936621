// Symbols of the drawing kit: a user symbol (SYMBOLS.VXO) or a lead symbol
// (LEADS.VXO) placed at a point with the angle and scale fields, turned or
// mirrored while it is placed, its point keyed in; a placed symbol exploded
// into plain items. A placed symbol is a symbol reference followed by its
// member items, in one undo step.
#include <cmath>
#include <vector>

#include "basekit.h"
#include "drawkit.h"
#include "geoedit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

using namespace drawkit;

// How the symbol being placed is turned and mirrored (the context menu's
// commands while it is placed).
struct Placing {
  double turn = 0;  // radians, added to the angle field
  bool mirror_x = false, mirror_y = false;
} g_placing;

GEOSYMLIB* library() { return running() == 952 ? get_leadsdraw() : get_userdraw(); }

// The symbol chosen by the Symbol field (1 the first), null when the
// library has none of that number.
GEOMETRY* chosen(int* index) {
  GEOSYMLIB* lib = library();
  const int n = lib ? get_symbols_number(lib) : 0;
  const int k = int(field(F_SYMBOL)) - 1;
  if (k < 0 || k >= n) return nullptr;
  *index = k;
  return get_symb_geo(k, lib);
}

// A point of the symbol where it lands: mirrored, scaled, turned, moved.
struct Place {
  Pt at;
  double angle, scale;
  bool mx, my;
  Pt map(float x, float y) const {
    double px = mx ? -x : x, py = my ? -y : y;
    px *= scale;
    py *= scale;
    const double c = std::cos(angle), s = std::sin(angle);
    return {float(at.x + px * c - py * s), float(at.y + px * s + py * c)};
  }
  // Mirroring once turns an arc's direction round.
  int direction(int d) const { return mx != my ? -d : d; }
};

Place place_at(Pt p) {
  return {p, field(F_ANGLE) * kPi / 180 + g_placing.turn, field(F_SCALE), g_placing.mirror_x, g_placing.mirror_y};
}

// Calls f(kind, points) for every curve of the symbol as it lands (lines 2
// points, arcs r dir centre start end as 4 pairs, polylines their points).
template <typename F>
void each_curve(const GEOMETRY* g, const Place& pl, F f) {
  for (int i = 0; i < g->count; ++i) {
    const GEOITEM& it = g->items[i];
    if (it.kodgm <= 0) continue;
    std::vector<Pt> p;
    switch (it.intgm) {
      case GK_POINT: p = {pl.map(it.p1x, it.p1y)}; break;
      case GK_LINE: p = {pl.map(it.p1x, it.p1y), pl.map(it.p2x, it.p2y)}; break;
      case GK_ARC:
        if (it.npts < 4 || !it.pts) continue;
        p = {{float(it.pts[0] * pl.scale), float(pl.direction(int(it.pts[1])))},
             pl.map(it.pts[2], it.pts[3]), pl.map(it.pts[4], it.pts[5]), pl.map(it.pts[6], it.pts[7])};
        break;
      case GK_STRING:
        if (!it.pts) continue;
        for (int k = 0; k < it.npts; ++k) p.push_back(pl.map(it.pts[2 * k], it.pts[2 * k + 1]));
        break;
      default: continue;
    }
    f(it.intgm, p);
  }
}

void rubber_symbol(guiTask*, float x, float y) {
  int k;
  const GEOMETRY* g = chosen(&k);
  if (!g) return;
  each_curve(g, place_at({x, y}), [](int kind, const std::vector<Pt>& p) {
    if (kind == GK_ARC) {
      if (p[0].y == 0)
        cg_circle(p[1].x, p[1].y, p[0].x);
      else
        draw_arc(p[1], p[0].x, p[2], p[3], int(p[0].y));
    } else if (kind == GK_POINT) {
      cg_circle(p[0].x, p[0].y, 0.5f);
    } else {
      for (size_t k = 0; k + 1 < p.size(); ++k) cg_line(p[k].x, p[k].y, p[k + 1].x, p[k + 1].y);
    }
  });
}

// The symbol placed at p: its reference, then its members, one step.
void place(Pt p) {
  int k;
  const GEOMETRY* g = chosen(&k);
  if (!g) {
    refused(99939);
    return;
  }
  const Place pl = place_at(p);
  int members = 0;
  each_curve(g, pl, [&](int, const std::vector<Pt>&) { ++members; });
  if (members == 0) {
    refused(99939);
    return;
  }
  n_data_symbol(g->NumReg, members, p.x, p.y, float(pl.angle), float(pl.scale), 1);
  each_curve(g, pl, [](int kind, const std::vector<Pt>& q) {
    switch (kind) {
      case GK_POINT: n_datapt1(q[0].x, q[0].y, 0); break;
      case GK_LINE: n_dataln1(q[0].x, q[0].y, q[1].x, q[1].y, 0); break;
      case GK_ARC: n_dataar1(q[0].x, int(q[0].y), q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y, 0); break;
      default: {
        std::vector<float> x, y;
        for (const Pt& a : q) {
          x.push_back(a.x);
          y.push_back(a.y);
        }
        n_datast_spline1(x.data(), y.data(), int(q.size()), 0);
      }
    }
  });
  n_drogeo_w();
}

void start_placing() { g_placing = Placing{}; }

int make_symbol(guiTask* t) {
  place(at(t, 0));
  return 1;
}

// The symbol reference item i belongs to (itself or a member), -1 none.
int reference_of(int i) {
  for (int r = i; r >= 0; --r) {
    if (n_inq_intgm(r) != GK_SYMBOL) continue;
    const float* p = get_geo_items_g(r);
    return p && i - r <= int(p[1]) ? r : -1;
  }
  return -1;
}

int explode_symbol(guiTask* t) {
  const int r = reference_of(entity(t, 0));
  if (r < 0 || n_inq_kodgm(r) <= 0) {
    refused(99940);
    return 1;
  }
  // The reference goes (the store's deletion of one item); its members
  // stay as plain items.
  n_delent1(r, 1);
  n_drogeo_w();
  return 1;
}

const Command kSymbols[] = {
    {951, make_symbol, rubber_symbol, F_SYMBOL | F_ANGLE | F_SCALE, "p", {99937}, start_placing},
    {952, make_symbol, rubber_symbol, F_SYMBOL | F_ANGLE | F_SCALE, "p", {99937}, start_placing},
    {953, explode_symbol, nullptr, 0, "e", {99938}, nullptr},
};

}  // namespace

namespace drawkit {

const Command* symbol_commands(size_t* n) {
  *n = sizeof kSymbols / sizeof kSymbols[0];
  return kSymbols;
}

int placement_command(int id) {
  const bool placing = (running() == 951 || running() == 952) && act_get_cur_action_state() != -1;
  if (!placing) {
    refused(99950);
    return 1;
  }
  switch (id) {
    case 9017: g_placing.turn += kPi / 2; break;
    case 9018: g_placing.mirror_y = !g_placing.mirror_y; break;  // in x: across the x axis
    case 9019: g_placing.mirror_x = !g_placing.mirror_x; break;  // in y: across the y axis
    case 9020: g_placing.turn += field(F_ANGLE) * kPi / 180; break;
    case 9021: g_placing = Placing{}; break;
    case 9044: {  // the placement point keyed in
      float x = 0, y = 0;
      if (krn_snap_point(2303, 0, 0, &x, &y)) place({x, y});
      break;
    }
    default: return 0;
  }
  return 1;
}

}  // namespace drawkit
