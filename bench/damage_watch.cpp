// Watches the X display from outside a program and tells when a new window of it has been painted
// on screen: the moment the display server has received drawing that covers the window's whole
// client area. This is what a person sees, whatever the program believes about its own paint.
//
// usage: damage_watch [SKIP]
//   Prints "ready" once it watches, then "painted-ns T" (CLOCK_MONOTONIC) for the first client
//   window that appears after SKIP others (0 by default: the first new window), and ends.
//
// It asks the display server (DAMAGE extension, raw rectangles on the root window) for every
// rectangle drawn anywhere, and the window manager's client list (_NET_CLIENT_LIST) for new
// windows. A window whose area is not covered within the time limit, or a display without the
// extension, fails loudly with status 3 and no figure.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr long long kLimitNs = 30LL * 1000 * 1000 * 1000;

long long Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

[[noreturn]] void Fail(const char* what) {
    std::fflush(stdout);
    std::fprintf(stderr, "probe failed: %s\n", what);
    std::exit(3);
}

struct Rect {
    int x, y, w, h;
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    if (!reply) {
        Fail("the display server does not answer");
    }
    return reply->atom;
}

std::vector<xcb_window_t> ClientList(xcb_connection_t* c, xcb_window_t root, xcb_atom_t list) {
    auto cookie = xcb_get_property(c, 0, root, list, XCB_ATOM_WINDOW, 0, 4096);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    std::vector<xcb_window_t> windows;
    if (reply && reply->format == 32) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        windows.assign(ids, ids + xcb_get_property_value_length(reply.get()) / 4);
    }
    return windows;
}

// The window's client area in root coordinates; false once it is gone.
bool AreaOf(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, Rect& area) {
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0),
                                        nullptr),
        &std::free);
    if (!geometry || !origin) {
        return false;
    }
    area = {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
    return area.w > 0 && area.h > 0;
}

// Which pixels of one window's area have been drawn.
class Coverage {
  public:
    explicit Coverage(const Rect& area)
        : area_(area), drawn_(static_cast<std::size_t>(area.w) * area.h, false) {}

    // Adds a drawn rectangle (root coordinates); true once every pixel is drawn.
    bool add(const Rect& r) {
        const int left = std::max(r.x, area_.x), right = std::min(r.x + r.w, area_.x + area_.w);
        const int top = std::max(r.y, area_.y), bottom = std::min(r.y + r.h, area_.y + area_.h);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                auto pixel = drawn_.begin() + (y - area_.y) * area_.w + (x - area_.x);
                if (!*pixel) {
                    *pixel = true;
                    ++count_;
                }
            }
        }
        return count_ == drawn_.size();
    }

    const Rect& area() const { return area_; }
    double share() const { return static_cast<double>(count_) / drawn_.size(); }

  private:
    Rect area_;
    std::vector<bool> drawn_;
    std::size_t count_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    const int skip = argc > 1 ? std::atoi(argv[1]) : 0;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        Fail("no X display");
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (damage == nullptr || !damage->present) {
        Fail("the X display has no DAMAGE extension");
    }
    std::free(xcb_damage_query_version_reply(
        c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t clientList = Atom(c, "_NET_CLIENT_LIST");
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &events);
    xcb_damage_damage_t watch = xcb_generate_id(c);
    xcb_damage_create(c, watch, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    const std::vector<xcb_window_t> before = ClientList(c, root, clientList);
    std::set<xcb_window_t> known(before.begin(), before.end());
    xcb_flush(c);
    std::printf("ready\n");
    std::fflush(stdout);

    const long long deadline = Now() + kLimitNs;
    std::unique_ptr<Coverage> target;
    xcb_window_t window = XCB_NONE;
    int seen = 0;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (event == nullptr) {
            if (xcb_connection_has_error(c)) {
                Fail("the X display went away");
            }
            const long long left = deadline - Now();
            if (left <= 0) {
                char why[160];
                std::snprintf(why, sizeof why,
                              "no new window painted in full within %lld s (%s, %.0f %% drawn)",
                              kLimitNs / 1000000000LL, target ? "window seen" : "no window seen",
                              target ? 100 * target->share() : 0.0);
                Fail(why);
            }
            poll(&fd, 1, static_cast<int>(std::min(left / 1000000, 1000LL)) + 1);
            continue;
        }
        const long long at = Now();
        const uint8_t type = event->response_type & 0x7f;
        if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            const Rect r{notify->area.x, notify->area.y, notify->area.width, notify->area.height};
            if (target && target->share() == 0) {
                // The window manager may have framed and placed the window since it was listed;
                // until its first pixel is drawn its area is taken afresh.
                Rect area{};
                if (AreaOf(c, root, window, area)) {
                    target = std::make_unique<Coverage>(area);
                }
            }
            if (target && target->add(r)) {
                std::printf("painted-ns %lld\n", at);
                std::free(event);
                break;
            }
        } else if (type == XCB_PROPERTY_NOTIFY && window == XCB_NONE &&
                   reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == clientList) {
            for (xcb_window_t w : ClientList(c, root, clientList)) {
                if (!known.insert(w).second || seen++ < skip) {
                    continue;
                }
                Rect area{};
                if (!AreaOf(c, root, w, area)) {
                    continue;
                }
                // The window manager lists a window before it maps it, and the program draws only
                // once it is mapped: all of its drawing comes after this.
                window = w;
                target = std::make_unique<Coverage>(area);
                break;
            }
        }
        std::free(event);
    }
    std::fflush(stdout);
    xcb_disconnect(c);
    return 0;
}
