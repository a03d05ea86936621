/*
 * Draws the view and turns Qt mouse and key events into the codes the modules take. Painting picks
 * the module first: the Start screen shows a model, an order or a picture, while the others
 * refresh and then have the display list drawn through a mapper built from the core's current
 * window and scale. Button, move and key input is reduced to Windows-style codes, written to the
 * journal and then dispatched, with button and move positions in world coordinates. The captured
 * picture rectangle lasts from one resize to the next, and the chord state links a press to the
 * releases after it.
 */
#include "vexoview.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <cmath>

#include "corekit.h"
#include "lessonkit.h"
#include "lessons.h"
#include "mainfrm.h"
#include "ordflat.h"
#include "prefkit.h"
#include "shell.h"
#include "viewkit.h"

namespace {

// Windows mouse-key flags as the journal records them.
constexpr int MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10;

// The time a chord's releases are swallowed in (two waits of 250 ms).
constexpr int kChordMs = 500;

// Combines held buttons and modifiers into one mask: Shift with the left button gives 0x1 | 0x4 =
// 5.
int flags_of(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  int f = 0;
  if (b & Qt::LeftButton) f |= MK_LBUTTON;
  if (b & Qt::RightButton) f |= MK_RBUTTON;
  if (b & Qt::MiddleButton) f |= MK_MBUTTON;
  if (m & Qt::ShiftModifier) f |= MK_SHIFT;
  if (m & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// Returns 0 for buttons other than these three, and the handlers then drop the event.
int button_of(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return 1;
    case Qt::MiddleButton:
      return 2;
    case Qt::RightButton:
      return 3;
    default:
      return 0;
  }
}

// Rounds to the nearest whole pixel before asking the core for the world point, so 10.6 is looked
// up as pixel 11.
void to_world(QPointF pos, float& wx, float& wy) { cg_findwf(int(std::lround(pos.x())), int(std::lround(pos.y())), &wx, &wy); }

// Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x101080 becomes (16, 16, 128).
QColor palette_color(int index) {
  unsigned rgb = cg_palette_rgb(index);
  return QColor(int(rgb >> 16) & 255, int(rgb >> 8) & 255, int(rgb) & 255);
}

// World to screen with the view's transform, in floating point.
struct Mapper {
  double s, ox, oy;
  int cy;
  // Reads the transform once, so a change of window or scale must come before the mapper is built.
  Mapper() {
    float x0, y0, w, h;
    cg_inq_window(&x0, &y0, &w, &h);
    int cx;
    cg_inq_screen(&cx, &cy);
    s = cg_get_scale();
    ox = x0;
    oy = y0;
  }
  // World y runs up and screen y down, hence the subtraction from cy. With origin (10, 20), scale
  // 2 and cy 600, the point (15, 30) lands at (10, 580).
  QPointF operator()(double x, double y) const { return {(x - ox) * s, cy - (y - oy) * s}; }
};

}  // namespace

CVexoView::CVexoView(CVexoDoc* doc, QWidget* parent) : QWidget(parent), doc_(doc) {
  setObjectName(QStringLiteral("CVexoView"));
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer erases the background, so paintEvent fills the whole rectangle itself before it
  // draws.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt sends moves only while a button is held.
  setMouseTracking(true);
}

QString CVexoView::StartPicturePath(const QString& chosen) {
  const QString program = QString::fromStdU16String(get_global_path(VXF_PROGRAM));
  QString name = chosen.trimmed();
  if (name.isEmpty()) {
    name = QStringLiteral("Start_parts.bmp");
    if (get_country() == 90 && file_exists(u"Start_90.bmp", VXF_PROGRAM)) name = QStringLiteral("Start_90.bmp");
    if (get_country() == 86 && file_exists(u"Start_86.bmp", VXF_PROGRAM)) name = QStringLiteral("Start_86.bmp");
  }
  // A name from the settings stays a plain name of the Program folder.
  int slash = int(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))));
  // Cuts at the later of the two kinds of slash: "a\b/c.bmp" becomes "c.bmp". With neither present
  // the index is -1 and the name stays whole.
  if (slash >= 0) name = name.mid(slash + 1);
  // A name that ended in a slash is empty by now and gets the general default, not the country's
  // picture.
  if (name.contains(QStringLiteral("..")) || name.isEmpty()) name = QStringLiteral("Start_parts.bmp");
  return program + QLatin1Char('/') + name;
}

// Function keys keep their order, so F3 is 112 + 2 = 114. A key that yields 0, such as the comma,
// reaches the modules only as the character that keyPressEvent sends.
int CVexoView::VirtualKey(int k) {
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // 65..90
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;  // 48..57
  switch (k) {
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Plus:
      return 187;
    case Qt::Key_Minus:
      return 189;
    default:
      return 0;
  }
}

void CVexoView::PaintDisplayList(QPainter& p) {
  Mapper map;
  p.setRenderHint(QPainter::Antialiasing, true);
  for (const vk::Item& it : vk::items()) {
    QColor col = palette_color(it.color);
    QPen pen(col, it.width);
    // A cosmetic pen keeps its width in pixels whatever transform the painter has.
    pen.setCosmetic(true);
    if (it.line_type == 1) pen.setStyle(Qt::DashLine);
    if (it.line_type == 2) pen.setStyle(Qt::DotLine);
    switch (it.kind) {
      case vk::Kind::Path: {
        if (it.segs.empty()) break;
        QPainterPath path;
        path.moveTo(map(it.segs.front().x0, it.segs.front().y0));
        for (const vk::Seg& s : it.segs) {
          QPointF start = map(s.x0, s.y0);
          // A gap between segments is bridged with a line, not a move, so the outline stays one
          // subpath and can be filled as a whole.
          if (path.currentPosition() != start) path.lineTo(start);
          if (s.arc) {
            QPointF c = map(s.cx, s.cy);
            double r = s.r * map.s;
            QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
            // Qt takes degrees and counts them counter-clockwise on screen, which matches angles
            // in a world whose y runs up, so only the unit changes: a sweep of pi/2 becomes 90.
            path.arcTo(box, s.a0 * 180 / M_PI, s.sweep * 180 / M_PI);
          } else {
            path.lineTo(map(s.x1, s.y1));
          }
        }
        p.setPen(pen);
        p.setBrush(it.fill ? QBrush(col) : Qt::NoBrush);
        p.drawPath(path);
        break;
      }
      case vk::Kind::Point: {
        QPointF c = map(it.x, it.y);
        // The cross is sized in pixels and doesn't grow with the scale: size 6 gives arms of 3
        // pixels.
        double h = it.size / 2;
        p.setPen(pen);
        p.drawLine(QPointF(c.x() - h, c.y()), QPointF(c.x() + h, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - h), QPointF(c.x(), c.y() + h));
        break;
      }
      case vk::Kind::Text: {
        QFont f = p.font();
        // Text does follow the scale. The floor of 1 is needed because Qt rejects a pixel size of
        // 0 or less.
        f.setPixelSize(std::max(1, int(std::lround(it.size * map.s))));
        p.setFont(f);
        p.setPen(col);
        const QString text = QString::fromStdU16String(it.text);
        // A turned text is drawn about its point (the view's y runs down).
        const QPointF at = map(it.x, it.y);
        p.save();
        p.translate(at);
        // Radians to degrees, negated because QPainter turns clockwise for positive angles: pi/2
        // becomes -90 and the text reads upwards.
        if (it.angle != 0) p.rotate(-double(it.angle) * 57.29577951308232);
        if (it.centred) {
          // Centred on its point: measured in the font it is drawn with.
          const QFontMetricsF fm(f);
          // drawText takes the baseline, not the middle. With ascent 12 and descent 4 the baseline
          // goes 4 below the point, and the text spans 8 above to 8 below.
          p.drawText(QPointF(-fm.horizontalAdvance(text) / 2, (fm.ascent() - fm.descent()) / 2), text);
        } else {
          p.drawText(QPointF(0, 0), text);
        }
        p.restore();
        break;
      }
    }
  }
}

// A model takes precedence over an order, and the screen is arranged before the list is painted
// because the mapper reads the window at that moment.
void CVexoView::start_draw(QPainter& p) {
  // The Start screen shows a loaded model or order in place of the picture.
  if (krn_is_model()) {
    StartArrangeScreen(1);
    PaintDisplayList(p);
    return;
  }
  if (ord_is_order()) {
    StartArrangeScreen(0);
    PaintDisplayList(p);
    return;
  }
  QString chosen = QString::fromStdU16String(getPictureFile());
  QString path = StartPicturePath(chosen);
  QImage img(path);
  // A chosen picture that fails to load falls back to the default one; the message below still
  // names the path tried first.
  if (img.isNull()) img = QImage(StartPicturePath(QString()));
  if (img.isNull()) {
    std::u16string text = GetVexoMessage(9652);
    if (text.empty()) text = u"ERROR: There is no start picture ";
    gui_sys_message((text + path.toStdU16String()).c_str());
    return;
  }
  // Runs once after each resize, so later repaints reuse the rectangle and don't set the frame's
  // flag again.
  if (!picture_captured_) {
    picture_rect_ = rect();
    picture_captured_ = true;
    if (CMainFrame* f = GetMainFrame()) f->setPictureFlag(1);
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // The whole picture, undistorted and centred; its edge rows (or columns)
  // continue into the rest of the view.
  QSize fitted = img.size().scaled(picture_rect_.size(), Qt::KeepAspectRatio);
  QRect target(QPoint(0, 0), fitted);
  target.moveCenter(picture_rect_.center());
  const QRect& r = picture_rect_;
  // Keeping the aspect ratio leaves at most one direction short. A 400x200 picture in an 800x600
  // view is fitted to 800x400 at top 100, with bands of 100 rows above and below.
  if (target.height() < r.height()) {
    p.drawImage(QRect(r.left(), r.top(), r.width(), target.top() - r.top()), img, QRect(0, 0, img.width(), 1));
    // QRect's bottom() is the last row inside, here 499, so the lower band starts at 500 and has
    // 599 - 499 = 100 rows.
    p.drawImage(QRect(r.left(), target.bottom() + 1, r.width(), r.bottom() - target.bottom()), img,
                QRect(0, img.height() - 1, img.width(), 1));
  } else if (target.width() < r.width()) {
    p.drawImage(QRect(r.left(), r.top(), target.left() - r.left(), r.height()), img, QRect(0, 0, 1, img.height()));
    p.drawImage(QRect(target.right() + 1, r.top(), r.right() - target.right(), r.height()), img,
                QRect(img.width() - 1, 0, 1, img.height()));
  }
  p.drawImage(target, img);
}

void CVexoView::paintEvent(QPaintEvent*) {
  painting_ = true;
  // Clears the painting flag on every way out, including the early returns.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{painting_};
  int m = get_module();
  if (m == APP_TUBES) m = krn_get_last_application_id();
  // The range test relies on the numeric order of the APP_ constants. A last application that is
  // itself APP_TUBES is also turned away here.
  if (m < APP_START || m > APP_PRINTORD || m == APP_TUBES || m == APP_SHAPES || m == APP_DIRECTIONS) return;
  QPainter p(this);
  if (m == APP_START) {
    p.fillRect(rect(), QColor(192, 192, 192));
    start_draw(p);
    int major = 0, minor = 0;
    vexo_ver(&major, &minor);
    std::u16string line = bk::format("%s %d.%d - %s %4s", bk::to_utf8(GetVexoMessage(9647)).c_str(), major, minor,
                                     bk::to_utf8(GetVexoMessage(9648)).c_str(), bk::to_utf8(vexo_build_num()).c_str());
    krn_set_curr_msg(line.c_str());
    return;
  }
  QColor brush(16, 16, 128);  // the modules' dark blue
  if (m == APP_GEOCUT) {
    brush = QColor(192, 192, 192);
    set_color_ind(14);
  } else if (m == APP_PRINT) {
    brush = Qt::black;
    set_color_ind(10);
  }
  p.fillRect(rect(), brush);
  // The refresh runs before the list is painted, and the generation is read last, so changes the
  // refresh makes to the list count as shown. The Start branch returns earlier and leaves the
  // generation as it was.
  GuiDllOnRefresh();
  PaintDisplayList(p);
  painted_generation_ = vk::generation();
}

void CVexoView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  save_screen(-1);
  // The start picture fills the view at its new size.
  picture_captured_ = false;
  // The core gets the new size before the module lays out its bars and before FULL_Func runs.
  cg_resize(width(), height());
  // The module's bars that follow the view's width.
  if (guiSession* g = sessionMgr::GetCurrSession())
    if (AppModule* m = g->curApp()) m->appSize(width(), height());
  if (get_module() != APP_GEOMETRY) FULL_Func();
}

void CVexoView::mouseMoveEvent(QMouseEvent* e) {
  // While a lesson plays, its recorded moves drive the view (and move the
  // pointer): the live moves that causes are not input.
  if (JournApiGetMode() == 1) return;
  float wx, wy;
  to_world(e->position(), wx, wy);
  int flags = flags_of(e->buttons(), e->modifiers());
  JournApiRecordMouseMove(flags, wx, wy);
  DispatchMouseMove(flags, 0, 0, wx, wy);
}

void CVexoView::button_down(int b, int flags, QPointF pos) {
  float wx, wy;
  to_world(pos, wx, wy);
  // The journal and the dispatcher number the action the opposite way: down is 0 in the journal
  // and 1 in the dispatch, up is 1 and 0. Both use 2 for a double click.
  JournApiRecordMouseButton(b, 0, flags, wx, wy);
  DispatchMouseButton(b, 1, flags, wx, wy);
}

void CVexoView::button_up(int b, int flags, QPointF pos) {
  float wx, wy;
  to_world(pos, wx, wy);
  JournApiRecordMouseButton(b, 1, flags, wx, wy);
  DispatchMouseButton(b, 0, flags, wx, wy);
}

void CVexoView::mousePressEvent(QMouseEvent* e) {
  setFocus();
  int b = button_of(e->button());
  if (!b) return;
  // Qt already counts the pressed button in buttons(), so it is taken out to see what was held
  // before.
  Qt::MouseButtons held = e->buttons() & ~e->button();
  int flags = flags_of(e->buttons(), e->modifiers());
  if ((b == 1 && (held & Qt::RightButton)) || (b == 3 && (held & Qt::LeftButton))) {
    // Left and right together: one middle-button release, and the two
    // releases that follow soon are swallowed (timed, never waited for).
    chord_.start();
    chord_swallow_ = 1 | 2;
    button_up(2, flags, e->position());
    return;
  }
  button_down(b, flags, e->position());
}

void CVexoView::mouseReleaseEvent(QMouseEvent* e) {
  int b = button_of(e->button());
  if (!b) return;
  if (chord_swallow_ && (b == 1 || b == 3)) {
    int bit = b == 1 ? 1 : 2;
    bool within = chord_.isValid() && chord_.elapsed() <= kChordMs;
    // The bit is cleared whether or not the release is in time, so it covers one release only.
    // After a chord, a right release at 120 ms is swallowed, while a left one at 700 ms goes out
    // as usual.
    if (chord_swallow_ & bit) {
      chord_swallow_ &= ~bit;
      if (within) return;
    }
  }
  button_up(b, flags_of(e->buttons(), e->modifiers()), e->position());
}

// Qt sends this in place of the second press, so the modules see actions 1, 0, 2, 0 for a double
// click.
void CVexoView::mouseDoubleClickEvent(QMouseEvent* e) {
  int b = button_of(e->button());
  if (!b) return;
  float wx, wy;
  to_world(e->position(), wx, wy);
  int flags = flags_of(e->buttons(), e->modifiers());
  JournApiRecordMouseButton(b, 2, flags, wx, wy);
  DispatchMouseButton(b, 2, flags, wx, wy);
}

void CVexoView::wheelEvent(QWheelEvent* e) {
  QPoint p = e->position().toPoint();
  // The wheel passes pixels, not world coordinates, and isn't written to the journal.
  DispatchWheel(3, flags_of(e->buttons(), e->modifiers()), e->angleDelta().y(), p.x(), p.y());
  e->accept();
}

void CVexoView::keyPressEvent(QKeyEvent* e) {
  int vk = VirtualKey(e->key());
  if (vk) {
    // F1, F3 and F6 are kept out of the journal's key record, but they are still dispatched below
    // like other keys.
    switch (vk) {
      case 114:  // F3: the journal's escape, or the lesson start in the Start module
        if (!JournApiJournalControl(0) && get_module() == APP_START) StartJournalDialog();
        break;
      case 117:  // F6
        JournApiJournalControl(1);
        break;
      case 112:  // F1
        help_module();
        break;
      default:
        JournApiRecordOnKey(unsigned(vk), e->count(), 0);
        break;
    }
    DispatchKey(unsigned(vk), 1, 0);
  }
  // The character of the key, as typed.
  QString t = e->text();
  // One key press can dispatch twice: the A key sends 65 with flag 1 as a key, then 97 with flag 0
  // as the character "a". Only the first UTF-16 unit of the text is used.
  if (!t.isEmpty() && t[0].unicode() >= 1) {
    unsigned ch = t[0].unicode();
    JournApiRecordOnChar(ch, e->count(), 0);
    DispatchKey(ch, 0, 0);
  }
  e->accept();
}
