// The geocut module's dialogs run through the core: Create NC File (5182),
// where the NC file goes (a folder, the removable-media folder or the serial
// line) and its name, and Delete Geocut File, what to delete.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "basekit.h"
#include "corekit.h"
#include "vexodlg.h"
#include "vexowidgets.h"
#include "viewkit.h"

namespace {

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }
QString msg(long n) { return qs(GetVexoMessage(n)); }

constexpr int kFile = 10351, kFolder = 10352, kFolderBrowse = 10353, kDisk = 10354, kDiskBrowse = 10355,
              kToFolder = 10356, kToDisk = 10357, kSend = 10358;

// Works on the caller's target: OnInitDialog fills the fields from it, and OnOK writes it back
// only after its checks pass, so a cancelled or refused dialog leaves it unchanged.
class GecNcDlg : public VexoDlg {
 public:
  explicit GecNcDlg(KrnNcTarget* t) : VexoDlg(5182), t_(t) {
    setWindowTitle(msg(1856));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(msg(1862), this), 0, 0);
    file_ = new QLineEdit(this);
    // At most 63 units; OK gives the name the post's extension.
    file_->setMaxLength(63);
    setControlId(file_, kFile);
    g->addWidget(file_, 0, 1, 1, 2);
    auto* box = new QGroupBox(msg(1863), this);
    auto* b = new QGridLayout(box);
    folder_radio_ = new QRadioButton(msg(1859), box);
    disk_radio_ = new QRadioButton(msg(1860), box);
    send_radio_ = new QRadioButton(msg(1861), box);
    setControlId(folder_radio_, kToFolder);
    setControlId(disk_radio_, kToDisk);
    setControlId(send_radio_, kSend);
    auto* group = new QButtonGroup(this);
    // The ids match the dest values 1 to 3, although OnInitDialog and OnOK work with the radio
    // buttons themselves.
    group->addButton(folder_radio_, 1);
    group->addButton(disk_radio_, 2);
    group->addButton(send_radio_, 3);
    folder_ = new QLineEdit(box);
    disk_ = new QLineEdit(box);
    setControlId(folder_, kFolder);
    setControlId(disk_, kDisk);
    folder_browse_ = new QPushButton(QStringLiteral("..."), box);
    disk_browse_ = new QPushButton(QStringLiteral("..."), box);
    setControlId(folder_browse_, kFolderBrowse);
    setControlId(disk_browse_, kDiskBrowse);
    b->addWidget(folder_radio_, 0, 0);
    b->addWidget(folder_, 0, 1);
    b->addWidget(folder_browse_, 0, 2);
    b->addWidget(disk_radio_, 1, 0);
    b->addWidget(disk_, 1, 1);
    b->addWidget(disk_browse_, 1, 2);
    b->addWidget(send_radio_, 2, 0);
    g->addWidget(box, 1, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
    g->addWidget(buttons, 2, 0, 1, 3);
    // A switch of destination toggles two buttons, the one going off and the one going on, so
    // enable runs twice. That does no harm, as it works out everything from the current states.
    for (QRadioButton* r : {folder_radio_, disk_radio_, send_radio_})
      connect(r, &QRadioButton::toggled, this, [this] { enable(); });
    connect(folder_browse_, &QPushButton::clicked, this, [this] { Browse(this, kFolder, VXF_LISTINGS, 0); });
    connect(disk_browse_, &QPushButton::clicked, this, [this] { Browse(this, kDisk, VXF_LISTINGS, 0); });
    setMinimumWidth(480);
  }

 protected:
  // dest 2 selects the removable-media button and 3 the serial line; any other value, such as 0 or
  // 1, selects the folder.
  bool OnInitDialog() override {
    file_->setText(qs(t_->file));
    folder_->setText(qs(t_->folder));
    disk_->setText(qs(t_->disk));
    (t_->dest == 2 ? disk_radio_ : t_->dest == 3 ? send_radio_ : folder_radio_)->setChecked(true);
    // setChecked emits toggled only when the state changes, so the fields are brought into line
    // here without relying on that signal.
    enable();
    return true;
  }
  bool OnOK() override {
    const int dest = disk_radio_->isChecked() ? 2 : send_radio_->isChecked() ? 3 : 1;
    // Trimmed before the check, so a folder made only of blanks counts as missing.
    const QString folder = folder_->text().trimmed(), disk = disk_->text().trimmed();
    // A folder or removable-media destination needs its folder.
    if ((dest == 1 && folder.isEmpty()) || (dest == 2 && disk.isEmpty())) {
      krn_cd_message(1, 1492);
      // Returns before anything is stored, so a refused OK leaves the target as it was.
      return false;
    }
    t_->dest = dest;
    // Both folders are stored whatever the destination, so a text typed for the one not chosen is
    // kept too.
    put(t_->folder, VX_MAX_PATH, folder.toStdU16String());
    put(t_->disk, VX_MAX_PATH, disk.toStdU16String());
    put(t_->file, VX_MAX_PATH, file_->text().toStdU16String());
    return true;
  }

 private:
  // Cuts the text to cap - 1 units and ends it with 0: with cap 4, "ABCDEF" is stored as "ABC".
  // cap must not be 0, since cap - 1 would wrap round.
  static void put(wchar16* dst, size_t cap, const std::u16string& s) {
    const size_t n = std::min(s.size(), cap - 1);
    std::copy(s.begin(), s.begin() + long(n), dst);
    dst[n] = 0;
  }
  // Only the chosen destination's field and browse button can be used; for the serial line both
  // rows are disabled.
  void enable() {
    const bool f = folder_radio_->isChecked(), d = disk_radio_->isChecked();
    folder_->setEnabled(f);
    folder_browse_->setEnabled(f);
    disk_->setEnabled(d);
    disk_browse_->setEnabled(d);
  }
  // Owned by the caller, and has to live until DoModal returns.
  KrnNcTarget* t_;
  QLineEdit *file_ = nullptr, *folder_ = nullptr, *disk_ = nullptr;
  QRadioButton *folder_radio_ = nullptr, *disk_radio_ = nullptr, *send_radio_ = nullptr;
  QPushButton *folder_browse_ = nullptr, *disk_browse_ = nullptr;
};

int nc_target_dialog(KrnNcTarget* t) {
  GecNcDlg d(t);
  return d.DoModal() == IDOK ? 1 : 0;
}

constexpr int kClear = 10461, kDelete = 10462;

// Asks what to delete and deletes nothing itself: the answers stay in clear and remove for
// del_file_dialog to read after OK.
class DelFileDlgQt : public VexoDlg {
 public:
  explicit DelFileDlgQt(const std::u16string& name) : VexoDlg(5183) {
    setWindowTitle(msg(1857));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(qs(name), this), 0, 0);
    remove_ = new QCheckBox(msg(1865), this);
    clear_ = new QCheckBox(msg(1864), this);
    setControlId(remove_, kDelete);
    setControlId(clear_, kClear);
    // Without a name there is no file to remove, so the box is off and cannot be ticked. With one
    // it starts ticked, while the clear box starts unticked in both cases.
    remove_->setEnabled(!name.empty());
    remove_->setChecked(!name.empty());
    g->addWidget(remove_, 1, 0);
    g->addWidget(clear_, 2, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
    g->addWidget(buttons, 3, 0);
  }
  // Both stay 0 until OnOK copies the boxes, so they carry an answer only when DoModal gave IDOK.
  int clear = 0, remove = 0;

 protected:
  bool OnOK() override {
    clear = clear_->isChecked() ? 1 : 0;
    remove = remove_->isChecked() ? 1 : 0;
    return true;
  }

 private:
  QCheckBox *clear_ = nullptr, *remove_ = nullptr;
};

// Answers 1 for OK and 2 for anything else, unlike nc_target_dialog with its 1 and 0. The two
// outputs are written only on OK, and both pointers must then be valid.
int del_file_dialog(const wchar16* name, int* clear, int* remove) {
  DelFileDlgQt d(name ? name : u"");
  save_screen(0);
  const int r = d.DoModal();
  // Pairs with save_screen(0) before the dialog. It comes before the test of r so that it also
  // runs after Cancel.
  save_screen(2);
  if (r != IDOK) return 2;
  *clear = d.clear;
  *remove = d.remove;
  return 1;
}

// Text capture: each dialog once on data of its own.
int capture_nc_target() {
  // A local target, so whatever the dialog stores is dropped on return.
  KrnNcTarget t{};
  return nc_target_dialog(&t);
}
int capture_del_file() {
  int clear = 0, remove = 0;
  return del_file_dialog(u"", &clear, &remove);
}

// Each dialog is registered twice: as the function the core calls for real work, and under its
// number with a capture function that needs no arguments.
const bool g_registered = [] {
  krn_set_nc_target_dialog(nc_target_dialog);
  krn_set_del_file_dialog(del_file_dialog);
  krn_add_core_dialog(5182, capture_nc_target);
  krn_add_core_dialog(5183, capture_del_file);
  return true;
}();

}  // namespace

// Keeps the registration in a program that calls nothing else of this file.
int vxw_gec_dialogs_registered() { return g_registered ? 1 : 0; }
