#include "qtprint.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "prefkit.h"
#include "corekit.h"
#include "viewkit.h"

namespace prn {

namespace {

QString qs(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

// Pen widths in millimetres: the window frame, the cells, the geometry and
// the names.
float pen_width_mm(int number) {
  // From 1000 up: a line width in hundredths of a millimetre.
  if (number >= 1000) return float(number - 1000) / 100.f;
  switch (number) {
    case 1: return 0.5f;
    case 2: return 0.3f;
    case 4: return 0.25f;
    default: return 0.2f;
  }
}

}  // namespace

QPainterSink::QPainterSink(QPainter& p, float dpi, float W, float H) : p_(p), k_(dpi / kUnitsPerInch), W_(W), H_(H) {
  p_.setRenderHint(QPainter::Antialiasing, true);
  p_.setBrush(Qt::NoBrush);
  pen(2, 0);
}

QPointF QPainterSink::dev(float x, float y) const { return QPointF((x + W_ / 2) * k_, (H_ / 2 - y) * k_); }

void QPainterSink::pen(int number, int color) {
  if (color == 0 || color == 7 || color == 10 || color == 15 || color == 14) {
    colour_ = Qt::black;  // white on screen is black on paper
  } else {
    unsigned rgb = cg_palette_rgb(color);
    colour_ = QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
    if (color == 3) colour_ = QColor(160, 120, 0);  // yellow is too pale on paper
  }
  pen_mm_ = pen_width_mm(number);
  QPen pn(colour_);
  pn.setWidthF(pen_mm_ / 25.4 * k_ * kUnitsPerInch);
  pn.setCapStyle(Qt::RoundCap);
  pn.setJoinStyle(Qt::RoundJoin);
  p_.setPen(pn);
}

void QPainterSink::rect(const Rect& r) { p_.drawRect(QRectF(dev(r.left, r.top), dev(r.right, r.bottom))); }

void QPainterSink::path(const std::vector<vk::Seg>& segs) {
  if (segs.empty()) return;
  QPainterPath pp;
  pp.moveTo(dev(segs[0].x0, segs[0].y0));
  for (const vk::Seg& s : segs) {
    QPointF start = dev(s.x0, s.y0);
    if (pp.currentPosition() != start) pp.moveTo(start);
    if (s.arc && s.r > 0) {
      QPointF c = dev(s.cx, s.cy);
      float r = s.r * k_;
      // Device y points down: angles turn the other way.
      pp.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), s.a0 * 180.0 / M_PI, s.sweep * 180.0 / M_PI);
    } else {
      pp.lineTo(dev(s.x1, s.y1));
    }
  }
  p_.drawPath(pp);
}

void QPainterSink::draw_text(float x, float y, float h, float angle, bool mirror, std::u16string_view text,
                             bool centred) {
  if (h <= 0 || text.empty()) return;
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(std::max(1, int(std::lround(h * k_))));
  // Pixel sizes are device dots; the font must not be hinted to the screen.
  f.setHintingPreference(QFont::PreferNoHinting);
  p_.save();
  p_.setFont(f);
  QPen pn = p_.pen();
  p_.setPen(QPen(colour_));
  p_.translate(dev(x, y));
  p_.rotate(-angle * 180.0 / M_PI);
  if (mirror) p_.scale(-1, 1);
  QString s = qs(text);
  if (centred) {
    QFontMetricsF fm(f, p_.device());
    QRectF b = fm.tightBoundingRect(s);
    p_.drawText(QPointF(-fm.horizontalAdvance(s) / 2, -(b.top() + b.bottom()) / 2), s);
  } else {
    p_.drawText(QPointF(0, 0), s);
  }
  p_.setPen(pn);
  p_.restore();
}

void QPainterSink::text(float x, float y, float h, float angle, bool mirror, std::u16string_view text) {
  draw_text(x, y, h, angle, mirror, text, false);
}
void QPainterSink::text_centred(float x, float y, float h, float angle, bool mirror, std::u16string_view text) {
  draw_text(x, y, h, angle, mirror, text, true);
}

void QPainterSink::clip(const Rect* r) {
  if (!r) {
    p_.setClipping(false);
    return;
  }
  p_.setClipRect(QRectF(dev(r->left, r->top), dev(r->right, r->bottom)));
}

FontMetrics QPainterSink::metrics() {
  // The printer font: 8 points. Device units are 1/1200 inch, eight of
  // them to a page unit.
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSizeF(8);
  QFontMetricsF fm(f, p_.device());
  float to1200 = 1200.f / float(p_.device()->logicalDpiY());
  FontMetrics m;
  m.height_leading = float(fm.height() + fm.leading()) * to1200;
  // The layout takes a third of the widest character as one character of
  // a cell. Qt's widest glyph of a font with many scripts is far wider than
  // the letters printed here, so three average capitals stand for it.
  m.max_width = 3 * float(fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))) / 26 * to1200;
  return m;
}

int print_with_qprinter(const PrinterChoice& choice, const std::function<void(PlotSink&, float W, float H)>& draw) {
  if (!choice.ok) return -1;
  // Painting on a printer needs the program's graphical application.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 1;
  QPrinter printer(QPrinter::HighResolution);
  if (choice.printer.empty()) {
    if (choice.pdf_file.empty()) return -1;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(qs(choice.pdf_file));
    printer.setPageSize(QPageSize(QPageSize::A4));
  } else {
    printer.setPrinterName(qs(choice.printer));
    if (!printer.isValid()) return 1;
  }
  printer.setPageOrientation(choice.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  printer.setFullPage(true);
  QRectF full = printer.pageLayout().fullRectPoints();
  float W = float(full.width() / 72.0 * kUnitsPerInch), H = float(full.height() / 72.0 * kUnitsPerInch);
  QPainter painter;
  if (!painter.begin(&printer)) return 1;
  QPainterSink sink(painter, float(printer.resolution()), W, H);
  draw(sink, W, H);
  painter.end();
  return 0;
}

PrinterChoice choose_printer(bool portrait, bool dialog) {
  PrinterChoice c;
  c.portrait = portrait;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return c;
  const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
  if (!printers.isEmpty() && !dialog) {
    QPrinterInfo def = QPrinterInfo::defaultPrinter();
    QString name = def.isNull() ? printers.first().printerName() : def.printerName();
    c.printer = name.toStdU16String();
    c.ok = true;
    return c;
  }
  if (!printers.isEmpty() || dialog) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    auto* widgets = qobject_cast<QApplication*>(QCoreApplication::instance());
    QPrintDialog dlg(&printer, widgets ? QApplication::activeWindow() : nullptr);
    if (dlg.exec() != QDialog::Accepted) return c;
    c.portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
      c.pdf_file = printer.outputFileName().toStdU16String();
      c.ok = !c.pdf_file.empty();
    } else {
      c.printer = printer.printerName().toStdU16String();
      c.ok = !c.printer.empty();
    }
    return c;
  }
  // No printer: a PDF file of the Listings folder, its name asked through
  // the user-interface host.
  std::u16string file = pdf_default_name();
  if (!bk::ui_host().keyin(GetVexoMessage(5116), file) || pdf_path(file).empty()) return c;
  c.pdf_file = pdf_path(file);
  c.ok = true;
  return c;
}

namespace {
// The choice made in the printer dialog; the following prints that ask no
// dialog go there.
PrinterChoice g_chosen;

PrinterChoice choose_or_chosen(bool portrait, bool dialog) {
  if (!dialog && g_chosen.ok) {
    PrinterChoice c = g_chosen;
    c.portrait = portrait;
    return c;
  }
  return choose_printer(portrait, dialog);
}

int printer_dialog() {
  PrinterChoice c = choose_printer(get_UserInt(34) >= 1, true);
  if (!c.ok) return 0;
  g_chosen = c;
  return 1;
}

// A text file (a list, a report) on the printer chosen last, else on the
// default one: lines in a fixed-width font, as many pages as they need.
int print_text_file(const wchar16* path) {
  BkFile* f = FileOpenText(path, 0);
  if (!f) return 0;
  std::vector<QString> lines;
  std::u16string line;
  while (bk::get_line(f, line)) lines.push_back(qs(line));
  FileClose(f);
  PrinterChoice c = printer_chooser() ? printer_chooser()(true, false) : choose_or_chosen(true, false);
  if (!c.ok) return 0;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  QPrinter printer(QPrinter::HighResolution);
  if (c.printer.empty()) {
    // A plain name goes into the Listings folder, as every printout does.
    c.pdf_file = pdf_path(c.pdf_file);
    if (c.pdf_file.empty()) return 0;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(qs(c.pdf_file));
    printer.setPageSize(QPageSize(QPageSize::A4));
  } else {
    printer.setPrinterName(qs(c.printer));
    if (!printer.isValid()) return 0;
  }
  printer.setPageOrientation(QPageLayout::Portrait);
  QPainter p;
  if (!p.begin(&printer)) return 0;
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSizeF(9);
  p.setFont(font);
  QFontMetricsF fm(font, p.device());
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const qreal step = fm.lineSpacing();
  qreal y = fm.ascent();
  for (const QString& l : lines) {
    if (y + fm.descent() > page.height()) {
      printer.newPage();
      y = fm.ascent();
    }
    p.drawText(QPointF(0, y), l);
    y += step;
  }
  p.end();
  // Where the list went is said: the file, or the printer.
  std::u16string t = GetVexoMessage(c.printer.empty() ? 120912 : 120913);
  const std::u16string where = c.printer.empty() ? c.pdf_file : c.printer;
  const size_t at = t.find(u"%s");
  if (at != std::u16string::npos) t.replace(at, 2, where);
  else t += u" " + where;
  bk::ui_host().message(1, t);
  return 1;
}

const bool g_installed = [] {
  if (!printer_chooser()) set_printer_chooser(choose_or_chosen);
  krn_set_print_dialog(printer_dialog);
  krn_set_print_file(print_text_file);
  if (!sheet_printer()) set_sheet_printer(print_with_qprinter);
  return true;
}();
}  // namespace

void qtprint_link() { (void)g_installed; }

}  // namespace prn
