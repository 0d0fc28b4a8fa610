#pragma once
// Small shell helpers for the tests that drive outside tools (Xvfb, xdotool).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>

namespace test {

// Whether a command of that name can be run.
inline bool have_tool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// What a command writes to its standard output, without the trailing blanks and line breaks.
inline std::string run_output(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// The id of the window with that title, waiting up to `seconds` for it; "" when none shows. A
// search can fail outright while windows come and go, so it is tried again until found.
inline std::string find_window(const std::string& title, int seconds = 45) {
    std::string wid;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (wid.empty() && std::chrono::steady_clock::now() < give_up) {
        wid = run_output("xdotool search --name '" + title + "' 2>/dev/null | head -1");
        if (wid.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return wid;
}

// Runs `f` in a child process whose SDL uses X display `display` (and no sound device), and
// copies its plain result back into `out`. A child keeps the X and GL libraries' memory out of the
// leak checker of sanitizer builds. False with `why` set when the child failed.
template <class T>
bool run_on_display(const std::string& display, const std::function<T()>& f, T& out, std::string& why) {
    static_assert(std::is_trivially_copyable_v<T>);
    int fds[2];
    if (::pipe(fds) != 0) return why = "no pipe", false;
    const pid_t child = ::fork();
    if (child < 0) return why = "no fork", false;
    if (child == 0) {
        ::close(fds[0]);
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const T result = f();
        const bool sent = ::write(fds[1], &result, sizeof result) == ssize_t(sizeof result);
        ::_exit(sent ? 0 : 3);
    }
    ::close(fds[1]);
    const ssize_t got = ::read(fds[0], &out, sizeof out);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return why = "the window process failed: " + std::to_string(status), false;
    if (got != ssize_t(sizeof out)) return why = "the window process sent no result", false;
    return true;
}

}  // namespace test
