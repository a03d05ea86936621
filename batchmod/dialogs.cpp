// The batch module's dialogs: the entry dialog "Select part" (5234) for
// every part and plate entry added or edited, "Define Plate" (5204), and the
// three dialogs shown only for the capture of dialog texts.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QHeaderView>

#include <cmath>

#include "basekit.h"
#include "batchmod.h"
#include "corekit.h"
#include "partkit.h"
#include "plates.h"
#include "prefkit.h"
#include "vexodlg.h"
#include "vexowidgets.h"
#include "viewkit.h"

using namespace batchmod;

namespace {

// Null until set_dialog_observer is called; shown() then hands it each dialog that reports itself
// filled.
void (*g_observer)(VexoDlg*) = nullptr;
// Ends the OnInitDialog of the dialogs here, so the observer sees the fields with their first
// values. The result is constantly true, which lets the caller return it directly.
bool shown(VexoDlg* d) {
  if (g_observer) g_observer(d);
  return true;
}

QString str(const std::u16string& s) { return QString::fromStdU16String(s); }
std::u16string u16(const QString& s) { return s.toStdU16String(); }
// Text n of the message table, or the UTF-8 fallback when the table answers null or an empty text,
// so that a label never stays blank for want of a message unless its fallback is itself empty.
QString msg(long n, const char* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? QString::fromStdU16String(t) : QString::fromUtf8(fallback);
}
// Asked anew at each conversion rather than kept, so a dialog follows the unit in force when it is
// opened.
bool inches() { return get_UserMilim() == 0; }
// Inches per millimetre: lengths are multiplied by it on the way to the screen and divided by it
// on the way back. Both directions have to use the same factor, or a length would drift each time
// it is shown and accepted.
constexpr double kInch = 0.039369926;

// A length in the shown unit, trailing zeros cut.
QString length_text(float mm) {
  // The small addition keeps a value just under a round figure from printing low. For 25.4 mm the
  // product is 0.999996, which prints as 1.0000 before the zeros are cut.
  std::u16string t = inches() ? bk::format("%10.4f", mm * kInch + 0.000001) : bk::format("%10.3f", double(mm));
  // skip_trailing_zeros works in place on a terminated buffer, hence the copy with a 0 appended.
  // The width of 10 in the format pads with blanks on the left, which trimmed() removes.
  std::vector<wchar16> b(t.begin(), t.end());
  b.push_back(0);
  skip_trailing_zeros(b.data());
  return QString::fromStdU16String(b.data()).trimmed();
}

// Puts the label in column 0 and a new field in column 1 of the row, and registers the field under
// its control id. The dialog is the parent and therefore owns the field; callers keep the pointer
// just to read and write it.
QLineEdit* add_edit(VexoDlg* d, QGridLayout* g, int row, QLabel* label, int id, bool read_only) {
  g->addWidget(label, row, 0);
  auto* e = new QLineEdit(d);
  e->setReadOnly(read_only);
  d->setControlId(e, id);
  g->addWidget(e, row, 1);
  return e;
}

// The row spans three columns because the entry dialog has its preview in the third. OK is the
// default button, so the Enter key presses it.
void ok_cancel(VexoDlg* d, QGridLayout* g, int row) {
  auto* ok = new QPushButton(QStringLiteral("OK"), d);
  auto* cancel = new QPushButton(msg(17535, "Cancel"), d);
  ok->setDefault(true);
  auto* r = new QHBoxLayout;
  r->addStretch();
  r->addWidget(ok);
  r->addWidget(cancel);
  g->addLayout(r, row, 0, 1, 3);
  QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
}

// Both OnOK methods call this last, after the fields have been accepted, so a refused OK leaves no
// event in the journal. While a tutorial is played nothing is recorded, since the playback would
// otherwise be written again.
void record_ok() {
  if (!ifTutorPlay()) krnJournApiRecordWidgetEvent("Dialog", 0, u"OK", 1, u"ButtonClick", 0, 0, 0, 0, u"-", u"-", 0, 0, 0, 0);
}

// A whole number of 0 or more, else -1.
int whole(const QString& t) {
  // The -1 answer serves as the mark for invalid input, which works because negative numbers are
  // refused anyway. " 7 " gives 7 and "0" gives 0, while "", "2.5" and "-3" all give -1.
  bool ok = false;
  const int v = t.trimmed().toInt(&ok);
  return ok && v >= 0 ? v : -1;
}

// The preview frame: the entry's part or plate scaled into it, in green.
class Preview : public QWidget {
 public:
  // Keeps a reference to the entry, not a copy, so the entry has to outlive the widget. In
  // entry_dialog it is the working copy, declared before the dialog.
  Preview(QWidget* parent, BatchEntry& e, int kind) : QWidget(parent), e_(e), kind_(kind) { setMinimumSize(220, 160); }
  // The extent in millimetres; false when there is nothing to draw.
  bool extent(float lim[4]) {
    // Parts are measured from their model, which is loaded first if need be. The part number found
    // is left in part_ for paintEvent, so extent() has to succeed before anything is drawn.
    if (kind_ == 1 || kind_ == 2) {
      if (!load()) return false;
      part_ = mod_part_number(e_.name.c_str());
      return part_ >= 0 && n_modlim(APP_AUTORD, part_, &lim[0], &lim[1], &lim[2], &lim[3], 1, 0) == 0;
    }
    outline_.clear();
    // The entry's own size is the starting point; the library's figures replace it when the entry
    // has a library index and the query succeeds. A plate with a negative index is thus drawn from
    // the entry alone.
    float w = e_.width, h = e_.height;
    if (e_.index >= 0) {
      float xs = 0, ys = 0;
      const int r = e_.library == 1 ? n_get_remnant_pars(e_.index, nullptr, nullptr, nullptr, nullptr, &xs, &ys, nullptr)
                                    : n_get_plate_pars(e_.index, nullptr, nullptr, nullptr, nullptr, &xs, &ys, nullptr);
      if (r == 0) w = xs, h = ys;
      if (e_.library == 1) {
        int k = 0;
        // The buffer holds the point count in its first float and the x, y pairs from the third
        // one on: 5 points are the ten floats buf[2] to buf[11]. The count is held between 0 and
        // 100000 before it sizes the copy, and the buffer is released once copied.
        if (float* buf = n_getrem(e_.index, &k)) {
          const int n = std::max(0, std::min(int(buf[0]), 100000));
          outline_.assign(buf + 2, buf + 2 + 2 * n);
          utl_free(buf);
        }
      }
    }
    // Without a remnant outline a closed rectangle stands in, its first corner repeated as the
    // fifth point. A remnant with a count of 0 ends up here too.
    if (outline_.empty()) outline_ = {0, 0, w, 0, w, h, 0, h, 0, 0};
    lim[0] = 0, lim[1] = 0, lim[2] = w, lim[3] = h;
    // A plate without a positive width and height has no usable scale, so it counts as nothing to
    // draw and the frame stays white.
    return w > 0 && h > 0;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    float lim[4];
    // The extent is worked out again at each paint. That call also refreshes part_ and outline_,
    // which the drawing below uses.
    if (!extent(lim)) return;
    const int r[4] = {0, 0, width(), height()};
    float s = 1, xo = 0, yo = 0;
    // Gives the scale and the two offsets that fit the limits into the widget's current rectangle,
    // so the picture follows a resize.
    dial_align(r, lim, &s, &xo, &yo);
    p.setPen(QPen(Qt::darkGreen));
    // The tolerance of the arcs is the part library's own: the user's
    // settings are not touched while drawing.
    if (kind_ == 1 || kind_ == 2)
      DisplayPart(&p, 0, part_, xo, yo, s);
    else
      DisplayPltRem(&p, outline_.data(), int(outline_.size() / 2), xo, yo, s);
  }

 private:
  // The current model's name is compared without its extension and without regard to case, so
  // "Door.abc" matches an entry of model "DOOR". This saves reading the model again at every
  // paint; a different model is read and becomes the current one.
  bool load() {
    wchar16 cur[VX_MAX_PATH] = {0};
    get_model_name(cur, VX_MAX_PATH);
    std::u16string c = cur;
    if (const size_t dot = c.rfind(u'.'); dot != std::u16string::npos) c.resize(dot);
    if (mod_is_model() && bk::upper(c) == bk::upper(e_.model)) return true;
    return n_rmodel(e_.model.c_str(), APP_AUTORD) == MOD_READ;
  }
  BatchEntry& e_;
  int kind_;
  int part_ = -1;
  std::vector<float> outline_;
};

// ------------------------------------------------------------ Select part

class CEntryDlg : public VexoDlg {
 public:
  // Builds the fields once for parts and plates alike; OnInitDialog then words the model or
  // library label and hides the priority for plates. Quantity and priority are the two fields the
  // user can edit.
  CEntryDlg(int mode, BatchEntry& e, int kind) : VexoDlg(5234), mode_(mode), e_(e), kind_(kind) {
    setWindowTitle(msg(17506, "Batch entry ") + QString::number(mode));
    auto* g = new QGridLayout(this);
    auto* head = new QLabel(msg(17508, "Entry of the batch list"), this);
    setControlId(head, 12786);
    g->addWidget(head, 0, 0, 1, 2);
    name_ = add_edit(this, g, 1, new QLabel(msg(100950, "Name"), this), 12789, true);
    from_label_ = new QLabel(this);
    setControlId(from_label_, 12784);
    model_ = add_edit(this, g, 2, from_label_, 12793, true);
    material_ = add_edit(this, g, 3, new QLabel(msg(100122, "Material"), this), 12791, true);
    thickness_ = add_edit(this, g, 4, new QLabel(msg(100130, "Thickness"), this), 12792, true);
    stock_ = add_edit(this, g, 5, new QLabel(msg(17536, "In model or stock"), this), 12794, true);
    size_ = add_edit(this, g, 6, new QLabel(msg(17485, "Size"), this), 12795, true);
    quantity_ = add_edit(this, g, 7, new QLabel(msg(17050, "Quantity"), this), 12796, false);
    prio_label_ = new QLabel(msg(17537, "Priority (0-5)"), this);
    setControlId(prio_label_, 12788);
    priority_ = add_edit(this, g, 8, prio_label_, 12797, false);
    // The preview takes the working entry by reference and sits beside rows 1 to 8 in the third
    // column.
    preview_ = new Preview(this, e_, kind_);
    g->addWidget(preview_, 1, 2, 8, 1);
    ok_cancel(this, g, 9);
    // editingFinished comes when the field loses the focus or Enter is pressed, so a bad number is
    // put right before the user gets to another field.
    connect(quantity_, &QLineEdit::editingFinished, this, [this] { check(quantity_, last_q_); });
    connect(priority_, &QLineEdit::editingFinished, this, [this] { check(priority_, last_p_); });
  }

 protected:
  bool OnInitDialog() override {
    const bool plates = kind_ == 3 || kind_ == 4;
    name_->setText(str(e_.name));
    model_->setText(str(e_.model));
    // An entry without a material is shown as "*", the same sign the thickness field uses for 0.
    material_->setText(e_.material.empty() ? QStringLiteral("*") : str(e_.material));
    const float t = e_.thickness;
    // Three cases besides a plain number: 0 shows "*", and a value below 0 or from 9999 up shows
    // the text for none. A thickness of 2.5 goes through length_text and appears in the user's
    // unit.
    thickness_->setText(t == 0 ? QStringLiteral("*")
                               : (t < 0 || t >= 9999) ? msg(49, "None") : length_text(t));
    stock_->setText(QString::asprintf("%d", e_.model_quantity));
    // A stored quantity below 1 is offered as 1, although the user may still type 0.
    last_q_ = std::max(1, e_.quantity);
    // Only the low byte of the stored value is taken as the priority and then held to 0 to 5:
    // 0x103 shows 3, 0x109 gives 9 and shows 5.
    last_p_ = std::clamp(e_.priority & 0xff, 0, 5);
    quantity_->setText(QString::number(last_q_));
    priority_->setText(QString::number(last_p_));
    prio_label_->setVisible(!plates);
    priority_->setVisible(!plates);
    from_label_->setText(plates ? msg(100141, "Library") : msg(100140, "Model"));
    float lim[4];
    // Also prepares the preview, as extent() loads the part's model when needed. When it fails,
    // the size field stays empty and the dialog still opens.
    if (preview_->extent(lim)) {
      const float w = lim[2] - lim[0], h = lim[3] - lim[1];
      size_->setText(inches() ? QString::asprintf("%.1f x %.1f", w * kInch, h * kInch)
                              : QString::asprintf("%.0f x %.0f", double(w), double(h)));
    }
    return shown(this);
  }
  // Both fields are checked before either is written to the entry, so a refused OK changes
  // nothing. A quantity of 0 is accepted: edit_entry takes it as removal and add_one as not
  // adding.
  bool OnOK() override {
    const int q = whole(quantity_->text()), p = whole(priority_->text());
    if (q < 0) return check(quantity_, last_q_);
    const bool plates = kind_ == 3 || kind_ == 4;
    // For plates the priority field is hidden, so its content is not judged and the entry gets
    // priority 0.
    if (p < 0 && !plates) return check(priority_, last_p_);
    e_.quantity = q;
    e_.priority = plates ? 0 : std::clamp(p, 0, 5);
    record_ok();
    return true;
  }

 private:
  // A field left with anything but a whole number of 0 or more gets its last
  // valid value back and keeps the focus.
  bool check(QLineEdit* e, int& last) {
    // last is the valid value to go back to, and it moves on with each good entry. With 4 accepted
    // and then "x" typed, the field returns to 4 and the answer is false, which OnOK passes on as
    // its refusal.
    const int v = whole(e->text());
    if (v < 0) {
      e->setText(QString::number(last));
      e->setFocus();
      return false;
    }
    last = v;
    return true;
  }
  int mode_;
  BatchEntry& e_;
  int kind_;
  int last_q_ = 1, last_p_ = 0;
  QLineEdit *name_, *model_, *material_, *thickness_, *stock_, *size_, *quantity_, *priority_;
  QLabel *from_label_, *prio_label_;
  Preview* preview_;
};

// ------------------------------------------------------------ Define Plate

class CDefPlateDlg : public VexoDlg {
 public:
  // Name, material, thickness, quantity and size are references into the caller's variables. They
  // are written at the end of OnOK alone, so a cancelled dialog leaves them as they were; size
  // must have room for two floats.
  CDefPlateDlg(std::u16string& name, std::u16string& material, float& thickness, int& quantity, float* size)
      : VexoDlg(5204), name_(name), material_(material), thickness_(thickness), quantity_(quantity), size_(size) {
    setWindowTitle(msg(17538, "Define Plate"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(msg(100122, "Material"), this), 0, 0);
    mat_ = new QComboBox(this);
    setControlId(mat_, 12441);
    g->addWidget(mat_, 0, 1);
    g->addWidget(new QLabel(msg(100130, "Thickness"), this), 1, 0);
    th_ = new QComboBox(this);
    setControlId(th_, 12442);
    g->addWidget(th_, 1, 1);
    name_e_ = add_edit(this, g, 2, new QLabel(msg(100950, "Name"), this), 12443, false);
    // 64 characters and the closing 0 fill the 65 units GetDefPlatePars copies out.
    name_e_->setMaxLength(64);
    width_ = add_edit(this, g, 3, new QLabel(msg(17539, "Width"), this), 12444, false);
    length_ = add_edit(this, g, 4, new QLabel(msg(17540, "Length"), this), 12445, false);
    qty_ = add_edit(this, g, 5, new QLabel(msg(17050, "Quantity"), this), 12446, false);
    ok_cancel(this, g, 6);
    // Material and thickness may also be typed; the proposed name follows
    // them until the user types a name of his own.
    mat_->setEditable(true);
    th_->setEditable(true);
    connect(mat_, &QComboBox::currentTextChanged, this, [this] { propose(); });
    connect(th_, &QComboBox::currentTextChanged, this, [this] { propose(); });
    // textEdited comes from typing and not from setText, so the names that propose() writes do not
    // count as the user's own.
    connect(name_e_, &QLineEdit::textEdited, this, [this] { own_name_ = true; });
  }

 private:
  QString proposal() const {
    const QString m = mat_->currentText().trimmed();
    QString t = th_->currentText().trimmed();
    // "*" and the text for none name no thickness and would make no sense in a plate name.
    if (t == QLatin1String("*") || t == msg(49, "None")) t.clear();
    // A material of five or more characters is cut to four: "Steel" with thickness 2.5 proposes
    // "Stee2.5", while "St37" stays whole and gives "St372.5".
    return (m.size() >= 5 ? m.left(4) : m) + t;
  }
  void propose() {
    // ready_ holds back the proposals while OnInitDialog fills the two boxes, whose changes
    // already send signals.
    if (!own_name_ && ready_) name_e_->setText(proposal());
  }

 protected:

 protected:
  bool OnInitDialog() override {
    FillMaterials(mat_);
    FillThickness(th_);
    const QString m = str(material_);
    if (!m.isEmpty()) {
      // A material the box does not list is added, so that the caller's value can be shown and
      // chosen again.
      if (mat_->findText(m) < 0) mat_->addItem(m);
      mat_->setCurrentText(m);
    }
    // Zero, negative values and 9999 or more are not thicknesses to display, so for them the box
    // keeps what FillThickness left in it.
    const QString t = thickness_ > 0 && thickness_ < 9999 ? str(krn::thickness_text(thickness_)) : QString();
    if (!t.isEmpty()) {
      if (th_->findText(t) < 0) th_->addItem(t);
      th_->setCurrentText(t);
    }
    qty_->setText(QStringLiteral("1"));
    // The proposed size comes from two user settings, which length_text takes as millimetres and
    // shows in the user's unit.
    width_->setText(length_text(get_UserReal(29)));
    length_->setText(length_text(get_UserReal(30)));
    // A name handed in counts as the user's own, so later changes of material or thickness do not
    // overwrite it.
    own_name_ = !name_.empty();
    ready_ = true;
    name_e_->setText(own_name_ ? str(name_) : proposal());
    return shown(this);
  }
  // Checks quantity, width, length and name in that order. The first one that fails gets the focus
  // and keeps the dialog open; the results are not written until all have passed.
  bool OnOK() override {
    bool ok = false;
    int q = qty_->text().trimmed().toInt(&ok);
    if (!ok || q < 1) {
      qty_->setText(QStringLiteral("1"));
      qty_->setFocus();
      return false;
    }
    float mm[2];
    QLineEdit* fields[2] = {width_, length_};
    for (int k = 0; k < 2; ++k) {
      float v = 0;
      if (check_string_input(u16(fields[k]->text()).c_str(), &v, 99249, nullptr) != 0) {
        fields[k]->setFocus();
        return false;
      }
      // Back to millimetres when the field is in inches: 1 becomes about 25.4001.
      mm[k] = inches() ? float(v / kInch + 0.000001) : v;
      // Written as a negated comparison so that a value that is not a number is refused along with
      // sizes under 0.01 mm.
      if (!(mm[k] >= 0.01f)) {
        krn_cd_message(1, 7421);
        fields[k]->setFocus();
        return false;
      }
    }
    std::u16string n = u16(name_e_->text().trimmed());
    // An emptied name field falls back to the batch list's name, which then has to pass the same
    // name check.
    if (n.empty()) n = list_box_text();
    // The name goes into the list and its files like every plate name.
    if (!ao_list_name_ok(n.c_str())) {
      krn_cd_message(1, 17527);
      name_e_->setFocus();
      return false;
    }
    const QString typed = mat_->currentText().trimmed();
    // An empty box and the text for none both mean no particular material, which is stored as "*".
    const std::u16string m = typed.isEmpty() || typed == msg(49, "None") ? std::u16string(u"*") : u16(typed);
    const QString t = th_->currentText().trimmed();
    float th = 0;
    if (t.isEmpty() || t == QLatin1String("*"))
      th = 0;
    else if (t == msg(49, "None"))
      th = 9999;
    else {
      const float v = krn::thickness_of_text(u16(t));
      // The value is rounded to three decimals by way of its text, the precision in which a
      // thickness is shown: 2.50049 becomes 2.5. A text that gives no positive number counts as 0.
      th = v > 0 ? std::stof(bk::to_utf8(bk::format("%10.3f", double(v)))) : 0;
    }
    name_ = n;
    material_ = m;
    thickness_ = th > 0 ? th : 0;
    quantity_ = q;
    size_[0] = mm[0];
    size_[1] = mm[1];
    record_ok();
    return true;
  }

 private:
  std::u16string& name_;
  std::u16string& material_;
  float& thickness_;
  int& quantity_;
  float* size_;
  QComboBox *mat_, *th_;
  QLineEdit *name_e_, *width_, *length_, *qty_;
  bool own_name_ = false, ready_ = false;
};

// ------------------------------------------------------------ text capture

class CCaptureDlg : public VexoDlg {
 public:
  explicit CCaptureDlg(int id) : VexoDlg(id) {
    auto* g = new QGridLayout(this);
    if (id == 5235) {
      setWindowTitle(msg(17541, "Modify plate"));
      const int ids[] = {12806, 12807, 12808, 12809};
      const long texts[] = {100122, 100950, 100130, 17485};
      for (int k = 0; k < 4; ++k) {
        g->addWidget(new QLabel(msg(texts[k], ""), this), k, 0);
        auto* l = new QLabel(this);
        setControlId(l, ids[k]);
        g->addWidget(l, k, 1);
      }
      add_edit(this, g, 4, new QLabel(msg(17542, "Modify quantity"), this), 12810, false);
      ok_cancel(this, g, 5);
      return;
    }
    if (id == 5203) setWindowTitle(msg(17543, "Select plate from library"));
    if (id == 5202) setWindowTitle(msg(17544, "Select Parts"));
    auto* mat = new QComboBox(this);
    auto* th = new QComboBox(this);
    FillAllMaterials(mat, 0);
    FillAllThickness(th, 0);
    g->addWidget(mat, 0, 0);
    g->addWidget(th, 0, 1);
    // Each pair holds the message number of a heading and the width of its column. The column
    // count has to be set first, as headings and widths apply to existing columns.
    auto columns = [&](QTableWidget* t, std::vector<std::pair<long, int>> cols) {
      t->setColumnCount(int(cols.size()));
      QStringList h;
      for (auto& c : cols) h << msg(c.first, "");
      t->setHorizontalHeaderLabels(h);
      int c = 0;
      for (auto& col : cols) t->setColumnWidth(c++, col.second);
    };
    auto* list = new QTableWidget(this);
    g->addWidget(list, 1, 0, 1, 2);
    if (id == 5203) {
      columns(list, {{100950, 80}, {2194, 80}, {6012, 80}, {6013, 80}, {17050, 40}});
      add_edit(this, g, 2, new QLabel(msg(17545, "Quantity for autord"), this), 12820, false);
    } else {
      columns(list, {{103201, 100}, {10029, 100}});
      auto* second = new QTableWidget(this);
      g->addWidget(second, 2, 0, 1, 2);
      columns(second, {{100138, 150}, {17050, 50}});
    }
    ok_cancel(this, g, 3);
  }

 protected:
  bool OnInitDialog() override { return shown(this); }
};

// Dialogs run with the module's resources, the previous ones back after.
struct ResourceScope {
  // The member is initialised before the constructor's body runs, so it holds the name that was
  // set before "batchmod". The destructor puts it back on every way out of the function, early
  // returns included.
  std::string saved = get_RC();
  ResourceScope() { set_RC("batchmod"); }
  ~ResourceScope() { set_RC(saved.c_str()); }
};

}  // namespace

namespace batchmod {

void set_dialog_observer(void (*observer)(VexoDlg*)) { g_observer = observer; }

int entry_dialog(int mode, BatchEntry& e, int kind) {
  ResourceScope rc;
  // The dialog edits a copy, so a cancel leaves the caller's entry untouched. After OK just the
  // fields below go back, and the entry keeps its identity: name, model, material and index.
  BatchEntry work = e;
  if (mode == 0) work.priority = 0;
  save_screen(0);
  CEntryDlg d(mode, work, kind);
  const int r = d.DoModal();
  save_screen(2);
  if (r != IDOK) return r;
  e.quantity = work.quantity;
  e.priority = work.priority;
  e.library = work.library;
  e.width = work.width;
  e.height = work.height;
  return IDOK;
}

void capture_dialogs() {
  ResourceScope rc;
  for (int id : {5235, 5203, 5202}) {
    CCaptureDlg d(id);
    d.DoModal();
  }
}

}  // namespace batchmod

// A null argument answers as a cancel before any dialog is made. name and material must hold
// terminated texts on entry and 65 units of room, and size two floats.
extern "C" int GetDefPlatePars(wchar16* name, wchar16* material, float* thickness, int* quantity, float* size) {
  if (!name || !material || !thickness || !quantity || !size) return IDCANCEL;
  ResourceScope rc;
  // The dialog works on these locals; the caller's variables are written after OK and not before.
  std::u16string n = name, m = material;
  float t = *thickness;
  int q = *quantity;
  float s[2] = {0, 0};
  CDefPlateDlg d(n, m, t, q, s);
  const int r = d.DoModal();
  if (r != IDOK) return r;
  u16ncpy0(name, n.c_str(), 65);
  u16ncpy0(material, m.c_str(), 65);
  *thickness = t;
  *quantity = q;
  size[0] = s[0];
  size[1] = s[1];
  return IDOK;
}
