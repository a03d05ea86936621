#include "pagesettings.h"

#include <algorithm>

namespace prn {

namespace {
struct Store {
  FrameSettings frame;
  TitleSettings title;
  int16_t lines[kLineWords + 1] = {};
};
Store& store() {
  static Store s;
  return s;
}
// Combo ids of words 1..26.
constexpr int kComboOfWord[kLineWords + 1] = {0,     12151, 12152, 12153, 12154, 12155, 12156, 12170, 12171,
                                              12172, 12173, 12174, 12175, 12177, 12176, 12178, 12179, 12181,
                                              12180, 12182, 12183, 12184, 12157, 12158, 12159, 12160, 12161};
int16_t item_range(int w) { return w <= 3 ? 6 : 7; }  // 1..7 shown as 0..6, else 0..7
}  // namespace

FrameSettings& frame_settings() { return store().frame; }
TitleSettings& title_settings() { return store().title; }
int16_t* line_settings() { return store().lines; }
void reset_page_settings() {
  store().frame.on = 1;
  store().title = TitleSettings{};
}
int line_combo_of_word(int w) { return w >= 1 && w <= kLineWords ? kComboOfWord[w] : 0; }
int line_word_of_combo(int id) {
  for (int w = 1; w <= kLineWords; ++w)
    if (kComboOfWord[w] == id) return w;
  return 0;
}
int title_symbol_count() { return 3; }
float line_width_mm(int w) {
  static const float steps[9] = {0.18f, 0.25f, 0.35f, 0.5f, 0.7f, 1.0f, 1.4f, 2.0f, 2.0f};
  if (w < 1 || w > kLineWords) return 0.25f;
  int v = std::clamp<int>(store().lines[w], 0, 7);
  return steps[w <= 3 ? v + 1 : v];
}
float margin_shown(float mm, bool inches) { return inches ? mm * 0.039369926f + 0.000001f : mm; }
float margin_read(float shown, bool inches) { return inches ? shown * 25.4f : shown; }

}  // namespace prn

using prn::store;

namespace {
// A stored word keeps within its combo's items.
int16_t clamp_word(int w, int16_t v) {
  int16_t hi = w <= 3 ? 6 : 7;
  return std::clamp<int16_t>(v, 0, hi);
}
void put(int w, int16_t v) { store().lines[w] = clamp_word(w, v); }
}  // namespace

extern "C" {

int get_PrnFrame(float* left, float* right, float* up, float* down) {
  const auto& f = store().frame;
  if (left) *left = f.left;
  if (right) *right = f.right;
  if (up) *up = f.up;
  if (down) *down = f.down;
  return f.on;
}

void set_PrnFrame(int on, float left, float right, float up, float down) {
  store().frame = prn::FrameSettings{on ? 1 : 0, left, right, up, down};
}

void set_PrnLine(const int16_t a[2], const int16_t b[5], const int16_t c[8], const int16_t d[3], const int16_t e[8]) {
  for (int i = 0; i < 2; ++i) put(20 + i, a[i]);
  for (int i = 0; i < 5; ++i) put(7 + i, b[i]);
  for (int i = 0; i < 8; ++i) put(12 + i, c[i]);
  for (int i = 0; i < 3; ++i) put(1 + i, d[i]);
  static const int ew[8] = {4, 5, 6, 22, 23, 24, 25, 26};
  for (int i = 0; i < 8; ++i) put(ew[i], e[i]);
}

void get_PrnLine(int16_t a[2], int16_t b[5], int16_t c[8], int16_t d[3], int16_t e[8]) {
  const int16_t* l = store().lines;
  for (int i = 0; i < 2; ++i) a[i] = l[20 + i];
  for (int i = 0; i < 5; ++i) b[i] = l[7 + i];
  for (int i = 0; i < 8; ++i) c[i] = l[12 + i];
  for (int i = 0; i < 3; ++i) d[i] = l[1 + i];
  static const int ew[8] = {4, 5, 6, 22, 23, 24, 25, 26};
  for (int i = 0; i < 8; ++i) e[i] = l[ew[i]];
}

void set_PrnTitle(int orientation, int location, int symbol) {
  auto& t = store().title;
  t.orientation = orientation ? 1 : 0;
  t.location = std::clamp(location, 0, 3);
  // The stored index is kept within the list, not only the preview.
  t.symbol = std::clamp(symbol, 0, prn::title_symbol_count() - 1);
}

void get_PrnTitle(int16_t* orientation, int* location, int* symbol) {
  const auto& t = store().title;
  if (orientation) *orientation = int16_t(t.orientation);
  if (location) *location = t.location;
  if (symbol) *symbol = t.on ? t.symbol : -1;
}

}  // extern "C"
