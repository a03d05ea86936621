// Through the frame: a bar button shows pressed while its command's picks
// run and is released when the command ends; the status line shows the
// module's idle text after Escape, and a dialog's title, not the prompt of
// the command before, while a modal dialog is open.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "corekit.h"
#include "mainfrm.h"
#include "statusbar.h"
#include "testapp.h"

namespace {

constexpr int kBar = 91;
constexpr int kPick = 9411, kDialog = 9412, kRefused = 9413;
constexpr long kPrompt = 20009;  // any message with a text

int g_runs = 0;
QString g_line_in_dialog;

int picked(guiTask*) { return 0; }

int command(int id) {
  ++g_runs;
  switch (id) {
    case kPick: {
      act_clear_actionMgr();
      guiTask* t = act_get_app_task();
      act_add_action(t, "ANY_POINT", KRN_ACT_POINT, kPrompt, 0, 0, 0, 0);
      act_set_processor_cb(t, picked);
      return doAppStart();
    }
    case kDialog: {
      // Opened while the picks of the command before still wait.
      QDialog d(GetMainFrame());
      d.setWindowTitle(QStringLiteral("Measure"));
      QTimer::singleShot(0, &d, [&d] {
        g_line_in_dialog = GetMainFrame()->statusBarEx()->paneText(0);
        d.accept();
      });
      d.exec();
      act_cancel_task();
      return 1;
    }
    case kRefused:
      krn_set_curr_msg(u"Nothing to measure.");
      return 1;
    default:
      return 0;
  }
}

class ToolsModule : public PlainModule {
 public:
  int appEnter(int id) override {
    gui_start_dialog(u"Choose a command", id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    gui_exec_group(u"Tools", 0, kBar, "", kPick, kRefused, -1, 0);
    for (int c = kPick; c <= kRefused; ++c) mbm_add_item_to_table(c, command);
    return 0;
  }
};

ToolsModule g_tools;
PlainModule g_plain_after;

QAction* action(QToolBar* tb, int id) {
  for (QAction* a : tb->actions())
    if (a->data().toInt() == id) return a;
  return nullptr;
}

void click(QToolBar* tb, int id) {
  const int before = g_runs;
  QTest::mouseClick(tb->widgetForAction(action(tb, id)), Qt::LeftButton);
  QTest::qWaitFor([before] { return g_runs > before; });
  QCoreApplication::processEvents();
}

TEST(BarPresses, AButtonFollowsItsCommandAndTheStatusLineFollowsThePicks) {
  CMainFrame* f = test_frame();
  krn_add_app_cb(APP_NEST, [] { changeCurApp(&g_tools); });
  krn_do_app_cb(APP_NEST);
  krn_app_start(APP_NEST);
  QCoreApplication::processEvents();
  QToolBar* tb = f->toolBar(kBar);
  ASSERT_NE(tb, nullptr);
  for (int id : {kPick, kDialog, kRefused}) ASSERT_NE(action(tb, id), nullptr) << id;
  CColoredStatusBar* line = f->statusBarEx();
  const QString prompt = QString::fromStdU16String(GetVexoMessage(kPrompt));
  ASSERT_FALSE(prompt.isEmpty());
  const QString idle = QStringLiteral("Choose a command");
  EXPECT_EQ(line->paneText(0), idle);

  struct Case {
    const char* how;
    void (*end)();
  } ends[] = {
      {"Escape", [] { krn_input_key(0, 0, 27); }},
      {"its pick", [] { krn_input_button(1, 1, 10, 10); }},
      {"the right button", [] { krn_input_button(1, 3, 10, 10); }},
  };
  for (const Case& c : ends) {
    SCOPED_TRACE(c.how);
    click(tb, kPick);
    EXPECT_TRUE(action(tb, kPick)->isChecked()) << "pressed while its pick waits";
    EXPECT_EQ(line->paneText(0), prompt);
    c.end();
    QCoreApplication::processEvents();
    EXPECT_FALSE(action(tb, kPick)->isChecked()) << "released when the command ended";
    EXPECT_EQ(line->paneText(0), idle) << "the prompt went with the picks";
  }

  // A command refused at once: its button does not stay pressed, its reason
  // stays on the status line.
  click(tb, kRefused);
  EXPECT_FALSE(action(tb, kRefused)->isChecked());
  EXPECT_EQ(line->paneText(0), QStringLiteral("Nothing to measure."));

  // A dialog opened while another command's picks wait.
  click(tb, kPick);
  ASSERT_EQ(line->paneText(0), prompt);
  click(tb, kDialog);
  EXPECT_EQ(g_line_in_dialog, QStringLiteral("Measure")) << "not the prompt of the command before";
  EXPECT_FALSE(action(tb, kPick)->isChecked());
  EXPECT_FALSE(action(tb, kDialog)->isChecked()) << "over with its dialog";
  EXPECT_EQ(line->paneText(0), idle);

  // A question of the program's own (no title of its own): the line of the
  // work that asks stays under it.
  krn_set_curr_msg(u"Group 1/2  Plate 3  nest 61.0 %");
  {
    QDialog d(f);
    d.setWindowTitle(QStringLiteral("Vexo"));
    QString under;
    QTimer::singleShot(0, &d, [&] {
      under = line->paneText(0);
      d.accept();
    });
    d.exec();
    EXPECT_EQ(under, QStringLiteral("Group 1/2  Plate 3  nest 61.0 %"));
  }

  krn_add_app_cb(APP_NEST, [] { changeCurApp(&g_plain_after); });
  krn_do_app_cb(APP_START);
  krn_app_start(APP_START);
  QCoreApplication::processEvents();
}

}  // namespace
