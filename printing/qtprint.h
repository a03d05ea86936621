// The Qt side of printing: a PlotSink that paints with a QPainter on a
// printer (a system printer or a PDF file through QPrinter), the printer
// choice through Qt's printer list and print dialog, and the sheet printer
// that joins them. Installed when the library loads.
#pragma once
#include <QColor>
#include <QPainter>

#include "printsheet.h"

class QPrinter;

namespace prn {

// Paints on a QPainter whose device has dpi dots per inch; page units are
// 1/150 inch with the origin at the page centre and y up.
class QPainterSink : public PlotSink {
 public:
  QPainterSink(QPainter& p, float dpi, float W, float H);
  void pen(int number, int color) override;
  void rect(const Rect& r) override;
  void path(const std::vector<vk::Seg>& segs) override;
  void text(float x, float y, float h, float angle, bool mirror, std::u16string_view text) override;
  void text_centred(float x, float y, float h, float angle, bool mirror, std::u16string_view text) override;
  void clip(const Rect* r) override;
  FontMetrics metrics() override;

 private:
  QPointF dev(float x, float y) const;
  void draw_text(float x, float y, float h, float angle, bool mirror, std::u16string_view text, bool centred);
  QPainter& p_;
  float k_;  // device dots per page unit
  float W_, H_;
  QColor colour_{Qt::black};
  float pen_mm_ = 0.25f;
};

// Prints through a QPrinter set up from the choice: answers 0 printed, -1
// without a printer, 1 when the printer could not be set up.
int print_with_qprinter(const PrinterChoice& choice,
                        const std::function<void(PlotSink&, float W, float H)>& draw);

// The program's printer choice: Qt's print dialog when asked for, else the
// default printer; without any printer a PDF file named through a key-in.
PrinterChoice choose_printer(bool portrait, bool dialog);

}  // namespace prn
