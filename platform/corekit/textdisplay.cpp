// Text files shown and printed through what the screen and the print library
// register, and the are-you-sure questions.
#include <string>

#include "corekit_internal.h"

namespace {

// Registered once when the libraries load: kept across tests' resets.
KrnTextViewer g_viewer = nullptr;
KrnPrintFile g_print_file = nullptr;
KrnPreviewPainter g_painter = nullptr;

std::u16string& ascii_file() {
  static std::u16string f;
  return f;
}

std::u16string& last_text() {
  static std::u16string t;
  return t;
}

void say_cannot_open(const std::u16string& path) {
  std::u16string t = GetVexoMessage(9643);
  if (t.empty()) t = u"The file cannot be opened:";
  bk::ui_host().message(1, t + u" " + path);
}

}  // namespace

const std::u16string& krn::last_ascii_text() { return last_text(); }

extern "C" {

void krn_set_text_viewer(KrnTextViewer viewer) { g_viewer = viewer; }

void krn_set_ascii_file(const wchar16* path) { ascii_file() = path ? path : u""; }

int DispASCII(long title) {
  const std::u16string path = ascii_file();
  BkFile* f = path.empty() ? nullptr : FileOpenText(path.c_str(), 0);
  if (!f) {
    say_cannot_open(path);
    return 0;
  }
  std::u16string text, line;
  while (bk::get_line(f, line)) {
    text += line;
    text += u'\n';
  }
  FileClose(f);
  last_text() = text;
  if (g_viewer) g_viewer(title, text.c_str());
  return 1;
}

void krn_set_print_file(KrnPrintFile printer) { g_print_file = printer; }

int G_PRFILE(const wchar16* path, int length) {
  std::u16string p = path ? path : u"";
  if (length > 0 && size_t(length) < p.size()) p.resize(size_t(length));
  if (!g_print_file) {
    std::u16string t = GetVexoMessage(9644);
    if (t.empty()) t = u"No printer is available: the file was not printed.";
    bk::ui_host().message(1, t);
    return 0;
  }
  if (!file_exists(p.c_str(), -1)) {
    say_cannot_open(p);
    return 0;
  }
  return g_print_file(p.c_str()) ? 1 : 0;
}

void krn_set_preview_painter(KrnPreviewPainter painter) { g_painter = painter; }

int krn_preview_polyline(void* dc, const float* xy, int n, int closed) {
  if (!g_painter || !dc || !xy || n < 2) return 0;
  g_painter(dc, xy, n, closed);
  return 1;
}

int get_drawing_speed(int* speed, int* flag) {
  static int last = 5;
  int v = last;
  if (!krn_get_int(10609, &v)) return 0;
  last = v < 0 ? 0 : v > 10 ? 10 : v;
  if (speed) *speed = last;
  if (flag) *flag = 0;
  return 1;
}

int AreYouSureDlg(const wchar16* text) { return krn_cd_question(text, 4, 1) == 1 ? 1 : 0; }
int AreYouSureNoDlg(const wchar16* text) { return krn_cd_question(text, 4, 0) == 1 ? 1 : 0; }

}  // extern "C"
