// The batch run's dialogs (see run_dialogs.h) and the Display ASCII dialog
// of the report.
#include "run_dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "basekit.h"
#include "batchmod.h"
#include "corekit.h"
#include "partkit.h"
#include "prefkit.h"
#include "report_commit.h"
#include "vexodlg.h"
#include "viewkit.h"

namespace batchrun {

namespace {

QString str(const std::u16string& s) { return QString::fromStdU16String(s); }
// The fallback stands in when the message is null or empty, so a control still gets its English
// label.
QString msg(long n, const char* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? QString::fromStdU16String(t) : QString::fromUtf8(fallback);
}
// Inches per millimetre. Distances are stored in millimetres: multiply to show one in inches,
// divide to store what was typed.
constexpr double kInch = 0.039369926;

// Switches to the batch module's resources for as long as it lives and puts the former ones back
// on every way out. Declare it before the dialog: locals are destroyed in reverse order, so the
// dialog is then gone before the screen and resources are restored.
struct ResourceScope {
  // Member initialisers run before the constructor's body, so this holds the caller's resource
  // name and not "batchmod".
  std::string saved = get_RC();
  ResourceScope() {
    set_RC("batchmod");
    save_screen(0);
  }
  ~ResourceScope() {
    save_screen(2);
    set_RC(saved.c_str());
  }
};

void record_ok(int id, const QString& title) {
  // Nothing is recorded while a tutor plays.
  if (!ifTutorPlay())
    krnJournApiRecordWidgetEvent("Dialog", id, title.toStdU16String().c_str(), 1, u"ButtonClick", 0, 0, 0, 0, u"OK",
                                 u"-", 0, 0, 0, 0);
}

// The layout comes back without a parent, and the caller must add it to one; the buttons belong to
// d from the start. With cancel false there is only OK, for dialogs that have nothing to take
// back.
QHBoxLayout* ok_cancel(VexoDlg* d, bool cancel = true) {
  auto* r = new QHBoxLayout;
  r->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), d);
  ok->setDefault(true);
  r->addWidget(ok);
  QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
  if (cancel) {
    auto* c = new QPushButton(msg(17535, "Cancel"), d);
    r->addWidget(c);
    QObject::connect(c, &QPushButton::clicked, d, &QDialog::reject);
  }
  return r;
}

// Creates the button and gives it its control id, but doesn't group it. Qt makes all radio buttons
// of one parent exclusive, so each caller must put its sets into separate QButtonGroups.
QRadioButton* radio(VexoDlg* d, QLayout* l, int id, const QString& text) {
  auto* b = new QRadioButton(text, d);
  d->setControlId(b, id);
  l->addWidget(b);
  return b;
}

// A cell of a group list: the core's AddStringToAOList writes through it.
void table_cell(void* list, int row, int col, const std::u16string& text) {
  // The list comes as a bare pointer and must be a QTableWidget. The row count has to be set
  // beforehand, because cells beyond the table are dropped without notice; setItem takes ownership
  // of the new item and replaces the old one.
  auto* t = static_cast<QTableWidget*>(list);
  if (row < t->rowCount() && col < t->columnCount()) t->setItem(row, col, new QTableWidgetItem(str(text)));
}

// The group list of the batch selection: number, material, thickness, parts.
void fill_groups(QTableWidget* t) {
  // Set before any cell is written, because AddStringToAOList reaches the table only through this
  // writer.
  ao::set_list_cell_writer(table_cell);
  // The count may be 0 or less when there is nothing to group; the table then gets no rows and the
  // loop below doesn't run.
  const int groups = ao_verify();
  t->setColumnCount(4);
  t->setHorizontalHeaderLabels({msg(17633, "Group"), msg(6012, "Material"), msg(6013, "Thickness"),
                                msg(7155, "Parts")});
  t->setMinimumWidth(440);
  const int widths[4] = {70, 160, 100, 80};
  for (int c = 0; c < 4; ++c) t->setColumnWidth(c, widths[c]);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setShowGrid(true);
  t->setRowCount(std::max(0, groups));
  const std::vector<BatchEntry>* parts = nullptr;
  get_arrs(&parts, nullptr);
  for (int g = 0; g < groups; ++g) {
    std::vector<int> pl, pa;
    getVerifyInds(g, &pl, &pa);
    std::u16string mat, th;
    int count = 0;
    for (int i : pa)
      if (parts && i >= 0 && i < int(parts->size())) {
        const BatchEntry& e = (*parts)[size_t(i)];
        // Material and thickness are those of the first part that names a material; later parts
        // only add to the count. A thickness under 0.01 either way shows as "*".
        if (mat.empty()) mat = e.material, th = std::fabs(e.thickness) < 0.01f ? u"*" : batchmod::thickness_text(e.thickness);
        // A negative quantity counts as 0, so quantities 4, -1 and 3 show as 7.
        count += std::max(0, e.quantity);
      }
    // Groups are numbered from 1 on screen and from 0 in the code, so row 0 shows 1.
    const std::u16string cells[4] = {bk::format("%d", g + 1), mat, th, bk::format("%d", count)};
    for (int c = 0; c < 4; ++c) AddStringToAOList(t, g, c, cells[c].c_str());
  }
}

int selected_row(QTableWidget* t) {
  // The tables allow a single selected row, so the first is the only one; -1 tells the caller that
  // nothing is picked.
  const auto rows = t->selectionModel() ? t->selectionModel()->selectedRows() : QModelIndexList{};
  return rows.isEmpty() ? -1 : rows.first().row();
}

// -------------------------------------------------------------- Run Autord 5201
class CRunAutordDlg : public VexoDlg {
 public:
  CRunAutordDlg(RunChoices& c, const int* heads) : VexoDlg(5201), c_(c), heads_(heads) {
    setWindowTitle(msg(17600, "Run Autord"));
    auto* v = new QVBoxLayout(this);
    auto* list = new QTableWidget(this);
    setControlId(list, 12380);
    fill_groups(list);
    v->addWidget(list);
    auto* modes = new QVBoxLayout;
    full_ = radio(this, modes, 12371, msg(17601, "Fully automatic"));
    semi_ = radio(this, modes, 12372, msg(17602, "Semi automatic, modify nest and cut"));
    sel_ = radio(this, modes, 12373, msg(17603, "Fully automatic, with number of heads selection"));
    auto* g1 = new QButtonGroup(this);
    g1->addButton(full_), g1->addButton(semi_), g1->addButton(sel_);
    v->addLayout(modes);
    auto pair = [&](int on_id, int off_id, const QString& label, QRadioButton** on, QRadioButton** off) {
      auto* h = new QHBoxLayout;
      h->addWidget(new QLabel(label, this));
      *on = radio(this, h, on_id, msg(17604, "On"));
      *off = radio(this, h, off_id, msg(17605, "Off"));
      // A group of its own for each On/Off pair; without it the pairs and the modes would all
      // switch each other off.
      auto* g = new QButtonGroup(this);
      g->addButton(*on), g->addButton(*off);
      v->addLayout(h);
    };
    pair(12374, 12375, msg(17606, "View modules"), &view_on_, &view_off_);
    pair(12376, 12377, msg(17607, "Auto printouts"), &print_on_, &print_off_);
    pair(12378, 12379, msg(17608, "Auto remnants"), &rem_on_, &rem_off_);
    v->addLayout(ok_cancel(this));
    QObject::connect(full_, &QRadioButton::toggled, this, [this](bool on) {
      if (on) view_on_->setChecked(true);
    });
    QObject::connect(sel_, &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      // The heads may not allow this mode. The choice then falls back to semi automatic after a
      // message, and the view switch is left alone.
      if (heads_selection_allowed(heads_)) {
        view_on_->setChecked(true);
      } else {
        krn_cd_message(1, 17010);
        semi_->setChecked(true);
      }
    });
    QObject::connect(view_off_, &QRadioButton::toggled, this, [this](bool on) {
      // Only a semi-automatic run may hide the modules.
      if (on && !semi_->isChecked()) view_on_->setChecked(true);
    });
  }

 protected:
  bool OnInitDialog() override {
    sel_->setEnabled(heads_selection_allowed(heads_));
    // The mode must be checked before the view switch. Turning the view off while semi automatic
    // isn't yet checked would make the handler above turn it straight back on.
    const int st = opening_state(c_, heads_);
    (st == 1 ? semi_ : st == 2 ? sel_ : full_)->setChecked(true);
    (c_.view || st != 1 ? view_on_ : view_off_)->setChecked(true);
    (c_.printouts ? print_on_ : print_off_)->setChecked(true);
    (c_.remnants ? rem_on_ : rem_off_)->setChecked(true);
    return true;
  }
  bool OnOK() override {
    // States are 0 fully automatic, 1 semi automatic and 2 heads selection. The heads are tested
    // again, so state 2 can't leave the dialog when they don't allow it.
    c_.state = semi_->isChecked() ? 1 : (sel_->isChecked() && heads_selection_allowed(heads_) ? 2 : 0);
    // Reads the state just set, so it must come after it. Outside semi automatic the view is
    // stored as on, whatever the buttons show.
    c_.view = c_.state != 1 ? 1 : (view_on_->isChecked() ? 1 : 0);
    c_.printouts = print_on_->isChecked() ? 1 : 0;
    c_.remnants = rem_on_->isChecked() ? 1 : 0;
    record_ok(5201, windowTitle());
    return true;
  }

 private:
  RunChoices& c_;
  const int* heads_;
  QRadioButton *full_, *semi_, *sel_, *view_on_, *view_off_, *print_on_, *print_off_, *rem_on_, *rem_off_;
};

// -------------------------------------------------------------- Heads 5200
class CHeadsDlg : public VexoDlg {
 public:
  explicit CHeadsDlg(int* heads) : VexoDlg(5200), heads_(heads) {
    setWindowTitle(msg(17609, "Heads"));
    auto* g = new QGridLayout(this);
    label_ = new QLabel(this);
    setControlId(label_, 12352);
    g->addWidget(label_, 0, 0);
    number_ = new QLineEdit(this);
    setControlId(number_, 12351);
    g->addWidget(number_, 0, 1);
    auto* kinds = new QVBoxLayout;
    fixed_ = radio(this, kinds, 12353, msg(17610, "Fixed Number of Heads, Equal Plate Division"));
    select_ = radio(this, kinds, 12354, msg(17611, "Select Number of Heads, Equal Plate Division"));
    automatic_ = radio(this, kinds, 12355, msg(17612, "Auto Number of Heads, Auto Plate Division"));
    auto* bg = new QButtonGroup(this);
    bg->addButton(fixed_), bg->addButton(select_), bg->addButton(automatic_);
    g->addLayout(kinds, 1, 0, 1, 2);
    g->addWidget(new QLabel(msg(17613, "Minimum utilisation %"), this), 2, 0);
    util_ = new QLineEdit(this);
    setControlId(util_, 12356);
    g->addWidget(util_, 2, 1);
    g->addWidget(new QLabel(msg(17614, "Minimum distance between heads"), this), 3, 0);
    dist_ = new QLineEdit(this);
    setControlId(dist_, 12357);
    g->addWidget(dist_, 3, 1);
    g->addLayout(ok_cancel(this), 4, 0, 1, 2);
    for (QRadioButton* b : {fixed_, select_, automatic_})
      QObject::connect(b, &QRadioButton::toggled, this, [this](bool) { enable(); });
    // Acts when editing ends and not at each key, so a half-typed number doesn't switch the kind.
    // Text that isn't a number reads as 0 and also leads to the fixed kind.
    QObject::connect(number_, &QLineEdit::editingFinished, this, [this] {
      if (number_->text().toInt() <= 1) fixed_->setChecked(true);
      enable();
    });
  }

 protected:
  bool OnInitDialog() override {
    const bool inch = get_UserMilim() == 0;
    const int n = std::max(1, heads_[0]);
    number_->setText(QString::number(n));
    // A stored 7550 shows as 75.50.
    util_->setText(QString::asprintf("%5.2f", heads_[2] / 100.0).trimmed());
    dist_->setText(QString::asprintf("%10.2f", inch ? heads_[3] * kInch : double(heads_[3])).trimmed());
    // With fewer than two heads the fixed kind is shown whatever is stored, which agrees with the
    // other two being disabled.
    const int kind = n < 2 ? 0 : heads_[1];
    (kind == 1 ? select_ : kind == 2 ? automatic_ : fixed_)->setChecked(true);
    enable();
    return true;
  }
  bool OnOK() override {
    const int kind = select_->isChecked() ? 1 : automatic_->isChecked() ? 2 : 0;
    // The fields are passed as typed; heads_from_dialog brings them into range and back into
    // stored units, and text that isn't a number arrives there as 0.
    heads_from_dialog(number_->text().toInt(), kind, util_->text().toFloat(), dist_->text().toFloat(),
                      get_UserMilim() == 0, heads_);
    record_ok(5200, windowTitle());
    return true;
  }

 private:
  // Keeps the controls in line with the kind and the number: utilisation is open only for select,
  // distance only for automatic, and both of those kinds need more than one head.
  void enable() {
    const bool fixed = fixed_->isChecked();
    label_->setText(fixed ? msg(100630, "Number of heads") : msg(100631, "Most heads"));
    util_->setEnabled(select_->isChecked());
    dist_->setEnabled(automatic_->isChecked());
    const bool many = number_->text().toInt() > 1;
    select_->setEnabled(many);
    automatic_->setEnabled(many);
  }
  int* heads_;
  QLabel* label_;
  QLineEdit *number_, *util_, *dist_;
  QRadioButton *fixed_, *select_, *automatic_;
};

// -------------------------------------------------------------- Select Number of Heads 5244
class CHeadsSelDlg : public VexoDlg {
 public:
  CHeadsSelDlg(const std::vector<std::u16string>& rows, int preset) : VexoDlg(5244), preset_(preset) {
    setWindowTitle(msg(17615, "Select Number of Heads"));
    auto* v = new QVBoxLayout(this);
    // Heads, utilisation and cut length of each trial, one row each (a list
    // the lesson and test scripts can select in).
    v->addWidget(new QLabel(msg(17076, "Heads") + QStringLiteral("   ") + msg(17077, "Utilisation %") +
                                QStringLiteral("   ") + msg(17078, "Cut length"),
                            this));
    list_ = new QListWidget(this);
    // A fixed-pitch font keeps the columns of the ready-made row texts under each other.
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    list_->setFont(f);
    setControlId(list_, 12436);
    for (const std::u16string& r : rows) list_->addItem(str(r));
    v->addWidget(list_);
    v->addLayout(ok_cancel(this, false));
  }
  int chosen = 0;

 protected:
  bool OnInitDialog() override {
    if (preset_ >= 0 && preset_ < list_->count()) {
      list_->setCurrentRow(preset_);
      list_->scrollToItem(list_->item(preset_));
    }
    // Set before the user does anything, so closing the window without OK answers the preset.
    chosen = preset_;
    return true;
  }
  bool OnOK() override {
    const int r = list_->currentRow();
    // The answer is a row index counted from 0, not a number of heads.
    chosen = r >= 0 ? r : preset_;
    record_ok(5244, windowTitle());
    return true;
  }

 private:
  int preset_;
  QListWidget* list_;
};

// -------------------------------------------------------------- Verify 5205
class CVerifyDlg : public VexoDlg {
 public:
  CVerifyDlg() : VexoDlg(5205) {
    setWindowTitle(msg(17616, "Verify Autord"));
    auto* v = new QVBoxLayout(this);
    list_ = new QTableWidget(this);
    setControlId(list_, 12459);
    v->addWidget(list_);
    auto* h = new QHBoxLayout;
    auto* del = new QPushButton(msg(17617, "Delete Group"), this);
    auto* view = new QPushButton(msg(17618, "View Group"), this);
    setControlId(del, 12460);
    setControlId(view, 12461);
    h->addWidget(del);
    h->addWidget(view);
    v->addLayout(h);
    v->addLayout(ok_cancel(this, false));
    QObject::connect(del, &QPushButton::clicked, this, [this] {
      const int r = selected_row(list_);
      if (r < 0) {
        // Nothing picked: say so rather than do nothing.
        krn_cd_message(1, 17619);
        return;
      }
      if (cdf_question(9295, 4, 0) != 1) return;
      del_ao_group(r);
      // The groups after the deleted one move up, so the table is built anew; an old row number
      // would now mean another group.
      fill_groups(list_);
      FillSelected();
    });
    QObject::connect(view, &QPushButton::clicked, this, [this] {
      const int r = selected_row(list_);
      if (r < 0) {
        // Nothing picked: say so rather than show another group.
        krn_cd_message(1, 17619);
        return;
      }
      // Row 0 gives 11 and row 2 gives 13. VerifyAutordDlg takes any result below 11 as a plain
      // close, so this offset and its test must change together.
      done(11 + r);
    });
  }

 protected:
  bool OnInitDialog() override {
    fill_groups(list_);
    return true;
  }
  bool OnOK() override {
    record_ok(5205, windowTitle());
    return true;
  }

 private:
  QTableWidget* list_;
};

// -------------------------------------------------------------- Change Order Part Attributes 12341
class CChangeDlg : public VexoDlg {
 public:
  CChangeDlg(BatchEntry& e, int kind) : VexoDlg(12341), e_(e), kind_(kind) {
    setWindowTitle(msg(17620, "Change Order Part Attributes"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(msg(17621, "Quantity"), this), 0, 0);
    q_ = new QLineEdit(this);
    setControlId(q_, 14169);
    g->addWidget(q_, 0, 1);
    g->addWidget(new QLabel(msg(17622, "Priority"), this), 1, 0);
    p_ = new QLineEdit(this);
    setControlId(p_, 14170);
    g->addWidget(p_, 1, 1);
    grain_label_ = new QLabel(msg(17623, "Grain"), this);
    g->addWidget(grain_label_, 2, 0);
    grain_ = new QComboBox(this);
    setControlId(grain_, 12342);
    for (int k = 0; k < 8; ++k) grain_->addItem(msg(17470 + k, ""));
    // The grain is for reading only: OnOK doesn't store it.
    grain_->setEnabled(false);
    g->addWidget(grain_, 2, 1);
    g->addLayout(ok_cancel(this), 3, 0, 1, 2);
  }

 protected:
  bool OnInitDialog() override {
    q_->setText(QString::number(std::max(0, e_.quantity)));
    // Only the low byte is shown, held to 0 to 5: a stored 259 (0x103) shows 3, and 7 shows 5.
    p_->setText(QString::number(std::clamp(e_.priority & 0xFF, 0, 5)));
    // Plates have no grain row, so label and combo are hidden together.
    grain_label_->setVisible(kind_ != AO_RIGHT_PLATES);
    grain_->setVisible(kind_ != AO_RIGHT_PLATES);
    grain_->setCurrentIndex(grain_shown(grain_of_entry()));
    return true;
  }
  bool OnOK() override {
    bool okq = false, okp = false;
    const int q = q_->text().trimmed().toInt(&okq), p = p_->text().trimmed().toInt(&okp);
    // Empty or non-numeric text fails the conversion, and negative numbers are refused too. Both
    // fields are tested before e_ is touched, so a refusal leaves the entry whole.
    if (!okq || q < 0 || !okp || p < 0) {
      krn_cd_message(1, 17624);
      return false;
    }
    e_.quantity = q;
    // Entries carry no grain of their own: the order part takes the model
    // part's grain, which the combo shows.
    e_.priority = std::clamp(p, 0, 5);
    record_ok(12341, windowTitle());
    return true;
  }

 private:
  // The grain is known only while the entry's own model is the current one. For another model, or
  // none, this answers 0 and doesn't load anything.
  int grain_of_entry() const {
    wchar16 cur[70] = {0};
    if (mod_is_model()) get_model_name(cur, 65);
    if (!mod_is_model() || bk::upper(cur) != bk::upper(e_.model)) return 0;
    return mod_part_grain(e_.index);
  }
  BatchEntry& e_;
  int kind_;
  QLineEdit *q_, *p_;
  QLabel* grain_label_;
  QComboBox* grain_;
};

// -------------------------------------------------------------- Single order 5237
class CSingleDlg : public VexoDlg {
 public:
  CSingleDlg(int groups, int last) : VexoDlg(5237), last_(last) {
    setWindowTitle(msg(17625, "Single order"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(msg(17626, "Group number"), this), 0, 0);
    combo_ = new QComboBox(this);
    setControlId(combo_, 12832);
    for (int k = 1; k <= groups; ++k) combo_->addItem(QString::number(k));
    g->addWidget(combo_, 0, 1);
    g->addLayout(ok_cancel(this), 1, 0, 1, 2);
  }
  int chosen = -1;

 protected:
  bool OnInitDialog() override {
    // The remembered group may be gone: with last_ 4 and only three groups the first is preset.
    combo_->setCurrentIndex(last_ >= 0 && last_ < combo_->count() ? last_ : 0);
    return true;
  }
  bool OnOK() override {
    chosen = combo_->currentIndex();
    record_ok(5237, windowTitle());
    // An empty combo has index -1, which is refused here, so an accepted dialog holds a real group
    // index counted from 0.
    return chosen >= 0;
  }

 private:
  int last_;
  QComboBox* combo_;
};

// -------------------------------------------------------------- Display ASCII 5245
class CDispAsciiDlg : public VexoDlg {
 public:
  CDispAsciiDlg(const std::u16string& title, const std::vector<std::u16string>& lines, DisplayChoice& c)
      : VexoDlg(5245), c_(c) {
    setWindowTitle(str(title));
    auto* v = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    text_->setFont(f);
    QString all;
    for (const std::u16string& l : lines) {
      std::u16string t = l;
      while (!t.empty() && (t.back() == u'\r' || t.back() == u'\n')) t.pop_back();
      // Line ends are stripped first and one is added here, so lines with and without their own
      // ending show alike and none is doubled.
      all += str(t) + QLatin1Char('\n');
    }
    text_->setPlainText(all);
    setControlId(text_, 10611);
    v->addWidget(text_, 1);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(msg(17627, "Accept the automatic order?"), this));
    yes_ = radio(this, h, 12851, msg(17628, "Yes"));
    no_ = radio(this, h, 12852, msg(17629, "No"));
    // Yes/No and the three outputs need separate groups, or choosing an output would clear the
    // answer.
    auto* g1 = new QButtonGroup(this);
    g1->addButton(yes_), g1->addButton(no_);
    v->addLayout(h);
    auto* o = new QHBoxLayout;
    print_ = radio(this, o, 12853, msg(17630, "Print report"));
    file_ = radio(this, o, 12854, msg(17631, "Send to file"));
    none_ = radio(this, o, 12855, msg(17632, "None"));
    auto* g2 = new QButtonGroup(this);
    g2->addButton(print_), g2->addButton(file_), g2->addButton(none_);
    v->addLayout(o);
    v->addLayout(ok_cancel(this, false));
    // These two handlers keep the rule on screen that No goes with None; choose_accept and
    // choose_output apply it again to the result.
    QObject::connect(no_, &QRadioButton::toggled, this, [this](bool on) {
      if (on) none_->setChecked(true);
    });
    for (QRadioButton* b : {print_, file_})
      QObject::connect(b, &QRadioButton::toggled, this, [this](bool on) {
        if (on && no_->isChecked()) none_->setChecked(true);
      });
    resize(900, 600);
  }

 protected:
  bool OnInitDialog() override {
    (c_.accept ? yes_ : no_)->setChecked(true);
    (c_.output == 2 ? print_ : c_.output == 1 ? file_ : none_)->setChecked(true);
    text_->moveCursor(QTextCursor::Start);
    return true;
  }
  bool OnOK() override {
    DisplayChoice c = c_;
    // Accept first, because choose_output reads it. The work is done on a copy, and c_ takes both
    // answers together.
    choose_accept(c, yes_->isChecked() ? 1 : 0);
    choose_output(c, print_->isChecked() ? 2 : file_->isChecked() ? 1 : 0);
    c_ = c;
    record_ok(5245, windowTitle());
    return true;
  }
  void reject() override {
    // Closing the window keeps the choices as they stand.
    OnOK();
    VexoDlg::accept();
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Escape does not answer the report: a key meant for the run (its
    // stop key) must not accept it unseen.
    if (e->key() == Qt::Key_Escape) {
      // QDialog would turn Escape into reject(), which in this class stores the answers, so the
      // key is taken here and goes no further.
      e->accept();
      return;
    }
    VexoDlg::keyPressEvent(e);
  }

 private:
  DisplayChoice& c_;
  QPlainTextEdit* text_;
  QRadioButton *yes_, *no_, *print_, *file_, *none_;
};

// The lines of the latest display, kept for AODispASCII, which is given only a title.
std::vector<std::u16string> g_last_lines;
// The group index last chosen; -1, before the first choice, presets the first group.
int g_single_last = -1;

}  // namespace

RunChoices& run_choices() {
  static RunChoices c;
  return c;
}

// Choosing among head counts makes sense only with at least two heads and the select kind (1): {4,
// 1} passes, {1, 1} and {4, 2} do not.
bool heads_selection_allowed(const int heads[4]) { return heads[0] >= 2 && heads[1] == 1; }

void run_mode_of(const RunChoices& c, const int heads[4], int* mode, int* view) {
  // The dialog's states and the run's modes are numbered differently: state 0 is mode 1, state 1
  // is mode 0, and state 2 is mode 2 if the heads allow it, else 1. RunAutordDlg holds the reverse
  // mapping, and the two must agree.
  int m = c.state == 0 ? 1 : c.state == 1 ? 0 : (heads_selection_allowed(heads) ? 2 : 1);
  if (mode) *mode = m;
  if (view) *view = (m == 0 || m == 2) ? 1 : c.view;
}

int opening_state(const RunChoices& c, const int heads[4]) {
  // The heads may have changed since state 2 was chosen; the dialog then opens on fully automatic.
  if (c.state == 2 && !heads_selection_allowed(heads)) return 0;
  return std::clamp(c.state, 0, 2);
}

void heads_from_dialog(int number, int kind, float util_percent, float distance_shown, bool inch, int heads[4]) {
  heads[0] = std::max(1, number);
  heads[1] = heads[0] < 2 ? 0 : std::clamp(kind, 0, 2);
  // The finite test comes first because clamp lets a NaN through, and converting that to int is
  // undefined. In range, 75.5 percent becomes 7550.
  const float u = std::clamp(std::isfinite(util_percent) ? util_percent : 0.0f, 0.0f, 100.0f);
  heads[2] = int(u * 100.0f + 0.0001f);
  float d = std::isfinite(distance_shown) ? std::max(0.0f, distance_shown) : 0.0f;
  // An entry of 2 inches is about 50.8 mm and is stored as 50, since the conversion to int cuts
  // the fraction.
  d = inch ? float(d / kInch + 0.000001) : d;
  // The cap keeps the value within the range of int before it is converted.
  heads[3] = int(std::min(d, 1.0e6f));
}

// The range matches the eight entries of the grain combo, so the index is a valid one.
int grain_shown(int grain) { return std::clamp(grain, 0, 7); }

int view_group_of(int code, int selected_row) {
  if (code < 11 || selected_row < 0) return 0;
  // Turns the dialog's code into a group number counted from 1: code 13 gives 3.
  return code - 10;
}

DisplayChoice run_display(const std::u16string& title, const std::vector<std::u16string>& lines) {
  ResourceScope rc;
  // AODispASCII passes g_last_lines itself, and assigning the vector to itself leaves it as it is.
  g_last_lines = lines;
  // Starts from the choices made last time. The new ones are only returned; the caller stores them
  // through display_choice().
  DisplayChoice c = display_choice();
  CDispAsciiDlg d(title, lines, c);
  d.DoModal();
  return c;
}

int RunAutordDlg(AutordSettings& s) {
  ResourceScope rc;
  RunChoices c = run_choices();
  c.view = s.view, c.printouts = s.printouts, c.remnants = s.remnants;
  // The reverse of run_mode_of: mode 0 opens as semi automatic (1), 2 as heads selection, anything
  // else as fully automatic (0).
  c.state = s.run_mode == 0 ? 1 : s.run_mode == 2 ? 2 : 0;
  CRunAutordDlg d(c, s.heads);
  // The dialog worked on the copy c, so a cancel leaves both the settings and the remembered
  // choices untouched.
  if (d.DoModal() != IDOK) return 0;
  run_choices() = c;
  run_mode_of(c, s.heads, &s.run_mode, &s.view);
  s.printouts = c.printouts;
  s.remnants = c.remnants;
  return 1;
}

int VerifyAutordDlg(int* verify) {
  int r = 0;
  {
    // The dialog's scope gives the view back its window when it closes;
    // the group is drawn and fitted after that.
    ResourceScope rc;
    CVerifyDlg d;
    r = d.DoModal();
  }
  if (verify) *verify = 0;
  if (r < 11) return 0;
  // Codes start at 11, so 13 is group 3, counted from 1 for the answer; view_group counts from 0
  // and gets 2.
  const int group = r - 10;
  // The chosen group in the drawing view; the view mode ends when nothing
  // of it can be drawn.
  if (batchmod::view_group(group - 1) < 0) {
    batchmod::end_view_mode();
    return 0;
  }
  if (verify) *verify = 1;
  return group;
}

}  // namespace batchrun

using namespace batchrun;

extern "C" {

void get_ao_run_modes(int* mode, int* view, int* printouts, int* remnants) {
  const AutordSettings& s = batchmod::settings();
  // The choices come from the last confirmed run dialog, but the heads from the current settings,
  // so a later change of heads can turn mode 2 into 1. Null outputs are skipped.
  run_mode_of(run_choices(), s.heads, mode, view);
  if (printouts) *printouts = run_choices().printouts;
  if (remnants) *remnants = run_choices().remnants;
}

// Answers 1 only when the number of heads changed, so 0 doesn't mean cancelled. A new kind of
// division shows only in *kind_set, which a cancel leaves unset. heads must hold four numbers.
int GetAutoHeads(int* heads, int* kind_set) {
  if (!heads) return 0;
  ResourceScope rc;
  const int before = heads[0];
  int work[4] = {heads[0], heads[1], heads[2], heads[3]};
  CHeadsDlg d(work);
  if (d.DoModal() != IDOK) return 0;
  for (int k = 0; k < 4; ++k) heads[k] = work[k];
  if (kind_set) *kind_set = heads[1] != 0 ? 1 : 0;
  return heads[0] != before ? 1 : 0;
}

int GetHeadsSel(const wchar16* const* rows, int count, int preset) {
  std::vector<std::u16string> r;
  // A null row becomes a blank line, so the index answered still matches the caller's array; null
  // rows altogether give an empty list.
  for (int i = 0; rows && i < count; ++i) r.push_back(rows[i] ? rows[i] : u"");
  ResourceScope rc;
  CHeadsSelDlg d(r, preset);
  d.DoModal();
  return d.chosen;
}

int chng_in_list(int kind, int index) {
  BatchEntry e;
  if (!get_part_ao(kind, index, &e)) return 0;
  ResourceScope rc;
  CChangeDlg d(e, kind);
  if (d.DoModal() == IDOK) {
    set_part_ao(kind, index, &e);
    FillSelected();
  }
  // Answers the quantity after either ending: the new one after OK, the old one after Cancel,
  // since the dialog writes e only on OK. An entry that isn't found answers 0 above.
  return e.quantity;
}

int SingleOrderDlg(int groups) {
  ResourceScope rc;
  CSingleDlg d(groups, g_single_last);
  if (d.DoModal() != IDOK) return -1;
  // Only a confirmed choice is remembered; a cancel answers -1 and keeps the earlier preset.
  g_single_last = d.chosen;
  return d.chosen;
}

void AODispASCII(long title, int* accept, int* output) {
  const DisplayChoice c = run_display(GetVexoMessage(title), g_last_lines);
  display_choice() = c;
  if (accept) *accept = c.accept;
  if (output) *output = c.output;
}

}  // extern "C"
