// The Automatic cutting dialog (5117) on widgetkit, and the interactive
// automatic cut that runs it: fields by control id, values and checks in the
// module (autocut_run.h).
#include "pathdlg.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEventLoop>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "autocut_run.h"
#include "basekit.h"
#include "corekit.h"
#include "vexodlg.h"
#include "vexowidgets.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "viewkit.h"

#include <chrono>
#include <thread>

namespace {

class CutAutoDlg : public VexoDlg {
 public:
  CutAutoDlg() : VexoDlg(5117) {
    setWindowTitle(QStringLiteral("Automatic cutting"));
    auto* g = new QGridLayout(this);
    int row = 0;
    auto radio = [&](int id, const char* text, QButtonGroup* group, int col) {
      auto* b = new QRadioButton(QString::fromUtf8(text), this);
      group->addButton(b);
      setControlId(b, id);
      g->addWidget(b, row, col);
      return b;
    };
    auto* mode = new QButtonGroup(this);
    radio(6104, "Automatic Cutting", mode, 0);
    radio(6105, "Duplicate Cut Parts", mode, 1);
    radio(6106, "Automatic With Rapid Avoid Cuts", mode, 2);
    ++row;
    auto* complete = new QButtonGroup(this);
    radio(6107, "Cut Complete Parts", complete, 0);
    radio(6108, "Cut Internals Only", complete, 1);
    ++row;
    auto edit = [&](int label, int id, const char* text) {
      auto* l = new QLabel(QString::fromUtf8(text), this);
      setControlId(l, label);
      g->addWidget(l, row, 0);
      auto* e = new QLineEdit(this);
      setControlId(e, id);
      g->addWidget(e, row++, 1);
      return e;
    };
    edit(6116, 6101, "Minimum Offset From Pierce");
    edit(6117, 6102, "Minimum Offset From Lead");
    edit(6123, 6103, "Rapid Avoid Cuts Offset");
    // The four choices as their pictures, each named.
    auto combo = [&](int label, int id, const char* text, const int* icons, long first_text) {
      auto* l = new QLabel(QString::fromUtf8(text), this);
      setControlId(l, label);
      g->addWidget(l, row, 0);
      auto* c = new QComboBox(this);
      initComboBoxImList(c, nullptr, icons, 0, 3, 16, 16);
      for (int k = 0; k < c->count(); ++k) {
        const QString name = QString::fromStdU16String(GetVexoMessage(first_text + k));
        c->setItemText(k, name);
        c->setItemData(k, name, Qt::ToolTipRole);
      }
      setControlId(c, id);
      g->addWidget(c, row++, 1, 1, 2);
    };
    static const int kDirectionIcons[4] = {201, 202, 203, 204}, kCornerIcons[4] = {210, 211, 212, 213};
    combo(6118, 6114, "Cutting Direction On Plate", kDirectionIcons, 120306);
    combo(6119, 6113, "Part Start Cutting Corner", kCornerIcons, 120310);
    auto* visual = new QButtonGroup(this);
    g->addWidget(new QLabel(QStringLiteral("Visual Search"), this), row, 0);
    radio(6109, "On", visual, 1);
    radio(6110, "Off", visual, 2);
    ++row;
    auto* avoid = new QButtonGroup(this);
    radio(6111, "Avoid With Going Around Parts", avoid, 0);
    radio(6112, "Avoid With Straight Moves Only", avoid, 1);
    ++row;
    auto* margin = new QButtonGroup(this);
    g->addWidget(new QLabel(QStringLiteral("Pierce in Margin"), this), row, 0);
    radio(6124, "Yes", margin, 1);
    radio(6125, "No", margin, 2);
    ++row;
    // Where the run's leads come from: the order's, from its machine.
    leads_ = new QLabel(this);
    leads_->setWordWrap(true);
    setControlId(leads_, kLeadsText);
    g->addWidget(leads_, row++, 0, 1, 3);
    auto* execute = new QPushButton(QStringLiteral("Execute"), this);
    auto* fix = new QPushButton(QStringLiteral("Fix Auto Cut"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    setControlId(fix, 6115);
    g->addWidget(execute, row, 0);
    g->addWidget(fix, row, 1);
    g->addWidget(cancel, row, 2);
    connect(execute, &QPushButton::clicked, this, &VexoDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &VexoDlg::reject);
    connect(fix, &QPushButton::clicked, this, [this] {
      if (!read()) return;
      result_ = cut_autodlg_fix(pierce_, lead_, avoid_, mode_, internals_, straight_, direction_, corner_, visual_,
                                margin_);
      done(10);
    });
    for (int id : {6104, 6105, 6106})
      connect(static_cast<QRadioButton*>(control(id)), &QRadioButton::toggled, this, [this] { enable_avoid(); });
  }
  int result() const { return result_; }

 protected:
  bool OnInitDialog() override {
    cut_autodlg_open();
    GetAutoCutParams(&pierce_, &lead_, &avoid_, &mode_, &internals_, &straight_, &direction_, &corner_, &visual_,
                     &margin_);
    control(6115)->setEnabled(cut_autodlg_fix_enabled() != 0);
    setControlText(6104 + mode_, QStringLiteral("1"));
    setControlText(internals_ ? 6108 : 6107, QStringLiteral("1"));
    setControlText(6101, QString::number(pierce_));
    setControlText(6102, QString::number(lead_));
    setControlText(6103, QString::number(avoid_));
    setControlText(6114, QStringLiteral("#%1").arg(direction_));
    setControlText(6113, QStringLiteral("#%1").arg(corner_));
    wchar16 leads[512] = {0};
    cut_autodlg_leads_text(leads, 512);
    leads_->setText(QString::fromStdU16String(leads));
    setControlText(visual_ ? 6109 : 6110, QStringLiteral("1"));
    setControlText(straight_ ? 6112 : 6111, QStringLiteral("1"));
    setControlText(margin_ ? 6124 : 6125, QStringLiteral("1"));
    enable_avoid();
    return true;
  }
  bool OnOK() override {
    if (!read()) return false;
    result_ = cut_autodlg_execute(pierce_, lead_, avoid_, mode_, internals_, straight_, direction_, corner_, visual_,
                                  margin_);
    return result_ == 1;
  }

 private:
  bool checked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    return b && b->isChecked();
  }
  // The fields into the members; a field that is not a number shows its
  // message and keeps the dialog open.
  bool read() {
    const std::pair<int, long> edits[] = {{6101, 99200}, {6102, 99201}, {6103, 99202}};
    double* out[] = {&pierce_, &lead_, &avoid_};
    for (int k = 0; k < 3; ++k) {
      bool ok = false;
      const double v = controlText(edits[k].first).trimmed().toDouble(&ok);
      if (!ok) {
        krn_cd_message(1, edits[k].second);
        control(edits[k].first)->setFocus();
        return false;
      }
      *out[k] = v;
    }
    mode_ = checked(6106) ? 2 : checked(6105) ? 1 : 0;
    internals_ = checked(6108) ? 1 : 0;
    straight_ = checked(6112) ? 1 : 0;
    visual_ = checked(6109) ? 1 : 0;
    margin_ = checked(6124) ? 1 : 0;
    direction_ = std::max(0, static_cast<QComboBox*>(control(6114))->currentIndex());
    corner_ = std::max(0, static_cast<QComboBox*>(control(6113))->currentIndex());
    return true;
  }
  void enable_avoid() {
    const bool on = checked(6106);
    for (int id : {6103, 6111, 6112}) control(id)->setEnabled(on);
  }

  static constexpr int kLeadsText = 6126;
  QLabel* leads_ = nullptr;
  double pierce_ = 0, lead_ = 0, avoid_ = 0;
  int mode_ = 0, internals_ = 0, straight_ = 0, direction_ = 0, corner_ = 0, visual_ = 0, margin_ = 0;
  int result_ = 2;
};

}  // namespace

extern "C" {

int cut_run_autocut_dialog(void) {
  CutAutoDlg d;
  const int r = d.DoModal();
  krn_update_screen();
  // Fix Auto Cut ends the dialog with 10, which the modal run reports as a
  // cancel: the dialog's own answer tells them apart.
  if (r == 10 || d.result() == 10) return 10;
  if (r == IDOK) return 1;
  return d.result() == -1 ? -1 : 2;
}

int cut_auto_interactive(int* cut, int* failed) {
  if (cut) *cut = 0;
  if (failed) *failed = 0;
  const int r = cut_run_autocut_dialog();
  if (r == 10) {
    // Fix Auto Cut: the core's fix run, the button kept on while it left
    // something to fix; then the run with the values of the last Execute.
    set_enable_fix(fix_auto_cut() > 0 ? 1 : 0);
  } else if (r != 1) {
    return r;
  }
  pathmod::AutoCutOptions o = pathmod::options_from_list();
  double pierce = 0;
  GetAutoCutParams(&pierce, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  o.pierce_clearance = float(pierce > 0 ? pierce : 0);
  pathmod::AutoCutStats st;
  check_key_cut();  // a key pressed before the run does not stop it
  if (pathmod::start_automatic_cutting(o)) {
    int draws = 0;
    bool interrupted = false;
    for (bool going = true; going;) {
      going = pathmod::poll_automatic_cutting(nullptr, &draws);
      // A key the operator pressed stops the run; the bell says it was heard.
      if (going && !interrupted && check_key_cut() != 0) {
        interrupted = true;
        c_bell();
        c_bell();
        pathmod::stop_automatic_cutting();
      }
      if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    st = pathmod::wait_automatic_cutting();
    if (interrupted) st.error_bits |= 1;
  } else {
    st = pathmod::run_automatic_cutting(o);
  }
  cut_rfs();
  if (cut) *cut = st.contours;
  if (failed) *failed = st.failed;
  if (!st.stopped || st.gave_up) {
    if (cut_auto_end_questions(st.failed, st.gave_up ? 1 : 0, st.error_bits) == 1) cut_rfs();
  }
  // Messages the run kept for its end, in one box.
  std::u16string joined;
  for (long n : st.end_messages) {
    if (!joined.empty()) joined += u"\n";
    const wchar16* t = GetVexoMessage(n);
    joined += t ? t : u"";
  }
  if (!st.end_messages.empty()) cd_message_t(1, joined.c_str());
  return st.failed > 0 || st.stopped ? 1 : 0;
}

}  // extern "C"

namespace {
// The Auto Cut command's road: the dialog, then the run on a worker.
const bool g_auto_runner_installed = [] {
  cut_set_auto_interactive_runner(cut_auto_interactive);
  return true;
}();
}  // namespace
