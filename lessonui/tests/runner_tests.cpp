// The dialog runners copy a dialog's texts back only when it ends with OK,
// the selection runner hands over what the selection dialog left, and every
// dialog runs on the library's resources.
#include <gtest/gtest.h>

#include <string>

#include "basekit.h"
#include "lessonui.h"

namespace {

struct SavedRunners {
  lu::Runners saved = lu::runners();
  ~SavedRunners() { lu::runners() = saved; }
};

TEST(LessonRunners, TextsComeBackOnlyOnOk) {
  SavedRunners keep;
  for (int end : {1, 2}) {
    lu::runners().new_lesson = [end](std::u16string& name, std::u16string& explanation) {
      name = u"Typed";
      explanation = u"Typed explanation";
      return end;
    };
    lu::runners().enter_string = [end](int kind, std::u16string& text) {
      text = kind ? u"New explanation" : u"NewName";
      return end;
    };
    std::u16string name = u"Old", explanation = u"Old explanation", text = u"Before", more = u"Before";
    EXPECT_EQ(tutor_new_dialog(name, explanation), end);
    EXPECT_EQ(enter_string_dialog(0, text), end);
    EXPECT_EQ(enter_string_dialog(1, more), end);
    EXPECT_EQ(name, end == 1 ? u"Typed" : u"Old") << end;
    EXPECT_EQ(explanation, end == 1 ? u"Typed explanation" : u"Old explanation") << end;
    EXPECT_EQ(text, end == 1 ? u"NewName" : u"Before") << end;
    EXPECT_EQ(more, end == 1 ? u"New explanation" : u"Before") << end;
  }
  lu::runners().new_lesson = nullptr;
  lu::runners().enter_string = nullptr;
  std::u16string name = u"Kept", explanation;
  EXPECT_EQ(tutor_new_dialog(name, explanation), 2) << "no dialog ends as cancelled";
  EXPECT_EQ(name, u"Kept");
}

TEST(LessonRunners, SelectedListIsWhatTheSelectionLeft) {
  SavedRunners keep;
  lu::runners().select = [](lu::TutorSelect&) {
    lu::selection().names = {u"Cut", u"Nest"};
    lu::selection().repeat = 1;
    lu::selection().all = 1;
    return 1036;
  };
  EXPECT_EQ(tutor_select_dialog(), 1036);
  std::vector<std::u16string> names;
  int all = 0;
  EXPECT_EQ(tutor_selected_list(names, all), 1);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Cut", u"Nest"}));
  EXPECT_EQ(all, 1);
  lu::selection() = lu::Selection{};
}

TEST(LessonRunners, DialogsRunOnTheLibrarysResources) {
  SavedRunners keep;
  set_RC("vexo5");
  std::string seen;
  lu::runners().station = [&](std::u16string&) {
    seen = get_RC();
    return 2;
  };
  lu::runners().enter_string = [&](int, std::u16string&) {
    seen += std::string("+") + get_RC();
    return 2;
  };
  std::u16string text;
  EXPECT_EQ(JCfg_record_escape(text, u""), 4);
  EXPECT_EQ(enter_string_dialog(0, text), 2);
  EXPECT_EQ(seen, "lessonui+lessonui");
  EXPECT_STREQ(get_RC(), "vexo5") << "the caller's resources come back";
}

}  // namespace
