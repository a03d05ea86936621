// The feed tables' fields (UserReal 110 to 134 and 140): shown and stored by
// index. Which of them are lengths comes from the index (the radii and the
// distance from the corner), not from the callers' flags, so a value is
// converted exactly once whichever form a page uses to show it.
#include "prefkit.h"
#include "settingsmap.h"

#include <cmath>
#include <string>

namespace {

bool feed_index(int index) { return (index >= 110 && index <= 134) || index == 140; }

SettingDescriptor feed_row(int kind, int index) {
  const pk::MapRow* r = pk::map_row(pk::kReal, index);
  SettingDescriptor d{0, uint16_t(kind == 3 ? 3 : 0), uint16_t(pk_feed_is_length(index) ? 1 : 0), uint32_t(index),
                      r ? r->lo : -pk::kOpen, r ? r->hi : pk::kOpen};
  return d;
}

}  // namespace

extern "C" {

int pk_feed_is_length(int index) { return (index >= 110 && index <= 115) || index == 134; }

int pk_feed_takes_ref(int index) { return (index >= 116 && index <= 121) || (index >= 128 && index <= 134); }

int shodef_feed(int kind, int index, int /*flag*/, wchar16* text) {
  if (text) text[0] = 0;
  if (!text || !feed_index(index)) return 0;
  const SettingDescriptor d = feed_row(kind == 3 && pk_feed_takes_ref(index) ? 3 : 0, index);
  return shodef(&d, text);
}

int moddef_feed(int kind, int index, int flag, const wchar16* text) {
  if (!feed_index(index)) return -1;
  const SettingDescriptor d = feed_row(kind == 3 && pk_feed_takes_ref(index) ? 3 : 0, index);
  const int attr = d.kind == 3 ? 1 : 0;
  float result = 0;
  const int r = moddef(&d, 0, &attr, text, &result);
  if (flag == 1 && r >= 0) set_user_changed(1);
  return r;
}

}  // extern "C"
