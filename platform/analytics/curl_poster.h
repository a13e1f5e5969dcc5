#pragma once

#include <string>

#include "platform/analytics/delivery_worker.h"

typedef void CURL;

namespace hl {

// Posts batches over HTTP(S) with libcurl, the key in a header of its own. The key never goes
// into the address, a log line or an error text; redirects are not followed, so it never goes
// to another host either.
class CurlPoster : public BatchPoster {
public:
    static constexpr const char* kKeyHeader = "X-Hybridlab-Key";

    CurlPoster(std::string url, std::string key, long timeoutMs = 30000);
    ~CurlPoster() override;
    CurlPoster(const CurlPoster&) = delete;
    CurlPoster& operator=(const CurlPoster&) = delete;

    int Post(const std::string& gzipBody) override;

private:
    std::string url_, keyHeader_;
    long timeoutMs_;
    CURL* curl_ = nullptr;
};

}  // namespace hl
