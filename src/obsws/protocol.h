#pragma once
// obs-websocket 5 wire constants: op codes, close codes, request status codes and event
// subscription bits, with the names OBS itself uses (they appear in error texts).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace obsws {

// The protocol (RPC) version this client speaks.
inline constexpr int rpc_version = 1;
// The WebSocket subprotocol obs-websocket expects for JSON messages.
inline constexpr std::string_view subprotocol = "obswebsocket.json";

// The longest message obs-websocket 5 takes (its WebSocket server's limit): a longer one makes
// it close the connection with code 1009, "A message was too large".
inline constexpr std::size_t longest_message = 32'000'000;

enum class OpCode : int {
    Hello = 0,
    Identify = 1,
    Identified = 2,
    Reidentify = 3,
    Event = 5,
    Request = 6,
    RequestResponse = 7,
    RequestBatch = 8,
    RequestBatchResponse = 9,
};

namespace close_code {
inline constexpr int unknown_reason = 4000;
inline constexpr int message_decode_error = 4002;
inline constexpr int missing_data_field = 4003;
inline constexpr int invalid_data_field_type = 4004;
inline constexpr int invalid_data_field_value = 4005;
inline constexpr int unknown_op_code = 4006;
inline constexpr int not_identified = 4007;
inline constexpr int already_identified = 4008;
inline constexpr int authentication_failed = 4009;
inline constexpr int unsupported_rpc_version = 4010;
inline constexpr int session_invalidated = 4011;
inline constexpr int unsupported_feature = 4012;
}  // namespace close_code

namespace status {
inline constexpr int success = 100;
inline constexpr int unknown_request_type = 204;
inline constexpr int request_field_empty = 403;
inline constexpr int output_running = 500;
inline constexpr int output_not_running = 501;
inline constexpr int resource_not_found = 600;
inline constexpr int resource_already_exists = 601;
}  // namespace status

// Event subscription bits of Identify and Reidentify.
namespace subscription {
inline constexpr std::uint32_t none = 0;
inline constexpr std::uint32_t general = 1u << 0;
inline constexpr std::uint32_t config = 1u << 1;
inline constexpr std::uint32_t scenes = 1u << 2;
inline constexpr std::uint32_t inputs = 1u << 3;
inline constexpr std::uint32_t transitions = 1u << 4;
inline constexpr std::uint32_t filters = 1u << 5;
inline constexpr std::uint32_t outputs = 1u << 6;
inline constexpr std::uint32_t scene_items = 1u << 7;
inline constexpr std::uint32_t media_inputs = 1u << 8;
inline constexpr std::uint32_t vendors = 1u << 9;
inline constexpr std::uint32_t ui = 1u << 10;
// Every low-volume category; the high-volume ones below must be asked for one by one.
inline constexpr std::uint32_t all = (1u << 11) - 1;
inline constexpr std::uint32_t input_volume_meters = 1u << 16;
inline constexpr std::uint32_t input_active_state_changed = 1u << 17;
inline constexpr std::uint32_t input_show_state_changed = 1u << 18;
inline constexpr std::uint32_t scene_item_transform_changed = 1u << 19;
}  // namespace subscription

// How OBS runs the requests of a batch.
enum class BatchExecution : int {
    None = -1,
    SerialRealtime = 0,
    SerialFrame = 1,
    Parallel = 2,
};

// OBS's name of a close code ("AuthenticationFailed"), empty when unknown.
std::string_view close_code_name(int code);
// OBS's name of a request status code ("ResourceAlreadyExists"), empty when unknown.
std::string_view status_name(int code);

}  // namespace obsws
