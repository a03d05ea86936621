// Input dispatch of the drawing view: world coordinates to the status bar,
// buttons, wheel and keys to the current module's handlers.
#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>

#include "corekit.h"
#include "lessonkit.h"
#include "prefkit.h"
#include "shell.h"
#include "vexomenu.h"
#include "viewkit.h"

namespace {

float g_last_x = 0, g_last_y = 0;
int g_last_sx = 0, g_last_sy = 0;
int g_language = -1;
int g_start_timer = 0;

// Letters of the keyboard layouts: index i stands for "A" + i.
const char16_t kRussian[26] = {0x0424, 0x0418, 0x0421, 0x0412, 0x0423, 0x0410, 0x041F, 0x0420, 0x0428,
                               0x041E, 0x041B, 0x0414, 0x042C, 0x0422, 0x0429, 0x0417, 0x0419, 0x041A,
                               0x042B, 0x0415, 0x0413, 0x041C, 0x0426, 0x0427, 0x041D, 0x042F};
const char16_t kHebrew[26] = {0x05E9, 0x05E0, 0x05D1, 0x05D2, 0x05E7, 0x05DB, 0x05E2, 0x05D9, 0x05DF,
                              0x05D7, 0x05DC, 0x05DA, 0x05E6, 0x05DE, 0x05DD, 0x05E4, 0x002F, 0x05E8,
                              0x05D3, 0x05D0, 0x05D5, 0x05D4, 0x0027, 0x05E1, 0x05D8, 0x05D6};
const char16_t kChinese1[26] = {0x55C4, 0x7238, 0x64E6, 0x5927, 0x4FC4, 0x53D1, 0x560E, 0x54C8, 0x8BF6,
                                0x53CA, 0x5361, 0x62C9, 0x9A6C, 0x7EB3, 0x54E6, 0x5E15, 0x53BB, 0x5982,
                                0x8428, 0x8E0F, 0x9685, 0x7387, 0x74E6, 0x5F90, 0x5440, 0x7838};
const char16_t kChinese2[26] = {0x963F, 0x628A, 0x64E6, 0x5927, 0x989D, 0x6CD5, 0x560E, 0x54C8, 0x8BF6,
                                0x7B04, 0x5361, 0x62C9, 0x9A6C, 0x7EB3, 0x54E6, 0x5E15, 0x53BB, 0x5982,
                                0x8428, 0x4ED6, 0x4E0E, 0x5415, 0x74E6, 0x5F90, 0x5440, 0x7838};

int keyboard_language() {
  if (g_language >= 0) return g_language;
  switch (QGuiApplication::inputMethod()->locale().language()) {
    case QLocale::Russian:
      return 25;
    case QLocale::Hebrew:
      return 13;
    case QLocale::Chinese:
      return 4;
    default:
      return 9;  // English
  }
}

void show_buttons() {
  guiSession* s = sessionMgr::GetCurrSession();
  gui_buttons(s->GetCurrentButton(0), s->GetCurrentButton(1), s->GetCurrentButton(2));
}

bool lesson_plays() {
  int m = JournApiGetMode();
  return m == 1 || m == 3;
}

}  // namespace

void SetKeyboardLanguage(int language) { g_language = language; }

unsigned MapLayoutChar(unsigned ch, int language) {
  unsigned r = ch;
  // The maps are searched completely: a later match wins.
  for (unsigned i = 0; i < 26; ++i) {
    bool hit = false;
    switch (language) {
      case 25:
        hit = ch == kRussian[i] || ch == unsigned(kRussian[i]) + 32;
        break;
      case 13:
        hit = ch == kHebrew[i] || ch == 'a' + i;
        break;
      case 4:
        hit = ch == kChinese1[i] || ch == kChinese2[i];
        break;
      default:
        break;
    }
    if (hit) r = 'A' + i;
  }
  return r;
}

void CoordinateTexts(float x, float y, std::u16string& xs, std::u16string& ys) {
  xs.clear();
  ys.clear();
  if (get_module() == APP_START) return;
  double vx = x, vy = y;
  int decimals = 1;
  bool inch = get_UserMilim() == 0;
  if (inch) {
    vx *= 0.039369924;
    vy *= 0.039369924;
    decimals = 2;
  }
  if (get_module() == APP_BEVEL) {
    float sx = 1, sy = 1;
    get_scale_xy(&sx, &sy);
    double fx = sx, fy = sy;
    if (inch) {
      fx *= 0.03936992374045772;
      fy *= 0.03936992374045772;
    }
    if (fx != 0) vx /= fx;
    if (fy != 0) vy /= fy;
  }
  xs = bk::format("X=%.*f", decimals, vx);
  ys = bk::format("Y=%.*f", decimals, vy);
}

int DispatchMouseMove(int, int, int, float x, float y) {
  int sx, sy;
  cg_scrnxyf(x, y, &sx, &sy);
  std::u16string xs, ys;
  // The Start module shows no coordinates: the panes are emptied there.
  CoordinateTexts(x, y, xs, ys);
  sessionMgr::SetPaneText(5, xs.c_str());
  sessionMgr::SetPaneText(6, ys.c_str());
  g_last_x = x;
  g_last_y = y;
  g_last_sx = sx;
  g_last_sy = sy;
  krn_input_move(x, y);
  sessionMgr::SetPaneText(0, sessionMgr::GetCurrSession()->GetCurrentMessage());
  return 1;
}

int DispatchMouseButton(int button, int kind, int, float x, float y) {
  int handed = button == 2 && get_pref() == 0 ? 4 : button;
  guiSession* s = sessionMgr::GetCurrSession();
  switch (kind) {
    case 1: {
      mbm_delete_last_menu();
      bool has = s->GetHandler(KRN_H_DOWN) != nullptr;
      krn_input_button(1, handed, x, y);
      if (has) {
        krn_set_status_bar_but(button);
        show_buttons();
        if (lesson_plays() && !JournApiGetImmediate()) utl_pause(300);
        krn_set_status_bar_but(0);
      }
      break;
    }
    case 2:
      mbm_delete_last_menu();
      krn_input_button(2, handed, x, y);
      break;
    default:
      krn_input_button(0, handed, x, y);
      break;
  }
  return 1;
}

int DispatchWheel(int, int, int delta, int, int) {
  mbm_delete_last_menu();
  krn_input_wheel(g_last_x, g_last_y, int(int16_t(delta)));
  return 1;
}

int DispatchKey(unsigned key, int fromKeyDown, int) {
  mbm_delete_last_menu();
  krn_set_status_bar_but(0);
  show_buttons();
  guiSession* s = sessionMgr::GetCurrSession();
  bool has = s->GetHandler(KRN_H_KEY) != nullptr;
  if (fromKeyDown) {
    int code;
    if ((key >= '0' && key <= '9') || key == 27)
      code = int(key);
    else if (key >= 70)
      code = 1000 + int(key);
    else
      return 1;
    krn_input_key(g_last_x, g_last_y, code);
    return 1;
  }
  if (!has) {
    // A running pick still takes Enter and Escape.
    krn_input_key(g_last_x, g_last_y, int(key));
    return 1;
  }
  unsigned ch = MapLayoutChar(key, keyboard_language());
  if (ch == 1 || ch == 26) {
    krn_set_status_bar_but(2);
    show_buttons();
    krn_input_key(g_last_x, g_last_y, int(ch));
    if (lesson_plays() && !JournApiGetImmediate()) utl_pause(300);
    krn_set_status_bar_but(0);
    return 1;
  }
  krn_input_key(g_last_x, g_last_y, int(ch));
  return 1;
}

void StartTimerOn() { set_timer_start(nullptr, &g_start_timer, 1); }
