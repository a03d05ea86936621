// The Info List's print dialog: which entries of the order's information
// list go out, and whether they are shown, printed or written to a file.
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "basekit.h"
#include "corekit.h"
#include "printinfo.h"
#include "vexodlg.h"
#include "vexowidgets.h"

namespace {

// A message that is missing or empty falls back to the English text, so no label comes out blank.
QString msg(long n, const char* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? QString::fromStdU16String(t) : QString::fromUtf8(fallback);
}

// The last choice of output, kept for the next run.
int& last_output() {
  // 10 shows the list, 11 prints it and 12 writes it to a file; the value lasts as long as the
  // program runs.
  static int o = 10;
  return o;
}

// The constructor builds the controls, OnInitDialog fills them, and OnOK alone copies the choices
// out. selection_ and file_ belong to the caller, may be null, and must outlive the dialog.
class CPrnListDlg : public VexoDlg {
 public:
  CPrnListDlg(int* selection, int count, std::u16string* file)
      : VexoDlg(5199), selection_(selection), count_(count), file_(file) {
    setWindowTitle(msg(100674, "Order Information List"));
    auto* g = new QGridLayout(this);
    display_ = new QRadioButton(msg(5128, "Display List"), this);
    print_ = new QRadioButton(msg(5129, "Print List"), this);
    filed_ = new QRadioButton(msg(5130, "Create List File"), this);
    setControlId(display_, 12032);
    setControlId(print_, 12033);
    setControlId(filed_, 12034);
    auto* outs = new QButtonGroup(this);
    for (auto* b : {display_, print_, filed_}) outs->addButton(b);
    g->addWidget(display_, 0, 0);
    g->addWidget(print_, 1, 0);
    g->addWidget(filed_, 2, 0);
    name_ = new QLineEdit(this);
    setControlId(name_, 12035);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setToolTip(msg(5131, "Choose the list file"));
    setControlId(browse, 12036);
    auto* fr = new QHBoxLayout;
    fr->addWidget(name_);
    fr->addWidget(browse);
    g->addLayout(fr, 3, 0, 1, 2);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    QFont mono(QStringLiteral("Monospace"));
    // The hint lets Qt pick another fixed-pitch font where no family is called Monospace.
    mono.setStyleHint(QFont::TypeWriter);
    list_->setFont(mono);
    setControlId(list_, 12031);
    g->addWidget(list_, 4, 0, 1, 2);
    auto* all = new QPushButton(msg(5132, "Select All"), this);
    setControlId(all, 12037);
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
    connect(all, &QPushButton::clicked, list_, &QListWidget::selectAll);
    // Browse finds the edit by its control id, so 12035 here must stay the id given to name_.
    connect(browse, &QPushButton::clicked, this, [this] { Browse(this, 12035, VXF_LISTINGS, 1); });
    for (auto* b : {display_, print_, filed_}) connect(b, &QRadioButton::toggled, this, [this] { enable(); });
    resize(520, 420);
  }
  int output() const { return output_; }

 protected:
  bool OnInitDialog() override {
    // Rows keep the order of info_entries, so row i answers for selection_[i].
    for (const std::u16string& e : prn::info_entries()) list_->addItem(QString::fromStdU16String(e));
    list_->selectAll();
    const int o = last_output();
    (o == 11 ? print_ : o == 12 ? filed_ : display_)->setChecked(true);
    wchar16 path[VX_MAX_PATH] = {};
    // The default path is put in afresh for each dialog; unlike the output choice, a typed name is
    // not remembered.
    get_global_name(u"FLIST.PRT", VXF_LISTINGS, path);
    name_->setText(QString::fromStdU16String(path));
    enable();
    return true;
  }
  bool OnOK() override {
    output_ = print_->isChecked() ? 11 : filed_->isChecked() ? 12 : 10;
    // The shorter of the list and the array sets the limit: with 5 rows and a count of 3, only
    // selection_[0] to selection_[2] are written.
    if (selection_)
      for (int i = 0; i < list_->count() && i < count_; ++i) selection_[i] = list_->item(i)->isSelected() ? 1 : 0;
    if (output_ == 12 && file_) {
      // A plain name goes into the Listings folder, with ".PRT" when it has
      // no extension of its own.
      std::u16string f = name_->text().trimmed().toStdU16String();
      // "jobs" becomes "jobs.PRT" in the Listings folder and "jobs.txt" keeps its ending; a name
      // with a slash is passed on as typed, and an empty one stays empty.
      if (!f.empty() && f.find(u'/') == std::u16string::npos) {
        if (f.find(u'.') == std::u16string::npos) f += u".PRT";
        wchar16 path[VX_MAX_PATH] = {};
        get_global_name(f.c_str(), VXF_LISTINGS, path);
        f = path;
      }
      *file_ = f;
    }
    // Stored only here, so a cancelled dialog leaves the remembered choice alone.
    last_output() = output_;
    return true;
  }

 private:
  void enable() { name_->setEnabled(filed_->isChecked()); }
  int* selection_;
  int count_;
  std::u16string* file_;
  int output_ = 2;
  QRadioButton *display_, *print_, *filed_;
  QLineEdit* name_;
  QListWidget* list_;
};

// Answers 10, 11 or 12 after OK and 2 after any other ending, so 2 must never become an output
// code.
int run_dialog(int* selection, int count, std::u16string* file) {
  CPrnListDlg d(selection, count, file);
  if (d.DoModal() != IDOK) return 2;
  return d.output();
}

// Runs during static initialization, so set_list_dialog must not depend on objects that another
// source file constructs at start-up.
const bool g_installed = [] {
  prn::set_list_dialog(run_dialog);
  return true;
}();

}  // namespace

namespace prn {
// A call from elsewhere makes the linker keep this object file when it sits in a static library;
// without it the dialog might never be installed.
void infolist_link() { (void)g_installed; }
}  // namespace prn
