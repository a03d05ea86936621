// The choice box with a name between its texts (yes / no / cancel).
#include "corekit.h"

extern "C" int GetUsefullDlg(long m1, long m2, long m3, long m4, const wchar16* name) {
  auto text = [](long n) { return std::u16string(GetVexoMessage(n)); };
  std::u16string t = text(m1);
  if (name && *name) t += u" " + std::u16string(name);
  const std::u16string after = text(m2);
  if (!after.empty()) t += u" " + after;
  const std::u16string second = text(m3);
  const std::u16string third = text(m4);
  if (!second.empty() || !third.empty()) t += u"\n" + second + (second.empty() || third.empty() ? u"" : u" ") + third;
  const int r = bk::ui_host().question(t, 3, 1);
  return r == 1 ? 0 : r == 0 ? 10 : 2;
}
