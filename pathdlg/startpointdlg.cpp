// The Start Point dialog (5189) of the Cut module's Start Point command: pick
// the new start point in one of two ways, or type it. Coordinates are shown
// and read in the user's unit and handed on in millimetres.
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "pathmod_edit.h"
#include "prefkit.h"
#include "dlgrows.h"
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
    pathdlg_rows::radio_rows(
        this, g, group,
        {{kPick, "Pick the Point"}, {kPickPart, "Pick the Point near a Part"}, {kTyped, "Type the Point"}}, row,
        [this](QRadioButton* b) { connect(b, &QRadioButton::toggled, this, [this] { enable(); }); });
    auto field = [&](int id, const char* label) {
      g->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
      auto* e = new QLineEdit(this);
      setControlId(e, id);
      g->addWidget(e, row++, 1);
      return e;
    };
    ex_ = field(kX, "X");
    ey_ = field(kY, "Y");
    pathdlg_rows::ok_cancel_row(this, g, row);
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

}  // namespace

namespace pathdlg_edit {

// 1 OK with *result 0 or 1 (pick) or 2 (the typed point in *x, *y); 0 Cancel.
int GetStartPointDlg(int* result, float* x, float* y) {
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

}  // namespace pathdlg_edit
