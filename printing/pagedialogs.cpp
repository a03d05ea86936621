#include "pagedialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include "basekit.h"
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "orderprint.h"
#include "pagesettings.h"
#include "prefkit.h"

namespace prn {

namespace {

bool inches() { return get_UserMilim() == 0; }

QString shown(float mm) { return QString::asprintf("%10.4f", double(margin_shown(mm, inches()))).trimmed(); }

QRadioButton* radio(const QString& text, const char* name, QWidget* parent) {
  auto* r = new QRadioButton(text, parent);
  r->setObjectName(name);
  return r;
}

// Enter moves to the next field instead of closing the dialog.
class PageDialog : public QDialog {
 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      focusNextChild();
      return;
    }
    QDialog::keyPressEvent(e);
  }
};

class FrameDialog : public PageDialog {
 public:
  explicit FrameDialog(QWidget* parent) : PageDialog(parent) {
    setWindowTitle(tr("Print Frame"));
    auto* lay = new QVBoxLayout(this);
    auto* onoff = new QHBoxLayout;
    on_ = radio(tr("On"), "frame_on", this);
    off_ = radio(tr("Off"), "frame_off", this);
    onoff->addWidget(on_);
    onoff->addWidget(off_);
    lay->addLayout(onoff);
    auto* form = new QFormLayout;
    const FrameSettings& f = frame_settings();
    const char* names[4] = {"left", "right", "up", "down"};
    const QString labels[4] = {tr("Left Margin"), tr("Right Margin"), tr("Up Margin"), tr("Down Margin")};
    const float values[4] = {f.left, f.right, f.up, f.down};
    for (int i = 0; i < 4; ++i) {
      edits_[i] = new QLineEdit(shown(values[i]), this);
      edits_[i]->setObjectName(names[i]);
      form->addRow(labels[i], edits_[i]);
      QLineEdit* e = edits_[i];
      // Leaving a field shows its value in the settings' unit again; a text
      // that is not a number keeps the focus there.
      connect(e, &QLineEdit::editingFinished, this, [e] {
        bool ok = false;
        double v = e->text().trimmed().toDouble(&ok);
        if (ok)
          e->setText(QString::asprintf("%10.4f", v).trimmed());
        else
          e->setFocus();
      });
    }
    lay->addLayout(form);
    (f.on ? on_ : off_)->setChecked(true);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(bb, &QDialogButtonBox::accepted, this, &FrameDialog::ok);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(bb);
  }

 private:
  void ok() {
    float mm[4];
    for (int i = 0; i < 4; ++i) {
      bool good = false;
      double v = edits_[i]->text().trimmed().toDouble(&good);
      // A margin that does not read, or a negative one, is refused (not
      // taken as 0).
      if (!good || v < 0) {
        bk::ui_host().message(1, u"The margin is not a valid number.");
        edits_[i]->setFocus();
        edits_[i]->selectAll();
        return;
      }
      mm[i] = margin_read(float(v), inches());
    }
    set_PrnFrame(on_->isChecked() ? 1 : 0, mm[0], mm[1], mm[2], mm[3]);
    accept();
  }
  QRadioButton *on_, *off_;
  QLineEdit* edits_[4];
};

class LineDialog : public PageDialog {
 public:
  explicit LineDialog(QWidget* parent) : PageDialog(parent) {
    setWindowTitle(tr("Line Attributes"));
    auto* lay = new QVBoxLayout(this);
    struct Row {
      int word;
      const char* label;
    };
    struct Group {
      const char* title;
      std::vector<Row> rows;
    };
    const Group groups[] = {
        {"Frame and Title Block", {{1, "Frame"}, {2, "Title Block Lines"}, {3, "Title Block Text"}}},
        {"Geometry Colors for Dimension Printout", {{4, ""}, {5, ""}, {6, ""}, {22, ""}, {23, ""}, {24, ""}, {25, ""}, {26, ""}}},
        {"Part", {{7, "Geometry Cut"}, {8, "Name"}, {9, "Text"}, {10, "Mark"}, {11, "Symbols"}}},
        {"Order",
         {{12, "Geometry Cut"}, {14, "Text"}, {13, "Mark"}, {15, "Plate Frame"}, {16, "Nested Parts"},
          {18, "Rapid Sequence"}, {17, "Cutting Sequence"}, {19, "Sequence Entries"}}},
        {"Dimension", {{20, "Lines"}, {21, "Text"}}}};
    static const QColor swatch[8] = {{0, 255, 0},     {255, 255, 0}, {180, 130, 80},  {255, 255, 255},
                                     {255, 0, 255},   {0, 0, 0},     {234, 173, 234}, {255, 127, 0}};
    auto* grid = new QGridLayout;
    int col = 0, sw = 0;
    const int16_t* l = line_settings();
    for (const Group& g : groups) {
      auto* box = new QGroupBox(tr(g.title), this);
      auto* form = new QFormLayout(box);
      for (const Row& r : g.rows) {
        auto* c = new QComboBox(box);
        c->setObjectName(QString("c%1").arg(line_combo_of_word(r.word)));
        if (r.word <= 3)
          for (int i = 1; i <= 7; ++i) c->addItem(QString::number(i));
        else
          for (int i = 0; i <= 7; ++i) c->addItem(QString::number(i));
        c->setCurrentIndex(std::clamp<int>(l[r.word], 0, c->count() - 1));
        combos_[r.word] = c;
        if (*r.label) {
          form->addRow(tr(r.label), c);
        } else {
          auto* s = new QLabel(box);
          s->setFixedSize(32, 16);
          s->setAutoFillBackground(true);
          QPalette pal = s->palette();
          pal.setColor(QPalette::Window, swatch[sw++]);
          s->setPalette(pal);
          s->setFrameShape(QFrame::Box);
          form->addRow(s, c);
        }
      }
      grid->addWidget(box, col / 3, col % 3);
      ++col;
    }
    lay->addLayout(grid);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(bb, &QDialogButtonBox::accepted, this, &LineDialog::ok);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(bb);
  }

 private:
  // Every combo is taken on OK, none on Cancel.
  void ok() {
    int16_t* l = line_settings();
    for (int w = 1; w <= kLineWords; ++w)
      if (combos_[w]) l[w] = int16_t(std::max(0, combos_[w]->currentIndex()));
    accept();
  }
  QComboBox* combos_[kLineWords + 1] = {};
};

}  // namespace

// The built-in title-block symbols drawn small for the list and preview.
QPixmap title_symbol_picture(int index, QSize size);

namespace {

class TitleDialog : public PageDialog {
 public:
  explicit TitleDialog(QWidget* parent) : PageDialog(parent) {
    setWindowTitle(tr("Title Block"));
    const TitleSettings& t = title_settings();
    auto* lay = new QVBoxLayout(this);
    auto* onoff = new QHBoxLayout;
    on_ = radio(tr("On"), "title_on", this);
    off_ = radio(tr("Off"), "title_off", this);
    onoff->addWidget(on_);
    onoff->addWidget(off_);
    lay->addLayout(onoff);
    (t.on ? on_ : off_)->setChecked(true);
    auto* mid = new QHBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName("symbols");
    list_->setIconSize(QSize(64, 32));
    list_->setToolTip(tr("Title-block symbols"));
    for (int i = 0; i < title_symbol_count(); ++i)
      list_->addItem(new QListWidgetItem(QIcon(title_symbol_picture(i, QSize(64, 32))), tr("Title block %1").arg(i + 1)));
    preview_ = new QLabel(this);
    preview_->setObjectName("preview");
    preview_->setMinimumSize(200, 100);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
      int i = std::clamp(row, 0, title_symbol_count() - 1);
      preview_->setPixmap(title_symbol_picture(i, QSize(200, 100)));
    });
    list_->setCurrentRow(std::clamp(t.symbol, 0, title_symbol_count() - 1));
    mid->addWidget(list_);
    mid->addWidget(preview_);
    lay->addLayout(mid);
    auto* orient = new QGroupBox(tr("Orientation"), this);
    auto* ol = new QHBoxLayout(orient);
    orient_[0] = radio(tr("Landscape"), "landscape", orient);
    orient_[1] = radio(tr("Portrait"), "portrait", orient);
    ol->addWidget(orient_[0]);
    ol->addWidget(orient_[1]);
    orient_[t.orientation ? 1 : 0]->setChecked(true);
    auto* loc = new QGroupBox(tr("Location"), this);
    auto* ll = new QGridLayout(loc);
    const char* names[4] = {"down_left", "up_left", "up_right", "down_right"};
    const QString texts[4] = {tr("Down Left"), tr("Up Left"), tr("Up Right"), tr("Down Right")};
    const int pos[4][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      loc_[i] = radio(texts[i], names[i], loc);
      ll->addWidget(loc_[i], pos[i][0], pos[i][1]);
    }
    loc_[std::clamp(t.location, 0, 3)]->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addWidget(orient);
    row->addWidget(loc);
    lay->addLayout(row);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(bb, &QDialogButtonBox::accepted, this, &TitleDialog::ok);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(bb);
  }

 private:
  // The symbol clicked is taken with the rest on OK; Cancel keeps all.
  void ok() {
    int l = 0;
    for (int i = 0; i < 4; ++i)
      if (loc_[i]->isChecked()) l = i;
    set_PrnTitle(orient_[1]->isChecked() ? 1 : 0, l, std::max(0, list_->currentRow()));
    title_settings().on = on_->isChecked() ? 1 : 0;
    accept();
  }
  QRadioButton *on_, *off_, *orient_[2], *loc_[4];
  QListWidget* list_;
  QLabel* preview_;
};

}  // namespace

QDialog* make_frame_dialog(QWidget* parent) { return new FrameDialog(parent); }
QDialog* make_line_dialog(QWidget* parent) { return new LineDialog(parent); }
QDialog* make_title_dialog(QWidget* parent) { return new TitleDialog(parent); }

namespace {
int run(QDialog* (*make)(QWidget*)) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  QDialog* d = make(QApplication::activeWindow());
  int r = d->exec() == QDialog::Accepted ? 1 : 0;
  delete d;
  return r;
}
}  // namespace

int run_frame_dialog() { return run(make_frame_dialog); }
int run_line_dialog() { return run(make_line_dialog); }
int run_title_dialog() { return run(make_title_dialog); }

}  // namespace prn

namespace prn {
// The picture of a built-in symbol: its four rows of cells, to scale.
QPixmap title_symbol_picture(int index, QSize size) {
  QPixmap pm(size);
  pm.fill(Qt::white);
  QPainter p(&pm);
  SymbolSize s = title_symbol_size(index);
  float k = std::min((size.width() - 4) / s.w, (size.height() - 4) / s.h);
  QRectF r((size.width() - s.w * k) / 2, (size.height() - s.h * k) / 2, s.w * k, s.h * k);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(r);
  const qreal rh = r.height() / 4;
  for (int row = 0; row < 4; ++row) {
    const auto& w = row_weights(row);
    int total = 0;
    for (int v : w) total += v;
    qreal x = r.left();
    for (int v : w) {
      qreal len = r.width() * v / std::max(total, 1);
      p.drawRect(QRectF(x, r.top() + row * rh, len, rh));
      x += len;
    }
  }
  return pm;
}
}  // namespace prn
