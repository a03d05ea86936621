// The text dialogs: 5108 (a text between two chains) and 5114 (a text along
// one chain). One class shows either over its range's settings.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

#include "basekit.h"
#include "prefkit.h"
#include "qtext.h"
#include "savepart.h"
#include "textchains.h"
#include "vexodlg.h"

namespace {

using vxw::text_of;

// Formats with four decimals, then lets skip_trailing_zeros work on the buffer in place.
QString shown(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::u16string w(buf, buf + std::char_traits<char>::length(buf));
  skip_trailing_zeros(w.data());
  // The string object keeps its old length even if a terminator was written earlier in its buffer,
  // so it is rebuilt from c_str() to end at the first terminator.
  return QString::fromStdU16String(std::u16string(w.c_str()));
}

// The keyboard's language from the input locale of the screen.
void take_keyboard_language() {
  // The cast gives null without an application or with a console-only one; asking for the input
  // method then makes no sense and the keyboard language stays as it is.
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || !QGuiApplication::inputMethod()) return;
  switch (QGuiApplication::inputMethod()->locale().language()) {
    case QLocale::Arabic: krn_set_keyboard_language(1); break;
    case QLocale::Hebrew: krn_set_keyboard_language(13); break;
    case QLocale::Chinese: krn_set_keyboard_language(4); break;
    default: break;  // the environment's locale decides
  }
}

// The constructor builds only the fields of its own kind, OnInitDialog fills them from the
// settings and save() checks them and writes them back. Fields of the other kind stay null, so any
// use of them has to sit behind a test of open_.
class TextDlg : public VexoDlg {
 public:
  TextDlg(int open, int reopen, QWidget* parent)
      : VexoDlg(open ? 5114 : 5108, parent), open_(open), s_(drawmod::text_settings(open)) {
    setWindowTitle(text_of(9787, "Text"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    int row = 0;
    text_ = new QLineEdit(this);
    g->addWidget(new QLabel(text_of(9787, "Text"), this), row, 0);
    g->addWidget(text_, row++, 1);
    setControlId(text_, 3013);
    font_ = new QPushButton(this);
    g->addWidget(new QLabel(text_of(9792, "Font"), this), row, 0);
    g->addWidget(font_, row++, 1);
    setControlId(font_, 3006);
    // The chooser works on the settings' own font, not on a copy, so a font picked here does not
    // wait for save() and stays after Cancel.
    connect(font_, &QPushButton::clicked, this, [this] {
      if (font_selection(&s_.font)) font_->setText(QString::fromStdU16String(std::u16string(s_.font.face)));
      text_->setFocus();
      text_->end(false);
    });
    cut_ = new QRadioButton(text_of(9788, "Cut text"), this);
    mark_ = new QRadioButton(text_of(9789, "Mark text"), this);
    setControlId(cut_, 3001);
    setControlId(mark_, 3002);
    auto* cm = new QHBoxLayout;
    cm->addWidget(cut_), cm->addWidget(mark_);
    g->addLayout(cm, row++, 0, 1, 2);
    other_ = new QPushButton(open ? text_of(9790, "Closed range between two chains")
                                  : text_of(9791, "Open range about chain"),
                             this);
    setControlId(other_, open ? 3017 : 3016);
    // Closes with 6 from dialog 5114 and 5 from 5108, which keeps a change of range apart from
    // Qt's usual 1 for accepted and 0 for rejected.
    connect(other_, &QPushButton::clicked, this, [this] {
      save();
      done(open_ ? 6 : 5);
    });
    g->addWidget(other_, row++, 0, 1, 2);
    direction_ = new QComboBox(this);
    // The item's position is the stored direction, 0 to 3, so messages 99291 to 99294 must keep
    // this order.
    for (int k = 0; k < 4; ++k) direction_->addItem(text_of(99291 + k, ""));
    g->addWidget(new QLabel(text_of(9793, "Direction"), this), row, 0);
    g->addWidget(direction_, row++, 1);
    setControlId(direction_, 3014);
    // Captures row by reference, so each call takes the next grid row; the order of the calls
    // below is the order on screen.
    auto field = [&](int id, long label, const char* fb) {
      auto* e = new QLineEdit(this);
      g->addWidget(new QLabel(text_of(label, fb), this), row, 0);
      g->addWidget(e, row++, 1);
      setControlId(e, id);
      return e;
    };
    if (!open) {
      percent_ = field(3007, 9794, "Percent of total space");
      upper_ = field(3008, 9795, "Upper limit offset");
      lower_ = field(3009, 9796, "Lower limit offset");
      start_ = field(3010, 9797, "Start limit offset");
      end_ = field(3011, 9798, "End limit offset");
      gaps_ = field(3015, 9799, "Gaps between words");
    }
    smoothing_ = field(3012, 9800, "Smoothing factor (0 to 1)");
    if (open) {
      height_ = field(3019, 9801, "Highest letter height");
      width_ = field(3018, 9802, "Widest letter width (0 proportional)");
      letter_ = field(3020, 9803, "Space between letters");
      word_ = field(3021, 9804, "Space between words");
      tilt_ = field(3022, 9805, "Tilt angle");
    }
    v->addLayout(g);
    auto* box = new QDialogButtonBox(this);
    // The reopen flag changes nothing but this label.
    box->addButton(reopen ? text_of(9785, "Try Again") : text_of(9786, "Select Chains"), QDialogButtonBox::AcceptRole);
    box->addButton(text_of(99907, "Cancel"), QDialogButtonBox::RejectRole);
    connect(box, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
    v->addWidget(box);
  }

 protected:
  // Lengths are held in millimetres and go through WriteConvertUnits for display; percent and
  // smoothing are shown unconverted. Tilt is held in radians and shown in degrees: 0.5 appears as
  // 28.6479.
  bool OnInitDialog() override {
    text_->setText(QString::fromStdU16String(s_.text));
    font_->setText(QString::fromStdU16String(std::u16string(s_.font.face)));
    font_->setEnabled(!ifTutorRecordPlay());
    (s_.cut ? cut_ : mark_)->setChecked(true);
    // A stored direction outside 0 to 3 selects the first entry, so a 7 shows as entry 0 and is
    // saved as 0.
    direction_->setCurrentIndex(s_.direction >= 0 && s_.direction <= 3 ? s_.direction : 0);
    auto len = [](float mm) { return shown(WriteConvertUnits(mm)); };
    if (!open_) {
      percent_->setText(shown(s_.percent));
      upper_->setText(len(s_.upper));
      lower_->setText(len(s_.lower));
      start_->setText(len(s_.start));
      end_->setText(len(s_.end));
      // The gaps setting is text, so it is shown as stored, without rounding or unit conversion.
      gaps_->setText(QString::fromStdU16String(s_.gaps));
    } else {
      height_->setText(len(s_.height));
      width_->setText(len(s_.width));
      letter_->setText(len(s_.letter_space));
      word_->setText(len(s_.word_space));
      tilt_->setText(shown(s_.tilt * 57.29577951308232));
    }
    smoothing_->setText(shown(s_.smoothing));
    return true;
  }
  bool OnOK() override { return save(); }

 private:
  // A text that parses to infinity or NaN is refused like an unreadable one, and the focus moves
  // to the field. The target may already have been written on failure, so callers pass a scratch
  // value, not a setting.
  static bool number(QLineEdit* e, float* v) {
    const std::u16string t = e->text().toStdU16String();
    if (check_string_input(t.c_str(), v, 0, nullptr) != 0 || !std::isfinite(*v)) {
      e->setFocus();
      return false;
    }
    return true;
  }
  // Values are gathered in v and copied to the settings after the last check has passed, so one
  // bad field leaves all that save() writes unchanged. A blank text becomes TEXT.
  bool save() {
    std::u16string t = text_->text().trimmed().toStdU16String();
    if (t.empty()) t = u"TEXT";
    float v[6] = {};
    auto mm = [](float shown_value) { return float(ReadConvertUnits(shown_value)); };
    if (!open_) {
      std::u16string gaps = gaps_->text().trimmed().toStdU16String();
      // A cleared gaps field counts as 0 instead of being put to the number check empty.
      if (gaps.empty()) gaps = u"0";
      if (utl_check_number(gaps.c_str(), int(gaps.size())) != 1) {
        inp_err_mess(1, 0, GetVexoMessage(9799));
        gaps_->setFocus();
        return false;
      }
      // The order here fixes the indices used below. It differs between the branches: smoothing is
      // v[5] here but v[0] for the open range.
      QLineEdit* f[6] = {percent_, upper_, lower_, start_, end_, smoothing_};
      for (int k = 0; k < 6; ++k)
        if (!number(f[k], &v[k])) return false;
      s_.percent = v[0], s_.upper = mm(v[1]), s_.lower = mm(v[2]), s_.start = mm(v[3]), s_.end = mm(v[4]);
      s_.smoothing = v[5];
      s_.gaps = gaps;
    } else {
      QLineEdit* f[6] = {smoothing_, height_, width_, letter_, word_, tilt_};
      for (int k = 0; k < 6; ++k)
        if (!number(f[k], &v[k])) return false;
      s_.smoothing = v[0], s_.height = mm(v[1]), s_.width = mm(v[2]), s_.letter_space = mm(v[3]);
      // Back from degrees to radians: a typed 90 is stored as about 1.5708.
      s_.word_space = mm(v[4]), s_.tilt = float(v[5] * 0.017453292519943295);
    }
    s_.text = t;
    s_.cut = cut_->isChecked() ? 1 : 0;
    // A combo box without a selection reports -1, which is stored as 0.
    s_.direction = direction_->currentIndex() < 0 ? 0 : direction_->currentIndex();
    return true;
  }

  int open_;
  // A reference, so save() and the font button change the range's settings directly and nothing
  // has to be handed back when the dialog closes.
  drawmod::TextSettings& s_;
  QLineEdit* text_;
  QPushButton *font_, *other_;
  QRadioButton *cut_, *mark_;
  QComboBox* direction_;
  QLineEdit *percent_ = nullptr, *upper_ = nullptr, *lower_ = nullptr, *start_ = nullptr, *end_ = nullptr,
            *gaps_ = nullptr, *smoothing_ = nullptr, *height_ = nullptr, *width_ = nullptr, *letter_ = nullptr,
            *word_ = nullptr, *tilt_ = nullptr;
};

// The language is set before the dialog is built. With no active window the parent is null and the
// dialog stands alone.
int run_text(int open, int reopen) {
  take_keyboard_language();
  TextDlg dlg(open, reopen, QApplication::activeWindow());
  return dlg.DoModal();
}

// The initialiser runs during static initialisation, possibly before an application object exists,
// so it just registers functions; widgets are created when one of them is called. Both capture
// entries pass reopen as 0, while the runner takes it from its caller.
const bool g_installed = [] {
  drawmod::set_text_dialog_runner(run_text);
  drawmod::add_text_capture_dialog(5108, [] { return run_text(0, 0); });
  drawmod::add_text_capture_dialog(5114, [] { return run_text(1, 0); });
  return true;
}();

}  // namespace
