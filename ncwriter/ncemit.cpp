// The abstract program rendered through a post's stations.
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "ncwriter.h"

namespace nc {
namespace {

// Turns an abstract program into NC text by filling in the post's station templates. Construction
// compiles the station lines into segments, either literal text or a placeholder, and reads the
// post's units, decimals, code words and block numbering. The run then walks the moves in order,
// picks a station for each and renders its segments into one output string. Rendering depends on
// state carried between moves: the torch position before the move, the same position in rounded
// increments, the last feed and the block number. That position may advance only after a motion's
// station has been rendered.
enum class Ph : uint8_t {
  Lit, X, Y, I, J, CX, CY, SDX, SDY, SDI, SDJ, F, N, Text, Macro, MName, Params, Heads, Dist, Below, Kerf,
  Delay, Name, UnitCode, YWord, Info, CornerCode, FeedRed, Tilt, Head, Angle, Sensor, Bev, Comp
};

struct Seg {
  Ph ph = Ph::Lit;
  std::string lit;
};
using TLine = std::vector<Seg>;
using Tmpl = std::vector<TLine>;

const struct {
  const char* name;
  Ph ph;
} kPlaceholders[] = {
    {"X", Ph::X},         {"Y", Ph::Y},         {"I", Ph::I},           {"J", Ph::J},
    {"CX", Ph::CX},       {"CY", Ph::CY},       {"SDX", Ph::SDX},       {"SDY", Ph::SDY},
    {"SDI", Ph::SDI},     {"SDJ", Ph::SDJ},     {"F", Ph::F},           {"N", Ph::N},
    {"TEXT", Ph::Text},   {"MACRO", Ph::Macro}, {"MNAME", Ph::MName},   {"PARAMS", Ph::Params},
    {"HEADS", Ph::Heads}, {"DIST", Ph::Dist},   {"BELOW", Ph::Below},   {"KERF", Ph::Kerf},
    {"DELAY", Ph::Delay}, {"NAME", Ph::Name},   {"UNITCODE", Ph::UnitCode}, {"YW", Ph::YWord},
    {"CORNERCODE", Ph::CornerCode}, {"FEEDRED", Ph::FeedRed}, {"TILT", Ph::Tilt},
    {"HEAD", Ph::Head},   {"ANGLE", Ph::Angle}, {"SENSOR", Ph::Sensor}, {"BEV", Ph::Bev},
    {"COMP", Ph::Comp}};

// A word of the post's bevel table: one or two letters, else the default.
std::string bevel_word(const ncpost::Definition& post, int item, const char* def) {
  // One or two ASCII letters are accepted, so "B" or "AB" stands while "B1", "ABC" or an empty
  // text gives the default.
  const std::string w = bk::to_utf8(ncpost::item_text(post, kBevelTable, item));
  bool letters = !w.empty() && w.size() <= 2;
  for (char c : w) letters = letters && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
  return letters ? w : def;
}

// Text arrives here one character at a time, so neighbouring literals are merged into one segment
// instead of one segment per character.
void add_lit(TLine& l, std::string_view s) {
  if (s.empty()) return;
  if (!l.empty() && l.back().ph == Ph::Lit) l.back().lit += s;
  else l.push_back(Seg{Ph::Lit, std::string(s)});
}

// A text line: "#" starts a new output line, "[NAME]" is a placeholder.
void compile_text(const std::string& t, Tmpl& out) {
  TLine cur;
  size_t i = 0;
  while (i < t.size()) {
    char c = t[i];
    if (c == '#') {
      out.push_back(std::move(cur));
      // A moved-from vector has no promised content, so it is cleared before the next output line
      // is collected.
      cur.clear();
      ++i;
      continue;
    }
    if (c == '[') {
      // A "[" without a closing "]", or with a name nobody knows, falls through to the literal
      // branch: the bracket itself is written and scanning goes on with the character after it.
      size_t e = t.find(']', i);
      if (e != std::string::npos) {
        std::string_view key(t.data() + i + 1, e - i - 1);
        // The "DIS," prefix is cut off before the table lookup, so "[DIS,X]" gives the same
        // placeholder as "[X]". Names must match exactly, upper case included.
        const bool dis = key.rfind("DIS,", 0) == 0;
        if (dis) key.remove_prefix(4);
        bool found = false;
        for (const auto& p : kPlaceholders)
          if (key == p.name) {
            cur.push_back(Seg{p.ph, {}});
            found = true;
            break;
          }
        // Any other "[DIS,key]" is an attribute of the application-information
        // store ("GEN1" the order name ...), rendered as its value.
        if (!found && dis && !key.empty() && key.size() <= 16) {
          cur.push_back(Seg{Ph::Info, std::string(key)});
          found = true;
        }
        if (found) {
          i = e + 1;
          continue;
        }
      }
    }
    add_lit(cur, std::string_view(&t[i], 1));
    ++i;
  }
  // The last line is pushed even when empty; an empty template line is harmless because station()
  // writes nothing for it.
  out.push_back(std::move(cur));
}

// Appends the fixed line of a routine call to the station's template, using the same segments a
// text line would compile to. Numbers outside 0 to 8 add no line.
void compile_routine(int r, Tmpl& out) {
  switch (r) {
    case 0: out.push_back({Seg{Ph::N, {}}}); break;
    case 1: out.push_back({Seg{Ph::Lit, "X"}, Seg{Ph::X, {}}, Seg{Ph::Lit, " Y"}, Seg{Ph::Y, {}}}); break;
    case 2: out.push_back({Seg{Ph::Lit, "I"}, Seg{Ph::I, {}}, Seg{Ph::Lit, " J"}, Seg{Ph::J, {}}}); break;
    case 3: out.push_back({Seg{Ph::Lit, "F"}, Seg{Ph::F, {}}}); break;
    case 4: out.push_back({Seg{Ph::Text, {}}}); break;
    case 5: out.push_back({Seg{Ph::Params, {}}}); break;
    case 6: out.push_back({Seg{Ph::Heads, {}}}); break;
    case 7: out.push_back({Seg{Ph::Kerf, {}}}); break;
    case 8: out.push_back({Seg{Ph::Delay, {}}}); break;
    default: break;
  }
}

class Emitter {
 public:
  // Keeps references to the program and the post, so both must outlive the emitter. Everything
  // taken from the post is read once here, so that rendering a move needs no table lookups.
  Emitter(const Program& p, const ncpost::Definition& post, std::u16string_view name) : p_(p), post_(post) {
    for (int s = 0; s < ncpost::kStations; ++s)
      for (const ncpost::Line& l : post.stations[size_t(s)]) {
        // A line with a routine number of 0 or more is a routine call and its text is ignored.
        // Lines are appended in order, so a station mixing both kinds keeps its sequence.
        if (l.routine >= 0) compile_routine(l.routine, st_[size_t(s)]);
        else compile_text(bk::to_utf8(l.text), st_[size_t(s)]);
      }
    inch_ = ncpost::item_value(post, 3, 1) == 1;
    // Lengths are held in millimetres and multiplied by this on output: with inches, 25.4 becomes
    // 1.
    scale_ = inch_ ? 1 / 25.4 : 1.0;
    using namespace ncpost;
    whole_ = item_value(post, kGeneral, kNumberWords) == 1;
    double d = item_value(post, kGeneral, kDecimals, 3);
    // The limits keep the index into the table of pow10() valid: 8 becomes 6, 2.9 is cut to 2, and
    // a value that is not finite gives 3.
    dec_ = std::isfinite(d) ? int(std::clamp(d, 0.0, 6.0)) : 3;
    double inc = ncpost::item_value(post, 3, 3, 100);
    // An increment factor that is not finite or lies outside 1 to 1e6 is replaced by 100, so the
    // rounding never multiplies by zero or a negative number.
    inc_ = std::isfinite(inc) && inc >= 1 && inc <= 1e6 ? inc : 100;
    double step = ncpost::item_value(post, 3, 4, 10);
    step_ = std::isfinite(step) && step >= 1 && step <= 1e6 ? long(step) : 10;
    // An empty prefix, including one that safe_text empties, switches block numbering off
    // altogether; see the N case in render().
    nprefix_ = bk::to_utf8(safe_text(ncpost::item_text(post, 3, 5)));
    unitcode_ = bk::to_utf8(ncpost::item_text(post, 3, inch_ ? 7 : 6));
    cornercode_ = bk::to_utf8(item_text(post, kCorner, item_value(post, kCorner, kCornerMode) >= 1 ? kBlendCode : kExactStopCode));
    if (item_value(post, kFeed, kCornerFeed) == 1 && item_value(post, kFeed, kCornerFeedBy) < 2)
      feedred_ = bk::to_utf8(item_text(post, kFeed, kCornerFeedCode));
    // The three items are read in the order left, right, off, the same order as stations 11, 12
    // and 13, which lets render() index them by station.
    for (int k = 0; k < 3; ++k) comp_[size_t(k)] = bk::to_utf8(item_text(post, kComp, kCompLeft + k));
    name_ = bk::to_utf8(safe_text(name));
    eol_ = get_KKEOBI() ? "\n" : "\r\n";
    tiltword_ = bevel_word(post, kTiltWord, "B");
    headword_ = bevel_word(post, kHeadWord, "C");
    if (p.rotary) {
      // Only letters make a word: anything else in the post falls back to A.
      std::string w = bk::to_utf8(ncpost::item_text(post, 17, 4));
      // Same letters rule as bevel_word. Without a rotary program the word stays "Y" from the
      // field's initial value.
      bool letters = !w.empty() && w.size() <= 2;
      for (char c : w) letters = letters && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
      yword_ = letters ? w : "A";
    }
  }

  // Can be used once per emitter: it moves the output string out at the end, and the feed,
  // position and block number are not reset.
  std::string run() {
    out_.reserve(p_.moves.size() * 24 + 256);
    x_ = p_.start_x;
    y_ = p_.start_y;
    // The rounded position starts where the head stands, so the first signed increment is measured
    // from there and not from zero.
    rx_ = round_inc(x_ - p_.ox);
    ry_ = round_inc(y_ - p_.oy);
    for (const Move& m : p_.moves) {
      cur_ = &m;
      switch (m.op) {
        case Op::Start: station(ST_START); break;
        case Op::End: station(ST_END); break;
        // The station is rendered before moved() because arc centres and signed increments are
        // relative to the start of the move. An arc from x 10 with its centre at x 30 gives I 20;
        // advancing first would measure from the end point.
        case Op::Rapid: station(ST_RAPID); moved(m); break;
        case Op::Line: station(ST_LINE); moved(m); break;
        case Op::Arc: station(m.ccw ? ST_ARC_CCW : ST_ARC_CW); moved(m); break;
        case Op::Pierce: station(ST_PIERCE); break;
        case Op::TorchOff: station(ST_TORCH_OFF); break;
        case Op::MarkOn: station(ST_MARK_ON); break;
        case Op::MarkOff: station(ST_MARK_OFF); break;
        case Op::CompLeft: station(ST_COMP_LEFT); break;
        case Op::CompRight: station(ST_COMP_RIGHT); break;
        case Op::CompOff: station(ST_COMP_OFF); break;
        case Op::Heads: station(ST_HEADS); break;
        case Op::Feed:
          // A feed equal to the one in force writes nothing. The initial -1 makes a first feed of
          // 0 or more count as a change.
          if (m.v != feed_) {
            feed_ = m.v;
            station(ST_FEED);
          }
          break;
        case Op::Stop: station(ST_STOP); break;
        case Op::Macro: station(ST_MACRO); break;
        case Op::Origin: station(ST_ORIGIN); break;
        case Op::SensorOn: station(ST_SENSOR_ON); break;
        case Op::SensorOff: station(ST_SENSOR_OFF); break;
        case Op::Drill: station(ST_DRILL); break;
        case Op::Contour: station(ST_CONTOUR); break;
        case Op::BevelOn: station(ST_BEVEL_ON); break;
        case Op::BevelOff: station(ST_BEVEL_OFF); break;
        case Op::BevelTurn: station(ST_BEVEL_TURN); break;
      }
    }
    // The string is a member, so without the move it would be copied, which is costly for a large
    // program.
    return std::move(out_);
  }

 private:
  // Rounds an absolute position, not a distance. With 100 units per mm, positions 0.004, 0.008 and
  // 0.012 round to 0, 1 and 1, so the increments are 0, 1 and 0 and their sum stays right;
  // rounding each 0.004 step by itself would give 0 every time.
  long long round_inc(double v) const { return std::llround(v * scale_ * inc_); }
  void moved(const Move& m) {
    x_ = m.x;
    y_ = m.y;
    rx_ = round_inc(x_ - p_.ox);
    ry_ = round_inc(y_ - p_.oy);
  }
  // A coordinate: whole increments when the post asks for numbers without a
  // decimal point, else a decimal number.
  void coord(std::string& s, double v) {
    if (!whole_) return num(s, v);
    const double r = v * inc_;
    // The value is already in the post's unit, so 12.5 with 100 increments gives 1250. A value
    // that is not finite, or too big for a double to hold whole numbers exactly, is written as 0.
    integer(s, std::isfinite(r) && std::abs(r) < 9e15 ? std::llround(r) : 0);
  }
  void num(std::string& s, double v) {
    // Decimals are fixed and trailing zeros stay: 2 with three decimals is written "2.000".
    double r = std::round(v * pow10()) / pow10();
    // A value such as -0.0004 rounds to negative zero at three decimals, which would print with a
    // minus sign.
    if (r == 0) r = 0; // no "-0"
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, dec_);
    // Conversion fails when the digits do not fit the buffer; a "0" then keeps the word from being
    // left without a number.
    if (res.ec != std::errc()) s += '0';
    else s.append(buf, res.ptr);
  }
  double pow10() const {
    static const double p[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    return p[dec_];
  }
  void signed_inc(std::string& s, long long v) {
    // Zero is the sign alone, with no digit, so a move of 120 in x and nothing in y reads "+120+".
    if (v == 0) {
      s += '+';
      return;
    }
    s += v < 0 ? '-' : '+';
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v < 0 ? -v : v);
    s.append(buf, res.ptr);
  }
  void integer(std::string& s, long long v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, res.ptr);
  }
  // An index past the end falls back to entry 0, which a Program starts with as an empty list.
  const std::vector<std::u16string>& texts() const { return p_.texts[cur_->text < p_.texts.size() ? cur_->text : 0]; }

  void station(int s) {
    const Tmpl& t = st_[size_t(s)];
    // Reset per station, so in mode 6 each pierce gets its own number on its first [N], and
    // further [N] in that pierce render nothing.
    numbered_ = false;
    for (const TLine& l : t) {
      line_.clear();
      for (const Seg& g : l) render(g, s);
      // Skipping the line end too keeps blank blocks out, for example when a line holds just [N]
      // and numbering is off.
      if (line_.empty()) continue;
      out_ += line_;
      out_ += eol_;
    }
  }

  void render(const Seg& g, int s) {
    const Move& m = *cur_;
    std::string& o = line_;
    switch (g.ph) {
      case Ph::Lit: o += g.lit; break;
      case Ph::X: coord(o, (m.x - p_.ox) * scale_); break;
      case Ph::Y: coord(o, (m.y - p_.oy) * scale_); break;
      case Ph::I: coord(o, (m.cx - x_) * scale_); break;
      case Ph::J: coord(o, (m.cy - y_) * scale_); break;
      case Ph::CX: coord(o, (m.cx - p_.ox) * scale_); break;
      case Ph::CY: coord(o, (m.cy - p_.oy) * scale_); break;
      // The difference of two rounded absolute positions, both with the origin shift taken off;
      // the centre increments below are also measured from the start of the move.
      case Ph::SDX: signed_inc(o, round_inc(m.x - p_.ox) - rx_); break;
      case Ph::SDY: signed_inc(o, round_inc(m.y - p_.oy) - ry_); break;
      case Ph::SDI: signed_inc(o, round_inc(m.cx - p_.ox) - rx_); break;
      case Ph::SDJ: signed_inc(o, round_inc(m.cy - p_.oy) - ry_); break;
      // Takes the feed in force, not the move's own value, so [F] can also stand in stations other
      // than the feed's.
      case Ph::F: num(o, feed_ * scale_); break;
      case Ph::N:
        // Mode 6 numbers the first block of each pierce only.
        if (p_.entry && !nprefix_.empty() && (p_.seq != 6 || (s == ST_PIERCE && !numbered_))) {
          numbered_ = true;
          // The step is added before writing, so a step of 10 starts at 10 and goes on with 20.
          // Outside mode 6 every [N] counts, even two in one station.
          block_ += step_;
          o += nprefix_;
          integer(o, block_);
          o += ' ';
        }
        break;
      case Ph::Text:
        if (!texts().empty()) o += bk::to_utf8(safe_text(texts()[0]));
        break;
      case Ph::Macro: integer(o, m.n); break;
      // Macro numbers count from 1 while the name lookup is given an index one lower.
      case Ph::MName: o += bk::to_utf8(safe_text(get_macro_name(m.n - 1))); break;
      case Ph::Params: {
        bool first = true;
        for (const auto& t : texts()) {
          std::string v = bk::to_utf8(safe_text(t));
          if (!first) o += ' ';
          // An empty parameter, or one that safe_text empties, is written as "*" so that the ones
          // after it keep their place: "5", "" and "7" give "5 * 7".
          o += v.empty() ? "*" : v;
          first = false;
        }
        break;
      }
      case Ph::Heads: integer(o, m.n); break;
      case Ph::Dist: num(o, std::isfinite(m.v) ? m.v * scale_ : 0); break;
      case Ph::Below: integer(o, m.below); break;
      case Ph::Kerf: num(o, m.v * scale_); break;
      // A delay is in seconds, so it is not converted to inches as lengths are.
      case Ph::Delay: num(o, m.v); break;
      case Ph::Name: o += name_; break;
      case Ph::UnitCode: o += unitcode_; break;
      case Ph::CornerCode: o += cornercode_; break;
      case Ph::Comp:
        // The station picks the code: 11 gives index 0, 12 index 1, 13 index 2. In other stations
        // the placeholder renders nothing, which also keeps the index in range.
        if (s >= ST_COMP_LEFT && s <= ST_COMP_OFF) o += comp_[size_t(s - ST_COMP_LEFT)];
        break;
      case Ph::FeedRed: o += feedred_; break;
      case Ph::YWord: o += yword_; break;
      case Ph::Tilt:
        o += tiltword_;
        // Bevel off is written as tilt 0 whatever the move holds. Angles are degrees and are not
        // scaled.
        num(o, m.op == Op::BevelOff ? 0 : m.tilt);
        break;
      case Ph::Head:
        o += headword_;
        num(o, m.head);
        break;
      case Ph::Angle: num(o, m.tilt); break;
      case Ph::Sensor: integer(o, m.n); break;
      case Ph::Bev:
        // An upright move adds nothing, so the same line and arc stations serve square and bevel
        // cuts. With a tilt of 30, a heading of 90 and three decimals it adds " B30.000 C90.000",
        // the leading blank parting it from the word before.
        if (m.tilt != 0) {
          o += ' ';
          o += tiltword_;
          num(o, m.tilt);
          o += ' ';
          o += headword_;
          num(o, m.head);
        }
        break;
      case Ph::Info: {
        // Looked up while rendering, not when the template is compiled; a key without a value
        // renders nothing.
        const wchar16* v = utl_get_ai_char(g.lit.c_str(), 0);
        if (v) o += bk::to_utf8(safe_text(v));
        break;
      }
    }
  }

  const Program& p_;
  const ncpost::Definition& post_;
  std::array<Tmpl, ncpost::kStations> st_;
  bool inch_ = false;
  double scale_ = 1, inc_ = 100;
  int dec_ = 3;
  bool whole_ = false;
  std::string cornercode_, feedred_;
  std::array<std::string, 3> comp_;  // the compensation codes: left, right, off
  // The last block number written; it runs on through the whole program.
  long step_ = 10, block_ = 0;
  bool numbered_ = false;
  std::string nprefix_, unitcode_, name_, eol_;
  std::string yword_ = "Y", tiltword_ = "B", headword_ = "C";
  std::string out_, line_;
  const Move* cur_ = nullptr;
  // Where the previous motion ended, in plate millimetres without the origin shift.
  double x_ = 0, y_ = 0, feed_ = -1;
  // The same position with the shift taken off, in rounded increments; it must change together
  // with x_ and y_.
  long long rx_ = 0, ry_ = 0;
};

}  // namespace

// Characters outside the set are dropped, not replaced: "A(1)#B" becomes "A1B".
std::u16string safe_text(std::u16string_view s) {
  std::u16string o;
  o.reserve(s.size());
  for (char16_t c : s) {
    bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u' ' ||
              std::u16string_view(u".,-_+/=:").find(c) != std::u16string_view::npos;
    if (ok) o += c;
  }
  return o;
}

// One line in the bevel on station is enough to accept the post. Otherwise the first bevel on
// among the moves decides, and a program without one passes with 0.
int bevel_refusal(const Program& p, const ncpost::Definition& post) {
  if (!post.stations[ST_BEVEL_ON].empty()) return 0;
  for (const Move& m : p.moves)
    if (m.op == Op::BevelOn) return 12956;
  return 0;
}

std::string emit(const Program& p, const ncpost::Definition& post, std::u16string_view name) {
  return Emitter(p, post, name).run();
}

}  // namespace nc
