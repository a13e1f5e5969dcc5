/*
 * Wraps the machine's default SQLite VFS so that tests can make writes fail, refuse or downgrade
 * opens, and lose unsynced data. SQLite calls the file functions here, which consult the single
 * FaultVfs instance and then forward to the real file. In holding mode, writes and truncations
 * queue per file; reads and sizes overlay that queue, and Sync replays it to the real file in
 * order. CutPower empties the queue of each open file, leaving on disk only what had been synced
 * or written before holding began. The state is shared by all files opened through this VFS, so a
 * test should call Reset before the next one relies on it.
 */
#include "fault_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace hl::test {
namespace {

// A write or truncation not yet synced.
struct HeldOp {
    bool truncate = false;
    int64_t offset = 0;  // for a truncation: the new size
    std::string data;
};

// SQLite allocates this as raw memory and hands it back as a sqlite3_file pointer, so base must
// stay the first member for the cast in Of to work. No constructor runs on it, which is why held
// is a heap pointer that Open creates and Close deletes. The real VFS's own file object sits
// directly behind this struct.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;
    std::vector<HeldOp>* held;
};

// Lets Reset and CutPower reach the queues of open files. Open adds a file only after its queue
// exists, and Close removes it before deleting the queue, so each entry has a valid held pointer.
std::set<FaultFile*>& OpenFiles() {
    static std::set<FaultFile*> files;
    return files;
}

sqlite3_vfs* Real() {
    // Looked up once and kept. Get asks for it before registering this VFS, and registers without
    // making it the default, so the wrapper never finds itself.
    static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    return real;
}

FaultFile* Of(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f);
}

// Whatever is still held is dropped, not written out: only Sync carries held operations to the
// real file.
int Close(sqlite3_file* f) {
    FaultFile* file = Of(f);
    OpenFiles().erase(file);
    delete file->held;
    file->held = nullptr;
    return file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
}

int RealSize(FaultFile* file, sqlite3_int64& size) {
    return file->real->pMethods->xFileSize(file->real, &size);
}

// Order matters, since a truncation sets the size while a write can only raise it. From 4096
// bytes, a truncation to 0 and then 512 bytes at offset 1024 give 1536.
int64_t HeldSize(FaultFile* file, int64_t size) {
    for (const HeldOp& op : *file->held) {
        size = op.truncate ? op.offset : std::max<int64_t>(size, op.offset + int64_t(op.data.size()));
    }
    return size;
}

// Reads the real file first, then lays the held operations over the buffer in the order they were
// made, so SQLite sees its own unsynced writes. Say the real file has 100 bytes and 50 more are
// held at offset 100: reading 100 bytes from offset 50 is short in the real file, the held bytes
// fill the second half, size becomes 150, and the result is SQLITE_OK.
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    FaultFile* file = Of(f);
    int rc = file->real->pMethods->xRead(file->real, buffer, amount, offset);
    if (file->held->empty()) return rc;
    // A short read is no failure yet, because held writes may cover the missing part. SQLite
    // requires the unread tail to be zeroed, so the overlay starts from defined bytes.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    sqlite3_int64 size = 0;
    RealSize(file, size);
    auto* out = static_cast<char*>(buffer);
    for (const HeldOp& op : *file->held) {
        if (op.truncate) {
            // Bytes past the cut read as zero, even if a later held write extends the file again
            // and leaves a gap.
            for (int64_t i = std::max<int64_t>(op.offset, offset); i < offset + amount; ++i) out[i - offset] = 0;
            size = op.offset;
            continue;
        }
        const int64_t from = std::max<int64_t>(op.offset, offset);
        const int64_t to = std::min<int64_t>(op.offset + int64_t(op.data.size()), offset + amount);
        if (from < to) std::memcpy(out + (from - offset), op.data.data() + (from - op.offset), size_t(to - from));
        size = std::max<int64_t>(size, op.offset + int64_t(op.data.size()));
    }
    // Judged against the size with the held operations applied, not by the real file's result
    // code.
    return offset + amount > size ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    FaultFile* file = Of(f);
    FaultVfs& vfs = FaultVfs::Get();
    // The power check comes first, so after a cut the answer is an I/O error whatever byte limit
    // is set. The byte budget below is charged for held writes too.
    if (!vfs.CountOperation()) return SQLITE_IOERR_WRITE;
    int code = 0;
    if (!vfs.AllowWrite(amount, code)) return code;
    if (vfs.Holding()) {
        // The bytes are copied because SQLite may reuse its buffer as soon as the call returns.
        file->held->push_back({false, offset, std::string(static_cast<const char*>(data), size_t(amount))});
        return SQLITE_OK;
    }
    return file->real->pMethods->xWrite(file->real, data, amount, offset);
}

// Truncations do not count toward the operations before a power cut; they only fail once the power
// has gone.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    FaultFile* file = Of(f);
    FaultVfs& vfs = FaultVfs::Get();
    if (vfs.PowerIsCut()) return SQLITE_IOERR_TRUNCATE;
    if (vfs.Holding()) {
        file->held->push_back({true, size, {}});
        return SQLITE_OK;
    }
    return file->real->pMethods->xTruncate(file->real, size);
}

// A sync is counted before anything is replayed, so if the power goes at this call the held
// operations are lost with it. If a replayed step fails, the function returns before the clear and
// the queue stays as it was.
int Sync(sqlite3_file* f, int flags) {
    FaultFile* file = Of(f);
    if (!FaultVfs::Get().CountOperation()) return SQLITE_IOERR_FSYNC;
    for (const HeldOp& op : *file->held) {
        int rc = op.truncate ? file->real->pMethods->xTruncate(file->real, op.offset)
                             : file->real->pMethods->xWrite(file->real, op.data.data(), int(op.data.size()), op.offset);
        if (rc != SQLITE_OK) return rc;
    }
    file->held->clear();
    return file->real->pMethods->xSync(file->real, flags);
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    FaultFile* file = Of(f);
    int rc = RealSize(file, *size);
    if (rc == SQLITE_OK) *size = HeldSize(file, *size);
    return rc;
}

int Lock(sqlite3_file* f, int level) { return Of(f)->real->pMethods->xLock(Of(f)->real, level); }
int Unlock(sqlite3_file* f, int level) { return Of(f)->real->pMethods->xUnlock(Of(f)->real, level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->real->pMethods->xCheckReservedLock(Of(f)->real, out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    // Size hints would grow the real file behind the held writes' back.
    if (op == SQLITE_FCNTL_SIZE_HINT && FaultVfs::Get().Holding()) return SQLITE_OK;
    return Of(f)->real->pMethods->xFileControl(Of(f)->real, op, arg);
}
int SectorSize(sqlite3_file* f) { return Of(f)->real->pMethods->xSectorSize(Of(f)->real); }
int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->real->pMethods->xDeviceCharacteristics(Of(f)->real);
}
// The shared-memory calls go straight to the real VFS: they are neither held nor counted, and a
// power cut does not affect them.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Of(f)->real->pMethods->xShmMap(Of(f)->real, region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->real->pMethods->xShmLock(Of(f)->real, offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Of(f)->real->pMethods->xShmBarrier(Of(f)->real); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Of(f)->real->pMethods->xShmUnmap(Of(f)->real, deleteFlag); }
// No memory-mapped reads: every read goes through Read, which sees the held writes.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// The entries are positional and must follow SQLite's order. Version 3 tells SQLite that the
// shared-memory and fetch entries are present.
const sqlite3_io_methods kMethods = {
    3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
    SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    FaultFile* file = Of(f);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. It is therefore
    // cleared first and set only once the real file is open and the queue exists.
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->held = nullptr;
    if (FaultVfs::Get().RefusesWritable() && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE))
        return SQLITE_CANTOPEN;
    // Only the main database is downgraded; journals keep their flags. The real VFS then fills
    // outFlags from the read-only open, which is how SQLite learns that it cannot write.
    if (FaultVfs::Get().DowngradesWritable() && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    int rc = Real()->xOpen(Real(), name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    file->held = new std::vector<HeldOp>();
    file->base.pMethods = &kMethods;
    OpenFiles().insert(file);
    return SQLITE_OK;
}

// Deletions take effect at once, even in holding mode, and fail after a cut.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (FaultVfs::Get().PowerIsCut()) return SQLITE_IOERR_DELETE;
    return Real()->xDelete(Real(), name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return Real()->xAccess(Real(), name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return Real()->xFullPathname(Real(), name, n, out);
}
int Randomness(sqlite3_vfs*, int n, char* out) { return Real()->xRandomness(Real(), n, out); }
int Sleep(sqlite3_vfs*, int micro) { return Real()->xSleep(Real(), micro); }
int CurrentTime(sqlite3_vfs*, double* out) { return Real()->xCurrentTime(Real(), out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return Real()->xGetLastError(Real(), n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return Real()->xCurrentTimeInt64(Real(), out); }

}  // namespace

FaultVfs& FaultVfs::Get() {
    static FaultVfs instance;
    static bool registered = [] {
        // SQLite keeps the pointer it is given, so this structure must be static. The enclosing
        // lambda runs once, through the initialisation of registered.
        static sqlite3_vfs vfs{};
        vfs.iVersion = 2;
        // Room for both objects in one allocation: the wrapper, then the real file that Open
        // places at file + 1.
        vfs.szOsFile = int(sizeof(FaultFile)) + Real()->szOsFile;
        vfs.mxPathname = Real()->mxPathname;
        vfs.zName = kFaultVfsName;
        vfs.xOpen = Open;
        vfs.xDelete = Delete;
        vfs.xAccess = Access;
        vfs.xFullPathname = FullPathname;
        vfs.xDlOpen = nullptr;
        vfs.xRandomness = Randomness;
        vfs.xSleep = Sleep;
        vfs.xCurrentTime = CurrentTime;
        vfs.xGetLastError = GetLastError;
        vfs.xCurrentTimeInt64 = CurrentTimeInt64;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    (void)registered;
    return instance;
}

// Files stay open with empty queues, and their real contents are not touched. The value -1
// switches both limits off.
void FaultVfs::Reset() {
    for (FaultFile* file : OpenFiles()) file->held->clear();
    refuseWritable_ = downgradeWritable_ = holding_ = powerCut_ = false;
    opsLeft_ = bytesLeft_ = -1;
    failCode_ = 0;
}

void FaultVfs::FailWritesAfter(int64_t bytes, int code) {
    bytesLeft_ = bytes;
    failCode_ = code;
}

// Leaves powerCut_ alone, so after a cut only Reset brings the power back.
void FaultVfs::HoldUnsyncedWritesAndCutAfter(int64_t ops) {
    holding_ = true;
    opsLeft_ = ops;
}

// With a limit of 2, two operations succeed and the third cuts the power and fails. A negative
// limit is never decremented, so it never reaches zero.
bool FaultVfs::CountOperation() {
    if (powerCut_) return false;
    if (opsLeft_ == 0) {
        CutPower();
        return false;
    }
    if (opsLeft_ > 0) --opsLeft_;
    return true;
}

// A write is allowed or refused whole. With 100 bytes left, a write of 60 passes and leaves 40;
// one of 50 is then refused, and after it even one of 10, since the budget has dropped to 0.
bool FaultVfs::AllowWrite(int64_t amount, int& code) {
    if (bytesLeft_ < 0) return true;
    if (amount > bytesLeft_) {
        bytesLeft_ = 0;  // a full disk stays full until space is freed
        code = failCode_;
        return false;
    }
    bytesLeft_ -= amount;
    return true;
}

void FaultVfs::CutPower() {
    powerCut_ = true;
    for (FaultFile* file : OpenFiles()) file->held->clear();
}

}  // namespace hl::test
