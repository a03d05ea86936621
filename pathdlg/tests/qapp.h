// The one Qt application the dialog tests run their dialogs in.
#pragma once
#include <QApplication>

inline void ensure_qapp() {
  static int argc = 1;
  static char arg0[] = "pathdlg_tests";
  static char* argv[] = {arg0, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}
