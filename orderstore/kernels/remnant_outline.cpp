// The remnant cut fitted to a plate given by its outline: cut pieces ended
// straight out of the plate where they would leave a narrow strip, the cut
// clipped against the outline, and the user's start and end distances.
#include <algorithm>
#include <cmath>

#include "planekit.h"
#include "remnant.h"
#include "remnant_internal.h"

namespace rem {

namespace {

// The pieces of a cut path as index ranges [first, last].
std::vector<std::pair<int, int>> pieces_of(const Poly& cut) {
  std::vector<std::pair<int, int>> out;
  int start = 0;
  for (int i = 0; i <= cut.n(); ++i)
    if (i == cut.n() || is_sep(cut.x[i], cut.y[i])) {
      if (i > start) out.push_back({start, i - 1});
      start = i + 1;
    }
  return out;
}

Poly slice(const Poly& p, int first, int last) {
  Poly out;
  for (int i = first; i <= last; ++i) out.add(p.x[i], p.y[i]);
  return out;
}

void append(Poly& to, const Poly& from) {
  to.x.insert(to.x.end(), from.x.begin(), from.x.end());
  to.y.insert(to.y.end(), from.y.begin(), from.y.end());
}

struct Crossing {
  float x, y;
  int pseg;     // cut-path segment (from its point pseg to pseg + 1)
  float pt;     // parameter along it
  int oseg;     // outline segment
  float ot;     // parameter along it
  float ppos;   // position along the cut path
  float opos;   // position along the outline from its rightmost point
  bool marked;
};

void squeeze(std::vector<Crossing>& c) {
  c.erase(std::remove_if(c.begin(), c.end(), [](const Crossing& k) { return k.marked; }), c.end());
}

void mark_pair(std::vector<Crossing>& c, size_t p) {
  c[2 * p].marked = true;
  c[2 * p + 1].marked = true;
}

}  // namespace

void knife(float m, int dir, float B, float T, const Poly& outline, Poly& piece) {
  int found = -1;
  bool run_done = false;
  float fx = 0, fy = 0;
  for (int k = 0; k + 1 < piece.n(); ++k) {
    if (!(piece.x[k + 1] < piece.x[k])) {
      run_done = false;
      found = -1;
      continue;
    }
    if (run_done) continue;
    const float px = piece.x[k], y0 = dir == 1 ? piece.y[k] : piece.y[k] - m;
    const float y1 = dir == 1 ? piece.y[k] + m : piece.y[k];
    bool hit = false;
    for (int j = 0; j + 1 < outline.n(); ++j) {
      const float ol = std::min(outline.x[j], outline.x[j + 1]), orr = std::max(outline.x[j], outline.x[j + 1]);
      const float ob = std::min(outline.y[j], outline.y[j + 1]), ot = std::max(outline.y[j], outline.y[j + 1]);
      if (orr < px || ol > px || ot < y0 || ob > y1) continue;
      float xs[2], ys[2];
      if (geo_lineline(0, px, y0, px, y1, outline.x[j], outline.y[j], outline.x[j + 1], outline.y[j + 1],
                       xs, ys, nullptr, nullptr) != 1)
        continue;
      if (dir == 1 ? ys[0] >= T - 0.1f : ys[0] <= B + 0.1f) {
        fx = xs[0];
        fy = ys[0];
        hit = true;
      }
    }
    if (hit) {
      run_done = true;
      found = k;
    }
  }
  if (found < 0) return;
  piece.resize(found + 1);
  piece.add(fx, dir == 1 ? fy + 25 : fy - 25);
}

void knives(float m, const Poly& outline, float B, float T, Poly& cut) {
  const auto pieces = pieces_of(cut);
  if (pieces.empty()) return;
  Poly first = slice(cut, pieces.front().first, pieces.front().second);
  flip(first);
  knife(m, 1, B, T, outline, first);
  flip(first);
  Poly out;
  if (pieces.size() == 1) {
    knife(m, 0, B, T, outline, first);
    out = first;
  } else {
    Poly last = slice(cut, pieces.back().first, pieces.back().second);
    knife(m, 0, B, T, outline, last);
    out = first;
    for (size_t k = 1; k + 1 < pieces.size(); ++k) {
      out.add_sep();
      append(out, slice(cut, pieces[k].first, pieces[k].second));
    }
    out.add_sep();
    append(out, last);
  }
  out.add_sep();
  cut = out;
}

int outline_cut(const Poly& plate, const Poly& cut, float B, float T, Poly& ncut, Poly& rem) {
  ncut.clear();
  rem.clear();
  // The outline closed and turned clockwise: walking it forward from where
  // the cut enters goes round the side right of the cut.
  Poly o = plate;
  if (o.n() < 3) return OTOREM_OUTLINE;
  if (o.x.front() != o.x.back() || o.y.front() != o.y.back()) o.add(o.x[0], o.y[0]);
  float area = 0;
  if (geo_clock_2(o.x.data(), o.y.data(), o.n(), &area) > 0) flip(o);
  const int no = o.n();

  // 1. Crossings of the cut with the outline.
  std::vector<Crossing> c;
  const SegIndex index(o);
  for (int i = 0; i + 1 < cut.n(); ++i) {
    if (is_sep(cut.x[i], cut.y[i]) || is_sep(cut.x[i + 1], cut.y[i + 1])) continue;
    const float l = std::min(cut.x[i], cut.x[i + 1]), r = std::max(cut.x[i], cut.x[i + 1]);
    const float b = std::min(cut.y[i], cut.y[i + 1]), t = std::max(cut.y[i], cut.y[i + 1]);
    for (int j : index.near(l, b, r, t)) {
      float x, y;
      if (geo_linex(0, cut.x[i], cut.y[i], cut.x[i + 1], cut.y[i + 1], o.x[j], o.y[j], o.x[j + 1],
                    o.y[j + 1], &x, &y) != 1)
        continue;
      const float pt = geo_useg(cut.x[i], cut.y[i], cut.x[i + 1], cut.y[i + 1], x, y);
      const float ot = geo_useg(o.x[j], o.y[j], o.x[j + 1], o.y[j + 1], x, y);
      c.push_back({x, y, i, pt, j, ot, float(i) + pt, 0, false});
    }
  }
  if (c.size() < 2) return OTOREM_OUTLINE;

  // 3. In order along the cut; crossings nearer than 0.1 count once.
  std::stable_sort(c.begin(), c.end(), [](const Crossing& a, const Crossing& b) { return a.ppos < b.ppos; });
  for (size_t k = 1; k < c.size(); ++k)
    if (!c[k - 1].marked && std::fabs(c[k].x - c[k - 1].x) < 0.1f && std::fabs(c[k].y - c[k - 1].y) < 0.1f)
      c[k].marked = true;
  squeeze(c);
  if (c.size() < 2 || c.size() % 2) return OTOREM_OUTLINE;

  // 5. Pairs that only graze the outline on one segment.
  if (c.size() > 3) {
    for (size_t p = 0; p + 1 < c.size() / 2; ++p) {
      const Crossing &a = c[2 * p], &b = c[2 * p + 1], &next = c[2 * p + 2];
      if (a.pseg == b.pseg && std::fabs(a.y - b.y) < 2.5f && std::fabs(b.y - next.y) < 2.5f) mark_pair(c, p);
    }
    squeeze(c);
    if (c.size() < 2) return OTOREM_OUTLINE;
  }

  // 6. Order along the outline, from its rightmost point.
  if (c.size() > 2) {
    int right = 0;
    for (int i = 1; i < no - 1; ++i)
      if (o.x[i] > o.x[right]) right = i;
    for (Crossing& k : c) {
      float pos = float(k.oseg - right);  // outline segment number - point number + 1, both from 1
      if (pos < 0) pos += float(no - 1);
      k.opos = pos + 1 + k.ot;
    }
    int rising = 0;
    for (size_t k = 0; k < c.size(); ++k)
      if (c[k].opos > c[k == 0 ? c.size() - 1 : k - 1].opos) ++rising;
    if (rising > 0) {
      for (size_t p = 0; p < c.size() / 2; ++p)
        if (c[2 * p].opos < c[2 * p + 1].opos) mark_pair(c, p);
      squeeze(c);
      if (c.size() != 2 && c.size() >= 2) {
        const float mid = (B + T) / 2;
        const size_t np = c.size() / 2;
        for (size_t p = np; p-- > 0;) {
          const size_t a = 2 * p, before = a == 0 ? c.size() - 1 : a - 1;
          if (c[a].y < mid && c[a].opos > c[before].opos)
            mark_pair(c, p);
          else
            break;
        }
        for (size_t p = 0; p + 1 < np; ++p) {
          const size_t b = 2 * p + 1;
          if (c[b].y > mid && c[b + 1].opos > c[b].opos)
            mark_pair(c, p);
          else
            break;
        }
      }
      squeeze(c);
      if (c.size() < 2) return OTOREM_OUTLINE;
    }
  }

  // 7. Each piece must run inside the plate between its crossings, within one piece of the cut.
  auto point_at = [&](float pos, float& x, float& y) {
    int s = std::clamp(static_cast<int>(std::floor(pos)), 0, cut.n() - 2);
    geo_xyseg(cut.x[s], cut.y[s], cut.x[s + 1], cut.y[s + 1], pos - float(s), &x, &y);
  };
  for (size_t p = 0; p < c.size() / 2; ++p) {
    const Crossing &a = c[2 * p], &b = c[2 * p + 1];
    bool bad = false;
    for (int i = a.pseg + 1; i <= b.pseg && !bad; ++i) bad = is_sep(cut.x[i], cut.y[i]);
    const float d = std::min(0.1f, (b.ppos - a.ppos) / 2);
    float x1, y1, x2, y2;
    point_at(a.ppos + d, x1, y1);
    point_at(b.ppos - d, x2, y2);
    if (bad || !geo_inpoly2(x1, y1, o.x.data(), o.y.data(), no) ||
        !geo_inpoly2(x2, y2, o.x.data(), o.y.data(), no))
      mark_pair(c, p);
  }
  squeeze(c);
  if (c.size() < 2) return OTOREM_OUTLINE;

  // 8. The new cut path, one piece per pair.
  const size_t np = c.size() / 2;
  std::vector<int> at(c.size());
  for (size_t p = 0; p < np; ++p) {
    const Crossing &a = c[2 * p], &b = c[2 * p + 1];
    at[2 * p] = ncut.n();
    ncut.add(a.x, a.y);
    for (int i = a.pseg + 1; i <= b.pseg; ++i) ncut.add(cut.x[i], cut.y[i]);
    at[2 * p + 1] = ncut.n();
    ncut.add(b.x, b.y);
    ncut.add_sep();
  }

  // 9. The remnant outline: each piece backwards, then the plate outline on
  // to the crossing before it.
  for (size_t p = np; p-- > 0;) {
    for (int i = at[2 * p + 1]; i >= at[2 * p]; --i) rem.add(ncut.x[i], ncut.y[i]);
    const int ja = c[2 * p].oseg, jc = c[p == 0 ? c.size() - 1 : 2 * p - 1].oseg;
    if (ja == jc && p != 0) continue;
    int q = ja + 1;
    for (int guard = 0; guard < no; ++guard, ++q) {
      if (q > no - 2) q = 0;
      rem.add(o.x[q], o.y[q]);
      if (q == jc) break;
    }
  }
  rem.add(rem.x[0], rem.y[0]);
  clean(rem);

  // 10. A remnant outline that crosses itself is no remnant.
  if (rem.n() != 4) {
    const SegIndex ri(rem);
    const int ns = rem.n() - 1;
    for (int i = 0; i < ns; ++i) {
      const float l = std::min(rem.x[i], rem.x[i + 1]), r = std::max(rem.x[i], rem.x[i + 1]);
      const float b = std::min(rem.y[i], rem.y[i + 1]), t = std::max(rem.y[i], rem.y[i + 1]);
      for (int j : ri.near(l, b, r, t)) {
        if (j <= i + 1 || (i == 0 && j == ns - 1)) continue;
        float xs[2], ys[2];
        if (geo_lineline(0, rem.x[i], rem.y[i], rem.x[i + 1], rem.y[i + 1], rem.x[j], rem.y[j], rem.x[j + 1],
                         rem.y[j + 1], xs, ys, nullptr, nullptr) != 0) {
          ncut.clear();
          rem.clear();
          return OTOREM_OUTLINE;
        }
      }
    }
  }
  return OTOREM_OK;
}

bool end(float s, float e, Poly& piece) {
  auto walk = [](Poly& p, float len) {
    // Drops the first len of p's length; false when p is not that long.
    double left = len;
    for (int i = 0; i + 1 < p.n(); ++i) {
      const double d = geo_distan(p.x[i], p.y[i], p.x[i + 1], p.y[i + 1]);
      if (d >= left && d > 0) {
        float x, y;
        geo_xyseg(p.x[i], p.y[i], p.x[i + 1], p.y[i + 1], float(left / d), &x, &y);
        p.x.erase(p.x.begin(), p.x.begin() + i);
        p.y.erase(p.y.begin(), p.y.begin() + i);
        p.x[0] = x;
        p.y[0] = y;
        return true;
      }
      left -= d;
    }
    return false;
  };
  auto extend = [](Poly& p, float d) {
    float ux, uy;
    if (geo_vector(p.x[1], p.y[1], p.x[0], p.y[0], &ux, &uy) <= 0) return;
    p.x[0] += ux * d;
    p.y[0] += uy * d;
  };
  if (piece.n() < 2) return false;
  if (s > 0) extend(piece, s);
  if (s < 0 && !walk(piece, -s)) return false;
  flip(piece);
  if (e > 0) extend(piece, e);
  const bool ok = e >= 0 || walk(piece, -e);
  flip(piece);
  return ok && piece.n() >= 2;
}

void ends(float s, float e, Poly& cut) {
  Poly out;
  for (const auto& [first, last] : pieces_of(cut)) {
    Poly piece = slice(cut, first, last);
    if (!end(s, e, piece)) continue;  // a piece shorter than what it loses is dropped
    append(out, piece);
    out.add_sep();
  }
  clean(out);
  cut = out;
}

}  // namespace rem

extern "C" {

void REM_KNIVES(float* strip, float* ox, float* oy, int* on, float* bottom, float* top, float* cut_x,
                float* cut_y, int* cut_n) {
  rem::Poly cut = rem::Poly::of(cut_x, cut_y, *cut_n);
  rem::knives(*strip, rem::Poly::of(ox, oy, *on), *bottom, *top, cut);
  rem::put(cut, cut_x, cut_y, cut_n, *cut_n);
}

void REM_KNIFE(float* strip, int* direction, float* bottom, float* top, float* ox, float* oy, int* on,
               float* px, float* py, int* pn) {
  rem::Poly piece = rem::Poly::of(px, py, *pn);
  rem::knife(*strip, *direction, *bottom, *top, rem::Poly::of(ox, oy, *on), piece);
  rem::put(piece, px, py, pn, *pn);
}

void REM_REM(float* ox, float* oy, int* on, float* cut_x, float* cut_y, int* cut_n, float* bottom,
             float* top, float* new_x, float* new_y, int* new_n, float* rem_x, float* rem_y, int* rem_n,
             int* error) {
  rem::Poly ncut, outline;
  *error = rem::outline_cut(rem::Poly::of(ox, oy, *on), rem::Poly::of(cut_x, cut_y, *cut_n), *bottom, *top,
                            ncut, outline);
  if (*error == 0 && !(rem::put(ncut, new_x, new_y, new_n) && rem::put(outline, rem_x, rem_y, rem_n)))
    *error = OTOREM_NO_ROOM;
  if (*error != 0) *new_n = *rem_n = 0;
}

void SQUEEZE_REM(int* count, float* x, float* y, float* path_seg, float* path_t, float* out_seg,
                 float* out_t, float* path_pos, float* out_pos) {
  float* arrays[8] = {x, y, path_seg, path_t, out_seg, out_t, path_pos, out_pos};
  int kept = 0;
  for (int i = 0; i < *count; ++i) {
    if (path_pos[i] > 9990) continue;
    for (float* a : arrays) a[kept] = a[i];
    ++kept;
  }
  *count = kept;
}

void REM_ENDS(float* start_dist, float* end_dist, float* cut_x, float* cut_y, int* cut_n) {
  rem::Poly cut = rem::Poly::of(cut_x, cut_y, *cut_n);
  rem::ends(*start_dist, *end_dist, cut);
  rem::put(cut, cut_x, cut_y, cut_n, *cut_n);
}

void REM_END(float* start_dist, float* end_dist, float* px, float* py, int* pn) {
  rem::Poly piece = rem::Poly::of(px, py, *pn);
  if (!rem::end(*start_dist, *end_dist, piece)) piece.clear();
  rem::put(piece, px, py, pn, *pn);
}

}  // extern "C"
