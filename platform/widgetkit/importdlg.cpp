// The CAD import dialog (5190): an IGES file of the Cad Files folder, one of
// the drawings, views or levels it holds, and whether the current path is
// dropped (in the Geometry module: whether the drawing is replaced). It serves the core's GetImpFileDlg once the library loads.
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QComboBox>
#include <QPushButton>

#include "basekit.h"
#include "corekit.h"
#include "vexodlg.h"
#include "viewkit.h"

namespace {

constexpr int kFiles = 6501, kItems = 6502, kDrop = 6503;

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

class ImportDlg : public VexoDlg {
 public:
  ImportDlg() : VexoDlg(5190) {
    setWindowTitle(qs(GetVexoMessage(1845)));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(qs(GetVexoMessage(1846)), this), 0, 0);
    g->addWidget(new QLabel(qs(GetVexoMessage(1847)), this), 0, 1);
    files_ = new QComboBox(this);
    items_ = new QComboBox(this);
    setControlId(files_, kFiles);
    setControlId(items_, kItems);
    g->addWidget(files_, 1, 0);
    g->addWidget(items_, 1, 1);
    drop_ = new QCheckBox(qs(GetVexoMessage(1849)), this);
    setControlId(drop_, kDrop);
    g->addWidget(drop_, 2, 0, 1, 2);
    auto* yes = new QPushButton(QStringLiteral("OK"), this);
    auto* no = new QPushButton(QStringLiteral("Cancel"), this);
    g->addWidget(yes, 3, 0);
    g->addWidget(no, 3, 1);
    connect(yes, &QPushButton::clicked, this, &VexoDlg::accept);
    connect(no, &QPushButton::clicked, this, &VexoDlg::reject);
    connect(files_, &QComboBox::currentIndexChanged, this, [this] { list_items(); });
  }
  std::u16string file;
  int item = -1, drop = 1;

 protected:
  bool OnInitDialog() override {
    files_->clear();
    for (const std::u16string& f : krn::cad_files()) files_->addItem(qs(f));
    // Geocut drops its path; the Geometry module replaces its drawing.
    drop_->setText(qs(GetVexoMessage(get_module() == APP_GEOMETRY ? 120900 : 1849)));
    drop_->setChecked(true);
    list_items();
    return files_->count() > 0;
  }
  bool OnOK() override {
    if (files_->currentIndex() < 0 || items_->currentIndex() < 0) {
      krn_cd_message(1, 1840);
      return false;
    }
    file = files_->currentText().toStdU16String();
    item = items_->currentIndex();
    drop = drop_->isChecked() ? 1 : 0;
    return true;
  }

 private:
  void list_items() {
    items_->clear();
    if (files_->currentIndex() < 0) return;
    for (const std::u16string& i : krn::cad_items(files_->currentText().toStdU16String())) items_->addItem(qs(i));
  }
  QComboBox *files_ = nullptr, *items_ = nullptr;
  QCheckBox* drop_ = nullptr;
};

int import_dialog(wchar16* file, int* item, int* drop) {
  ImportDlg d;
  save_screen(0);
  const int r = d.DoModal();
  save_screen(2);
  if (r != IDOK || d.item < 0 || d.file.empty() || d.file.size() >= VX_MAX_PATH) return 0;
  std::copy(d.file.begin(), d.file.end(), file);
  file[d.file.size()] = 0;
  *item = d.item;
  *drop = d.drop;
  return 1;
}

int capture_import() {
  wchar16 file[VX_MAX_PATH] = {0};
  int item = 0, drop = 0;
  return import_dialog(file, &item, &drop);
}

const bool g_registered = [] {
  krn_set_import_dialog(import_dialog);
  krn_add_core_dialog(5190, capture_import);
  return true;
}();

}  // namespace

// Keeps the registration in a program that calls nothing else of this file.
int vxw_import_dialog_registered() { return g_registered ? 1 : 0; }
