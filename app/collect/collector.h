// `hybridlab collect --listen ADDR:PORT --db URL`: takes the devices' analytics batches over HTTP and
// stores them in PostgreSQL.
//
// POST /v1/events, gzip JSON (Content-Encoding: gzip; plain JSON without it, as a browser that
// cannot compress sends it), the key in X-Hybridlab-Key; browser pages of any origin may post (the
// preflight is answered). Answers, each after the batch's transaction has committed or failed: 200
// {"stored":N,"duplicates":M}; 400 for a body in another encoding, broken gzip or not a batch,
// naming the first bad event; 401 for a missing or wrong key; 413 past 1 MB, sent or unpacked; 503
// when the database does not take the batch (the device tries again later). Nothing of a refused
// batch is stored.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/collect/event_store.h"

namespace httplib {
class Server;
}

namespace hl {

struct CollectorOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: a free one, see Collector::Port
    std::string dbUrl;
    std::string key;  // the param-events key every batch must carry
    std::size_t maxBodyBytes = 1u << 20;
    std::size_t threads = 8;
};

class Collector {
public:
    static constexpr const char* kPath = "/v1/events";

    // Connects to the database and brings its schema up to date; null with a message.
    static std::unique_ptr<Collector> Create(const CollectorOptions& options, std::string& error);
    ~Collector();

    // Binds; false with a message. Then Run serves until Stop (from any thread).
    bool Bind(std::string& error);
    int Port() const { return port_; }
    void Run();
    void Stop();

    // Requests answered, by outcome, for the log and the load run.
    struct Counts {
        std::atomic<long> stored{0}, duplicates{0}, refused{0}, failed{0};
    };
    const Counts& Tally() const { return counts_; }

private:
    Collector() = default;
    void Routes();

    CollectorOptions options_;
    std::unique_ptr<EventStore> store_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    Counts counts_;
};

// The command; its exit code. Takes the key from HYBRIDLAB_PARAM_EVENTS_API_KEY.
int RunCollect(int argc, char** argv, int first);

}  // namespace hl
