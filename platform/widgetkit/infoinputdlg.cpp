// The information input dialog (5191): one labelled field per entry of the
// information record, OK keeps the values (record, store, file).
#include "infoinputdlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "inforecord.h"
#include "vexodlg.h"

namespace {

bool g_capturing = false;

void (*g_observer)(VexoDlg*) = nullptr;

QString msg(long n, const char* fallback) {
  const std::u16string t = GetVexoMessage(n);
  return t.empty() ? QString::fromUtf8(fallback) : QString::fromStdU16String(t);
}

class CInfoInputDlg : public VexoDlg {
 public:
  CInfoInputDlg() : VexoDlg(vxw::kInfoInputDialog) {
    setWindowTitle(msg(103240, "Information"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(msg(103241, "Enter the information for this work:"), this), 0, 0, 1, 2);
    const KrnInfoRecord& r = krn_info_record();
    for (size_t i = 0; i < r.fields.size(); ++i) {
      auto* label = new QLabel(QString::fromStdU16String(r.fields[i].label), this);
      auto* edit = new QLineEdit(this);
      edit->setMaxLength(int(kInfoValueMax));
      edit->setMinimumWidth(320);
      label->setBuddy(edit);
      setControlId(edit, vxw::kInfoFirstField + int(i));
      g->addWidget(label, int(i) + 1, 0);
      g->addWidget(edit, int(i) + 1, 1);
      edits_.push_back(edit);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(msg(5133, "Cancel"), this);
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    g->addLayout(row, int(r.fields.size()) + 1, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }

 protected:
  bool OnInitDialog() override {
    const KrnInfoRecord& r = krn_info_record();
    for (size_t i = 0; i < edits_.size() && i < r.fields.size(); ++i)
      edits_[i]->setText(QString::fromStdU16String(r.fields[i].value));
    if (g_observer) g_observer(this);
    return true;
  }
  bool OnOK() override {
    const KrnInfoRecord& r = krn_info_record();
    std::vector<std::u16string> values;
    for (size_t i = 0; i < edits_.size(); ++i) {
      std::u16string v = edits_[i]->text().trimmed().toStdU16String();
      if (!inforec::value_ok(v)) {
        QString t = msg(103242, "%s: at most 80 characters, without control characters.");
        if (!t.contains(QStringLiteral("%s"))) t = QStringLiteral("%s: ") + t;
        t.replace(QStringLiteral("%s"), QString::fromStdU16String(r.fields[i].label));
        bk::ui_host().message(1, t.toStdU16String());
        edits_[i]->setFocus();
        return false;
      }
      values.push_back(std::move(v));
    }
    if (!g_capturing) krn_info_set_values(values);
    return true;
  }

 private:
  std::vector<QLineEdit*> edits_;
};

int run_dialog() {
  CInfoInputDlg d;
  return d.DoModal() == IDOK ? 1 : 2;
}

// The capture of dialog texts opens the dialog once and stores nothing.
int capture_dialog() {
  g_capturing = true;
  CInfoInputDlg d;
  d.DoModal();
  g_capturing = false;
  return 1;
}

const bool g_registered = [] {
  krn_set_info_input_dialog(run_dialog);
  krn_add_core_dialog(5191, capture_dialog);
  return true;
}();

}  // namespace

namespace vxw {
int info_input_dialog() {
  (void)g_registered;
  return run_dialog();
}
void set_info_input_observer(void (*observer)(VexoDlg* dialog)) { g_observer = observer; }
int info_input_dialog_registered() { return g_registered ? 1 : 0; }
}  // namespace vxw
