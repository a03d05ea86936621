// lessonui: the lesson dialogs. The shell calls three entries; the lesson
// lists are UTF-16 text files in the lesson folders.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lessonkit.h"

// Starts a lesson: 0 nothing to do, 1 record the selected lesson, 2 play the
// selected lessons. dir and name get the first lesson's folder and journal.
int JCfg_start(std::u16string& dir, std::u16string& name, const std::u16string& tag, JournalPlayModes* modes);
// The user interrupted a recording: 9 an explanation was entered (in text),
// 5 end the lesson, 4 go on recording.
int JCfg_record_escape(std::u16string& text, const std::u16string& tags);
// The user interrupted a playback: 8 record the current lesson anew from
// here, 5 stop, 4 go on playing.
int JCfg_play_escape(const std::u16string& tag, JournalPlayModes* modes, const std::u16string& tags,
                     int new_lesson);

// The dialog runners; each answers the dialog's end code.
// The lesson selection (1036 run the selected lessons, 1032 record the one
// checked lesson, 2 cancelled); the selection stays behind.
int tutor_select_dialog(void);
// The selection the lesson selection left: its names, whether every row was
// checked; answers the repeat flag.
int tutor_selected_list(std::vector<std::u16string>& names, int& all);
// The play modes (in and out): 1 continue, 1050 quit (nothing written back).
int tutor_mode_dialog(int& step, int& explanations, int& action_word, int& move_word);
// The station text (out): 1049 with a text, 1050 end the lesson, else cancel.
int tutor_station_dialog(std::u16string& text);
// A new lesson's name and explanation (in, and out on OK = 1).
int tutor_new_dialog(std::u16string& name, std::u16string& explanation);
// A text of a kind (0 lesson name, 1 explanation), in and out on OK = 1.
int enter_string_dialog(int kind, std::u16string& text);

namespace lu {

// One row of a lesson list: the lesson (its folder name), the name shown and
// the explanation.
struct LessonRow {
  std::u16string name, shown, explanation;
  bool checked = false;
};

// The system list file's name for a country.
std::u16string system_list_name(int country);
// The system list in the system lesson folder (the country's variant when it
// exists, else "Tutor_sys.lst").
std::u16string system_list_path();
std::u16string user_list_path();
// A line "name$explanation" (a "$" in the explanation splits it once more
// into shown name and explanation). False for a line without a name.
bool parse_list_line(std::u16string_view line, LessonRow& row);
// Reads a list file; rows whose lesson folder or journal is missing, and
// names that are not plain names, are skipped. Lines longer than 260
// characters are cut.
std::vector<LessonRow> read_list(const std::u16string& list_path, const std::u16string& lesson_folder);
// Rows of a list file's text (what read_list parses; fuzzing reads this).
std::vector<LessonRow> parse_list_text(std::u16string_view text);
// Writes a list (UTF-16 with a byte-order mark, "%s$%s\r\n" per row) through
// a temporary file.
bool write_list(const std::u16string& list_path, const std::vector<LessonRow>& rows);
// Rebuilds "Tutor_user.lst" from the sub-folders of the user lesson folder;
// answers the number of lessons.
int rebuild_user_list();
// The lesson name of a name typed or played: before the first "." (for
// country 86 without a "." before the first U+3002) unless that is the first
// character.
std::u16string cut_lesson_name(const std::u16string& name, int country);

// The selection the lesson selection dialog leaves behind.
struct Selection {
  std::vector<std::u16string> names;
  int repeat = 0;
  int all = 0;
};
Selection& selection();

// The lesson selection: the rows of the shown list and its operations. The
// Qt dialog shows it; tests drive it directly.
class TutorSelect {
 public:
  TutorSelect();
  // Shows the system (0) or user (1) list (the user list is first rebuilt
  // from the user lesson folder).
  void tutor_list_read(int user);
  // Reads the names of the system list, in its order.
  void tutor_system_names_read();
  // Writes the rows shown to the user list file; false when it cannot be
  // written.
  bool tutor_list_write();
  int user() const { return user_; }
  std::vector<LessonRow>& rows() { return rows_; }
  bool repeat = false;
  // Each answers the dialog's end code, 0 when the dialog goes on.
  int new_lesson(std::u16string name, std::u16string explanation);
  int delete_lessons();
  int rename_lesson(std::u16string new_name);
  int explain_lesson(const std::u16string& text);
  int restart_lesson();
  // New, Rename and Explanation with their dialogs (runners new_lesson and
  // enter_string): a name with blanks is offered again with underscores;
  // Rename and Explanation open on the one checked row.
  int new_lesson_dialog();
  int rename_lesson_dialog();
  int explain_lesson_dialog();
  // Run selected: stores the selection, ends with 1036 (2 when the user list
  // could not be written).
  int run_selected();
  bool store_selection();

 private:
  std::u16string folder() const;
  int one_checked() const;
  int user_ = 0;
  std::vector<LessonRow> rows_;
  std::vector<std::u16string> system_names_;
};

// Dialog runners. The Qt dialogs are the defaults; tests replace them.
struct Runners {
  // The lesson selection: end code 1036, 1032 or 2.
  std::function<int(TutorSelect&)> select;
  // The play-mode dialog on (step, explanations, action word, move word):
  // 1 continue, 1050 quit.
  std::function<int(int&, int&, int&, int&)> mode;
  // The station dialog: 1049 with a text, 1050 end tutor, else cancel.
  std::function<int(std::u16string&)> station;
  // A question by message number: 6 yes, 7 no, 2 cancel.
  std::function<int(long)> question;
  // A message by number.
  std::function<void(long)> message;
  // The new-lesson dialog (159) on a name and an explanation (in and out,
  // trimmed): 1 OK.
  std::function<int(std::u16string&, std::u16string&)> new_lesson;
  // The text dialog (161) of a kind (0 lesson name, 1 explanation) on a
  // text (in and out, trimmed): 1 OK.
  std::function<int(int, std::u16string&)> enter_string;
};
Runners& runners();
void install_qt_runners();

// Selects this library's resources (basekit set_RC) while it lives and
// restores the selection it found.
class ResourceScope {
 public:
  ResourceScope();
  ~ResourceScope();
  ResourceScope(const ResourceScope&) = delete;
  ResourceScope& operator=(const ResourceScope&) = delete;

 private:
  std::string saved_;
};

}  // namespace lu
