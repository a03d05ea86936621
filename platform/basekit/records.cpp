// Text records of named attributes and part contours.
#include <algorithm>
#include <cmath>
#include <string>

#include "records.h"

namespace {
const int kMaxCount = VX_MAX_FILE_COUNT;

bool read_line(BkFile* f, std::u16string& s) { return bk::get_line(f, s); }
}  // namespace

int VexoAttribute::Write(BkFile* file) const {
  int ok = FileWriteFormat(file, "%d\t%d\r\n", category_, format_);
  ok &= FileWriteFormat(file, frms, bk::line8(name_).c_str());
  ok &= FileWriteFormat(file, frms, bk::line8(value_).c_str());
  return ok;
}

int VexoAttribute::Read(BkFile* file) {
  std::u16string line, name, value;
  int category = 0, format = 0;
  if (!read_line(file, line) || bk_sscanf(line.c_str(), "%d %d", &category, &format) != 2) return 0;
  if (!read_line(file, name) || !read_line(file, value)) return 0;
  name_ = std::move(name);
  value_ = std::move(value);
  category_ = category;
  format_ = format;
  return 1;
}

int PartInternal::getXY(int i, float* x, float* y) const {
  if (i < 0 || size_t(i) >= pts_.size()) return 0;
  if (x) *x = pts_[size_t(i)].x;
  if (y) *y = pts_[size_t(i)].y;
  return 1;
}

void PartInternal::getXY(float* x, float* y) const {
  for (size_t i = 0; i < pts_.size(); ++i) {
    if (x) x[i] = pts_[i].x;
    if (y) y[i] = pts_[i].y;
  }
}

RealPoint PartInternal::getInternalPoint() const {
  if (inner_valid_) return inner_;
  // The plain corner points of the contour (arc groups by their ends).
  std::vector<RealPoint> poly;
  for (size_t i = 0; i < pts_.size(); ++i) {
    float x = pts_[i].x;
    if (vx_is_arc_marker(x)) {
      i += 2; // (radius, direction), centre; the end point follows
      continue;
    }
    if (vx_is_bevel_marker(x)) continue;
    poly.push_back(pts_[i]);
  }
  inner_ = pts_.empty() ? RealPoint{0, 0} : pts_[0];
  inner_valid_ = true;
  if (poly.size() < 3) return inner_;
  // A horizontal line through the middle of the widest gap between vertex
  // heights crosses the contour; the middle of its widest inside interval
  // lies inside.
  std::vector<double> ys;
  for (auto& p : poly) ys.push_back(p.y);
  std::sort(ys.begin(), ys.end());
  double best_gap = -1, yline = ys[0];
  for (size_t i = 1; i < ys.size(); ++i)
    if (ys[i] - ys[i - 1] > best_gap) {
      best_gap = ys[i] - ys[i - 1];
      yline = (ys[i] + ys[i - 1]) / 2;
    }
  if (best_gap <= 0) return inner_;
  std::vector<double> xs;
  for (size_t i = 0; i < poly.size(); ++i) {
    const RealPoint& a = poly[i];
    const RealPoint& b = poly[(i + 1) % poly.size()];
    if ((a.y > yline) != (b.y > yline)) xs.push_back(a.x + (yline - a.y) * (b.x - a.x) / (double(b.y) - a.y));
  }
  std::sort(xs.begin(), xs.end());
  double best = -1;
  for (size_t i = 0; i + 1 < xs.size(); i += 2)
    if (xs[i + 1] - xs[i] > best) {
      best = xs[i + 1] - xs[i];
      inner_ = RealPoint{float((xs[i] + xs[i + 1]) / 2), float(yline)};
    }
  return inner_;
}

int PartInternal::Write(BkFile* file) const {
  int ok = FileWriteFormat(file, frmd, int(pts_.size()));
  for (const RealPoint& p : pts_) ok &= FileWriteFormat(file, frmf2, double(p.x), double(p.y));
  return ok;
}

int PartInternal::Read(BkFile* file) {
  std::u16string line;
  int n = -1;
  if (!read_line(file, line) || bk_sscanf(line.c_str(), "%d", &n) != 1 || n < 0 || n > kMaxCount) return 0;
  std::vector<RealPoint> pts;
  pts.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    float x, y;
    if (!read_line(file, line) || bk_sscanf(line.c_str(), "%f %f", &x, &y) != 2) return 0;
    if (!std::isfinite(x) || !std::isfinite(y)) return 0;  // NaN or beyond the float range
    pts.push_back({x, y});
  }
  pts_ = std::move(pts);
  inner_valid_ = false;
  return 1;
}

bool PartInternal::operator==(const PartInternal& o) const {
  if (pts_.size() != o.pts_.size()) return false;
  for (size_t i = 0; i < pts_.size(); ++i)
    if (pts_[i].x != o.pts_[i].x || pts_[i].y != o.pts_[i].y) return false;
  return true;
}
