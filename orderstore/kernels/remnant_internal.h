// Working forms of the remnant kernel: polylines as growing vectors, and the
// steps of the kernel on them. The upper-case entries of remnant.h wrap these.
#pragma once
#include <vector>

namespace rem {

// Polylines of the kernel grow as needed; the caller's arrays hold kRoom points.
constexpr int kCapacity = 7884;
constexpr int kRoom = kCapacity + 50;
constexpr float kSep = -999.0f;

inline bool is_sep(float x, float y) { return x < -998 && y < -998; }

struct Poly {
  std::vector<float> x, y;
  int n() const { return static_cast<int>(x.size()); }
  bool empty() const { return x.empty(); }
  void add(float px, float py) {
    x.push_back(px);
    y.push_back(py);
  }
  void add_sep() { add(kSep, kSep); }
  void clear() {
    x.clear();
    y.clear();
  }
  void resize(int m) {
    x.resize(m);
    y.resize(m);
  }
  static Poly of(const float* px, const float* py, int m) {
    Poly p;
    if (px && py && m > 0) {
      p.x.assign(px, px + m);
      p.y.assign(py, py + m);
    }
    return p;
  }
};

// Copies p into the caller's arrays when it fits room points; answers
// whether it did (the count is 0 otherwise).
bool put(const Poly& p, float* x, float* y, int* n, int room = kRoom);
void flip(Poly& p);
void doubled(Poly& p);
void strait(Poly& p);
inline void clean(Poly& p) {
  doubled(p);
  strait(p);
}
// Closed offsets of planekit: grow (out) or shrink (in) the region; false on failure.
bool offset_out(float d, const Poly& in, Poly& out);
bool offset_in(float d, const Poly& in, Poly& out);

// Candidate segments of a polyline near a box, through a uniform grid over
// the segments' boxes. Segment i runs from point i to point i + 1; segments
// touching a separator are left out.
class SegIndex {
 public:
  explicit SegIndex(const Poly& p);
  // Segment numbers whose box may overlap the box, in ascending order.
  const std::vector<int>& near(float l, float b, float r, float t) const;

 private:
  int cell_x(float v) const;
  int cell_y(float v) const;
  float x0_ = 0, y0_ = 0, cw_ = 1, ch_ = 1;
  int nx_ = 0, ny_ = 0;
  std::vector<std::vector<int>> cells_;
  mutable std::vector<int> out_;
  mutable std::vector<unsigned> seen_;
  mutable unsigned stamp_ = 0;
};

// The scan box and, by steps, the grid: columns counted from the right x,
// rows from the top y.
struct ScanBox {
  float left = 0, bottom = 0, right = 0, top = 0;
  int columns = 0, rows = 0;
  float column_width = 0, row_height = 0;
};
// method is the internal number (0 around parts, 1 straight, 2 by steps);
// offset and steps already raised to their least values.
ScanBox scan_box(int method, float offset, float hstep, float vstep, float left, float bottom,
                 float right, float top);

// The right-hand envelope of the current geometry over the scan box, from its
// top down to its bottom.
void envelope(float sl, float sr, float sb, float st, Poly& out);
// Narrow strips cut off a closed polygon; false when an offset fails.
bool strip_removal(const Poly& p, float m, Poly& out);
// Boundary by method 1 (straight) or 2 (by steps) of the open boundary b.
void steps(int method, const ScanBox& box, const Poly& b, Poly& out);
bool in_box(const float* x, const float* y, int n, float l, float b, float r, float t);
// Cut path and remnant outline on the plate rectangle; false when the
// boundary's crossings with the plate edges do not pair into pieces.
bool rect_cut(const Poly& b, float s, float e, float L, float B, float R, float T, Poly& cut,
              Poly& outline);
// The steps on a plate given by its outline.
void knives(float m, const Poly& outline, float B, float T, Poly& cut);
void knife(float m, int dir, float B, float T, const Poly& outline, Poly& piece);
int outline_cut(const Poly& outline, const Poly& cut, float B, float T, Poly& ncut, Poly& rem);
void ends(float s, float e, Poly& cut);
bool end(float s, float e, Poly& piece);

}  // namespace rem

namespace rem {
// The rectangle stage and the whole kernel; they answer the error code.
int rect_stage(int user_method, float& offset, float strip, float& hstep, float& vstep, float s, float e,
               float L, float B, float R, float T, Poly& cut, Poly& outline);
int kernel(int method, float& offset, float strip, float& hstep, float& vstep, float s, float e, float& L,
           float& B, float& R, float& T, Poly& cut, Poly& outline, float& cgx, float& cgy, float& size);
}  // namespace rem
