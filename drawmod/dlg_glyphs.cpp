// Letters of the text command from the installed outline fonts: the logical
// font's face and weight are matched by the system's font matching, the
// glyph's path is made into points within the engine's tolerance. Without a
// running application there is no font matching and no glyph.
#include <QFont>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cmath>

#include "basekit.h"
#include "corekit.h"

namespace {

// The faces the text command starts from are taken from the DejaVu family,
// which every machine of the system has, so that letters come out the same
// everywhere; other faces go to the system's font matching.
QString family_of(const KrnLogFont& f) {
  const QString face = QString::fromStdU16String(std::u16string(f.face));
  if (face.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0) return QStringLiteral("DejaVu Sans");
  if (face.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) return QStringLiteral("DejaVu Sans Mono");
  return face;
}

QFont font_of(const KrnLogFont& f, int pixels) {
  QFont q(family_of(f));
  q.setPixelSize(pixels);
  q.setWeight(f.weight >= 700 ? QFont::Bold : QFont::Normal);
  q.setItalic(f.italic != 0);
  q.setStyleHint(QFont::SansSerif, QFont::ForceOutline);
  return q;
}

int qt_glyph(const KrnLogFont* font, wchar16 ch, float tolerance, KrnGlyph* out) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  // Qt makes curves into points within about a quarter pixel: the size is
  // chosen so that this is within the tolerance (cap height units).
  const double tol = std::max(double(tolerance), 1e-4);
  const int pixels = int(std::clamp(0.25 / tol * 1.4, 50.0, 2000.0));
  const QRawFont raw = QRawFont::fromFont(font_of(*font, pixels));
  if (!raw.isValid()) return 0;
  const double cap = raw.capHeight() > 0 ? raw.capHeight() : raw.ascent() * 0.7;
  if (!(cap > 0)) return 0;
  const QString s = QString(QChar(ch));
  const QList<quint32> glyphs = raw.glyphIndexesForString(s);
  if (glyphs.isEmpty()) return 0;
  const QList<QPointF> adv = raw.advancesForGlyphIndexes(glyphs);
  out->advance = adv.isEmpty() ? 0.f : float(adv[0].x() / cap);
  const QPainterPath path = raw.pathForGlyph(glyphs[0]);
  const QList<QPolygonF> polys = path.toSubpathPolygons();
  int total = 0, count = 0;
  for (const QPolygonF& p : polys)
    if (p.size() >= 3) total += int(p.size()), ++count;
  out->contours = 0;
  if (count == 0) return 1;  // a blank
  out->counts = static_cast<int*>(utl_malloc(sizeof(int) * size_t(count)));
  out->xy = static_cast<float*>(utl_malloc(sizeof(float) * 2 * size_t(total)));
  if (!out->counts || !out->xy) {
    krn_free_glyph(out);
    return 0;
  }
  int at = 0;
  for (const QPolygonF& p : polys) {
    if (p.size() < 3) continue;
    out->counts[out->contours++] = int(p.size());
    for (const QPointF& q : p) {
      out->xy[2 * at] = float(q.x() / cap);
      out->xy[2 * at + 1] = float(-q.y() / cap);  // Qt's y runs down
      ++at;
    }
  }
  return 1;
}

int qt_choose_font(KrnLogFont* font) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font_of(*font, 20));
  if (!ok) return 0;
  const std::u16string face = chosen.family().toStdU16String();
  size_t k = 0;
  for (; k < face.size() && k < 31; ++k) font->face[k] = face[k];
  font->face[k] = 0;
  font->weight = chosen.bold() ? 700 : 400;
  font->italic = chosen.italic() ? 1 : 0;
  return 1;
}

const bool g_installed = [] {
  static const KrnGlyphProvider provider{qt_glyph};
  krn_set_glyph_provider(&provider);
  krn_set_font_chooser(qt_choose_font);
  return true;
}();

}  // namespace
