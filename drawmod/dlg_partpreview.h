// What the part and remnant dialogs share: a small picture of a model part
// (or of the drawing when no part is chosen) and the right-hand column of
// list, picture and size line under which those dialogs put their buttons.
#pragma once
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

class VexoDlg;

namespace drawmod {

// A model part of the loaded model drawn small; with no part chosen the
// current drawing when drawing_when_none is set, else nothing.
class ModelPartPreview : public QWidget {
 public:
  ModelPartPreview(QWidget* parent, bool drawing_when_none);
  void show_index(int index);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool drawing_when_none_;
  int index_ = -1;
};

// Remnant `entry` of the plate list in memory drawn small into rect of the
// painter: the outline in green over the steel's darker green, its holes in
// green over the background; entry -1 the current drawing, -2 the
// background only.
void paint_remnant_preview(QPainter& p, const QRect& rect, int entry);

// The dialog's right-hand column: the list, the picture and the size line,
// each with its control id. The caller adds its buttons to column.
struct PreviewColumn {
  QVBoxLayout* column;
  QListWidget* list;
  QLabel* size;
};
PreviewColumn add_preview_column(VexoDlg* dlg, QBoxLayout* top, int list_id, QWidget* picture, int picture_id,
                                 int size_id);
// The dialog's accepting button (control 1, with its text) and Cancel
// (control 2) at the foot of column.
void add_accept_cancel(VexoDlg* dlg, QBoxLayout* column, const QString& accept_text);

}  // namespace drawmod
