// The working files of a lesson: what a new lesson keeps of the user's data
// and folders, how the models and orders it made are told apart, and the
// file list refused when it is damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "basekit.h"
#include "lessonkit.h"
#include "testsupport.h"

namespace {

namespace fs = std::filesystem;

// Makes the missing folders first, since a stream does not create them. Binary mode keeps "\n" a
// single byte, which the exact comparison of the list relies on.
void put(const std::u16string& path, const std::string& text) {
  fs::create_directories(fs::path(bk::path8(path)).parent_path());
  std::ofstream o(bk::path8(path), std::ios::binary);
  o << text;
}

std::string slurp(const std::u16string& p) {
  std::ifstream i(bk::path8(p), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(i), {});
}

TEST(TutorFiles, NewLessonKeepsTheDataAndTellsWhatItMade) {
  // Both folders are emptied, so that files of other tests do not get into the list compared
  // below.
  for (int f : {VXF_MODELS, VXF_ORDERS}) fs::remove_all(bk::path8(get_global_path(f)));
  put(bk::global_name(u"LEADS.VXO", VXF_SYMBOLS), "leads");
  put(bk::global_name(u"A.mod", VXF_MODELS), "a");
  put(bk::global_name(u"B.ORD", VXF_ORDERS), "b");
  ASSERT_EQ(copy_tuts(u"New1"), 1);
  const std::u16string dir = std::u16string(get_user_tutor_dir()) + u"/New1";
  // The user's LEADS.VXO arrives in the lesson folder under the lesson's own name and extension.
  EXPECT_EQ(slurp(dir + u"/Leads.vxx"), "leads");
  EXPECT_FALSE(fs::exists(bk::path8(dir + u"/Attrib.vxx"))) << "only the data files the user has";
  // B.ORD is listed with its case kept, although extensions are matched without regard to case.
  EXPECT_EQ(slurp(dir + u"/Tutor_files.lst"), "VEXO-LESSON-FILES 1\nM A.mod\nO B.ORD\n");

  put(bk::global_name(u"C.mod", VXF_MODELS), "c");
  put(bk::global_name(u"D.ord", VXF_ORDERS), "d");
  put(bk::global_name(u"notes.txt", VXF_ORDERS), "not an order");
  std::vector<std::u16string> models, orders;
  EXPECT_EQ(tut_get_new_mod_ord(u"New1", models, orders), 1);
  // A.mod was there when the lesson was made and is on its list, so C.mod alone counts as new. In
  // the order folder notes.txt is passed over for its extension.
  EXPECT_EQ(models, std::vector<std::u16string>{u"C.mod"});
  EXPECT_EQ(orders, std::vector<std::u16string>{u"D.ord"});

  // No list, a damaged list or a name that leaves the folder: nothing is
  // taken for the lesson's own.
  EXPECT_EQ(tut_get_new_mod_ord(u"Other", models, orders), 0);
  // The vectors still held C.mod and D.ord from the call before, so this also shows that a failed
  // call empties them.
  EXPECT_TRUE(models.empty() && orders.empty());
  // The name is refused by the parser, so the whole list is dropped and the user is told the line.
  put(dir + u"/Tutor_files.lst", "VEXO-LESSON-FILES 1\nM ../A.mod\n");
  bk::set_ui_host(&vxtest::host());
  vxtest::host().shown.clear();
  EXPECT_EQ(tut_get_new_mod_ord(u"New1", models, orders), 0);
  EXPECT_TRUE(models.empty() && orders.empty());
  EXPECT_TRUE(vxtest::host().saw(u"line 2"));
  // Lesson names become folder names, so one that climbs out of the tutor folder is refused before
  // anything is written.
  EXPECT_EQ(copy_tuts(u"../x"), 0);
  EXPECT_EQ(tut_get_new_mod_ord(u"..", models, orders), 0);

  EXPECT_EQ(lk::tutor_data_target(u"Leads.vxx"), u"LEADS.VXO");
  EXPECT_EQ(lk::tutor_data_folder(u"bevel.VXX"), VXF_POST);
}

TEST(TutorFiles, DamagedListsAreRefused) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"", "empty"},
      {"VEXO-JOURNAL 1\n", "not a list"},
      {"VEXO-LESSON-FILES 1\nX a.mod\n", "line 2: unknown record"},
      {"VEXO-LESSON-FILES 1\nM\n", "line 2: unknown record"},
      {"VEXO-LESSON-FILES 1\nM a/b.mod\n", "not a file name"},
      {"VEXO-LESSON-FILES 1\nO ..\n", "not a file name"},
      {"VEXO-LESSON-FILES 1\nO a\x01.ord\n", "not a file name"},
      {"VEXO-LESSON-FILES 1\nO \xff.ord\n", "not UTF-8"},
  };
  for (const Case& c : cases) {
    lk::TutorFiles f;
    std::string err;
    EXPECT_FALSE(lk::parse_tutor_files(c.text, f, err)) << c.text;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.text << " -> " << err;
    EXPECT_TRUE(f.models.empty() && f.orders.empty());
  }
  // 300 characters is over the limit of 260 for one name, though the record is otherwise well
  // formed.
  std::string long_name = "VEXO-LESSON-FILES 1\nM " + std::string(300, 'a') + "\n";
  lk::TutorFiles f;
  std::string err;
  EXPECT_FALSE(lk::parse_tutor_files(long_name, f, err));
  // The Hebrew letter checks that names pass through UTF-8 and back unchanged.
  lk::TutorFiles in{{u"A.mod", u"\u05D0.mod"}, {u"B.ord"}};
  std::string text = lk::tutor_files_text(in);
  for (size_t at; (at = text.find('\n')) != std::string::npos && text[at - 1] != '\r';) text.insert(at, "\r");
  ASSERT_TRUE(lk::parse_tutor_files(text, f, err)) << err;
  EXPECT_EQ(f.models, in.models);
  EXPECT_EQ(f.orders, in.orders);
}

}  // namespace
