// The controller's thread over the ALSA sequencer. Each tick (twice a second) it looks for the
// device's port, connects or notices it gone, reports its state while unconnected and sends
// waiting light lists; between ticks it waits on the input for messages, so a fader move
// arrives at once rather than on the next tick.
#include "midi/midi_controller.h"
#include "midi/input_ports.h"

#include <alsa/asoundlib.h>
#include <fmt/format.h>
#include <poll.h>

#include <array>
#include <chrono>
#include <mutex>

namespace midi {

namespace {

using namespace std::chrono_literals;
using SeqClient = std::unique_ptr<snd_seq_t, decltype(&snd_seq_close)>;
constexpr auto midi_tick = 500ms;
constexpr auto status_interval = 15s;

// Without a sequencer ALSA writes each failed open to stderr; the status line says it instead.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// The returned pointer closes the client when it goes out of use; on failure it is null and
// `error`, if given, holds ALSA's text.
SeqClient open_client(const char* name, int mode, std::string* error = nullptr) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(quiet_alsa); });
    snd_seq_t* handle = nullptr;
    if (int rc = snd_seq_open(&handle, "default", mode, 0); rc < 0) {
        if (error) *error = snd_strerror(rc);
        return {nullptr, snd_seq_close};
    }
    snd_seq_set_client_name(handle, name);
    return {handle, snd_seq_close};
}

struct PortAddress {
    int client = 0;
    int port = 0;
    std::string name;
};

// Ports of other clients with all of `caps`, named "client:port".
std::vector<PortAddress> ports_with(snd_seq_t* seq, unsigned caps) {
    std::vector<PortAddress> ports;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    const int self = snd_seq_client_id(seq);
    // -1 makes the query start before the first client; the port query below does the same for
    // each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            // Each bit has to be there: a port that can be read but lacks the SUBS bit could not
            // be subscribed to.
            if ((snd_seq_port_info_get_capability(port) & caps) != caps) continue;
            const char* client_name = snd_seq_client_info_get_name(client);
            const char* port_name = snd_seq_port_info_get_name(port);
            if (!client_name || !port_name) continue;
            ports.push_back({id, snd_seq_port_info_get_port(port), fmt::format("{}:{}", client_name, port_name)});
        }
    }
    return ports;
}

// The answer points into `ports`, so it lasts only as long as that vector; when several ports
// match, the first in the sequencer's order wins.
const PortAddress* first_matching(const std::vector<PortAddress>& ports, const std::string& pattern) {
    for (const auto& port : ports)
        if (port_matches(port.name, pattern)) return &port;
    return nullptr;
}

// Capabilities are seen from the other client: we read from a device's readable port, while our
// own input port is created writable so that the device can deliver into it.
constexpr unsigned readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// Holds the state of the thread. A set `in_` is what counts as connected; `out_` may be empty even
// then. `scan_` stays open to list ports, while the other two clients live as long as the
// connection. The controller reaches a running loop only through the two channels and the running
// flag.
class ScanLoop {
public:
    ScanLoop(Sender<MidiEvent> events, std::shared_ptr<Channel<LightList>> lights,
             std::shared_ptr<std::atomic<bool>> running, std::string pattern)
        : events_(std::move(events)), lights_(std::move(lights)), running_(std::move(running)),
          pattern_(std::move(pattern)) {}

    void run() {
        // A failure is passed over here, as the first tick tries again and keeps the reason.
        scan_ = open_client("korvane-midi-scan", SND_SEQ_OPEN_DUPLEX);
        while (running_->load()) {
            const auto tick = std::chrono::steady_clock::now();
            if (!tick_once()) return;
            // Counted from the tick's start, so a scan of 30 ms leaves 470 ms of waiting.
            wait_for_messages(tick + midi_tick);
        }
    }

private:
    // False when the thread must end.
    bool tick_once() {
        if (!scan_) scan_ = open_client("korvane-midi-scan", SND_SEQ_OPEN_DUPLEX, &scan_error_);
        const auto inputs = scan_ ? ports_with(scan_.get(), readable) : std::vector<PortAddress>{};
        const bool found = first_matching(inputs, pattern_) != nullptr;
        if (in_ && !found) {
            drop_connection();
            events_.send(event::Disconnected{});
        } else if (!in_ && found && !connect()) {
            return false;
        }
        if (!in_) report(found, inputs);
        send_lights();
        return true;
    }

    // False only when the input client can't be opened, which ends the thread after a Failed
    // event. Other trouble returns true with `in_` still empty, so the next tick tries again.
    bool connect() {
        std::string error;
        auto in = open_client("korvane-midi-in", SND_SEQ_OPEN_INPUT, &error);
        if (!in) {
            events_.send(event::Failed{fmt::format("couldn't initialize MIDI input: {}", error)});
            return false;
        }
        // Looked up afresh, because the port may have gone since the scan; the next tick then
        // decides.
        const auto sources = ports_with(in.get(), readable);
        const PortAddress* source = first_matching(sources, pattern_);
        if (!source) return true;
        const int port = snd_seq_create_simple_port(in.get(), "korvane-midi-in", writable,
                                                    SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        const int rc = port < 0 ? port : snd_seq_connect_from(in.get(), port, source->client, source->port);
        if (rc < 0) {
            open_error_ = fmt::format("MIDI input connect failed: {}", snd_strerror(rc));
            return true;
        }
        // read_messages reads until nothing is left; in blocking mode it would hang there and no
        // tick would follow.
        snd_seq_nonblock(in.get(), 1);
        // Moved in only once the subscription stands; on the earlier returns the local client
        // closes itself.
        in_ = std::move(in);
        // Comes before the event, so whoever answers Connected with a light list finds the output
        // already settled.
        connect_output();
        events_.send(event::Connected{source->name});
        return true;
    }

    // Without an output the input works and light lists are dropped.
    void connect_output() {
        auto out = open_client("korvane-midi-out", SND_SEQ_OPEN_OUTPUT);
        if (!out) return;
        const int port = snd_seq_create_simple_port(out.get(), "korvane-midi-out", readable,
                                                    SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (port < 0) return;
        const auto targets = ports_with(out.get(), writable);
        const PortAddress* target = first_matching(targets, pattern_);
        if (!target || snd_seq_connect_to(out.get(), port, target->client, target->port) < 0) return;
        // A failure before this leaves `out_` empty and closes the local client; `out_port_` has
        // meaning only while `out_` is set.
        out_ = std::move(out);
        out_port_ = port;
    }

    void drop_connection() {
        in_.reset();
        out_.reset();
    }

    void report(bool found, const std::vector<PortAddress>& inputs) {
        const auto now = std::chrono::steady_clock::now();
        // `status_at_` moves only when a status is sent, so a changed reason can wait up to 15
        // seconds; an unchanged text is held back by the comparison below.
        if (status_at_ && now - *status_at_ < status_interval) return;
        std::string reason;
        // Without a sequencer (no /dev/snd/seq) no port can show up: that is the problem to say.
        if (!scan_)
            reason = fmt::format("{} ({}); the snd-seq kernel module gives it one", no_sequencer_reason, scan_error_);
        else if (open_error_)
            reason = fmt::format("matching port found but it won't open ({})", *open_error_);
        else if (found)
            reason = "matching port found, opening it next tick";
        else
            reason = fmt::format("no port matching \"{}\"", pattern_);
        std::vector<std::string> names;
        for (const auto& port : inputs) names.push_back(port.name);
        auto text = status_line(reason, names);
        if (text == last_status_) return;
        events_.send(event::Status{text, !scan_});
        last_status_ = std::move(text);
        status_at_ = now;
    }

    void send_lights() {
        // Drained even without an output, so old lists don't pile up and light the device on a
        // later connection.
        for (auto& list : lights_->drain()) {
            if (!out_) continue;
            for (const auto& [controller, lit] : list) {
                snd_seq_event_t ev;
                snd_seq_ev_clear(&ev);
                snd_seq_ev_set_source(&ev, out_port_);
                // Addressed to the port's subscribers, which connect_output made the device, and
                // sent past the sequencer's queues; the direct output call also skips the client's
                // buffer, so no drain call is needed.
                snd_seq_ev_set_subs(&ev);
                snd_seq_ev_set_direct(&ev);
                // {32, true} goes out as controller 32 with value 127 on channel 0.
                snd_seq_ev_set_controller(&ev, 0, controller, lit ? 0x7F : 0x00);
                snd_seq_event_output_direct(out_.get(), &ev);
            }
        }
    }

    // Messages as they come until the next tick; without a connection, just the wait.
    void wait_for_messages(std::chrono::steady_clock::time_point until) {
        while (running_->load()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left <= 0ms) return;
            if (!in_) {
                // Slices of at most 100 ms, here and in the poll below, let the loop notice a
                // cleared `running_` soon.
                std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(left, 100ms));
                continue;
            }
            std::array<pollfd, 4> fds{};
            const int count = snd_seq_poll_descriptors(in_.get(), fds.data(), fds.size(), POLLIN);
            ::poll(fds.data(), static_cast<nfds_t>(count), static_cast<int>(std::min<long>(left.count(), 100)));
            read_messages();
        }
    }

    void read_messages() {
        snd_midi_event_t* decoder = nullptr;
        if (snd_midi_event_new(16, &decoder) < 0) return;
        // Without this the decoder leaves out a repeated status byte: the second of two fader
        // moves would come out as two bytes and control_change would refuse it.
        snd_midi_event_no_status(decoder, 1);
        snd_seq_event_t* ev = nullptr;
        while (snd_seq_event_input(in_.get(), &ev) >= 0 && ev) {
            std::array<unsigned char, 16> bytes{};
            const long n = snd_midi_event_decode(decoder, bytes.data(), bytes.size(), ev);
            // Events that have no MIDI form give a negative count and are skipped.
            if (n > 0)
                if (auto change = control_change(std::span<const std::uint8_t>(bytes.data(), std::size_t(n))))
                    events_.send(*change);
        }
        snd_midi_event_free(decoder);
    }

    Sender<MidiEvent> events_;
    std::shared_ptr<Channel<LightList>> lights_;
    std::shared_ptr<std::atomic<bool>> running_;
    std::string pattern_;
    SeqClient scan_{nullptr, snd_seq_close};
    SeqClient in_{nullptr, snd_seq_close};
    SeqClient out_{nullptr, snd_seq_close};
    int out_port_ = 0;
    std::optional<std::string> open_error_;
    std::string scan_error_;  // why the sequencer could not be opened, while it cannot
    std::optional<std::string> last_status_;
    std::optional<std::chrono::steady_clock::time_point> status_at_;
};

}  // namespace

// Made once and kept across restarts, so events can be asked for before `start` and unread ones
// outlive `stop`.
MidiController::MidiController() : events_(std::make_shared<Channel<MidiEvent>>()) {}

MidiController::~MidiController() { stop(); }

void MidiController::start(std::optional<std::string> device) {
    stop();
    running_ = std::make_shared<std::atomic<bool>>(true);
    // A fresh channel each time: lists an earlier thread never drained aren't sent by the new one.
    lights_ = std::make_shared<Channel<LightList>>();
    ScanLoop loop(Sender<MidiEvent>(events_), lights_, running_, device_pattern(device));
    // The loop moves into the thread and opens its clients there, so the caller doesn't wait for
    // the sequencer to open.
    thread_ = std::thread([loop = std::move(loop)]() mutable { loop.run(); });
}

void MidiController::stop() {
    // Must come before the join, which would otherwise wait for ever. The flag is null before the
    // first start.
    if (running_) running_->store(false);
    if (thread_.joinable()) thread_.join();
    lights_.reset();
}

// `lights_` is read here without a lock while start and stop replace it, so the three belong on
// one thread.
void MidiController::send_lights(LightList lights) {
    if (lights_) lights_->send(std::move(lights));
}

korvane::Result<std::vector<InputPort>> input_ports_with_addresses() {
    std::string error;
    auto client = open_client("korvane-midi-list", SND_SEQ_OPEN_DUPLEX, &error);
    if (!client) return korvane::fail(fmt::format("couldn't initialize MIDI input: {}", error));
    std::vector<InputPort> ports;
    for (auto& port : ports_with(client.get(), readable)) ports.push_back({port.client, port.port, std::move(port.name)});
    return ports;
}

// A sequencer that can't be opened gives the same empty list as one without ports;
// input_ports_with_addresses tells the two apart.
std::vector<std::string> list_input_ports() {
    auto client = open_client("korvane-midi-list", SND_SEQ_OPEN_DUPLEX);
    std::vector<std::string> names;
    if (!client) return names;
    for (auto& port : ports_with(client.get(), readable)) names.push_back(std::move(port.name));
    return names;
}

}  // namespace midi
