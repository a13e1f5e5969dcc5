// `hybridlab report --db URL [--out DIR] [--sim DIR]`: what the players did, read back from the
// collector's database as CSV files, with plots drawn by scripts/analytics_plots.py (matplotlib)
// that set the balance simulator's profiles (their PROFILE-milestones.csv in --sim DIR) beside the
// players' medians.
#pragma once

#include <filesystem>
#include <string>

namespace hl {

struct ReportOptions {
    std::string dbUrl;
    std::filesystem::path outDir = "analytics-report";
    std::filesystem::path simDir;  // empty: no profiles beside the players
    bool plots = true;
};

// Writes funnel.csv, milestones.csv, retention.csv and claims.csv in the out folder; false with a
// message when the database cannot be read or the files written.
bool WriteReport(const ReportOptions& options, std::string& error);

int RunReport(int argc, char** argv, int first);

}  // namespace hl
