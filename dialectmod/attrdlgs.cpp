// Post Attributes (5231: output device, folders, extension of post table 1),
// Post Options (5149: the six switches of post table 2), Pre Attributes
// (5150: the tape file extension) and the bevel parameter format (5157).
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "commandgrid.h"
#include "corekit.h"
#include "dialectmod.h"
#include "ncpost.h"
#include "vexodlg.h"
#include "vexowidgets.h"

namespace {

QString msg(long n) { return QString::fromStdU16String(GetVexoMessage(n)); }

QPushButton* ok_cancel(VexoDlg* d, QLayout* into) {
  auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  QObject::connect(b, &QDialogButtonBox::accepted, d, &VexoDlg::accept);
  QObject::connect(b, &QDialogButtonBox::rejected, d, &VexoDlg::reject);
  d->setControlId(b->button(QDialogButtonBox::Ok), 1);
  d->setControlId(b->button(QDialogButtonBox::Cancel), 2);
  into->addWidget(b);
  return b->button(QDialogButtonBox::Ok);
}

std::u16string item_text(int table, int item) {
  wchar16 buf[250] = {0};
  int a = 0, b = 0;
  n_inq_com_text_val(table, item, buf, &a, &b);
  return buf;
}

int stored_int(int table, int item) {
  const float v = n_inq_com_int_val(table, item);
  return std::isfinite(v) ? ncpost::whole_value(v) : -1;
}

bool write_loaded_post() {
  const std::u16string name = dm::box_name(1);
  if (!write_post(0, get_post_number(0, name.c_str()) - 1, name.c_str())) {
    dm::say(12529, name);
    return false;
  }
  return true;
}

void set_text(int table, int item, const QString& t) {
  const std::u16string name = dm::box_name(1), u = t.toStdU16String();
  wchar16 old[250] = {0};
  int a = -1, b = -1;
  n_inq_com_text_val(table, item, old, &a, &b);
  n_set_com_text_val(0, name.c_str(), table, item, u.c_str(), int(u.size()), a, b);
}

// ---------------------------------------------------------------- 5231
class CPostAttrDlg : public VexoDlg {
 public:
  CPostAttrDlg() : VexoDlg(5231) {
    setWindowTitle(QStringLiteral("Post Attributes"));
    auto* v = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Devices"), this);
    setControlId(box, 10915);
    auto* g = new QGridLayout(box);
    const char* names[3] = {"Create File", "Write Diskette", "Send Direct"};
    group_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
      radio_[i] = new QRadioButton(QString::fromLatin1(names[i]), box);
      setControlId(radio_[i], 10907 + i);
      group_->addButton(radio_[i], i + 1);
      connect(radio_[i], &QRadioButton::toggled, this, [this] { enable(); });
    }
    nc_ = new QLineEdit(box);
    disk_ = new QLineEdit(box);
    ext_ = new QLineEdit(box);
    ext_->setMaxLength(3);
    setControlId(disk_, 10904);
    setControlId(nc_, 10905);
    setControlId(ext_, 10906);
    nc_browse_ = new QPushButton(QStringLiteral("Browse..."), box);
    disk_browse_ = new QPushButton(QStringLiteral("Browse..."), box);
    setControlId(disk_browse_, 10927);
    setControlId(nc_browse_, 10928);
    g->addWidget(radio_[0], 0, 0);
    g->addWidget(new QLabel(QStringLiteral("NC File Address"), box), 0, 1);
    g->addWidget(nc_, 1, 1);
    g->addWidget(nc_browse_, 1, 2);
    g->addWidget(radio_[1], 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Diskette Drive Address"), box), 2, 1);
    g->addWidget(disk_, 3, 1);
    g->addWidget(disk_browse_, 3, 2);
    g->addWidget(radio_[2], 4, 0);
    g->addWidget(new QLabel(QStringLiteral("NC File Extension (3 Char)"), box), 5, 0);
    g->addWidget(ext_, 5, 1);
    v->addWidget(box);
    ok_ = ok_cancel(this, v);
    connect(nc_browse_, &QPushButton::clicked, this, [this] {
      const std::u16string t = nc_->text().left(249).toStdU16String();
      Browse_NC(this, 10905, -1, 0, t.c_str());
    });
    connect(disk_browse_, &QPushButton::clicked, this, [this] {
      const std::u16string t = disk_->text().left(249).toStdU16String();
      Browse_NC(this, 10904, -1, 0, t.c_str());
    });
    setMinimumWidth(460);
  }

 protected:
  bool OnInitDialog() override {
    const int d = stored_int(1, 1);
    if (d >= 1 && d <= 3) radio_[d - 1]->setChecked(true);
    disk_->setText(QString::fromStdU16String(item_text(1, 2)));
    nc_->setText(QString::fromStdU16String(item_text(1, 3)));
    ext_->setText(QString::fromStdU16String(item_text(1, 4)));
    enable();
    if (getInfoUserFl()) ok_->setEnabled(false);
    return true;
  }
  bool OnOK() override {
    if (getInfoUserFl()) return false;
    const QString ext = ext_->text().trimmed();
    for (QChar c : ext)
      if (!c.isLetterOrNumber() || c.unicode() > 127) {
        dm::say(12530, ext.toStdU16String());
        return false;
      }
    if (ext.size() > 3) {
      dm::say(12530, ext.toStdU16String());
      return false;
    }
    for (QLineEdit* e : {nc_, disk_}) {
      const QString f = e->text().trimmed();
      if (!f.isEmpty() && !QDir(f).exists()) {
        dm::say(12531, f.toStdU16String());
        return false;
      }
    }
    const int device = group_->checkedId();
    // No device chosen (a stored device outside 1-3): the stored one stays.
    if (device >= 1 && device <= 3) n_set_com_int_val(1, 1, float(device));
    set_text(1, 2, disk_->text().trimmed());
    set_text(1, 3, nc_->text().trimmed());
    set_text(1, 4, ext);
    return write_loaded_post();
  }

 private:
  void enable() {
    const bool file = radio_[0]->isChecked(), disk = radio_[1]->isChecked();
    nc_->setEnabled(file);
    nc_browse_->setEnabled(file);
    disk_->setEnabled(disk);
    disk_browse_->setEnabled(disk);
  }
  QButtonGroup* group_;
  QRadioButton* radio_[3];
  QLineEdit *nc_, *disk_, *ext_;
  QPushButton *nc_browse_, *disk_browse_, *ok_;
};

// ---------------------------------------------------------------- 5149
struct Option {
  const char* title;
  int first_id;
  std::vector<const char*> buttons;
};

const Option kOptions[6] = {
    {"Frame Check", 10637, {"On", "Off"}},
    {"Sequence Entries", 10639, {"On", "Off"}},
    {"Mark",
     10629,
     {"Off", "Mark Geometry And Text Before Cut", "Mark/Cut Each Part Geo And Text", "Mark Geometry Only Before Cut",
      "Mark/Cut Each Part Geometry Only"}},
    {"Kerf Compensation", 10641, {"On", "Off"}},
    {"Height Sensor Control", 10643, {"On", "Off"}},
    {"Drill", 10634, {"Off", "Drill Before Cutting", "Drill/Cut Each Part"}},
};

class CPostOptDlg : public VexoDlg {
 public:
  CPostOptDlg() : VexoDlg(5149) {
    setWindowTitle(QStringLiteral("Post Options"));
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int o = 0; o < 6; ++o) {
      auto* box = new QGroupBox(QString::fromLatin1(kOptions[o].title), this);
      auto* bl = new QVBoxLayout(box);
      groups_[o] = new QButtonGroup(this);
      for (size_t i = 0; i < kOptions[o].buttons.size(); ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(kOptions[o].buttons[i]), box);
        setControlId(r, kOptions[o].first_id + int(i));
        groups_[o]->addButton(r, int(i));
        bl->addWidget(r);
      }
      // Mark and Drill take the left column; the On/Off switches the right.
      const bool wide = o == 2 || o == 5;
      grid->addWidget(box, wide ? (o == 2 ? 0 : 2) : (o == 0 ? 0 : o == 1 ? 1 : o == 3 ? 2 : 3), wide ? 0 : 1,
                      wide ? 2 : 1, 1);
    }
    v->addLayout(grid);
    ok_ = ok_cancel(this, v);
  }

 protected:
  bool OnInitDialog() override {
    for (int o = 0; o < 6; ++o) {
      const int stored = stored_int(2, o + 1);
      if (QAbstractButton* b = groups_[o]->button(stored)) b->setChecked(true);
    }
    if (getInfoUserFl()) ok_->setEnabled(false);
    return true;
  }
  bool OnOK() override {
    if (getInfoUserFl()) return false;
    for (int o = 0; o < 6; ++o) {
      const int id = groups_[o]->checkedId();
      // On/Off: 1 only when Off is checked; Mark and Drill: 0 when none.
      n_set_com_int_val(2, o + 1, float(id < 0 ? 0 : id));
    }
    return write_loaded_post();
  }

 private:
  QButtonGroup* groups_[6];
  QPushButton* ok_;
};

// ---------------------------------------------------------------- 5150
class CPreOptDlg : public VexoDlg {
 public:
  CPreOptDlg() : VexoDlg(5150) {
    setWindowTitle(QStringLiteral("Pre Attributes"));
    auto* v = new QVBoxLayout(this);
    label_ = new QLabel(QStringLiteral("Tape File Extension 3 Char"), this);
    setControlId(label_, 10942);
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(3);
    setControlId(edit_, 10941);
    v->addWidget(label_);
    v->addWidget(edit_);
    ok_ = ok_cancel(this, v);
    setMinimumWidth(320);
  }

 protected:
  bool OnInitDialog() override {
    wchar16 buf[250] = {0};
    int a = 0, b = 0;
    n_inq_pre_com_text_val(1, 1, buf, &a, &b);
    edit_->setText(QString::fromStdU16String(buf));
    const QString l = msg(n_inq_pre_com_line_nmess(1, 1));
    if (!l.isEmpty()) label_->setText(l);
    if (getInfoUserFl()) ok_->setEnabled(false);
    return true;
  }
  bool OnOK() override {
    if (getInfoUserFl()) return false;
    const QString ext = edit_->text().trimmed();
    for (QChar c : ext)
      if (!c.isLetterOrNumber() || c.unicode() > 127) {
        dm::say(12530, ext.toStdU16String());
        return false;
      }
    const std::u16string name = dm::box_name(0), t = ext.toStdU16String();
    n_set_com_text_val(1, name.c_str(), 1, 1, t.c_str(), int(t.size()), 0, 0);
    if (!write_pre(0, get_post_number(1, name.c_str()) - 1, name.c_str())) {
      dm::say(12529, name);
      return false;
    }
    return true;
  }

 private:
  QLabel* label_;
  QLineEdit* edit_;
  QPushButton* ok_;
};

// ---------------------------------------------------------------- 5157
class CPostBevParamDlg : public VexoDlg {
 public:
  CPostBevParamDlg(const QString& value, int field, int accuracy, const QString& caption)
      : VexoDlg(5157), caption_(caption), value_text_(value), field_(field), accuracy_(accuracy) {
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    value_ = new QLineEdit(this);
    field_edit_ = new QLineEdit(this);
    accuracy_edit_ = new QLineEdit(this);
    setControlId(value_, 11061);
    setControlId(field_edit_, 11062);
    setControlId(accuracy_edit_, 11063);
    g->addWidget(new QLabel(QStringLiteral("Value"), this), 0, 0);
    g->addWidget(value_, 0, 1);
    auto* box = new QGroupBox(QStringLiteral("Format"), this);
    setControlId(box, 11065);
    auto* bg = new QGridLayout(box);
    bg->addWidget(new QLabel(QStringLiteral("Field"), box), 0, 0);
    bg->addWidget(field_edit_, 0, 1);
    bg->addWidget(new QLabel(QStringLiteral("Accuracy"), box), 1, 0);
    bg->addWidget(accuracy_edit_, 1, 1);
    v->addLayout(g);
    v->addWidget(box);
    ok_cancel(this, v);
  }

 protected:
  bool OnInitDialog() override {
    setWindowTitle(caption_.isEmpty() ? QStringLiteral("Bevel Parameter") : caption_);
    value_->setText(value_text_);
    field_edit_->setText(QString::number(field_));
    accuracy_edit_->setText(QString::number(accuracy_));
    return true;
  }
  bool OnOK() override {
    value_text_ = value_->text();
    field_ = field_edit_->text().toInt();
    accuracy_ = accuracy_edit_->text().toInt();
    return true;
  }

 private:
  QString caption_, value_text_;
  int field_, accuracy_;
  QLineEdit *value_, *field_edit_, *accuracy_edit_;
};

}  // namespace

namespace dm {

int run_attributes_dialog() {
  CPostAttrDlg d;
  return d.DoModal();
}
int run_post_options_dialog() {
  CPostOptDlg d;
  return d.DoModal();
}
int run_pre_options_dialog() {
  CPreOptDlg d;
  return d.DoModal();
}
int run_bevel_param_dialog() {
  CPostBevParamDlg d(QString(), 10, 5, QString());
  return d.DoModal();
}

}  // namespace dm
