// What a user's keys do to the run's report on the screen (the dialog run
// as the user sees it, not by script).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTimer>

#include "basekit.h"
#include "qtapp.h"
#include "report_commit.h"
#include "vexodlg.h"

using namespace batchrun;

namespace {

TEST(RunReportKeys, EscapeDoesNotAnswerTheReport) {
  vxtest::qt_app();
  vxw::DialogScript::clear();
  vxw::DialogScript::setAutomatic(false);
  display_choice() = DisplayChoice{};  // Yes, accept, preset
  bool open_after_escape = false;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    seen = true;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &esc);
    QTimer::singleShot(0, [&, w] {
      open_after_escape = QApplication::activeModalWidget() == w && w->isVisible();
      // The user answers No and presses OK.
      for (QRadioButton* b : w->findChildren<QRadioButton*>())
        if (b->text() == QStringLiteral("No")) b->setChecked(true);
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
  });
  QTimer::singleShot(5000, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(0);
  });
  int accept = -1, output = -1;
  AODispASCII(17416, &accept, &output);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(open_after_escape) << "Escape closed the report";
  EXPECT_EQ(accept, 0);
  display_choice() = DisplayChoice{};
}

}  // namespace
