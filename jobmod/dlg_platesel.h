// The plate selection dialog (5171 "Plate Selection"): the stock of the
// order's material and thickness (plates, then remnants) in combo 10540,
// whose first item is a rectangle of the size in 10541 (length) and 10542
// (width), and the format name of a rectangle in 10543. The library installs
// it as the module's plate selection when it loads.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QWidget>

#include <vector>

#include "ordervalues.h"
#include "platesel.h"
#include "vexodlg.h"

// The plate's outline drawn to fit a w x h picture with a margin of 6
// pixels, the same scale on both axes, y upwards (empty for an outline of
// fewer than 2 points or without extent).
std::vector<QPointF> plate_preview_points(const std::vector<RealPoint>& outline, double w, double h);

// The picture of the chosen plate's outline in the dialog.
class PlateOutlineView : public QWidget {
 public:
  explicit PlateOutlineView(QWidget* parent = nullptr);
  void setOutline(std::vector<RealPoint> outline);
  const std::vector<RealPoint>& outline() const { return outline_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<RealPoint> outline_;
};

class CPlateSelDlg : public VexoDlg {
  Q_OBJECT
 public:
  CPlateSelDlg(jobmod::PlateSelection& sel, QWidget* parent = nullptr);
  // 1 chosen, 2 Cancel.
  int run();

 protected:
  bool OnInitDialog() override;
  bool OnOK() override;

 private:
  void onChoice();
  void showOutline();
  jobmod::PlateSelection& s_;
  jobmod::UnitConv units_;
  QLabel* info_ = nullptr;
  PlateOutlineView* view_ = nullptr;

 public:
  // The outline the dialog shows (tests).
  const std::vector<RealPoint>& shownOutline() const { return view_->outline(); }
};
