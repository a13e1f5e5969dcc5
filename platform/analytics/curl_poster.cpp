/*
 * Sends each batch as one blocking POST on a libcurl handle that is made at the first call and
 * kept until the destructor. Post sets its options afresh, waits for the answer and reduces it to
 * the HTTP status, or 0 when the transfer failed. No lock guards the handle, so Post must run on
 * one thread at a time.
 */
#include "platform/analytics/curl_poster.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

namespace hl {
namespace {

// libcurl takes a count other than the one it passed as a write error and fails the transfer; with
// no callback it would write the body to stdout.
std::size_t IgnoreBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

CurlPoster::CurlPoster(std::string url, std::string key, long timeoutMs)
    : url_(std::move(url)), keyHeader_(std::string(kKeyHeader) + ": " + key), timeoutMs_(timeoutMs) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlPoster::~CurlPoster() {
    if (curl_) curl_easy_cleanup(curl_);
}

int CurlPoster::Post(const std::string& gzipBody) {
    if (!curl_) curl_ = curl_easy_init();  // kept, so the connection is kept too
    if (!curl_) return 0;
    // A reset clears the options but keeps open connections.
    curl_easy_reset(curl_);
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Content-Encoding: gzip");
    headers = curl_slist_append(headers, keyHeader_.c_str());
    curl_easy_setopt(curl_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
    // Post runs on a worker thread, where timeouts must not rely on signals.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, timeoutMs_);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs_, 10000L));
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, gzipBody.data());
    // Compressed data can hold zero bytes, where libcurl would end the body if it had to measure
    // it.
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(gzipBody.size()));
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, IgnoreBody);
    const CURLcode rc = curl_easy_perform(curl_);
    long status = 0;
    if (rc == CURLE_OK) curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    return rc == CURLE_OK ? static_cast<int>(status) : 0;
}

}  // namespace hl
