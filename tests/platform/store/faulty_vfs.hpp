#pragma once

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace slots::testing {

// An SQLite file system that passes everything to the real one, except that, once armed, the files
// whose path contains `pathPart` fail the way a full or failing disk fails. Installed as the default
// for the life of the object, so the stores under test use it without knowing.
class FaultyVfs {
public:
    enum class Fault {
        None,
        DiskFull,    // writes fail with SQLITE_FULL
        WriteError,  // writes fail with an I/O error
        SyncError,   // writes succeed, flushing them to disk fails
        ReadError,   // reads fail with an I/O error
        // From the moment it is armed, whatever the count:
        NoRoom,          // a full disk: writes fail, the log's index cannot grow (errno ENOSPC)
        ReadOnlyFolder,  // a read-only folder: files open for reading only, no log or index (EROFS)
    };

    explicit FaultyVfs(std::string pathPart) : pathPart_(std::move(pathPart)) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "slots-faulty";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultyVfs::open;
        // The system error SQLite reports beside its own code, as the real disk would set it.
        vfs_.xGetLastError = [](sqlite3_vfs* vfs, int size, char* text) {
            auto* owner = static_cast<FaultyVfs*>(vfs->pAppData);
            if (owner->fault_ == Fault::NoRoom) return ENOSPC;
            if (owner->fault_ == Fault::ReadOnlyFolder) return EROFS;
            return owner->real_->xGetLastError ? owner->real_->xGetLastError(owner->real_, size, text) : 0;
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyVfs() { sqlite3_vfs_unregister(&vfs_); }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // `after` operations of the fault's kind still succeed before the failures start.
    void arm(Fault fault, int after = 0) {
        fault_ = fault;
        remaining_ = after;
        // Only the failure count starts again; `writes_` runs on for the life of the object.
        failures_ = 0;
    }
    // The counters stay as they are, so a test can still read `failures()` afterwards.
    void disarm() { fault_ = Fault::None; }
    [[nodiscard]] int failures() const { return failures_; }
    // Writes to the watched files so far, failed or not.
    [[nodiscard]] int writes() const { return writes_; }

private:
    // What SQLite sees as one file: this wrapper, then the real file's data in the same
    // allocation. `base` must stay the first member, because `self` turns SQLite's pointer
    // straight into a File pointer.
    struct File {
        sqlite3_file base;
        FaultyVfs* owner;
        bool watched;
        sqlite3_io_methods methods;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File* self(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

    // Decides the fate of one operation and counts it. After arm(DiskFull, 2) the first two
    // watched writes take `remaining_` from 2 to 0 and succeed; the third and later ones fail and
    // raise `failures_`, until the fault is disarmed or armed anew. Unwatched files and other
    // kinds of operation do not use up the countdown.
    bool failNow(sqlite3_file* file, Fault kind) {
        if (!self(file)->watched || fault_ != kind) return false;
        if (remaining_ > 0) {
            --remaining_;
            return false;
        }
        ++failures_;
        return true;
    }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* owner = static_cast<FaultyVfs*>(vfs->pAppData);
        File* wrapper = self(file);
        std::memset(wrapper, 0, sizeof(File));
        const bool watched = name != nullptr && std::string(name).find(owner->pathPart_) != std::string::npos;
        if (watched && owner->fault_ == Fault::ReadOnlyFolder && (flags & SQLITE_OPEN_READWRITE) != 0) {
            // The database itself opens for reading, as the real file system falls back; its log
            // and journals cannot be made.
            if ((flags & SQLITE_OPEN_MAIN_DB) == 0) return SQLITE_CANTOPEN;
            struct stat info {};
            if (::stat(name, &info) != 0) return SQLITE_CANTOPEN;
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = owner->real_->xOpen(owner->real_, name, wrapper->real(), flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        wrapper->owner = owner;
        wrapper->watched = watched;
        wrapper->methods = *wrapper->real()->pMethods;
        wrapper->methods.xClose = [](sqlite3_file* f) { return self(f)->real()->pMethods->xClose(self(f)->real()); };
        wrapper->methods.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            if (self(f)->owner->failNow(f, Fault::ReadError)) return SQLITE_IOERR_READ;
            return self(f)->real()->pMethods->xRead(self(f)->real(), data, amount, offset);
        };
        wrapper->methods.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
            if (self(f)->watched) ++self(f)->owner->writes_;
            if (self(f)->watched && self(f)->owner->fault_ == Fault::NoRoom) return SQLITE_FULL;
            if (self(f)->watched && self(f)->owner->fault_ == Fault::ReadOnlyFolder) return SQLITE_READONLY;
            if (self(f)->owner->failNow(f, Fault::DiskFull)) return SQLITE_FULL;
            if (self(f)->owner->failNow(f, Fault::WriteError)) return SQLITE_IOERR_WRITE;
            return self(f)->real()->pMethods->xWrite(self(f)->real(), data, amount, offset);
        };
        wrapper->methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return self(f)->real()->pMethods->xTruncate(self(f)->real(), size);
        };
        wrapper->methods.xSync = [](sqlite3_file* f, int syncFlags) {
            if (self(f)->owner->failNow(f, Fault::SyncError)) return SQLITE_IOERR_FSYNC;
            return self(f)->real()->pMethods->xSync(self(f)->real(), syncFlags);
        };
        wrapper->methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return self(f)->real()->pMethods->xFileSize(self(f)->real(), size);
        };
        wrapper->methods.xLock = [](sqlite3_file* f, int level) {
            return self(f)->real()->pMethods->xLock(self(f)->real(), level);
        };
        wrapper->methods.xUnlock = [](sqlite3_file* f, int level) {
            return self(f)->real()->pMethods->xUnlock(self(f)->real(), level);
        };
        wrapper->methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return self(f)->real()->pMethods->xCheckReservedLock(self(f)->real(), out);
        };
        wrapper->methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return self(f)->real()->pMethods->xFileControl(self(f)->real(), op, arg);
        };
        wrapper->methods.xSectorSize = [](sqlite3_file* f) {
            return self(f)->real()->pMethods->xSectorSize(self(f)->real());
        };
        wrapper->methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return self(f)->real()->pMethods->xDeviceCharacteristics(self(f)->real());
        };
        if (wrapper->methods.iVersion >= 2) {
            wrapper->methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                if (self(f)->watched && self(f)->owner->fault_ == Fault::NoRoom) return SQLITE_IOERR_SHMSIZE;
                if (self(f)->watched && self(f)->owner->fault_ == Fault::ReadOnlyFolder) return SQLITE_CANTOPEN;
                return self(f)->real()->pMethods->xShmMap(self(f)->real(), page, size, extend, out);
            };
            wrapper->methods.xShmLock = [](sqlite3_file* f, int offset, int n, int lockFlags) {
                return self(f)->real()->pMethods->xShmLock(self(f)->real(), offset, n, lockFlags);
            };
            wrapper->methods.xShmBarrier = [](sqlite3_file* f) {
                self(f)->real()->pMethods->xShmBarrier(self(f)->real());
            };
            wrapper->methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return self(f)->real()->pMethods->xShmUnmap(self(f)->real(), deleteFlag);
            };
        }
        if (wrapper->methods.iVersion >= 3) {
            // Memory-mapped reads would bypass xRead and with it the read faults.
            wrapper->methods.iVersion = 2;
            wrapper->methods.xFetch = nullptr;
            wrapper->methods.xUnfetch = nullptr;
        }
        file->pMethods = &wrapper->methods;
        return SQLITE_OK;
    }

    std::string pathPart_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    Fault fault_ = Fault::None;
    int remaining_ = 0;
    int failures_ = 0;
    int writes_ = 0;
};

}  // namespace slots::testing
