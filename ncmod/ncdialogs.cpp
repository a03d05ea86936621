// The NC module's dialogs: Create NC File and Post Options.
// Before Qt, whose "emit" is a macro.
#include "ncwriter.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "corekit.h"
#include "ncmod_internal.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "vexodlg.h"
#include "vexowidgets.h"
#include "viewkit.h"

namespace ncm {

namespace {

QString trimmed(const QString& s) { return s.trimmed(); }

}  // namespace

}  // namespace ncm

using namespace ncm;

// The Create NC File dialog.
class CCreateNcFileDlg : public VexoDlg {
 public:
  CCreateNcFileDlg() : VexoDlg(5146) {
    setWindowTitle(QStringLiteral("Create NC File"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("File Name"), this), 0, 0);
    name_ = new QLineEdit(this);
    setControlId(name_, 10621);
    g->addWidget(name_, 0, 1, 1, 2);
    create_ = new QRadioButton(QStringLiteral("Create  File"), this);
    disk_ = new QRadioButton(QStringLiteral("Write Diskette"), this);
    send_ = new QRadioButton(QStringLiteral("Send Direct"), this);
    setControlId(create_, 10626);
    setControlId(disk_, 10627);
    setControlId(send_, 10628);
    auto* group = new QButtonGroup(this);
    group->addButton(create_, 1);
    group->addButton(disk_, 2);
    group->addButton(send_, 3);
    g->addWidget(create_, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("NC File"), this), 1, 1);
    nc_ = new QLineEdit(this);
    setControlId(nc_, 10622);
    g->addWidget(nc_, 2, 1);
    nc_browse_ = new QPushButton(QStringLiteral("..."), this);
    setControlId(nc_browse_, 10624);
    g->addWidget(nc_browse_, 2, 2);
    g->addWidget(disk_, 3, 0);
    disk_dir_ = new QLineEdit(this);
    setControlId(disk_dir_, 10623);
    g->addWidget(disk_dir_, 3, 1);
    disk_browse_ = new QPushButton(QStringLiteral("..."), this);
    setControlId(disk_browse_, 10625);
    g->addWidget(disk_browse_, 3, 2);
    g->addWidget(send_, 4, 0);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(b, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    connect(b, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
    g->addWidget(b, 5, 0, 1, 3);
    for (QRadioButton* r : {create_, disk_, send_}) connect(r, &QRadioButton::toggled, this, [this] { enable(); });
    for (QLineEdit* e : {name_, nc_, disk_dir_})
      connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(trimmed(e->text())); });
    // The browser starts at the folder in the edit; the choice is trimmed.
    connect(nc_browse_, &QPushButton::clicked, this, [this] {
      Browse_NC(this, 10622, -1, 0, nc_->text().toStdU16String().c_str());
      nc_->setText(trimmed(nc_->text()));
    });
    connect(disk_browse_, &QPushButton::clicked, this, [this] {
      Browse_NC(this, 10623, -1, 0, disk_dir_->text().toStdU16String().c_str());
      disk_dir_->setText(trimmed(disk_dir_->text()));
    });
  }

 protected:
  bool OnInitDialog() override {
    State& s = st();
    // The remembered choice is set up on first use.
    nc_file_target(nullptr, nullptr);
    name_->setText(QString::fromStdU16String(order_name()));
    nc_->setText(QString::fromStdU16String(s.initialised ? s.nc_folder : std::u16string(get_file_name())));
    disk_dir_->setText(QString::fromStdU16String(s.initialised ? s.disk_folder : std::u16string(get_disk_name())));
    if (!s.initialised || ord_is_order()) {
      int dev = get_KKDEV();
      s.choice = dev == 3 ? 2 : dev == 4 ? 3 : 1;
    }
    s.initialised = true;
    (s.choice == 2 ? disk_ : s.choice == 3 ? send_ : create_)->setChecked(true);
    enable();
    return true;
  }
  bool OnOK() override {
    State& s = st();
    int choice = disk_->isChecked() ? 2 : send_->isChecked() ? 3 : 1;
    QString name = trimmed(name_->text()), nc = trimmed(nc_->text()), disk = trimmed(disk_dir_->text());
    if (choice == 1 && nc.isEmpty() && name.isEmpty()) {
      std::u16string t = GetVexoMessage(5067);
      if (t.empty()) t = u"Give the NC file a name and a folder.";
      utl_message_boxS(5, t.c_str());
      return false;
    }
    // The name becomes a file name: it may not lead out of the folder.
    if (!safe_name(name.toStdU16String())) {
      std::u16string t = u"The name \"" + name.toStdU16String() + u"\" cannot be used for an NC file.";
      utl_message_boxS(5, t.c_str());
      return false;
    }
    set_KKDEV(choice == 2 ? 3 : choice == 3 ? 4 : 2);
    s.choice = choice;
    s.nc_folder = nc.toStdU16String();
    s.file_name = name.toStdU16String();
    s.disk_folder = disk.toStdU16String();
    return true;
  }

 private:
  void enable() {
    bool c = create_->isChecked(), d = disk_->isChecked();
    nc_->setEnabled(c);
    nc_browse_->setEnabled(c);
    disk_dir_->setEnabled(d);
    disk_browse_->setEnabled(d);
  }
  QLineEdit *name_, *nc_, *disk_dir_;
  QRadioButton *create_, *disk_, *send_;
  QPushButton *nc_browse_, *disk_browse_;
};

// The Post Options dialog.
class CPostOptionsDlg : public VexoDlg {
 public:
  CPostOptionsDlg() : VexoDlg(5224) {
    setWindowTitle(QStringLiteral("Post Options"));
    auto* l = new QGridLayout(this);
    auto pair = [&](int row, const char* label, int on_id, int off_id, int* field) {
      auto* box = new QGroupBox(QString::fromUtf8(label), this);
      auto* h = new QHBoxLayout(box);
      auto* on = new QRadioButton(QStringLiteral("On"), box);
      auto* off = new QRadioButton(QStringLiteral("Off"), box);
      setControlId(on, on_id);
      setControlId(off, off_id);
      h->addWidget(on);
      h->addWidget(off);
      auto* g = new QButtonGroup(box);
      g->addButton(on, 1);
      g->addButton(off, 0);
      groups_.push_back({g, field});
      l->addWidget(box, row, 0);
    };
    pair(0, "Frame Check", 10637, 10638, &d_.frame);
    pair(1, "Sequence Entries", 10639, 10640, &d_.entry);
    pair(2, "Kerf Compensation", 10641, 10642, &d_.comp);
    pair(3, "Height Sensor Control", 10643, 10644, &d_.sens);
    auto list = [&](int row, const char* label, std::vector<std::pair<int, const char*>> items, int* field) {
      auto* box = new QGroupBox(QString::fromUtf8(label), this);
      auto* v = new QVBoxLayout(box);
      auto* g = new QButtonGroup(box);
      int k = 0;
      for (auto& [id, text] : items) {
        auto* r = new QRadioButton(QString::fromUtf8(text), box);
        setControlId(r, id);
        v->addWidget(r);
        g->addButton(r, k++);
      }
      groups_.push_back({g, field});
      l->addWidget(box, row, 1, 2, 1);
    };
    list(0, "Mark",
         {{10629, "Off"},
          {10630, "Mark Geometry And Text Before Cut"},
          {10631, "Mark/Cut Each Part Geo And Text"},
          {10632, "Mark Geometry Only Before Cut"},
          {10633, "Mark/Cut Each Part Geometry Only"}},
         &d_.mark);
    list(2, "Drill", {{10634, "Off"}, {10635, "Drill Before Cutting"}, {10636, "Drill/Cut Each Part"}}, &d_.drill);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(b, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    connect(b, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
    l->addWidget(b, 4, 0, 1, 2);
    for (auto& gr : groups_)
      connect(gr.g, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on && !filling_) changed_ = true;
      });
  }
  bool changed() const { return changed_; }

 protected:
  bool OnInitDialog() override {
    if (ord_is_order()) {
      int f = 0, e = 0, m = 1, c = 0, s = 0, dr = 0;
      ord_get_mac_opt(&f, &e, &m, &c, &s, &dr);
      d_ = dialog_from_order(f, e, m, c, s, dr);
    } else {
      d_ = DialogOptions{};
    }
    filling_ = true;
    for (auto& gr : groups_)
      if (QAbstractButton* b = gr.g->button(*gr.field)) b->setChecked(true);
    filling_ = false;
    changed_ = false;
    return true;
  }
  bool OnOK() override {
    for (auto& gr : groups_) *gr.field = std::max(0, gr.g->checkedId());
    st().opts = d_;
    apply_options(d_);
    return true;
  }

 private:
  struct Group {
    QButtonGroup* g;
    int* field;
  };
  std::vector<Group> groups_;
  DialogOptions d_;
  bool changed_ = false, filling_ = false;
};

extern "C" {

int nc_create_dialog(void) {
  save_screen(0);
  CCreateNcFileDlg d;
  int r = d.DoModal();
  save_screen(2);
  return r == IDOK ? 1 : 0;
}

int nc_options_dialog(int* changed) {
  CPostOptionsDlg d;
  int r = d.DoModal();
  krn_update_screen();
  int ch = r == IDOK && d.changed() ? 1 : 0;
  if (changed) *changed = ch;
  if (r != IDOK) return 0;
  if (ch && ord_is_order()) {
    set_nc_end_draw(0);
    int origin = get_iorg();
    wchar16 name[65] = {0};
    get_order_name(name);
    n_geotap(name, &origin);
    set_iorg(origin);
    set_nc_end_draw(1);
    set_order_changed(1);
  }
  return 1;
}

void nc_reset_dialogs(void) { st().initialised = false; }

}  // extern "C"
