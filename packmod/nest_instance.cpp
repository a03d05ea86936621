// A small JSON reader for nesting instances: a recursive-descent parser with
// a depth limit, then the fields checked one by one.
#include "nest_instance.h"

#include <cmath>
#include <cstdlib>
#include <cctype>

namespace packmod {
namespace {

struct Value {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  double num = 0;
  std::string str;
  std::vector<Value> arr;
  std::vector<std::string> keys;  // object members: keys[i] names vals[i]
  std::vector<Value> vals;
  const Value* get(std::string_view key) const {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &vals[i];
    return nullptr;
  }
};

constexpr int kMaxDepth = 64;

class Parser {
 public:
  explicit Parser(std::string_view t) : t_(t) {}
  bool parse(Value* v, std::string* err) {
    if (!value(v, 0)) {
      *err = "not valid JSON near byte " + std::to_string(p_);
      return false;
    }
    ws();
    if (p_ != t_.size()) {
      *err = "text after the JSON value at byte " + std::to_string(p_);
      return false;
    }
    return true;
  }

 private:
  void ws() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\t')) ++p_;
  }
  bool lit(std::string_view s) {
    if (t_.substr(p_, s.size()) != s) return false;
    p_ += s.size();
    return true;
  }
  bool string(std::string* s) {
    if (p_ >= t_.size() || t_[p_] != '"') return false;
    ++p_;
    while (p_ < t_.size() && t_[p_] != '"') {
      char c = t_[p_++];
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c == '\\') {
        if (p_ >= t_.size()) return false;
        const char e = t_[p_++];
        switch (e) {
          case '"': case '\\': case '/': c = e; break;
          case 'b': c = '\b'; break;
          case 'f': c = '\f'; break;
          case 'n': c = '\n'; break;
          case 'r': c = '\r'; break;
          case 't': c = '\t'; break;
          case 'u':
            if (p_ + 4 > t_.size()) return false;
            for (int i = 0; i < 4; ++i)
              if (!std::isxdigit(static_cast<unsigned char>(t_[p_ + size_t(i)]))) return false;
            p_ += 4;
            c = '?';  // names only: other characters are not needed
            break;
          default: return false;
        }
      }
      s->push_back(c);
    }
    if (p_ >= t_.size()) return false;
    ++p_;
    return true;
  }
  bool number(double* d) {
    const size_t b = p_;
    if (p_ < t_.size() && t_[p_] == '-') ++p_;
    while (p_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[p_])) || t_[p_] == '.' || t_[p_] == 'e' ||
                              t_[p_] == 'E' || t_[p_] == '+' || t_[p_] == '-'))
      ++p_;
    if (p_ == b || p_ - b > 64) return false;
    const std::string s(t_.substr(b, p_ - b));
    char* end = nullptr;
    *d = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(*d);
  }
  bool value(Value* v, int depth) {
    if (depth > kMaxDepth) return false;
    ws();
    if (p_ >= t_.size()) return false;
    const char c = t_[p_];
    if (c == '{') {
      ++p_;
      v->kind = Value::Object;
      ws();
      if (p_ < t_.size() && t_[p_] == '}') return ++p_, true;
      for (;;) {
        ws();
        std::string k;
        if (!string(&k)) return false;
        ws();
        if (p_ >= t_.size() || t_[p_] != ':') return false;
        ++p_;
        v->keys.push_back(std::move(k));
        v->vals.emplace_back();
        if (!value(&v->vals.back(), depth + 1)) return false;
        ws();
        if (p_ < t_.size() && t_[p_] == ',') {
          ++p_;
          continue;
        }
        if (p_ < t_.size() && t_[p_] == '}') return ++p_, true;
        return false;
      }
    }
    if (c == '[') {
      ++p_;
      v->kind = Value::Array;
      ws();
      if (p_ < t_.size() && t_[p_] == ']') return ++p_, true;
      for (;;) {
        v->arr.emplace_back();
        if (!value(&v->arr.back(), depth + 1)) return false;
        ws();
        if (p_ < t_.size() && t_[p_] == ',') {
          ++p_;
          continue;
        }
        if (p_ < t_.size() && t_[p_] == ']') return ++p_, true;
        return false;
      }
    }
    if (c == '"') {
      v->kind = Value::String;
      return string(&v->str);
    }
    if (lit("true")) return v->kind = Value::Bool, v->num = 1, true;
    if (lit("false")) return v->kind = Value::Bool, true;
    if (lit("null")) return v->kind = Value::Null, true;
    v->kind = Value::Number;
    return number(&v->num);
  }
  std::string_view t_;
  size_t p_ = 0;
};

bool points(const Value* v, std::vector<InstancePoint>* out, const char* what, std::string* err) {
  if (!v || v->kind != Value::Array) return *err = std::string(what) + ": no point list", false;
  if (v->arr.size() > size_t(kInstanceMaxPoints))
    return *err = std::string(what) + ": more than " + std::to_string(kInstanceMaxPoints) + " points", false;
  for (const Value& p : v->arr) {
    if (p.kind != Value::Array || p.arr.size() != 2 || p.arr[0].kind != Value::Number ||
        p.arr[1].kind != Value::Number)
      return *err = std::string(what) + ": a point is not [x, y]", false;
    const double x = p.arr[0].num, y = p.arr[1].num;
    if (std::fabs(x) > kInstanceMaxCoord || std::fabs(y) > kInstanceMaxCoord)
      return *err = std::string(what) + ": a coordinate is out of range", false;
    out->push_back({x, y});
  }
  // A closing point equal to the first is dropped; three distinct corners
  // at least.
  if (out->size() > 1 && out->front().x == out->back().x && out->front().y == out->back().y) out->pop_back();
  if (out->size() < 3) return *err = std::string(what) + ": fewer than 3 points", false;
  return true;
}

}  // namespace

bool read_instance(std::string_view text, Instance* out, std::string* err) {
  std::string dummy;
  if (!err) err = &dummy;
  *out = Instance{};
  if (text.size() > size_t(256) << 20) return *err = "file larger than 256 MB", false;
  Value root;
  if (!Parser(text).parse(&root, err)) return false;
  if (root.kind != Value::Object) return *err = "the instance is not a JSON object", false;
  if (const Value* n = root.get("name"); n && n->kind == Value::String) out->name = n->str.substr(0, 256);
  const Value* h = root.get("strip_height");
  if (!h || h->kind != Value::Number || !(h->num > 0) || h->num > kInstanceMaxCoord)
    return *err = "strip_height missing or out of range", false;
  out->strip_height = h->num;
  const Value* items = root.get("items");
  if (!items || items->kind != Value::Array || items->arr.empty()) return *err = "no items", false;
  if (items->arr.size() > size_t(kInstanceMaxItems)) return *err = "too many items", false;
  long copies = 0;
  for (const Value& it : items->arr) {
    if (it.kind != Value::Object) return *err = "an item is not an object", false;
    InstanceItem item;
    const Value* id = it.get("id");
    if (id && id->kind == Value::Number) {
      if (std::fabs(id->num) > 1e9) return *err = "item id out of range", false;
      item.id = int(id->num);
    } else {
      item.id = int(out->items.size());
    }
    const Value* d = it.get("demand");
    if (!d || d->kind != Value::Number || d->num < 0 || d->num > kInstanceMaxDemand || d->num != std::floor(d->num))
      return *err = "item " + std::to_string(item.id) + ": demand missing or out of range", false;
    item.demand = int(d->num);
    copies += item.demand;
    if (copies > kInstanceMaxCopies) return *err = "more than a million copies", false;
    if (const Value* o = it.get("allowed_orientations"); o && o->kind == Value::Array) {
      if (o->arr.size() > 360) return *err = "too many orientations", false;
      for (const Value& a : o->arr) {
        if (a.kind != Value::Number || std::fabs(a.num) > 720)
          return *err = "item " + std::to_string(item.id) + ": orientation out of range", false;
        item.orientations.push_back(a.num);
      }
    }
    if (item.orientations.empty()) item.orientations.push_back(0);
    const Value* shape = it.get("shape");
    if (!shape || shape->kind != Value::Object) return *err = "item " + std::to_string(item.id) + ": no shape", false;
    if (!points(shape->get("data"), &item.outer, "shape", err)) return false;
    const Value* holes = it.get("holes");
    if (!holes && shape) holes = shape->get("holes");
    if (holes) {
      if (holes->kind != Value::Array || holes->arr.size() > size_t(kInstanceMaxHoles))
        return *err = "item " + std::to_string(item.id) + ": holes not a list or too many", false;
      for (const Value& hv : holes->arr) {
        std::vector<InstancePoint> hp;
        if (!points(&hv, &hp, "hole", err)) return false;
        item.holes.push_back(std::move(hp));
      }
    }
    out->items.push_back(std::move(item));
  }
  return true;
}

}  // namespace packmod
