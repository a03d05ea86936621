// Lesson playback of list, tree, grid-cell, sheet-page and dialog events on a
// small set of offscreen widgets: each event reaches the widget its recorded
// id names, and a record naming a missing widget or index stops the lesson
// with a message and plays nothing else.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "basekit.h"
#include "corekit.h"
#include "journal.h"
#include "lessonkit.h"
#include "lessons.h"
#include "listlistview.h"
#include "mainfrm.h"
#include "shell.h"
#include "testapp.h"
#include "tlviewview.h"
#include "vexodlg.h"

namespace {

// Builds a record for PlayWidgetEvent or GetWidgetPlayPoint. What the numbers mean depends on the
// type: owner is a pane or dialog id, or a packed grid cell; w1 is a list row, or the flag of a
// SwitchPage whose page is w2; t1 and t2 name a tree item and its child.
JournWidgetEvent event(const char* type, int owner, int id, const char16_t* text, int w1, int w2 = 0,
                       const char16_t* t1 = u"-", const char16_t* t2 = u"-") {
  return JournWidgetEvent{type, owner, u"-", id, text, w1, w2, 0, 0, t1, t2, 0, 0, 0, 0};
}

// A right-hand list pane (id 0x20001), the tree pane and a modal dialog
// 4242 with an edit, a check box, a button, a combo, a grid and a sheet.
class LessonPlay : public ::testing::Test {
 protected:
  // Puts the test's own list and tree in place of the frame's side panes, with immediate playback,
  // and starts with no messages shown. The dialog is left to the tests that need it.
  void SetUp() override {
    test_frame();
    RegisterJournalHooks();
    JournApiSetImmediate(1);
    // Copied before the panes are replaced, as TearDown needs the frame's own ones back.
    saved = side_panes();
    list = new CListListView;
    // The two numbers form one id, the second in the high word: 2 * 65536 + 1 = 131073, which is
    // 0x20001. Records use that number, and so do the messages.
    list->SetID(1, 2);
    fill_items();
    tree = new CTLViewView;
    auto* top = new QTreeWidgetItem(tree->tree(), QStringList{"MOD1"});
    new QTreeWidgetItem(top, QStringList{"P1"});
    new QTreeWidgetItem(top, QStringList{"P2"});
    side_panes().right = list;
    side_panes().tree = tree;
    // Set to 0 so that a test can see a selection write the pane's id here.
    side_panes().current_list_id = 0;
    vxtest::host().shown.clear();
  }
  // The order matters: the dialog goes first, then the engine is reset and the frame's panes are
  // put back, and only then are the widgets deleted. The global panes thus never point at a
  // deleted list or tree.
  void TearDown() override {
    close_dialog();
    JournApiReset();
    side_panes() = saved;
    delete list;
    delete tree;
  }
  // The number in a row's text equals its row index, so a check can tell whether the text or the
  // index chose the row. It can be called again: setItem replaces and deletes the old item.
  void fill_items() {
    QTableWidget* l = list->getListCtrl();
    l->setColumnCount(1);
    l->setRowCount(3);
    for (int r = 0; r < 3; ++r) l->setItem(r, 0, new QTableWidgetItem(QString("ITEM%1").arg(r)));
  }
  // Makes a fresh dialog with the first page and combo entry "A" current, an empty edit and a grid
  // without items. The checks for "nothing played" rely on this state.
  void open_dialog() {
    dlg = new VexoDlg(4242);
    auto* lay = new QVBoxLayout(dlg);
    edit = new QLineEdit;
    check = new QCheckBox;
    button = new QPushButton("Go");
    combo = new QComboBox;
    combo->addItems({"A", "B"});
    grid = new QTableWidget(3, 2);
    sheet = new QTabWidget;
    for (const char* page : {"One", "Two", "Three"}) sheet->addTab(new QWidget, page);
    // The layout makes the dialog the parent of the controls, so deleting the dialog deletes them
    // too.
    for (QWidget* w : std::initializer_list<QWidget*>{edit, check, button, combo, grid, sheet}) lay->addWidget(w);
    // Playback finds a control by this id, so the numbers must agree with those in the records.
    dlg->setControlId(edit, 1001);
    dlg->setControlId(check, 1002);
    dlg->setControlId(button, 1003);
    dlg->setControlId(combo, 1004);
    dlg->setControlId(grid, 1010);
    dlg->setControlId(sheet, 1020);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    dlg->show();
    // Lets the show take effect before a test plays into the dialog.
    QApplication::processEvents();
  }
  // May be called with no dialog open, as deleting null does nothing. The control pointers are not
  // reset, so they may be used only while dlg is not null.
  void close_dialog() {
    delete dlg;
    dlg = nullptr;
  }
  // Gives 1 when the event was played and 0 when it was not. The separate result value is not
  // needed by these tests.
  int play(const JournWidgetEvent& e) {
    int result = 0;
    return PlayWidgetEvent(&e, &result);
  }
  // Plays a journal; the texts of the messages shown.
  std::vector<std::u16string> play_journal(const std::vector<lk::JournEvent>& events) {
    // Writes the events to a file and plays it through the engine, so that reading the journal and
    // stopping are covered as well. Immediate mode means playback is over when the call returns.
    std::string dir = vxtest::workspace() + "/lessonplay";
    QDir().mkpath(QString::fromStdString(dir));
    std::u16string path = bk::from_utf8(dir + "/Play.jrn");
    lk::Journal j;
    j.events = events;
    EXPECT_TRUE(lk::write_journal(path, j));
    // Cleared just before playing, so the texts returned belong to this journal alone.
    vxtest::host().shown.clear();
    JournPlaySettings s{0, 0, 5, 5};
    JournApiPlayJurnal(path.c_str(), &s);
    std::vector<std::u16string> texts;
    for (const auto& m : vxtest::host().shown) texts.push_back(m.text);
    return texts;
  }
  // Empty when nothing was shown, so it can be streamed into a failed check at any time.
  std::u16string last_message() const {
    return vxtest::host().shown.empty() ? u"" : vxtest::host().shown.back().text;
  }

  SidePanes saved;
  CListListView* list = nullptr;
  CTLViewView* tree = nullptr;
  // Null while no dialog is open; the tests use that to decide whether the controls may be read.
  VexoDlg* dlg = nullptr;
  QLineEdit* edit = nullptr;
  QCheckBox* check = nullptr;
  QPushButton* button = nullptr;
  QComboBox* combo = nullptr;
  QTableWidget* grid = nullptr;
  QTabWidget* sheet = nullptr;
  // Counts real clicked signals, which shows that playing a button presses it.
  int clicks = 0;
};

TEST_F(LessonPlay, ListAndTreeEventsSelectTheRecordedRows) {
  // The row showing the recorded text wins over a recorded row that moved.
  EXPECT_EQ(play(event("ListCtrl", 0x20001, 0, u"ITEM2", 0)), 1);
  EXPECT_EQ(list->getListCtrl()->currentRow(), 2);
  EXPECT_EQ(side_panes().current_list_id, 0x20001) << "the pane's selection followed";
  // With an empty text there is nothing to search for, so the recorded row 1 decides.
  EXPECT_EQ(play(event("ListCtrl", 0x20001, 0, u"", 1)), 1);
  EXPECT_EQ(list->getListCtrl()->currentRow(), 1);
  float pt[2] = {-1, -1};
  const JournWidgetEvent at = event("ListCtrl", 0x20001, 0, u"ITEM1", 1);
  EXPECT_EQ(GetWidgetPlayPoint(&at, pt), 1);
  EXPECT_EQ(FindPaneListCtrl(0x20001), list->getListCtrl());
  EXPECT_EQ(FindPaneListCtrl(0x20002), nullptr) << "the upper list only when it is shown";

  // The two last texts are the item and its child. A "-" for the child, as in the next event,
  // selects the item itself.
  EXPECT_EQ(play(event("TreeView", 0, 0, u"-", 1, 0, u"MOD1", u"P2")), 1);
  ASSERT_NE(tree->tree()->currentItem(), nullptr);
  EXPECT_EQ(tree->tree()->currentItem()->text(0), "P2");
  EXPECT_EQ(play(event("TreeView", 0, 0, u"-", -1, 0, u"MOD1", u"-")), 1);
  EXPECT_EQ(tree->tree()->currentItem()->text(0), "MOD1");
  EXPECT_EQ(vxtest::host().shown.size(), 0u);

  // A list click while recording is a ListCtrl event that plays back.
  std::u16string jrn = bk::from_utf8(vxtest::workspace() + "/lessonplay_rec.jrn");
  ASSERT_EQ(JournApiRecordJurnal(jrn.c_str()), 1);
  // The start of a recording enters Start, which refills the side panes.
  side_panes().right = list;
  // The rows have to be there again before one is selected, because the recorded text is read from
  // the row.
  fill_items();
  list->OnItemSelected(list->getListCtrl(), 0);
  emit tree->tree()->itemClicked(tree->tree()->topLevelItem(0)->child(0), 0);
  const lk::Journal& rec = lk::current_journal();
  ASSERT_GE(rec.events.size(), 2u);
  // Counted from the end, since the start of the recording may have put events in front. With
  // exactly two events this is index 0.
  const lk::JournEvent& le = rec.events[rec.events.size() - 2];
  EXPECT_EQ(le.type, "ListCtrl");
  EXPECT_EQ(le.i(0), 0x20001);
  EXPECT_EQ(le.t(1), u"ITEM0");
  EXPECT_EQ(rec.events.back().type, "TreeView");
  EXPECT_EQ(rec.events.back().t(2), u"MOD1");
  EXPECT_EQ(rec.events.back().t(3), u"P1");
  JournApiSetMode(0);
}

TEST_F(LessonPlay, DialogGridAndSheetEventsReachTheCurrentDialog) {
  open_dialog();
  ASSERT_EQ(CurrentLessonDialog(), dlg) << "the engine knows the dialog once shown";
  // The kind of control decides what the text means: an edit takes it as content, a check box
  // takes "1" as checked, a button is pressed whatever it says, and a combo looks for the entry.
  EXPECT_EQ(play(event("Dialog", 4242, 1001, u"12.5", 1)), 1);
  EXPECT_EQ(edit->text(), "12.5");
  EXPECT_EQ(play(event("Dialog", 4242, 1002, u"1", 1)), 1);
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(play(event("Dialog", 4242, 1003, u"-", 1)), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(play(event("Dialog", 4242, 1004, u"B", 1)), 1);
  EXPECT_EQ(combo->currentText(), "B");

  // The cell is packed as column * 65536 + row: (1 << 16) | 2 is column 1, row 2. The grid starts
  // without items, so playing the event also has to create one.
  EXPECT_EQ(play(event("GridCell", (1 << 16) | 2, 1010, u"7.5", 1)), 1);
  EXPECT_EQ(grid->currentRow(), 2);
  EXPECT_EQ(grid->currentColumn(), 1);
  ASSERT_NE(grid->item(2, 1), nullptr);
  EXPECT_EQ(grid->item(2, 1)->text(), "7.5");

  // The first number is the flag, the second the page counted from 0, so this turns to "Three".
  EXPECT_EQ(play(event("SwitchPage", 0, 1020, u"-", 1, 2)), 1);
  EXPECT_EQ(sheet->currentIndex(), 2);
  EXPECT_EQ(play(event("SwitchPage", 0, 1020, u"-", 0, 1)), 0) << "without its flag nothing happens";
  EXPECT_EQ(sheet->currentIndex(), 2);

  // Only positions are asked for here, one for each kind of event that lives in a dialog.
  float pt[2] = {0, 0};
  for (JournWidgetEvent e : {event("Dialog", 4242, 1001, u"", 1), event("GridCell", 1, 1010, u"", 0),
                             event("SwitchPage", 0, 1020, u"-", 1, 1)})
    EXPECT_EQ(GetWidgetPlayPoint(&e, pt), 1) << e.type;
  EXPECT_TRUE(vxtest::host().shown.empty());

  // The end of the dialog: Cancel closes it and the engine forgets it.
  EXPECT_EQ(play(event("Dialog", 9999, 2, u"-", 1)), 0);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->result(), int(QDialog::Rejected));
  EXPECT_EQ(CurrentLessonDialog(), nullptr);
}

// Each damaged record of a new kind, followed by one that would turn the
// sheet to page 1: the lesson stops with the message and the sheet stays.
TEST_F(LessonPlay, DamagedRecordsStopTheLessonAndPlayNothingElse) {
  // In a journal event the numbers are owner, id, w1 and w2, and the texts are "-", text, t1 and
  // t2, in the order event() fills them. For example, 0x30000 as owner appears in the message as
  // 196608.
  struct Case {
    lk::JournEvent bad;
    const char16_t* says;
    // Whether dialog 4242 is open during playback, which can be the whole reason for the stop.
    // MOD1/P1 exists in the tree but is refused while the dialog is open, and grid cell 0 is valid
    // but has no grid without it.
    bool dialog;
  } cases[] = {
      {{"Widget", "ListCtrl", {0x30000, 0, 0}, {u"-", u"ITEM0"}, 0, 0}, u"Cannot find VexoListCtrl with Id=196608 :(",
       false},
      {{"Widget", "ListCtrl", {0x20001, 0, 99}, {u"-", u""}, 0, 0},
       u"Cannot find item <> in VexoListCtrl with Id=131073 :(", false},
      {{"Widget", "ListCtrl", {0x20001, 0, 0}, {u"-", u"GONE"}, 0, 0},
       u"Cannot find item <GONE> in VexoListCtrl with Id=131073 :(", false},
      {{"Widget", "ListCtrl", {77, 0, 0}, {u"-", u"x"}, 0, 0}, u"Cannot find VexoListCtrl with Id=77 :(", true},
      {{"Widget", "TreeView", {0, 0, 0}, {u"-", u"-", u"MOD1", u"P9"}, 0, 0},
       u"Cannot find item <MOD1>-<P9>with Id=0 :(", false},
      {{"Widget", "TreeView", {0, 0, 0}, {u"-", u"-", u"MOD1", u"P1"}, 0, 0}, u"Invalid modal dialog <4242>", true},
      {{"Widget", "GridCell", {(2 << 16) | 0, 1010, 1}, {u"-", u"x"}, 0, 0}, u"Cannot find grid cell :(", true},
      {{"Widget", "GridCell", {-1, 1010, 1}, {u"-", u"x"}, 0, 0}, u"Cannot find grid cell :(", true},
      {{"Widget", "GridCell", {0, 1010, 1}, {u"-", u"x"}, 0, 0}, u"Cannot find grid cell :(", false},
      {{"Widget", "SwitchPage", {0, 1020, 1, 3}, {}, 0, 0}, u"Cannot find sheet_tab :(", true},
      {{"Widget", "SwitchPage", {0, 1020, 1, -1}, {}, 0, 0}, u"Cannot find sheet_tab :(", true},
      {{"Widget", "Dialog", {4242, 77, 1}, {u"-", u"x"}, 0, 0}, u"Cannot find control with btnID=77 in dialog :(",
       true},
      {{"Widget", "Dialog", {4242, 1004, 1}, {u"-", u"Q"}, 0, 0},
       u"The value <Q> does not fit control 1004 of dialog 4242 :(", true},
      {{"Widget", "Dialog", {4242, 1001, 1}, {u"-", u"x"}, 0, 0}, u"Invalid dialog with btnID=1001 :", false},
  };
  for (const Case& c : cases) {
    if (c.dialog) open_dialog();
    const lk::JournEvent next{"Widget", "SwitchPage", {0, 1020, 1, 1}, {}, 0, 0};
    // Both events go into one journal. If the first did not stop the lesson, the second would turn
    // the sheet to page 1.
    std::vector<std::u16string> shown = play_journal({c.bad, next});
    const std::string what = c.bad.type + " " + bk::to_utf8(c.says);
    ASSERT_FALSE(shown.empty()) << what;
    EXPECT_EQ(shown.back(), c.says) << what;
    EXPECT_EQ(JournApiGetMode(), 0) << what;
    // Without a dialog there are no controls to look at, and the message and the mode are the
    // whole check.
    if (dlg) {
      EXPECT_EQ(sheet->currentIndex(), 0) << what << ": nothing after the stop played";
      EXPECT_EQ(edit->text(), "") << what;
      EXPECT_EQ(combo->currentText(), "A") << what;
    }
    // Done in each round, so that the next case starts with a new sheet on page 0, or with no
    // dialog at all.
    close_dialog();
  }
}

// Turns immediate mode off to check that starting a lesson returns before its first event has run,
// and that the event then comes through the event loop.
TEST_F(LessonPlay, PacedPlaybackRunsOnTheTimer) {
  open_dialog();
  JournApiSetImmediate(0);
  std::string dir = vxtest::workspace() + "/lessonplay";
  QDir().mkpath(QString::fromStdString(dir));
  std::u16string path = bk::from_utf8(dir + "/Paced.jrn");
  lk::Journal j;
  j.events = {{"Widget", "SwitchPage", {0, 1020, 1, 1}, {}, 0, 0}};
  ASSERT_TRUE(lk::write_journal(path, j));
  JournPlaySettings s{0, 0, 1, 1};  // the fastest: 60 ms before the action
  // Here 1 means started, not finished.
  EXPECT_EQ(JournApiPlayJurnal(path.c_str(), &s), 1);
  EXPECT_EQ(sheet->currentIndex(), 0) << "the event waits for its time";
  // Limits the wait: the loop ends when the page turns, or after 5 seconds if it never does.
  QElapsedTimer t;
  t.start();
  while (sheet->currentIndex() == 0 && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(sheet->currentIndex(), 1);
  JournApiReset();
  // Later tests expect events to have been played when the call returns.
  JournApiSetImmediate(1);
}


// A dialog a command opens: an edit, a check box and OK (id 1); Cancel is
// not a field, so that only the end of the dialog records it.
class AskDlg : public VexoDlg {
 public:
  // The ids are given in the constructor, before the dialog can be shown, so that its controls are
  // known by number from the start.
  AskDlg() : VexoDlg(4343) {
    auto* lay = new QVBoxLayout(this);
    edit = new QLineEdit;
    check = new QCheckBox;
    ok = new QPushButton("OK");
    for (QWidget* w : std::initializer_list<QWidget*>{edit, check, ok}) lay->addWidget(w);
    setControlId(edit, 1001);
    setControlId(check, 1002);
    setControlId(ok, IDOK);
    connect(ok, &QPushButton::clicked, this, &VexoDlg::accept);
  }
  QLineEdit* edit;
  QCheckBox* check;
  QPushButton* ok;
};

constexpr int kAskCommand = 9871;
// Owned by the test: ask_command creates it, and the test deletes it before running the command
// again, which overwrites the pointer.
AskDlg* g_live = nullptr;  // the dialog of a recording, worked by the test
// What one modal run of the dialog ended with, noted so that the test can check it after the
// dialog itself is gone.
struct Asked {
  int result;
  QString text;
  bool checked;
};
std::vector<Asked> g_asked;

// Opens the dialog in two ways. While recording (mode 2) it is shown without blocking, so that the
// test can work it line by line. Otherwise DoModal blocks until the playback timer has filled and
// ended it, and the values are then read from the still living object.
int ask_command(int) {
  if (JournApiGetMode() == 2) {
    g_live = new AskDlg;
    g_live->show();
    return 1;
  }
  AskDlg d;
  int r = d.DoModal();
  g_asked.push_back({r, d.edit->text(), d.check->isChecked()});
  return 1;
}

TEST_F(LessonPlay, DialogWorkRecordedPlaysBackIntoTheDialogTheCommandOpens) {
  CMainFrame* f = test_frame();
  // The command must be in the table before it is recorded or played.
  mbm_add_item_to_table(kAskCommand, ask_command);
  std::string dir = vxtest::workspace() + "/lessonplay";
  QDir().mkpath(QString::fromStdString(dir));
  std::u16string path = bk::from_utf8(dir + "/Ask.jrn");
  ASSERT_EQ(JournApiRecordJurnal(path.c_str()), 1);
  f->doCommand(kAskCommand, nullptr, 0);
  ASSERT_NE(g_live, nullptr);
  // setText does not emit editingFinished, which a user causes by leaving the field, so the test
  // emits it itself.
  g_live->edit->setText("12.5");
  emit g_live->edit->editingFinished();
  emit g_live->edit->editingFinished();  // leaving it again changes nothing
  g_live->check->click();
  g_live->ok->click();
  EXPECT_FALSE(g_live->isVisible());
  // The command is run once more below and stores a new dialog in g_live.
  delete g_live;
  f->doCommand(kAskCommand, nullptr, 0);
  g_live->reject();  // Esc
  delete g_live;
  g_live = nullptr;
  ASSERT_EQ(JournApiReset(), 1);
  lk::Journal j;
  std::string err;
  ASSERT_TRUE(lk::read_journal(path, j, err)) << err;
  std::vector<std::string> seen;
  for (const auto& e : j.events)
    seen.push_back(e.type + " " + std::to_string(e.i(0)) + " " + std::to_string(e.i(1)) + " " + bk::to_utf8(e.t(1)));
  // Two runs of the command give six events. The edit appears once although it was left twice, OK
  // is the control with id 1, and Esc is recorded as dialog 9999 with id 2.
  EXPECT_EQ(seen, (std::vector<std::string>{"Command 0 9871 -", "Dialog 4343 1001 12.5", "Dialog 4343 1002 1",
                                            "Dialog 4343 1 -", "Command 0 9871 -", "Dialog 9999 2 -"}));

  // Played at the fastest pace: the dialogs open modally and the steps of
  // the timer fill and end them.
  g_asked.clear();
  JournApiSetImmediate(0);
  JournPlaySettings s{0, 0, 1, 1};
  EXPECT_EQ(JournApiPlayJurnal(path.c_str(), &s), 1) << JournApiLastError();
  // Both dialogs have to open, be filled and end within 8 seconds; the loop stops as soon as two
  // results are noted.
  QElapsedTimer t;
  t.start();
  while (g_asked.size() < 2 && t.elapsed() < 8000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  JournApiReset();
  JournApiSetImmediate(1);
  ASSERT_EQ(g_asked.size(), 2u) << "both dialogs ended";
  // The first run must bring back the recorded values and OK, the second only the cancel.
  EXPECT_EQ(g_asked[0].result, IDOK);
  EXPECT_EQ(g_asked[0].text, "12.5");
  EXPECT_TRUE(g_asked[0].checked);
  EXPECT_EQ(g_asked[1].result, IDCANCEL);
  EXPECT_TRUE(vxtest::host().shown.empty()) << vxtest::u8(last_message());
}


TEST_F(LessonPlay, ToolbarPlayPointLiesOnItsButton) {
  CMainFrame* f = test_frame();
  ASSERT_EQ(SwitchModule(APP_START), 1);
  QApplication::processEvents();
  // The bar is looked up by a button it carries, so the test does not depend on a fixed bar
  // number.
  GuiToolBar* bar = sessionMgr::GetToolBarByButton(APP_CUT);
  ASSERT_NE(bar, nullptr);
  QToolBar* tb = f->toolBar(bar->GetBarId());
  ASSERT_NE(tb, nullptr);
  JournWidgetEvent e = event("Toolbar", bar->GetBarId(), APP_CUT, u"-", 0);
  float pt[2] = {-1, -1};
  ASSERT_EQ(GetWidgetPlayPoint(&e, pt), 1);
  // Play points are in screen coordinates, so the tool bar's rectangle is moved there before the
  // comparison.
  const QRect on_screen(tb->mapToGlobal(QPoint(0, 0)), tb->size());
  EXPECT_TRUE(on_screen.contains(int(pt[0]), int(pt[1]))) << pt[0] << " " << pt[1];
  // The two ways to have no point: a real bar without such a button, and a real command on a bar
  // that does not exist.
  JournWidgetEvent missing = event("Toolbar", bar->GetBarId(), 57665, u"-", 0);
  EXPECT_EQ(GetWidgetPlayPoint(&missing, pt), 0);
  JournWidgetEvent no_bar = event("Toolbar", 4711, APP_CUT, u"-", 0);
  EXPECT_EQ(GetWidgetPlayPoint(&no_bar, pt), 0);
  EXPECT_TRUE(vxtest::host().shown.empty()) << "a play point stops nothing";
}

}  // namespace

namespace {

// The menu bar entry (its pull-down's action) that leads to a command.
QAction* menu_title(QMenuBar* bar, const char16_t* title) {
  // Compares the whole title exactly and gives null when no entry has it.
  for (QAction* a : bar->actions())
    if (a->text() == QString::fromStdU16String(title)) return a;
  return nullptr;
}

// A command's play point is where its entry lies once the user opens its
// menu (and sub-menu) on the real frame's menu bar.
TEST_F(LessonPlay, CommandPlayPointLiesOnItsMenuEntry) {
  CMainFrame* f = test_frame();
  ASSERT_EQ(SwitchModule(APP_START), 1);
  f->show();
  QApplication::processEvents();
  // The cast gives null if the frame's menu widget is of another class, which the next line
  // catches.
  auto* bar = qobject_cast<QMenuBar*>(f->menuWidget());
  ASSERT_NE(bar, nullptr);

  struct Case {
    int id;
    const char16_t* title;
    const char16_t* sub;  // sub-menu entry on the way, or null
  };
  // Three entries lie directly in a pull-down menu and two in a sub-menu, where the point depends
  // on both menus.
  for (const Case& c : {Case{APP_ORDER, u"Module", nullptr}, Case{APP_DIRECTIONS, u"Module", nullptr},
                        Case{2101, u"File", nullptr}, Case{11257, u"Preferences", u"Background color"},
                        Case{1202, u"Preferences", u"Mouse Buttons"}}) {
    SCOPED_TRACE(c.id);
    JournWidgetEvent e = event("Command", 0, c.id, u"-", -1);
    float pt[2] = {-1, -1};
    // Asked while the menus are still closed, so the position has to be worked out without an open
    // menu to measure.
    ASSERT_EQ(GetWidgetPlayPoint(&e, pt), 1);
    const QPoint at{int(pt[0]), int(pt[1])};
    // Open the menus as a user does and ask which entry lies under the point.
    QAction* top = menu_title(bar, c.title);
    ASSERT_NE(top, nullptr);
    bar->setActiveAction(top);
    QApplication::processEvents();
    QMenu* menu = top->menu();
    ASSERT_TRUE(menu->isVisible());
    if (c.sub) {
      QAction* via = nullptr;
      for (QAction* a : menu->actions())
        if (a->text() == QString::fromStdU16String(c.sub)) via = a;
      ASSERT_NE(via, nullptr);
      menu->setActiveAction(via);
      QApplication::processEvents();
      menu = via->menu();
      ASSERT_TRUE(menu->isVisible());
    }
    // actionAt expects coordinates within the menu, so the screen point is converted first. It
    // gives null if no entry lies there.
    QAction* under = menu->actionAt(menu->mapFromGlobal(at));
    ASSERT_NE(under, nullptr) << at.x() << " " << at.y();
    EXPECT_EQ(under->data().toInt(), c.id);
    // Closes the menus again, so that the next case also asks for its point with the menus closed.
    top->menu()->hide();
    bar->setActiveAction(nullptr);
    QApplication::processEvents();
  }
  // A command on no menu (a key, a bar button only) has no menu point.
  JournWidgetEvent none = event("Command", 0, 4711, u"-", -1);
  float pt[2] = {-1, -1};
  EXPECT_EQ(GetWidgetPlayPoint(&none, pt), 0);
  // A refusal leaves the caller's point as it was.
  EXPECT_EQ(pt[0], -1);
  EXPECT_TRUE(vxtest::host().shown.empty()) << "a play point stops nothing";
}

}  // namespace

namespace {

// Paced playback of a menu command shows the way: the pointer goes to the
// entry, its menu opens with the entry highlighted, and only then the
// command runs and the menu closes.
TEST_F(LessonPlay, PacedMenuCommandOpensItsMenuFirst) {
  CMainFrame* f = test_frame();
  ASSERT_EQ(SwitchModule(APP_START), 1);
  f->show();
  QApplication::processEvents();
  JournWidgetEvent order = event("Command", 0, APP_ORDER, u"-", -1);
  float pt[2] = {0, 0};
  // Taken before the lesson starts, as the place where the pointer is expected once the menu is
  // open.
  ASSERT_EQ(GetWidgetPlayPoint(&order, pt), 1);

  std::string dir = vxtest::workspace() + "/lessonplay";
  QDir().mkpath(QString::fromStdString(dir));
  std::u16string path = bk::from_utf8(dir + "/Menu.jrn");
  lk::Journal j;
  j.events = {{"Widget", "Command", {0, APP_ORDER, -1}, {u"-", u"-"}, 0, 0}};
  ASSERT_TRUE(lk::write_journal(path, j));
  JournApiSetImmediate(0);
  JournPlaySettings s{0, 0, 1, 1};
  // Returns as soon as the lesson has started; the steps run in the loop below.
  ASSERT_EQ(JournApiPlayJurnal(path.c_str(), &s), 1);
  QElapsedTimer t;
  t.start();
  bool seen_open = false;
  // Ends when the command has changed the module, or after 5 seconds. The short slices of event
  // processing give the loop a chance to see the menu while it is open.
  while (get_module() != APP_ORDER && t.elapsed() < 5000) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    // The lesson's start puts the Start module's menu up anew: the bar of
    // the moment.
    auto* bar = qobject_cast<QMenuBar*>(f->menuWidget());
    QAction* module = bar ? menu_title(bar, u"Module") : nullptr;
    // Looks only while Start is still the module, which means that the command has not run yet.
    if (module && module->menu()->isVisible() && get_module() == APP_START) {
      // The checks in this block run only if the menu is seen open. Without the flag the test
      // would pass when it never opened.
      seen_open = true;
      QAction* active = module->menu()->activeAction();
      EXPECT_TRUE(active && active->data().toInt() == APP_ORDER);
      EXPECT_EQ(QCursor::pos(), QPoint(int(pt[0]), int(pt[1])));
    }
  }
  EXPECT_TRUE(seen_open) << "the menu was open before the command ran";
  EXPECT_EQ(get_module(), APP_ORDER);
  // Fetched again, as the bar of the Start module may have been replaced when the module changed.
  auto* now = qobject_cast<QMenuBar*>(f->menuWidget());
  for (QAction* a : now->actions()) EXPECT_FALSE(a->menu() && a->menu()->isVisible()) << "no menu left open";
  JournApiReset();
  JournApiSetImmediate(1);
  // Leaves the program in Start, as the command has moved it to the order module.
  ASSERT_EQ(SwitchModule(APP_START), 1);
  EXPECT_TRUE(vxtest::host().shown.empty()) << vxtest::u8(last_message());
}

}  // namespace
