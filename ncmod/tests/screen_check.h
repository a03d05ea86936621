// What the screen checks share: the program started as a user finds it,
// screenshots of the whole display (ImageMagick's "import") and clicks on
// the tool buttons of commands. Include it after nc_fixture_order.h (the NC
// writer has a function named like a Qt macro).
#pragma once

#include <string>

#include <QAction>
#include <QProcess>
#include <QTest>
#include <QToolBar>

#include "corekit.h"
#include "mainfrm.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "prefkit.h"
#include "vexoapp.h"

namespace screencheck {

// The folder the screenshots go to.
inline std::string& out_dir() {
  static std::string dir;
  return dir;
}

inline void shot(const char* name) {
  QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                               QString::fromStdString(out_dir() + "/" + name)});
}

// Clicks the tool button of a command as the user does.
inline bool click_command(int id) {
  CMainFrame* f = GetMainFrame();
  if (!f) return false;
  for (QToolBar* tb : f->findChildren<QToolBar*>())
    for (QAction* a : tb->actions())
      if (a->data().toInt() == id)
        if (QWidget* w = tb->widgetForAction(a)) {
          QTest::mouseClick(w, Qt::LeftButton);
          return true;
        }
  return false;
}

// Before the application: the workspace and the user values, in
// millimetres and with the unit system chosen already, so no first-start
// question waits.
inline void prepare_user() {
  bk_init_workspace();
  user_defaults();
  set_UserMilim(1);
  n_wruser(0);
}

// Starts the program's frame; without a window manager the frame is not
// maximised, so it takes the display's size. False when the start failed.
inline bool open_frame(CVexoApp& app) {
  if (!app.InitInstance()) return false;
  if (CMainFrame* f = GetMainFrame()) f->setGeometry(0, 0, 1280, 800);
  return true;
}

}  // namespace screencheck
