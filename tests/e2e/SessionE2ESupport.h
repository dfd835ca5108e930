// One running game binary driven a command at a time, so a test can answer what it sees.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace e2e {

// Ranks one apart, king and ace included: a card that can go on the waste.
inline bool Adjacent(int a, int b) { return a % 13 + 1 == b || b % 13 + 1 == a; }

class Session {
 public:
  // `data`: the data folder (the built one unless given).
  explicit Session(const std::filesystem::path& save, const std::string& options = "",
                   const std::filesystem::path& data = TP_DATA_DIR) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      close(in[1]);
      close(out[0]);
      const std::string cmd = "exec '" + std::string(TP_GAME_BIN) + "' --headless --drive " + options + " --data '" +
                              data.string() + "' --save '" + save.string() + "'";
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    if (to_) {
      std::fputs("quit\n", to_);
      std::fclose(to_);
    }
    if (from_) std::fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  // Ends the game the hard way, as the system kills an app: no quit, no clean-up, nothing flushed.
  void Kill() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    to_ = from_ = nullptr;
  }
  nlohmann::json Ask(const std::string& command) {
    if (!to_ || !from_) return nlohmann::json{{"error", "no game"}};
    std::fputs((command + "\n").c_str(), to_);
    std::fflush(to_);
    std::string line;
    for (int c; (c = std::fgetc(from_)) != EOF && c != '\n';) line += static_cast<char>(c);
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    return j.is_discarded() ? nlohmann::json{{"error", "not JSON: " + line}} : j;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace e2e
