// Writes IGES text in fixed 80-column records from entity parameter lists, so
// that tests and benchmarks can make the files they need.
#pragma once
#include <stdio.h>

#include <string>
#include <vector>

namespace igstest {

inline std::string holl(const std::string& s) { return std::to_string(s.size()) + "H" + s; }

struct Entity {
  int type;
  std::string params;  // parameters after the type, joined by the parameter delimiter
  int level;
  int view;
  int matrix;
  int form;
  int lines_override;  // 0: the real count
  int pointer_override;  // 0: the real pointer
};

class Builder {
 public:
  int unit_flag = 2;
  std::string unit_name = "MM";
  char pd = ',', rd = ';';
  bool explicit_delimiters = false;
  std::string global_override;  // whole Global text when not empty

  // Adds an entity; answers its directory pointer (1, 3, 5, ...).
  int add(int type, const std::string& params, int level = 1, int view = 0, int matrix = 0, int form = 0) {
    entities_.push_back({type, params, level, view, matrix, form, 0, 0});
    return int(2 * entities_.size() - 1);
  }
  Entity& last() { return entities_.back(); }

  std::string text(const std::string& eol = "\n") const {
    std::string out;
    int seq = 0;
    auto rec = [&](const std::string& body, char letter, int n) {
      char tail[16];
      snprintf(tail, sizeof tail, "%c%7d", letter, n);
      std::string r = body;
      r.resize(72, ' ');
      out += r + tail + eol;
    };
    rec("Test file", 'S', 1);
    std::string g = global_override;
    if (g.empty()) {
      std::string P(1, pd);
      g = (explicit_delimiters ? "1H" + std::string(1, pd) : "") + P + (explicit_delimiters ? "1H" + std::string(1, rd) : "") + P +
          holl("test") + P + holl("t.igs") + P + holl("x") + P + holl("1") + P + "32" + P + "38" + P + "6" + P +
          "308" + P + "15" + P + holl("t") + P + "1.0" + P + std::to_string(unit_flag) + P + holl(unit_name) + P +
          "1" + P + "0.1" + P + holl("20261217.000000") + rd;
    }
    seq = 0;
    for (const std::string& c : chunks(g, 72)) rec(c, 'G', ++seq);
    int ng = seq;
    std::vector<std::string> precs;
    std::vector<int> owners;
    std::vector<int> first, count;
    for (size_t k = 0; k < entities_.size(); ++k) {
      const Entity& e = entities_[k];
      std::string params = e.params;
      if (pd != ',')
        for (char& c : params)
          if (c == ',') c = pd;
      std::string body = std::to_string(e.type) + (params.empty() ? "" : std::string(1, pd) + params) + rd;
      first.push_back(int(precs.size()) + 1);
      for (const std::string& c : chunks(body, 64)) {
        precs.push_back(c);
        owners.push_back(int(2 * k + 1));
      }
      count.push_back(int(precs.size()) + 1 - first.back());
    }
    for (size_t k = 0; k < entities_.size(); ++k) {
      const Entity& e = entities_[k];
      char line[96];
      int ptr = e.pointer_override ? e.pointer_override : first[k];
      int n = e.lines_override ? e.lines_override : count[k];
      snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", e.type, ptr, 0, 1, e.level, e.view, e.matrix, 0,
               "00000000");
      rec(line, 'D', int(2 * k + 1));
      snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8s%8s%8s%8d", e.type, 0, 0, n, e.form, "", "", "", 0);
      rec(line, 'D', int(2 * k + 2));
    }
    for (size_t k = 0; k < precs.size(); ++k) {
      char tail[24];
      snprintf(tail, sizeof tail, "%8dP%7d", owners[k], int(k + 1));
      std::string r = precs[k];
      r.resize(64, ' ');
      out += r + tail + eol;
    }
    char t[80];
    snprintf(t, sizeof t, "S%7dG%7dD%7dP%7d", 1, ng, int(2 * entities_.size()), int(precs.size()));
    rec(t, 'T', 1);
    return out;
  }

 private:
  std::vector<std::string> chunks(std::string s, size_t width) const {
    std::vector<std::string> out;
    while (s.size() > width) {
      size_t a = s.rfind(pd, width - 1), b = s.rfind(rd, width - 1);
      size_t cut = a == std::string::npos ? b : (b == std::string::npos ? a : std::max(a, b));
      cut = cut == std::string::npos ? width : cut + 1;
      out.push_back(s.substr(0, cut));
      s.erase(0, cut);
    }
    out.push_back(s);
    return out;
  }
  std::vector<Entity> entities_;
};

}  // namespace igstest
