#include "app/collect/collector.h"

#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include <nlohmann/json.hpp>

namespace hl {
namespace {

constexpr const char* kKeyHeader = "X-Hybridlab-Key";

// Compares every byte whatever the first difference, so the time taken tells nothing of the key.
bool SameKey(const std::string& a, const std::string& b) {
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    return diff == 0;
}

void Answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Browser pages post from their own origin: any may, as the key decides what is taken, and no
// cookie or credential is ever read.
void AllowPages(httplib::Response& res) {
    res.set_header("Access-Control-Allow-Origin", "*");
    res.set_header("Vary", "Origin");
}

}  // namespace

std::unique_ptr<Collector> Collector::Create(const CollectorOptions& options, std::string& error) {
    if (options.key.empty()) {
        error = "no key: the collector takes only batches that carry the param-events key";
        return nullptr;
    }
    std::unique_ptr<Collector> c(new Collector());
    c->options_ = options;
    c->store_ = EventStore::Open(options.dbUrl, options.threads, error);
    if (!c->store_) return nullptr;
    c->server_ = std::make_unique<httplib::Server>();
    c->server_->new_task_queue = [threads = options.threads] { return new httplib::ThreadPool(threads); };
    c->server_->set_payload_max_length(options.maxBodyBytes * 8);
    c->Routes();
    return c;
}

Collector::~Collector() { Stop(); }

void Collector::Routes() {
    server_->Post(kPath, [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        AllowPages(res);  // every answer, so a page reads a refusal as one and not as no answer
        if (!SameKey(req.get_header_value(kKeyHeader), options_.key)) {
            ++counts_.refused;
            Answer(res, 401, {{"error", "wrong or missing key"}});
            return;
        }
        // Gzip, or plain where a browser cannot compress (or is on its way out of the page).
        const std::string encoding = req.get_header_value("Content-Encoding");
        if (encoding != "gzip" && !encoding.empty() && encoding != "identity") {
            ++counts_.refused;
            Answer(res, 400, {{"error", "the batch must be sent gzip (Content-Encoding: gzip) or plain"}});
            return;
        }
        if (std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > options_.maxBodyBytes) {
            // Read to the end (the library stops at its own, larger, cap), so the sender hears the
            // answer instead of a connection closed under it.
            reader([](const char*, std::size_t) { return true; });
            ++counts_.refused;
            Answer(res, 413, {{"error", "a batch is at most " + std::to_string(options_.maxBodyBytes) + " bytes"}});
            return;
        }
        std::string body;
        bool tooBig = false;
        // The library unpacks as it reads: the cap holds for what the gzip unpacks to as well.
        const bool read = reader([&](const char* data, std::size_t size) {
            if (body.size() + size > options_.maxBodyBytes) {
                tooBig = true;
                return false;
            }
            body.append(data, size);
            return true;
        });
        if (!read || tooBig) {
            ++counts_.refused;
            if (tooBig)
                Answer(res, 413, {{"error", "a batch is at most " + std::to_string(options_.maxBodyBytes) + " bytes"}});
            else
                Answer(res, 400, {{"error", "the body is not gzip"}});
            return;
        }
        std::string problem;
        const auto batch = CheckBatch(body, problem);
        if (!batch) {
            ++counts_.refused;
            std::cerr << "collector: refused a batch: " << problem << '\n';
            Answer(res, 400, {{"error", problem}});
            return;
        }
        const StoreOutcome outcome = store_->Store(*batch);
        if (!outcome.ok) {
            ++counts_.failed;
            std::cerr << "collector: the database did not take a batch: " << outcome.error << '\n';
            Answer(res, 503, {{"error", "not stored; try again later"}});
            return;
        }
        counts_.stored += static_cast<long>(outcome.stored);
        counts_.duplicates += static_cast<long>(outcome.duplicates);
        Answer(res, 200, {{"stored", outcome.stored}, {"duplicates", outcome.duplicates}});
    });
    server_->Options(kPath, [](const httplib::Request&, httplib::Response& res) {
        AllowPages(res);
        res.set_header("Access-Control-Allow-Methods", "POST");
        res.set_header("Access-Control-Allow-Headers", std::string("Content-Type, Content-Encoding, ") + kKeyHeader);
        res.set_header("Access-Control-Max-Age", "86400");
        res.status = 204;
    });
    server_->Get("/health", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok\n", "text/plain"); });
}

namespace {

// The library listens with a queue of 5 connections: devices arriving together past that have
// their connection attempts dropped and retried by their system a second later. Its listening
// socket (ours, on `port`) is given a queue as long as the system allows.
void LengthenListenQueue(int port) {
    for (int fd = 3; fd < 1024; ++fd) {
        int listening = 0;
        socklen_t size = sizeof listening;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) continue;
        const int bound = address.ss_family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port)
                          : address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                                          : -1;
        if (bound == port) ::listen(fd, SOMAXCONN);
    }
}

}  // namespace

bool Collector::Bind(std::string& error) {
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.host);
    } else {
        port_ = server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    LengthenListenQueue(port_);
    return true;
}

void Collector::Run() { server_->listen_after_bind(); }

void Collector::Stop() {
    if (server_) server_->stop();
}

namespace {

int Usage(const std::string& problem) {
    std::cerr << "hybridlab collect: " << problem << "\n"
              << "usage: hybridlab collect --listen ADDR:PORT --db URL   (the key from HYBRIDLAB_PARAM_EVENTS_API_KEY)\n";
    return 2;
}

}  // namespace

int RunCollect(int argc, char** argv, int first) {
    CollectorOptions options;
    std::string listen;
    for (int i = first; i < argc; ++i) {
        const std::string flag = argv[i];
        if ((flag == "--listen" || flag == "--db") && i + 1 < argc) {
            (flag == "--listen" ? listen : options.dbUrl) = argv[++i];
        } else {
            return Usage("unknown or incomplete flag " + flag);
        }
    }
    const auto colon = listen.rfind(':');
    if (listen.empty() || colon == std::string::npos || colon == 0) return Usage("--listen: expected ADDR:PORT");
    options.host = listen.substr(0, colon);
    char* end = nullptr;
    const long port = std::strtol(listen.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || port < 0 || port > 65535) return Usage("--listen: the port must be 0 to 65535");
    options.port = static_cast<int>(port);
    if (options.dbUrl.empty()) return Usage("--db URL is required");
    if (const char* key = std::getenv("HYBRIDLAB_PARAM_EVENTS_API_KEY")) options.key = key;

    // SIGINT and SIGTERM end the server from a thread of their own, after the answers in flight.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    auto collector = Collector::Create(options, error);
    if (!collector || !collector->Bind(error)) {
        std::cerr << "hybridlab collect: " << error << '\n';
        return 1;
    }
    std::cout << "collector: listening on http://" << options.host << ":" << collector->Port() << Collector::kPath
              << std::endl;
    std::thread stopper([&collector, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        collector->Stop();
    });
    collector->Run();
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    const auto& t = collector->Tally();
    std::cout << "collector: stopped; stored " << t.stored << " events, " << t.duplicates << " duplicates, "
              << t.refused << " batches refused, " << t.failed << " failed" << std::endl;
    return 0;
}

}  // namespace hl
