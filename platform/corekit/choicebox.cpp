// The choice box with a name between its texts (yes / no / cancel).
#include "corekit.h"

extern "C" int GetUsefullDlg(long m1, long m2, long m3, long m4, const wchar16* name) {
  auto text = [](long n) { return std::u16string(GetVexoMessage(n)); };
  // The name stands between the second text and the first ("The order"
  // NAME "already exists."), as the batch run's question joins the same two.
  std::u16string t = text(m2);
  if (name && *name) t += (t.empty() ? u"" : u" ") + std::u16string(name);
  const std::u16string after = text(m1);
  if (!after.empty()) t += u" " + after;
  const std::u16string second = text(m3);
  const std::u16string third = text(m4);
  if (!second.empty() || !third.empty()) t += u"\n" + second + (second.empty() || third.empty() ? u"" : u" ") + third;
  const int r = bk::ui_host().question(t, 3, 1);
  return r == 1 ? 0 : r == 0 ? 10 : 2;
}
