// The drawing written as an IGES file that the reader (and other CAD
// programs) read back: points (116), lines (110) and arcs (100) in
// millimetres, a polyline taken apart into its lines and arcs. Texts,
// symbols and the part and order paths stay in the program.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "basekit.h"
#include "cadimport.h"
#include "corekit.h"
#include "shapestore.h"

namespace {

std::string num(double v) {
  if (!std::isfinite(v)) v = 0;
  char b[40];
  std::snprintf(b, sizeof b, "%.6f", v);
  return b;
}

std::string holl(const std::string& s) { return std::to_string(s.size()) + "H" + s; }

struct Entity {
  int type;
  std::string params;  // after the type, joined by ','
};

// Arcs of the file run counter-clockwise from their start to their end.
void add_arc(std::vector<Entity>& out, double cx, double cy, double sx, double sy, double ex, double ey, int dir) {
  if (dir < 0) std::swap(sx, ex), std::swap(sy, ey);
  out.push_back({100, "0.0," + num(cx) + "," + num(cy) + "," + num(sx) + "," + num(sy) + "," + num(ex) + "," + num(ey)});
}

void add_line(std::vector<Entity>& out, double x1, double y1, double x2, double y2) {
  if (x1 == x2 && y1 == y2) return;
  out.push_back({110, num(x1) + "," + num(y1) + ",0.0," + num(x2) + "," + num(y2) + ",0.0"});
}

// A marker list as its lines and arcs.
void add_pairs(std::vector<Entity>& out, const std::vector<float>& p) {
  const int n = int(p.size() / 2);
  bool have = false;
  double px = 0, py = 0;
  for (int k = 0; k < n; ++k) {
    const float x = p[2 * size_t(k)], y = p[2 * size_t(k) + 1];
    if (vx_is_arc_marker(x)) {
      if (k + 3 >= n || !have) break;
      const double dir = p[2 * size_t(k + 1) + 1];
      const double cx = p[2 * size_t(k + 2)], cy = p[2 * size_t(k + 2) + 1];
      const double ex = p[2 * size_t(k + 3)], ey = p[2 * size_t(k + 3) + 1];
      add_arc(out, cx, cy, px, py, ex, ey, dir < 0 ? -1 : 1);
      px = ex, py = ey;
      k += 3;
      continue;
    }
    if (x > 1e20f || !std::isfinite(x) || !std::isfinite(y)) continue;  // other markers
    if (have) add_line(out, px, py, x, y);
    px = x, py = y, have = true;
  }
}

std::vector<Entity> drawing_entities(int* left_out) {
  std::vector<Entity> out;
  int skipped = 0;
  for (int i = 0; i < npgeo(); ++i) {
    if (n_inq_kodgm(i) <= 0) continue;
    switch (n_inq_intgm(i)) {
      case GK_POINT: {
        float x = 0, y = 0;
        n_retpt(i, &x, &y);
        out.push_back({116, num(x) + "," + num(y) + ",0.0,0"});
        break;
      }
      case GK_LINE: {
        float x1, y1, x2, y2;
        n_retln(i, &x1, &y1, &x2, &y2);
        add_line(out, x1, y1, x2, y2);
        break;
      }
      case GK_ARC: {
        float r, cx, cy, sx, sy, ex, ey;
        const int d = int(n_retar(i, &r, &cx, &cy, &sx, &sy, &ex, &ey));
        if (d == 0) {
          // A full circle: start and end at its rightmost point.
          add_arc(out, cx, cy, double(cx) + r, cy, double(cx) + r, cy, 1);
        } else {
          add_arc(out, cx, cy, sx, sy, ex, ey, d);
        }
        break;
      }
      case GK_STRING: {
        const int n = n_ret_len_st(i);
        if (n < 2) break;
        std::vector<float> p(2 * size_t(n));
        n_retst_p(i, p.data());
        add_pairs(out, p);
        break;
      }
      default:
        ++skipped;
        break;
    }
  }
  if (left_out) *left_out = skipped;
  return out;
}

// Splits s into pieces of at most width characters, after a delimiter where
// one falls in the piece.
std::vector<std::string> pieces(std::string s, size_t width) {
  std::vector<std::string> out;
  while (s.size() > width) {
    size_t cut = s.find_last_of(",;", width - 1);
    cut = cut == std::string::npos ? width : cut + 1;
    out.push_back(s.substr(0, cut));
    s.erase(0, cut);
  }
  out.push_back(s);
  return out;
}

std::string iges_text(const std::vector<Entity>& es, const std::string& file) {
  std::string out;
  auto rec = [&](std::string body, char letter, int n) {
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%7d", letter, n);
    body.resize(72, ' ');
    out += body + tail + "\r\n";
  };
  rec("Drawing written by vexo5, millimetres", 'S', 1);
  const std::string g = ",," + holl("vexo5") + "," + holl(file) + "," + holl("vexo5") + "," + holl("1.0") +
                        ",32,38,6,308,15," + holl(file) + ",1.0,2," + holl("MM") + ",1,0.1," +
                        holl("20261217.000000") + ";";
  int ng = 0;
  for (const std::string& c : pieces(g, 72)) rec(c, 'G', ++ng);
  std::vector<std::string> params;
  std::vector<int> owner, first, count;
  for (size_t k = 0; k < es.size(); ++k) {
    first.push_back(int(params.size()) + 1);
    for (const std::string& c : pieces(std::to_string(es[k].type) + "," + es[k].params + ";", 64)) {
      params.push_back(c);
      owner.push_back(int(2 * k + 1));
    }
    count.push_back(int(params.size()) + 1 - first.back());
  }
  for (size_t k = 0; k < es.size(); ++k) {
    char line[96];
    std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", es[k].type, first[k], 0, 1, 1, 0, 0, 0,
                  "00000000");
    rec(line, 'D', int(2 * k + 1));
    std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8s%8s%8s%8d", es[k].type, 0, 0, count[k], 0, "", "", "", 0);
    rec(line, 'D', int(2 * k + 2));
  }
  for (size_t k = 0; k < params.size(); ++k) {
    char tail[24];
    std::snprintf(tail, sizeof tail, "%8dP%7d", owner[k], int(k + 1));
    std::string r = params[k];
    r.resize(64, ' ');
    out += r + tail + "\r\n";
  }
  char t[80];
  std::snprintf(t, sizeof t, "S%7dG%7dD%7dP%7d", 1, ng, int(2 * es.size()), int(params.size()));
  rec(t, 'T', 1);
  return out;
}

const bool g_export_registered = [] {
  krn_set_cad_export(write_igs);
  return true;
}();

}  // namespace

extern "C" int write_igs(const wchar16* path, int* left_out) {
  (void)g_export_registered;
  if (left_out) *left_out = 0;
  if (!path || !*path) return -1;
  const std::vector<Entity> es = drawing_entities(left_out);
  if (es.empty()) return 0;
  std::u16string p(path);
  const size_t slash = p.find_last_of(u"/\\");
  std::string file = bk::to_utf8(slash == std::u16string::npos ? p : p.substr(slash + 1));
  for (char& c : file)
    if (c == ',' || c == ';' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '_';
  return bk::write_file_bytes(p, iges_text(es, file)) ? int(es.size()) : -1;
}
