/*
 * Paints a model part scaled into a small widget, and builds the column and closing buttons that
 * dialogs put around such a picture. A dialog picks a part with show_index(), which only stores
 * the number and asks for a repaint; the drawing happens later in paintEvent(). The helper
 * functions give the widgets their control ids, so that the dialog can find them again by number.
 */
#include "dlg_partpreview.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>

#include "qtext.h"

#include "basekit.h"
#include "corekit.h"
#include "partkit.h"
#include "partmerge.h"
#include "vexodlg.h"

namespace drawmod {

ModelPartPreview::ModelPartPreview(QWidget* parent, bool drawing_when_none)
    : QWidget(parent), drawing_when_none_(drawing_when_none) {
  setMinimumSize(220, 160);
}

void ModelPartPreview::show_index(int index) {
  index_ = index;
  update();
}

void ModelPartPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(35, 35, 142));
  p.setPen(QPen(QColor(0, 191, 0), 1));
  const int r[4] = {0, 0, width(), height()};
  if (index_ < 0) {
    if (drawing_when_none_) DisplayNewPart(&p, r);
    return;
  }
  float lim[4];
  // Without limits the part cannot be fitted, so a non-zero result leaves the bare background.
  // dial_align() then turns the limits into the scale and offsets that DisplayPart() takes.
  if (n_modlim(APP_GEOMETRY, index_, &lim[0], &lim[1], &lim[2], &lim[3], 1, 0) != 0) return;
  float scale = 1, xoff = 0, yoff = 0;
  dial_align(r, lim, &scale, &xoff, &yoff);
  DisplayPart(&p, 0, index_, xoff, yoff, scale);
}

PreviewColumn add_preview_column(VexoDlg* dlg, QBoxLayout* top, int list_id, QWidget* picture, int picture_id,
                                 int size_id) {
  PreviewColumn c{new QVBoxLayout, new QListWidget(dlg), new QLabel(dlg)};
  top->addLayout(c.column);
  dlg->setControlId(c.list, list_id);
  c.column->addWidget(c.list);
  dlg->setControlId(picture, picture_id);
  c.column->addWidget(picture);
  dlg->setControlId(c.size, size_id);
  c.column->addWidget(c.size);
  return c;
}

void add_accept_cancel(VexoDlg* dlg, QBoxLayout* column, const QString& accept_text) {
  auto* box = new QDialogButtonBox(dlg);
  dlg->setControlId(box->addButton(accept_text, QDialogButtonBox::AcceptRole), 1);
  dlg->setControlId(box->addButton(vxw::text_of(99907, "Cancel"), QDialogButtonBox::RejectRole), 2);
  QObject::connect(box, &QDialogButtonBox::accepted, dlg, &VexoDlg::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dlg, &VexoDlg::reject);
  column->addWidget(box);
}

}  // namespace drawmod
