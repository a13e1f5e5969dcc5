// The real `hybridlab` program as a child process of a test, its standard input, output and errors
// on pipes: what the process tests of the host start, talk to, signal and wait for.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace hl {

// A generous bound on how long a child may take for anything: reached only when it hangs.
constexpr auto kHang = std::chrono::seconds(20);

class HostChild {
public:
    explicit HostChild(std::vector<std::string> args) {
        int in[2], out[2], err[2];
        EXPECT_EQ(::pipe(in), 0);
        EXPECT_EQ(::pipe(out), 0);
        EXPECT_EQ(::pipe(err), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
            args.insert(args.begin(), HL_BINARY);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(HL_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
    }
    HostChild(const HostChild&) = delete;
    HostChild& operator=(const HostChild&) = delete;
    ~HostChild() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {in_, out_, err_})
            if (fd >= 0) ::close(fd);
    }

    void Send(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(in_, text.data(), text.size()), ssize_t(text.size()));
    }
    void CloseInput() {
        ::close(in_);
        in_ = -1;
    }
    // The next answer line, or "(none)" when none comes before the hang bound.
    std::string Answer() {
        const auto until = std::chrono::steady_clock::now() + kHang;
        while (std::chrono::steady_clock::now() < until) {
            if (const size_t nl = outBuffer_.find('\n'); nl != std::string::npos) {
                std::string line = outBuffer_.substr(0, nl);
                outBuffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) break;
            outBuffer_.append(chunk, size_t(n));
        }
        return "(none)";
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    // Kills it at once, as a power button or the system would, and reaps it.
    void Kill() {
        if (pid_ <= 0 || waited_) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        waited_ = true;
    }
    pid_t Pid() const { return pid_; }
    // The exit status as waitpid gives it; the child is killed (and the test fails) if it hangs.
    int Wait() {
        const auto until = std::chrono::steady_clock::now() + kHang;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "the child did not end";
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        waited_ = true;
        return status;
    }
    std::string Errors() {
        std::string all;
        char chunk[4096];
        ssize_t n;
        ::fcntl(err_, F_SETFL, O_NONBLOCK);
        while ((n = ::read(err_, chunk, sizeof chunk)) > 0) all.append(chunk, size_t(n));
        return all;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    bool waited_ = false;
    std::string outBuffer_;
};

}  // namespace hl
