// The dialog runners: each runs one lesson dialog through the installed
// runner (the Qt dialog, or a test's script) and answers its end code.
#include "basekit.h"
#include "lessonui.h"

namespace lu {
ResourceScope::ResourceScope() : saved_(get_RC() ? get_RC() : "") { set_RC("lessonui"); }
ResourceScope::~ResourceScope() { set_RC(saved_.c_str()); }
}  // namespace lu

int tutor_select_dialog(void) {
  lu::ResourceScope rc;
  lu::TutorSelect dlg;
  return lu::runners().select ? lu::runners().select(dlg) : 2;
}

int tutor_selected_list(std::vector<std::u16string>& names, int& all) {
  const lu::Selection& s = lu::selection();
  names = s.names;
  all = s.all;
  return s.repeat;
}

int tutor_mode_dialog(int& step, int& explanations, int& action_word, int& move_word) {
  lu::ResourceScope rc;
  return lu::runners().mode ? lu::runners().mode(step, explanations, action_word, move_word) : 1;
}

int tutor_station_dialog(std::u16string& text) {
  lu::ResourceScope rc;
  return lu::runners().station ? lu::runners().station(text) : 4;
}

int tutor_new_dialog(std::u16string& name, std::u16string& explanation) {
  lu::ResourceScope rc;
  if (!lu::runners().new_lesson) return 2;
  std::u16string n = name, e = explanation;
  int code = lu::runners().new_lesson(n, e);
  if (code == 1) {
    name = n;
    explanation = e;
  }
  return code;
}

int enter_string_dialog(int kind, std::u16string& text) {
  lu::ResourceScope rc;
  if (!lu::runners().enter_string) return 2;
  std::u16string t = text;
  int code = lu::runners().enter_string(kind, t);
  if (code == 1) text = t;
  return code;
}
