// Alignment of text lines for plain-text listings.
#include "basekit.h"

#include <algorithm>

std::u16string n_talign(int width, std::u16string_view text) {
  if (width <= 0) return std::u16string();
  const size_t w = size_t(width);
  std::u16string s(text.substr(0, std::min(text.size(), w)));
  return std::u16string((w - s.size()) / 2, u' ') + s;
}
