/*
 * Drives the game without a window from timed input and reports its state as JSON. Script text
 * goes through parse_script, which checks the events, then expand, which turns taps and drags into
 * single-frame events in a map ordered by frame. run sets the engine up with configure, hands due
 * events to apply_event before each frame, and takes the requested screenshots and dumps on the
 * way. The later steps index and convert arguments without checking them, so events have to pass
 * parse_script and expand first.
 */
#include "tools/replay/replay.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/install.hpp"
#include "platform/audio.hpp"
#include "platform/data_files.hpp"
#include "platform/engine.hpp"
#include "platform/headless_canvas.hpp"
#include "platform/sdl/screenshot.hpp"

namespace replay {

namespace {

// from_chars stops at the first character it cannot use, so comparing ptr with the end is what
// rejects "12px". It also reads "inf" and "nan", which isfinite turns away. A false result can
// leave out already changed.
bool to_number(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// A script plays at most a day of frames, and a drag lasts at most a minute: every event of a
// script then has a frame of its own, and expanding it stays small.
constexpr uint64_t max_script_frame = 30ull * 60 * 60 * 24;
// At 30 frames a second this is 1800. Together the limits put the latest derived event, a drag's
// release, at 2592000 + 1800 + 1, so the frame sums in expand cannot overflow.
constexpr uint64_t max_drag_frames = 30ull * 60;

// For an unsigned type from_chars takes no sign and no leading space, so "-1", "+5" and " 5" all
// fail, as does a number too large for 64 bits. The seed and a drag's length are read with it too.
bool to_frame(const std::string& s, uint64_t& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits on any whitespace, which includes a carriage return, so a script with Windows line ends
// parses the same although run opens it in binary mode.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    std::string t;
    while (in >> t) w.push_back(t);
    return w;
}

// Checks one event's arguments; returns "" when they are right.
std::string check_event(const script_event& ev) {
    const auto& a = ev.args;
    // Only a place for to_number to write to. The event keeps its arguments as text, and they are
    // converted again when it is expanded or applied.
    double d;
    auto numbers = [&](size_t n) {
        if (a.size() != n) return false;
        for (const auto& x : a)
            if (!to_number(x, d)) return false;
        return true;
    };
    const std::string& v = ev.verb;
    if (v == "press" || v == "release" || v == "move" || v == "tap")
        return numbers(2) ? "" : v + " needs X Y";
    if (v == "drag") {
        if (a.size() != 5) return "drag needs X1 Y1 X2 Y2 N";
        for (int k = 0; k < 4; ++k)
            if (!to_number(a[k], d)) return "drag needs X1 Y1 X2 Y2 N";
        uint64_t n;
        // expand divides by N, so zero has to be refused here. With N = 1 the drag makes a single
        // move, straight to its end point.
        if (!to_frame(a[4], n) || n < 1) return "drag needs a whole number of frames N >= 1";
        return n <= max_drag_frames ? "" : "drag lasts at most " + std::to_string(max_drag_frames) + " frames";
    }
    if (v == "touch") {
        // The pointer number must be 1 because apply_event writes to touch[1] whatever this
        // argument says. The main pointer is driven by press, move and release instead.
        if (a.size() == 2 && a[0] == "1" && a[1] == "up") return "";
        if (a.size() == 3 && a[0] == "1" && to_number(a[1], d) && to_number(a[2], d)) return "";
        return "touch needs 1 X Y or 1 up";
    }
    if (v == "tilt") return numbers(1) ? "" : "tilt needs a value";
    if (v == "key") return a.size() == 1 ? "" : "key needs a name";
    if (v == "network") return a.size() == 1 && (a[0] == "on" || a[0] == "off") ? "" : "network needs on or off";
    if (v == "video-a" || v == "video-b")
        return a.size() == 1 && (a[0] == "ready" || a[0] == "none") ? "" : v + " needs ready or none";
    if (v == "clock") return a.size() == 1 && parse_clock(a[0]) ? "" : "clock needs YYYY-MM-DDTHH:MM:SS";
    return "unknown verb " + v;
}

// For text that check_event has already accepted; anything to_number rejects as not a number would
// quietly give 0.
double num(const std::string& s) {
    double d = 0;
    to_number(s, d);
    return d;
}

// Multimap keys are sorted, so the last entry has the highest frame even if the script listed its
// events out of order. It counts derived events as well, such as a drag's release.
uint64_t last_frame(const std::multimap<uint64_t, script_event>& m) {
    return m.empty() ? 0 : m.rbegin()->first;
}

// A file that cannot be opened leaves the stream failed, so the insertion does nothing and the
// result is false. Binary mode keeps line ends the same on every platform.
bool write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

// Events sharing a frame keep the order they were inserted in, so they act in script order. For
// example "10 drag 0 0 30 60 3" becomes a press at frame 10, moves to (10,20), (20,40) and (30,60)
// at frames 11 to 13, and a release at frame 14.
std::multimap<uint64_t, script_event> expand(const std::vector<script_event>& events) {
    std::multimap<uint64_t, script_event> by_frame;
    for (const auto& ev : events) {
        if (ev.verb == "tap") {
            by_frame.insert({ev.frame, {ev.frame, "press", ev.args, ev.line}});
            by_frame.insert({ev.frame + 1, {ev.frame + 1, "release", ev.args, ev.line}});
        } else if (ev.verb == "drag") {
            const double x1 = num(ev.args[0]), y1 = num(ev.args[1]);
            const double x2 = num(ev.args[2]), y2 = num(ev.args[3]);
            uint64_t n = 1;
            to_frame(ev.args[4], n);
            by_frame.insert({ev.frame, {ev.frame, "press", {ev.args[0], ev.args[1]}, ev.line}});
            for (uint64_t k = 1; k <= n; ++k) {
                // k starts at 1, so t goes from 1/n up to 1: the start point is left to the press
                // and is not repeated as a move.
                const double t = static_cast<double>(k) / static_cast<double>(n);
                std::ostringstream xs, ys;
                // Coordinates travel as text in args and are read back by num. Seventeen
                // significant digits bring a double back unchanged, while the stream's default of
                // six would round it.
                xs.precision(17);
                ys.precision(17);
                xs << x1 + (x2 - x1) * t;
                ys << y1 + (y2 - y1) * t;
                by_frame.insert({ev.frame + k, {ev.frame + k, "move", {xs.str(), ys.str()}, ev.line}});
            }
            // The release gets the frame after the last move, so the pointer is still held at the
            // end point for one frame before it lifts.
            by_frame.insert({ev.frame + n + 1, {ev.frame + n + 1, "release", {ev.args[2], ev.args[3]}, ev.line}});
        } else {
            by_frame.insert({ev.frame, ev});
        }
    }
    return by_frame;
}

std::optional<double> parse_clock(const std::string& s) {
    int y, mo, d, h, mi, se;
    char t;
    if (s.size() != 19) return std::nullopt;
    // The separator is read with %c and then compared, so a space or a lower-case t between date
    // and time is refused.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &t, &h, &mi, &se) != 7 || t != 'T')
        return std::nullopt;
    // A two-character field can still read as a negative number, "-5" for instance, which is why
    // the time parts have lower bounds as well.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59 || h < 0 || mi < 0 || se < 0)
        return std::nullopt;
    return platform::make_date_time({y, mo, d, h, mi, se});
}

// Stops at the first bad line and returns no events at all, so a script is either accepted whole
// or not run. Events stay in file order here; expand does the sorting.
std::optional<std::vector<script_event>> parse_script(const std::string& text, std::string& error) {
    std::vector<script_event> events;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error message is
        // the one an editor shows.
        ++n;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto w = words(line);
        if (w.empty()) continue;
        script_event ev;
        ev.line = n;
        // Two words are enough to pass this test. A line such as "10 tap" gets through to
        // check_event, whose message says which arguments the verb needs.
        if (w.size() < 2 || !to_frame(w[0], ev.frame)) {
            error = "line " + std::to_string(n) + ": expected FRAME VERB ARGS";
            return std::nullopt;
        }
        if (ev.frame > max_script_frame) {
            error = "line " + std::to_string(n) + ": frame " + w[0] + " is past " + std::to_string(max_script_frame) +
                    ", a day of play";
            return std::nullopt;
        }
        ev.verb = w[1];
        ev.args.assign(w.begin() + 2, w.end());
        if (const std::string why = check_event(ev); !why.empty()) {
            error = "line " + std::to_string(n) + ": " + why;
            return std::nullopt;
        }
        events.push_back(std::move(ev));
    }
    return events;
}

bool parse_args(int argc, char** argv, options& o, std::string& error) {
    auto frame_file = [&](const std::string& v, std::vector<std::pair<uint64_t, std::string>>& out) {
        // Splits at the first colon, so the path may contain colons itself: "30:C:/out.json" gives
        // frame 30 and "C:/out.json". An empty path is refused.
        const auto colon = v.find(':');
        uint64_t f;
        if (colon == std::string::npos || !to_frame(v.substr(0, colon), f) || colon + 1 >= v.size()) return false;
        out.emplace_back(f, v.substr(colon + 1));
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read the value as
        // an option. The value is taken as it stands, even when it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--save-dir") {
            if (!value(o.save_dir)) return false;
        } else if (a == "--data") {
            if (!value(o.data_dir)) return false;
        } else if (a == "--cache-dir") {
            if (!value(o.cache_dir)) return false;
        } else if (a == "--seed") {
            // The comma expression sets the message and then returns false. It replaces the "needs
            // a value" text from value(), so a missing and a malformed seed give the same message.
            if (!value(v) || !to_frame(v, o.seed)) return error = "--seed needs a whole number", false;
        } else if (a == "--frames") {
            uint64_t f;
            if (!value(v) || !to_frame(v, f)) return error = "--frames needs a whole number", false;
            o.frames = f;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--os") {
            if (!value(v) || (v != "desktop" && v != "ios" && v != "android"))
                return error = "--os needs desktop, ios or android", false;
            o.os = v;
        } else if (a == "--network") {
            if (!value(v) || (v != "on" && v != "off")) return error = "--network needs on or off", false;
            o.network = v == "on";
        } else if (a == "--video-a" || a == "--video-b") {
            if (!value(v) || (v != "ready" && v != "none")) return error = a + " needs ready or none", false;
            (a == "--video-a" ? o.video_a : o.video_b) = v == "ready";
        } else if (a == "--clock") {
            // The parsed result is stored straight into o.clock and tested there; an empty
            // optional means the text was not a valid time.
            if (!value(v) || !(o.clock = parse_clock(v))) return error = "--clock needs YYYY-MM-DDTHH:MM:SS", false;
        } else if (a == "--dump") {
            if (!value(o.dump)) return false;
        } else if (a == "--dump-at") {
            if (!value(v) || !frame_file(v, o.dump_at)) return error = "--dump-at needs FRAME:FILE", false;
        } else if (a == "--shot-at") {
            if (!value(v) || !frame_file(v, o.shot_at)) return error = "--shot-at needs FRAME:FILE.png", false;
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    if (o.save_dir.empty()) {
        error = "--save-dir is required";
        return false;
    }
    return true;
}

// Has to run before the game is installed and started, as run does it. Without a clock option the
// engine's own clock setting is left alone; a script's clock event can still fix the time later.
void configure(platform::engine& e, const options& o) {
    e.save_dir = o.save_dir;
    e.data_dir = o.data_dir.empty() ? platform::default_data_dir() : o.data_dir;
    e.cache_dir = o.cache_dir;
    e.rng.set_seed(o.seed);
    e.svc.os = o.os;
    e.svc.network = o.network;
    e.svc.video_a_ready = o.video_a;
    e.svc.video_b_ready = o.video_b;
    e.svc.log_path = (std::filesystem::path(o.save_dir) / "services.log").string();
    if (o.clock) e.clock.fixed = *o.clock;
    e.set_canvas(platform::make_headless_canvas(e));
    // The callback holds a reference to e, so the engine must stay alive and at the same address
    // for as long as this audio object may log.
    e.set_audio(std::make_unique<platform::headless_audio>(32, [&e](const std::string& l) { e.log(l); }));
}

// Indexes args directly, relying on the counts check_event enforced. There is no branch for tap or
// drag: passed here unexpanded, they would do nothing.
void apply_event(platform::engine& e, const script_event& ev) {
    const auto& a = ev.args;
    if (ev.verb == "press") {
        e.push_pointer(platform::pointer_edge::press, num(a[0]), num(a[1]));
    } else if (ev.verb == "release") {
        e.push_pointer(platform::pointer_edge::release, num(a[0]), num(a[1]));
    } else if (ev.verb == "move") {
        e.move_pointer(num(a[0]), num(a[1]));
    } else if (ev.verb == "touch") {
        // Lifting clears only the down flag, so the touch keeps its last position.
        if (a[1] == "up")
            e.touch[1].down = false;
        else
            e.touch[1] = {true, num(a[1]), num(a[2])};
    } else if (ev.verb == "tilt") {
        e.tilt = num(a[0]);
    } else if (ev.verb == "key") {
        e.press_key(a[0]);
    } else if (ev.verb == "network") {
        e.svc.network = a[0] == "on";
    } else if (ev.verb == "video-a") {
        e.svc.video_a_ready = a[0] == "ready";
    } else if (ev.verb == "video-b") {
        e.svc.video_b_ready = a[0] == "ready";
    } else if (ev.verb == "clock") {
        e.clock.fixed = parse_clock(a[0]);
    }
}

std::string dump_state(platform::engine& e) {
    using nlohmann::json;
    json j;
    j["frame"] = e.frame();
    j["scene"] = e.scene();
    j["frame_rate"] = e.frame_rate;
    json saves = json::object();
    // These keys are present as empty objects even when no dumper fills them, so a reader of the
    // dump can count on finding them.
    for (const char* k : {"pdm", "pcd", "wmg", "pzd"}) saves[k] = json::object();
    for (auto& [name, f] : e.dump_saves) {
        const std::string text = f(e);
        // With exceptions turned off, text that is not JSON comes back as a discarded value; the
        // save is then kept as a plain string instead of being lost.
        json v = json::parse(text, nullptr, false);
        saves[name] = v.is_discarded() ? json(text) : v;
    }
    j["saves"] = saves;
    json insts = json::array();
    for (platform::instance* i : e.all_instances()) {
        json o;
        o["id"] = i->id;
        o["type"] = i->type->name();
        o["x"] = i->x;
        o["y"] = i->y;
        o["depth"] = i->depth;
        o["visible"] = i->visible;
        o["frozen"] = i->frozen();
        const platform::sprite* s = i->sprite_index >= 0 ? e.sprites.get(i->sprite_index) : nullptr;
        o["sprite"] = s ? json(s->name) : json(nullptr);
        o["image_index"] = i->image_index;
        o["image_alpha"] = i->image_alpha;
        o["image_xscale"] = i->image_xscale;
        o["image_yscale"] = i->image_yscale;
        o["image_angle"] = i->image_angle;
        o["speed"] = i->speed();
        o["direction"] = i->direction();
        const std::string extra = i->dump_fields();
        if (!extra.empty()) {
            json f = json::parse(extra, nullptr, false);
            // Only an object is taken over. Other output from dump_fields, including text that
            // does not parse, leaves the instance without a "fields" entry.
            if (f.is_object()) o["fields"] = f;
        }
        insts.push_back(o);
    }
    j["instances"] = insts;
    j["log"] = e.log_lines();
    json audio = json::array();
    if (const platform::audio* a = e.sound())
        for (const auto& c : a->calls())
            audio.push_back({{"frame", c.frame}, {"call", c.call}, {"sound", c.sound}, {"priority", c.priority},
                             {"loop", c.loop}, {"volume", c.volume}, {"fade_ms", c.fade_ms}});
    j["audio"] = audio;
    auto events = [](const std::vector<platform::recorded_event>& v) {
        json a = json::array();
        for (const auto& ev : v)
            a.push_back({{"frame", ev.frame}, {"call", ev.call}, {"a", ev.a}, {"b", ev.b}, {"value", ev.value}});
        return a;
    };
    j["analytics"] = events(e.svc.analytics);
    j["leaderboard"] = events(e.svc.leaderboard);
    j["urls"] = e.svc.urls;
    json boxes = json::array();
    for (const auto& [t, m] : e.svc.message_boxes) boxes.push_back({{"title", t}, {"text", m}});
    j["message_boxes"] = boxes;
    // Invalid UTF-8 in logs or names is replaced instead of throwing. That matters because run
    // makes the final dump outside its try block, where such an exception would go uncaught.
    return j.dump(1, ' ', false, json::error_handler_t::replace);
}

int run(const options& o) {
    std::vector<script_event> events;
    if (!o.script.empty()) {
        std::ifstream in(o.script, std::ios::binary);
        if (!in) {
            std::cerr << "replay: cannot read script " << o.script << "\n";
            return 2;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        std::string error;
        auto parsed = parse_script(ss.str(), error);
        if (!parsed) {
            std::cerr << "replay: " << o.script << ": " << error << "\n";
            return 2;
        }
        events = std::move(*parsed);
    }
    std::error_code ec;
    std::filesystem::create_directories(o.save_dir, ec);

    platform::engine e;
    configure(e, o);
    app::install_game(e);
    const auto by_frame = expand(events);
    // An explicit count wins, even if it cuts the script short. Otherwise the run goes one frame
    // past the last event: a release at frame 14 gives 15 frames. With no events and no count it
    // is 0, so the game is only started and finished.
    const uint64_t frames = o.frames ? *o.frames : (events.empty() ? 0 : last_frame(by_frame) + 1);

    // The crash guard: an exception out of the game ends the run as a game failure, with its dump.
    try {
        e.start();
        auto it = by_frame.begin();
        // Events of frame 0 act in the first frame, with those of frame 1.
        while (e.frame() < frames && !e.quitting() && !e.failed()) {
            // Events are numbered by the frame they act in, so those due for the coming frame are
            // applied before it runs. The iterator only moves forward, so each event is applied
            // once.
            const uint64_t next = e.frame() + 1;
            for (; it != by_frame.end() && it->first <= next; ++it) apply_event(e, it->second);
            // A frame with shots runs once, drawn by the software renderer; further shots copy it.
            std::string first_shot;
            for (const auto& [f, path] : o.shot_at) {
                if (f != next) continue;
                const bool ok = first_shot.empty() ? platform::sdl::screenshot(e, path)
                                                   : std::filesystem::copy_file(first_shot, path,
                                                         std::filesystem::copy_options::overwrite_existing, ec);
                if (!ok) {
                    std::cerr << "replay: cannot write " << path << "\n";
                    return 2;
                }
                if (first_shot.empty()) first_shot = path;
            }
            // A screenshot has already run this frame, and calling run_frame as well would advance
            // the game twice for one step of the script.
            if (first_shot.empty()) e.run_frame();
            for (const auto& [f, path] : o.dump_at)
                if (f == e.frame() && !write_file(path, dump_state(e))) {
                    std::cerr << "replay: cannot write " << path << "\n";
                    return 2;
                }
        }
        e.finish();
    } catch (const std::exception& ex) {
        // The engine is declared outside the try block, so it is still there to be marked as
        // failed and dumped. An exception from the loop skips finish().
        e.fail(std::string("exception: ") + ex.what());
    }
    // Comes before the status is decided, so a failed game still leaves its dump. If the dump
    // cannot be written the status is 2, even when the game failed too.
    if (!o.dump.empty() && !write_file(o.dump, dump_state(e))) {
        std::cerr << "replay: cannot write " << o.dump << "\n";
        return 2;
    }
    return e.failed() ? 1 : 0;
}

}  // namespace replay
