// Polyline helpers of the remnant kernel.
#include <algorithm>
#include <cmath>

#include "planekit.h"
#include "remnant_internal.h"

namespace rem {

bool put(const Poly& p, float* x, float* y, int* n, int room) {
  if (p.n() > room || !x || !y) {
    if (n) *n = 0;
    return false;
  }
  std::copy(p.x.begin(), p.x.end(), x);
  std::copy(p.y.begin(), p.y.end(), y);
  if (n) *n = p.n();
  return true;
}

void flip(Poly& p) {
  std::reverse(p.x.begin(), p.x.end());
  std::reverse(p.y.begin(), p.y.end());
}

void doubled(Poly& p) {
  int m = p.n();
  if (m > 0) DOUBLED(p.x.data(), p.y.data(), &m);
  p.resize(m);
}

void strait(Poly& p) {
  int m = p.n();
  if (m > 0) STRAIT(p.x.data(), p.y.data(), &m);
  p.resize(m);
}

namespace {

bool offset(bool grow, float d, const Poly& in, Poly& out) {
  out.clear();
  if (in.n() < 3) return false;
  const int room = 12 * in.n() + 10;
  out.resize(room);
  int on = room, err = 0, n = in.n();
  if (grow)
    TRYOFF(&d, in.x.data(), in.y.data(), &n, out.x.data(), out.y.data(), &on, &err);
  else
    TRYIFF(&d, in.x.data(), in.y.data(), &n, out.x.data(), out.y.data(), &on, &err);
  if (err != 0 || on < 3) {
    out.clear();
    return false;
  }
  out.resize(on);
  return true;
}

}  // namespace

bool offset_out(float d, const Poly& in, Poly& out) { return offset(true, d, in, out); }
bool offset_in(float d, const Poly& in, Poly& out) { return offset(false, d, in, out); }

SegIndex::SegIndex(const Poly& p) {
  const int m = p.n();
  float l = 1e30f, b = 1e30f, r = -1e30f, t = -1e30f;
  for (int i = 0; i < m; ++i) {
    if (is_sep(p.x[i], p.y[i])) continue;
    l = std::min(l, p.x[i]);
    r = std::max(r, p.x[i]);
    b = std::min(b, p.y[i]);
    t = std::max(t, p.y[i]);
  }
  if (m < 2 || l > r) return;
  const int side = std::max(1, std::min(1024, static_cast<int>(std::sqrt(double(m)))));
  x0_ = l;
  y0_ = b;
  nx_ = side;
  ny_ = side;
  cw_ = std::max((r - l) / side, 1e-3f);
  ch_ = std::max((t - b) / side, 1e-3f);
  cells_.assign(size_t(nx_) * ny_, {});
  seen_.assign(m, 0);
  for (int i = 0; i + 1 < m; ++i) {
    if (is_sep(p.x[i], p.y[i]) || is_sep(p.x[i + 1], p.y[i + 1])) continue;
    const int cx0 = cell_x(std::min(p.x[i], p.x[i + 1])), cx1 = cell_x(std::max(p.x[i], p.x[i + 1]));
    const int cy0 = cell_y(std::min(p.y[i], p.y[i + 1])), cy1 = cell_y(std::max(p.y[i], p.y[i + 1]));
    for (int a = cx0; a <= cx1; ++a)
      for (int c = cy0; c <= cy1; ++c) cells_[size_t(c) * nx_ + a].push_back(i);
  }
}

int SegIndex::cell_x(float v) const {
  return std::clamp(static_cast<int>(std::floor((v - x0_) / cw_)), 0, nx_ - 1);
}
int SegIndex::cell_y(float v) const {
  return std::clamp(static_cast<int>(std::floor((v - y0_) / ch_)), 0, ny_ - 1);
}

const std::vector<int>& SegIndex::near(float l, float b, float r, float t) const {
  out_.clear();
  if (nx_ == 0) return out_;
  const float m = 1e-3f;
  if (r + m < x0_ || l - m > x0_ + cw_ * nx_ || t + m < y0_ || b - m > y0_ + ch_ * ny_) return out_;
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
  for (int a = cell_x(l - m); a <= cell_x(r + m); ++a)
    for (int c = cell_y(b - m); c <= cell_y(t + m); ++c)
      for (int i : cells_[size_t(c) * nx_ + a])
        if (seen_[i] != stamp_) {
          seen_[i] = stamp_;
          out_.push_back(i);
        }
  std::sort(out_.begin(), out_.end());
  return out_;
}

}  // namespace rem
