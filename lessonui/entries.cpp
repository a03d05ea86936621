// The three entries the shell calls.
#include "basekit.h"
#include "lessonui.h"

namespace {
int g_step = 0, g_expl = 1, g_action = 5, g_move = 5;
}

int JCfg_start(std::u16string& dir, std::u16string& name, const std::u16string&, JournalPlayModes*) {
  lu::ResourceScope rc;
  int code = tutor_select_dialog();
  if (code == 2) return 0;
  std::vector<std::u16string> names;
  int all = 0;
  int repeat = tutor_selected_list(names, all);
  if (names.empty()) return 0;
  std::vector<const wchar16*> list;
  for (const auto& n : names) list.push_back(n.c_str());
  JournApiSetArrayTutors(list.data(), int(list.size()), repeat, all);
  name = names[0] + u".jrn";
  dir = (get_u_tut() ? std::u16string(get_user_tutor_dir()) : std::u16string(get_tutor_dir())) + u"/" + names[0];
  if (code == 1032) {
    JournApiResetUserData();
    return 1;
  }
  return code == 1036 ? 2 : 0;
}

int JCfg_record_escape(std::u16string& text, const std::u16string&) {
  lu::ResourceScope rc;
  std::u16string t;
  int code = tutor_station_dialog(t);
  if (code == 1049 && !t.empty()) {
    text = t;
    return 9;
  }
  if (code == 1050) {
    setNewTutor(0);
    return 5;
  }
  return 4;
}

int JCfg_play_escape(const std::u16string&, JournalPlayModes* modes, const std::u16string&, int new_lesson) {
  lu::ResourceScope rc;
  JournalPlayModes m = modes ? *modes : JournalPlayModes{1, 0, 5, 5};
  if (new_lesson) {
    setNewTutor(1);
    int a = lu::runners().question ? lu::runners().question(103125) : 7;
    if (a == 7) {
      setNewTutor(0);
      return 4;
    }
    const wchar16* cur = JournApiGetCurrentTutor();
    std::u16string lesson = lu::cut_lesson_name(cur ? cur : u"", get_country());
    const wchar16* one[] = {lesson.c_str()};
    JournApiSetArrayTutors(one, 1, 0, 0);
    return 8;
  }
  g_step = m.step;
  g_expl = m.explanations;
  g_action = m.action_speed;
  g_move = m.move_speed;
  int code = tutor_mode_dialog(g_step, g_expl, g_action, g_move);
  if (code == 1050) return 5;
  m.explanations = g_expl;
  m.step = g_step;
  m.action_speed = g_action;
  m.move_speed = g_move;
  if (modes) *modes = m;
  return 4;
}
