// The real game binary run headless under the driver, talked to line by line: benchmarks of
// what one command costs the game (a window opening, a scene change) without the process start.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/GameBinary.h"

namespace bench {

class DriverProcess {
 public:
  explicit DriverProcess(const std::filesystem::path& save, std::vector<std::string> extra = {}) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      if (FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
      close(in[1]);
      close(out[0]);
      const std::string game = GameBin();
      std::vector<std::string> args = {game, "--headless", "--drive", "--data", GameData(), "--save", save.string()};
      args.insert(args.end(), extra.begin(), extra.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(game.c_str(), argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~DriverProcess() {
    if (to_) {
      std::fputs("quit\n", to_);
      std::fclose(to_);
    }
    if (from_) std::fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  bool Alive() const { return to_ && from_; }
  // One command and its answer line (empty when the game is gone).
  std::string Ask(const std::string& command) {
    if (!Alive()) return {};
    std::fputs((command + "\n").c_str(), to_);
    std::fflush(to_);
    std::string line;
    for (int c; (c = std::fgetc(from_)) != EOF && c != '\n';) line.push_back(char(c));
    return line;
  }
  // Seconds of wall time the command took, answer included.
  double Time(const std::string& command, std::string* answer = nullptr) {
    const auto t0 = std::chrono::steady_clock::now();
    std::string a = Ask(command);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (answer) *answer = std::move(a);
    return s;
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace bench
