#pragma once
// Holds SQLite in the middle of its work until the test lets it go: while a
// HeldRead lives, every database file the process opens is read through a
// file layer of its own, which stops the first read at one place of one file
// and waits there, inside the statement that asked for the page, until
// Release. A test then acts while the statement is certainly running (presses
// Cancel, raises a stop) and sees what becomes of it, whatever the machine's
// speed.
//
// The layer leaves memory mapping off for the files it serves, so that every
// page comes through a read it sees. Files opened before it lives are not
// affected.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace varnel::test {

class HeldRead {
public:
    // Holds the first read at byte `offset` of a database file whose path ends with `pathEnd`.
    HeldRead(std::string pathEnd, sqlite3_int64 offset) : pathEnd_(std::move(pathEnd)), offset_(offset) {
        Layer& layer = TheLayer();
        std::lock_guard<std::mutex> hold(layer.lock);
        if (layer.active) throw std::logic_error("one HeldRead at a time");
        if (sqlite3_vfs_register(&layer.vfs, 1) != SQLITE_OK) throw std::runtime_error("the file layer did not register");
        layer.active = this;
    }
    // Lets a held read go on and puts SQLite's own file layer back.
    ~HeldRead() {
        Release();
        Layer& layer = TheLayer();
        std::lock_guard<std::mutex> hold(layer.lock);
        sqlite3_vfs_unregister(&layer.vfs);
        sqlite3_vfs_register(layer.real, 1);
        layer.active = nullptr;
    }
    HeldRead(const HeldRead&) = delete;
    HeldRead& operator=(const HeldRead&) = delete;

    // Waits until the read is held; false when it was not within `limit` (generous: it only
    // ends a test that went wrong).
    bool WaitHeld(std::chrono::seconds limit = std::chrono::seconds(60)) {
        Layer& layer = TheLayer();
        std::unique_lock<std::mutex> hold(layer.lock);
        return layer.changed.wait_for(hold, limit, [this] { return held_; });
    }
    // Lets the held read (and every later one) go on.
    void Release() {
        Layer& layer = TheLayer();
        {
            std::lock_guard<std::mutex> hold(layer.lock);
            released_ = true;
        }
        layer.changed.notify_all();
    }
    // Reads of the watched file after the release.
    int ReadsAfterRelease() const {
        std::lock_guard<std::mutex> hold(TheLayer().lock);
        return readsAfterRelease_;
    }

    // Gives the database file at `path` some free pages (a table filled and dropped): its
    // tables stay as they were.
    static void AddFreePages(const std::string& path) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db,
                              "CREATE TABLE HeldReadScratch (x BLOB);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                              "INSERT INTO HeldReadScratch SELECT zeroblob(2000) FROM n;"
                              "DROP TABLE HeldReadScratch;",
                              nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        if (rc != SQLITE_OK) throw std::runtime_error("no free pages added to " + path);
    }
    // Where the first page of a database file's list of free pages stands in the file (from its
    // header). No statement reads a free page: only a check of the whole file does.
    static sqlite3_int64 FreeListOffset(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string h(100, '\0');
        if (!in.read(h.data(), 100)) throw std::runtime_error("no database header in " + path);
        const auto byte = [&](int i) { return static_cast<unsigned>(static_cast<unsigned char>(h[i])); };
        const unsigned size = (byte(16) << 8) | byte(17);
        const unsigned page = (byte(32) << 24) | (byte(33) << 16) | (byte(34) << 8) | byte(35);
        if (page == 0) throw std::runtime_error(path + " has no free page");
        return static_cast<sqlite3_int64>(page - 1) * (size == 1 ? 65536 : size);
    }

private:
    // A file of the layer: SQLite's own file behind it.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool watched;
    };
    struct Layer {
        std::mutex lock;
        std::condition_variable changed;
        HeldRead* active = nullptr;
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs vfs{};
        sqlite3_io_methods methods{};
    };

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    // The read of one page of a watched file: held once, until the release.
    static void Reading(File* f, sqlite3_int64 offset) {
        if (!f->watched) return;
        Layer& layer = TheLayer();
        std::unique_lock<std::mutex> hold(layer.lock);
        HeldRead* self = layer.active;
        if (!self) return;
        if (self->released_) {
            ++self->readsAfterRelease_;
            return;
        }
        if (self->held_ || offset != self->offset_) return;
        self->held_ = true;
        layer.changed.notify_all();
        layer.changed.wait(hold, [self] { return self->released_; });
    }

    static Layer& TheLayer() {
        static Layer* layer = [] {
            auto* l = new Layer;  // lives as long as the process: files may outlive a HeldRead
            if (!l->real) throw std::runtime_error("no SQLite file layer");
            l->vfs = *l->real;
            l->vfs.iVersion = 2;
            l->vfs.szOsFile = static_cast<int>(sizeof(File)) + l->real->szOsFile;
            l->vfs.zName = "varnel-held-read";
            l->vfs.pNext = nullptr;
            l->vfs.xOpen = &Open;
            // The real layer's own calls with the real layer as their first argument.
            l->vfs.xDelete = [](sqlite3_vfs*, const char* n, int s) { return TheLayer().real->xDelete(TheLayer().real, n, s); };
            l->vfs.xAccess = [](sqlite3_vfs*, const char* n, int f, int* o) {
                return TheLayer().real->xAccess(TheLayer().real, n, f, o);
            };
            l->vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
                return TheLayer().real->xFullPathname(TheLayer().real, n, size, out);
            };
            l->vfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return TheLayer().real->xDlOpen(TheLayer().real, n); };
            l->vfs.xDlError = [](sqlite3_vfs*, int n, char* out) { TheLayer().real->xDlError(TheLayer().real, n, out); };
            l->vfs.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return TheLayer().real->xDlSym(TheLayer().real, h, s); };
            l->vfs.xDlClose = [](sqlite3_vfs*, void* h) { TheLayer().real->xDlClose(TheLayer().real, h); };
            l->vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) {
                return TheLayer().real->xRandomness(TheLayer().real, n, out);
            };
            l->vfs.xSleep = [](sqlite3_vfs*, int us) { return TheLayer().real->xSleep(TheLayer().real, us); };
            l->vfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return TheLayer().real->xCurrentTime(TheLayer().real, t); };
            l->vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
                return TheLayer().real->xGetLastError(TheLayer().real, n, out);
            };
            l->vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
                return TheLayer().real->xCurrentTimeInt64(TheLayer().real, t);
            };
            l->vfs.xSetSystemCall = nullptr;
            l->vfs.xGetSystemCall = nullptr;
            l->vfs.xNextSystemCall = nullptr;

            // Version 2: no memory mapping, so every page is read.
            sqlite3_io_methods& m = l->methods;
            m.iVersion = 2;
            m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
            m.xRead = [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
                Reading(reinterpret_cast<File*>(f), offset);
                return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
            };
            m.xWrite = [](sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
                return Real(f)->pMethods->xWrite(Real(f), in, amount, offset);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); };
            m.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); };
            m.xLock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); };
            m.xUnlock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                // Memory mapping stays off whatever the connection asks.
                if (op == SQLITE_FCNTL_MMAP_SIZE) return SQLITE_NOTFOUND;
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            };
            m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
            m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
            };
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); };
            return l;
        }();
        return *layer;
    }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        Layer& layer = TheLayer();
        auto* f = reinterpret_cast<File*>(file);
        f->base.pMethods = nullptr;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->watched = false;
        const int rc = layer.real->xOpen(layer.real, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        f->base.pMethods = &layer.methods;
        std::lock_guard<std::mutex> hold(layer.lock);
        if (HeldRead* self = layer.active; self && name && (flags & SQLITE_OPEN_MAIN_DB)) {
            const std::string path = name;
            f->watched = path.size() >= self->pathEnd_.size() &&
                         path.compare(path.size() - self->pathEnd_.size(), self->pathEnd_.size(), self->pathEnd_) == 0;
        }
        return SQLITE_OK;
    }

    std::string pathEnd_;
    sqlite3_int64 offset_;
    bool held_ = false;
    bool released_ = false;
    int readsAfterRelease_ = 0;
};

}  // namespace varnel::test
