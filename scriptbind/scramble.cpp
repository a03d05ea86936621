// Scrambled definition files and the encoding "vexo001" that reads them
// (the scheme is described in scriptbind.h).
//
// The conversion is a streaming decoder: Tcl's channel hands it the file in
// chunks of any size and may ask for a single character; the decoder reports
// exactly the bytes it used and keeps nothing back, so a pair, a marker or a
// UTF-8 character cut by a chunk end is simply handed in again with the next
// chunk. Its few bits of state (plain or scrambled, whether the last token
// was a marker, whether the failure was shown) live in Tcl's state word of
// the conversion, so each file read has its own.
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

#include "basekit.h"
#include "scriptbind.h"
#include "scriptbind_internal.h"

namespace {

constexpr char kMarker0 = '`';
constexpr char kMarker1 = '~';
constexpr char kFirst[] = "BCDFGHJKLMNPQRSTVWX"; // 19
constexpr char kSecond[] = "aeiou";              // 5

// State bits of one conversion.
constexpr uintptr_t kModePlain = 1;
constexpr uintptr_t kModeScrambled = 2;
constexpr uintptr_t kModeMask = 3;
constexpr uintptr_t kAfterMarker = 4;
constexpr uintptr_t kFailureShown = 8;

bool printable(unsigned char c) { return c >= 32 && c <= 126; }

int index_of(const char* set, char c) {
  const char* p = c ? std::strchr(set, c) : nullptr;
  return p ? int(p - set) : -1;
}

uintptr_t load_state(Tcl_EncodingState* s) { return s ? reinterpret_cast<uintptr_t>(*s) : 0; }
void store_state(Tcl_EncodingState* s, uintptr_t v) {
  if (s) *s = reinterpret_cast<Tcl_EncodingState>(v);
}

Tcl_Encoding utf8_encoding() {
  static Tcl_Encoding e = [] {
    scriptbind::init_tcl();
    return Tcl_GetEncoding(nullptr, "utf-8");
  }();
  return e;
}

// Bytes that are not pairs, read as Tcl's UTF-8 reads them (NUL, invalid
// bytes and characters cut by the end of the bytes as Tcl treats them).
int pass_utf8(const char* src, int n, int flags, char* dst, int room, int char_limit, int* read, int* wrote,
              int* chars) {
  *read = *wrote = *chars = 0;
  if (n <= 0) return TCL_OK;
  if (room <= 0 || char_limit <= 0) return TCL_CONVERT_NOSPACE;
  Tcl_EncodingState state = nullptr;
  int f = (flags & (TCL_ENCODING_END | TCL_ENCODING_STOPONERROR)) | TCL_ENCODING_START | TCL_ENCODING_NO_TERMINATE |
          TCL_ENCODING_CHAR_LIMIT;
  *chars = char_limit;
  return Tcl_ExternalToUtf(nullptr, utf8_encoding(), src, n, f, &state, dst, room, read, wrote, chars);
}

void show_failure(uintptr_t& st) {
  if (st & kFailureShown) return;
  st |= kFailureShown;
  utl_message_box(1, u"Failed in decoding shape file");
}

// Text written with the encoding leaves as UTF-8: only reading decodes.
int write_script_text(ClientData, const char* src, int srcLen, int flags, Tcl_EncodingState*, char* dst, int dstLen,
                      int* srcReadPtr, int* dstWrotePtr, int* dstCharsPtr) {
  Tcl_EncodingState state = nullptr;
  int chars = 0;
  int f = (flags & (TCL_ENCODING_END | TCL_ENCODING_STOPONERROR)) | TCL_ENCODING_START | TCL_ENCODING_NO_TERMINATE;
  int rc = Tcl_UtfToExternal(nullptr, utf8_encoding(), src, srcLen, f, &state, dst, dstLen, srcReadPtr, dstWrotePtr,
                             &chars);
  if (dstCharsPtr) *dstCharsPtr = chars;
  return rc;
}

}  // namespace

namespace scriptbind {

void init_tcl() {
  static bool done = [] {
    Tcl_FindExecutable(nullptr);
    return true;
  }();
  (void)done;
}

std::string encode_text(std::string_view plain) {
  std::string out;
  if (plain.empty()) return out;
  out.reserve(2 + 2 * plain.size());
  out += kMarker0;
  out += kMarker1;
  for (size_t i = 0; i < plain.size(); ++i) {
    char pair[2];
    if (encodeChar(plain[i], pair) == 0) {
      out.append(pair, 2);
    } else {
      out += plain[i];
      if (plain[i] == '\n' && i + 1 < plain.size()) {
        out += kMarker0;
        out += kMarker1;
      }
    }
  }
  return out;
}

bool decode_text(std::string_view s, std::string& plain) {
  plain.clear();
  if (!isEncoded(s.data(), int(s.size()))) return false;
  bool after_marker = false;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = s[i];
    if (!printable(b)) {
      plain += char(b);
      after_marker = false;
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) return false;
    if (b == kMarker0 && s[i + 1] == kMarker1) {
      if (after_marker) return false;
      after_marker = true;
      i += 2;
      continue;
    }
    char c;
    if (decodeChar(s.data() + i, &c) != 0) return false;
    plain += c;
    after_marker = false;
    i += 2;
  }
  return true;
}

bool read_definition_text(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  const std::string bytes = s.str();
  init_tcl();
  SetScriptEncoding(nullptr, 0);
  Tcl_Encoding enc = Tcl_GetEncoding(nullptr, SCRIPT_ENCODING_NAME);
  if (!enc) return false;
  Tcl_DString ds;
  Tcl_ExternalToUtfDString(enc, bytes.data(), int(bytes.size()), &ds);
  Tcl_FreeEncoding(enc);
  const char* p = Tcl_DStringValue(&ds);
  const int n = Tcl_DStringLength(&ds);
  // Line ends as the channel reads them: CR LF and a lone CR become LF.
  text.clear();
  text.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    if (p[i] == '\r') {
      text += '\n';
      if (i + 1 < n && p[i + 1] == '\n') ++i;
    } else {
      text += p[i];
    }
  }
  Tcl_DStringFree(&ds);
  return true;
}

}  // namespace scriptbind

extern "C" {

int encodeChar(char plain, char* pair) {
  unsigned char c = static_cast<unsigned char>(plain);
  if (!pair || !printable(c)) return 1;
  int k = (37 * (c - 32) + 11) % 95;
  pair[0] = kFirst[k % 19];
  pair[1] = kSecond[k / 19];
  return 0;
}

int decodeChar(const char* pair, char* plain) {
  if (!pair || !plain) return 1;
  int a = index_of(kFirst, pair[0]);
  int b = index_of(kSecond, pair[1]);
  if (a < 0 || b < 0) return 1;
  int k = a + 19 * b;
  *plain = char(32 + (18 * (k - 11 + 95)) % 95);
  return 0;
}

int encodeString(const char* text, int length, char* out, int* outCount) {
  if (!outCount) return 0;
  const int room = *outCount;
  *outCount = 0;
  if (!text || !out || length <= 0) return 0;
  std::string s = scriptbind::encode_text(std::string_view(text, size_t(length)));
  if (s.size() > size_t(room)) return 0;
  std::memcpy(out, s.data(), s.size());
  *outCount = int(s.size());
  return 0;
}

int decodeString(const char* text, int length, char* out, int* outCount) {
  if (!outCount) return 1;
  const int room = *outCount;
  *outCount = 0;
  if (!text || !out || length < 2 || room <= 0) return 1;
  std::string plain;
  if (!scriptbind::decode_text(std::string_view(text, size_t(length)), plain)) return 1;
  if (plain.size() > size_t(room)) return 1;
  std::memcpy(out, plain.data(), plain.size());
  if (plain.size() < size_t(room)) out[plain.size()] = 0;
  *outCount = int(plain.size());
  return 0;
}

int isEncoded(const char* text, int length) {
  return text && length >= 2 && text[0] == kMarker0 && text[1] == kMarker1 ? 1 : 0;
}

int DecodeScriptText(ClientData, const char* src, int srcLen, int flags, Tcl_EncodingState* statePtr, char* dst,
                     int dstLen, int* srcReadPtr, int* dstWrotePtr, int* dstCharsPtr) {
  const uintptr_t entry_state = (flags & TCL_ENCODING_START) ? 0 : load_state(statePtr);
  uintptr_t st = entry_state;
  const bool end = (flags & TCL_ENCODING_END) != 0;
  const int char_limit = (flags & TCL_ENCODING_CHAR_LIMIT) && dstCharsPtr ? *dstCharsPtr : INT_MAX;
  if (srcLen < 0) srcLen = src ? int(std::strlen(src)) : 0;
  int si = 0, di = 0, chars = 0, code = TCL_OK;

  if ((st & kModeMask) == 0) {
    if (srcLen == 0 || (srcLen == 1 && src[0] == kMarker0 && !end)) {
      // Too little to tell the form: Tcl hands these bytes in again.
      *srcReadPtr = *dstWrotePtr = 0;
      if (dstCharsPtr) *dstCharsPtr = 0;
      store_state(statePtr, st);
      return srcLen == 0 ? TCL_OK : TCL_CONVERT_MULTIBYTE;
    }
    st |= isEncoded(src, srcLen) ? kModeScrambled : kModePlain;
  }

  if ((st & kModeMask) == kModePlain) {
    code = pass_utf8(src, srcLen, flags, dst, dstLen, char_limit, &si, &di, &chars);
  } else {
    while (si < srcLen) {
      if (chars >= char_limit) {
        code = TCL_CONVERT_NOSPACE;
        break;
      }
      const unsigned char b = static_cast<unsigned char>(src[si]);
      if (printable(b)) {
        if (si + 1 >= srcLen && !end) {
          code = TCL_CONVERT_MULTIBYTE;
          break;
        }
        char c = 0;
        int used = 2;
        bool marker = si + 1 < srcLen && b == kMarker0 && src[si + 1] == kMarker1;
        if (marker && !(st & kAfterMarker)) {
          st |= kAfterMarker;
          si += 2;
          continue;
        }
        if (marker || si + 1 >= srcLen || decodeChar(src + si, &c) != 0) {
          // A damaged pair (or a second marker in a row) stands as '?', so
          // that every step yields a character and the reading goes on.
          if (flags & TCL_ENCODING_STOPONERROR) {
            code = TCL_CONVERT_SYNTAX;
            break;
          }
          c = '?';
          used = si + 1 >= srcLen ? 1 : 2;
          show_failure(st);
        }
        if (di >= dstLen) {
          code = TCL_CONVERT_NOSPACE;
          break;
        }
        dst[di++] = c;
        ++chars;
        si += used;
        st &= ~kAfterMarker;
        continue;
      }
      // A run of bytes outside the printable range: control characters
      // stand unchanged, other bytes are UTF-8 text.
      int j = si;
      while (j < srcLen && !printable(static_cast<unsigned char>(src[j]))) ++j;
      const int run_flags = (flags & ~TCL_ENCODING_END) | ((j < srcLen || end) ? TCL_ENCODING_END : 0);
      int r = 0, w = 0, n = 0;
      int rc = pass_utf8(src + si, j - si, run_flags, dst + di, dstLen - di, char_limit - chars, &r, &w, &n);
      si += r;
      di += w;
      chars += n;
      if (r > 0) st &= ~kAfterMarker;
      if (rc != TCL_OK) {
        code = rc;
        break;
      }
    }
  }

  if (chars == 0 && si > 0 && !end) {
    // Nothing but a marker was used: leave it for the next call, so that
    // Tcl never sees bytes taken without a character to show for them.
    si = 0;
    st = (entry_state & ~kModeMask) | (st & kModeMask);
    code = TCL_CONVERT_MULTIBYTE;
  }
  *srcReadPtr = si;
  *dstWrotePtr = di;
  if (dstCharsPtr) *dstCharsPtr = chars;
  store_state(statePtr, st);
  return code;
}

void SetScriptEncoding(Tcl_Interp* interp, int restore) {
  if (restore) return;
  scriptbind::init_tcl();
  static bool registered = [] {
    Tcl_EncodingType type{};
    type.encodingName = SCRIPT_ENCODING_NAME;
    type.toUtfProc = DecodeScriptText;
    type.fromUtfProc = write_script_text;
    type.nullSize = 1;
    return Tcl_CreateEncoding(&type) != nullptr;
  }();
  (void)registered;
  if (std::strcmp(Tcl_GetEncodingName(nullptr), "utf-8") != 0) Tcl_SetSystemEncoding(interp, "utf-8");
}

}  // extern "C"
