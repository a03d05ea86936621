#include "dlg_platesel.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "qtext.h"

namespace {

using vxw::q;
using vxw::w;
using vxw::text_of;

}  // namespace

std::vector<QPointF> plate_preview_points(const std::vector<RealPoint>& outline, double w, double h) {
  std::vector<QPointF> out;
  if (outline.size() < 2) return out;
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const RealPoint& p : outline) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return out;
    x0 = std::min(x0, double(p.x));
    y0 = std::min(y0, double(p.y));
    x1 = std::max(x1, double(p.x));
    y1 = std::max(y1, double(p.y));
  }
  const double m = 6, dx = x1 - x0, dy = y1 - y0;
  if (!(dx > 0 || dy > 0) || w <= 2 * m || h <= 2 * m) return out;
  const double s = std::min(dx > 0 ? (w - 2 * m) / dx : 1e300, dy > 0 ? (h - 2 * m) / dy : 1e300);
  // Centred in the picture.
  const double ox = (w - dx * s) / 2, oy = (h - dy * s) / 2;
  out.reserve(outline.size());
  for (const RealPoint& p : outline) out.emplace_back(ox + (p.x - x0) * s, h - oy - (p.y - y0) * s);
  return out;
}

PlateOutlineView::PlateOutlineView(QWidget* parent) : QWidget(parent) { setMinimumSize(240, 140); }

void PlateOutlineView::setOutline(std::vector<RealPoint> outline) {
  outline_ = std::move(outline);
  update();
}

void PlateOutlineView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  const std::vector<QPointF> pts = plate_preview_points(outline_, width(), height());
  if (pts.size() < 2) return;
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(palette().text().color(), 1.5));
  p.drawPolyline(QPolygonF(QList<QPointF>(pts.begin(), pts.end())));
}

CPlateSelDlg::CPlateSelDlg(jobmod::PlateSelection& sel, QWidget* parent)
    : VexoDlg(5171, parent), s_(sel), units_(jobmod::UnitConv::current()) {
  setWindowTitle(text_of(99671, "Plate Selection"));
  auto* grid = new QGridLayout(this);
  auto* c = new QComboBox(this);
  setControlId(c, 10540);
  grid->addWidget(new QLabel(text_of(99672, "Plate"), this), 0, 0);
  grid->addWidget(c, 0, 1);
  const std::pair<int, const char*> edits[] = {{10541, "Length"}, {10542, "Width"}, {10543, "Format"}};
  int row = 1;
  for (auto [id, label] : edits) {
    auto* e = new QLineEdit(this);
    setControlId(e, id);
    grid->addWidget(new QLabel(text_of(99673 + row - 1, label), this), row, 0);
    grid->addWidget(e, row++, 1);
  }
  info_ = new QLabel(this);
  grid->addWidget(info_, row++, 0, 1, 2);
  view_ = new PlateOutlineView(this);
  grid->addWidget(view_, row++, 0, 1, 2);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
  connect(box, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
  grid->addWidget(box, row, 0, 1, 2);
  connect(c, &QComboBox::currentIndexChanged, this, [this] { onChoice(); });
  for (int id : {10541, 10542})
    connect(static_cast<QLineEdit*>(control(id)), &QLineEdit::textChanged, this, [this] { showOutline(); });
}

// The chosen entry's outline, or the rectangle of the typed size.
void CPlateSelDlg::showOutline() {
  auto* c = static_cast<QComboBox*>(control(10540));
  const int i = c->currentData().toInt();
  if (i >= 0 && size_t(i) < s_.options.size()) {
    view_->setOutline(s_.options[size_t(i)].outline);
    return;
  }
  double x = 0, y = 0;
  if (units_.typed(w(controlText(10541)), &x) && units_.typed(w(controlText(10542)), &y) && x > 0 && y > 0 &&
      x <= 1e6 && y <= 1e6) {
    const float fx = float(x), fy = float(y);
    view_->setOutline({{0, 0}, {fx, 0}, {fx, fy}, {0, fy}, {0, 0}});
  } else {
    view_->setOutline({});
  }
}

bool CPlateSelDlg::OnInitDialog() {
  auto* c = static_cast<QComboBox*>(control(10540));
  c->addItem(text_of(99676, "Rectangle"), -1);
  for (size_t i = 0; i < s_.options.size(); ++i) c->addItem(q(s_.options[i].name), int(i));
  static_cast<QLineEdit*>(control(10541))->setText(q(units_.shown(s_.x)));
  static_cast<QLineEdit*>(control(10542))->setText(q(units_.shown(s_.y)));
  static_cast<QLineEdit*>(control(10543))->setText(q(s_.format));
  c->setCurrentIndex(0);
  onChoice();
  return true;
}

// A stock entry fixes the size; the rectangle takes the typed one.
void CPlateSelDlg::onChoice() {
  auto* c = static_cast<QComboBox*>(control(10540));
  const int i = c->currentData().toInt();
  const bool rect = i < 0 || size_t(i) >= s_.options.size();
  for (int id : {10541, 10542, 10543}) control(id)->setEnabled(rect);
  showOutline();
  if (rect) {
    info_->clear();
    return;
  }
  const auto& o = s_.options[size_t(i)];
  info_->setText(QStringLiteral("%1  %2 x %3  %4  (%5)")
                     .arg(o.kind == 1 ? text_of(99677, "Remnant") : text_of(99672, "Plate"))
                     .arg(q(units_.shown(o.xsize)))
                     .arg(q(units_.shown(o.ysize)))
                     .arg(q(o.material))
                     .arg(o.quantity));
}

bool CPlateSelDlg::OnOK() {
  auto* c = static_cast<QComboBox*>(control(10540));
  const int i = c->currentData().toInt();
  if (i >= 0 && size_t(i) < s_.options.size()) {
    s_.chosen = i;
    return true;
  }
  double x = 0, y = 0;
  if (!units_.typed(w(controlText(10541)), &x) || !units_.typed(w(controlText(10542)), &y) || !(x > 0) ||
      !(y > 0) || !std::isfinite(x) || !std::isfinite(y) || x > 1e6 || y > 1e6) {
    krn_cd_message(1, 11320);
    return false;
  }
  s_.chosen = -1;
  s_.x = float(x);
  s_.y = float(y);
  s_.format = w(controlText(10543).trimmed()).substr(0, 64);
  return true;
}

int CPlateSelDlg::run() { return DoModal() == IDOK ? 1 : 2; }

namespace {

// A new order without stock of its material and thickness keeps the plate
// it has without asking; otherwise the dialog chooses.
int run_plate_sel(jobmod::PlateSelection& s, int mode) {
  if (mode == 0 && s.options.empty()) return 3;
  CPlateSelDlg d(s, QApplication::activeWindow());
  return d.run();
}

const bool g_plate_dialog = [] {
  jobmod::set_plate_sel_runner(run_plate_sel);
  return true;
}();

}  // namespace
