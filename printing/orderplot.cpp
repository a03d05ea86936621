// The plot file of the order print: a PDF page of the layout paper size.
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

#include "orderprint.h"
#include "qtprint.h"

#ifdef VEXO_HAVE_SVG
#include <QSvgGenerator>
#endif

namespace prn {

bool svg_available() {
#ifdef VEXO_HAVE_SVG
  return true;
#else
  return false;
#endif
}

int plot_order_page_to_file(const std::u16string& file, const PageRecord& p, const Rect& range, const Picture& pic,
                            const std::array<std::u16string, kTitleCount>& texts, bool colour) {
  if (file.empty()) return 1;
  // Written to a temporary file that takes the name when complete.
  QSaveFile out(QString::fromStdU16String(file));
  if (!out.open(QIODevice::WriteOnly)) return 1;
  float W = p.paper_w, H = p.paper_h;
  if (p.orientation != 0) std::swap(W, H);
  PageRecord r = p;
  r.centre_x = r.centre_y = 0;
  OrderPageLayout l = layout_order_page(r, range, p.scale);
  const bool svg = QString::fromStdU16String(file).endsWith(".svg", Qt::CaseInsensitive);
  if (svg) {
#ifdef VEXO_HAVE_SVG
    // A vector file in millimetres: 1/150 inch page units at 150 dots per inch.
    QSvgGenerator gen;
    gen.setOutputDevice(&out);
    gen.setResolution(150);
    gen.setSize(QSize(int(std::lround(W)), int(std::lround(H))));
    gen.setViewBox(QRectF(0, 0, W, H));
    gen.setTitle(QStringLiteral("Order page"));
    QPainter painter;
    if (!painter.begin(&gen)) {
      out.cancelWriting();
      return 1;
    }
    QPainterSink sink(painter, 150.f, W, H);
    draw_order_page(sink, r, l, pic, texts, colour, false);
    painter.end();
    return out.commit() ? 0 : 1;
#else
    out.cancelWriting();
    return 1;
#endif
  }
  {
    QPdfWriter pdf(&out);
    pdf.setResolution(1200);
    pdf.setPageSize(QPageSize(QSizeF(W / kUnitsPerInch * 72.0, H / kUnitsPerInch * 72.0), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf)) {
      out.cancelWriting();
      return 1;
    }
    QPainterSink sink(painter, 1200.f, W, H);
    draw_order_page(sink, r, l, pic, texts, colour, false);
    painter.end();
  }
  return out.commit() ? 0 : 1;
}

}  // namespace prn
