// The one QApplication of the test program, made after the environment that
// keeps the profile and the runtime folder inside the test workspace.
#pragma once
#include <QApplication>
#include <QDir>
#include <cstdlib>

#include <gtest/gtest.h>

#include "testsupport.h"

inline QApplication* test_app() {
  static QApplication* a = [] {
    std::string ws = vxtest::workspace();
    QDir().mkpath(QString::fromStdString(ws + "/config"));
    QDir().mkpath(QString::fromStdString(ws + "/runtime"));
    QFile::setPermissions(QString::fromStdString(ws + "/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_CONFIG_HOME", (ws + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (ws + "/runtime").c_str(), 1);
    static int argc = 1;
    static char arg0[] = "vexo5_tests";
    static char* argv[] = {arg0, nullptr};
    auto* app = new QApplication(argc, argv);
    app->setOrganizationName("VEXO2000 Setting");
    app->setApplicationName("vexo5");
    return app;
  }();
  return a;
}

#include "mainfrm.h"
#include "menus.h"

// One frame for the whole test program, made the way start-up makes it.
inline CMainFrame* test_frame() {
  static CMainFrame* f = [] {
    test_app();
    vx_register_menus();
    auto* fr = new CMainFrame;
    if (!fr->OnCreate()) ADD_FAILURE() << "the frame could not be made";
    fr->show();
    fr->resize(1200, 800);
    QApplication::processEvents();
    return fr;
  }();
  return f;
}

#include "corekit.h"

// A module that only becomes current: entering it stays there, leaving it
// lets the next module in, and every other step does nothing. Tests put it
// (or a module made from it that notes one thing) in place of modules.
class PlainModule : public AppModule {
 public:
  int appEnter(int) override { return 0; }
  void appArrange() override {}
  void appFunctionInit(int) override {}
  int appExit(int* next) override {
    if (next) *next = -1;
    return 0;
  }
  void appRefresh() override {}
  void setRC() override {}
  void getAppBars(int[], int* count) override { *count = 0; }
  int saveWork() override { return 0; }
  const char* getRC() override { return ""; }
  void appDlgs() override {}
};
