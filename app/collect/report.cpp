/*
 * Runs a fixed list of SQL queries over the stored events, writes each result to a CSV file and,
 * unless told not to, has a Python script plot them. RunReport reads the flags, calls WriteReport
 * and starts the script only if that succeeded. WriteReport takes the entries of kTables in order
 * over a single connection and stops at the first failure, leaving the files already written in
 * place. The database is only read.
 */
#include "app/collect/report.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace hl {
namespace {

// Installs by their first event; the day of the first event counts as day 0.
constexpr const char* kFirsts = "WITH firsts AS (SELECT install_id, min(at) AS first FROM events GROUP BY install_id) ";

// The header is written as it stands and is not compared with the query's columns, so a change to
// the columns of `sql` needs the same change, in the same order, in `header`.
struct Table {
    const char* file;
    const char* header;
    // Built at start-up by joining kFirsts to the query; kFirsts is a compile-time constant, so it
    // is ready by then.
    std::string sql;
};

// Funnel steps are counted independently, so a later step can exceed an earlier one. The milestone
// slots start at 1 + row_number, so an install's first ANIMAL OPENED name is "slot 2 opened". In
// retention, an install first seen on 1 March, with the newest event on 8 March, counts for days 1
// and 7 but not yet for 30. In claims, "Fully RV : " is 11 characters long, so substr from 12
// keeps what follows it. greatest(..., 1) keeps a count of zero from being a divisor.
const Table kTables[] = {
    {"funnel.csv", "step,order,installs",
     std::string(kFirsts) +
         "SELECT 'started', 1, count(*) FROM firsts"
         " UNION ALL SELECT 'tapped three times', 2, count(*) FROM"
         "  (SELECT install_id FROM events WHERE name = 'TAP CLICKED' GROUP BY install_id HAVING count(*) >= 3) t"
         " UNION ALL SELECT 'first bonus claim', 3, count(DISTINCT install_id) FROM events WHERE name LIKE 'Fully RV : %'"
         " UNION ALL SELECT 'a second slot opened', 4, count(DISTINCT install_id) FROM events WHERE name LIKE 'ANIMAL OPENED : %'"
         " UNION ALL SELECT 'first animal completed', 5, count(DISTINCT install_id) FROM events WHERE name LIKE 'ANIMAL COMPLETED : %'"
         " ORDER BY 2"},
    // Minutes from an install's first event to each milestone: the n-th slot opened, each animal
    // completed (by its slot tag), each level completed. Medians over the installs that got there.
    {"milestones.csv", "milestone,installs,median_minutes,p25_minutes,p75_minutes",
     std::string(kFirsts) +
         ", firstTimes AS ("
         "  SELECT e.install_id, CASE WHEN e.name = 'Level Complete' THEN 'level ' || (e.body->'params'->>'levelNumber')"
         "                            ELSE e.name END AS milestone,"
         "         extract(epoch FROM min(e.at) - f.first) / 60 AS minutes"
         "  FROM events e JOIN firsts f USING (install_id)"
         "  WHERE e.name LIKE 'ANIMAL COMPLETED : %' OR e.name = 'Level Complete'"
         "  GROUP BY 1, 2, f.first"
         "  UNION ALL"
         "  SELECT o.install_id, 'slot ' || (1 + row_number() OVER (PARTITION BY o.install_id ORDER BY o.at)) || ' opened', o.minutes"
         "  FROM (SELECT e.install_id, e.name, min(e.at) AS at, extract(epoch FROM min(e.at) - f.first) / 60 AS minutes"
         "        FROM events e JOIN firsts f USING (install_id) WHERE e.name LIKE 'ANIMAL OPENED : %'"
         "        GROUP BY 1, 2, f.first) o)"
         " SELECT milestone, count(*), round(percentile_cont(0.5) WITHIN GROUP (ORDER BY minutes)::numeric, 2),"
         "        round(percentile_cont(0.25) WITHIN GROUP (ORDER BY minutes)::numeric, 2),"
         "        round(percentile_cont(0.75) WITHIN GROUP (ORDER BY minutes)::numeric, 2)"
         " FROM firstTimes GROUP BY milestone ORDER BY 3"},
    // Day N: of the installs whose day N has come (by the newest event stored), how many played on it.
    {"retention.csv", "day,installs,retained,rate",
     std::string(kFirsts) +
         ", newest AS (SELECT max(day) AS day FROM events)"
         " SELECT d, count(*), count(*) FILTER (WHERE EXISTS (SELECT 1 FROM events e WHERE e.install_id = f.install_id"
         "                                                    AND e.day = (f.first AT TIME ZONE 'UTC')::date + d)),"
         "        round(count(*) FILTER (WHERE EXISTS (SELECT 1 FROM events e WHERE e.install_id = f.install_id"
         "              AND e.day = (f.first AT TIME ZONE 'UTC')::date + d))::numeric / greatest(count(*), 1), 3)"
         " FROM firsts f, newest n, (VALUES (1), (7), (30)) AS days(d)"
         " WHERE (f.first AT TIME ZONE 'UTC')::date + d <= n.day GROUP BY d ORDER BY d"},
    // Sessions are the app's reports of becoming active; claims are named by their button.
    {"claims.csv", "claim,claims,sessions,per_session",
     "WITH sessions AS (SELECT count(*) AS n FROM events WHERE name = 'activate_app'),"
     " claims AS (SELECT CASE WHEN name LIKE 'Fully RV : %' THEN substr(name, 12) ELSE name END AS claim, count(*) AS n"
     "            FROM events WHERE name LIKE 'Fully RV : %' OR name LIKE 'WATCHED AD : %' GROUP BY 1)"
     " SELECT c.claim, c.n, s.n, round(c.n::numeric / greatest(s.n, 1), 3) FROM claims c, sessions s ORDER BY c.n DESC"},
};

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a "b", c becomes "a ""b"", c". An SQL NULL arrives from PQgetvalue as an empty string
// and so leaves an empty field.
std::string CsvField(const char* value) {
    std::string v = value;
    if (v.find_first_of(",\"\n") == std::string::npos) return v;
    std::string quoted = "\"";
    for (char c : v) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

bool WriteReport(const ReportOptions& options, std::string& error) {
    PGconn* conn = PQconnectdb(options.dbUrl.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        error = std::string("cannot connect to the database: ") + PQerrorMessage(conn);
        PQfinish(conn);
        return false;
    }
    std::error_code ec;
    // The error code form does not throw. `ec` is not looked at, because a directory that could
    // not be made shows up below as a file that cannot be written.
    std::filesystem::create_directories(options.outDir, ec);
    bool ok = true;
    for (const Table& t : kTables) {
        PGresult* r = PQexec(conn, t.sql.c_str());
        // A query that finds no rows still reports PGRES_TUPLES_OK and gives a file with just its
        // header.
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            error = std::string(t.file) + ": " + PQerrorMessage(conn);
            PQclear(r);
            ok = false;
            // Leaves the loop instead of returning, so that PQfinish below still runs.
            break;
        }
        // Opened only once the query has succeeded, because opening empties the file: a failed
        // query leaves an earlier report's file as it was.
        std::ofstream out(options.outDir / t.file);
        out << t.header << '\n';
        for (int row = 0; row < PQntuples(r); ++row) {
            for (int col = 0; col < PQnfields(r); ++col) out << (col ? "," : "") << CsvField(PQgetvalue(r, row, col));
            out << '\n';
        }
        // Cleared before the stream is tested, so both ways on from here have released the result.
        PQclear(r);
        // A stream that failed to open stays failed through the writes, so this one test covers
        // the open as well.
        if (!out) {
            error = "cannot write " + (options.outDir / t.file).string();
            ok = false;
            break;
        }
    }
    PQfinish(conn);
    return ok;
}

// Returns 2 for a wrong command line, 1 when the report or the plots fail and 0 otherwise. `first`
// is the index in argv where the flags begin.
int RunReport(int argc, char** argv, int first) {
    ReportOptions options;
    for (int i = first; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--no-plots") {
            options.plots = false;
        } else if ((flag == "--db" || flag == "--out" || flag == "--sim") && i + 1 < argc) {
            // The next argument is taken whatever it looks like: "--out --no-plots" names a
            // directory "--no-plots" and leaves the plots on. When a flag is repeated, the last
            // value counts.
            const std::string value = argv[++i];
            if (flag == "--db") options.dbUrl = value;
            else if (flag == "--out") options.outDir = value;
            else options.simDir = value;
        } else {
            std::cerr << "hybridlab report: unknown or incomplete flag " << flag << "\n"
                      << "usage: hybridlab report --db URL [--out DIR] [--sim DIR] [--no-plots]\n";
            return 2;
        }
    }
    if (options.dbUrl.empty()) {
        std::cerr << "hybridlab report: --db URL is required\n";
        return 2;
    }
    std::string error;
    if (!WriteReport(options, error)) {
        std::cerr << "hybridlab report: " << error << '\n';
        return 1;
    }
    std::cout << "report: CSV files in " << options.outDir.string() << '\n';
    // The CSV files are complete by now, so a failing script changes the exit code but not them.
    if (!options.plots) return 0;
    const std::filesystem::path script = std::filesystem::path(HYBRIDLAB_SCRIPTS_DIR) / "analytics_plots.py";
    // std::system passes the line to a shell; the quotes keep a path with spaces together as one
    // argument.
    std::string command = "/usr/bin/python3 '" + script.string() + "' '" + options.outDir.string() + "'";
    // The script gets a second argument only when --sim was given.
    if (!options.simDir.empty()) command += " '" + options.simDir.string() + "'";
    // Whatever non-zero status comes back, the command's own exit code is 1.
    return std::system(command.c_str()) == 0 ? 0 : 1;
}

}  // namespace hl
