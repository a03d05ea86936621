// The geocut module's Leads dialog (5222): lead-in and lead-out kinds as
// icon boxes, their lengths; and its DXF Layers dialog (5144), a list of
// layer names. The module decides what a change or OK means (corekit.h).
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "basekit.h"
#include "corekit.h"
#include "vexodlg.h"
#include "vexowidgets.h"

namespace {

// A null pointer is swapped for a literal first, because building a std::u16string from null is
// undefined.
QString qs(const wchar16* s) { return QString::fromStdU16String(s ? s : u""); }
// The fallback text is used when the message table gives null or an empty text for n, so a label
// or title does not come out blank.
QString msg(long n, const char* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? qs(t) : QString::fromUtf8(fallback);
}

// Copies at most cap - 1 units and always ends the text with 0: with cap 32, a text of 40 units
// keeps its first 31 and dst[31] is 0. cap must be at least 1, since cap - 1 would wrap round for
// 0.
void put(wchar16* dst, size_t cap, const QString& s) {
  const std::u16string u = s.toStdU16String();
  const size_t n = std::min(u.size(), cap - 1);
  std::copy(u.begin(), u.begin() + long(n), dst);
  dst[n] = 0;
}

// The icons of the lead kinds: none, then kinds 1 to 5.
const int kLeadIcons[6] = {9901, 9902, 9903, 9904, 9919, 9905};
constexpr int kInLength = 2901, kOutLength = 2903, kInKind = 2908, kOutKind = 2909;

class LeadsDlg : public VexoDlg {
 public:
  explicit LeadsDlg(KrnLeadsDialog* d) : VexoDlg(5222), d_(d) {
    setWindowTitle(msg(1866, "Leads"));
    auto* g = new QGridLayout(this);
    in_kind_ = new QComboBox(this);
    out_kind_ = new QComboBox(this);
    initComboBoxImList(in_kind_, &in_icons_, kLeadIcons, 1, 5, 16, 16);
    initComboBoxImList(out_kind_, &out_icons_, kLeadIcons, 0, 5, 16, 16);
    in_len_ = new QLineEdit(this);
    out_len_ = new QLineEdit(this);
    setControlId(in_kind_, kInKind);
    setControlId(out_kind_, kOutKind);
    setControlId(in_len_, kInLength);
    setControlId(out_len_, kOutLength);
    auto label = [this, g](long n, const char* f, int id, int row, int col) {
      auto* l = new QLabel(msg(n, f), this);
      setControlId(l, id);
      g->addWidget(l, row, col);
    };
    label(1867, "Leadin", 2910, 0, 0);
    label(1868, "Leadin offset", 2911, 0, 1);
    label(1869, "Leadout", 2912, 2, 0);
    label(1870, "Leadout offset", 2913, 2, 1);
    g->addWidget(in_kind_, 1, 0);
    g->addWidget(in_len_, 1, 1);
    g->addWidget(out_kind_, 3, 0);
    g->addWidget(out_len_, 3, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
    g->addWidget(buttons, 4, 0, 1, 2);
    // The boxes report every change of index, including those made by code, which is why live
    // checks filling_. The length fields report only when editing ends, so a half-typed number
    // does not reach the module.
    connect(in_kind_, &QComboBox::currentIndexChanged, this, [this] { live(kInKind); });
    connect(out_kind_, &QComboBox::currentIndexChanged, this, [this] { live(kOutKind); });
    connect(in_len_, &QLineEdit::editingFinished, this, [this] { live(kInLength); });
    connect(out_len_, &QLineEdit::editingFinished, this, [this] { live(kOutLength); });
    setMinimumWidth(320);
  }

  // A scripted value acts as the user's typing: a length field is left.
  bool setControlText(int id, const QString& value) override {
    if (!VexoDlg::setControlText(id, value)) return false;
    // Setting a QLineEdit's text from code emits no editingFinished, so the change is passed on
    // here. The kind boxes need no such call, as their own signal reports a new index.
    if (id == kInLength || id == kOutLength) live(id);
    return true;
  }

 protected:
  bool OnInitDialog() override {
    show_fields();
    return true;
  }
  // The fields are read once more before the module is asked, so accept sees what is on the
  // screen. An answer of 0 refuses the OK; with no accept callback it goes through.
  bool OnOK() override {
    take();
    return !d_->accept || d_->accept(d_) != 0;
  }

 private:
  // The selections are positions in the boxes, -1 when nothing is current. Each length is kept as
  // trimmed text of at most 31 units, and its content is not checked here.
  void take() {
    d_->in_sel = in_kind_->currentIndex();
    d_->out_sel = out_kind_->currentIndex();
    put(d_->in_len, 32, in_len_->text().trimmed());
    put(d_->out_len, 32, out_len_->text().trimmed());
  }
  // Setting an index emits currentIndexChanged at once. Without filling_, the first box would
  // start live, whose take would copy the old length texts over values the module has just written
  // and which are not yet shown.
  void show_fields() {
    filling_ = true;
    // A selection outside the box falls back to its first entry; the same holds for the lead-out
    // box below.
    in_kind_->setCurrentIndex(d_->in_sel >= 0 && d_->in_sel < in_kind_->count() ? d_->in_sel : 0);
    out_kind_->setCurrentIndex(d_->out_sel >= 0 && d_->out_sel < out_kind_->count() ? d_->out_sel : 0);
    in_len_->setText(qs(d_->in_len));
    out_len_->setText(qs(d_->out_len));
    filling_ = false;
  }
  // One round trip for each change: the fields go into the structure, the module may alter any of
  // them in changed, and the result is shown again. The control id tells the module which field
  // started it.
  void live(int control) {
    if (filling_) return;
    take();
    if (d_->changed) d_->changed(d_, control);
    show_fields();
  }

  // Belongs to the caller and must outlive the dialog. It is written during live changes too, not
  // only on OK, so after Cancel it holds the last values taken.
  KrnLeadsDialog* d_;
  QComboBox *in_kind_ = nullptr, *out_kind_ = nullptr;
  QLineEdit *in_len_ = nullptr, *out_len_ = nullptr;
  VexoImageList in_icons_, out_icons_;
  bool filling_ = false;
};

int leads_dialog(KrnLeadsDialog* d) {
  LeadsDlg dlg(d);
  return dlg.DoModal() == IDOK ? 1 : 0;
}

constexpr int kLayerList = 10746;

// Unlike the Leads dialog, this one writes its structure only on OK, so Cancel leaves index and
// name as they came.
class LayersDlg : public VexoDlg {
 public:
  explicit LayersDlg(KrnLayersDialog* d) : VexoDlg(5144), d_(d) {
    setWindowTitle(msg(1871, "DXF Layers"));
    auto* l = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    setControlId(list_, kLayerList);
    l->addWidget(list_);
    // An empty list says why it is empty.
    empty_ = new QLabel(msg(1872, "The drawing has no layers."), this);
    l->addWidget(empty_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
    l->addWidget(buttons);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    setMinimumWidth(280);
  }

 protected:
  bool OnInitDialog() override {
    list_->clear();
    // A null names array gives an empty list whatever count says, and the label below then
    // appears.
    for (int k = 0; k < d_->count && d_->names; ++k) list_->addItem(qs(d_->names[k]));
    empty_->setVisible(list_->count() == 0);
    if (d_->index >= 0 && d_->index < list_->count()) list_->setCurrentRow(d_->index);
    return true;
  }
  bool OnOK() override {
    const int r = list_->currentRow();
    // With no current row, OK still succeeds with index -1 and an empty name, so a caller has to
    // look at index as well as the answer.
    d_->index = r;
    put(d_->name, VX_MAX_PATH, r >= 0 && list_->item(r) ? list_->item(r)->text() : QString());
    return true;
  }

 private:
  KrnLayersDialog* d_;
  QListWidget* list_ = nullptr;
  QLabel* empty_ = nullptr;
};

int layers_dialog(KrnLayersDialog* d) {
  LayersDlg dlg(d);
  return dlg.DoModal() == IDOK ? 1 : 0;
}

// The initialiser runs while the program's static objects are set up and only hands over the two
// function pointers; a dialog is built when the core calls one of them.
const bool g_registered = [] {
  krn_set_leads_dialog(leads_dialog);
  krn_set_layers_dialog(layers_dialog);
  return true;
}();

}  // namespace

// Keeps the registration in a program that calls nothing else of this file.
int vxw_gec_leads_dialogs_registered() { return g_registered ? 1 : 0; }
