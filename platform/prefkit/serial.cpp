// Send Direct: a written NC file sent over the serial line of the user
// settings as the settings index map stores it (UserInt 4 port 1-4 as
// /dev/ttyS0-3, 5 baud index 1200/2400/4800/9600/19200, 6 data bits 0 for 7,
// 7 stop bits 0/1/2 for 1/1.5/2, 8 parity none/odd/even, 11 flow control
// 0 none, 1 Xon/Xoff, 2 hardware). The line is opened
// without becoming the controlling terminal and without blocking; every
// write waits at most the time-out for the line to take more bytes, so a
// machine that never reads cannot hang the program. The sending runs on its
// own thread while the screen keeps answering through the wait hook.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "prefkit.h"

namespace pk {

namespace {
WaitHook g_wait = nullptr;
std::string g_device_override;
}  // namespace

void set_wait_hook(WaitHook hook) { g_wait = hook; }
void set_serial_device_override(const std::string& device) { g_device_override = device; }

namespace {
void wait_a_little() {
  if (g_wait) g_wait(20);
  else std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
}  // namespace

namespace {
speed_t baud_code(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    default: return B9600;
  }
}
}  // namespace

void serial_termios(const SerialSettings& s, struct termios* tp) {
  struct termios& t = *tp;
  cfmakeraw(&t);
  cfsetispeed(&t, baud_code(s.baud));
  cfsetospeed(&t, baud_code(s.baud));
  t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
  t.c_cflag |= (s.data_bits == 7 ? CS7 : CS8) | CLOCAL;
  if (s.stop_bits == 2) t.c_cflag |= CSTOPB;
  if (s.parity == 1) t.c_cflag |= PARENB | PARODD;
  if (s.parity == 2) t.c_cflag |= PARENB;
  if (s.xonxoff) t.c_iflag |= IXON | IXOFF;
  if (s.rtscts) t.c_cflag |= CRTSCTS;
}

SerialSettings serial_settings() {
  static const int bauds[] = {1200, 2400, 4800, 9600, 19200};
  SerialSettings s;
  int b = get_UserInt(5);
  s.baud = b >= 0 && b < 5 ? bauds[b] : 9600;
  // UserInt 6: 0 seven data bits, any other value eight.
  s.data_bits = get_UserInt(6) == 0 ? 7 : 8;
  // UserInt 7: 0 one stop bit, 1 one and a half (which a termios line cannot
  // send: two are sent), 2 two.
  const int stop = get_UserInt(7);
  s.stop_bits = stop == 1 || stop == 2 ? 2 : 1;
  s.stop_15 = stop == 1;
  int parity = get_UserInt(8);
  s.parity = parity >= 0 && parity <= 2 ? parity : 0;
  // UserInt 11: 1 Xon/Xoff, 2 hardware (RTS/CTS), 0 none. The buffer sizes
  // (UserInt 9 and 10) have no meaning for a termios line: kept, unused.
  s.xonxoff = get_UserInt(11) == 1;
  s.rtscts = get_UserInt(11) == 2;
  return s;
}

std::string serial_device() {
  if (!g_device_override.empty()) return g_device_override;
  int port = get_UserInt(4);
  if (port < 1 || port > 4) port = 1;
  return "/dev/ttyS" + std::to_string(port - 1);
}

int serial_send(const std::string& device, const std::string& file, const SerialSettings& s, int timeout_ms,
                std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return -1;
  };
  int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail("the file " + file + " does not open: " + strerror(errno));
  int fd = ::open(device.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    ::close(in);
    return fail("the serial line " + device + " does not open: " + strerror(e));
  }
  struct termios t;
  if (tcgetattr(fd, &t) == 0) {
    serial_termios(s, &t);
    tcsetattr(fd, TCSANOW, &t);
  }
  char buf[4096];
  int rc = 0;
  std::string why;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("reading the file failed: ") + strerror(errno);
      rc = -1;
      break;
    }
    if (n == 0) break;
    ssize_t off = 0;
    while (off < n) {
      struct pollfd p = {fd, POLLOUT, 0};
      int pr = ::poll(&p, 1, timeout_ms);
      if (pr < 0 && errno == EINTR) continue;
      if (pr == 0) {
        why = "the serial line " + device + " took no data for " + std::to_string(timeout_ms / 1000) + " s";
        rc = -1;
        break;
      }
      if (pr < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
        why = "the serial line " + device + " failed";
        rc = -1;
        break;
      }
      ssize_t w = ::write(fd, buf + off, size_t(n - off));
      if (w < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (w < 0) {
        why = std::string("writing to the serial line failed: ") + strerror(errno);
        rc = -1;
        break;
      }
      off += w;
    }
    if (rc) break;
  }
  ::close(in);
  ::close(fd);
  if (rc) return fail(why);
  return 0;
}

}  // namespace pk

using pk::wait_a_little;

extern "C" int send_file_direct(const wchar16* path) {
  if (!path || !*path) return -1;
  const std::string file = bk::path8(path), device = pk::serial_device();
  const pk::SerialSettings s = pk::serial_settings();
  if (s.stop_15) cd_message_t(0, GetVexoMessage(113199));
  std::atomic<int> done{0};
  int rc = -1;
  std::string why;
  std::thread t([&] {
    rc = pk::serial_send(device, file, s, 10000, &why);
    done = 1;
  });
  while (!done.load()) wait_a_little();
  t.join();
  if (rc != 0) {
    cd_message_t(1, bk::from_utf8("The NC file was not sent: " + why + ".").c_str());
    return -1;
  }
  cd_message_t(0, bk::from_utf8("The NC file was sent to " + device + ".").c_str());
  return 0;
}
