// The list print dialog shared by the Info List commands.
#include "prnlistdlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "basekit.h"
#include "corekit.h"
#include "plates.h"
#include "printlist.h"
#include "vexodlg.h"
#include "vexowidgets.h"

namespace {

void (*g_observer)(VexoDlg*) = nullptr;

QString msg(long n, const char* fallback) {
  const std::u16string t = GetVexoMessage(n);
  return t.empty() ? QString::fromUtf8(fallback) : QString::fromStdU16String(t);
}

class CPrnListDlg : public VexoDlg {
 public:
  CPrnListDlg(int* selected, int cap) : VexoDlg(5198), selected_(selected), cap_(cap) {
    setWindowTitle(QStringLiteral("Print"));
    auto* g = grid_ = new QGridLayout(this);
    plates_ = new QRadioButton(QStringLiteral("Plate List"), this);
    remnants_ = new QRadioButton(QStringLiteral("Remnant List"), this);
    setControlId(plates_, 12251);
    setControlId(remnants_, 12252);
    auto* lists = new QButtonGroup(this);
    lists->addButton(plates_);
    lists->addButton(remnants_);
    g->addWidget(plates_, 0, 0);
    g->addWidget(remnants_, 1, 0);
    print_ = new QRadioButton(msg(5129, "Print List"), this);
    display_ = new QRadioButton(msg(5128, "Display List"), this);
    file_ = new QRadioButton(msg(5130, "Create List File"), this);
    setControlId(print_, 12253);
    setControlId(display_, 12254);
    setControlId(file_, 12255);
    auto* outs = new QButtonGroup(this);
    for (auto* b : {print_, display_, file_}) outs->addButton(b);
    g->addWidget(print_, 0, 1);
    g->addWidget(display_, 1, 1);
    g->addWidget(file_, 2, 1);
    name_ = new QLineEdit(this);
    setControlId(name_, 12256);
    browse_ = new QPushButton(QStringLiteral("..."), this);
    browse_->setToolTip(msg(5131, "Choose the list file"));
    setControlId(browse_, 12257);
    auto* fr = new QHBoxLayout;
    fr->addWidget(name_);
    fr->addWidget(browse_);
    g->addLayout(fr, 3, 0, 1, 2);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    setControlId(list_, 12258);
    g->addWidget(list_, 4, 0, 1, 2);
    auto* all = new QPushButton(msg(5132, "Select All"), this);
    setControlId(all, 12260);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(msg(5133, "Cancel"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(all);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    g->addLayout(row, 5, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(plates_, &QRadioButton::toggled, this, [this](bool on) { if (on) fill(); });
    connect(remnants_, &QRadioButton::toggled, this, [this](bool on) { if (on) fill(); });
    for (auto* b : {print_, display_, file_}) connect(b, &QRadioButton::toggled, this, [this] { enable(); });
    connect(browse_, &QPushButton::clicked, this, [this] { Browse(this, 12256, VXF_LISTINGS, 1); });
    connect(all, &QPushButton::clicked, list_, &QListWidget::selectAll);
  }

 protected:
  bool OnInitDialog() override {
    KrnPrnListChoices& c = krn_prn_list_choices();
    if (c.first) {
      c.list = 0;
      c.output = 10;
      c.first = false;
    }
    // Rows of the caller's own: no plate or remnant choice.
    const bool own_rows = !c.rows.empty();
    plates_->setVisible(!own_rows);
    remnants_->setVisible(!own_rows);
    if (own_rows) {
      if (c.title) setWindowTitle(msg(c.title, "List"));
      // The caller's rows are columns of text.
      QFont mono(QStringLiteral("Monospace"));
      mono.setStyleHint(QFont::TypeWriter);
      list_->setFont(mono);
      // The outputs take the place of the hidden list choice; the rows are
      // wide.
      for (int k = 0; k < 3; ++k) {
        QRadioButton* b = k == 0 ? print_ : k == 1 ? display_ : file_;
        grid_->removeWidget(b);
        grid_->addWidget(b, k, 0);
      }
      resize(std::max(width(), 520), std::max(height(), 420));
    }
    if (!own_rows) (c.list ? remnants_ : plates_)->setChecked(true);
    (c.output == 11 ? print_ : c.output == 12 ? file_ : display_)->setChecked(true);
    fill();
    name_->setText(QString::fromStdU16String(prn_list_file_name()));
    enable();
    if (g_observer) g_observer(this);
    return true;
  }
  bool OnOK() override {
    KrnPrnListChoices& c = krn_prn_list_choices();
    if (file_->isChecked() && name_->text().trimmed().isEmpty()) {
      bk::ui_host().message(1, msg(100909, "Enter the name of the list file.").toStdU16String());
      return false;
    }
    if (c.rows.empty()) c.list = remnants_->isChecked() ? 1 : 0;
    c.output = print_->isChecked() ? 11 : file_->isChecked() ? 12 : 10;
    c.selected.assign(size_t(list_->count()), 1);
    for (int i = 0; i < list_->count(); ++i) c.selected[size_t(i)] = list_->item(i)->isSelected() ? 1 : 0;
    if (selected_)
      for (int i = 0; i < list_->count() && i < cap_; ++i) selected_[i] = c.selected[size_t(i)];
    if (c.output == 12) c.file = name_->text().trimmed().toStdU16String();
    return true;
  }

 private:
  void fill() {
    list_->clear();
    const KrnPrnListChoices& c = krn_prn_list_choices();
    if (!c.rows.empty())
      for (const std::u16string& n : c.rows) list_->addItem(QString::fromStdU16String(n));
    else if (const KrnInfoStruct* info = getInfoStruct())
      for (const std::u16string& n : remnants_->isChecked() ? info->remnants : info->plates)
        list_->addItem(QString::fromStdU16String(n));
    list_->selectAll();
  }
  void enable() {
    name_->setEnabled(file_->isChecked());
    browse_->setEnabled(file_->isChecked());
  }
  int* selected_;
  int cap_;
  QGridLayout* grid_ = nullptr;
  QRadioButton *plates_, *remnants_, *print_, *display_, *file_;
  QLineEdit* name_;
  QPushButton* browse_;
  QListWidget* list_;
};

const bool g_registered = [] {
  krn_set_prn_list_dialog(vxw::prn_list_dialog);
  return true;
}();

}  // namespace

namespace vxw {

int prn_list_dialog(int* selected, int cap) {
  CPrnListDlg d(selected, cap);
  if (d.DoModal() != IDOK) return 2;
  return krn_prn_list_choices().output;
}

void set_prn_list_observer(void (*observer)(VexoDlg* dialog)) { g_observer = observer; }

}  // namespace vxw
