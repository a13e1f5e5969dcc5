// An SQLite VFS over the machine's own that fails or loses writes as a failing disk or a power
// cut would, for the store's durability tests. Open a store through it with the VFS name
// kFaultVfsName; everything else passes through unchanged.
#pragma once

#include <cstdint>

namespace hl::test {

inline constexpr const char* kFaultVfsName = "hl-fault";

class FaultVfs {
public:
    // Registered on first use.
    static FaultVfs& Get();

    // Back to a healthy disk; held writes are dropped.
    void Reset();
    // Every write fails with `code` (SQLITE_FULL, SQLITE_IOERR_WRITE...) once `bytes` more bytes
    // have been written; negative: no limit.
    void FailWritesAfter(int64_t bytes, int code);
    // Opening the store file for writing fails, as on a read-only disk.
    void RefuseWritableOpens(bool refuse) { refuseWritable_ = refuse; }
    // Opening the store file for writing gives a read-only file instead, as the machine's VFS does
    // for a file without write permission.
    void DowngradeWritableOpens(bool downgrade) { downgradeWritable_ = downgrade; }
    bool DowngradesWritable() const { return downgradeWritable_; }
    // Power-loss mode: writes are held in memory until their file is synced; after `ops` more
    // writes and syncs the power goes: held writes are lost and every later write, sync or
    // delete fails. Negative: the power stays on.
    void HoldUnsyncedWritesAndCutAfter(int64_t ops);
    bool PowerIsCut() const { return powerCut_; }

    // For the files' methods.
    bool RefusesWritable() const { return refuseWritable_; }
    bool Holding() const { return holding_; }
    // Counts one write or sync; false when the power is (now) cut.
    bool CountOperation();
    // False (with the code to give) when a write of `amount` bytes must fail.
    bool AllowWrite(int64_t amount, int& code);
    void CutPower();

private:
    FaultVfs() = default;
    bool refuseWritable_ = false;
    bool downgradeWritable_ = false;
    bool holding_ = false;
    bool powerCut_ = false;
    int64_t opsLeft_ = -1;
    int64_t bytesLeft_ = -1;
    int failCode_ = 0;
};

}  // namespace hl::test
