#include "cli/cli_terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

#include "platform/memory_privacy.h"

namespace cli {

namespace {

// The terminal a QuietTerminal silenced and its mode before, for the signal handler. The handler
// reads them only while `modeSaved` is set, which is set after they are written and cleared before
// they change.
int quietFd = -1;
termios savedMode{};
volatile std::sig_atomic_t modeSaved = 0;

constexpr int restoringSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previousActions[std::size(restoringSignals)];
bool installed[std::size(restoringSignals)] = {};

// Async-signal-safe: tcsetattr and raise only. SA_RESETHAND has put the default action back, so the
// signal raised again ends the process as it would have without this handler.
extern "C" void restoreTerminalAndReraise(int signal) {
  const int savedErrno = errno;
  if (modeSaved != 0) {
    static_cast<void>(tcsetattr(quietFd, TCSANOW, &savedMode));
  }
  static_cast<void>(raise(signal));
  errno = savedErrno;
}

void installHandlers() {
  for (std::size_t i = 0; i < std::size(restoringSignals); ++i) {
    installed[i] = false;
    struct sigaction current {};
    if (sigaction(restoringSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
      continue;  // ignored (nohup, a background job): it ends nothing, so nothing is to restore
    }
    struct sigaction restoring {};
    restoring.sa_handler = restoreTerminalAndReraise;
    sigemptyset(&restoring.sa_mask);
    restoring.sa_flags = SA_RESETHAND;
    installed[i] = sigaction(restoringSignals[i], &restoring, &previousActions[i]) == 0;
  }
}

void removeHandlers() {
  for (std::size_t i = 0; i < std::size(restoringSignals); ++i) {
    if (installed[i]) {
      static_cast<void>(sigaction(restoringSignals[i], &previousActions[i], nullptr));
      installed[i] = false;
    }
  }
}

}  // namespace

LineRead readLineFrom(int fd, std::string& line) {
  line.clear();
  line.reserve(256);
  bool any = false;
  for (;;) {
    char c = 0;
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return LineRead::failed;
    }
    if (got == 0) {
      break;
    }
    any = true;
    if (c == '\n') {
      break;
    }
    if (line.size() == line.capacity()) {
      // Grown by hand, so that the buffer left behind is overwritten rather than freed as it is.
      std::string larger;
      larger.reserve(line.capacity() * 2);
      larger.append(line);
      platform::wipe(line);
      line.swap(larger);
    }
    line.push_back(c);
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return any ? LineRead::line : LineRead::end;
}

QuietTerminal::QuietTerminal(int fd) {
  termios mode{};
  if (isatty(fd) == 0 || tcgetattr(fd, &mode) != 0) {
    return;
  }
  quietFd = fd;
  savedMode = mode;
  modeSaved = 1;
  // The handlers go in before the echo goes off, so that no moment is left in which a signal would
  // leave the terminal silent.
  installHandlers();
  termios silent = mode;
  silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  silent.c_lflag |= ECHONL;
  if (tcsetattr(fd, TCSADRAIN, &silent) != 0) {
    modeSaved = 0;
    removeHandlers();
    return;
  }
  quiet_ = true;
}

QuietTerminal::~QuietTerminal() {
  if (!quiet_) {
    return;
  }
  // Nothing more can be done when the terminal refuses its old mode back.
  static_cast<void>(tcsetattr(quietFd, TCSANOW, &savedMode));
  modeSaved = 0;
  removeHandlers();
}

}  // namespace cli
