// The one QApplication of a test program that shows dialogs or widgets: made
// on first use (offscreen under the test environment), or the one that is
// already there.
#pragma once
#include <QApplication>

namespace vxtest {

inline QApplication* qt_app() {
  static QApplication* a = [] {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
    static int argc = 1;
    static char arg0[] = "vexo5_tests";
    static char* argv[] = {arg0, nullptr};
    return new QApplication(argc, argv);
  }();
  return a;
}

}  // namespace vxtest
