// The access code of the settings and information modules as it is kept:
// never the typed text, only a salted slow hash of it (libcrypt). The code
// counts its first five characters, without regard to letter case.
#include <crypt.h>

#include <memory>
#include <string>

#include "basekit.h"
#include "basekit_internal.h"

namespace {

bool g_fast = false;

// The code as it is hashed: its first five units, upper case, as UTF-8.
std::string normal_form(std::u16string_view typed) {
  std::u16string c(typed.substr(0, 5));
  for (auto& ch : c) ch = u16upper(ch);
  return bk::to_utf8(c);
}

// crypt_r with its large work area on the heap; "" when libcrypt refuses
// the setting (a damaged stored hash).
std::string crypt_text(const std::string& phrase, const std::string& setting) {
  auto data = std::make_unique<crypt_data>();
  const char* h = crypt_r(phrase.c_str(), setting.c_str(), data.get());
  if (!h || h[0] == '*') return {};
  return h;
}

// Equal texts, comparing every byte of the longer one whatever the first
// difference is.
bool same_text(const std::string& a, const std::string& b) {
  const size_t n = a.size() > b.size() ? a.size() : b.size();
  unsigned diff = unsigned(a.size() ^ b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= unsigned(x ^ y);
  }
  return diff == 0;
}

}  // namespace

namespace bk {

void set_fast_code_hash(bool fast) { g_fast = fast; }

std::u16string hash_auth_code(std::u16string_view typed) {
  const std::string code = normal_form(typed);
  if (code.empty()) return {};
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  // The library's preferred method (yescrypt) with a fresh random salt; the
  // quick one only in tests and fuzzing.
  if (!crypt_gensalt_rn(g_fast ? "$6$" : nullptr, g_fast ? 1000 : 0, nullptr, 0, salt, sizeof salt)) return {};
  return from_utf8(crypt_text(code, salt));
}

bool auth_code_matches(std::u16string_view stored, std::u16string_view typed) {
  if (stored.empty()) return typed.empty();
  const std::string code = normal_form(typed);
  if (code.empty()) return false;
  const std::string hash = to_utf8(stored);
  const std::string h = crypt_text(code, hash);
  return !h.empty() && same_text(h, hash);
}

bool is_auth_hash(std::u16string_view stored) { return !stored.empty() && stored[0] == u'$'; }

}  // namespace bk
