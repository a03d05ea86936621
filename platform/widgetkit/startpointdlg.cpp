// The Start Point dialog (5189) of the Start Point commands of the Cut and
// Geocut modules: pick the new start point in one of two ways, or type it.
// Coordinates are shown and read in the user's unit and handed on in
// millimetres. It serves the core's GetStartPointDlg once the library loads.
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "prefkit.h"
#include "vexodlg.h"
#include "viewkit.h"

namespace {

double to_user(double mm) { return get_UserMilim() == 0 ? mm / 25.4 : mm; }
double from_user(double v) { return get_UserMilim() == 0 ? v * 25.4 : v; }

constexpr int kPick = 6401, kPickPart = 6402, kTyped = 6403, kX = 6404, kY = 6405;

class StartPointDlg : public VexoDlg {
 public:
  StartPointDlg(float x, float y) : VexoDlg(5189), x_(x), y_(y) {
    setWindowTitle(QStringLiteral("Start Point"));
    auto* g = new QGridLayout(this);
    auto* group = new QButtonGroup(this);
    int row = 0;
    const std::pair<int, const char*> choices[] = {
        {kPick, "Pick the Point"}, {kPickPart, "Pick the Point near a Part"}, {kTyped, "Type the Point"}};
    for (const auto& [id, text] : choices) {
      auto* b = new QRadioButton(QString::fromUtf8(text), this);
      group->addButton(b);
      setControlId(b, id);
      g->addWidget(b, row++, 0, 1, 2);
      connect(b, &QRadioButton::toggled, this, [this] { enable(); });
    }
    auto field = [&](int id, const char* label) {
      g->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
      auto* e = new QLineEdit(this);
      setControlId(e, id);
      g->addWidget(e, row++, 1);
      return e;
    };
    ex_ = field(kX, "X");
    ey_ = field(kY, "Y");
    auto* yes = new QPushButton(QStringLiteral("OK"), this);
    auto* no = new QPushButton(QStringLiteral("Cancel"), this);
    g->addWidget(yes, row, 0);
    g->addWidget(no, row, 1);
    connect(yes, &QPushButton::clicked, this, &VexoDlg::accept);
    connect(no, &QPushButton::clicked, this, &VexoDlg::reject);
  }
  int result = -1;
  float x() const { return x_; }
  float y() const { return y_; }

 protected:
  bool OnInitDialog() override {
    setControlText(kPick, QStringLiteral("1"));
    ex_->setText(QString::number(to_user(x_), 'f', 4));
    ey_->setText(QString::number(to_user(y_), 'f', 4));
    enable();
    return true;
  }
  bool OnOK() override {
    if (checked(kTyped)) {
      double vx = 0, vy = 0;
      if (!number(ex_, &vx) || !number(ey_, &vy)) return false;
      x_ = float(from_user(vx));
      y_ = float(from_user(vy));
      result = 2;
    } else {
      result = checked(kPickPart) ? 1 : 0;
    }
    return true;
  }

 private:
  bool checked(int id) {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    return b && b->isChecked();
  }
  // A field that is not a finite number keeps the dialog open on it.
  bool number(QLineEdit* e, double* v) {
    bool ok = false;
    const double d = e->text().trimmed().toDouble(&ok);
    if (ok && std::isfinite(d) && std::fabs(d) < 1e7) {
      *v = d;
      return true;
    }
    cd_message_t(1, u"The coordinate is not a number.");
    e->setFocus();
    return false;
  }
  void enable() {
    const bool typed = checked(kTyped);
    ex_->setEnabled(typed);
    ey_->setEnabled(typed);
  }
  float x_, y_;
  QLineEdit *ex_ = nullptr, *ey_ = nullptr;
};

// 1 OK with *result 0 or 1 (pick) or 2 (the typed point in *x, *y); 0 Cancel.
int start_point_dialog(int* result, float* x, float* y) {
  StartPointDlg d(x ? *x : 0, y ? *y : 0);
  save_screen(0);
  const int r = d.DoModal();
  save_screen(2);
  if (r != IDOK || d.result < 0) return 0;
  if (result) *result = d.result;
  if (d.result == 2) {
    if (x) *x = d.x();
    if (y) *y = d.y();
  }
  return 1;
}

int capture_start_point() {
  int result = 0;
  float x = 0, y = 0;
  return start_point_dialog(&result, &x, &y);
}

const bool g_registered = [] {
  krn_set_start_point_dialog(start_point_dialog);
  krn_add_core_dialog(5189, capture_start_point);
  return true;
}();

}  // namespace

// Keeps the registration in a program that calls nothing else of this file.
int vxw_start_point_dialog_registered() { return g_registered ? 1 : 0; }
