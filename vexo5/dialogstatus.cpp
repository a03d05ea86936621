#include "dialogstatus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include "corekit.h"
#include "mainfrm.h"

DialogStatus::DialogStatus(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

QString DialogStatus::lineFor(const QDialog* d) {
  QString t = d ? d->windowTitle().trimmed() : QString();
  // The program's message boxes and key-ins all carry its name: nothing to say.
  if (t == QStringLiteral("Vexo") || t == QStringLiteral("vexo5")) t.clear();
  return t;
}

bool DialogStatus::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
    if (auto* d = qobject_cast<QDialog*>(watched); d && d->isWindow()) {
      if (e->type() == QEvent::Show && d->isModal())
        shown(d);
      else if (e->type() == QEvent::Hide)
        gone(d);
    }
  }
  return QObject::eventFilter(watched, e);
}

void DialogStatus::shown(QDialog* d) {
  for (const auto& o : open_)
    if (o == d) return;
  open_.emplace_back(d);
  if (CMainFrame* f = GetMainFrame()) f->setStatusText(0, line().toStdU16String());
}

bool DialogStatus::anyOpen() const {
  for (const auto& o : open_)
    if (o) return true;
  return false;
}

QString DialogStatus::line() const {
  // The uppermost dialog with something to say; a message box of the
  // program's own leaves what the core says (the line of the work that
  // asks).
  for (auto it = open_.rbegin(); it != open_.rend(); ++it)
    if (*it) {
      const QString t = lineFor(*it);
      if (!t.isEmpty()) return t;
    }
  const guiSession* s = sessionMgr::GetCurrSession();
  return s && s->GetCurrentMessage() ? QString::fromStdU16String(s->GetCurrentMessage()) : QString();
}

void DialogStatus::gone(QDialog* d) {
  bool was = false;
  for (auto it = open_.begin(); it != open_.end();) {
    if (*it == d || it->isNull()) {
      was |= *it == d;
      it = open_.erase(it);
    } else {
      ++it;
    }
  }
  if (!was) return;
  CMainFrame* f = GetMainFrame();
  if (!f) return;
  // The dialog under it, else what the core says now (a prompt of the
  // command that goes on, a report, or the module's idle text).
  f->setStatusText(0, line().toStdU16String());
}
