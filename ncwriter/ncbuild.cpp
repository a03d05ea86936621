// The cutting list walked into an abstract program of moves.
#include <algorithm>
#include <cmath>

#include "autocut.h"
#include "ncwriter.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "prefkit.h"

namespace nc {
double arc_sweep(double sx, double sy, const Move& m);
namespace {

constexpr double kSame = 1e-6; // points closer than this are the same point

// A point a machine can go to: finite and within a million metres (a damaged
// list may hold anything; such records are left out).
bool usable(double x, double y) { return std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1e9 && std::fabs(y) < 1e9; }

bool same(double ax, double ay, double bx, double by) { return std::fabs(ax - bx) < kSame && std::fabs(ay - by) < kSame; }

// The tilt of a bevel section at a point of its path.
struct Tilt {
  double angle = 0; // degrees, 0 upright
  int code = 0;     // height-sensor code
};

class Builder {
 public:
  Builder(const cutl::Reader& r, const BuildOptions& o) : r_(r), o_(o) {}

  Program run();

 private:
  void push(const Move& m) { body_.push_back(m); }
  void rapid_to(double x, double y, bool always = false) {
    end_tool();
    if (!usable(x, y)) return;
    if (!always && same(x, y, px_, py_)) return;
    move_to(Op::Rapid, x, y);
  }
  // A move to (x, y) that the next move starts from.
  void move_to(Op op, double x, double y) {
    Move m;
    m.op = op;
    m.x = x;
    m.y = y;
    push(m);
    px_ = x;
    py_ = y;
  }
  void end_tool() {
    if (tilt_ != 0) bevel_off();
    if (torch_) {
      if (o_.opt.sens) push(Move{Op::SensorOff});
      if (comp_) push(Move{Op::CompOff});
      push(Move{Op::TorchOff});
      torch_ = false;
      comp_ = false;
    }
  }
  void feed(double f) {
    Move m;
    m.op = Op::Feed;
    m.v = f;
    push(m);
  }
  double feed_value(int i) const { // i from 1
    double f = feeds_[size_t(i - 1)];
    if (f > 0) return f;
    return feeds_[0] > 0 ? feeds_[0] : o_.default_feed;
  }
  // Rapid to (x, y), pierce and switch on what a cut needs.
  void start_cut(double x, double y, int side, int part, double f) {
    end_tool();
    rapid_to(x, y, true);
    Move c;
    c.op = Op::Contour;
    c.n = part;
    push(c);
    Move p;
    p.op = Op::Pierce;
    p.x = x;
    p.y = y;
    p.v = feeds_[6] > 0 ? feeds_[6] : 0;
    push(p);
    torch_ = true;
    rebase_head_ = true;
    if (o_.opt.sens) push(Move{Op::SensorOn});
    if (o_.opt.comp && (side == 1 || side == 2)) {
      Move k;
      k.op = side == 1 ? Op::CompLeft : Op::CompRight;
      k.v = list_kerf_ > 0 ? list_kerf_ : o_.kerf;
      push(k);
      comp_ = true;
    }
    feed(f);
  }
  // The path records [b, e) as cut moves (the tool must be on).
  void cut_path(int b, int e) {
    for (int i = b; i < e; ++i) {
      const RealPoint& rp = r_.at(i);
      switch (cutl::kind_of(rp)) {
        case cutl::Kind::Point: {
          if (!usable(rp.x, rp.y) || same(rp.x, rp.y, px_, py_)) break;
          Move m;
          m.op = Op::Line;
          m.x = rp.x;
          m.y = rp.y;
          if (tilt_base_ >= 0) {
            const double h = bevel_before(i, deg(std::atan2(m.y - py_, m.x - px_)));
            m.tilt = tilt_;
            m.head = h;
          }
          push(m);
          px_ = rp.x;
          py_ = rp.y;
          break;
        }
        case cutl::Kind::ArcOpen: {
          if (i + 3 >= e) return; // a cut-short arc ends the path
          const RealPoint& rd = r_.at(i + 1);
          const RealPoint& c = r_.at(i + 2);
          const RealPoint& en = r_.at(i + 3);
          i += 3;
          if (!usable(c.x, c.y) || !usable(en.x, en.y) || !std::isfinite(rd.y)) break;
          Move m;
          m.op = Op::Arc;
          m.ccw = rd.y >= 0;
          m.x = en.x;
          m.y = en.y;
          m.cx = c.x;
          m.cy = c.y;
          // The centre is put on the perpendicular bisector of the chord, so
          // that start and end lie on one circle as a controller checks.
          double dx = m.x - px_, dy = m.y - py_, len = std::hypot(dx, dy);
          if (len > kSame) {
            double mx = (m.x + px_) / 2, my = (m.y + py_) / 2, nx = -dy / len, ny = dx / len;
            double t = (m.cx - mx) * nx + (m.cy - my) * ny;
            m.cx = mx + t * nx;
            m.cy = my + t * ny;
          }
          if (std::hypot(m.cx - px_, m.cy - py_) < kSame) break; // no circle
          if (tilt_base_ >= 0) {
            // The heading along an arc: its tangent at the start, turned by
            // the swept angle.
            const double rx = px_ - m.cx, ry = py_ - m.cy;
            const double h0 = m.ccw ? deg(std::atan2(rx, -ry)) : deg(std::atan2(-rx, ry));
            const double h = bevel_before(i, h0);
            m.tilt = tilt_;
            m.head = h + (m.ccw ? 1 : -1) * deg(arc_sweep(px_, py_, m));
            if (tilt_ != 0) head_ = m.head;
          }
          push(m);
          px_ = m.x;
          py_ = m.y;
          break;
        }
        default:
          break; // bevel markers, texts and control records carry no point
      }
    }
  }
  static double deg(double rad) { return rad * 180.0 / M_PI; }
  // The tilt wanted for the move that ends at record i of an item section.
  const Tilt* tilt_at(int i) const {
    const int j = i - tilt_base_;
    if (tilt_base_ < 0 || j < 0 || j >= int(tilts_.size()) || tilts_[size_t(j)].angle == 0) return nullptr;
    return &tilts_[size_t(j)];
  }
  // Before a cut move that ends at record i and starts along heading h
  // (degrees): bevel on, off or a turn point as the move's tilt asks.
  // Answers the move's starting heading, counted on from the last one.
  double bevel_before(int i, double h) {
    const Tilt* t = tilt_at(i);
    if (!t) {
      if (tilt_ != 0) bevel_off();
      return h;
    }
    if (tilt_ != 0 || have_head_) h += 360.0 * std::round((head_ - h) / 360.0);
    if (tilt_ == 0) {
      // The first stretch of a cut starts within one turn either way, so
      // that the heading axis needs no more range than a cut's own turning.
      // A later stretch of the same cut (after a turn cut upright) goes on
      // from the last heading: the torch burns while the head turns on the
      // spot, so it must not turn a whole turn more there.
      if (rebase_head_) {
        while (h > 360.0) h -= 360.0;
        while (h <= -360.0) h += 360.0;
      }
      rebase_head_ = false;
      Move m;
      m.op = Op::BevelOn;
      m.x = px_;
      m.y = py_;
      m.tilt = t->angle;
      m.head = h;
      m.n = t->code;
      push(m);
      tilt_ = t->angle;
      code_ = t->code;
      if (torch_ && o_.opt.sens && code_ == 0) {
        push(Move{Op::SensorOff});
        sensor_held_ = true;
      }
    } else if (std::fabs(t->angle - tilt_) > 1e-6 || std::fabs(h - head_) > kTurn) {
      Move m;
      m.op = Op::BevelTurn;
      m.x = px_;
      m.y = py_;
      m.tilt = t->angle;
      m.head = h;
      m.n = t->code;
      push(m);
      tilt_ = t->angle;
      if (t->code != code_ && torch_ && o_.opt.sens) {
        if (t->code == 0 && !sensor_held_) {
          push(Move{Op::SensorOff});
          sensor_held_ = true;
        } else if (t->code != 0 && sensor_held_) {
          push(Move{Op::SensorOn});
          sensor_held_ = false;
        }
      }
      code_ = t->code;
    }
    head_ = h;
    have_head_ = true;
    return h;
  }
  void bevel_off() {
    Move m;
    m.op = Op::BevelOff;
    m.x = px_;
    m.y = py_;
    m.head = head_;
    push(m);
    tilt_ = 0;
    if (sensor_held_) {
      if (torch_) push(Move{Op::SensorOn});
      sensor_held_ = false;
    }
  }
  // The tilts of a bevel path's item section (none for a plain cut path or a
  // bevel path without sections).
  void prepare_bevel(const cutl::Element& e) {
    tilt_base_ = -1;
    tilts_.clear();
    const int type = cutl::as_int(e.item_records[0].x);
    if (type < 1 || type > 3 || e.path_begin < 0 || e.path_end <= e.path_begin) return;
    const int u = cutl::as_int(e.item_records[1].x), k = cutl::as_int(e.item_records[2].x);
    const int n = e.path_end - e.path_begin;
    const int sections = std::clamp(cutl::as_int(e.item_records[2].y), 0, n);
    const int place = e.heads.empty() ? 0 : e.heads[0].part;
    const bool mirror = place > 0 && (o_.mirrored ? o_.mirrored(place) : ord_inq_mirin(place - 1) != 0);
    tilts_.assign(size_t(n), Tilt{});
    bool any = false;
    for (int seq = 1; seq <= sections; ++seq) {
      int b = -1, en = -1, code = 0;
      double a = 0;
      bool found;
      if (o_.bevel_section) {
        found = o_.bevel_section(u, k, seq, b, en, a, code);
      } else {
        int uu = u, kk = k, ss = seq, flag = 0;
        float fa = 0, ev = 0;
        GET_BEVEL_TABLE_PARAMETERS(&uu, &kk, &ss, &b, &en, &fa, &ev, &flag);
        a = fa;
        code = flag;
        found = b >= 0 && en > b;
      }
      if (!found || !std::isfinite(a) || std::fabs(a) < 0.01 || std::fabs(a) > 89.5) continue;
      for (int j = std::max(b, 0); j < std::min(en, n); ++j) tilts_[size_t(j)] = Tilt{mirror ? -a : a, code ? 1 : 0};
      any = true;
    }
    if (any) tilt_base_ = e.path_begin;
    else tilts_.clear();
  }

  // First point record of [b, e), or false.
  bool first_point(int b, int e, double& x, double& y, int& at) const {
    for (int i = b; i < e; ++i) {
      if (r_.kind(i) == cutl::Kind::Point && usable(r_.at(i).x, r_.at(i).y)) {
        x = r_.at(i).x;
        y = r_.at(i).y;
        at = i + 1;
        return true;
      }
      if (r_.kind(i) == cutl::Kind::ArcOpen) return false;
    }
    return false;
  }
  // A cut along [b, e): pierced at its first point unless the torch is on.
  void cut_run(int b, int e, int side, int part, double f) {
    if (b < 0 || e <= b) return;
    if (!torch_) {
      double x, y;
      int at;
      if (!first_point(b, e, x, y, at)) return;
      start_cut(x, y, side, part, f);
      cut_path(at, e);
    } else {
      feed(f);
      cut_path(b, e);
    }
  }
  // The side of the kerf of a contour section: the waste side of its path.
  // An outer contour (contour number 0) has the waste outside, any other
  // contour (holes, little holes) inside; a counter-clockwise path has its
  // inside on the left. 1 left, 2 right, 0 when the path encloses nothing.
  int kerf_side(const cutl::Element& e) const {
    if (e.code != CC_CONTOUR || e.path_begin < 0) return 0;
    double area = 0, fx = 0, fy = 0, lx = 0, ly = 0;
    bool have = false;
    auto add = [&](double x, double y) {
      if (!usable(x, y)) return;
      if (!have) {
        fx = lx = x;
        fy = ly = y;
        have = true;
        return;
      }
      area += lx * y - x * ly;
      lx = x;
      ly = y;
    };
    for (int i = e.path_begin; i < e.path_end; ++i) {
      cutl::Kind kd = r_.kind(i);
      if (kd == cutl::Kind::Point) {
        add(r_.at(i).x, r_.at(i).y);
      } else if (kd == cutl::Kind::ArcOpen && i + 3 < e.path_end && have) {
        // Points along the arc carry its bulge (a full circle too) into the area.
        Move m;
        m.ccw = r_.at(i + 1).y >= 0;
        m.cx = r_.at(i + 2).x;
        m.cy = r_.at(i + 2).y;
        m.x = r_.at(i + 3).x;
        m.y = r_.at(i + 3).y;
        double sw = arc_sweep(lx, ly, m), a0 = std::atan2(ly - m.cy, lx - m.cx), rad = std::hypot(lx - m.cx, ly - m.cy);
        for (int q = 1; q < 4; ++q) {
          double am = a0 + (m.ccw ? sw : -sw) * q / 4;
          add(m.cx + rad * std::cos(am), m.cy + rad * std::sin(am));
        }
        add(m.x, m.y);
        i += 3;
      }
    }
    if (have) area += lx * fy - fx * ly;
    if (std::fabs(area) < 1e-9) return 0;
    bool ccw = area > 0;
    bool outer = !e.heads.empty() && e.heads[0].second == 0 && e.heads[0].part > 0;
    // Waste on the left: inside of a counter-clockwise hole, outside of a
    // clockwise outer contour.
    return (outer != ccw) ? 1 : 2;
  }
  // The side of the kerf for the lead-in at element k: that of the contour
  // section it belongs to (the next section before the lead-out, else the
  // section just before it).
  int side_of(const std::vector<cutl::Element>& es, size_t k) const {
    for (size_t j = k + 1; j < es.size(); ++j) {
      int c = es[j].code;
      if (c == CC_CONTOUR) return kerf_side(es[j]);
      if (c == CC_COMMON || c == CC_ITEM || c == CC_LEAD_IN || c == CC_LEAD_OUT || c == CC_PATH || c == 0 ||
          c == CC_MACRO || c == CC_TEXT)
        break;
    }
    if (k > 0 && es[k - 1].code == CC_CONTOUR) return kerf_side(es[k - 1]);
    return 0;
  }
  // True when the lead-out at element k is followed, in the material, by the
  // lead-in of the next cut (only material and feed records between): the
  // move between them is cut.
  bool link_follows(const std::vector<cutl::Element>& es, size_t k) const {
    int mode = inmat_;
    for (size_t j = k + 1; j < es.size(); ++j) {
      switch (es[j].code) {
        case CC_MAT_ABOVE: mode = 0; break;
        case CC_MAT_IN: mode = 1; break;
        case CC_FEED: break;
        case CC_LEAD_IN: return mode == 1;
        default: return false;
      }
    }
    return false;
  }
  // A cut move to (x, y) (the tool is on).
  void line_to(double x, double y) {
    if (!usable(x, y) || same(x, y, px_, py_)) return;
    move_to(Op::Line, x, y);
  }
  int part_of(const std::vector<cutl::Element>& es, size_t k) const {
    for (size_t j = k + 1; j < es.size() && j < k + 4; ++j)
      if ((es[j].code == CC_CONTOUR || es[j].code == CC_COMMON || es[j].code == CC_ITEM) && !es[j].heads.empty())
        return es[j].heads[0].part;
    if (k > 0 && !es[k - 1].heads.empty()) return es[k - 1].heads[0].part;
    return 0;
  }
  // The kerf side of a geocut record: its value 1 left, 2 right, else none.
  static int geocut_side(const cutl::Element& e) {
    const int v = std::isfinite(e.value) ? int(e.value) : 0;
    return v == 1 || v == 2 ? v : 0;
  }
  uint32_t add_texts(std::vector<std::u16string> t) {
    prog_.texts.push_back(std::move(t));
    return uint32_t(prog_.texts.size() - 1);
  }

  const cutl::Reader& r_;
  BuildOptions o_;
  Program prog_;
  bk::WorkList<Move> body_;
  double px_ = 0, py_ = 0;
  bool torch_ = false, comp_ = false;
  int inmat_ = 0;
  std::array<double, 10> feeds_{};
  int last_side_ = 0;
  double list_kerf_ = 0; // tube program: the kerf of the loop being cut
  // Bevel: the tilts of the item section being cut by its records' index
  // from tilt_base_ (-1 none), the tilt and heading in force, the sensor
  // code of the section and whether the sensor was switched off for it.
  std::vector<Tilt> tilts_;
  int tilt_base_ = -1;
  double tilt_ = 0, head_ = 0;
  bool have_head_ = false, sensor_held_ = false;
  bool rebase_head_ = true;  // the next bevel on starts a cut's first stretch
  int code_ = 0;
  static constexpr double kTurn = 0.5; // degrees of heading a turn point turns at least
};

Program Builder::run() {
  std::vector<cutl::Element> es = r_.elements();
  body_.reserve(size_t(r_.size()) + 16);
  if (r_.size() > 0 && usable(r_.at(0).x, r_.at(0).y)) {
    px_ = r_.at(0).x;
    py_ = r_.at(0).y;
  }
  prog_.start_x = px_;
  prog_.start_y = py_;
  // The program's head (start, origin shift, frame check) stays first
  // whatever the Drill option adds.
  body_.push_back(Move{Op::Start});
  // Origin shift.
  if (o_.origin >= 0) {
    switch (o_.corner) {
      case 1: prog_.oy = o_.frame_h; break;
      case 2: prog_.ox = o_.frame_w; prog_.oy = o_.frame_h; break;
      case 3: prog_.ox = o_.frame_w; break;
      default: break;
    }
  }
  if (prog_.ox != 0 || prog_.oy != 0) {
    Move m;
    m.op = Op::Origin;
    m.x = prog_.ox;
    m.y = prog_.oy;
    body_.push_back(m);
  }
  // Frame check: once round the plate with the torch off.
  if (o_.opt.frame && o_.frame_w > 0 && o_.frame_h > 0) {
    const double fx[] = {0, o_.frame_w, o_.frame_w, 0, 0}, fy[] = {0, 0, o_.frame_h, o_.frame_h, 0};
    for (int i = 0; i < 5; ++i) {
      Move m;
      m.op = Op::Rapid;
      m.x = fx[i];
      m.y = fy[i];
      body_.push_back(m);
    }
    px_ = 0; // the head stands where the frame check ended
    py_ = 0;
  }
  const size_t body = body_.size();
  bool first_run = true;
  for (size_t k = 0; k < es.size(); ++k) {
    const cutl::Element& e = es[k];
    switch (e.code) {
      case 0:
        if (first_run && e.begin == 0) {
          // The list's first record is where the head stands; points after
          // it (traverse points of a geocut path) are rapid moves.
          first_run = false;
          for (int i = e.path_begin + 1; i >= 1 && i < e.path_end; ++i)
            if (r_.kind(i) == cutl::Kind::Point) rapid_to(r_.at(i).x, r_.at(i).y);
          break;
        }
        if (inmat_ == 1) {
          cut_run(e.path_begin, e.path_end, last_side_, 0, feed_value(1));
        } else {
          for (int i = e.path_begin; i >= 0 && i < e.path_end; ++i)
            if (r_.kind(i) == cutl::Kind::Point) rapid_to(r_.at(i).x, r_.at(i).y);
        }
        break;
      case CC_MAT_ABOVE: inmat_ = 0; break;
      case CC_MAT_IN: inmat_ = 1; break;
      case CC_TEXT: {
        end_tool();
        Move m;
        m.op = Op::Stop;
        std::u16string t = e.text;
        while (!t.empty() && (t.back() == u' ' || t.back() == 0)) t.pop_back();
        m.text = add_texts({t});
        push(m);
        break;
      }
      case CC_CONTOUR:
        last_side_ = kerf_side(e);
        cut_run(e.path_begin, e.path_end, last_side_, e.heads.empty() ? 0 : e.heads[0].part, feed_value(1));
        break;
      case CC_COMMON:
        cut_run(e.path_begin, e.path_end, 0, e.heads.empty() ? 0 : e.heads[0].part, feed_value(1));
        break;
      case CC_ITEM:
        // A stored path is a cut of its own, pierced at its first point (the
        // Cut module moves to it rapidly); a bevel path is the torch's path:
        // no kerf side (see the head of ncwriter.h).
        end_tool();
        prepare_bevel(e);
        cut_run(e.path_begin, e.path_end, 0, e.heads.empty() ? 0 : e.heads[0].part, feed_value(1));
        if (tilt_ != 0) bevel_off();
        tilt_base_ = -1;
        tilts_.clear();
        break;
      case CC_LEAD_IN: {
        double x, y;
        int at;
        if (!first_point(e.path_begin, e.path_end, x, y, at)) {
          end_tool();
          break;
        }
        int side = side_of(es, k);
        if (torch_ && inmat_ == 1 && !(comp_ && side != last_side_)) {
          // In the material the torch stays on: the move to the next cut is
          // cut (the links of a chain), with no pierce.
          feed(feed_value(1));
          line_to(x, y);
          feed(feed_value(2));
        } else {
          end_tool();
          start_cut(x, y, side, part_of(es, k), feed_value(2));
        }
        last_side_ = side;
        cut_path(at, e.path_end);
        break;
      }
      case CC_LEAD_OUT:
        if (torch_) {
          feed(feed_value(3));
          cut_path(e.path_begin, e.path_end);
        }
        // A cut that goes on in the material keeps the torch burning.
        if (!link_follows(es, k)) end_tool();
        break;
      case CC_FEED:
        // In a tube program the blocks the tube kernel writes before each
        // loop carry the loop's kerf (five equal pairs), not feeds: the feeds
        // stay those of the list's prologue (the order's), else the post's
        // cutting feed, and the value becomes the kerf of compensated cuts.
        if (o_.rotary && e.begin > 1) {
          const double k = e.params.empty() ? 0 : e.params[0];
          if (std::isfinite(k) && k > 0 && k < 1e9) list_kerf_ = k;
          break;
        }
        for (size_t i = 0; i < 10 && i < e.params.size(); ++i)
          feeds_[i] = std::isfinite(e.params[i]) && std::fabs(e.params[i]) < 1e9 ? e.params[i] : 0;
        break;
      case CC_PATH: {
        // A path of no part (a remnant cut-off, a separating line, a hatch
        // piece): a cut of its own, pierced at its first point, no kerf side.
        double x, y;
        int at;
        if (!first_point(e.path_begin, e.path_end, x, y, at)) break;
        start_cut(x, y, 0, 0, feed_value(1));
        cut_path(at, e.path_end);
        end_tool();
        break;
      }
      case CC_HEAD: {
        end_tool(); // heads never change while a torch burns
        Move m;
        m.op = Op::Heads;
        m.n = e.heads_count;
        m.below = e.below;
        m.v = e.distance;
        push(m);
        break;
      }
      case CC_MACRO: {
        end_tool();
        rapid_to(e.point.x, e.point.y);
        Move m;
        m.op = Op::Macro;
        m.n = e.item;
        m.text = add_texts(e.texts);
        push(m);
        break;
      }
      case CC_GEOCUT:
        // A contour starts: pierced at its first point.
        end_tool();
        cut_run(e.path_begin, e.path_end, geocut_side(e), 0, feed_value(1));
        if (e.close >= 0) end_tool();
        break;
      case CC_GEOCUT2:
        // The contour goes on with the next drawing item: the torch stays on
        // (pierced only when nothing burns, as after a damaged record).
        cut_run(e.path_begin, e.path_end, geocut_side(e), 0, feed_value(1));
        if (e.close >= 0) end_tool();
        break;
      case CC_GEOCUT_END:
        end_tool();
        break;
      case CC_VIA:
        rapid_to(e.point.x, e.point.y);
        break;
      default:
        break;
    }
  }
  end_tool();

  bk::WorkList<Move>& out = prog_.moves;
  out.swap(body_);
  // Drilling: every pierce point first (1), or right before its pierce (2).
  if (o_.opt.drill == 1 || o_.opt.drill == 2) {
    bk::WorkList<Move> drilled(out.begin(), out.begin() + long(body));
    drilled.reserve(out.size() * 2);
    if (o_.opt.drill == 1) {
      for (size_t i = body; i < out.size(); ++i)
        if (out[i].op == Op::Pierce) {
          Move r;
          r.op = Op::Rapid;
          r.x = out[i].x;
          r.y = out[i].y;
          drilled.push_back(r);
          Move d = r;
          d.op = Op::Drill;
          drilled.push_back(d);
        }
    }
    for (size_t i = body; i < out.size(); ++i) {
      if (o_.opt.drill == 2 && out[i].op == Op::Pierce) {
        Move d = out[i];
        d.op = Op::Drill;
        drilled.push_back(d);
      }
      drilled.push_back(out[i]);
    }
    out.swap(drilled);
  }
  out.push_back(Move{Op::End});
  // Rapids that go nowhere (after reordering) are dropped.
  double x = prog_.start_x, y = prog_.start_y;
  size_t w = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const Move& m = out[i];
    if (m.op == Op::Rapid && same(m.x, m.y, x, y)) continue;
    if (m.op == Op::Rapid || m.op == Op::Line || m.op == Op::Arc) {
      x = m.x;
      y = m.y;
    }
    out[w++] = m;
  }
  out.resize(w);
  prog_.entry = o_.opt.entry;
  prog_.rotary = o_.rotary;
  prog_.seq = o_.opt.seq;
  return std::move(prog_);
}

}  // namespace

Program build(const cutl::Reader& list, const BuildOptions& o) {
  // A geocut path whose post leaves the kerf to the program: the contours
  // move by half the kerf to their kerf sides before they are written.
  if (o.geocut && !o.opt.comp && o.kerf > 0) {
    const std::vector<RealPoint> moved = geocut_kerf_path(list, o.kerf / 2);
    const cutl::Reader r(moved.data(), int(moved.size()));
    BuildOptions plain = o;
    plain.geocut = false;
    return Builder(r, plain).run();
  }
  return Builder(list, o).run();
}

double arc_sweep(double sx, double sy, const Move& m) {
  double a0 = std::atan2(sy - m.cy, sx - m.cx), a1 = std::atan2(m.y - m.cy, m.x - m.cx);
  double s = m.ccw ? a1 - a0 : a0 - a1;
  while (s < 0) s += 2 * M_PI;
  if (s < 1e-12) s = 2 * M_PI; // start and end the same: a full circle
  return s;
}

Totals totals(const Program& p) {
  Totals t;
  double x = p.start_x, y = p.start_y;
  for (const Move& m : p.moves) {
    switch (m.op) {
      case Op::Rapid: t.rapid += std::hypot(m.x - x, m.y - y); break;
      case Op::Line: t.cut += std::hypot(m.x - x, m.y - y); ++t.lines; break;
      case Op::Arc: t.cut += arc_sweep(x, y, m) * std::hypot(x - m.cx, y - m.cy); ++t.arcs; break;
      case Op::Pierce: ++t.torch_starts; break;
      default: continue;
    }
    x = m.x;
    y = m.y;
  }
  return t;
}

BuildOptions options_for_current(int origin) {
  BuildOptions o;
  o.opt = ncpost::options();
  o.origin = origin;
  o.rotary = n_get_tub_flag() != 0;
  int corner = 0;
  get_KKC(8, &corner);
  o.corner = corner >= 0 && corner <= 3 ? corner : 0;
  wchar16 buf[80];
  float w = 0, h = 0;
  if (ord_inq_forma(buf, &w, &h) >= 0 && std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0) {
    o.frame_w = w;
    o.frame_h = h;
  }
  // The kerf width the compensation words give the controller: twice the
  // order's half kerf.
  const float half = ord_get_floff();
  o.kerf = std::isfinite(half) && half > 0 ? 2.0 * half : 0;
  // The contours of a plate order's parts are built as the torch's path,
  // offset by the half kerf already: the controller must not add the kerf a
  // second time, so the path alone carries it.
  if (ord_is_order() && !o.rotary && o.opt.comp) o.opt.comp = 0;
  double f = ncpost::item_value(ncpost::current_post(), ncpost::kFeed, ncpost::kDefaultFeed, 0);
  if (std::isfinite(f) && f > 0) o.default_feed = f;
  return o;
}

BuildOptions options_for_geocut() {
  BuildOptions o;
  o.opt = ncpost::options();
  // No plate: nothing to check round and no corner to shift to.
  o.opt.frame = 0;
  o.origin = -1;
  o.geocut = true;
  int found = 0;
  const float k = 2 * get_UserRealValue(3, &found);
  o.kerf = std::isfinite(k) && k > 0 && k < 1e6f ? k : 0;
  // The post's default cutting feed (item 1 of the table is the corner
  // reduction's owner, no feed).
  const double f = ncpost::item_value(ncpost::current_post(), ncpost::kFeed, ncpost::kDefaultFeed, 0);
  if (std::isfinite(f) && f > 0) o.default_feed = f;
  return o;
}

}  // namespace nc
