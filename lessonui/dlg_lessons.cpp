// The lesson dialogs on screen: play mode (156), station (157), lesson
// selection (155), new lesson (159) and text (161).
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "basekit.h"
#include "lessonui.h"
#include "vexodlg.h"

namespace lu {
namespace {

// The fallback is used both when message n has no text at all and when its text is empty, so a
// caption still reads sensibly without the message table. The fallback is taken as UTF-8.
QString msg(long n, const char* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? QString::fromStdU16String(t) : QString::fromUtf8(fallback);
}

// The button is created without a parent. It gets one when the row layout it sits in is added to
// the dialog's layout, so a caller must add that row.
QPushButton* button(QLayout* l, long text, const char* fallback) {
  auto* b = new QPushButton(msg(text, fallback));
  l->addWidget(b);
  return b;
}

// Shows the play settings and leaves them in its controls. It writes nothing back: the mode runner
// reads step_, expl_, move_ and action_ after the dialog has closed with OK.
class ModeDlg : public VexoDlg {
 public:
  ModeDlg(int step, int expl, int action, int move) : VexoDlg(156) {
    setWindowTitle(msg(221, "Tutor"));
    auto* g = new QGridLayout(this);
    // Builds one On/Off row and returns its On button, which is enough to read the answer because
    // Off is its opposite. A value other than 1 shows as Off.
    auto pair = [&](int row, int label, long text, const char* fb, int on_id, int off_id, int value) {
      g->addWidget(new QLabel(msg(text, fb)), row, 0);
      auto* on = new QRadioButton(msg(4030, "On"));
      auto* off = new QRadioButton(msg(4032, "Off"));
      // Radio buttons with the same parent exclude each other, so without a group for each row,
      // choosing On in one row would clear the choice in the other.
      auto* grp = new QButtonGroup(this);
      grp->addButton(on);
      grp->addButton(off);
      (value == 1 ? on : off)->setChecked(true);
      setControlId(on, on_id);
      setControlId(off, off_id);
      g->addWidget(on, row, 1);
      g->addWidget(off, row, 2);
      (void)label;
      return on;
    };
    step_ = pair(0, 1075, 103112, "Step by step F10", 1076, 1077, step);
    expl_ = pair(1, 1078, 103113, "Explanation switch F10", 1079, 1080, expl);
    auto combo = [&](int row, long text, const char* fb, int id, int speed) {
      g->addWidget(new QLabel(msg(text, fb)), row, 0);
      auto* c = new QComboBox;
      for (int i = 1; i <= 9; ++i) c->addItem(QString::number(i));
      // Speeds 1 to 9 sit at indexes 0 to 8. A speed outside that range selects nothing (index -1)
      // rather than a wrong entry.
      c->setCurrentIndex(speed >= 1 && speed <= 9 ? speed - 1 : -1);
      setControlId(c, id);
      g->addWidget(c, row, 1, 1, 2);
      return c;
    };
    // The caller's numbers run opposite to the speeds shown: a move value of 3 appears as speed 7.
    // The mode runner applies the same 10 - n to turn it back.
    move_ = combo(2, 103114, "Move speed", 1083, 10 - move);
    action_ = combo(3, 103115, "Action speed", 1084, 10 - action);
    auto* bl = new QHBoxLayout;
    connect(button(bl, 9894, "Continue"), &QPushButton::clicked, this, &VexoDlg::accept);
    connect(button(bl, 250, "Quit"), &QPushButton::clicked, this, &VexoDlg::reject);
    g->addLayout(bl, 4, 0, 1, 3);
  }
  // An empty selection has index -1, which gives 0 and is raised to 1, so the result stays within
  // 1 to 9.
  static int speed(QComboBox* c) {
    int s = c->currentIndex() + 1;
    return s < 1 ? 1 : s > 9 ? 9 : s;
  }
  QRadioButton *step_, *expl_;
  QComboBox *move_, *action_;
};

// OK (103132) and Cancel (103124) of the lesson dialogs.
QDialogButtonBox* ok_cancel(VexoDlg* d) {
  // The box has no parent yet; the caller has to put it into the layout of d, which then owns it.
  auto* box = new QDialogButtonBox;
  auto* ok = box->addButton(msg(103132, "OK"), QDialogButtonBox::AcceptRole);
  auto* cancel = box->addButton(msg(103124, "Cancel"), QDialogButtonBox::RejectRole);
  d->setControlId(ok, IDOK);
  d->setControlId(cancel, IDCANCEL);
  QObject::connect(box, &QDialogButtonBox::accepted, d, &VexoDlg::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &VexoDlg::reject);
  return box;
}

// One edit (1077) of a text; leaving it trims its blanks.
class TextDlg : public VexoDlg {
 public:
  // The label is optional and wraps, as the station runner passes a whole paragraph. The box is
  // kept as a member so that runner can add a third button.
  TextDlg(int id, const QString& title, const QString& text, const QString& label = QString()) : VexoDlg(id) {
    setWindowTitle(title);
    auto* l = new QVBoxLayout(this);
    if (!label.isEmpty()) {
      auto* what = new QLabel(label);
      what->setWordWrap(true);
      l->addWidget(what);
    }
    edit = new QLineEdit(text);
    setControlId(edit, 1077);
    connect(edit, &QLineEdit::editingFinished, this, [this] { edit->setText(edit->text().trimmed()); });
    l->addWidget(edit);
    box = ok_cancel(this);
    l->addWidget(box);
  }
  // Trims again, so the result does not depend on the edit having signalled the end of editing
  // before the dialog closed.
  std::u16string text() const { return edit->text().trimmed().toStdU16String(); }
  QLineEdit* edit;
  QDialogButtonBox* box;
};

// The new lesson (159): name 1079 (label 1078) and explanation 1081 (label
// 1080).
class NewDlg : public VexoDlg {
 public:
  NewDlg(const std::u16string& name, const std::u16string& explanation) : VexoDlg(159) {
    setWindowTitle(msg(103111, "New tutor"));
    auto* g = new QGridLayout(this);
    auto field = [&](int row, int label_id, long text, const char* fb, int edit_id, const std::u16string& value) {
      auto* label = new QLabel(msg(text, fb));
      auto* e = new QLineEdit(QString::fromStdU16String(value));
      setControlId(label, label_id);
      setControlId(e, edit_id);
      connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(e->text().trimmed()); });
      g->addWidget(label, row, 0);
      g->addWidget(e, row, 1);
      return e;
    };
    name_ = field(0, 1078, 100950, "Name", 1079, name);
    expl_ = field(1, 1080, 508, "Explanation", 1081, explanation);
    g->addWidget(ok_cancel(this), 2, 0, 1, 2);
  }
  QLineEdit *name_, *expl_;
};

// Works directly on the caller's TutorSelect, which must outlive the dialog. The rows live there
// and the table is a copy: ticks go from table to rows in take_checks(), and fill() rebuilds the
// table from the rows.
class CTutorSelectDlg : public VexoDlg {
 public:
  explicit CTutorSelectDlg(TutorSelect& sel) : VexoDlg(155), sel_(sel) {
    setWindowTitle(msg(221, "Tutor"));
    auto* l = new QVBoxLayout(this);
    auto* radios = new QHBoxLayout;
    sys_ = new QRadioButton(msg(103117, "System Tutor"));
    usr_ = new QRadioButton(msg(103118, "User Tutor"));
    setControlId(sys_, 1066);
    setControlId(usr_, 1067);
    radios->addWidget(sys_);
    radios->addWidget(usr_);
    l->addLayout(radios);
    table_ = new QTableWidget(0, 2);
    table_->setHorizontalHeaderLabels({msg(221, "Tutor"), msg(508, "Explanation")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(table_);
    auto* row = new QHBoxLayout;
    auto* all = button(row, 103120, "Select all");
    auto* none = button(row, 103121, "Clear all");
    new_ = button(row, 9724, "New");
    auto* del = button(row, 5, "Delete");
    auto* ren = button(row, 6, "Rename");
    auto* exp = button(row, 508, "Explanation");
    auto* rst = button(row, 103119, "Restart");
    l->addLayout(row);
    auto* rep = new QCheckBox(msg(103123, "Repeat tutors"));
    rep->setChecked(sel_.repeat);
    l->addWidget(rep);
    auto* end = new QHBoxLayout;
    auto* run = button(end, 103122, "Run selected tutors");
    auto* cancel = button(end, 103124, "Cancel");
    l->addLayout(end);
    // Connected to clicked, which setChecked() does not emit, so show_list() can set the radio
    // button without calling itself again.
    connect(sys_, &QRadioButton::clicked, this, [this] { show_list(0); });
    connect(usr_, &QRadioButton::clicked, this, [this] { show_list(1); });
    connect(all, &QPushButton::clicked, this, [this] { check_all(true); });
    connect(none, &QPushButton::clicked, this, [this] { check_all(false); });
    // Stored at once, so the setting stays changed even if the dialog is then cancelled.
    connect(rep, &QCheckBox::toggled, this, [this](bool on) { sel_.repeat = on; });
    connect(new_, &QPushButton::clicked, this, [this] { act([this] { return sel_.new_lesson_dialog(); }); });
    connect(del, &QPushButton::clicked, this, [this] { act([this] { return sel_.delete_lessons(); }); });
    connect(ren, &QPushButton::clicked, this, [this] { act([this] { return sel_.rename_lesson_dialog(); }); });
    connect(exp, &QPushButton::clicked, this, [this] { act([this] { return sel_.explain_lesson_dialog(); }); });
    connect(rst, &QPushButton::clicked, this, [this] { act([this] { return sel_.restart_lesson(); }); });
    connect(run, &QPushButton::clicked, this, [this] {
      take_checks();
      finish(sel_.run_selected());
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    // Must come last, since it uses the table, the radio buttons and the New button created above.
    show_list(sel_.user());
  }
  // The result if no action ends the dialog; 2 stands for cancelled.
  int code = 2;

 private:
  void show_list(int user) {
    sel_.tutor_list_read(user);
    (user ? usr_ : sys_)->setChecked(true);
    // New lessons can be made only while the user list is shown.
    new_->setEnabled(user == 1);
    fill();
  }
  void fill() {
    table_->setRowCount(int(sel_.rows().size()));
    for (int i = 0; i < int(sel_.rows().size()); ++i) {
      const LessonRow& r = sel_.rows()[size_t(i)];
      auto* it = new QTableWidgetItem(QString::fromStdU16String(r.shown));
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      it->setCheckState(r.checked ? Qt::Checked : Qt::Unchecked);
      table_->setItem(i, 0, it);
      table_->setItem(i, 1, new QTableWidgetItem(QString::fromStdU16String(r.explanation)));
    }
  }
  void take_checks() {
    // The second bound guards against a table with more lines than there are rows.
    for (int i = 0; i < table_->rowCount() && size_t(i) < sel_.rows().size(); ++i)
      sel_.rows()[size_t(i)].checked = table_->item(i, 0)->checkState() == Qt::Checked;
  }
  void check_all(bool on) {
    for (int i = 0; i < table_->rowCount(); ++i) table_->item(i, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  template <class F>
  void act(F f) {
    // The ticks must reach the rows before f runs, because f works on the rows and the fill()
    // after it would otherwise wipe the ticks.
    take_checks();
    int c = f();
    fill();
    finish(c);
  }
  // A code of 0 keeps the dialog open with a fresh table; another value is kept in code and closes
  // it.
  void finish(int c) {
    fill();
    if (c) {
      code = c;
      done(c);
    }
  }
  TutorSelect& sel_;
  QRadioButton *sys_, *usr_;
  QTableWidget* table_;
  QPushButton* new_;
};

}  // namespace

// Fills the runner table with the Qt dialogs. The mode, new lesson and text runners change their
// reference arguments only on OK, so after a cancel the caller's values stand.
void install_qt_runners() {
  Runners& r = runners();
  r.mode = [](int& step, int& expl, int& action, int& move) {
    ModeDlg d(step, expl, action, move);
    if (d.DoModal() != IDOK) return 1050;
    step = d.step_->isChecked() ? 1 : 0;
    expl = d.expl_->isChecked() ? 1 : 0;
    // Reverses the constructor's conversion: an action value of 3 was shown as 7, sits at index 6,
    // and comes back as 10 - 7 = 3.
    action = 10 - ModeDlg::speed(d.action_);
    move = 10 - ModeDlg::speed(d.move_);
    return 1;
  };
  r.new_lesson = [](std::u16string& name, std::u16string& explanation) {
    NewDlg d(name, explanation);
    if (d.DoModal() != IDOK) return 2;
    name = d.name_->text().trimmed().toStdU16String();
    explanation = d.expl_->text().trimmed().toStdU16String();
    return 1;
  };
  r.enter_string = [](int kind, std::u16string& text) {
    // Kind 0 takes title 103100 (name), another kind 103101 (explanation).
    TextDlg d(161, msg(103100 + (kind ? 1 : 0), kind ? "Explanation" : "Name"), QString::fromStdU16String(text));
    if (d.DoModal() != IDOK) return 2;
    text = d.text();
    return 1;
  };
  // Returns 1050 when the recording is ended, 1049 when there is text to add, and 2 otherwise. OK
  // with an empty or blank text therefore counts as a cancel.
  r.station = [](std::u16string& text) {
    // The box of F3 during a recording says what it is for.
    TextDlg d(157, msg(103102, "Station"), QString(),
              msg(120802, "The lesson is being recorded. Type an explanation of this step and press OK to add "
                          "it, press Cancel to go on recording, or End Tutor to end the recording."));
    // A button of this role triggers neither accepted nor rejected of the box, so it needs its own
    // connection to close the dialog.
    auto* end = d.box->addButton(msg(103116, "End Tutor"), QDialogButtonBox::DestructiveRole);
    d.setControlId(end, 1081);
    int ended = 0;
    // reject() alone would look like Cancel; the flag tells the two apart once DoModal() returns.
    QObject::connect(end, &QPushButton::clicked, &d, [&] {
      ended = 1;
      d.reject();
    });
    int res = d.DoModal();
    if (ended) {
      setNewTutor(0);
      return 1050;
    }
    text = d.text();
    return res == IDOK && !text.empty() ? 1049 : 2;
  };
  r.select = [](TutorSelect& sel) {
    CTutorSelectDlg d(sel);
    int res = d.exec();
    // Only 1036 and 1032 are passed on, from the dialog result or else from code; other values
    // become 2.
    return res == 1036 || res == 1032 ? res : d.code == 1036 || d.code == 1032 ? d.code : 2;
  };
  r.question = [](long n) {
    auto a = QMessageBox::question(nullptr, QStringLiteral("Vexo"), msg(n, "Go on?"),
                                   QMessageBox::Yes | QMessageBox::No);
    // An answer other than Yes, including closing the box, gives 7.
    return a == QMessageBox::Yes ? 6 : 7;
  };
  r.message = [](long n) { QMessageBox::information(nullptr, QStringLiteral("Vexo"), msg(n, "")); };
}

}  // namespace lu
