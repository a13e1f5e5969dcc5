// A real collector on a fresh database of the test's own, in the PostgreSQL that
// tests/collect/with_postgres.sh started for this run.
#pragma once

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/collect/collector.h"

namespace hl::collect_testing {

inline const char* kKey = "ABCDEFGHIJ0123456789";

inline std::string ServerUrl() {
    const char* url = std::getenv("HL_TEST_PG_URL");
    return url ? url : "";
}

// Runs one SQL text on a database and returns the first field of the first row ("" for none).
inline std::string Query(const std::string& url, const std::string& sql) {
    PGconn* conn = PQconnectdb(url.c_str());
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PGresult* r = PQexec(conn, sql.c_str());
    EXPECT_TRUE(PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK) << PQerrorMessage(conn) << sql;
    std::string value = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    PQfinish(conn);
    return value;
}

// A database made for one test and dropped after it.
class TestDatabase {
public:
    TestDatabase() {
        static std::atomic<int> counter{0};
        name_ = "t" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        Query(ServerUrl(), "CREATE DATABASE " + name_);
    }
    ~TestDatabase() { Query(ServerUrl(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)"); }
    std::string Url() const { return ServerUrl() + " dbname=" + name_; }
    std::string Value(const std::string& sql) const { return Query(Url(), sql); }
    long Count(const std::string& sql) const { return std::atol(Value(sql).c_str()); }

private:
    std::string name_;
};

// A collector serving on 127.0.0.1 at a free port, on its own thread.
class RunningCollector {
public:
    explicit RunningCollector(const std::string& dbUrl, int port = 0) {
        CollectorOptions options;
        options.dbUrl = dbUrl;
        options.key = kKey;
        options.port = port;
        std::string error;
        collector_ = Collector::Create(options, error);
        EXPECT_TRUE(collector_) << error;
        if (!collector_) return;
        EXPECT_TRUE(collector_->Bind(error)) << error;
        thread_ = std::thread([this] { collector_->Run(); });
    }
    ~RunningCollector() {
        if (collector_) collector_->Stop();
        if (thread_.joinable()) thread_.join();
    }
    int Port() const { return collector_ ? collector_->Port() : 0; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port()) + Collector::kPath; }

private:
    std::unique_ptr<Collector> collector_;
    std::thread thread_;
};

#define HL_REQUIRE_POSTGRES()                                                                          \
    if (::hl::collect_testing::ServerUrl().empty())                                                    \
    FAIL() << "no PostgreSQL: run this program through tests/collect/with_postgres.sh (ctest does)"

}  // namespace hl::collect_testing
