/*
 * Computes SHA-256 digests of memory and files through OpenSSL, draws random version 4 UUIDs from
 * the kernel, and writes times as UTC text. A hasher owns one OpenSSL context and calls through a
 * table of function pointers that the whole process shares. Message bytes go in through update in
 * as many pieces as the caller likes, and finish returns the 32 bytes and resets the context. The
 * one-shot digests run that same sequence on a local hasher. Failures surface as exceptions.
 */
#include "Platform/Identity.hpp"

#include <cerrno>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/random.h>
#include <unistd.h>

namespace Platform {

namespace {

// OpenSSL's digest calls, loaded on the first digest: most runs of the preview program
// make none, and a library loaded at start costs every run its relocations and pages.
struct Crypto {
    // decltype only reads the types from OpenSSL's header, so naming these functions here creates
    // no link-time need for the library.
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_DigestInit_ex) init = nullptr;
    decltype(&EVP_DigestUpdate) update = nullptr;
    decltype(&EVP_DigestFinal_ex) finish = nullptr;
};

// All or nothing: a missing library or a single missing symbol gives nullopt, so a returned table
// has no null entry.
std::optional<Crypto> loadCrypto() {
    // Never closed: the calls stay bound until the process ends.
    void* handle = dlopen(TAVOLIN_CRYPTO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    Crypto crypto;
    const auto bind = [handle](auto& call, const char* name) {
        // call is a reference, and the cast needs the plain function pointer type beneath it.
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(handle, name));
        return call != nullptr;
    };
    if (!bind(crypto.newContext, "EVP_MD_CTX_new") || !bind(crypto.freeContext, "EVP_MD_CTX_free") ||
        !bind(crypto.sha256, "EVP_sha256") || !bind(crypto.init, "EVP_DigestInit_ex") ||
        !bind(crypto.update, "EVP_DigestUpdate") || !bind(crypto.finish, "EVP_DigestFinal_ex")) {
        dlclose(handle);
        return std::nullopt;
    }
    return crypto;
}

const Crypto& crypto() {
    // Initialised once, even when threads race here. A failed load is remembered too: later calls
    // throw without trying the library again.
    static const std::optional<Crypto> loaded = loadCrypto();
    if (!loaded) throw std::runtime_error("SHA-256 is unavailable");
    return *loaded;
}

}  // namespace

struct SHA256::Context {
    Context() : calls(crypto()), digest(calls.newContext()) {
        // The destructor does not run when a constructor throws, so the context is freed here.
        // EVP_MD_CTX_free accepts the null that a failed allocation leaves.
        if (digest == nullptr || calls.init(digest, calls.sha256(), nullptr) != 1) {
            calls.freeContext(digest);
            throw std::runtime_error("SHA-256 is unavailable");
        }
    }
    ~Context() { calls.freeContext(digest); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    // Must stay declared before digest, whose initialiser already calls through it.
    const Crypto& calls;
    EVP_MD_CTX* digest;
};

SHA256::SHA256() : context_(std::make_unique<Context>()) {}

SHA256::~SHA256() = default;

void SHA256::update(std::span<const std::uint8_t> bytes) {
    if (context_->calls.update(context_->digest, bytes.data(), bytes.size()) != 1) {
        throw std::runtime_error("SHA-256 update failed");
    }
}

std::array<std::uint8_t, 32> SHA256::finish() {
    std::array<std::uint8_t, 32> result{};
    unsigned int length = 0;
    if (context_->calls.finish(context_->digest, result.data(), &length) != 1 || length != result.size()) {
        throw std::runtime_error("SHA-256 finish failed");
    }
    // Ready for a new message, as a freshly made hasher would be.
    context_->calls.init(context_->digest, context_->calls.sha256(), nullptr);
    return result;
}

std::array<std::uint8_t, 32> SHA256::digest(std::span<const std::uint8_t> bytes) {
    SHA256 hasher;
    hasher.update(bytes);
    return hasher.finish();
}

std::array<std::uint8_t, 32> SHA256::digestOfFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + path.string());
    // Closes the descriptor on every way out, including a throw from read or from the hasher.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    SHA256 hasher;
    // One mebibyte on the heap, reused for each read, so memory use does not grow with the file.
    std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0) {
            // A signal interrupted the read before any data arrived; nothing was lost, so it is
            // repeated.
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "read " + path.string());
        }
        if (count == 0) break;
        hasher.update(std::span(buffer.data(), static_cast<std::size_t>(count)));
    }
    return hasher.finish();
}

std::string SHA256::hex(std::span<const std::uint8_t> digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // High four bits first: 0xA7 becomes "a7".
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

std::string makeUUID() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may deliver fewer bytes than asked, so each pass requests only the rest.
        const ssize_t count = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (count < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(count);
    }
    // The two masks leave 122 random bits. For example, 0x9C here becomes 0x4C, and 0xE5 in byte 8
    // becomes 0xA5.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant

    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits: 32 digits and 4
        // dashes make 36.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

std::string iso8601UTC(std::chrono::system_clock::time_point time) {
    // floor rounds towards the past, also before 1970: half a second before the epoch gives
    // 23:59:59 of the day before, not midnight.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm parts{};
    if (::gmtime_r(&seconds, &parts) == nullptr) throw std::runtime_error("time out of range");
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return std::string(text, length);
}

}  // namespace Platform
