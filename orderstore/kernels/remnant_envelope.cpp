// The right-hand envelope of everything on the plate, by horizontal rays.
//
// Items that lie wholly left of what is to their right over their whole
// height are hidden first (a sweep over the items sorted by x, with the
// heights already covered kept as merged intervals); the rays then meet only
// the visible items of their height band.
#include <algorithm>
#include <cmath>
#include <map>

#include "basekit.h"
#include "planekit.h"
#include "remnant.h"
#include "remnant_internal.h"
#include "shapestore.h"

namespace rem {
namespace {

constexpr float kHideTol = 0.01f;
// An item is hidden when what lies to its right covers both its ends and
// leaves open between them only gaps narrower than this: narrower than twice
// the least offset (2.5), so that the offset closes such a gap in the free
// region before the remnant could reach into it.
constexpr float kMinGap = 2.0f;

bool is_marker(float v) { return std::fabs(v) >= 1e24f; }

struct Item {
  int no = 0, kind = 0;
  float top = 0, bot = 0, left = 0, right = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;     // line, or the ends of an arc or polyline
  float r = 0, dir = 0, cx = 0, cy = 0;     // arc
  std::vector<float> px, py;                // polyline points
};

// Reads item no (from 1) of the current geometry; false for kinds and items
// that take no part.
bool read_item(int no, Item& it) {
  it.no = no;
  it.kind = INQ_INTGM(&no);
  if (INQ_KODGM(&no) < 1) return false;
  if (it.kind == 2) {
    RETLN(&no, &it.x1, &it.y1, &it.x2, &it.y2);
    it.left = std::min(it.x1, it.x2);
    it.right = std::max(it.x1, it.x2);
    it.bot = std::min(it.y1, it.y2);
    it.top = std::max(it.y1, it.y2);
    return true;
  }
  if (it.kind == 3) {
    int d = 0;
    RETAR(&no, &it.r, &d, &it.cx, &it.cy, &it.x1, &it.y1, &it.x2, &it.y2);
    it.dir = float(d);
    BOXARC(&it.cx, &it.cy, &it.r, &it.dir, &it.x1, &it.y1, &it.x2, &it.y2, &it.left, &it.bot,
           &it.right, &it.top);
    return it.r > 0;
  }
  if (it.kind == 4) {
    int m = 0;
    RETLENST(&no, &m);
    if (m < 1) return false;
    it.px.resize(m);
    it.py.resize(m);
    RETST(&no, it.px.data(), it.py.data(), &m);
    it.px.resize(m);
    it.py.resize(m);
    STRING_SL(&no, &it.x1, &it.y1, &it.x2, &it.y2, &it.left, &it.bot, &it.right, &it.top);
    return m > 0 && it.left <= it.right;
  }
  return false;
}

// Largest x above rx where the ray at height y from sl to sr meets the item.
float hit(const Item& it, float y, float sl, float sr, float rx) {
  if (y < it.bot || y > it.top) return rx;
  auto take = [&](float x) {
    if (x >= sl && x <= sr && x > rx) rx = x;
  };
  if (it.kind == 2) {
    if (it.y1 == it.y2) {
      take(std::max(it.x1, it.x2));
    } else {
      const double t = (double(y) - it.y1) / (double(it.y2) - it.y1);
      take(float(it.x1 + t * (double(it.x2) - it.x1)));
    }
  } else if (it.kind == 3) {
    float xs[2], ys[2];
    const int c = geo_linearc(0, sl, y, sr, y, it.r, it.dir > 0 ? 1 : (it.dir < 0 ? -1 : 0), it.cx,
                              it.cy, it.x1, it.y1, it.x2, it.y2, xs, ys, nullptr, nullptr);
    for (int k = 0; k < c && k < 2; ++k) take(xs[k]);
  } else if (it.kind == 4) {
    float *xs = nullptr, *ys = nullptr;
    const int c = geo_xlnst(0, sl, y, sr, y, it.px.data(), it.py.data(), int(it.px.size()), &xs,
                            &ys, nullptr, nullptr);
    for (int k = 0; k < c; ++k) take(xs[k]);
    utl_free(xs);
    utl_free(ys);
  }
  return rx;
}

struct Event {
  float y, x;
  int kind;
};

void add_events(const Item& it, std::vector<Event>& ev) {
  ev.push_back({it.y1, it.x1, 1});
  ev.push_back({it.y2, it.x2, 1});
  if (it.kind == 2) return;
  const bool flat = !(it.top > it.bot);
  if (it.bot != it.y1 && it.bot != it.y2) ev.push_back({flat ? it.bot - 0.1f : it.bot + 0.1f, 0, -1});
  if (it.top != it.y1 && it.top != it.y2) ev.push_back({flat ? it.top + 0.1f : it.top - 0.1f, 0, -1});
  if (it.kind != 4) return;
  // Corners of a polyline that point to the right: a ray exactly there, so
  // that the envelope does not cut them off between two rays.
  std::vector<int> v;
  for (size_t i = 0; i < it.px.size(); ++i) {
    if (is_marker(it.px[i])) {
      if (it.px[i] < 3e26f) i += 2;  // an arc's marker, (radius, direction) and centre
      continue;
    }
    v.push_back(int(i));
  }
  for (size_t k = 1; k + 1 < v.size(); ++k) {
    const float x = it.px[v[k]];
    if (x >= it.px[v[k - 1]] && x >= it.px[v[k + 1]]) ev.push_back({it.py[v[k]], x, 1});
  }
}

// Merged height intervals covered from the right.
class Cover {
 public:
  void add(float b, float t) {
    b -= kHideTol;
    t += kHideTol;
    auto it = iv_.upper_bound(b);
    if (it != iv_.begin()) {
      auto p = std::prev(it);
      if (p->second >= b) {
        b = p->first;
        t = std::max(t, p->second);
        it = iv_.erase(p);
      }
    }
    while (it != iv_.end() && it->first <= t) {
      t = std::max(t, it->second);
      it = iv_.erase(it);
    }
    iv_[b] = t;
  }
  // The intervals cover both ends of [b, t] and leave open only gaps shorter than kMinGap.
  bool hides(float b, float t) const {
    auto it = iv_.upper_bound(b);
    if (it == iv_.begin()) return false;
    --it;
    if (it->second < b) return false;  // the lower end is open
    float c = it->second;
    for (++it; c < t && it != iv_.end() && it->first <= t; ++it) {
      if (it->first - c >= kMinGap) return false;
      c = it->second;
    }
    return c >= t;
  }

 private:
  std::map<float, float> iv_;
};

}  // namespace

void envelope(float sl, float sr, float sb, float st, Poly& out) {
  out.clear();
  if (!(sl < sr && sb < st) || !std::isfinite(sr - sl) || !std::isfinite(st - sb)) return;
  std::vector<Item> items;
  const int count = NPGEO();
  for (int i = 1; i <= count; ++i) {
    Item it;
    if (read_item(i, it) && std::isfinite(it.left) && std::isfinite(it.right) && std::isfinite(it.bot) &&
        std::isfinite(it.top))
      items.push_back(std::move(it));
  }
  // Hide what lies wholly left of items that cover its height.
  const int m = int(items.size());
  std::vector<int> by_right(m), by_left(m);
  for (int i = 0; i < m; ++i) by_right[i] = by_left[i] = i;
  std::sort(by_right.begin(), by_right.end(),
            [&](int a, int b) { return items[a].right > items[b].right; });
  std::sort(by_left.begin(), by_left.end(), [&](int a, int b) { return items[a].left > items[b].left; });
  std::vector<char> hidden(m, 0);
  Cover cover;
  size_t k = 0;
  for (int j : by_right) {
    while (k < by_left.size() && items[by_left[k]].left > items[j].right) {
      cover.add(items[by_left[k]].bot, items[by_left[k]].top);
      ++k;
    }
    hidden[j] = cover.hides(items[j].bot, items[j].top);
  }
  std::vector<const Item*> vis;
  for (int i = 0; i < m; ++i)
    if (!hidden[i]) vis.push_back(&items[i]);

  // Events: heights that a ray must meet exactly.
  std::vector<Event> ev;
  for (const Item* it : vis) add_events(*it, ev);
  ev.erase(std::remove_if(ev.begin(), ev.end(), [&](const Event& e) { return !(e.y > sb && e.y <= st); }),
           ev.end());
  std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) { return a.y > b.y; });
  ev.push_back({sb, 0, -1});
  const int nev = int(ev.size());
  float spacing = nev < kCapacity ? (st - sb) / float(kCapacity - nev) + 0.5f : 2.5f;
  // At most a million rays between the events, however tall the box.
  spacing = std::max({spacing, 2.5f, (st - sb) / 1e6f});

  // Visible items by height band.
  const float h = std::max(st - sb, 1.0f);
  const float band = std::max(spacing, h / 65536.0f);
  const int nb = int(h / band) + 1;
  auto band_of = [&](float y) { return std::clamp(int(std::floor((y - sb) / band)), 0, nb - 1); };
  std::vector<std::vector<const Item*>> bands(nb);
  for (const Item* it : vis)
    for (int b = band_of(it->bot - 1e-3f); b <= band_of(it->top + 1e-3f); ++b) bands[b].push_back(it);

  double y = st;
  for (int e = 0; e < nev;) {
    int flag = 0;
    float ex = 0;
    if (y <= double(ev[e].y)) {
      y = ev[e].y;
      flag = ev[e].kind == 1;
      ex = ev[e].x;
      ++e;
    }
    const float ray = float(y);
    float rx = flag ? std::clamp(ex, sl, sr) : sl;
    for (const Item* it : bands[band_of(ray)]) rx = hit(*it, ray, sl, sr, rx);
    out.add(rx, ray);
    y -= spacing;
  }
  clean(out);
}

}  // namespace rem

extern "C" void PARREM(float* scan_left, float* scan_right, float* scan_bottom, float* scan_top,
                       float* x, float* y, int* n) {
  rem::Poly env;
  rem::envelope(*scan_left, *scan_right, *scan_bottom, *scan_top, env);
  rem::put(env, x, y, n, *n);
}

extern "C" void RAYREM(float* y, int* flag, float* end_x, int* count, int* items, float* scan_left,
                       float* scan_right, float* result_x) {
  float rx = *flag == 1 ? *end_x : *scan_left;
  for (int k = 0; k < *count; ++k) {
    rem::Item it;
    if (rem::read_item(items[k], it)) rx = rem::hit(it, *y, *scan_left, *scan_right, rx);
  }
  *result_x = rx;
}
