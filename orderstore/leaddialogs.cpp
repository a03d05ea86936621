// Field layouts, checks and texts that the lead parameter dialogs use.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "basekit.h"
#include "leads.h"

namespace {

// The fields a kind shows, in parameter order (see get_lead_values).
enum Field { F_LENGTH = 0, F_LENGTH2 = 1, F_RADIUS = 2, F_GAP = 3, F_ANGLE = 4 };

std::vector<Field> kind_fields(int kind, int side) {
  const bool out = side != 0;
  switch (kind) {
    case 1: return {};
    case 2: return {F_LENGTH};
    case 3: return {F_ANGLE, F_LENGTH};
    case 4: return {F_RADIUS, F_LENGTH};
    case 6:
    case 9:
      if (out) return {};
      return {F_LENGTH2, F_GAP};
    case 10:
    case 13: return {F_LENGTH, F_LENGTH2};
    case 11:
    case 14: return {F_ANGLE, F_LENGTH, F_LENGTH2};
    case 12:
    case 15: return {F_RADIUS, F_LENGTH, F_LENGTH2};
    case 16: return {F_ANGLE, F_LENGTH2};
    case 17:
      if (out) return {};
      return {F_LENGTH, F_LENGTH2, F_GAP};
    default: return {F_LENGTH2};
  }
}

// A lead-out keeps its gap after the parameters (not kind 17).
bool has_gap_after(int kind, int side) { return side != 0 && kind != 17; }

}  // namespace

extern "C" {

int cut_cutext(int side, int kind, int* labels, int* digits) {
  int n = 0;
  auto add = [&](int digit, int label) {
    if (labels) labels[n] = label;
    if (digits) digits[n] = digit;
    ++n;
  };
  if (kind >= 64) {
    add(4, 9583);
    add(4, 9584);
    if (side != 0) add(2, 9585);
    return n;
  }
  int code = n_inq_kutkod(kind);
  char text[16];
  std::snprintf(text, sizeof text, "%d", code);
  if (code > 0)
    for (const char* p = text; *p; ++p) add(*p - '0', 11062 + (*p - '0'));
  if (side != 0) add(5, 11068);
  return n;
}

int a_tinout(int kind, int side, const float* values) {
  if (!values) return 0;
  int digits[8];
  int n = cut_cutext(side, kind, nullptr, digits);
  if (kind >= 64) return 0;
  for (int k = 0; k < n; ++k) {
    float v = values[k];
    if (v >= 10000.0f) return 0;
    switch (digits[k]) {
      case 2:
        if (!(v > 0)) return 2;
        break;
      case 3:
        if (v < 0) return 1;
        break;
      case 4:
        if (kind == 16) {
          if (std::fabs(v) > 170) return 3;
        } else if (!(v > 10 && v <= 170)) {
          return 3;
        }
        break;
      case 5:
        if (v < 0) return 4;
        break;
      default:
        break;
    }
  }
  if (side != 0 && (kind == 5 || kind == 8 || kind == 16)) {
    int np = cut_cutext(0, kind, nullptr, digits);
    float gap = values[np];
    for (int k = 0; k < np; ++k)
      if ((digits[k] == 1 || digits[k] == 3) && values[k] > 0.01f && gap > 0.01f) return 5;
  }
  return 0;
}

void save_lead_values(int, int side, int kind, float* out, float length, float length2, float radius, float gap,
                      float angle) {
  if (!out) return;
  for (int k = 0; k < 4; ++k) out[k] = 0;
  const float field[5] = {length, length2, radius, gap, angle};
  std::vector<Field> f = kind_fields(kind, side);
  size_t k = 0;
  for (; k < f.size() && k < 4; ++k) out[k] = field[f[k]];
  if (has_gap_after(kind, side) && k < 4) out[k] = gap;
}

}  // extern "C"
