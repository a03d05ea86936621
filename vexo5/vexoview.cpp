#include "vexoview.h"

#include <QPainter>

#include "corekit.h"

CVexoView::CVexoView(CVexoDoc* doc, QWidget* parent) : QWidget(parent), doc_(doc) {
  setObjectName(QStringLiteral("CVexoView"));
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CVexoView::paintEvent(QPaintEvent*) {
  int m = get_module();
  if (m == APP_TUBES) m = krn_get_last_application_id();
  if (m < APP_START || m > APP_PRINTORD || m == APP_TUBES || m == APP_SHAPES || m == APP_DIRECTIONS) return;
  QColor brush(16, 16, 128);  // the modules' dark blue
  if (m == APP_START || m == APP_GEOCUT)
    brush = QColor(192, 192, 192);
  else if (m == APP_PRINT)
    brush = Qt::black;
  QPainter p(this);
  p.fillRect(rect(), brush);
}
