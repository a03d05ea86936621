// The program's script host and its Script Events dialog.
#include "scripts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "basekit.h"
#include "corekit.h"
#include "menus.h"
#include "scriptbind.h"
#include "tclroot.h"
#include "vexodlg.h"

namespace fs = std::filesystem;

namespace {

// The host names the event it runs, so that CTCL_get_event_type answers it.
class ProgramHost : public CTclRoot {
 public:
  void setEvent(const std::u16string& name) { m_eventName = name; }
};

std::unique_ptr<ProgramHost>& host() {
  static std::unique_ptr<ProgramHost> h;
  return h;
}

bool is_definition(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".tcl";
}

// A folder made now gets the shipped sample definitions.
void make_folder(const fs::path& dir) {
  std::error_code ec;
  if (fs::exists(dir, ec)) return;
  fs::create_directories(dir, ec);
  const wchar16* program = get_global_path(VXF_PROGRAM);
  const fs::path seed = fs::path(bk::path8(program ? program : u"")) / "seed" / "Scripts";
  for (const auto& e : fs::directory_iterator(seed, ec))
    if (e.is_regular_file(ec)) fs::copy_file(e.path(), dir / e.path().filename(), ec);
}

bool load_all() {
  ProgramHost& h = *host();
  if (h.initialize() != 0) return false;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(bk::path8(vxscripts::folder()), ec))
    if (e.is_regular_file(ec) && is_definition(e.path())) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) h.loadEventHandlers(f.string().c_str());
  return h.scriptProcessId() != 0;
}

std::string value_of(int gen) {
  std::string v = bk::to_utf8(utl_get_ai_char("GEN", gen));
  while (!v.empty() && v.back() == ' ') v.pop_back();
  while (!v.empty() && v.front() == ' ') v.erase(0, 1);
  return v;
}

}  // namespace

namespace vxscripts {

std::u16string folder() {
  const wchar16* user = get_global_path(VXF_USER);
  return (fs::path(bk::path8(user ? user : u"")) / "Scripts").u16string();
}

bool start() {
  if (running()) return true;
  // The library binds its Tcl entry table through the module loader.
  if (!dld_load_module("scriptbind", "tclInitDynamicDll", TCL_TABLE_VERSION)) {
    printc_f_dbg("script host: the script library is not there");
    return false;
  }
  make_folder(bk::path8(folder()));
  host() = std::make_unique<ProgramHost>();
  return load_all();
}

bool reload() {
  if (!host()) return start();
  host()->stopTranslator();
  make_folder(bk::path8(folder()));
  return load_all();
}

void stop() { host().reset(); }

bool running() { return host() && host()->scriptProcessId() != 0; }

std::vector<std::u16string> events() {
  std::vector<std::u16string> out;
  if (!running()) return out;
  char** names = host()->getProcNames("CTCL_*");
  for (char** p = names; p && *p; ++p) {
    const std::string n = *p;
    if (n.rfind("CTCL__", 0) == 0 || n == "CTCL_boot" || n == "CTCL_halt") continue;
    out.push_back(bk::from_utf8(n.substr(5)));
  }
  host()->freePtrArray(names);
  std::sort(out.begin(), out.end());
  return out;
}

int run(const std::u16string& event, std::u16string* result) {
  if (result) result->clear();
  if (!running()) {
    bk::ui_host().message(1, GetVexoMessage(118002));
    return 1;
  }
  ProgramHost& h = *host();
  const struct {
    const char* name;
    int gen;
  } values[] = {{"order", 1},   {"material", 3},   {"plate", 4},     {"post", 5},     {"machine", 6},
                {"model", 8},   {"thickness", 14}, {"plate_x", 15}, {"plate_y", 16}};
  for (const auto& v : values) h.setString(v.name, value_of(v.gen).c_str());
  h.setString("module", bk::to_utf8(vx_module_name(get_module())).c_str());
  h.setEvent(event);
  const int rc = h.doEvent(bk::to_utf8(event).c_str());
  h.setEvent(u"");
  if (rc == 0 && result) *result = h.getLastResult();
  return rc;
}

}  // namespace vxscripts

namespace {

class CScriptEventsDlg : public VexoDlg {
 public:
  explicit CScriptEventsDlg(QWidget* parent) : VexoDlg(vxscripts::kScriptEventsDialog, parent) {
    setWindowTitle(QStringLiteral("Script Events"));
    auto* v = new QVBoxLayout(this);
    folder_ = new QLabel(this);
    folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(folder_);
    auto* h = new QHBoxLayout;
    list_ = new QListWidget(this);
    setControlId(list_, 1001);
    h->addWidget(list_, 1);
    auto* side = new QVBoxLayout;
    run_ = new QPushButton(QStringLiteral("Run"), this);
    setControlId(run_, 1002);
    auto* reload = new QPushButton(QStringLiteral("Reload"), this);
    setControlId(reload, 1003);
    side->addWidget(run_);
    side->addWidget(reload);
    side->addStretch(1);
    h->addLayout(side);
    v->addLayout(h, 1);
    results_ = new QPlainTextEdit(this);
    results_->setReadOnly(true);
    setControlId(results_, 1004);
    v->addWidget(results_, 1);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Close, this);
    setControlId(b->button(QDialogButtonBox::Close), 2);
    connect(b, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
    v->addWidget(b);
    connect(run_, &QPushButton::clicked, this, [this] { runChosen(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { runChosen(); });
    connect(reload, &QPushButton::clicked, this, [this] {
      vxscripts::reload();
      fill();
    });
    resize(520, 420);
  }

 protected:
  bool OnInitDialog() override {
    if (!vxscripts::running()) vxscripts::start();
    fill();
    return true;
  }

 private:
  void fill() {
    folder_->setText(QStringLiteral("Definition files: %1").arg(QString::fromStdU16String(vxscripts::folder())));
    list_->clear();
    for (const std::u16string& e : vxscripts::events()) list_->addItem(QString::fromStdU16String(e));
    if (list_->count() > 0) list_->setCurrentRow(0);
    run_->setEnabled(list_->count() > 0);
    if (!vxscripts::running()) results_->appendPlainText(QString::fromStdU16String(GetVexoMessage(118002)));
  }
  void runChosen() {
    QListWidgetItem* item = list_->currentItem();
    if (!item) return;
    const std::u16string event = item->text().toStdU16String();
    std::u16string result;
    const int rc = vxscripts::run(event, &result);
    results_->appendPlainText(item->text() + QStringLiteral(": ") +
                              (rc == 0 ? QString::fromStdU16String(result) : QStringLiteral("failed")));
    if (!vxscripts::running()) fill();
  }

  QLabel* folder_;
  QListWidget* list_;
  QPushButton* run_;
  QPlainTextEdit* results_;
};

}  // namespace

void RunScriptEventsDialog(QWidget* parent) {
  CScriptEventsDlg dlg(parent);
  dlg.DoModal();
}
