// Text conversions every dialog needs: the core keeps UTF-16 strings, Qt its
// QString, and a dialog's labels come from the message file with an English
// fallback when the file has no text for the number.
#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "basekit.h"

namespace vxw {

inline QString q(std::u16string_view s) { return QString::fromStdU16String(std::u16string(s)); }
inline std::u16string w(const QString& s) { return s.toStdU16String(); }

inline QString text_of(long n, const char* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? QString::fromStdU16String(t) : QString::fromUtf8(fallback);
}

}  // namespace vxw
