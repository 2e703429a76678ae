// A site's icon found on its page: attributes, declared sizes and the candidates' order as
// tables, and whole fetches against a web server on 127.0.0.1 (hosts under "localhost", which
// curl answers itself, stand in for a site's sub-domains).
#include "destinations/site_icon.h"
#include "destinations/site_icon_picture.h"
#include "graphics/png_file.h"
#include "support/http_serving.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <webp/encode.h>

#include <map>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using site_icon::IconCandidate;

std::string bytes_of(const std::vector<std::uint8_t>& data) { return {data.begin(), data.end()}; }

// A w × h picture: red on the left half, blue on the right, opaque.
std::vector<std::uint8_t> two_halves(std::uint32_t w, std::uint32_t h) {
    // Widened before multiplying, so a large size can't overflow 32 bits. The buffer starts as
    // zeros, which leaves green at 0.
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            auto* p = &rgba[(std::size_t(y) * w + x) * 4];
            p[0] = x < w / 2 ? 255 : 0;
            p[2] = x < w / 2 ? 0 : 255;
            p[3] = 255;
        }
    return rgba;
}

std::string png(std::uint32_t w, std::uint32_t h) { return bytes_of(*png_file::encode_rgba(w, h, two_halves(w, h))); }

// stb hands over the encoded file in pieces through this callback, with out as the string passed
// in, so each piece is added to the end.
void append_to(void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); }

std::string jpeg(int w, int h) {
    std::string out;
    // JPEG is lossy, so decoded colours are only near 255 and 0; the decode test compares them
    // with limits.
    stbi_write_jpg_to_func(append_to, &out, w, h, 4, two_halves(w, h).data(), 90);
    return out;
}

std::string bmp(int w, int h) {
    std::string out;
    stbi_write_bmp_to_func(append_to, &out, w, h, 4, two_halves(w, h).data());
    return out;
}

std::string webp(int w, int h) {
    std::uint8_t* out = nullptr;
    const auto rgba = two_halves(w, h);
    // The library allocates out, and WebPFree must release it; the bytes are copied into a string
    // first.
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
    std::string bytes(reinterpret_cast<char*>(out), size);
    WebPFree(out);
    return bytes;
}

// Low byte first: le(out, 40, 4) appends the bytes 40, 0, 0, 0.
void le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// An icon file with one entry: the PNG as it is, or a 32-bit bitmap with its (empty) mask.
std::string ico(int w, int h, bool bitmap) {
    std::string data;
    if (!bitmap) {
        data = png(w, h);
    } else {
        // The height in an icon's bitmap header covers the colour rows and the mask rows together,
        // hence h * 2: a picture 20 high is written as 40.
        le(data, 40, 4), le(data, w, 4), le(data, h * 2, 4), le(data, 1, 2), le(data, 32, 2);
        le(data, 0, 4), le(data, w * h * 4, 4), le(data, 0, 4), le(data, 0, 4), le(data, 0, 4), le(data, 0, 4);
        const auto rgba = two_halves(w, h);
        // Rows go from the bottom up and each pixel as blue, green, red, alpha, the order a bitmap
        // is stored in.
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x) {
                const auto* p = &rgba[(std::size_t(y) * w + x) * 4];
                data += {char(p[2]), char(p[1]), char(p[0]), char(p[3])};
            }
        // The mask has one bit per pixel, with rows padded to 32 bits: 40 pixels need (40 + 31) /
        // 32 = 2 words, so 8 bytes a row and 160 for 20 rows.
        data.append(std::size_t((w + 31) / 32 * 4) * h, '\0');
    }
    std::string file;
    le(file, 0, 2), le(file, 1, 2), le(file, 1, 2);
    // Each side has a single byte, in which 0 means 256. The braces append the zero bytes too,
    // which a plain C string would cut off.
    file += {char(w >= 256 ? 0 : w), char(h >= 256 ? 0 : h), 0, 0};
    // The picture data begins at byte 22, after the 6-byte header and one 16-byte entry.
    le(file, 1, 2), le(file, 32, 2), le(file, static_cast<std::uint32_t>(data.size()), 4), le(file, 22, 4);
    return file + data;
}

const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"><rect width=\"64\" height=\"64\"/></svg>";

// A web server on 127.0.0.1 answering fixed paths (any host name), recording what was asked.
class Site {
public:
    Site() {
        // Runs on the server's threads while the test may still add files, so the maps are read
        // under the lock. The host name plays no part, and a redirect wins over a file at the same
        // path.
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard hold(lock_);
            asked_.push_back(req.path);
            if (auto to = redirects_.find(req.path); to != redirects_.end()) return res.set_redirect(to->second);
            auto found = files_.find(req.path);
            if (found == files_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(found->second.second, found->second.first);
        });
        // Connections close after one request, so no idle one keeps the destructor waiting.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port. Binding comes before the thread starts, so at() has the
        // real port as soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = test_support::serve_in_background(server_);
    }
    ~Site() {
        // The thread ends once the server stops, so joining first would wait forever; destroying
        // it unjoined would end the program.
        server_.stop();
        thread_.join();
    }
    void file(const std::string& path, std::string body, std::string type = "application/octet-stream") {
        std::lock_guard hold(lock_);
        files_[path] = {std::move(type), std::move(body)};
    }
    void page(const std::string& path, const std::string& html) { file(path, html, "text/html"); }
    void redirect(const std::string& path, std::string to) {
        std::lock_guard hold(lock_);
        redirects_[path] = std::move(to);
    }
    std::string at(const std::string& host = "127.0.0.1") const { return "http://" + host + ":" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::mutex lock_;
    std::map<std::string, std::pair<std::string, std::string>> files_;
    std::map<std::string, std::string> redirects_;
    std::vector<std::string> asked_;
    int port_ = 0;
    std::thread thread_;
};

struct Fetched {
    korvane::Result<void> outcome;
    std::vector<std::string> tried;
};

Fetched fetch(const std::string& url, const korvane::Uuid& id) {
    Fetched out{{}, {}};
    site_icon::FetchHooks hooks;
    // Notes each candidate in the order it is tried, whether or not it proves readable. The hook
    // writes into out by reference, so it must not outlive this call.
    hooks.trying = [&](const std::string& candidate) { out.tried.push_back(candidate); };
    out.outcome = site_icon::fetch(url, id, hooks);
    return out;
}

std::pair<int, int> stored_size(const korvane::Uuid& id) {
    int w = 0, h = 0, channels = 0;
    // Reads just the header of the stored picture. A missing or unreadable file gives 0 × 0, which
    // no expected size matches.
    if (!stbi_info(site_icon::icon_path(id).c_str(), &w, &h, &channels)) return {0, 0};
    return {w, h};
}

}  // namespace

TEST(SiteIconPage, AttributeValues) {
    struct Case {
        const char* tag;
        const char* name;
        std::optional<std::string> value;
    } cases[] = {
        {"<link rel=\"Icon\" href=\"/A.png\">", "href", "/A.png"},
        {"<link rel='icon' href='/b.png'", "href", "/b.png"},
        {"<link rel=icon href=/c.png/", "href", "/c.png"},             // the self-closing slash goes
        {"<link href=/d.png/ rel=icon", "href", "/d.png/"},            // not at the tag's end: it stays
        {"<link rel = \"icon\"  HREF = \"/E.png\"", "href", "/E.png"},  // spaces around "=", any case
        {"<link data-href=\"/x\" href=\"/f.png\"", "href", "/f.png"},   // only a whole name counts
        {"<link hreflang=en href=\"/g.png\"", "href", "/g.png"},
        {"<link rel=\"icon\" href=\"/open", "href", "/open"},           // an unclosed quote runs to the end
        {"<link rel=\"icon\" href=\"\"", "href", std::nullopt},
        {"<link rel=\"icon\" href", "href", std::nullopt},
        {"<link rel=\"icon\"", "sizes", std::nullopt},
    };
    for (const auto& c : cases) {
        // attribute takes the tag twice: the lower-case copy lets names match in any case, and the
        // original supplies the value, so /A.png keeps its capital. Both have the same length, so
        // positions agree. The unsigned char cast is needed because tolower is undefined for most
        // negative values.
        std::string lower(c.tag);
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(site_icon::attribute(c.tag, lower, c.name), c.value) << c.tag;
    }
}

TEST(SiteIconPage, DeclaredSizesAndSites) {
    // The number before the x is the size, and a lone number will do. 99999999999 doesn't fit in
    // 32 bits, so it counts as no size.
    const std::pair<const char*, std::optional<std::uint32_t>> sizes[] = {
        {"32x32", 32}, {"48X48", 48}, {"+32x32", 32}, {" 16 x16", 16}, {"180", 180}, {"any", std::nullopt},
        {"", std::nullopt}, {"-1x-1", std::nullopt}, {"1a6x16", std::nullopt}, {"99999999999x1", std::nullopt},
    };
    for (const auto& [text, size] : sizes) EXPECT_EQ(site_icon::declared_size(text), size) << text;
    // For these hosts the site is the last two labels, without the port; a single label such as
    // localhost stands as it is.
    const std::pair<const char*, const char*> sites[] = {
        {"https://studio.youtube.com/channel/x", "youtube.com"}, {"https://www.twitch.tv/", "twitch.tv"},
        {"https://kick.com", "kick.com"}, {"http://localhost:8080/", "localhost"}, {"not an address", ""},
        {"https://a.b.c.example.org/", "example.org"},
    };
    for (const auto& [url, site] : sites) EXPECT_EQ(site_icon::site_of(url), site) << url;
}

TEST(SiteIconPage, CandidatesInTheOrderTheyAreTried) {
    const std::string html =
        "<html><head>"
        "<link rel=\"icon\" sizes=\"16x16\" href=\"/i16.png\">"
        "<LINK REL=\"icon\" sizes=\"32x32\" href=\"i32.png?v=1&amp;w=2\">"
        "<link rel=\"apple-touch-icon\" href=\"https://cdn.example.com/touch.png\">"
        "<link rel=\"icon\" sizes=\"192x192\" href=\"/i192.png\">"
        "<link rel=\"shortcut icon\" href=\"/plain.ico\">"
        "<link rel=\"mask-icon\" href=\"/mask.svg\">"
        "<link rel=\"apple-touch-icon-precomposed\" href=\"/old.png\">"
        "<link rel=\"stylesheet\" href=\"/site.css\">"
        "<link rel=\"icon\" href=\"javascript:alert(1)\">"
        "<link rel=\"icon\" href=\"/last.png\"";  // the page ends inside the tag
    // The touch icon declares no size and counts as 180, yet goes ahead of the 192 one. The others
    // run from large to small; those without a size count as 0 and keep the page's order. i32.png
    // is resolved against /dash/ and its escaped ampersand is decoded. The mask icon, the
    // precomposed icon, the style sheet and the javascript address are left out.
    const auto found = site_icon::page_candidates(html, "https://example.com/dash/board");
    const std::vector<IconCandidate> want{
        {"https://cdn.example.com/touch.png", 180}, {"https://example.com/i192.png", 192},
        {"https://example.com/dash/i32.png?v=1&w=2", 32}, {"https://example.com/i16.png", 16},
        {"https://example.com/plain.ico", 0}, {"https://example.com/last.png", 0},
    };
    EXPECT_EQ(found, want);
}

TEST(SiteIconPicture, FormatsDecodeAndLargeHeadersAreRefused) {
    const std::pair<const char*, std::string> readable[] = {
        {"png", png(40, 20)}, {"jpeg", jpeg(40, 20)}, {"bmp", bmp(40, 20)}, {"webp", webp(40, 20)},
        {"ico with a png", ico(40, 20, false)}, {"ico with a bitmap", ico(40, 20, true)},
    };
    for (const auto& [format, bytes] : readable) {
        const auto picture = site_icon::decode_picture(bytes);
        ASSERT_TRUE(picture) << format;
        EXPECT_EQ(picture->width, 40u) << format;
        EXPECT_EQ(picture->height, 20u) << format;
        // The left half is red and the top row is the picture's top (bitmaps are stored upside down).
        EXPECT_GT(picture->rgba[0], 200) << format;
        EXPECT_LT(picture->rgba[2], 60) << format;
        EXPECT_EQ(picture->rgba[3], 255) << format;
    }
    EXPECT_FALSE(site_icon::decode_picture(svg));
    EXPECT_FALSE(site_icon::decode_picture("II*\0 a tiff header"));
    // A PNG header claiming 60000 × 60000 is refused before anything is decoded.
    std::string huge = png(16, 16);
    // A PNG keeps its width in bytes 16 to 19 and its height in bytes 20 to 23, high byte first:
    // 0x0000ea60 is 60000.
    huge[16] = huge[17] = huge[20] = huge[21] = 0;
    huge[18] = huge[22] = static_cast<char>(0xea);
    huge[19] = huge[23] = 0x60;
    EXPECT_FALSE(site_icon::decode_picture(huge));

    // The longer side sets the scale: 256 to 64 is a quarter, so 128 becomes 32.
    const auto fitted = site_icon::fit_lanczos(*site_icon::decode_picture(png(256, 128)), 64);
    EXPECT_EQ(fitted.width, 64u);
    EXPECT_EQ(fitted.height, 32u);
    EXPECT_GT(fitted.rgba[0], 240);                          // still red on the left
    // Row 16, column 60, channel 2 (blue): well to the right of the colour edge at column 32.
    EXPECT_GT(fitted.rgba[(16 * 64 + 60) * 4 + 2], 240);     // and blue on the right
}

struct SiteIconFetch : ::testing::Test {
    test_support::IsolatedHome home;
    Site site;
    korvane::Uuid id = korvane::Uuid::new_v4();
};

TEST_F(SiteIconFetch, TheBestIconIsTriedFirstAndStoredAtMost64) {
    site.page("/", "<link rel=icon sizes=16x16 href=/i16.png><link rel=icon sizes=32x32 href=/i32.png>"
                   "<link rel=apple-touch-icon href=/touch.png><link rel=icon sizes=192x192 href=/i192.png>");
    // Each icon on the page fails in its own way: the touch icon is an SVG, the 192 one is really
    // 12 × 12, i32.png is not served at all, and i16.png is no picture. That leaves favicon.ico,
    // tried after the page's icons.
    site.file("/touch.png", svg, "image/svg+xml");
    site.file("/i192.png", png(12, 12), "image/png");  // too small
    site.file("/i16.png", "not a picture", "image/png");
    site.file("/favicon.ico", ico(256, 128, false), "image/x-icon");
    const auto got = fetch("  " + site.at() + "/  ", id);
    ASSERT_TRUE(got.outcome) << got.outcome.error();
    const std::string at = site.at();
    EXPECT_EQ(got.tried, (std::vector<std::string>{at + "/touch.png", at + "/i192.png", at + "/i32.png", at + "/i16.png",
                                                   at + "/favicon.ico"}));
    EXPECT_EQ(site_icon::icon_path(id), home.path() / ".config/Korvane/site-icons" / (id.to_string() + ".png"));
    EXPECT_EQ(stored_size(id), std::pair(64, 32));
    // Nothing but the icon is left in the folder.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(site_icon::icon_path(id).parent_path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(SiteIconFetch, NoReadableIconWritesNothing) {
    site.page("/", "<link rel=icon sizes=12x12 href=/small.png><link rel=icon href=/logo.svg>");
    site.file("/small.png", png(12, 12), "image/png");
    site.file("/logo.svg", svg, "image/svg+xml");
    site.file("/favicon.ico", ico(12, 12, true), "image/x-icon");
    const auto got = fetch(site.at() + "/", id);
    ASSERT_FALSE(got.outcome);
    EXPECT_EQ(got.outcome.error(), "the site offers no icon Korvane can read");
    // The two icons on the page and the favicon: 12 × 12 is too small in either format, and the
    // SVG can't be read.
    EXPECT_EQ(got.tried.size(), 3u);
    EXPECT_FALSE(fs::exists(site_icon::icon_path(id)));
    // The folder is made only when there is an icon to store, so a failed fetch leaves none
    // behind.
    EXPECT_FALSE(fs::exists(site_icon::icon_path(id).parent_path()));
}

TEST_F(SiteIconFetch, ASignInOnAnotherSiteGivesOnlyFaviconsAndTheHomePageIsTried) {
    // The dashboard sends the browser to another site's sign-in page, whose icons don't count.
    site.redirect("/dash", site.at("login.other.localhost") + "/signin");
    site.page("/signin", "<link rel=icon href=/other.png>");
    // A readable icon of a good size, so it is missing from tried only because its page belongs to
    // other.localhost and not to site.localhost.
    site.file("/other.png", png(32, 32), "image/png");
    const auto got = fetch(site.at("studio.site.localhost") + "/dash", id);
    ASSERT_FALSE(got.outcome);
    // The site's www home page (port 80, where nothing answers) is the second page looked at.
    EXPECT_EQ(got.tried, (std::vector<std::string>{site.at("studio.site.localhost") + "/favicon.ico",
                                                   "http://www.site.localhost/favicon.ico"}));
}

TEST_F(SiteIconFetch, OnlyWebAddressesAreFetched) {
    const std::pair<const char*, const char*> refused[] = {
        {"not an address", "not a web address: "},
        {"file:///etc/passwd", "not a web address: file pages aren't read, only http and https"},
    };
    for (const auto& [url, start] : refused) {
        // Refused by the address alone, before any candidate is tried.
        const auto got = fetch(url, id);
        ASSERT_FALSE(got.outcome) << url;
        EXPECT_TRUE(got.outcome.error().starts_with(start)) << got.outcome.error();
        EXPECT_TRUE(got.tried.empty());
    }
    // A page that redirects to a file address is not followed there.
    site.redirect("/", "file:///etc/hostname");
    // The refused redirect costs only the page: favicon.ico on the first host is still tried. At
    // 20 × 20 it is under the limit of 64 and is stored without being enlarged.
    site.file("/favicon.ico", png(20, 20), "image/png");
    const auto got = fetch(site.at() + "/", id);
    ASSERT_TRUE(got.outcome) << got.outcome.error();
    EXPECT_EQ(stored_size(id), std::pair(20, 20));
}
