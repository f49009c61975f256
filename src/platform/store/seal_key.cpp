/*
 * Loads the key that seals protected values from its file, or makes and stores one when there is
 * none to use. A read sorts the file into four results, and both public functions branch on them:
 * a good key is returned, a damaged file is put aside, and a file that cannot be opened is never
 * replaced. New keys go through a temporary file and a rename, so the key's path holds either the
 * old file or a complete new one.
 */
#include "platform/store/seal_key.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/log.hpp"
#include "platform/crypto/secure_random.hpp"
#include "platform/store/data_sync.hpp"

namespace slots {

namespace {

enum class ReadResult { Read, Missing, Damaged, Failed };

ReadResult readKey(const std::filesystem::path& file, SealKey& key) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // Only ENOENT counts as Missing. Any other error may hide a key that still exists, so callers
    // must not write a new one over it.
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    (void)::fchmod(fd, 0600);
    // One byte larger than a key, so a file that is too long shows itself: a 40-byte file fills
    // all 33 bytes and fails the size test below, while a 32-byte one stops at 32.
    std::array<std::uint8_t, sizeof(SealKey) + 1> buffer{};
    std::size_t size = 0;
    while (size < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + size, buffer.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (size != key.size()) return ReadResult::Damaged;
    std::memcpy(key.data(), buffer.data(), key.size());
    return ReadResult::Read;
}

// A write may take only part of the data: if 20 of 32 bytes go out, the next round starts at byte
// 20 with 12 left.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeKey(const std::filesystem::path& file, const SealKey& key) {
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The fchmod covers a leftover temporary file, whose old mode open would keep. The fsync must
    // come before the rename, or a power cut could leave the final name on a file without its
    // bytes.
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself must reach the disk, or a power cut could bring back a key-less directory
    // while the stores already hold values sealed with this key.
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    dataDirChanged();
    return true;
}

void moveAside(const std::filesystem::path& file) {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::error_code ec;
    std::filesystem::rename(file, file.string() + ".damaged-" + std::to_string(stamp), ec);
    if (ec) std::filesystem::remove(file, ec);
}

// Removes the key file and makes the removal reach the disk.
void removeKeyFile(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0) return;
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace

std::optional<SealKey> loadSealKey(const std::filesystem::path& keyFile, const std::filesystem::path& olderKeyFile) {
    SealKey older{};
    // With equal paths the single key would match itself below and be deleted as a duplicate.
    const bool hasOlder = olderKeyFile != keyFile && readKey(olderKeyFile, older) == ReadResult::Read;
    SealKey current{};
    const ReadResult found = readKey(keyFile, current);
    if (found == ReadResult::Read) {
        // Equal keys are what a move leaves when it stops between writing the new file and
        // removing the old one; this finishes it.
        if (hasOlder && older == current) {
            removeKeyFile(olderKeyFile);
        } else if (hasOlder) {
            log::warn("a seal key beside the data is not this install's; it is put away unused");
            moveAside(olderKeyFile);
        }
        return current;
    }
    if (found == ReadResult::Damaged) {
        log::error("seal key " + keyFile.string() + " is damaged; protected values saved before read as absent");
        moveAside(keyFile);
    }
    if (!hasOlder) {
        if (found == ReadResult::Failed) {
            log::error("seal key " + keyFile.string() + " cannot be read: " + std::strerror(errno));
            return std::nullopt;
        }
        return loadOrCreateSealKey(keyFile);
    }
    // The key of an earlier version, beside the data: it becomes the install's key.
    if (found != ReadResult::Failed && writeKey(keyFile, older)) {
        // Removed only after the new file is written, so at least one copy exists throughout.
        removeKeyFile(olderKeyFile);
        log::info("moved the seal key out of the data directory to " + keyFile.parent_path().string());
    } else {
        log::error("seal key cannot be moved to " + keyFile.string() + "; it stays beside the data for now");
    }
    // Returned even when the move failed, so values sealed with it still open; the next start
    // tries the move again.
    return older;
}

std::optional<SealKey> loadOrCreateSealKey(const std::filesystem::path& file) {
    SealKey key{};
    switch (readKey(file, key)) {
        case ReadResult::Read:
            return key;
        case ReadResult::Failed:
            log::error("seal key " + file.string() + " cannot be read: " + std::strerror(errno));
            return std::nullopt;
        case ReadResult::Damaged:
            log::error("seal key " + file.string() +
                       " is damaged; protected values saved before read as absent");
            moveAside(file);
            break;
        case ReadResult::Missing:
            break;
    }
    if (!crypto::secureRandomBytes(key)) {
        log::error("no secure random bytes for a seal key");
        return std::nullopt;
    }
    // A key that could not be stored is not handed out: values sealed with it would be unreadable
    // at the next start.
    if (!writeKey(file, key)) {
        log::error("seal key " + file.string() + " cannot be written: " + std::strerror(errno));
        return std::nullopt;
    }
    log::info("made a new seal key");
    return key;
}

}  // namespace slots
