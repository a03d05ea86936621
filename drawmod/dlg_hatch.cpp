// The hatching dialog (15101, "Hatching"): the grid of section lines and the
// offsets outside the parts and outside the plate, with three lines of
// instruction. Continue and Cancel both hand out the values as they stand.
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "basekit.h"
#include "hatch.h"
#include "prefkit.h"
#include "qtext.h"
#include "savepart.h"
#include "vexodlg.h"

namespace {

using vxw::text_of;

// The fields are found again by control id, and the results go straight into the caller's
// HatchValues through v_, a reference, so that object must outlive the dialog.
class HatchDlg : public VexoDlg {
 public:
  explicit HatchDlg(drawmod::HatchValues& v, QWidget* parent = nullptr) : VexoDlg(15101, parent), v_(v) {
    setWindowTitle(text_of(15101, "Hatching"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    const std::tuple<int, long, const char*> fields[] = {{14169, 9773, "X sections"},
                                                         {14170, 9774, "Y sections"},
                                                         {14173, 9775, "Offset outside parts"},
                                                         {14174, 9776, "Offset outside plate"}};
    for (auto [id, label, fb] : fields) {
      auto* e = new QLineEdit(this);
      setControlId(e, id);
      grid->addWidget(new QLabel(text_of(label, fb), this), row, 0);
      grid->addWidget(e, row++, 1);
      // Leaving an offset field rewrites it as the value that would be stored, so "abc" turns into
      // 0.000 in millimetres. setText() does not emit editingFinished, so the handler does not
      // start itself again.
      if (id == 14173 || id == 14174)
        connect(e, &QLineEdit::editingFinished, this, [this, id] {
          static_cast<QLineEdit*>(control(id))->setText(shown(read_offset(id)));
        });
    }
    for (auto [n, fb] : {std::pair{9777L, "Trim  or add lines only"},
                         std::pair{9778L, "Lines to start or end outside plate or inside parts"},
                         std::pair{9779L, "Use the Hatching button again to cut the lines"}})
      grid->addWidget(new QLabel(text_of(n, fb), this), row++, 0, 1, 2);
    auto* box = new QDialogButtonBox(this);
    setControlId(box->addButton(text_of(9780, "Continue"), QDialogButtonBox::AcceptRole), 1);
    setControlId(box->addButton(text_of(99907, "Cancel"), QDialogButtonBox::RejectRole), 2);
    connect(box, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
    grid->addWidget(box, row, 0, 1, 2);
  }

 protected:
  bool OnInitDialog() override {
    // The unit must be known before the offsets are shown: shown() and read_offset() both choose
    // their factor and number of decimals by mm_.
    mm_ = get_UserMilim() == 1;
    static_cast<QLineEdit*>(control(14169))->setText(QString::number(v_.x_sections));
    static_cast<QLineEdit*>(control(14170))->setText(QString::number(v_.y_sections));
    static_cast<QLineEdit*>(control(14173))->setText(shown(v_.part_offset));
    static_cast<QLineEdit*>(control(14174))->setText(shown(v_.plate_offset));
    return true;
  }
  bool OnOK() override {
    take();
    return true;
  }
  void OnCancel() override { take(); }

 private:
  QString shown(float mm) const {
    return QString::asprintf(mm_ ? "%10.3f" : "%10.4f", mm_ ? double(mm) : double(mm) * 0.0393699).trimmed();
  }
  // An offset field in millimetres: empty counts as 0, below 0.0001 in size
  // is 0, rounded by its unit's format.
  float read_offset(int id) const {
    // Inches are turned into millimetres first and rounded afterwards, to four decimals: 0.5 gives
    // 12.700059, stored as 12.7001, which shown() turns back into 0.5000. Text that is no finite
    // number counts as 0, and the 0.000001 added to it is lost in the rounding.
    const QString t = controlText(id).trimmed();
    bool ok = false;
    double v = t.isEmpty() ? 0 : t.toDouble(&ok);
    if (!t.isEmpty() && (!ok || !std::isfinite(v))) v = 0;
    if (!mm_) v = v / 0.0393699 + 0.000001;
    v = QString::asprintf(mm_ ? "%10.3f" : "%10.4f", v).trimmed().toDouble();
    return std::fabs(v) < 0.0001 ? 0.f : float(v);
  }
  int read_sections(int id) const {
    const QString t = controlText(id).trimmed();
    bool ok = false;
    // Empty text and text that is no whole number give 1. A number is held within 0 to 1000, so -3
    // becomes 0, 2000 becomes 1000 and 2.5 becomes 1.
    const int n = t.isEmpty() ? 1 : t.toInt(&ok);
    return t.isEmpty() ? 1 : ok ? std::clamp(n, 0, 1000) : 1;
  }
  void take() {
    v_.x_sections = read_sections(14169);
    v_.y_sections = read_sections(14170);
    v_.part_offset = read_offset(14173);
    v_.plate_offset = read_offset(14174);
  }

  drawmod::HatchValues& v_;
  bool mm_ = true;
};

// Returns 1 for Continue and 2 for any other end.
int run_hatch(drawmod::HatchValues& v) {
  HatchDlg dlg(v, QApplication::activeWindow());
  return dlg.DoModal() == IDOK ? 1 : 2;
}

const bool g_installed = [] {
  drawmod::set_hatch_runner(run_hatch);
  // The capture run edits a local copy, so what take() writes is dropped when the lambda returns.
  drawmod::add_text_capture_dialog(15101, [] {
    drawmod::HatchValues v = drawmod::hatch_values();
    return run_hatch(v);
  });
  return true;
}();

}  // namespace
