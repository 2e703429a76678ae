/*
 * Gives the names of WebSocket close codes and of obs-websocket request statuses, for use in error
 * texts. Both functions are plain lookups without state, callable from any thread, and the views
 * they return point at string literals, so they stay valid for the whole run. An unlisted number
 * gives an empty view, not an error.
 */
#include "obsws/protocol.h"

namespace obsws {

std::string_view close_code_name(int code) {
    switch (code) {
        // These two belong to the WebSocket standard itself; the cases after them are
        // obs-websocket's own codes.
        case 1000: return "Normal";
        case 1001: return "GoingAway";
        case close_code::unknown_reason: return "UnknownReason";
        case close_code::message_decode_error: return "MessageDecodeError";
        case close_code::missing_data_field: return "MissingDataField";
        case close_code::invalid_data_field_type: return "InvalidDataFieldType";
        case close_code::invalid_data_field_value: return "InvalidDataFieldValue";
        case close_code::unknown_op_code: return "UnknownOpCode";
        case close_code::not_identified: return "NotIdentified";
        case close_code::already_identified: return "AlreadyIdentified";
        case close_code::authentication_failed: return "AuthenticationFailed";
        case close_code::unsupported_rpc_version: return "UnsupportedRpcVersion";
        case close_code::session_invalidated: return "SessionInvalidated";
        case close_code::unsupported_feature: return "UnsupportedFeature";
        default: return {};
    }
}

// Request statuses are a separate numbering from close codes, and from HTTP's: 404 here is
// TooManyRequestFields, while a missing resource is 600. The caller has to know from the error's
// kind which table applies.
std::string_view status_name(int code) {
    switch (code) {
        // Zero has a name here, so a refusal with code 0 prints as "0 Unknown", unlike an unlisted
        // number.
        case 0: return "Unknown";
        case 10: return "NoError";
        case 100: return "Success";
        case 203: return "MissingRequestType";
        case 204: return "UnknownRequestType";
        case 205: return "GenericError";
        case 206: return "UnsupportedRequestBatchExecutionType";
        case 207: return "NotReady";
        case 300: return "MissingRequestField";
        case 301: return "MissingRequestData";
        case 400: return "InvalidRequestField";
        case 401: return "InvalidRequestFieldType";
        case 402: return "RequestFieldOutOfRange";
        case 403: return "RequestFieldEmpty";
        case 404: return "TooManyRequestFields";
        case 500: return "OutputRunning";
        case 501: return "OutputNotRunning";
        case 502: return "OutputPaused";
        case 503: return "OutputNotPaused";
        case 504: return "OutputDisabled";
        case 505: return "StudioModeActive";
        case 506: return "StudioModeNotActive";
        case 600: return "ResourceNotFound";
        case 601: return "ResourceAlreadyExists";
        case 602: return "InvalidResourceType";
        case 603: return "NotEnoughResources";
        case 604: return "InvalidResourceState";
        case 605: return "InvalidInputKind";
        case 606: return "ResourceNotConfigurable";
        case 607: return "InvalidFilterKind";
        case 700: return "ResourceCreationFailed";
        case 701: return "ResourceActionFailed";
        case 702: return "RequestProcessingFailed";
        case 703: return "CannotAct";
        // Error::text() tests for this empty view and then prints the number alone: an unlisted
        // 999 reads "failed: 999".
        default: return {};
    }
}

}  // namespace obsws
