// The messages between the script host and its script process, over one
// stream socket. A message is its length (4 bytes, little end first, of what
// follows), its kind (one byte), the number of its fields (4 bytes) and the
// fields, each its length (4 bytes) and its bytes.
//
// Host to process (each answered by one kRReply):
//   kEval     text                   evaluate the text globally
//   kWords    word ...               evaluate the words as one command
//   kScript   file name, text        evaluate a definition file's text
//   kGetVar   name [, key]           reply: "1" and the value, or "0"
//   kSetVar   name, has key, key, value   reply: "1", or "0" and the reason
//   kUnsetVar name                   reply: "1" when it was unset
//   kAlias    name                   the scripts' command name calls the host
//   kLimits   commands, milliseconds the limits of each evaluation
//   kQuit                            the process ends (no reply)
// An evaluation's reply: code, result, error information, error code.
// Process to host, while it evaluates:
//   kCall     name, argument ...     a host command; the host answers with an
//                                    evaluation's reply, and may send its own
//                                    requests before it
//   kPanic    text                   Tcl gave up (the process ends)
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace scriptwire {

// Largest message either side takes.
constexpr uint32_t kMaxMessage = 64u << 20;

enum Kind : char {
  kEval = 'E',
  kWords = 'W',
  kScript = 'S',
  kGetVar = 'G',
  kSetVar = 'V',
  kUnsetVar = 'U',
  kAlias = 'A',
  kLimits = 'L',
  kQuit = 'Q',
  kReply = 'R',
  kCall = 'C',
  kPanic = 'P',
  kHello = 'H',
};

struct Message {
  char kind = 0;
  std::vector<std::string> fields;
};

inline void put32(std::string& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out += char((v >> (8 * k)) & 0xFF);
}

inline uint32_t get32(const char* p) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= uint32_t(static_cast<unsigned char>(p[k])) << (8 * k);
  return v;
}

// The bytes of a message; empty when it would exceed kMaxMessage.
inline std::string pack(const Message& m) {
  size_t body = 1 + 4;
  for (const std::string& f : m.fields) body += 4 + f.size();
  if (body > kMaxMessage) return {};
  std::string out;
  out.reserve(4 + body);
  put32(out, uint32_t(body));
  out += m.kind;
  put32(out, uint32_t(m.fields.size()));
  for (const std::string& f : m.fields) {
    put32(out, uint32_t(f.size()));
    out += f;
  }
  return out;
}

// Reads the body of a message (after its length) into m; false when the body
// is not well formed.
inline bool unpack(const std::string& body, Message& m) {
  if (body.size() < 5) return false;
  m.kind = body[0];
  const uint32_t n = get32(body.data() + 1);
  size_t at = 5;
  m.fields.clear();
  if (n > (body.size() - at) / 4) return false;
  m.fields.reserve(n);
  for (uint32_t k = 0; k < n; ++k) {
    if (body.size() - at < 4) return false;
    const uint32_t len = get32(body.data() + at);
    at += 4;
    if (len > body.size() - at) return false;
    m.fields.emplace_back(body.data() + at, len);
    at += len;
  }
  return at == body.size();
}

}  // namespace scriptwire
