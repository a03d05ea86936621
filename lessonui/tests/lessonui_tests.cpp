// Lesson lists and the lesson entries: list files by country, reading and
// rebuilding, the selection's operations and the entries' answers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "basekit.h"
#include "lessonkit.h"
#include "lessonui.h"
#include "testsupport.h"

namespace {

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

void make_lesson(const std::u16string& dir, const std::u16string& name) {
  QDir().mkpath(qs(dir + u"/" + name));
  QFile f(qs(dir + u"/" + name + u"/" + name + u".jrn"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

void write_utf16(const std::u16string& path, const std::u16string& text) {
  QDir().mkpath(QFileInfo(qs(path)).absolutePath());
  QFile f(qs(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  std::u16string t = u"\uFEFF" + text;
  f.write(reinterpret_cast<const char*>(t.data()), qint64(t.size() * 2));
}

class LessonUi : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(qs(get_tutor_dir())).removeRecursively();
    QDir(qs(get_user_tutor_dir())).removeRecursively();
    QDir().mkpath(qs(get_tutor_dir()));
    QDir().mkpath(qs(get_user_tutor_dir()));
    saved = lu::runners();
    lu::runners().message = [this](long n) { messages.push_back(n); };
    lu::runners().question = [this](long n) {
      questions.push_back(n);
      return answer;
    };
  }
  void TearDown() override { lu::runners() = saved; }
  lu::Runners saved;
  std::vector<long> messages, questions;
  int answer = 6;
};

TEST(LessonList, SystemListByCountryAndLines) {
  struct {
    int country;
    const char16_t* file;
  } names[] = {{7, u"TUTOR_SYS_RU.LST"},  {34, u"TUTOR_SYS_RU.LST"},   {46, u"TUTOR_SYS_RU.LST"},
               {49, u"TUTOR_SYS_RU.LST"}, {86, u"TUTOR_SYS_CHS.LST"},  {90, u"TUTOR_SYS_TR.LST"},
               {972, u"TUTOR_SYS_HEA.LST"}, {1, u"Tutor_sys.lst"}, {44, u"Tutor_sys.lst"}};
  for (const auto& n : names) EXPECT_EQ(lu::system_list_name(n.country), n.file) << n.country;

  struct {
    const char16_t* line;
    const char16_t *name, *shown, *explanation;
  } lines[] = {{u"Bend$Bending basics", u"Bend", u"Bend", u"Bending basics"},
               {u"x$Bend$Bending basics", u"x", u"Bend", u"Bending basics"},
               {u"  Cut1  ", u"Cut1", u"Cut1", u""},
               {u"a$b$c$d", u"a", u"c", u"d"}};
  for (const auto& l : lines) {
    lu::LessonRow r;
    ASSERT_TRUE(lu::parse_list_line(l.line, r));
    EXPECT_EQ(r.name, l.name);
    EXPECT_EQ(r.shown, l.shown);
    EXPECT_EQ(r.explanation, l.explanation);
  }
  lu::LessonRow r;
  EXPECT_FALSE(lu::parse_list_line(u"$only explanation", r));
  EXPECT_EQ(lu::cut_lesson_name(u"Cut.demo", 0), u"Cut");
  EXPECT_EQ(lu::cut_lesson_name(u".hidden", 0), u".hidden");
  EXPECT_EQ(lu::cut_lesson_name(u"\u8BFE\u3002x", 86), u"\u8BFE");
}

TEST_F(LessonUi, ListsSkipMissingLessonsAndUnsafeNames) {
  std::u16string sys = get_tutor_dir();
  make_lesson(sys, u"Bend");
  write_utf16(sys + u"/Tutor_sys.lst", u"Bend$Bending basics\r\nGone$no folder\r\n..$up\r\nx$Bend$Bending basics\r\n");
  make_lesson(sys, u"x");
  auto rows = lu::read_list(lu::system_list_path(), sys);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].name, u"x");
  EXPECT_EQ(rows[1].shown, u"Bend");

  // The user list is rebuilt from the folder: lessons only, no files.
  std::u16string user = get_user_tutor_dir();
  make_lesson(user, u"Bend");
  write_utf16(user + u"/notes.txt", u"x");
  lu::TutorSelect sel;
  sel.tutor_list_read(1);
  ASSERT_EQ(sel.rows().size(), 1u);
  EXPECT_EQ(sel.rows()[0].name, u"Bend");
  // Run selected with every row checked sets the all-selected flag.
  sel.rows()[0].checked = true;
  sel.repeat = true;
  EXPECT_EQ(sel.run_selected(), 1036);
  EXPECT_EQ(lu::selection().names, std::vector<std::u16string>{u"Bend"});
  EXPECT_EQ(lu::selection().all, 1);
  EXPECT_EQ(lu::selection().repeat, 1);
  // Explanations written to the user list survive its rebuilding.
  sel.rows()[0].explanation = u"Bending, mine";
  ASSERT_TRUE(sel.store_selection());
  make_lesson(user, u"Cut");
  sel.tutor_list_read(1);
  ASSERT_EQ(sel.rows().size(), 2u);
  EXPECT_EQ(sel.rows()[0].explanation, u"Bending, mine");
  EXPECT_EQ(sel.rows()[1].name, u"Cut");
  EXPECT_EQ(sel.rows()[1].explanation, u"");
}

TEST_F(LessonUi, NewRenameRestartAndDelete) {
  lu::TutorSelect sel;
  sel.tutor_list_read(1);
  EXPECT_EQ(sel.new_lesson(u"my lesson", u"first"), 1032);
  EXPECT_EQ(messages, std::vector<long>{103105});
  ASSERT_EQ(sel.rows().size(), 1u);
  EXPECT_EQ(sel.rows()[0].name, u"my_lesson");
  EXPECT_TRUE(QFileInfo::exists(qs(std::u16string(get_user_tutor_dir()) + u"/my_lesson/my_lesson.jrn")));
  EXPECT_EQ(getNewTutor(), 1);
  EXPECT_EQ(sel.new_lesson(u"../../escape", u""), 0) << "a name cannot leave the lesson folder";
  EXPECT_FALSE(QFileInfo::exists(qs(std::u16string(get_user_tutor_dir()) + u"/../../escape")));

  messages.clear();
  EXPECT_EQ(sel.rename_lesson(u"a.b"), 0);
  EXPECT_EQ(messages, std::vector<long>{100717});
  EXPECT_EQ(sel.rename_lesson(u"Renamed"), 0);
  EXPECT_TRUE(QFileInfo::exists(qs(std::u16string(get_user_tutor_dir()) + u"/Renamed/Renamed.jrn")));
  EXPECT_EQ(sel.new_lesson(u"Second", u""), 1032);
  for (auto& r : sel.rows()) r.checked = true;
  messages.clear();
  EXPECT_EQ(sel.rename_lesson(u"Other"), 0);
  EXPECT_EQ(messages, std::vector<long>{103109}) << "two rows checked";
  answer = 7;
  sel.delete_lessons();
  EXPECT_EQ(sel.rows().size(), 2u) << "answered no";
  answer = 6;
  sel.delete_lessons();
  EXPECT_TRUE(sel.rows().empty());
  EXPECT_FALSE(QFileInfo::exists(qs(std::u16string(get_user_tutor_dir()) + u"/Renamed")));
}

TEST_F(LessonUi, EntriesAnswerAsTheDialogsEnd) {
  // Play escape: (1, 0, 3, 5) shown; action speed 9 chosen -> (1, 0, 9, 5).
  lu::runners().mode = [](int& step, int& expl, int& action, int& move) {
    EXPECT_EQ(step, 0);
    EXPECT_EQ(expl, 1);
    EXPECT_EQ(action, 3);
    EXPECT_EQ(move, 5);
    action = 9;
    return 1;
  };
  JournPlaySettings m{1, 0, 3, 5};
  EXPECT_EQ(JCfg_play_escape(u"", &m, u"", 0), 4);
  EXPECT_EQ(m.action_speed, 9);
  lu::runners().mode = [](int&, int&, int& action, int&) {
    action = 1;
    return 1050;
  };
  EXPECT_EQ(JCfg_play_escape(u"", &m, u"", 0), 5);
  EXPECT_EQ(m.action_speed, 9) << "quit leaves the modes";

  // New-lesson flag, yes, current lesson Cut.demo -> list {Cut}, 8.
  const wchar16* list[] = {u"Cut.demo"};
  JournApiSetTutorList(list, 1);
  answer = 6;
  EXPECT_EQ(JCfg_play_escape(u"", &m, u"", 1), 8);
  ASSERT_NE(JournApiGetCurrentTutor(), nullptr);
  EXPECT_EQ(std::u16string(JournApiGetCurrentTutor()), u"Cut");
  answer = 7;
  EXPECT_EQ(JCfg_play_escape(u"", &m, u"", 1), 4);

  // Record escape: OK with an empty text goes on; a text is an explanation.
  std::u16string text;
  lu::runners().station = [](std::u16string& t) {
    t.clear();
    return 2;
  };
  EXPECT_EQ(JCfg_record_escape(text, u""), 4);
  lu::runners().station = [](std::u16string& t) {
    t = u"Look here";
    return 1049;
  };
  EXPECT_EQ(JCfg_record_escape(text, u""), 9);
  EXPECT_EQ(text, u"Look here");
  lu::runners().station = [](std::u16string&) { return 1050; };
  EXPECT_EQ(JCfg_record_escape(text, u""), 5);

  // Start: cancel leaves the out strings; a new lesson records.
  std::u16string dir = u"keep", name = u"keep.jrn";
  lu::runners().select = [](lu::TutorSelect&) { return 2; };
  EXPECT_EQ(JCfg_start(dir, name, u"", &m), 0);
  EXPECT_EQ(dir, u"keep");
  lu::runners().select = [](lu::TutorSelect& s) {
    s.tutor_list_read(1);
    return s.new_lesson(u"Cut1", u"");
  };
  EXPECT_EQ(JCfg_start(dir, name, u"", &m), 1);
  EXPECT_EQ(name, u"Cut1.jrn");
  EXPECT_EQ(dir, std::u16string(get_user_tutor_dir()) + u"/Cut1");
}


TEST_F(LessonUi, NewRenameAndExplanationRunTheirDialogs) {
  lu::TutorSelect sel;
  sel.tutor_list_read(1);
  std::vector<std::u16string> offered;
  lu::runners().new_lesson = [&](std::u16string& name, std::u16string& explanation) {
    offered.push_back(name);
    if (name.empty()) {
      name = u"my lesson";
      explanation = u"Cutting";
    }
    return 1;
  };
  EXPECT_EQ(sel.new_lesson_dialog(), 1032);
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"", u"my_lesson"})) << "offered again with an underscore";
  EXPECT_EQ(messages, std::vector<long>{103105});
  ASSERT_EQ(sel.rows().size(), 1u);
  EXPECT_EQ(sel.rows()[0].name, u"my_lesson");
  EXPECT_EQ(sel.rows()[0].explanation, u"Cutting");
  EXPECT_TRUE(QFileInfo::exists(qs(std::u16string(get_user_tutor_dir()) + u"/my_lesson/Tutor_files.lst")))
      << "the lesson's working files";
  // Cancelled the second time: nothing is made.
  lu::runners().new_lesson = [](std::u16string& name, std::u16string&) {
    if (name.empty()) {
      name = u"two words";
      return 1;
    }
    return 2;
  };
  EXPECT_EQ(sel.new_lesson_dialog(), 0);
  EXPECT_EQ(sel.rows().size(), 1u);

  std::vector<std::pair<int, std::u16string>> asked;
  lu::runners().enter_string = [&](int kind, std::u16string& text) {
    asked.push_back({kind, text});
    text = kind == 0 ? u"Renamed" : u"New words";
    return 1;
  };
  sel.rows()[0].checked = true;
  EXPECT_EQ(sel.rename_lesson_dialog(), 0);
  EXPECT_EQ(sel.explain_lesson_dialog(), 0);
  EXPECT_EQ(asked, (std::vector<std::pair<int, std::u16string>>{{0, u"my_lesson"}, {1, u"Cutting"}}));
  EXPECT_EQ(sel.rows()[0].name, u"Renamed");
  EXPECT_EQ(sel.rows()[0].explanation, u"New words");
  EXPECT_TRUE(QFileInfo::exists(qs(std::u16string(get_user_tutor_dir()) + u"/Renamed/Renamed.jrn")));
  // Two rows checked: the warning, and no dialog.
  lu::runners().new_lesson = [](std::u16string& name, std::u16string&) {
    name = u"Second";
    return 1;
  };
  EXPECT_EQ(sel.new_lesson_dialog(), 1032);
  for (auto& r : sel.rows()) r.checked = true;
  asked.clear();
  messages.clear();
  EXPECT_EQ(sel.rename_lesson_dialog(), 0);
  EXPECT_EQ(sel.explain_lesson_dialog(), 0);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(messages, (std::vector<long>{103109, 103109}));
}

}  // namespace
