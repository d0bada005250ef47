// The built quorvel-cli on a terminal of its own (a pseudo-terminal): the master password is typed
// without echo, and the terminal gets its echo back however the prompt ends: the password typed,
// Ctrl+C, or a SIGTERM from elsewhere.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_terminal.h"
#include "cli_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 20s;

class CliTerminal : public SampleFolder {
 protected:
  ~CliTerminal() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) {
      close(master_);
    }
  }

  // Starts the built tool with `args` after --data, its standard input, output and error on a new
  // pseudo-terminal, which is its controlling terminal.
  void start(const std::vector<std::string>& args) {
    if (master_ >= 0) {
      close(master_);
    }
    output_.clear();
    std::vector<std::string> all = {QUORVEL_CLI_PATH, "--data", folder.path()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    child_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (child_ == 0) {
      execv(argv[0], argv.data());
      _exit(127);
    }
    ASSERT_GT(child_, 0) << "forkpty failed";
  }

  // Reads what the tool writes on its terminal until `text` has come; false when it has not in time.
  bool waitForOutput(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !readSome()) {
        return false;
      }
    }
    return true;
  }

  // Whether the terminal echoes what is typed (the master side reads the terminal's mode).
  bool echoes() const {
    termios mode{};
    return tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
  }

  // Waits until the echo is `on`; false when it does not come to that in time.
  bool waitForEcho(bool on) const {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (echoes() != on) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  void type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

  // The tool's status once it has ended (read while it writes, so that it never blocks on a full
  // terminal); -1 when it does not end in time.
  int waitForEnd() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      int status = 0;
      if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        return status;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        return -1;
      }
      readSome();
    }
  }

  pid_t child() const { return child_; }
  const std::string& output() const { return output_; }

 private:
  // Reads what is there within a moment; false once the terminal has nothing more to give.
  bool readSome() {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) {
      return true;
    }
    char buffer[512];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) {
      return false;
    }
    output_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  pid_t child_ = -1;
  int master_ = -1;
  std::string output_;
};

TEST_F(CliTerminal, TheEchoComesBackHoweverThePasswordPromptEnds) {
  const struct {
    const char* what;
    std::string keys;  // typed at the prompt; nothing for a signal sent from elsewhere
    int sentSignal;    // sent at the prompt, when no key is typed
    bool exits;        // whether the tool ends by itself, or by the signal
    int signal;
  } cases[] = {
      {"the password typed", master + "\r", 0, true, 0},
      {"Ctrl+C", "\x03", 0, false, SIGINT},
      {"SIGTERM", "", SIGTERM, false, SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start({"ls"});
    ASSERT_TRUE(waitForOutput("Master password: ")) << output();
    ASSERT_TRUE(waitForEcho(false)) << "the password is typed without echo";
    if (c.sentSignal != 0) {
      ASSERT_EQ(kill(child(), c.sentSignal), 0);
    } else {
      type(c.keys);
    }
    const int status = waitForEnd();
    ASSERT_NE(status, -1) << "the tool did not end";
    if (c.exits) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output();
      EXPECT_NE(output().find("邮箱\r\nBank\r\n"), std::string::npos) << output();
      EXPECT_EQ(output().find(master), std::string::npos) << "the password was echoed: " << output();
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
    }
    EXPECT_TRUE(echoes()) << "the terminal was left without echo";
  }
}

TEST(ReadLineFrom, TakesOneLineAtATimeAndNothingPastIt) {
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const std::string input = "first\nsecond\r\n\n" + std::string(1000, 'x') + "\nlast";
  ASSERT_EQ(write(channel[1], input.data(), input.size()), ssize_t(input.size()));
  close(channel[1]);
  const struct {
    cli::LineRead read;
    std::string line;
  } expected[] = {
      {cli::LineRead::line, "first"}, {cli::LineRead::line, "second"},
      {cli::LineRead::line, ""},      {cli::LineRead::line, std::string(1000, 'x')},  // beyond the first buffer
      {cli::LineRead::line, "last"},                                                  // the last line needs no LF
      {cli::LineRead::end, ""},
  };
  for (const auto& e : expected) {
    std::string line;
    EXPECT_EQ(cli::readLineFrom(channel[0], line), e.read) << e.line;
    EXPECT_EQ(line, e.line);
  }
  close(channel[0]);
}

}  // namespace
