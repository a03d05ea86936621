// What the demonstration programs share: modal questions answered with their
// default button while the demo runs, and the program's frame at a fixed
// size so that screenshots look alike.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <cstdio>

#include "mainfrm.h"
#include "vexoapp.h"

namespace demo {

// Answers w with its default button when it is a message box (the text goes
// to stderr). False when w is no message box.
inline bool answer_message_box(QWidget* w) {
  auto* box = qobject_cast<QMessageBox*>(w);
  if (!box) return false;
  std::fprintf(stderr, "message: %s\n", qPrintable(box->text()));
  if (QPushButton* b = box->defaultButton())
    b->click();
  else
    box->accept();
  return true;
}

// Starts the program's frame at 1280 x 800 with the events so far handled.
// Null when the start failed.
inline CMainFrame* open_frame(CVexoApp& app) {
  if (!app.InitInstance()) return nullptr;
  CMainFrame* f = GetMainFrame();
  f->resize(1280, 800);
  QApplication::processEvents();
  return f;
}

}  // namespace demo
