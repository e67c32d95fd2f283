#pragma once
// A file layer under SQLite that ends the process at the n-th write to any
// database file, as a phone killing the game in the middle of a save would.
// Installed as the default layer in a child process before the store opens.
// It can also fail one write (a full disk) or the syncs (a failing disk)
// and go on, in the test's own process: uninstall it afterwards.

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

namespace crashing_vfs {

/// Exit code of a process the layer ended.
inline constexpr int kKilled = 77;

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs shim{};
    sqlite3_io_methods methods{};
    long writesLeft = -1;           ///< < 0: never crash
    long writesBeforeFailure = -1;  ///< < 0: no write fails; else that many pass, then one fails
    bool syncsFail = false;
    long failedWrites = 0;
    long failedSyncs = 0;
};

inline State& state() {
    static State s;
    return s;
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // follows this header in the same allocation
};

inline sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

inline int xClose(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}
inline int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return realOf(f)->pMethods->xRead(realOf(f), p, n, o);
}
inline int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (state().writesLeft >= 0 && state().writesLeft-- == 0) ::_exit(kKilled);
    if (state().writesBeforeFailure >= 0 && state().writesBeforeFailure-- == 0) {
        ++state().failedWrites;
        return SQLITE_FULL;
    }
    return realOf(f)->pMethods->xWrite(realOf(f), p, n, o);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
inline int xSync(sqlite3_file* f, int flags) {
    if (state().syncsFail) {
        ++state().failedSyncs;
        return SQLITE_IOERR_FSYNC;
    }
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
inline int xLock(sqlite3_file* f, int l) {
    return realOf(f)->pMethods->xLock(realOf(f), l);
}
inline int xUnlock(sqlite3_file* f, int l) {
    return realOf(f)->pMethods->xUnlock(realOf(f), l);
}
inline int xCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
inline int xFileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
inline int xSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
inline int xDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
inline int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, p);
}
inline int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
inline void xShmBarrier(sqlite3_file* f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
inline int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}

inline int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->base.pMethods = nullptr;
    sqlite3_vfs* real = state().real;
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    if (rc == SQLITE_OK && file->real->pMethods != nullptr) {
        State& s = state();
        // Version 2 methods: no memory-mapped reads, so nothing bypasses xRead/xWrite.
        s.methods = sqlite3_io_methods{2,
                                       xClose,
                                       xRead,
                                       xWrite,
                                       xTruncate,
                                       xSync,
                                       xFileSize,
                                       xLock,
                                       xUnlock,
                                       xCheckReservedLock,
                                       xFileControl,
                                       xSectorSize,
                                       xDeviceCharacteristics,
                                       xShmMap,
                                       xShmLock,
                                       xShmBarrier,
                                       xShmUnmap,
                                       nullptr,
                                       nullptr};
        file->base.pMethods = &s.methods;
    }
    return rc;
}

/// Makes the layer SQLite's default; from then on the process ends at the
/// write after `writes` more have passed, once armed (see arm).
inline void install() {
    State& s = state();
    s.real = sqlite3_vfs_find(nullptr);
    s.shim = *s.real;
    s.shim.zName = "crashing";
    s.shim.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    s.shim.xOpen = xOpen;
    s.shim.pNext = nullptr;
    sqlite3_vfs_register(&s.shim, 1);
}

/// The process ends at the (`writes` + 1)-th write from now.
inline void arm(long writes) {
    state().writesLeft = writes;
}

/// The (`writes` + 1)-th write from now fails as on a full disk; the others pass.
inline void failWriteAfter(long writes) {
    state().writesBeforeFailure = writes;
    state().failedWrites = 0;
}

/// Every sync fails from now on (or passes again).
inline void failSyncs(bool fail) {
    state().syncsFail = fail;
    state().failedSyncs = 0;
}

/// SQLite's own layer is the default again; nothing fails or ends any more.
inline void uninstall() {
    State& s = state();
    if (s.real == nullptr) return;
    sqlite3_vfs_unregister(&s.shim);
    sqlite3_vfs_register(s.real, 1);
    s.writesLeft = -1;
    s.writesBeforeFailure = -1;
    s.syncsFail = false;
}

}  // namespace crashing_vfs
