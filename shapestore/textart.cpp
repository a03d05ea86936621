// The text engine: letters from the glyph provider laid along one chain or
// into the band between two, written as cut outlines or mark paths.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "geoedit.h"
#include "krngeo.h"
#include "prefkit.h"
#include "shapestore.h"

namespace {

struct Letter {
  float advance = 0;
  bool blank = false;
  std::vector<std::vector<float>> contours;  // x, y pairs in font units
  float left = 0, right = 0;                 // the outline's extent in x
  float middle() const { return 0.5f * (left + right); }
};

bool is_curve(int i) {
  const int k = n_inq_intgm(i);
  return n_inq_kodgm(i) > 0 && (k == GK_LINE || k == GK_ARC || k == GK_STRING);
}

// A chain walked by length: the point and the unit tangent at a length.
struct Walk {
  int item;
  double len;
  bool reversed;
  void at(double s, double* x, double* y, double* tx, double* ty) const {
    const double eps = std::min(0.01, len * 1e-4);
    auto point = [&](double u, float* px, float* py) {
      u = std::clamp(u, 0.0, len);
      double t = len > 0 ? u / len : 0;
      if (reversed) t = 1 - t;
      n_curuxy(item, n_inq_intgm(item), float(t), px, py);
    };
    float x0, y0, xa, ya, xb, yb;
    point(s, &x0, &y0);
    point(s - eps, &xa, &ya);
    point(s + eps, &xb, &yb);
    const double dx = xb - xa, dy = yb - ya, l = std::hypot(dx, dy);
    *x = x0, *y = y0;
    *tx = l > 0 ? dx / l : 1, *ty = l > 0 ? dy / l : 0;
  }
};

// Corners sharper than the limit are cut by a short chord.
std::vector<float> ease(const std::vector<float>& c, float smoothing, float size) {
  const int n = int(c.size() / 2);
  if (!(smoothing > 0) || n < 4) return c;
  const double limit = (180.0 - 90.0 * smoothing) * 3.14159265358979 / 180.0;
  const double chord = 0.3 * smoothing * size;
  std::vector<float> out;
  const int m = n - 1;  // closed: the last point repeats the first
  for (int k = 0; k < m; ++k) {
    const int a = (k + m - 1) % m, b = (k + 1) % m;
    const double ax = c[2 * a] - c[2 * k], ay = c[2 * a + 1] - c[2 * k + 1];
    const double bx = c[2 * b] - c[2 * k], by = c[2 * b + 1] - c[2 * k + 1];
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la <= 0 || lb <= 0) continue;
    const double inner = std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0));
    if (inner < limit) {
      const double d = std::min(chord / 2, 0.4 * std::min(la, lb));
      out.push_back(float(c[2 * k] + ax / la * d)), out.push_back(float(c[2 * k + 1] + ay / la * d));
      out.push_back(float(c[2 * k] + bx / lb * d)), out.push_back(float(c[2 * k + 1] + by / lb * d));
    } else {
      out.push_back(c[2 * k]), out.push_back(c[2 * k + 1]);
    }
  }
  if (out.size() >= 6) out.push_back(out[0]), out.push_back(out[1]);
  return out;
}

}  // namespace

extern "C" {

int TextArt(const TextArtParams* p) {
  if (!p || !p->text || !p->font || !is_curve(p->chain1)) return 1;
  if (!p->open && !is_curve(p->chain2)) return 1;
  // The letter size decides the tolerance in font units.
  const float flat = std::max(get_UserReal(40), 0.001f);
  const float size = p->open ? std::max(p->height, 0.01f) : 10.0f;
  std::vector<Letter> letters;
  for (const wchar16* c = p->text; *c; ++c) {
    Letter l;
    KrnGlyph g{};
    if (!krn_get_glyph(p->font, *c, flat / size, &g)) return 1;
    l.advance = g.advance;
    l.blank = *c == u' ' || g.contours == 0;
    int at = 0;
    for (int k = 0; k < g.contours; ++k) {
      const int n = g.counts[k];
      if (n >= 3) l.contours.emplace_back(g.xy + 2 * at, g.xy + 2 * (at + n));
      at += n;
    }
    krn_free_glyph(&g);
    bool first = true;
    for (const auto& c : l.contours)
      for (size_t k = 0; k < c.size(); k += 2) {
        l.left = first ? c[k] : std::min(l.left, c[k]);
        l.right = first ? c[k] : std::max(l.right, c[k]);
        first = false;
      }
    if (first) l.blank = true;
    letters.push_back(std::move(l));
  }
  if (letters.empty()) return 1;

  const Walk w1{p->chain1, n_curlen(p->chain1, n_inq_intgm(p->chain1)), p->reversed != 0};
  if (!(w1.len > 0)) return 1;
  std::vector<std::vector<float>> out;  // outlines in the drawing

  if (p->open) {
    const double h = std::max(p->height, 0.01f);
    double widest = 0;
    for (const Letter& l : letters)
      if (!l.blank) widest = std::max(widest, double(p->vertical ? l.right - l.left : l.advance));
    const double sx = p->width > 0.01f && widest > 0 ? p->width / widest : h;
    const double lean = std::tan(double(p->tilt));
    double u = 0;
    for (const Letter& l : letters) {
      double step;
      if (p->vertical)
        step = (l.blank && p->word_space > 0.01f ? p->word_space : h) + p->letter_space;
      else
        step = (l.blank && p->word_space > 0.01f ? p->word_space : l.advance * sx) + p->letter_space;
      if (!l.blank) {
        for (const auto& c : l.contours) {
          std::vector<float> pts;
          for (size_t k = 0; k + 1 < c.size(); k += 2) {
            const double gy = c[k + 1] * h;
            double x, y, ux, uy;
            if (p->vertical) {
              // The column: the letter's foot lies h further along the chain
              // than its top, its middle on the chain (a tilted letter leans
              // about its half height).
              const double across = (c[k] - l.middle()) * sx + (c[k + 1] - 0.5) * h * lean + p->lift;
              w1.at(u + h - gy, &x, &y, &ux, &uy);
              pts.push_back(float(x - uy * across)), pts.push_back(float(y + ux * across));
            } else {
              const double gx = c[k] * sx + c[k + 1] * h * lean;
              w1.at(u + gx, &x, &y, &ux, &uy);
              pts.push_back(float(x - uy * (gy + p->lift))), pts.push_back(float(y + ux * (gy + p->lift)));
            }
          }
          out.push_back(ease(pts, p->smoothing, float(std::max(h, sx * widest))));
        }
      }
      u += step;
    }
    if (u - p->letter_space > w1.len + 0.01) return 1;  // the text is longer than the chain
  } else {
    const Walk w2{p->chain2, n_curlen(p->chain2, n_inq_intgm(p->chain2)), p->reversed != 0};
    if (!(w2.len > 0)) return 1;
    double letters_len = 0;
    int gaps = 0;
    for (size_t k = 0; k < letters.size(); ++k) {
      if (letters[k].blank)
        gaps += std::max(p->word_gaps, 0);
      else
        letters_len += p->vertical ? 1.0 : letters[k].advance;  // a column: cap heights
      if (k + 1 < letters.size() && !letters[k].blank) ++gaps;
    }
    const double f0 = p->start_offset / w1.len, f1 = 1 - p->end_offset / w1.len;
    if (!(f1 > f0) || !(letters_len > 0)) return 1;
    const double share = std::clamp(double(p->percent), 0.0, 95.0) / 100.0;
    const double gap = gaps > 0 ? share * (f1 - f0) / gaps : 0;
    const double per_unit = (f1 - f0) * (gaps > 0 ? 1 - share : 1) / letters_len;
    // A column is as wide as the widest letter: it spans the band.
    double widest = 0;
    for (const Letter& l : letters)
      if (!l.blank) widest = std::max(widest, double(l.right - l.left));
    if (p->vertical && !(widest > 0)) return 1;
    double f = f0;
    auto band = [&](double fr, double gy, float* x, float* y) {
      double ax, ay, bx, by, t1, t2, s1, s2;
      w1.at(fr * w1.len, &ax, &ay, &t1, &t2);
      w2.at(fr * w2.len, &bx, &by, &s1, &s2);
      const double hgt = std::hypot(bx - ax, by - ay);
      const double lo = hgt > 0 ? p->lower_offset / hgt : 0, up = hgt > 0 ? p->upper_offset / hgt : 0;
      const double q = lo + gy * std::max(0.0, 1 - lo - up);
      *x = float(ax + q * (bx - ax)), *y = float(ay + q * (by - ay));
    };
    for (size_t k = 0; k < letters.size(); ++k) {
      const Letter& l = letters[k];
      if (l.blank) {
        f += gap * std::max(p->word_gaps, 0);
        continue;
      }
      for (const auto& c : l.contours) {
        std::vector<float> pts;
        for (size_t m = 0; m + 1 < c.size(); m += 2) {
          float x, y;
          if (p->vertical)  // the letter's top towards the band's start, its middle in the band's
            band(f + (1 - c[m + 1]) * per_unit, 0.5 + (c[m] - l.middle()) / widest, &x, &y);
          else
            band(f + c[m] * per_unit, c[m + 1], &x, &y);
          pts.push_back(x), pts.push_back(y);
        }
        out.push_back(ease(pts, p->smoothing, 10));
      }
      f += (p->vertical ? 1.0 : l.advance) * per_unit + (k + 1 < letters.size() ? gap : 0);
    }
  }

  int undo = 1, made = 0;
  for (auto& c : out) {
    const int n = int(c.size() / 2);
    if (n < 3) continue;
    // Each outline is closed on its first point.
    if (std::fabs(c[0] - c[2 * n - 2]) > 1e-4f || std::fabs(c[1] - c[2 * n - 1]) > 1e-4f)
      c.push_back(c[0]), c.push_back(c[1]);
    const int k = p->cut ? n_datast1(c.data(), int(c.size() / 2), undo)
                         : n_data_geomark1(0, c.data(), int(c.size() / 2), undo);
    if (k >= 0) undo = 0, ++made;
  }
  set_disp_changed(1);
  return made > 0 ? 0 : 1;
}

int restore_geo(int open, int chain1, int chain2) {
  if (chain1 >= 0 && n_inq_kodgm(chain1) > 0) n_droent(chain1, 0);
  if (!open && chain2 >= 0 && n_inq_kodgm(chain2) > 0) n_droent(chain2, 0);
  return 0;
}

}  // extern "C"
