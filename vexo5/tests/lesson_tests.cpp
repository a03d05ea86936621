// Lessons in the shell: a session recorded on the frame plays back to the
// same modules and commands, the error stop ends only the lesson, and the
// lesson copies keep the user's files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <fstream>

#include "basekit.h"
#include "corekit.h"
#include "journal.h"
#include "lessonkit.h"
#include "lessons.h"
#include "lessonui.h"
#include "listlistview.h"
#include "mainfrm.h"
#include "ordflat.h"
#include "partkit.h"
#include "shell.h"
#include "testapp.h"

namespace {

// The tests in this file call it first. Registering the hooks again undoes a set that an earlier
// test put in, and immediate mode makes playback run inside JournApiPlayJurnal, so results can be
// checked on the next line. With the mode off, events would wait for a timer.
CMainFrame* frame() {
  CMainFrame* f = test_frame();
  RegisterJournalHooks();
  JournApiSetImmediate(1);  // nothing waits in tests
  return f;
}

// The folder is created here because a recording is started on the returned path without further
// preparation. Deeper folders, such as the lesson configuration, are made by put().
std::u16string temp_path(const char* name) {
  std::string dir = vxtest::workspace() + "/lessons_test";
  QDir().mkpath(QString::fromStdString(dir));
  return bk::from_utf8(dir + "/" + name);
}

// Makes the parent folders first, since an ofstream does not create them. An existing file is
// overwritten, and binary mode keeps "\n" and UTF-16 content byte for byte.
void put(const std::u16string& path, const std::string& text) {
  QDir().mkpath(QFileInfo(QString::fromStdU16String(path)).absolutePath());
  std::ofstream o(bk::path8(path), std::ios::binary);
  o << text;
}

// A missing file reads as an empty string, because the stream fails to open and the iterator is at
// its end at once. A comparison with non-empty text therefore also proves that the file exists.
std::string slurp(const std::u16string& p) {
  std::ifstream i(bk::path8(p), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(i), {});
}


// Notes the module after each of three commands while recording, then collects the same list
// during playback through a wrapped hook and compares the two.
TEST(Lesson, RecordedSessionOnTheFramePlaysBackToTheSameModules) {
  CMainFrame* f = frame();
  ASSERT_EQ(SwitchModule(APP_START), 1);
  QApplication::processEvents();
  std::u16string jrn = temp_path("Frame.jrn");
  ASSERT_EQ(JournApiRecordJurnal(jrn.c_str()), 1);
  // The bar passed to doCommand decides what is recorded: with a bar the event is of type Toolbar,
  // with nullptr it is a Command.
  GuiToolBar* bar = sessionMgr::GetToolBarByButton(APP_CUT);
  ASSERT_NE(bar, nullptr);
  std::vector<int> recorded;
  EXPECT_TRUE(f->doCommand(APP_CUT, bar, 0));  // the module bar
  recorded.push_back(get_module());
  EXPECT_TRUE(f->doCommand(APP_ORDER, nullptr, 0));  // a menu command
  recorded.push_back(get_module());
  // This call writes the click into the journal, and DispatchMouseButton delivers it to the
  // program. The four events counted below show that the dispatch adds no record of its own.
  JournApiRecordMouseButton(1, 0, 0, 12.5f, 7.25f);  // a click in world coordinates
  DispatchMouseButton(1, 1, 0, 12.5f, 7.25f);
  EXPECT_TRUE(f->doCommand(APP_START, nullptr, 0));
  recorded.push_back(get_module());
  // The recording has to be ended before the file is read back.
  ASSERT_EQ(JournApiReset(), 1);

  lk::Journal j;
  std::string err;
  ASSERT_TRUE(lk::read_journal(jrn, j, err)) << err;
  // Three commands and one click: cut at 0, order at 1, the click at 2 and start at 3.
  ASSERT_EQ(j.events.size(), 4u);
  EXPECT_EQ(j.events[0].type, "Toolbar");
  EXPECT_EQ(j.events[2].kind, "Button");
  EXPECT_FLOAT_EQ(float(j.events[2].x), 12.5f);

  // Played back with a watcher around the widget hook: the module after each
  // played command.
  static std::vector<int> seen;
  // The vector is static so that the lambda can reach it without a capture. It keeps its content
  // if the test is run again in one process, hence the clear.
  seen.clear();
  JournHook h[20];
  // JournApiRegister takes the whole set of twenty hooks at once, so the current ones are fetched
  // in order to pass nineteen of them back unchanged.
  for (int i = 0; i < 20; ++i) h[i] = JournApiGetHook(i);
  // The real handler runs first, so the module noted is the one after the command. Its return
  // value is handed on as it is, because playback continues or stops by it.
  auto watch = [](const JournWidgetEvent* e, int* r) {
    int a = PlayWidgetEvent(e, r);
    seen.push_back(get_module());
    return a;
  };
  // Gives the lambda a plain function pointer type. That conversion exists only for a lambda
  // without captures, and the cast below needs a pointer, not a closure object.
  int (*watcher)(const JournWidgetEvent*, int*) = watch;
  // The watcher takes the place of h[14], the widget hook. The other hooks keep their positions.
  JournApiRegister(h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], h[11], h[12], h[13],
                   reinterpret_cast<JournHook>(watcher), h[15], h[16], h[17], h[18], h[19]);
  // The recording began in this module, so playback has to begin there too.
  ASSERT_EQ(SwitchModule(APP_START), 1);
  JournPlaySettings s{0, 0, 5, 5};
  EXPECT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1) << JournApiLastError();
  // Takes the watcher out again before the checks, so that later playback does not go on filling
  // the static vector.
  RegisterJournalHooks();
  // Both lists hold three modules. The recorded click is a Button event, which does not pass
  // through the widget hook and adds no entry.
  EXPECT_EQ(seen, recorded);
  EXPECT_EQ(get_module(), APP_START);
  EXPECT_EQ(JournApiGetMode(), 0);
  EXPECT_TRUE(f->isVisible()) << "the program goes on";
}

// Four kinds of unplayable input are tried: a missing toolbar, an unknown command, a part number
// outside the order and a type that playback refuses. The first two go through a journal, the
// others straight to PlayWidgetEvent.
TEST(Lesson, MissingToolbarStopsTheLessonNotTheProgram) {
  CMainFrame* f = frame();
  // The list of shown messages belongs to the shared test host, so messages of earlier tests have
  // to go before back() can be trusted to be this lesson's.
  vxtest::host().shown.clear();
  std::u16string jrn = temp_path("Missing.jrn");
  // The first record names toolbar 4711, which does not exist. The Command record after it is
  // there to show that the stop holds.
  put(jrn,
      "VEXO-JOURNAL 1\n"
      "Widget Toolbar 8 4711 2108 0 0 0 0 0 0 4 % % % % 0 0\n"
      "Widget Command 8 0 2106 -1 0 0 0 0 0 4 % % % % 0 0\n");
  ASSERT_EQ(SwitchModule(APP_START), 1);
  JournPlaySettings s{0, 0, 5, 5};
  JournApiPlayJurnal(jrn.c_str(), &s);
  EXPECT_EQ(JournApiGetMode(), 0);
  EXPECT_EQ(get_module(), APP_START) << "nothing after the stop is played";
  ASSERT_FALSE(vxtest::host().shown.empty());
  EXPECT_EQ(vxtest::host().shown.back().text, u"Can't find toolbar with id=4711 :(");
  EXPECT_TRUE(f->isVisible());

  // A command id the command table does not know is refused as well.
  vxtest::host().shown.clear();
  // Overwrites the same journal with a single record, so the 0 returned by playback can only come
  // from this command.
  put(jrn, "VEXO-JOURNAL 1\nWidget Command 8 0 57665 -1 0 0 0 0 0 4 % % % % 0 0\n");
  EXPECT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 0);
  EXPECT_FALSE(vxtest::host().shown.empty());

  // A part number outside the order is an error stop too.
  JournWidgetEvent click{"UserClick", 0, u"", 0, u"", 1, 0, 0, 5, u"", u"", 0, 0, 1, 1};
  int result = 0;
  // Cleared again, as the message of the journal above would otherwise satisfy the check below.
  vxtest::host().shown.clear();
  EXPECT_EQ(PlayWidgetEvent(&click, &result), 0);
  EXPECT_FALSE(vxtest::host().shown.empty());
  // For this type both playing and asking for a play point give 0.
  JournWidgetEvent popup{"Popup", 0, u"", 0, u"", 0, 0, 0, 0, u"", u"", 0, 0, 0, 0};
  float pt[2] = {0, 0};
  EXPECT_EQ(PlayWidgetEvent(&popup, &result), 0);
  EXPECT_EQ(GetWidgetPlayPoint(&popup, pt), 0);
}

// Checks the table from file name to folder first, then a whole copy: which files arrive, under
// which names, and what happens to files that were there before.
TEST(Lesson, ConfigurationCopyTableKeepsTheUsersFiles) {
  frame();
  // The folder is -1 when the table has no place for the name. That does not rule out a copy:
  // x.mox gives -1, yet FRAME.mox below is copied, because models and orders go by their
  // extension.
  struct {
    const char16_t* file;
    int folder;
  } table[] = {{u"Attrib.vxx", 2},  {u"Plates.vxx", 5}, {u"Remnan.vxx", 6}, {u"Symbols.vxx", 7},
               {u"Info.vxx", 8},    {u"Post.vxx", 9},   {u"Dimens.vxx", 12}, {u"Geocut.vxx", 13},
               {u"Geomet.vxx", 0},  {u"Macros.vxx", 9}, {u"Leads.vxx", 7},  {u"Bevel.vxx", 9},
               {u"Other.vxx", -1},  {u"x.mox", -1}};
  for (const auto& t : table) EXPECT_EQ(TutorDataFolder(t.file), t.folder) << bk::to_utf8(t.file);

  std::u16string conf = temp_path("conf");
  put(conf + u"/Macros.vxx", "macros");
  put(conf + u"/Leads.vxx", "leads");
  put(conf + u"/Bevel.vxx", "bevel");
  put(conf + u"/Other.vxx", "other");
  put(conf + u"/FRAME.mox", "lesson model");
  put(conf + u"/JOB.orx", "lesson order");
  // Two user files that the copy meets: one has the same name as a lesson model, the other is
  // named in the list of orders to put aside.
  std::u16string user_model = bk::global_name(u"FRAME.mod", VXF_MODELS);
  std::u16string new_order = bk::global_name(u"NEWJOB.ord", VXF_ORDERS);
  put(user_model, "the user's own model");
  put(new_order, "made during the lesson");
  // Six files lie in the folder and five are copied: Macros, Leads, Bevel, FRAME and JOB.
  // Other.vxx has no folder, and the names in the two lists do not add to the count.
  EXPECT_EQ(CopyTutorConfig(conf, {u"../escape.mod"}, {u"NEWJOB.ord"}), 5);
  // The lesson's extensions are exchanged on the way: .vxx becomes .VXO with the name in capitals,
  // .mox becomes .mod and .orx becomes .ord.
  EXPECT_EQ(slurp(bk::global_name(u"MACROS.VXO", VXF_POST)), "macros");
  EXPECT_EQ(slurp(bk::global_name(u"LEADS.VXO", VXF_SYMBOLS)), "leads") << "under the name the program reads";
  EXPECT_EQ(slurp(bk::global_name(u"BEVEL.VXO", VXF_POST)), "bevel") << "where the bevel module reads it";
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdU16String(bk::global_name(u"OTHER.VXO", VXF_ATTRIBUTES))));
  EXPECT_EQ(slurp(user_model), "lesson model");
  EXPECT_EQ(slurp(user_model + u".bak"), "the user's own model") << "the replaced file is kept";
  EXPECT_EQ(slurp(bk::global_name(u"JOB.ord", VXF_ORDERS)), "lesson order");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdU16String(new_order)));
  EXPECT_EQ(slurp(new_order + u".bak"), "made during the lesson") << "put aside, not deleted";
}

// Plays the end of recording a lesson anew: the work copy Cut1_$$ takes the place of Cut1, its
// explanation list is rebuilt, and orders made meanwhile are put aside.
TEST(Lesson, RecordFromHereReplacesTheLessonJournal) {
  frame();
  std::u16string base = get_user_tutor_dir();
  // The user's order from before the lesson was made stays; the one the
  // lesson made is put aside when the recording ends.
  std::u16string before = bk::global_name(u"BEFORE.ord", VXF_ORDERS), made = bk::global_name(u"MADE.ord", VXF_ORDERS);
  put(before, "the user's");
  // A file left by an earlier run would count as an order that existed before the lesson, and
  // would then not be put aside.
  QFile::remove(QString::fromStdU16String(made));
  put(base + u"/Cut1/Cut1.jrn", "VEXO-JOURNAL 1\n");
  // Has to come after BEFORE.ord is written and before MADE.ord is. Which orders exist at this
  // moment decides which one stays and which one becomes a .bak file.
  ASSERT_EQ(copy_tuts(u"Cut1"), 1);
  put(made, "made in the lesson");
  // Texts are stored escaped: Cut%20here in the journal is "Cut here" in the explanation list.
  const std::string journal = "VEXO-JOURNAL 1\nTag - 0 1 new 0 0\nExplain - 0 1 Cut%20here 0 0\n";
  put(base + u"/Cut1_$$/Cut1_$$.jrn", journal);
  // A stale list, whose content must not reach the lesson.
  put(base + u"/Cut1_$$/explanation.lst", "x");
  // RebuildExplanations takes no arguments. It works on the journal name and folder set here.
  setJournFileName(u"Cut1_$$.jrn");
  setJournFilePath((base + u"/Cut1_$$").c_str());
  EXPECT_EQ(RebuildExplanations(), 1);
  EXPECT_EQ(slurp(base + u"/Cut1/Cut1.jrn"), journal);
  // The list is UTF-16 with a byte order mark and CR LF: 1 + 8 + 2 = 11 units, so 22 bytes are
  // compared.
  const std::u16string list = u"\uFEFFCut here\r\n";
  EXPECT_EQ(slurp(base + u"/Cut1/explanation.lst"),
            std::string(reinterpret_cast<const char*>(list.data()), list.size() * 2))
      << "the explanation list rebuilt from the journal";
  EXPECT_EQ(slurp(before), "the user's");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdU16String(made)));
  EXPECT_EQ(slurp(made + u".bak"), "made in the lesson");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdU16String(base + u"/Cut1_$$")));
  // The current journal name has lost its _$$ as well, since the work folder it pointed into is
  // gone.
  EXPECT_EQ(std::u16string(getJournFileName()), u"Cut1.jrn");
}

// Replaces the play dialog by a function that answers Quit, and checks that a lesson paused at an
// explanation ends without playing the command that follows it.
TEST(Lesson, PlayDialogAnswersDriveTheEngine) {
  frame();
  // A copy of the global runners. It must be put back at the end, because the lambda below holds a
  // reference to a local variable of this test.
  auto saved = lu::runners();
  int asked = 0;
  lu::runners().mode = [&](int&, int&, int&, int&) {
    ++asked;
    return 1050;  // quit
  };
  std::u16string jrn = temp_path("Stop.jrn");
  // The Explain record comes first so that playback pauses before the Command record. If that
  // command ran, the module check at the end would notice it.
  put(jrn, "VEXO-JOURNAL 1\nExplain - 0 1 hello 0 0\nWidget Command 8 0 2108 -1 0 0 0 0 0 4 % % % % 0 0\n");
  ASSERT_EQ(SwitchModule(APP_START), 1);
  JournPlaySettings s{1, 1, 5, 5};
  setJournPlayMode(&s);
  JournApiPlayJurnal(jrn.c_str(), &s);
  EXPECT_EQ(JournApiGetMode(), 3) << "paused at the explanation";
  // This call brings up the play dialog, here the runner above. Its answer 1050 takes the mode
  // from 3, paused, to 0.
  EXPECT_EQ(JournApiJournalControl(0), 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(JournApiGetMode(), 0) << "stopped";
  EXPECT_EQ(get_module(), APP_START);
  lu::runners() = saved;
}


// Follows the start dialog through its two runners: select picks the lesson, mode answers the play
// dialog, and only then does playback begin.
TEST(Lesson, StartDialogPlaysTheSelectedLessonAfterThePlayDialog) {
  frame();
  auto saved = lu::runners();
  std::u16string user = get_user_tutor_dir();
  put(user + u"/Play1/Play1.jrn", "VEXO-JOURNAL 1\nExplain - 0 1 first 0 0\n");
  // Stands for the user in the selection dialog. The assignment writes the mark of each row, so
  // lessons left by other tests are unmarked and Play1 alone is run.
  lu::runners().select = [](lu::TutorSelect& sel) {
    sel.tutor_list_read(1);
    for (auto& r : sel.rows()) r.checked = r.name == u"Play1";
    return sel.run_selected();
  };
  // Both are captured by reference, so changing answer later changes what the same runner returns
  // on the second start.
  int asked = 0, answer = 1;
  lu::runners().mode = [&](int& step, int&, int&, int&) {
    ++asked;
    step = 1;
    return answer;
  };
  ASSERT_EQ(SwitchModule(APP_START), 1);
  EXPECT_EQ(StartJournalDialog(), 1);
  EXPECT_EQ(asked, 1) << "the play modes are asked first";
  EXPECT_EQ(JournApiGetMode(), 3) << "playing, paused at the explanation as step mode was chosen";
  EXPECT_EQ(std::u16string(JournApiGetJournFilePath()), user + u"/Play1/Play1.jrn");
  EXPECT_EQ(std::u16string(getJournFileName()), u"Play1.jrn");
  // Ends the paused playback. Otherwise mode 3 would still stand when the second start is checked
  // for mode 0.
  JournApiReset();

  answer = 1050;  // Quit in the play dialog: nothing plays
  EXPECT_EQ(StartJournalDialog(), 0);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(JournApiGetMode(), 0);
  lu::runners() = saved;
}

// A lesson is recorded on the work in hand: without a current model or
// order the recording does not start (it would only record "There is no
// order."); with one it starts, begins by choosing it again in the Start
// lists, and the status bar shows that it records until it ends.
TEST(Lesson, RecordingNeedsAModelOrOrderAndShowsWhileItRuns) {
  CMainFrame* f = frame();
  auto saved = lu::runners();
  lu::runners().select = [](lu::TutorSelect& sel) { return sel.new_lesson(u"Rec1", u"On an order"); };
  // One fixed answer to any question, so that no box waits for input.
  lu::runners().question = [](long) { return 6; };
  ASSERT_EQ(SwitchModule(APP_START), 1);
  // Freeing the data is not enough for this case: the names of the current order and model are
  // emptied too, so nothing is left that could be chosen again.
  order_free();
  model_free();
  krn_set_current_order_name(u"");
  krn_set_current_model_name(u"");
  vxtest::host().shown.clear();
  EXPECT_EQ(StartJournalDialog(), 0);
  EXPECT_EQ(JournApiGetMode(), 0) << "nothing to record on";
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(120801)));
  EXPECT_TRUE(f->lessonLabel()->isHidden());

  // The file only has to exist. It must be written before the list is filled, so that the list has
  // a RECO row for the recording to choose.
  const std::string ord = bk::path8(bk::global_name(u"RECO.ORD", VXF_ORDERS));
  vxtest::write_bytes(ord, "x");
  f->rightList()->FillListOrders();
  krn_set_current_order_name(u"RECO");
  ASSERT_EQ(StartJournalDialog(), 1);
  EXPECT_EQ(JournApiGetMode(), 2);
  EXPECT_FALSE(f->lessonLabel()->isHidden()) << "the status bar says that a lesson records";
  EXPECT_TRUE(f->lessonLabel()->text().contains(QStringLiteral("Rec1")));
  // Zeroed, so it reads as an empty name if nothing is written into it.
  wchar16 cur[65] = {0};
  krn_get_current_order_name(cur);
  EXPECT_EQ(std::u16string(cur), u"RECO") << "chosen again after the recording freed the data";
  ASSERT_EQ(JournApiReset(), 1);
  EXPECT_TRUE(f->lessonLabel()->isHidden());
  lk::Journal j;
  std::string err;
  ASSERT_TRUE(lk::read_journal(std::u16string(get_user_tutor_dir()) + u"/Rec1/Rec1.jrn", j, err)) << err;
  ASSERT_FALSE(j.events.empty());
  EXPECT_EQ(j.events[0].type, "ListCtrl");
  EXPECT_EQ(j.events[0].t(1), u"RECO") << "the lesson begins by choosing the order";
  // Removes the order file again, so that it does not turn up in the order lists of later tests.
  std::remove(ord.c_str());
  lu::runners() = saved;
}

// Goes through doCommand as the menu does, and counts how often the selection runner is reached.
// Its answer 2 must leave the engine idle.
TEST(Lesson, FileTutorOpensTheLessonStart) {
  frame();
  auto saved = lu::runners();
  int opened = 0;
  lu::runners().select = [&](lu::TutorSelect&) {
    ++opened;
    return 2;  // Cancel
  };
  ASSERT_EQ(SwitchModule(APP_START), 1);
  EXPECT_TRUE(GetMainFrame()->doCommand(kTutorCommand, nullptr, 0));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(JournApiGetMode(), 0) << "cancelled: nothing plays or records";
  lu::runners() = saved;
}

}  // namespace

#include "vexodlg.h"

namespace {

// Answers the lesson dialogs from a queue of scripts. An entry holds the dialog number, the values
// for its controls, and whether it ends with OK or Cancel.
TEST(Lesson, PlayModeAndStationDialogsByScript) {
  frame();
  // The dialogs' texts come from the message file, beside its other records.
  EXPECT_EQ(std::u16string(GetVexoMessage(103125)), u"Record this lesson anew from here?");
  EXPECT_EQ(std::u16string(GetVexoMessage(103132)), u"OK");
  EXPECT_EQ(std::u16string(GetVexoMessage(103130)),
            u"An NC file cannot be created while a lesson is recorded or played.");
  // From here the runners open the real dialogs, which take their input from the script queue.
  lu::install_qt_runners();
  // Drops leftovers, so that the count of 0 at the end speaks for this test's entries alone.
  vxw::DialogScript::clear();
  vxw::DialogScript::push({156, {{1084, QStringLiteral("9")}, {1079, QStringLiteral("1")}}, true});
  JournPlaySettings m{0, 1, 3, 5};
  // Only controls 1084 and 1079 are scripted. The move speed therefore keeps its 5 and the
  // explanations their 1, while step goes from 0 to 1.
  EXPECT_EQ(JCfg_play_escape(u"", &m, u"", 0), 4);
  EXPECT_EQ(m.action_speed, 1) << "action speed 9 is the word 1";
  EXPECT_EQ(m.move_speed, 5);
  EXPECT_EQ(m.explanations, 1);
  EXPECT_EQ(m.step, 1);
  vxw::DialogScript::push({156, {}, false});
  EXPECT_EQ(JCfg_play_escape(u"", &m, u"", 0), 5) << "Quit";

  std::u16string text;
  // The box of F3 during a recording says what it is for: read when it is
  // open, then closed by Cancel.
  QString label;
  // Has to be queued before the call, which blocks until the box is closed. The timer fires inside
  // the box's own event loop, reads the labels and ends it.
  QTimer::singleShot(0, [&] {
    if (QWidget* d = QApplication::activeModalWidget()) {
      for (QLabel* l : d->findChildren<QLabel*>()) label += l->text();
      d->close();
    }
  });
  EXPECT_EQ(JCfg_record_escape(text, u""), 4);
  EXPECT_EQ(label, QString::fromStdU16String(GetVexoMessage(120802)));
  vxw::DialogScript::push({157, {{1077, QStringLiteral("  Cut the hole first  ")}}, true});
  // The text comes back without its outer spaces. The result 9 reports a text, 4 that there is
  // none.
  EXPECT_EQ(JCfg_record_escape(text, u""), 9);
  EXPECT_EQ(text, u"Cut the hole first");
  vxw::DialogScript::push({157, {{1077, QStringLiteral("")}}, true});
  EXPECT_EQ(JCfg_record_escape(text, u""), 4) << "OK on an empty text goes on";

  // New lesson (159) and the text dialog (161) open on the given texts and
  // give them back trimmed.
  std::u16string name, explanation = u"kept";
  // Only the name is typed. The explanation's control keeps the text it was opened with, so "kept"
  // comes back.
  vxw::DialogScript::push({159, {{1079, QStringLiteral("  Bend2 ")}}, true});
  EXPECT_EQ(lu::runners().new_lesson(name, explanation), 1);
  EXPECT_EQ(name, u"Bend2");
  EXPECT_EQ(explanation, u"kept");
  std::u16string t = u"Cut1";
  vxw::DialogScript::push({161, {}, true});
  EXPECT_EQ(lu::runners().enter_string(0, t), 1);
  EXPECT_EQ(t, u"Cut1");
  vxw::DialogScript::push({161, {{1077, QStringLiteral("x")}}, false});
  EXPECT_EQ(lu::runners().enter_string(1, t), 2);
  EXPECT_EQ(t, u"Cut1") << "cancel keeps the text";
  // Zero pending entries means that each pushed script was used by a dialog.
  EXPECT_EQ(vxw::DialogScript::pending(), 0u);
}

}  // namespace

#include "ordflat.h"
#include "ordmodule.h"
#include "partkit.h"
#include "prefkit.h"

namespace {

// Builds a rectangle with its corner at the origin. The contour has five points, the last equal to
// the first, which closes it. The caller owns the part.
std::unique_ptr<ModelPart> rect_part(const std::u16string& name, float w, float h, int qty) {
  auto p = std::make_unique<ModelPart>();
  p->setPartName(name);
  p->setPartMaterial(u"ST37");
  p->setPartThickness(10);
  p->setPartQuantity(qty);
  PartInternal c;
  for (auto [x, y] : {std::pair{0.f, 0.f}, {w, 0.f}, {w, h}, {0.f, h}, {0.f, 0.f}}) c.AddXY(x, y);
  p->addContour(c);
  return p;
}

// Records an order session, keeps the bytes of the order file, deletes it and lets the journal
// make it again. Apart from the times of writing, the two files must be equal.
TEST(Lesson, RecordedOrderSessionPlaysBackToTheSameOrderFile) {
  CMainFrame* f = frame();
  jobmod::set_new_order_runner(nullptr);  // the order's name as a key-in
  // The model and order files are written straight into these folders, so they have to exist
  // first.
  QDir().mkpath(QString::fromStdU16String(get_global_path(VXF_MODELS)));
  QDir().mkpath(QString::fromStdU16String(get_global_path(VXF_ORDERS)));
  {
    VexoModel m;
    m.name = u"LESSONM.mod";
    m.parts.push_back(rect_part(u"P1", 100, 50, 2));
    m.parts.push_back(rect_part(u"P2", 60, 60, 3));
    ASSERT_TRUE(partkit::write_file(bk::global_name(u"LESSONM.mod", VXF_MODELS), m));
  }
  // The workspace has its user settings stored before either run.
  n_wruser(0);
  user_free();
  ASSERT_EQ(SwitchModule(APP_START), 1);
  QApplication::processEvents();
  std::u16string jrn = temp_path("Order.jrn");
  std::u16string ord = bk::global_name(u"lesson1.ORD", VXF_ORDERS);
  // Without an old file, its existence after the session proves that the session wrote it.
  QFile::remove(QString::fromStdU16String(ord));

  // An ASSERT inside a lambda leaves only the lambda. The file check right after the call catches
  // a session that broke off.
  auto session = [&](bool recording) {
    if (recording) {
      ASSERT_EQ(JournApiRecordJurnal(jrn.c_str()), 1);
      ASSERT_TRUE(f->doCommand(APP_ORDER, sessionMgr::GetToolBarByButton(APP_ORDER), 0));
      ASSERT_EQ(get_module(), APP_ORDER);
      // The combo is searched by text because the index depends on which models the folder holds.
      // ChooseBarCombo then makes the choice as a recorded DlgBar event.
      int i = gui_bar_ex_find_combo_string(u"LESSONM", 10);
      ASSERT_GE(i, 0);
      ChooseBarCombo(10, i);
      ASSERT_TRUE(mod_is_model()) << "model chosen";
      // Queued before the command, because the new order command asks for the name while it runs.
      vxtest::host().keyins = {u"lesson1"};
      f->doCommand(11523, sessionMgr::GetToolBarByButton(11523), 0);  // new order
      ASSERT_TRUE(ord_is_order()) << "new order";
      f->doCommand(10455, sessionMgr::GetToolBarByButton(10455), 0);  // quantity by list
      f->doCommand(401, sessionMgr::GetToolBarByButton(401), 0);      // save
      f->doCommand(APP_START, nullptr, 0);
      ASSERT_EQ(JournApiReset(), 1);
    }
  };
  session(true);
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdU16String(ord))) << "the session made the order";
  // Read now, since the file is deleted before playback.
  const std::string recorded = slurp(ord);
  lk::Journal j;
  std::string err;
  ASSERT_TRUE(lk::read_journal(jrn, j, err)) << err;
  std::vector<std::string> kinds;
  for (const auto& e : j.events) kinds.push_back(e.kind + ":" + e.type);
  // In order: the order module, the model combo, new order, its key-in, quantity, save and back to
  // Start. The key-in stands after the command that asked for it.
  EXPECT_EQ(kinds, (std::vector<std::string>{"Widget:Toolbar", "Widget:DlgBar", "Widget:Toolbar", "Keyin:T",
                                             "Widget:Toolbar", "Widget:Toolbar", "Widget:Command"}));

  // A fresh workspace: no order, nothing loaded; the journal plays the
  // session again without a key-in from anyone.
  QFile::remove(QString::fromStdU16String(ord));
  ASSERT_EQ(SwitchModule(APP_START), 1);
  // Frees what the recording left in memory, so that playback has to choose the model and create
  // the order itself.
  order_free();
  model_free();
  // With no key-in waiting, the name lesson1 can only come from the journal.
  vxtest::host().keyins.clear();
  JournPlaySettings s{0, 0, 5, 5};
  EXPECT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1) << JournApiLastError();
  EXPECT_EQ(JournApiGetMode(), 0);
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdU16String(ord)));
  // Everything the session did is compared; the times of writing
  // (hh:mm:ss in UTF-16) may fall in two seconds.
  auto without_times = [](std::string t) {
    // A digit in UTF-16 is two bytes here: '0' to '9', then 0. The test of i + 1 keeps the read
    // inside the string.
    auto digit = [&](size_t i) { return i + 1 < t.size() && t[i] >= '0' && t[i] <= '9' && t[i + 1] == 0; };
    // Eight characters take 16 bytes: digits at 0, 2, 6, 8, 12 and 14, colons at 4 and 10. Adding
    // to i instead of subtracting from the size keeps strings shorter than 16 bytes from wrapping
    // around.
    for (size_t i = 0; i + 16 <= t.size(); ++i)
      if (digit(i) && digit(i + 2) && t[i + 4] == ':' && digit(i + 6) && digit(i + 8) && t[i + 10] == ':' &&
          digit(i + 12) && digit(i + 14))
        t.replace(i, 16, "TIME");
    return t;
  };
  EXPECT_EQ(without_times(slurp(ord)), without_times(recorded));
  // Guards against two files that agree only because almost nothing was written.
  EXPECT_EQ(slurp(ord).size() > 1000, true);
}

}  // namespace
