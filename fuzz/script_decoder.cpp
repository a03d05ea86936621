// The decoder of definition files (encoding "vexo001") over any bytes, fed
// in chunks and into destinations of the sizes the first input bytes choose,
// the way Tcl's channels feed it. It must use up every byte, make progress
// on every call, and give for ASCII input what the whole-text decoder gives.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_home.h"
#include "scriptbind.h"

namespace {

std::string convert(const std::string& bytes, size_t chunk, int room, bool one_char) {
  Tcl_EncodingState state = nullptr;
  std::string out, pending;
  size_t at = 0;
  bool first = true;
  while (at < bytes.size() || first || !pending.empty()) {
    size_t take = std::min(chunk, bytes.size() - at);
    pending.append(bytes, at, take);
    at += take;
    const bool last = at == bytes.size();
    for (;;) {
      int flags = (first ? TCL_ENCODING_START : 0) | (last ? TCL_ENCODING_END : 0) | TCL_ENCODING_NO_TERMINATE;
      if (one_char) flags |= TCL_ENCODING_CHAR_LIMIT;
      std::vector<char> dst(static_cast<size_t>(room));
      int read = 0, wrote = 0, chars = one_char ? 1 : INT_MAX;
      int rc = DecodeScriptText(nullptr, pending.data(), int(pending.size()), flags, &state, dst.data(), room, &read,
                                &wrote, &chars);
      first = false;
      if (read < 0 || read > int(pending.size()) || wrote < 0 || wrote > room || chars < 0) __builtin_trap();
      out.append(dst.data(), size_t(wrote));
      pending.erase(0, size_t(read));
      if (rc == TCL_CONVERT_NOSPACE && read == 0 && wrote == 0) {
        if (room >= 16) __builtin_trap(); // no progress with room for any character
        room *= 2;
        continue;
      }
      if (rc == TCL_CONVERT_NOSPACE) continue;
      if (rc != TCL_OK && rc != TCL_CONVERT_MULTIBYTE) __builtin_trap();
      if (rc == TCL_OK || read == 0) break;
    }
    if (last) break;
  }
  if (!pending.empty()) __builtin_trap(); // every byte is used by the end
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::home();
  if (size < 2 || size > 20000) return 0;
  const size_t chunk = 1 + data[0] % 64;
  const int room = 4 + data[1] % 60;
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::string whole = convert(bytes, bytes.size() + 1, 65536, false);
  const std::string chunked = convert(bytes, chunk, room, (data[1] & 1) != 0);
  bool ascii = true;
  for (unsigned char c : bytes) ascii = ascii && c > 0 && c < 0x80;
  if (ascii) {
    if (chunked != whole) __builtin_trap();
    std::string plain;
    if (scriptbind::decode_text(bytes, plain) && plain != whole) __builtin_trap();
    if (!isEncoded(bytes.data(), int(bytes.size())) && whole != bytes) __builtin_trap();
  }
  return 0;
}
