// The cut module's Modes dialog (5137), in which one of the seven cut modes is
// chosen, and the Stitch Cut dialog (5184) with the stitch lengths.
#include <QButtonGroup>
#include <cmath>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "basekit.h"
#include "corekit.h"
#include "pathdlg.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "pieces.h"
#include "prefkit.h"
#include "dlgrows.h"
#include "vexodlg.h"
#include "vexowidgets.h"

namespace {

int g_mode_index = 0;  // the button last pressed, cut mode - 1

QString message_text(long number) {
  wchar16 buf[256] = {0};
  c_get_mess(number, 255, buf);
  return QString::fromUtf16(buf);
}

class StitchDlg : public VexoDlg {
 public:
  StitchDlg() : VexoDlg(5184) {
    setWindowTitle(QStringLiteral("Stitch Cut"));
    auto* g = new QGridLayout(this);
    const struct {
      int label, id;
      const char* text;
    } rows[] = {{9233, 9231, "Length Of Cut In Stitch"}, {9234, 9232, "Length Of Gap In Stitch"}};
    int row = 0;
    for (const auto& r : rows) {
      auto* l = new QLabel(QString::fromUtf8(r.text), this);
      setControlId(l, r.label);
      g->addWidget(l, row, 0);
      auto* e = new QLineEdit(this);
      setControlId(e, r.id);
      g->addWidget(e, row++, 1);
      // A text that is no length is refused when the field is left.
      connect(e, &QLineEdit::editingFinished, this, [this, id = r.id] { check(id); });
    }
    const auto [ok, cancel] = pathdlg_rows::ok_cancel_row(this, g, row);
    setControlId(ok, 1);
    setControlId(cancel, 2);
  }

 protected:
  bool OnInitDialog() override {
    float cut = 0, gap = 0;
    GetStitchCutParams(&cut, &gap);
    setControlText(9231, QString::asprintf("%.4f", double(cut)));
    setControlText(9232, QString::asprintf("%.4f", double(gap)));
    return true;
  }
  bool OnOK() override {
    double v[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
      if (!read(9231 + k, &v[k])) return false;
    // Lengths too small to cut take the usual values.
    const float cut = v[0] < 0.1 ? 10.0f : float(v[0]);
    const float gap = v[1] < 0.1 ? 1.0f : float(v[1]);
    cut_stitch_confirm(cut, gap);
    return true;
  }

 private:
  bool read(int id, double* out) {
    bool ok = false;
    const double v = controlText(id).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
      krn_cd_message(1, id == 9231 ? 99122 : 99123);
      if (control(id)) control(id)->setFocus();
      return false;
    }
    *out = v;
    return true;
  }
  void check(int id) {
    double v = 0;
    read(id, &v);
  }
};

class ModesDlg : public VexoDlg {
 public:
  explicit ModesDlg(int index) : VexoDlg(5137), index_(index) {
    setWindowTitle(QStringLiteral("Modes"));
    auto* g = new QGridLayout(this);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    for (int i = 0; i < 7; ++i) {
      // Each mode's picture and its name (the tool tip says more).
      const QString tip = message_text(99680 + i);
      QString name = tip.left(tip.indexOf(QStringLiteral(" (")) > 0 ? tip.indexOf(QStringLiteral(" (")) : tip.size());
      name.remove(QStringLiteral("Cut Mode: "));
      auto* b = new QPushButton(name.isEmpty() ? QStringLiteral("Button%1").arg(i + 1) : name, this);
      b->setIcon(vxw::icon(5408 + i));
      b->setIconSize(QSize(32, 32));
      b->setCheckable(true);
      b->setToolTip(tip);
      setControlId(b, 10471 + i);
      group_->addButton(b, i);
      g->addWidget(b, i / 4, i % 4);
      // A press chooses its mode and closes the dialog as OK does.
      connect(b, &QPushButton::clicked, this, [this, i] {
        group_->button(i)->setChecked(true);
        accept();
      });
    }
  }

 protected:
  bool OnInitDialog() override {
    if (cut_inq_chain_gap() <= -1000.0f) cut_set_modes_chain_gap(get_UserRealValue(80, nullptr));
    if (index_ < 0 || index_ > 6) index_ = 0;
    if (auto* b = group_->button(index_)) {
      b->setChecked(true);
      b->setFocus();
    }
    return true;
  }
  bool OnOK() override {
    const int chosen = group_->checkedId();
    g_mode_index = chosen >= 0 ? chosen : index_;
    if (g_mode_index == 6) {
      StitchDlg s;
      if (s.DoModal() != IDOK) cut_reset_stich();
    } else {
      cut_reset_stich();
    }
    return true;
  }

 private:
  int index_;
  QButtonGroup* group_ = nullptr;
};

}  // namespace

extern "C" {

int cut_run_modes_dialog(int mode) {
  ModesDlg d(mode - 1);
  if (d.DoModal() != IDOK) return 0;
  return g_mode_index + 1;
}

int cut_modes_dialog_index(void) { return g_mode_index; }

void cut_modes_dialog_reset(void) {
  g_mode_index = 0;
  cut_reset_stich();
  cut_set_modes_chain_gap(-1000.0f);
}

int cut_modes_command(void) {
  const int mode = cut_run_modes_dialog(cut_get_Inout_mode());
  if (mode < 1) return 0;
  const bool stitch = cut_inq_stich_param(nullptr, nullptr) != 0;
  cut_set_Inout_mode(mode);  // a refused mode shows 11178 and keeps the old one
  if (cut_get_Inout_mode() != mode) return 0;
  if (mode == 7 && stitch) {
    // The confirmation made in the dialog holds for this mode.
    float cut = 0, gap = 0;
    GetStitchCutParams(&cut, &gap);
    cut_stitch_confirm(cut, gap);
  }
  cut_set_click_mode(100);
  return mode;
}

int cut_run_stitch_dialog(void) {
  StitchDlg d;
  return d.DoModal() == IDOK ? 1 : 0;
}

}  // extern "C"
