// The status line while a modal dialog is open: the prompt of the command
// before does not stand under it.
#pragma once
#include <QObject>
#include <QPointer>
#include <vector>

class QDialog;

class DialogStatus : public QObject {
 public:
  // Watches every window of the application for modal dialogs shown and
  // hidden; writes the status line through the frame.
  explicit DialogStatus(QObject* parent);
  // The status line's text while the dialog shows: its title, none for the
  // program's own message boxes.
  static QString lineFor(const QDialog* d);
  // A modal dialog is open, and the line it gives the status line: the
  // uppermost title, or what the core says under the program's own message
  // boxes.
  bool anyOpen() const;
  QString line() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void shown(QDialog* d);
  void gone(QDialog* d);
  std::vector<QPointer<QDialog>> open_;
};
