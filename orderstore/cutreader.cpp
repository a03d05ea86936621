// The typed reader of the cutting list and the macro text lines.
#include <algorithm>

#include "basekit.h"
#include "cutlist.h"
#include "cutlist_internal.h"

namespace cutl {

Kind kind_of(const RealPoint& r) {
  if (r.x == CUT23) return Kind::Control;
  if (r.x == CUTTXT) return Kind::Text;
  if (vx_is_arc_marker(r.x)) return Kind::ArcOpen;
  if (r.x == BEVSTART) return Kind::BevelStart;
  if (r.x == BEVEND) return Kind::BevelEnd;
  if (r.x == BEVPOS) return Kind::BevelPos;
  return Kind::Point;
}

int closing_code(int open) {
  switch (open) {
    case CC_TEXT: return CC_TEXT_END;
    case CC_LEAD_OUT: return CC_LEAD_OUT_END;
    case CC_ITEM: return CC_ITEM_END;
    case CC_FEED: return CC_FEED_END;
    case CC_PATH: return CC_PATH_END;
    case CC_HEAD: return CC_HEAD_END;
    case CC_MACRO: return CC_MACRO_END;
    case CC_GEOCUT:
    case CC_GEOCUT2: return CC_GEOCUT_END;
    default: return 0;
  }
}

int opening_code(int close) {
  switch (close) {
    case CC_TEXT_END: return CC_TEXT;
    case CC_LEAD_OUT_END: return CC_LEAD_OUT;
    case CC_ITEM_END: return CC_ITEM;
    case CC_FEED_END: return CC_FEED;
    case CC_PATH_END: return CC_PATH;
    case CC_HEAD_END: return CC_HEAD;
    case CC_MACRO_END: return CC_MACRO;
    case CC_GEOCUT_END: return CC_GEOCUT;
    default: return 0;
  }
}

Reader::Reader() { take(cut_get_ct_list(), cut_inq_npct()); }

Reader::Reader(const RealPoint* records, int n) { take(records, n); }

void Reader::take(const RealPoint* records, int n) {
  if (!records || n <= 0) return;
  own_.assign(records, records + n);
  data_ = own_.data();
  n_ = n;
}

Reader Reader::borrowed(const RealPoint* records, int n) {
  Reader r(nullptr, 0);
  if (records && n > 0) {
    r.data_ = records;
    r.n_ = n;
  }
  return r;
}

int Reader::next_control(int from, int c) const {
  for (int k = std::max(from, 0); k < size(); ++k)
    if (cutl::is_control(at(k)) && (c == 0 || code(k) == c)) return k;
  return -1;
}

int Reader::prev_control(int before, int c) const {
  for (int k = std::min(before, size()) - 1; k >= 0; --k)
    if (cutl::is_control(at(k)) && (c == 0 || code(k) == c)) return k;
  return -1;
}

std::u16string Reader::text(int i) const {
  if (i < 0 || i >= size()) return {};
  wchar16 buf[9];
  int n = cut_text_of_record(at(i).x, at(i).y, buf);
  return n < 0 ? std::u16string() : std::u16string(buf, size_t(n));
}

int Reader::heads_before(int i) const {
  int h = 1;
  cutstore::head_before(data_, size(), i + 1, &h, nullptr, nullptr);
  return h;
}

Element Reader::parse(int i, int heads) const {
  Element e;
  const int n = size();
  e.begin = i;
  e.code = code(i);
  // A parameter record that is missing (the list ends, or a control record
  // stands where it belongs) ends the element there, incomplete.
  int stop = -1;
  auto has = [&](int k) { return k >= 0 && k < n; };
  auto param = [&](int k) {
    if (!has(k)) return false;
    if (k > i && cutl::is_control(at(k))) {
      if (stop < 0 || k < stop) stop = k;
      return false;
    }
    return true;
  };
  // The path that runs from k to the next control record.
  auto path_from = [&](int k) {
    e.path_begin = std::min(k, n);
    int c = next_control(k);
    e.path_end = c < 0 ? n : c;
    return e.path_end;
  };
  // Closes the element with the record at k when it has the code.
  auto close_at = [&](int k, int c) {
    if (has(k) && is_control(k, c)) {
      e.close = k;
      e.end = k + 1;
    } else {
      e.complete = false;
      e.end = std::min(std::max(k, i + 1), n);
    }
  };
  auto read_heads = [&](int from, int count) {
    for (int j = 0; j < count; ++j) {
      if (!param(from + j)) {
        e.complete = false;
        break;
      }
      e.heads.push_back(HeadEntry{as_int(at(from + j).x), as_int(at(from + j).y)});
    }
  };
  switch (e.code) {
    case CC_VIA:
      if (param(i + 1)) {
        e.point = at(i + 1);
        e.end = i + 2;
      } else {
        e.complete = false;
        e.end = n;
      }
      break;
    case CC_TEXT: {
      if (param(i + 1)) e.point = at(i + 1);
      int close = next_control(i + 2);
      int last = close < 0 ? n : close;
      for (int k = i + 2; k < last; ++k) {
        e.text += char16_t(as_int(at(k).x));
        e.text += char16_t(as_int(at(k).y));
      }
      close_at(close < 0 ? n : close, CC_TEXT_END);
      break;
    }
    case CC_CONTOUR:
    case CC_COMMON: {
      read_heads(i + 1, heads);
      int k = i + 1 + heads;
      if (param(k)) {
        e.method = as_int(at(k).x);
        e.direction = as_int(at(k).y);
      } else {
        e.complete = false;
      }
      e.end = path_from(k + 1);
      break;
    }
    case CC_LEAD_IN:
    case CC_LEAD_OUT: {
      int np = 0;
      if (param(i + 1)) {
        e.lead_kind = as_int(at(i + 1).x);
        // A count from a damaged list can claim no more records than it holds.
        np = std::clamp(as_int(at(i + 1).y), 0, 2 * (n - i));
      }
      int nrec = (np + 1) / 2;
      // A count beyond the list's end is damaged: only the records there are
      // taken.
      int avail = std::max(n - (i + 2), 0);
      if (nrec > avail) {
        nrec = avail;
        np = 2 * avail;
        e.complete = false;
      }
      for (int j = 0; j < nrec && param(i + 2 + j); ++j) {
        e.params.push_back(at(i + 2 + j).x);
        e.params.push_back(at(i + 2 + j).y);
      }
      e.params.resize(size_t(np), 0.0f);
      int k = i + 2 + nrec;
      if (param(k)) e.tangent = at(k);
      else e.complete = false;
      int end = path_from(k + 1);
      if (e.code == CC_LEAD_OUT)
        close_at(end, CC_LEAD_OUT_END);
      else
        e.end = end;
      break;
    }
    case CC_ITEM: {
      read_heads(i + 1, heads);
      int k = i + 1 + heads;
      if (param(k)) e.item = as_int(at(k).x);
      for (int j = 0; j < 3; ++j)
        if (param(k + 1 + j)) e.item_records[size_t(j)] = at(k + 1 + j);
      if (!param(k + 3)) e.complete = false;
      int end = path_from(k + 4);
      // The closing record is written only for a path of two points or more.
      if (has(end) && is_control(end, CC_ITEM_END)) {
        e.close = end;
        e.end = end + 1;
      } else {
        e.end = end;
      }
      break;
    }
    case CC_FEED: {
      for (int j = 1; j <= 5; ++j) {
        RealPoint r = param(i + j) ? at(i + j) : RealPoint{0, 0};
        e.params.push_back(r.x);
        e.params.push_back(r.y);
      }
      close_at(i + 6, CC_FEED_END);
      break;
    }
    case CC_PATH:
    case CC_GEOCUT:
    case CC_GEOCUT2: {
      int k = i + 1;
      if (e.code != CC_PATH) {
        if (param(k)) {
          e.item = as_int(at(k).x);
          e.value = at(k).y;
        }
        ++k;
      }
      int end = path_from(k);
      close_at(end, e.code == CC_PATH ? CC_PATH_END : CC_GEOCUT_END);
      break;
    }
    case CC_HEAD: {
      if (param(i + 1)) {
        e.heads_count = as_int(at(i + 1).x);
        e.distance = at(i + 1).y;
      }
      if (param(i + 2)) e.below = as_int(at(i + 2).x);
      close_at(i + 3, CC_HEAD_END);
      break;
    }
    case CC_MACRO: {
      int k = 0;
      if (param(i + 1)) {
        e.item = as_int(at(i + 1).x);
        k = std::clamp(as_int(at(i + 1).y), 0, n);
      }
      read_heads(i + 2, k);
      if (param(i + 2 + k)) e.point = at(i + 2 + k);
      for (int j = 0; j < 10; ++j) {
        int r = i + 3 + k + j;
        if (!param(r) || kind(r) != Kind::Text) break;
        e.texts.push_back(text(r));
      }
      close_at(i + 13 + k, CC_MACRO_END);
      if (e.texts.size() != 10) e.complete = false;
      break;
    }
    default:
      e.end = i + 1;
      break;
  }
  if (stop >= 0 && stop < e.end) {
    e.complete = false;
    e.end = stop;
    e.close = -1;
    e.path_begin = e.path_end = -1;
  }
  if (e.end <= e.begin) e.end = std::min(e.begin + 1, n);
  return e;
}

Element Reader::next_element(int* k, int* heads) const {
  if (!cutl::is_control(at(*k))) {
    Element e;
    e.begin = *k;
    e.path_begin = *k;
    int c = next_control(*k);
    e.end = e.path_end = c < 0 ? size() : c;
    *k = e.end;
    return e;
  }
  Element e = parse(*k, *heads);
  if (e.code == CC_HEAD) *heads = heads_in(e.heads_count);
  *k = e.end;
  return e;
}

std::vector<Element> Reader::elements() const {
  std::vector<Element> out;
  int heads = 1;
  int k = 0;
  while (k < size()) out.push_back(next_element(&k, &heads));
  return out;
}

const Element* ElementWalk::at(int k) {
  while (next_ < r_.size() && (!have_ || cur_.end <= k)) {
    cur_ = r_.next_element(&next_, &heads_);
    have_ = true;
  }
  return have_ && cur_.begin == k && cur_.code != 0 ? &cur_ : nullptr;
}

std::optional<Element> Reader::element_at(int i) const {
  if (i < 0 || i >= size() || !cutl::is_control(at(i))) return std::nullopt;
  return parse(i, heads_before(i));
}

std::u16string macro_text_line(std::u16string_view text) {
  std::u16string t(text.substr(0, std::min<size_t>(text.size(), 8)));
  if (t == u"00000000") return u"-f";
  return bk::upper(t) + u"f";
}

std::u16string macro_text_from_line(std::u16string_view line) {
  std::u16string t(line);
  while (!t.empty() && (t.back() == u'\r' || t.back() == u'\n')) t.pop_back();
  if (!t.empty() && t.back() == u'f') t.pop_back();
  if (t == u"-") return u"00000000";
  if (t.size() > 8) t.resize(8);
  return t;
}

}  // namespace cutl
