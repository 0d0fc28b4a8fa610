#pragma once
// A private X display for a test or benchmark: starts Xvfb on a free display number and stops
// it again. Where Xvfb cannot run, ok() is false and why() says so.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace test {

class xvfb_display {
public:
    explicit xvfb_display(const std::string& screen = "1024x1280x24") {
        int fds[2];
        if (::pipe(fds) != 0) {
            why_ = "no pipe";
            return;
        }
        pid_ = ::fork();
        if (pid_ < 0) {
            why_ = "no fork";
            return;
        }
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string scr = screen;
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", scr.c_str(), "-nolisten",
                     "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        ::close(fds[0]);
        if (number.empty()) {
            why_ = "Xvfb did not start (is the xvfb package installed?)";
            stop();
            return;
        }
        name_ = ":" + number;
    }
    ~xvfb_display() { stop(); }
    xvfb_display(const xvfb_display&) = delete;
    xvfb_display& operator=(const xvfb_display&) = delete;

    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }
    const std::string& why() const { return why_; }

private:
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        for (int k = 0; k < 50 && ::waitpid(pid_, &status, WNOHANG) == 0; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string name_, why_;
};

}  // namespace test
