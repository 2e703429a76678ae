/*
 * Streams an HTTP body into a file and computes a file's SHA-256. While curl_easy_perform runs,
 * the header callback judges the status, notes the announced length and opens the file, and the
 * body callback gathers bytes that flush writes out. Both work on one Transfer that lives on
 * download's stack. Afterwards download writes the remainder, closes the file and turns the
 * outcome into one result, looking at file errors before curl's own code.
 */
#include "self_update/download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace self_update {
namespace {

// Also the size of file_sha256's reads.
constexpr std::size_t block_size = 262'144;
constexpr auto progress_interval = std::chrono::milliseconds(150);

// The body arrives in curl's pieces; it is gathered into 256 KiB blocks before each write.
struct Transfer {
    // Stays -1 until a success status has arrived, so it also tells whether the body stage was
    // reached.
    int fd = -1;
    std::vector<char> block;
    // Counts bytes written to the file; those still in `block` are not included.
    std::uint64_t received = 0;
    std::optional<std::uint64_t> total;
    const Progress* progress = nullptr;
    std::chrono::steady_clock::time_point last_call = std::chrono::steady_clock::now();
    // Kept here because curl itself reports only that a callback refused the data.
    std::optional<std::string> save_error;
    bool status_ok = true;

    // Writes the whole block, going on after short or interrupted writes. A write of 0 bytes
    // counts as a failure, so the loop cannot spin without progress.
    bool flush() {
        std::size_t done = 0;
        while (done < block.size()) {
            ssize_t n = ::write(fd, block.data() + done, block.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                save_error = n < 0 ? std::strerror(errno) : "nothing was written";
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        received += block.size();
        block.clear();
        auto now = std::chrono::steady_clock::now();
        // The pointer is set by download; what is tested is whether the function it points to is
        // empty. The clock starts with the Transfer, so the first report comes no sooner than 150
        // ms in.
        if (*progress && now - last_call >= progress_interval) {
            (*progress)(received, total);
            last_call = now;
        }
        return true;
    }
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    // Claiming the bytes as taken lets the transfer finish normally, so download can report the
    // status instead of a write error.
    if (!t->status_ok) return bytes;  // an error page is not saved
    std::size_t taken = 0;
    while (taken < bytes) {
        std::size_t room = block_size - t->block.size();
        // With 262,000 bytes gathered and 16,384 arriving, 144 fill the block, flush empties it,
        // and the other 16,240 start the next one.
        std::size_t piece = std::min(room, bytes - taken);
        t->block.insert(t->block.end(), data + taken, data + taken + piece);
        taken += piece;
        // Returning fewer bytes than were offered makes curl abort the transfer; save_error holds
        // the reason.
        if (t->block.size() == block_size && !t->flush()) return 0;
    }
    return bytes;
}

// For a code not listed the phrase is empty and download's message carries the number alone.
std::string reason_phrase(long status) {
    switch (status) {
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 410: return "Gone";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "";
    }
}

}  // namespace

korvane::Result<void> download(const std::string& url, const std::filesystem::path& destination,
                               const Progress& progress) {
    // Runs once per process, on the first call; later calls reuse the outcome, a failure included.
    static const bool curl_ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_ready ? curl_easy_init() : nullptr,
                                                             curl_easy_cleanup);
    if (!curl) return korvane::fail("Couldn't start the download: the HTTP client could not be made");

    // Only the status and headers decide whether a body is wanted, so the file is opened once
    // the status is known to be a success.
    Transfer t;
    t.progress = &progress;
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    // Holds both the first address and the redirects to HTTP and HTTPS, out of all the schemes
    // curl may know.
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 15L);
    // Limits the whole transfer to 15 minutes, however steadily data still arrives.
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 900L);
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &t);

    // The header callback sees the final status line first: open the file then.
    struct Head {
        Transfer* t;
        const std::filesystem::path* destination;
        std::optional<std::string> open_error;
        CURL* curl;
    } head{&t, &destination, std::nullopt, curl.get()};
    // The plus makes the lambda a plain function pointer; curl_easy_setopt is variadic and would
    // otherwise be passed the closure object.
    auto on_header = +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
        auto* h = static_cast<Head*>(user);
        std::size_t bytes = size * count;
        std::string_view line(data, bytes);
        if (line == "\r\n" || line == "\n") {  // end of one response's headers
            long status = 0;
            curl_easy_getinfo(h->curl, CURLINFO_RESPONSE_CODE, &status);
            // The destination is left alone here; the response that follows brings its own headers
            // through this callback.
            if (status >= 300 && status < 400) return bytes;  // a redirect follows
            h->t->status_ok = status >= 200 && status <= 299;
            if (!h->t->status_ok) return bytes;
            curl_off_t length = -1;
            curl_easy_getinfo(h->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            // Curl gives -1 for an unknown length. The total then stays empty and the size check
            // at the end is skipped.
            if (length >= 0) h->t->total = static_cast<std::uint64_t>(length);
            if (h->t->fd < 0) {
                // An older file is cut only now, after a success status, so an answer such as 404
                // leaves it as it was.
                h->t->fd = ::open(h->destination->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
                if (h->t->fd < 0) {
                    h->open_error = std::strerror(errno);
                    return 0;
                }
            }
        }
        return bytes;
    };
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &head);

    CURLcode code = curl_easy_perform(curl.get());
    // Writes what did not fill a block: of 600,000 bytes, two full blocks are already out and
    // 75,712 remain. After a failed transfer the gathered bytes are dropped.
    bool flushed = code == CURLE_OK && t.fd >= 0 && !t.block.empty() ? t.flush() : true;
    if (t.fd >= 0) ::close(t.fd);

    // File errors come first, since curl's code for them would only say that a callback failed.
    if (head.open_error) return korvane::fail("Couldn't save it: " + *head.open_error);
    if (t.save_error) return korvane::fail("Couldn't save it: " + *t.save_error);
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        // Curl fills the buffer only when it has details, hence the zeroed start and the general
        // text as a substitute.
        std::string why = error[0] ? error : curl_easy_strerror(code);
        // A timeout while still connecting has no open file and so reads "Couldn't download it",
        // not "The download stopped".
        bool during_body = t.fd >= 0 && (code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR ||
                                         code == CURLE_OPERATION_TIMEDOUT);
        if (code == CURLE_PARTIAL_FILE) return korvane::fail("The download ended early.");
        if (during_body) return korvane::fail("The download stopped: " + why);
        return korvane::fail("Couldn't download it: " + why);
    }
    // An HTTP error status still ends with CURLE_OK, so it needs its own check.
    if (status < 200 || status > 299) {
        std::string phrase = reason_phrase(status);
        return korvane::fail("The download answered " + std::to_string(status) +
                             (phrase.empty() ? "" : " " + phrase) + ".");
    }
    if (!flushed) return korvane::fail("Couldn't save it: " + t.save_error.value_or("write failed"));
    if (t.fd < 0) {  // a success without a body still leaves an empty file
        int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) return korvane::fail("Couldn't save it: " + std::string(std::strerror(errno)));
        ::close(fd);
    }
    // Comparable only after the last flush, because `received` counts written bytes.
    if (t.total && t.received != *t.total) return korvane::fail("The download ended early.");
    // Not held to the interval, so even a very short download reports its final size.
    if (progress) progress(t.received, t.total);
    return {};
}

korvane::Result<std::string> file_sha256(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return korvane::fail("Couldn't read the download: " + std::string(std::strerror(errno)));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
    std::vector<unsigned char> block(block_size);
    while (true) {
        ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved before close, which may change errno.
            int err = errno;
            ::close(fd);
            return korvane::fail("Couldn't read the download: " + std::string(std::strerror(err)));
        }
        if (n == 0) break;
        EVP_DigestUpdate(ctx.get(), block.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &length);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    // Two digits per byte, high half first: 0xA7 becomes "a7", and the 32 bytes of a SHA-256
    // become 64 digits.
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

}  // namespace self_update
