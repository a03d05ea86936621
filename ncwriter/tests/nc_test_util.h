// Helpers of the NC writer tests: fixture cutting lists, the shipped posts,
// a run of the stand-alone G-code interpreter, an ESSI reader, and the totals
// of motion that a cutting list asks for.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cut_builders.h"
#include "ncwriter.h"
#include "testsupport.h"

namespace nctest {

inline std::string source_file(const std::string& rel) { return vxtest::read_bytes(std::string(VEXO_SOURCE_DIR) + "/" + rel); }

// A shipped post read from resources/seed/Post.
inline ncpost::Definition shipped(const std::string& name) {
  ncpost::Definition d;
  std::string err;
  std::string text = source_file("resources/seed/Post/" + name + ".VXP");
  EXPECT_TRUE(ncpost::read_text(text, d, &err)) << name << ": " << err;
  return d;
}

// ---------------------------------------------------------------- fixtures
inline void text_block(float x, float y, const std::string& t) {
  cuttest::ctl(CC_TEXT);
  cuttest::rec(x, y);
  std::string s = t;
  if (s.size() % 2) s += ' ';
  for (size_t i = 0; i < s.size(); i += 2) cuttest::rec(float(s[i]), float(s[i + 1]));
  cuttest::ctl(CC_TEXT_END);
}
inline void feeds(float cut, float lead_in, float lead_out, float mark, float delay) {
  cuttest::ctl(CC_FEED);
  cuttest::recs({{cut, lead_in}, {lead_out, mark}, {mark, 0}, {delay, 0}, {0, 0}});
  cuttest::ctl(CC_FEED_END);
}
// A straight lead: (kind 1, one parameter), tangent, two points.
inline void lead(int code, RealPoint a, RealPoint b) {
  cuttest::ctl(code);
  cuttest::recs({{1, 1}, {5, 0}, {0, 1}, a, b});
  if (code == CC_LEAD_OUT) cuttest::ctl(CC_LEAD_OUT_END);
}
inline void contour(int part, int number, int direction) {
  cuttest::ctl(CC_CONTOUR);
  cuttest::recs({{float(part), float(number)}, {1, float(direction)}});
}
inline void arc(float r, int dir, RealPoint c, RealPoint end) { cuttest::recs({{FLARC, 0}, {r, float(dir)}, c, end}); }

// A rectangle with a round hole, both with leads.
inline void fixture_rect_hole() {
  ini_cutlst(0, 0, 0);
  cuttest::ctl(CC_MAT_ABOVE);
  feeds(2000, 1000, 1500, 800, 0.5f);
  lead(CC_LEAD_IN, {50, 40}, {60, 40});
  contour(1, 2, 2);
  cuttest::rec(60, 40);
  arc(10, 1, {50, 40}, {60, 40});
  lead(CC_LEAD_OUT, {60, 40}, {55, 40});
  lead(CC_LEAD_IN, {10, 5}, {10, 10});
  contour(1, 0, 1);
  cuttest::recs({{10, 10}, {110, 10}, {110, 90}, {10, 90}, {10, 10}});
  lead(CC_LEAD_OUT, {10, 10}, {5, 10});
}

// A slot with arcs (counter-clockwise) and a triangle (clockwise), both outer
// contours, so the kerf goes right and left; a stop between.
inline void fixture_arcs_stop() {
  ini_cutlst(0, 0, 0);
  feeds(1800, 900, 900, 0, 0);
  lead(CC_LEAD_IN, {250, 90}, {250, 100});
  contour(1, 0, 1);
  cuttest::recs({{250, 100}, {300, 100}});
  arc(20, 1, {300, 120}, {300, 140});
  cuttest::rec(200, 140);
  arc(20, 1, {200, 120}, {200, 100});
  cuttest::rec(250, 100);
  lead(CC_LEAD_OUT, {250, 100}, {250, 95});
  text_block(250, 120, "CHECK PLATE");
  lead(CC_LEAD_IN, {425, 80}, {425, 100});
  contour(2, 0, 2);
  cuttest::recs({{425, 100}, {400, 100}, {425, 140.5f}, {450, 100}, {425, 100}});
  arc(12.5f, -1, {425, 87.5f}, {425, 75});
  lead(CC_LEAD_OUT, {425, 75}, {420, 75});
}

// Two heads, a macro call and a separate path (a remnant cut-off or a
// hatch piece: a cut of no part).
inline void fixture_heads_macro_path() {
  ini_cutlst(0, 0, 0);
  cuttest::head_block(2, 1, 500);
  feeds(2500, 1200, 1200, 700, 0);
  cuttest::ctl(CC_PATH);
  cuttest::recs({{50, 50}, {80, 50}, {80, 60}});
  arc(5, 1, {80, 65}, {80, 70});
  cuttest::ctl(CC_PATH_END);
  lead(CC_LEAD_IN, {20, 15}, {20, 20});
  contour(1, 0, 1);
  cuttest::recs({{20, 20}, {120, 20}, {120, 100}, {20, 100}, {20, 20}});
  lead(CC_LEAD_OUT, {20, 20}, {15, 20});
  cuttest::macro_block(3, {1}, {300, 300}, {u"10", u"20.5", u"A(B)", u"", u"", u"", u"", u"", u"", u"9"});
  cuttest::ctl(CC_VIA);
  cuttest::rec(150, 150);
  lead(CC_LEAD_IN, {200, 195}, {200, 200});
  contour(2, 0, 1);
  cuttest::recs({{200, 200}, {260, 200}, {260, 250}, {200, 200}});
  lead(CC_LEAD_OUT, {200, 200}, {195, 200});
}

struct Fixture {
  const char* name;
  void (*make)();
};
inline const Fixture kFixtures[] = {
    {"rect_hole", fixture_rect_hole}, {"arcs_stop", fixture_arcs_stop}, {"heads_macro_path", fixture_heads_macro_path}};

// ---------------------------------------------------------------- totals
struct Tot {
  double rapid = 0, cut = 0;
  int arcs = 0, starts = 0;
};

inline double sweep(double sx, double sy, double ex, double ey, double cx, double cy, bool ccw) {
  double a0 = std::atan2(sy - cy, sx - cx), a1 = std::atan2(ey - cy, ex - cx);
  double s = ccw ? a1 - a0 : a0 - a1;
  while (s < 0) s += 2 * M_PI;
  if (s < 1e-9) s = 2 * M_PI;
  return s;
}

// What the current cutting list asks for, walked on its own: rapid moves to
// every pierce point, via point and macro point; every path point of leads,
// sections and separate paths cut; torch starts are pierces.
inline Tot list_totals() {
  cutl::Reader r;
  Tot t;
  double x = r.at(0).x, y = r.at(0).y;
  bool on = false;
  for (const cutl::Element& e : r.elements()) {
    auto walk = [&](bool pierce_first, bool count_start) {
      bool first = true;
      for (int i = e.path_begin; i >= 0 && i < e.path_end; ++i) {
        const RealPoint& p = r.at(i);
        if (r.kind(i) == cutl::Kind::ArcOpen) {
          const RealPoint &c = r.at(i + 2), &en = r.at(i + 3);
          t.cut += std::hypot(x - c.x, y - c.y) * sweep(x, y, en.x, en.y, c.x, c.y, r.at(i + 1).y >= 0);
          ++t.arcs;
          x = en.x;
          y = en.y;
          i += 3;
          first = false;
          continue;
        }
        if (r.kind(i) != cutl::Kind::Point) continue;
        double d = std::hypot(p.x - x, p.y - y);
        if (first && pierce_first) {
          t.rapid += d;
          if (count_start) ++t.starts;
        } else {
          t.cut += d;
        }
        first = false;
        x = p.x;
        y = p.y;
      }
    };
    switch (e.code) {
      case CC_LEAD_IN: walk(true, true); on = true; break;
      case CC_CONTOUR: case CC_COMMON:
        walk(!on, !on);
        on = true;
        break;
      case CC_ITEM:  // a stored path: a cut of its own
        walk(true, true);
        on = true;
        break;
      case CC_LEAD_OUT: walk(false, false); on = false; break;
      case CC_PATH: walk(true, true); on = false; break;  // a cut of its own
      case CC_VIA: case CC_MACRO:
        t.rapid += std::hypot(e.point.x - x, e.point.y - y);
        x = e.point.x;
        y = e.point.y;
        on = false;
        break;
      default: break;
    }
  }
  return t;
}

inline void expect_near(const Tot& got, const Tot& want, const std::string& what) {
  EXPECT_NEAR(got.rapid, want.rapid, 0.01) << what;
  EXPECT_NEAR(got.cut, want.cut, 0.01) << what;
  EXPECT_EQ(got.arcs, want.arcs) << what;
  EXPECT_EQ(got.starts, want.starts) << what;
}

// ---------------------------------------------------------------- the G-code interpreter
inline bool in_ci() {
  const char* ci = getenv("CI");
  return ci && *ci;
}
inline bool have_rs274() { return system("command -v rs274 >/dev/null 2>&1") == 0; }

// A feed move as the interpreter made it: its end, length, whether it is an
// arc, and the tilt (B) and heading (C) words at its end. A move that only
// turns the torch (no length) is a feed move too.
struct FeedMove {
  double x = 0, y = 0, length = 0;
  bool arc = false;
  double tilt = 0, head = 0;
};

struct Rs274 {
  bool ok = false;
  std::string output;
  Tot tot;
  std::vector<FeedMove> feeds;
};

// Runs "rs274 -g" over a file and sums its canonical moves. Interpreters
// running at the same time share the tool data it maps and crash, so the
// test programs (run in parallel) take turns through a lock file.
inline Rs274 run_rs274(const std::string& path) {
  Rs274 r;
  std::string cmd = "rs274 -g '" + path + "' </dev/null 2>&1";
  int lock = open("/tmp/vexo5-rs274.lock", O_RDWR | O_CREAT, 0666);
  if (lock >= 0) flock(lock, LOCK_EX);
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    if (lock >= 0) close(lock);
    return r;
  }
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) r.output += buf;
  int rc = pclose(p);
  if (lock >= 0) close(lock);
  r.ok = rc == 0;
  double x = 0, y = 0;
  std::istringstream in(r.output);
  std::string line;
  auto args = [](const std::string& l) {
    std::vector<double> v;
    size_t a = l.find('('), b = l.rfind(')');
    if (a == std::string::npos || b == std::string::npos) return v;
    std::string s = l.substr(a + 1, b - a - 1);
    for (char& c : s)
      if (c == ',') c = ' ';
    std::istringstream ss(s);
    double d;
    while (ss >> d) v.push_back(d);
    return v;
  };
  while (std::getline(in, line)) {
    if (line.find("STRAIGHT_TRAVERSE(") != std::string::npos) {
      auto v = args(line);
      if (v.size() < 2) continue;
      r.tot.rapid += std::hypot(v[0] - x, v[1] - y);
      x = v[0];
      y = v[1];
    } else if (line.find("STRAIGHT_FEED(") != std::string::npos) {
      // x, y, z, a, b, c: the tilt is B, the heading C.
      auto v = args(line);
      if (v.size() < 2) continue;
      const double len = std::hypot(v[0] - x, v[1] - y);
      r.tot.cut += len;
      r.feeds.push_back(FeedMove{v[0], v[1], len, false, v.size() > 4 ? v[4] : 0, v.size() > 5 ? v[5] : 0});
      x = v[0];
      y = v[1];
    } else if (line.find("ARC_FEED(") != std::string::npos) {
      // end, centre, rotation, z, a, b, c.
      auto v = args(line);
      if (v.size() < 5) continue;
      const double len = std::hypot(x - v[2], y - v[3]) * sweep(x, y, v[0], v[1], v[2], v[3], v[4] > 0);
      r.tot.cut += len;
      ++r.tot.arcs;
      r.feeds.push_back(FeedMove{v[0], v[1], len, true, v.size() > 7 ? v[7] : 0, v.size() > 8 ? v[8] : 0});
      x = v[0];
      y = v[1];
    } else if (line.find("START_SPINDLE_CLOCKWISE") != std::string::npos) {
      ++r.tot.starts;
    }
  }
  return r;
}

// ---------------------------------------------------------------- ESSI reader
// Reads the shipped ESSI post's output back: "5"/"6" rapid on/off, "7" torch
// on, "3" ... "4" a comment, "+dx+dy" a move and "+dx+dy+di+dj±" an arc
// (last sign + counter-clockwise), increments of 1/units mm.
struct Essi {
  bool ok = true;
  std::string error;
  Tot tot;
  std::vector<std::string> comments;
};
inline Essi read_essi(const std::string& text, double units) {
  Essi e;
  std::istringstream in(text);
  std::string line;
  bool rapid = false, comment = false;
  long long x = 0, y = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (comment) {
      if (line == "4") comment = false;
      else e.comments.push_back(line);
      continue;
    }
    if (line.empty()) continue;
    if (line[0] == '+' || line[0] == '-') {
      std::vector<long long> v;
      size_t i = 0;
      bool trailing = false;
      int last_sign = 0;
      while (i < line.size()) {
        char s = line[i++];
        if (s != '+' && s != '-') {
          e.ok = false;
          e.error = "bad word " + line;
          return e;
        }
        size_t j = i;
        while (j < line.size() && isdigit(static_cast<unsigned char>(line[j]))) ++j;
        if (j == i && j == line.size() && v.size() == 4) {
          trailing = true;
          last_sign = s == '+' ? 1 : -1;
          break;
        }
        long long n = j > i ? std::stoll(line.substr(i, j - i)) : 0;
        v.push_back(s == '-' ? -n : n);
        i = j;
      }
      if (v.size() == 2) {
        double d = std::hypot(double(v[0]), double(v[1])) / units;
        (rapid ? e.tot.rapid : e.tot.cut) += d;
      } else if (v.size() == 4 && trailing) {
        double cx = double(x + v[2]), cy = double(y + v[3]);
        double ex = double(x + v[0]), ey = double(y + v[1]);
        e.tot.cut += std::hypot(double(x) - cx, double(y) - cy) / units *
                     sweep(double(x), double(y), ex, ey, cx, cy, last_sign > 0);
        ++e.tot.arcs;
      } else {
        e.ok = false;
        e.error = "bad move " + line;
        return e;
      }
      x += v[0];
      y += v[1];
      continue;
    }
    if (line == "%") continue;
    int code = 0;
    size_t plus = line.find('+');
    std::string head = line.substr(0, plus);
    for (char c : head)
      if (!isdigit(static_cast<unsigned char>(c))) {
        e.ok = false;
        e.error = "bad code " + line;
        return e;
      }
    code = std::stoi(head);
    switch (code) {
      case 3: comment = true; break;
      case 5: rapid = true; break;
      case 6: rapid = false; break;
      case 7: ++e.tot.starts; break;
      default: break;
    }
  }
  return e;
}

}  // namespace nctest
