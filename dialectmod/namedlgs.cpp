// New Post (5152) and Rename Current Post (5153), for posts and pres.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "corekit.h"
#include "dialectmod.h"
#include "ncpost.h"
#include "vexodlg.h"
#include "vexowidgets.h"

namespace {

QString msg(long n) { return QString::fromStdU16String(GetVexoMessage(n)); }

std::u16string box_name(int bar) {
  wchar16 buf[66] = {0};
  gui_bar_ex_get_combo_sel(buf, bar);
  return buf;
}

// The dialog d becomes the Qt parent and so owns the box; the caller only places it in a layout.
// Control id 1 belongs to OK and 2 to Cancel.
QDialogButtonBox* ok_cancel(VexoDlg* d) {
  auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  QObject::connect(b, &QDialogButtonBox::accepted, d, &VexoDlg::accept);
  QObject::connect(b, &QDialogButtonBox::rejected, d, &VexoDlg::reject);
  d->setControlId(b->button(QDialogButtonBox::Ok), 1);
  d->setControlId(b->button(QDialogButtonBox::Cancel), 2);
  return b;
}

// Asks for a base definition and a new name. The public base and name are filled in OnOK and stay
// empty after Cancel, so run_new_dialog copies them only when the result is IDOK.
class CPostNewDlg : public VexoDlg {
 public:
  explicit CPostNewDlg(int post) : VexoDlg(5152), post_(post) {
    setWindowTitle(QStringLiteral("New Post"));
    auto* g = new QGridLayout(this);
    base_label_ = new QLabel(this);
    name_label_ = new QLabel(this);
    setControlId(base_label_, 10991);
    setControlId(name_label_, 10992);
    combo_ = new QComboBox(this);
    setControlId(combo_, 10994);
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(64);
    setControlId(edit_, 10993);
    g->addWidget(base_label_, 0, 0);
    g->addWidget(combo_, 0, 1);
    g->addWidget(name_label_, 1, 0);
    g->addWidget(edit_, 1, 1);
    g->addWidget(ok_cancel(this), 2, 0, 1, 2);
    setMinimumWidth(380);
  }
  std::u16string base, name;

 protected:
  bool OnInitDialog() override {
    wchar16 buf[66] = {0};
    int ignored = 0;
    // The box on the bar, 34 for posts or 35 for pres, decides which base is proposed.
    const std::u16string current = box_name(post_ ? 34 : 35);
    if (post_) {
      FillPosts(combo_);
      setWindowTitle(msg(12510));
      base_label_->setText(msg(12512));
      name_label_->setText(msg(12511));
      const int n = get_post_number(0, current.c_str());
      // Loads the definition named on the bar again; if that name has no number, the loaded one is
      // left as it is.
      if (n > 0) n_repost(n, buf);
    } else {
      FillPre(combo_);
      setWindowTitle(msg(12515));
      base_label_->setText(msg(12517));
      name_label_->setText(msg(12516));
      const int n = get_post_number(1, current.c_str());
      if (n > 0) n_readpre(n, buf, &ignored);
    }
    const int i = combo_->findText(QString::fromStdU16String(current));
    // Falls back to the first entry when the current name is not in the list, and to -1, no
    // selection, when the list is empty.
    combo_->setCurrentIndex(i >= 0 ? i : (combo_->count() > 0 ? 0 : -1));
    return true;
  }
  bool OnOK() override {
    base = combo_->currentText().toStdU16String();
    // Taken as typed; new_definition trims and shortens it through typed_name.
    name = edit_->text().toStdU16String();
    return true;
  }

 private:
  int post_;
  QLabel *base_label_, *name_label_;
  QComboBox* combo_;
  QLineEdit* edit_;
};

// Starts from the name in the bar's box, so OK without an edit returns that same name, which
// rename_definition treats as nothing to do.
class CPostRenameDlg : public VexoDlg {
 public:
  explicit CPostRenameDlg(int post) : VexoDlg(5153), post_(post) {
    setWindowTitle(QStringLiteral("Rename Current Post"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Enter New Name:"), this), 0, 0);
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(64);
    setControlId(edit_, 10998);
    g->addWidget(edit_, 0, 1);
    g->addWidget(ok_cancel(this), 1, 0, 1, 2);
    setMinimumWidth(380);
  }
  std::u16string name;

 protected:
  bool OnInitDialog() override {
    setWindowTitle(msg(post_ ? 12518 : 12519));
    edit_->setText(QString::fromStdU16String(box_name(post_ ? 34 : 35)));
    return true;
  }
  bool OnOK() override {
    name = edit_->text().toStdU16String();
    return true;
  }

 private:
  int post_;
  QLineEdit* edit_;
};

}  // namespace

namespace dm {

// A non-empty extra is appended after one blank: with extra "ABC" the user reads the message text
// followed by " ABC".
void say(long number, const std::u16string& extra) {
  std::u16string t = GetVexoMessage(number);
  if (!extra.empty()) t += u" " + extra;
  cd_message_t(1, t.c_str());
}

// Either pointer may be null. Unless the user chose OK, base and name keep the caller's texts.
int run_new_dialog(int post, std::u16string* base, std::u16string* name) {
  CPostNewDlg d(post);
  const int r = d.DoModal();
  if (r == IDOK) {
    if (base) *base = d.base;
    if (name) *name = d.name;
  }
  return r;
}

// Like run_new_dialog, writes the name only after OK, so callers must test the result before using
// it.
int run_rename_dialog(int post, std::u16string* name) {
  CPostRenameDlg d(post);
  const int r = d.DoModal();
  if (r == IDOK && name) *name = d.name;
  return r;
}

}  // namespace dm
