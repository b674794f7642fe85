#include "platform/os/windows_files.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/failure.hpp"
#include "platform/os/wide_text.hpp"
#include "platform/os/windows_errors.hpp"

namespace sapperon::windows {

namespace {

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::uint64_t offset_of(int record_number) {
    return static_cast<std::uint64_t>(record_number - 1) * static_cast<std::uint64_t>(record_size);
}

// Closes a file handle when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }
    void reset() {
        if (valid()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    [[nodiscard]] HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// Reads up to `size` bytes at `offset`, stopping early only at the end of the file.
// The count read, or -1 with the thread's last error set.
std::int64_t read_at(HANDLE file, std::uint8_t* bytes, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED position = at(offset + done);
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1U << 20));
        if (ReadFile(file, bytes + done, want, &got, &position) == 0) {
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            return -1;
        }
        if (got == 0) break;
        done += got;
    }
    return static_cast<std::int64_t>(done);
}

// Writes all `size` bytes at `offset`; false with the last error set when that failed.
bool write_at(HANDLE file, const std::uint8_t* bytes, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED position = at(offset + done);
        DWORD put = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1U << 20));
        if (WriteFile(file, bytes + done, want, &put, &position) == 0) return false;
        if (put == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += put;
    }
    return true;
}

bool is_directory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The failure number of an error met at `path`: a directory where the file should
// be is a path/file access error, as it is on other systems, though Windows calls
// it access denied.
int failure_number_at(const std::wstring& path, DWORD error) {
    if (error == ERROR_ACCESS_DENIED && is_directory(path)) return failure_number::path_file_access_error;
    return failure_number_from_windows_error(error);
}

// Whether `name` is one of the new files a write makes of `file`: file.PID-N.new.
bool is_copy_name(const std::wstring& name, const std::wstring& file) {
    const std::wstring suffix = L".new";
    if (name.size() <= file.size() + 1 + suffix.size() || name.compare(0, file.size(), file) != 0 ||
        name[file.size()] != L'.' || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::wstring tag = name.substr(file.size() + 1, name.size() - file.size() - 1 - suffix.size());
    const std::size_t dash = tag.find(L'-');
    const auto digits = [](const std::wstring& text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    };
    return dash != std::wstring::npos && digits(tag.substr(0, dash)) && digits(tag.substr(dash + 1));
}

// The name of the file's lock: the same for every spelling of the path.
std::wstring lock_name(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    full.resize(length == 0 ? 0 : length);
    if (full.empty()) full = path;
    CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
    for (const wchar_t c : full) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 0x100000001b3ULL;
    }
    wchar_t name[64];
    swprintf(name, 64, L"Local\\SAPPERON-file-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

}  // namespace

FileLock::FileLock(const std::wstring& path, unsigned long wait_ms) : wait_ms_(wait_ms) {
    mutex_ = CreateMutexW(nullptr, FALSE, lock_name(path).c_str());
    if (mutex_ == nullptr) throw Failure(failure_number_from_windows_error(GetLastError()), "locking the file");
}

FileLock::~FileLock() { CloseHandle(mutex_); }

void FileLock::acquire() {
    // WAIT_ABANDONED: a game that held the lock died; the lock is ours now, and the
    // file is whole, since every change of it is one move.
    const DWORD result = WaitForSingleObject(mutex_, wait_ms_);
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) return;
    throw FileBusy("waiting for another game to let go of the file");
}

bool FileLock::try_acquire() {
    const DWORD result = WaitForSingleObject(mutex_, 0);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

void FileLock::release() { ReleaseMutex(mutex_); }

namespace {

// Holds a lock for as long as it lives.
class Locked {
public:
    explicit Locked(FileLock& lock) : lock_(lock) { lock_.acquire(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    ~Locked() { lock_.release(); }

private:
    FileLock& lock_;
};

}  // namespace

WindowsRecordFile::WindowsRecordFile(std::wstring path, std::string name, unsigned long hold_wait_ms)
    : path_(std::move(path)), name_(std::move(name)), lock_(std::make_unique<FileLock>(path_, hold_wait_ms)) {}

void WindowsRecordFile::hold(FileHold kind) {
    (void)kind;
    require_open();
    if (held_) return;
    lock_->acquire();
    held_ = true;
}

bool WindowsRecordFile::try_hold(FileHold kind) {
    (void)kind;
    require_open();
    if (held_) return true;
    held_ = lock_->try_acquire();
    return held_;
}

void WindowsRecordFile::release() noexcept {
    if (!held_) return;
    held_ = false;
    lock_->release();
}

void WindowsRecordFile::require_open() const {
    if (!open_) throw Failure(failure_number::bad_file_number, "the file is not open");
}

void WindowsRecordFile::fail(unsigned long error, const char* doing) {
    const int number = failure_number_at(path_, error);
    // Out of space: the file is closed before the failure is reported, so that the
    // report may delete it.
    if (number == failure_number::disk_full) open_ = false;
    throw Failure(number, std::string(doing) + " " + name_);
}

bool WindowsRecordFile::read(int n, Record& record) {
    require_open();
    check_record_numbers(n, 1);
    record.fill(0);
    const Locked locked(*lock_);
    const Handle file(
        CreateFileW(path_.c_str(), GENERIC_READ, share_all, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) fail(GetLastError(), "reading");
    const std::int64_t got = read_at(file.get(), record.data(), record.size(), offset_of(n));
    if (got < 0) fail(GetLastError(), "reading");
    return static_cast<std::size_t>(got) == record_size;
}

void WindowsRecordFile::write(int first, std::span<const Record> records) {
    require_open();
    check_record_numbers(first, records.size());
    if (records.empty()) return;
    const Locked locked(*lock_);
    // Opened for writing, though the new content goes to a new file: a file the
    // player may not change stays as it is.
    Handle file(CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, share_all, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) fail(GetLastError(), "writing");
    const auto in_place = [&](HANDLE target) {
        for (std::size_t r = 0; r < records.size(); ++r) {
            if (!write_at(target, records[r].data(), record_size, offset_of(first + static_cast<int>(r)))) {
                fail(GetLastError(), "writing");
            }
        }
        if (GetFileType(target) == FILE_TYPE_DISK && FlushFileBuffers(target) == 0) fail(GetLastError(), "writing");
    };
    LARGE_INTEGER size{};
    const bool on_disk = GetFileType(file.get()) == FILE_TYPE_DISK && GetFileSizeEx(file.get(), &size) != 0;
    const auto old_size = static_cast<std::uint64_t>(size.QuadPart);
    if (!on_disk || old_size > largest_copied_file) return in_place(file.get());

    // The file as it is now, another game's last save included, with the records put in.
    const std::uint64_t start = offset_of(first);
    const std::uint64_t end = start + records.size() * record_size;
    std::vector<std::uint8_t> content(static_cast<std::size_t>(std::max(old_size, end)), 0);
    if (read_at(file.get(), content.data(), static_cast<std::size_t>(old_size), 0) < 0) fail(GetLastError(), "writing");
    for (std::size_t r = 0; r < records.size(); ++r) {
        std::copy(records[r].begin(), records[r].end(),
                  content.begin() + static_cast<std::ptrdiff_t>(start + r * record_size));
    }

    // Beside the file, under a name of this game's own.
    std::wstring fresh_path;
    HANDLE fresh = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && fresh == INVALID_HANDLE_VALUE; ++attempt) {
        fresh_path = path_ + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                     std::to_wstring(++temporary_count_) + L".new";
        fresh = CreateFileW(fresh_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (fresh == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    // A folder that may not be written: the file itself may.
    if (fresh == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) return in_place(file.get());
    if (fresh == INVALID_HANDLE_VALUE) fail(GetLastError(), "writing");
    const auto abandon = [&](DWORD error) {
        CloseHandle(fresh);
        DeleteFileW(fresh_path.c_str());
        fail(error, "writing");
    };
    if (!write_at(fresh, content.data(), content.size(), 0)) abandon(GetLastError());
    if (FlushFileBuffers(fresh) == 0) abandon(GetLastError());
    CloseHandle(fresh);
    // The old file is still open here (for this game alone, which shares it for
    // deletion), and Windows puts a new file in its place only once it is closed.
    // ReplaceFile gives the new file the old one's owner, ACL and attributes.
    file.reset();
    if (ReplaceFileW(path_.c_str(), fresh_path.c_str(), nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr) == 0) {
        const DWORD error = GetLastError();
        // Removed meanwhile: the new file takes the free name.
        const bool gone = error == ERROR_FILE_NOT_FOUND &&
                          MoveFileExW(fresh_path.c_str(), path_.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        if (!gone) {
            DeleteFileW(fresh_path.c_str());
            // It cannot take the old one's place (a file another program keeps
            // open, a name it may not replace): the old one is changed instead.
            const Handle again(CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, share_all, nullptr, OPEN_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!again.valid()) fail(error, "writing");
            in_place(again.get());
        }
    }
    if (held_) remove_stale_copies();
}

void WindowsRecordFile::remove_stale_copies() noexcept {
    // NAME.PID-N.new: a copy that a live game is writing is open with no sharing,
    // and cannot be deleted.
    const std::size_t slash = path_.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : path_.substr(0, slash + 1);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((path_ + L".*.new").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    const std::wstring base = slash == std::wstring::npos ? path_ : path_.substr(slash + 1);
    do {
        const std::wstring name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !is_copy_name(name, base)) continue;
        DeleteFileW((folder + name).c_str());
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
}

std::string WindowsFileSystem::path_of(const std::string& name) const {
    const bool absolute =
        (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
    if (directory_.empty() || absolute) return name;
    const char last = directory_.back();
    return last == '\\' || last == '/' ? directory_ + name : directory_ + "\\" + name;
}

bool WindowsFileSystem::exists(const std::string& name) {
    return GetFileAttributesW(to_wide(path_of(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::unique_ptr<RecordFile> WindowsFileSystem::open(const std::string& name) {
    const std::string path = path_of(name);
    const std::wstring wide = to_wide(path);
    // A read-only file is the player's word that it stays as it is.  Windows
    // refuses to open it for writing; so does this where the system itself would
    // let an administrator through (Wine run by root).
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        throw Failure(failure_number::permission_denied, "opening " + path);
    }
    const Handle file(CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, share_all, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) throw Failure(failure_number_at(wide, GetLastError()), "opening " + path);
    if (GetFileType(file.get()) == FILE_TYPE_PIPE) {
        // A pipe would hold the game up at its first read.
        throw Failure(failure_number::path_file_access_error, "opening " + path);
    }
    return std::make_unique<WindowsRecordFile>(wide, path, hold_wait_ms_);
}

void WindowsFileSystem::remove(const std::string& name) {
    const std::string path = path_of(name);
    const std::wstring wide = to_wide(path);
    if (DeleteFileW(wide.c_str()) == 0) throw Failure(failure_number_at(wide, GetLastError()), "deleting " + path);
}

}  // namespace sapperon::windows
