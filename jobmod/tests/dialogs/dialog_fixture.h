// The fixture of the dialog tests: one application for the program, and a
// job test with the dialog script empty before and after each test.
#pragma once

#include <QApplication>

#include "../job_fixture.h"
#include "vexodlg.h"

namespace jobtest {

inline QApplication* dialog_app() {
  static int argc = 1;
  static char name[] = "jobmod_dialog_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* a =
      qApp ? static_cast<QApplication*>(QCoreApplication::instance()) : new QApplication(argc, argv);
  return a;
}

class DialogTest : public JobTest {
 protected:
  void SetUp() override {
    dialog_app();
    JobTest::SetUp();
    vxw::DialogScript::clear();
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    JobTest::TearDown();
  }
};

}  // namespace jobtest
