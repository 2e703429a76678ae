// AI image generation against a real HTTP server on 127.0.0.1 that answers like the two image
// services: what is sent, how each refusal reads, and that only a real picture is ever written,
// into a new file inside the folder.
#include "base/base64.h"
#include "graphics/png_file.h"
#include "show_records/geometry.h"
#include "support/fake_image_service.h"
#include "support/temp_dir.h"
#include "web_services/ai_image.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>
#include <webp/encode.h>

#include <filesystem>

using namespace ai_image;
using test_support::FakeImageService;
namespace fs = std::filesystem;

namespace {

// Every byte, alpha included, is 200, so the picture is one flat color. The same arguments are
// relied on to give the same length each time: the first test compares a saved file's size with a
// fresh call.
std::string png_bytes(std::uint32_t w = 8, std::uint32_t h = 4) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 200);
    auto bytes = png_file::encode_rgba(w, h, rgba);
    return std::string(bytes->begin(), bytes->end());
}

std::string jpeg_bytes() {
    std::vector<std::uint8_t> rgb(8 * 8 * 3, 90);
    std::string out;
    // The writer hands the file over in pieces, so the callback appends. It captures nothing
    // because a plain function pointer is expected; the string travels through the context
    // argument instead.
    stbi_write_jpg_to_func([](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    }, &out, 8, 8, 3, rgb.data(), 80);
    return out;
}

std::string webp_bytes() {
    std::vector<std::uint8_t> rgba(8 * 8 * 4, 120);
    std::uint8_t* encoded = nullptr;
    // 32 is the stride in bytes: 8 pixels of 4 bytes each. The encoder allocates the buffer
    // itself, so it is copied into the string first and then given back with WebPFree.
    const std::size_t size = WebPEncodeRGBA(rgba.data(), 8, 8, 32, 80, &encoded);
    std::string out(reinterpret_cast<const char*>(encoded), size);
    WebPFree(encoded);
    return out;
}

// A PNG whose header announces a picture wider than any kept.
std::string oversized_png() {
    std::string bytes = png_bytes();
    const std::uint32_t width = 20000;
    // The width stands at offset 16 of a PNG, after the 8-byte signature and the header chunk's
    // 4-byte length and 4-byte type, highest byte first: 20000 becomes 00 00 4E 20.
    for (int i = 0; i < 4; ++i) bytes[16 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xff);
    return bytes;
}

std::string encoded(std::string_view bytes) {
    // Our decoder's counterpart, written out here: the standard alphabet with padding.
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size, not i < size - 2, because the size is unsigned: an empty or
    // one-byte input would wrap around and read past the end.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep bytes from 0x80 up, such as a JPEG's leading 0xFF, from turning negative
        // and filling the upper bits of n.
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int s : {18, 12, 6, 0}) out += table[(n >> s) & 63];
    }
    // One byte left over gives two characters and two padding signs. For "<" (0x3C), n is
    // 0x3C0000: the top six bits are 15, "P", the next six are 0, "A", so the text is "PA==". With
    // nothing left over neither branch runs, and empty input gives empty text.
    if (i + 1 == bytes.size()) {
        const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        for (int s : {18, 12, 6}) out += table[(n >> s) & 63];
        out += "=";
    }
    return out;
}

std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code passed in, a folder that doesn't exist yields an empty list instead of
    // throwing, so a refused job that never made its folder passes the "no files" checks too.
    for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path());
    return files;
}

// Flattens the three possible results into one string, so that a table of cases can compare them
// all alike. Just the file name of a saved picture appears; its folder has to be checked
// separately.
std::string text_of(const JobResult& result) {
    if (const auto* failure = std::get_if<std::string>(&result)) return *failure;
    if (const auto* saved = std::get_if<Saved>(&result)) return "saved " + saved->path.filename().string();
    return "credential refused";
}

Request inference_request(const FakeImageService& fake, const fs::path& folder,
                          std::optional<std::string> model = std::nullopt) {
    // Without a hosted credential the token "t" selects the inference service, whose address is
    // the second of the pair. The fixed stem makes the saved names predictable.
    return Request{choose_backend(std::nullopt, "t", model, {"", fake.origin()}), "sunset", std::nullopt,
                   AiShape::Fullscreen, folder, "ai-1700000000"};
}

}  // namespace

TEST(AiImage, AskingTheInferenceServiceForALowerThird) {
    FakeImageService fake;
    test_support::TempDir folder;
    // This one answer serves both runs below.
    fake.answer(200, png_bytes(), "image/png");
    const auto box = show::anchored_box(show::Placement{show::Placement::LowerThird{}}, 1920, 1080);
    auto prepared = prepare_prompt("sunset", AiShape::LowerThird, box.w, box.h);
    ASSERT_EQ(prepared.size, (SizeHint{1024, 112})) << "the lower-third box of a 1920 × 1080 canvas";
    EXPECT_TRUE(prepared.prompt.starts_with("sunset. Wide horizontal banner background graphic"));
    // The "AI Images" folder is not made here, so the run has to create it before it can save.
    Request request{choose_backend(std::nullopt, "t", std::nullopt, {"", fake.origin()}), prepared.prompt, prepared.size,
                    AiShape::LowerThird, folder.path() / "AI Images", "ai-1700000000"};
    const auto result = run(request);
    ASSERT_EQ(text_of(result), "saved ai-1700000000.png");
    EXPECT_EQ(fs::file_size(folder / "AI Images/ai-1700000000.png"), png_bytes().size());

    const auto seen = fake.seen();
    // An assertion that stops the test, since seen[0] would be out of range if nothing had
    // arrived.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/hf-inference/models/stabilityai/stable-diffusion-3-medium-diffusers");
    EXPECT_EQ(seen[0].authorization, "Bearer t");
    const auto body = nlohmann::json::parse(seen[0].body);
    EXPECT_EQ(body["inputs"], prepared.prompt);
    EXPECT_EQ(body["parameters"], (nlohmann::json{{"width", 1024}, {"height", 112}}));

    // Another shape goes as typed, without a size; a second picture never replaces the first.
    EXPECT_EQ(prepare_prompt("sunset", AiShape::Square, box.w, box.h).prompt, "sunset");
    EXPECT_FALSE(prepare_prompt("sunset", AiShape::Square, box.w, box.h).size);
    // The same request with the same stem: the name is taken by now, so "-2" is added.
    ASSERT_EQ(text_of(run(request)), "saved ai-1700000000-2.png");
    EXPECT_EQ(files_in(folder / "AI Images").size(), 2u);
}

// The status alone doesn't decide the text. A 500 whose error speaks of loading reads as busy,
// whatever its capitals, while another 500 is quoted with its error. A 404 reads differently for a
// model the user named, and a body that isn't JSON adds nothing after the status.
TEST(AiImage, TheInferenceServicesRefusalsReadAsTheWindowSaysThem) {
    FakeImageService fake;
    test_support::TempDir folder;
    struct Case {
        int status;
        std::string body;
        std::optional<std::string> model;
        std::string said;
    } cases[] = {
        {404, "", std::nullopt, std::string(built_in_model_gone_text)},
        {404, "", "someone/model", std::string(custom_model_gone_text)},
        {410, "", std::nullopt, std::string(built_in_model_gone_text)},
        {400, R"({"error":"Model X is deprecated"})", std::nullopt, std::string(built_in_model_gone_text)},
        {503, "", std::nullopt, std::string(busy_text)},
        {500, R"({"error":"Model is Currently Loading"})", std::nullopt, std::string(busy_text)},
        {500, R"({"error":"boom"})", std::nullopt, "Hugging Face returned 500 Internal Server Error: boom"},
        {429, "not json", std::nullopt, "Hugging Face returned 429 Too Many Requests"},
    };
    // The order of the table matters: the path check after the loop takes the second request,
    // which has to be the one with the custom model.
    for (const auto& c : cases) {
        fake.answer(c.status, c.body, c.body.empty() ? "" : "application/json");
        EXPECT_EQ(text_of(run(inference_request(fake, folder.path(), c.model))), c.said) << c.status << " " << c.body;
    }
    EXPECT_TRUE(files_in(folder.path()).empty());
    // A custom model id goes under the service's address.
    EXPECT_EQ(fake.seen()[1].path, "/hf-inference/models/someone/model");
}

// The announced type plays no part in the outcome. The cut-off PNG keeps its 8-byte signature and
// 25-byte header chunk, so a look at those alone would accept it. The 40 MiB body passes the 32
// MiB limit and fails while being read, hence the different text.
TEST(AiImage, OnlyARealPictureIsSavedUnderTheExtensionItsBytesSay) {
    FakeImageService fake;
    test_support::TempDir folder;
    struct Case {
        std::string name;
        std::string body;
        std::string type;
        std::string said;
    } cases[] = {
        {"jpeg called png", jpeg_bytes(), "image/png", "saved ai-1700000000.jpg"},
        {"webp", webp_bytes(), "image/webp", "saved ai-1700000000.webp"},
        {"an error page", "<html>busy</html>", "text/html", std::string(not_a_picture_text)},
        {"a cut-off png", png_bytes().substr(0, 40), "image/png", std::string(not_a_picture_text)},
        {"a png too wide", oversized_png(), "image/png", std::string(not_a_picture_text)},
        {"40 MiB", std::string(40u * 1024 * 1024, 'x'), "image/png",
         "The image service's reply couldn't be read: the reply is longer than 33554432 bytes"},
    };
    for (const auto& c : cases) {
        // A folder for each case keeps the stem free, so no name gets a "-2", and keeps one case's
        // file out of another's check.
        const fs::path sub = folder / c.name;
        fake.answer(200, c.body, c.type);
        EXPECT_EQ(text_of(run(inference_request(fake, sub))), c.said) << c.name;
        if (!c.said.starts_with("saved")) EXPECT_TRUE(files_in(sub).empty()) << c.name;
    }
}

TEST(AiImage, SecretsGoOnlyToHttpsOrThisMachine) {
    FakeImageService fake;
    test_support::TempDir folder;
    fake.answer(200, png_bytes(), "image/png");
    // A model given as a whole address is called as it is.
    const std::string custom = fake.origin() + "/custom/endpoint";
    EXPECT_EQ(text_of(run(inference_request(fake, folder.path(), custom))), "saved ai-1700000000.png");
    EXPECT_EQ(fake.seen().at(0).path, "/custom/endpoint");

    // Drops the successful request above, so that the final check for no requests covers the
    // refused ones alone.
    fake.forget();
    // The second address begins like the loopback address but is a name under example.org;
    // comparing the beginning of the text would let it through.
    for (const std::string& model : {std::string("http://192.0.2.1/x"), std::string("http://127.0.0.1.example.org/x")})
        EXPECT_EQ(text_of(run(inference_request(fake, folder.path(), model))), insecure_address_text) << model;
    // The rule holds for the service's configured address too, not just for a model given as an
    // address; the next request shows the same for the hosted service.
    Request far{choose_backend(std::nullopt, "t", std::nullopt, {"", "http://192.0.2.1"}), "sunset", std::nullopt,
                AiShape::Fullscreen, folder.path(), "ai-1"};
    EXPECT_EQ(text_of(run(far)), insecure_address_text);
    Request hosted{choose_backend("cred", std::nullopt, std::nullopt, {"http://192.0.2.1", ""}), "sunset", std::nullopt,
                   AiShape::Fullscreen, folder.path(), "ai-1"};
    EXPECT_EQ(text_of(run(hosted)), insecure_address_text);
    EXPECT_TRUE(fake.seen().empty());

    // The host has to match as a whole, with or without a port. A private network address is not
    // this machine, another scheme is refused even on loopback, and https without a host is
    // refused as well.
    struct Case {
        std::string url;
        bool safe;
    } cases[] = {{"https://router.huggingface.co/x", true}, {"http://127.0.0.1:18081", true},
                 {"http://localhost/x", true},           {"http://[::1]:80/x", true},
                 {"http://localhost.evil/x", false},     {"https://", false},
                 {"ftp://127.0.0.1/x", false},           {"http://10.0.0.1/x", false}};
    for (const auto& c : cases) EXPECT_EQ(safe_for_secrets(c.url), c.safe) << c.url;
}

TEST(AiImage, TheHostedServicesRequestAndAnswers) {
    FakeImageService fake;
    test_support::TempDir folder;
    const auto ask = [&](const std::string& sub) {
        // Given both a credential and a token, the credential wins and the token is not sent. The
        // origin's trailing slash must not double the one in "/generate", and the size is set here
        // to show that it is left out.
        return run(Request{choose_backend("acct-1", "ignored-token", std::nullopt, {fake.origin() + "/", ""}), "sunset",
                           SizeHint{1024, 112}, AiShape::LowerThird, folder / sub, "ai-5"});
    };
    fake.answer(200, nlohmann::json{{"image_base64", encoded(jpeg_bytes())}, {"extra", 1}}.dump(), "application/json");
    EXPECT_EQ(text_of(ask("a")), "saved ai-5.jpg") << "a reply without mime_type";
    const auto seen = fake.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/generate");
    EXPECT_EQ(seen[0].authorization, "");
    EXPECT_EQ(nlohmann::json::parse(seen[0].body),
              (nlohmann::json{{"credential", "acct-1"}, {"prompt", "sunset"}, {"shape", "lower_third"}}))
        << "no size goes to the hosted service";

    // A 401 means a refused credential only when its body is JSON. Text that isn't base64 reads as
    // a service failure, while valid base64 of something else reads as not a picture.
    struct Case {
        int status;
        std::string body;
        std::string said;
    } cases[] = {
        {401, "{}", "credential refused"},
        {429, R"({"reason":"daily_cap"})", std::string(daily_cap_text)},
        {400, R"({"reason":"content_filtered"})", std::string(filtered_text)},
        {500, R"({"reason":"other"})", std::string(hosted_failure_text())},
        {401, "not json", std::string(hosted_failure_text())},
        {200, R"({"image_base64":"@@@"})", std::string(hosted_failure_text())},
        {200, R"({"image_base64":")" + encoded("<html/>") + R"("})", std::string(not_a_picture_text)},
    };
    for (const auto& c : cases) {
        fake.answer(c.status, c.body, "application/json");
        EXPECT_EQ(text_of(ask("b")), c.said) << c.status << " " << c.body;
    }
    EXPECT_TRUE(files_in(folder / "b").empty());
}

TEST(AiImage, SmallRules) {
    // Parameters and surrounding spaces are ignored, but capitals are not, and a type that isn't
    // recognized falls back to png.
    struct Mime {
        std::string type;
        std::string extension;
    } mimes[] = {{"image/jpeg", "jpg"},      {"image/jpeg; charset=binary", "jpg"}, {" image/jpg ", "jpg"},
                 {"image/webp", "webp"},     {"image/gif", "png"},                  {"IMAGE/JPEG", "png"},
                 {"", "png"}};
    for (const auto& m : mimes) EXPECT_EQ(extension_for_mime(m.type), m.extension) << m.type;

    // The first folder wins and gets an "AI Images" folder inside it; the second is used as it is,
    // and with neither there is no answer.
    EXPECT_EQ(output_folder(fs::path("/bulk"), fs::path("/media/Show")), fs::path("/bulk/AI Images"));
    EXPECT_EQ(output_folder(std::nullopt, fs::path("/media/Show")), fs::path("/media/Show"));
    EXPECT_EQ(output_folder(std::nullopt, std::nullopt), std::nullopt);

    // The 900 milliseconds are cut off, not rounded up to the next second.
    EXPECT_EQ(file_stem_at(std::chrono::system_clock::time_point{} + std::chrono::milliseconds(1'700'000'000'900)),
              "ai-1700000000");
    // A clock set before 1970 gives 0, so the stem never holds a minus sign.
    EXPECT_EQ(file_stem_at(std::chrono::system_clock::time_point{} - std::chrono::seconds(5)), "ai-0");
    // A box taller than wide still asks for at least 64 rows, in steps of 16.
    EXPECT_EQ(prepare_prompt("x", AiShape::LowerThird, 100, 400).size, (SizeHint{1024, 4096}));
    EXPECT_EQ(prepare_prompt("x", AiShape::LowerThird, 0, 0).size, (SizeHint{1024, 102400}));
    // Scaled to 1024 columns this strip would have 1024 × 10 / 4000 = 2.56 rows, so the lower
    // limit decides.
    EXPECT_EQ(prepare_prompt("x", AiShape::LowerThird, 4000, 10).size, (SizeHint{1024, 64}));
    // Each listed shape must survive the trip to its wire name and back, so a new one needs both
    // directions.
    for (auto shape : all_shapes) EXPECT_EQ(shape_named(wire_name(shape)), shape);
}
