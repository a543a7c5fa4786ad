#include "base/x11_window.h"

#include <xalleg.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <X11/extensions/Xrender.h>

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "base/view.h"
#include "base/window_size.h"

static const char window_class[] = "tenvials";
static const char window_name[] = "Ten Vials";

// After the game asked for another size, the window's size is looked at on
// every rest for this long (the window manager answers in its own time);
// otherwise now and then, in case the desktop changed it.
constexpr int64_t settle_ms = 1500;
constexpr int64_t size_check_ms = 500;

struct game_window {
    bool open;                 // XRender is there: the window can be enlarged
    Display* d;
    Window root;
    Window top;                // the window the desktop manages
    Window allegro;            // Allegro's drawing window inside it
    Window picture;            // ours, over Allegro's, while enlarged
    bool enlarged;             // ours is mapped
    Pixmap frame;              // the last picture, 640 x 480, on the server
    Picture frame_picture;     // the frame as XRender reads it, scaled
    Picture window_picture;    // our window as XRender draws into it
    GC gc;
    int top_w, top_h;          // the managed window's size now
    picture_place place;
    window_choice choice;      // the factor of the window, and fullscreen
    bool wm_fullscreen;        // the window manager makes windows fullscreen
    int windowed_x, windowed_y;// where the window was before a fullscreen of our own
    int64_t check_size_until_ms;
    int64_t last_size_check_ms;
    void (*allegro_redrawer)(int, int, int, int);
};
static game_window win;

// The window keys, counted on Allegro's input thread, acted on at a rest.
static std::atomic<int> factor_presses{0};
static std::atomic<int> fullscreen_presses{0};
static bool factor_key_down = false;
static bool fullscreen_key_down = false;

static int64_t now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void name_window_class()
{
    xwin_set_window_name(window_class, window_class);
}

std::string why_no_display()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        return "Ten Vials needs an X11 or XWayland session to open its window, and DISPLAY is not set.\n"
               "Start it from a desktop session (on Wayland with XWayland), or set DISPLAY.";
    }
    Display* d = XOpenDisplay(name);
    if (!d) {
        return std::string("Ten Vials cannot reach the X display \"") + name +
               "\" named by DISPLAY.\nIt needs a running X11 or XWayland session.";
    }
    XCloseDisplay(d);
    std::string why = allegro_error[0] ? std::string(": ") + allegro_error : "";
    return std::string("Ten Vials could not start Allegro on the X display \"") + name + "\"" + why + ".";
}

// ---- the window keys ----

// Each press once: X repeats a held key, and the press comes before release.
static void note_window_key(int scancode)
{
    bool released = (scancode & 0x80) != 0;
    int code = scancode & 0x7f;
    bool* down = code == KEY_F10 ? &factor_key_down : code == KEY_F11 ? &fullscreen_key_down : nullptr;
    if (!down) return;
    if (!released && !*down) (code == KEY_F10 ? factor_presses : fullscreen_presses)++;
    *down = !released;
}
END_OF_STATIC_FUNCTION(note_window_key)

// ---- drawing (the display locked) ----

static void set_scale(int factor)
{
    XTransform t = { { { XDoubleToFixed(1.0 / factor), 0, 0 },
                       { 0, XDoubleToFixed(1.0 / factor), 0 },
                       { 0, 0, XDoubleToFixed(1.0) } } };
    XRenderSetPictureTransform(win.d, win.frame_picture, &t);
}

// Allegro's picture, as its window shows it, onto our frame on the server.
static void upload_frame()
{
    if (_xwin.use_shm) XShmPutImage(win.d, win.frame, win.gc, _xwin.ximage, 0, 0, 0, 0, requested_w, requested_h, False);
    else XPutImage(win.d, win.frame, win.gc, _xwin.ximage, 0, 0, 0, 0, requested_w, requested_h);
}

static void draw_picture()
{
    const picture_place& p = win.place;
    XRenderComposite(win.d, PictOpSrc, win.frame_picture, None, win.window_picture, 0, 0, 0, 0, p.x, p.y,
                     (unsigned)p.w, (unsigned)p.h);
}

// Black around the picture (nothing when it fills the window).
static void draw_border()
{
    const picture_place& p = win.place;
    const int w = win.top_w, h = win.top_h;
    XRectangle parts[4] = {
        { 0, 0, (unsigned short)w, (unsigned short)std::max(p.y, 0) },
        { 0, (short)(p.y + p.h), (unsigned short)w, (unsigned short)std::max(h - p.y - p.h, 0) },
        { 0, (short)p.y, (unsigned short)std::max(p.x, 0), (unsigned short)p.h },
        { (short)(p.x + p.w), (short)p.y, (unsigned short)std::max(w - p.x - p.w, 0), (unsigned short)p.h },
    };
    XRenderColor black = { 0, 0, 0, 0xffff };
    XRenderFillRectangles(win.d, PictOpSrc, win.window_picture, &black, parts, 4);
}

// Part of the window was uncovered: Allegro redraws its own window, and
// ours is drawn again from the frame the server keeps. Runs on Allegro's
// input thread with the display locked.
static void redraw_exposed(int x, int y, int w, int h)
{
    if (win.allegro_redrawer) win.allegro_redrawer(x, y, w, h);
    if (!win.enlarged) return;
    draw_border();
    draw_picture();
}

// The managed window is w x h now: Allegro's window shows the picture itself
// at 640 x 480; at any other size ours covers it and shows it enlarged.
static void lay_out(int w, int h)
{
    win.top_w = w;
    win.top_h = h;
    win.place = place_picture(w, h);
    bool enlarge = w != requested_w || h != requested_h;
    if (enlarge) {
        XResizeWindow(win.d, win.allegro, (unsigned)w, (unsigned)h);
        XResizeWindow(win.d, win.picture, (unsigned)w, (unsigned)h);
        set_scale(win.place.factor);
        upload_frame();
        if (!win.enlarged) XMapRaised(win.d, win.picture);
        win.enlarged = true;
        draw_border();
        draw_picture();
    } else if (win.enlarged) {
        XUnmapWindow(win.d, win.picture);
        XResizeWindow(win.d, win.allegro, requested_w, requested_h);
        win.enlarged = false;
    }
    XFlush(win.d);
}

// ---- the desktop (the display locked) ----

static Atom atom(const char* name)
{
    return XInternAtom(win.d, name, False);
}

// The first values of a 32-bit property of a window; empty when it has none.
static std::vector<long> long_property(Window w, const char* name, Atom type, long count)
{
    Atom actual;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(win.d, w, atom(name), 0, count, False, type, &actual, &format, &n, &after, &data) == Success &&
        data && format == 32) {
        values.assign((long*)data, (long*)data + n);
    }
    if (data) XFree(data);
    return values;
}

// A window manager that follows the desktop's conventions (EWMH) and makes
// windows fullscreen when asked.
static bool manager_does_fullscreen()
{
    std::vector<long> check = long_property(win.root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    if (check.empty()) return false;
    std::vector<long> supported = long_property(win.root, "_NET_SUPPORTED", XA_ATOM, 1024);
    return std::find(supported.begin(), supported.end(), (long)atom("_NET_WM_STATE_FULLSCREEN")) != supported.end();
}

static void top_position(int& x, int& y)
{
    Window child;
    XTranslateCoordinates(win.d, win.top, win.root, 0, 0, &x, &y, &child);
}

static bool holds(const screen_area& a, int x, int y)
{
    return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
}

// The screen the window is on (the monitor holding its centre, else the
// first), or the whole root window without RandR.
static screen_area window_monitor()
{
    screen_area whole = { 0, 0, DisplayWidth(win.d, _xwin.screen), DisplayHeight(win.d, _xwin.screen) };
    int event_base, error_base;
    if (!XRRQueryExtension(win.d, &event_base, &error_base)) return whole;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(win.d, win.root, True, &count);
    if (!monitors) return whole;
    int x, y;
    top_position(x, y);
    x += win.top_w / 2;
    y += win.top_h / 2;
    screen_area found = whole;
    for (int i = 0; i < count; i++) {
        screen_area m = { monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height };
        if (i == 0 || holds(m, x, y)) found = m;
        if (holds(m, x, y)) break;
    }
    XRRFreeMonitors(monitors);
    return found;
}

// The part of the window's screen that the desktop's panels leave free
// (the work area), and whether the desktop said so.
static screen_area usable_area(bool& panels_known)
{
    screen_area m = window_monitor();
    std::vector<long> wa = long_property(win.root, "_NET_WORKAREA", XA_CARDINAL, 4);
    panels_known = wa.size() == 4;
    if (!panels_known) return m;
    int x0 = std::max(m.x, (int)wa[0]), y0 = std::max(m.y, (int)wa[1]);
    int x1 = std::min(m.x + m.w, (int)(wa[0] + wa[2])), y1 = std::min(m.y + m.h, (int)(wa[1] + wa[3]));
    if (x1 <= x0 || y1 <= y0) return m;
    return { x0, y0, x1 - x0, y1 - y0 };
}

static int largest_window_factor_here(screen_area& usable)
{
    bool panels_known;
    usable = usable_area(panels_known);
    return window_factor_fitting(usable, panels_known);
}

// The window manager may resize only within these (all of Allegro's other
// hints stay).
static void set_size_hints(int min_w, int min_h, int max_w, int max_h)
{
    XSizeHints hints;
    long supplied;
    if (!XGetWMNormalHints(win.d, win.top, &hints, &supplied)) hints.flags = 0;
    hints.flags |= PMinSize;
    hints.min_width = min_w;
    hints.min_height = min_h;
    if (max_w > 0) {
        hints.flags |= PMaxSize;
        hints.max_width = max_w;
        hints.max_height = max_h;
    } else {
        hints.flags &= ~PMaxSize;
    }
    XSetWMNormalHints(win.d, win.top, &hints);
}

// The window at factor k, kept inside the usable area.
static void size_window(int k)
{
    screen_area usable;
    largest_window_factor_here(usable);
    int w = requested_w * k, h = requested_h * k;
    set_size_hints(w, h, w, h);
    int x, y;
    top_position(x, y);
    int nx = std::max(usable.x, std::min(x, usable.x + usable.w - w));
    int ny = std::max(usable.y, std::min(y, usable.y + usable.h - h));
    if (nx != x || ny != y) XMoveResizeWindow(win.d, win.top, nx, ny, (unsigned)w, (unsigned)h);
    else XResizeWindow(win.d, win.top, (unsigned)w, (unsigned)h);
}

static void ask_manager_fullscreen(bool on)
{
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = win.top;
    e.xclient.message_type = atom("_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;   // _NET_WM_STATE_ADD or _REMOVE
    e.xclient.data.l[1] = (long)atom("_NET_WM_STATE_FULLSCREEN");
    e.xclient.data.l[3] = 1;            // asked by a normal application
    XSendEvent(win.d, win.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// Without such a window manager (or none at all): no frame, and the window
// itself covers the screen it is on.
static void own_fullscreen(bool on)
{
    Atom motif = atom("_MOTIF_WM_HINTS");
    if (on) {
        top_position(win.windowed_x, win.windowed_y);
        long no_frame[5] = { 2, 0, 0, 0, 0 };   // the decorations field is given: none
        XChangeProperty(win.d, win.top, motif, motif, 32, PropModeReplace, (unsigned char*)no_frame, 5);
        screen_area m = window_monitor();
        set_size_hints(m.w, m.h, m.w, m.h);
        XMoveResizeWindow(win.d, win.top, m.x, m.y, (unsigned)m.w, (unsigned)m.h);
        XRaiseWindow(win.d, win.top);
    } else {
        XDeleteProperty(win.d, win.top, motif);
        int w = requested_w * win.choice.factor, h = requested_h * win.choice.factor;
        set_size_hints(w, h, w, h);
        XMoveResizeWindow(win.d, win.top, win.windowed_x, win.windowed_y, (unsigned)w, (unsigned)h);
    }
}

static void set_fullscreen(bool on)
{
    if (win.wm_fullscreen) {
        if (on) {
            set_size_hints(requested_w, requested_h, 0, 0);   // a fixed size cannot be made fullscreen
            ask_manager_fullscreen(true);
        } else {
            ask_manager_fullscreen(false);
            size_window(win.choice.factor);
        }
    } else {
        own_fullscreen(on);
    }
}

static void watch_size_for_a_while()
{
    win.check_size_until_ms = now_ms() + settle_ms;
}

// ---- the calls ----

// Allegro's own look at the X connection (its background thread's, every
// round): XSync, then the events that came.
extern "C" void _xwin_private_handle_input(void);

// Allegro began every look at the connection, every 10 ms, with XSync: a
// round trip to the X server whether or not anything had come. A round now
// only reads what has come (no round trip) and lets Allegro look when events
// wait, and at every tenth round in any case. Runs on Allegro's background
// thread with the display locked.
constexpr int rounds_between_full_looks = 10;
static void look_at_connection()
{
    static int quiet_rounds = 0;
    if (!_xwin.display) return;
    if (XEventsQueued(_xwin.display, QueuedAfterFlush) > 0 || ++quiet_rounds >= rounds_between_full_looks) {
        quiet_rounds = 0;
        _xwin_private_handle_input();
    }
}
END_OF_STATIC_FUNCTION(look_at_connection)

void open_game_window()
{
    if (!_xwin.display || !_xwin.ximage) return;
    LOCK_FUNCTION(look_at_connection);
    XLOCK();
    // Allegro's screen is a shared memory segment that only Allegro's own
    // exit removes: a game killed or crashed left its 1.2 MB behind, until
    // the system's segments ran out and every game after sent its frames
    // down the X connection. Marked for removal once the server holds it
    // too, it goes with the last of the two, however the game ends.
    if (_xwin.use_shm) {
        XSync(_xwin.display, False);
        shmctl(_xwin.shminfo.shmid, IPC_RMID, nullptr);
    }
    if (!_xwin_input_handler) _xwin_input_handler = look_at_connection;
    win.d = _xwin.display;
    win.root = RootWindow(win.d, _xwin.screen);
    win.top = _xwin.wm_window;
    win.allegro = _xwin.window;
    Atom utf8 = atom("UTF8_STRING");
    XChangeProperty(win.d, win.top, atom("_NET_WM_NAME"), utf8, 8, PropModeReplace, (const unsigned char*)window_name,
                    sizeof window_name - 1);
    int event_base, error_base;
    XRenderPictFormat* format = nullptr;
    if (XRenderQueryExtension(win.d, &event_base, &error_base)) format = XRenderFindVisualFormat(win.d, _xwin.visual);
    if (!format || _xwin.ximage->depth != format->depth) {
        XUNLOCK();
        return;
    }
    XSetWindowBackground(win.d, win.top, BlackPixel(win.d, _xwin.screen));
    XSetWindowAttributes a;
    a.background_pixel = BlackPixel(win.d, _xwin.screen);
    a.event_mask = ExposureMask;
    win.picture = XCreateWindow(win.d, win.allegro, 0, 0, requested_w, requested_h, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWBackPixel | CWEventMask, &a);
    win.frame = XCreatePixmap(win.d, win.picture, requested_w, requested_h, (unsigned)format->depth);
    win.gc = XCreateGC(win.d, win.frame, 0, nullptr);
    win.frame_picture = XRenderCreatePicture(win.d, win.frame, format, 0, nullptr);
    XRenderSetPictureFilter(win.d, win.frame_picture, FilterNearest, nullptr, 0);
    win.window_picture = XRenderCreatePicture(win.d, win.picture, format, 0, nullptr);
    win.top_w = requested_w;
    win.top_h = requested_h;
    win.wm_fullscreen = manager_does_fullscreen();
    win.allegro_redrawer = _xwin_window_redrawer;
    _xwin_window_redrawer = redraw_exposed;
    win.open = true;

    window_choice kept = { 1, 0 };
    bool was_kept = read_window_choice(kept);
    screen_area usable;
    win.choice = { opening_factor(was_kept, kept, largest_window_factor_here(usable)), was_kept ? kept.fullscreen : 0 };
    if (win.choice.factor != 1) size_window(win.choice.factor);
    if (win.choice.fullscreen == -1) set_fullscreen(true);
    watch_size_for_a_while();
    XFlush(win.d);
    XUNLOCK();

    LOCK_FUNCTION(note_window_key);
    // F10 and F11 never reach the key buffer either (base/host.h).
    keyboard_lowlevel_callback = note_window_key;
}

void set_window_icons(BITMAP* const icons[], int count)
{
    if (!_xwin.display) return;
    // _NET_WM_ICON: for each size its width, its height, then each pixel as
    // 0xAARRGGBB in a long.
    std::vector<long> data;
    for (int i = 0; i < count; i++) {
        BITMAP* icon = icons[i];
        if (!icon) continue;
        data.push_back(icon->w);
        data.push_back(icon->h);
        const int mask = bitmap_mask_color(icon), depth = bitmap_color_depth(icon);
        for (int y = 0; y < icon->h; y++)
            for (int x = 0; x < icon->w; x++) {
                int c = getpixel(icon, x, y);
                long argb = 0xff000000L | getr_depth(depth, c) << 16 | getg_depth(depth, c) << 8 | getb_depth(depth, c);
                data.push_back(c == mask ? 0 : argb);
            }
    }
    if (data.empty()) return;
    XLOCK();
    Display* d = _xwin.display;
    XChangeProperty(d, _xwin.wm_window, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    (const unsigned char*)data.data(), (int)data.size());
    XFlush(d);
    XUNLOCK();
}

// The screen's rows are the shared picture's, one after another.
static bool screen_is_shared_picture()
{
    const XImage* image = _xwin.ximage;
    if (!_xwin.display || !_xwin.use_shm || !_xwin.matching_formats || !image || !screen) return false;
    if (screen->w < requested_w || screen->h < requested_h || image->width < requested_w ||
        image->height < requested_h)
        return false;
    for (int y = 0; y < requested_h; y++)
        if (screen->line[y] != (unsigned char*)image->data + (long)y * image->bytes_per_line) return false;
    return true;
}

// One row: 16-byte loads, stores that bypass the cache (the destination
// 16-byte aligned), the tail bytes copied as they are.
static void stream_row(unsigned char* d, const unsigned char* s, int bytes)
{
    int i = 0;
    for (; i + 64 <= bytes; i += 64) {
        __m128i a = _mm_loadu_si128((const __m128i*)(s + i));
        __m128i b = _mm_loadu_si128((const __m128i*)(s + i + 16));
        __m128i c = _mm_loadu_si128((const __m128i*)(s + i + 32));
        __m128i e = _mm_loadu_si128((const __m128i*)(s + i + 48));
        _mm_stream_si128((__m128i*)(d + i), a);
        _mm_stream_si128((__m128i*)(d + i + 16), b);
        _mm_stream_si128((__m128i*)(d + i + 32), c);
        _mm_stream_si128((__m128i*)(d + i + 48), e);
    }
    if (i < bytes) std::memcpy(d + i, s + i, (size_t)(bytes - i));
}

bool copy_to_shared_picture(BITMAP* source)
{
    static int shared = -1;
    if (shared == -1 && screen) shared = screen_is_shared_picture() ? 1 : 0;
    if (shared != 1 || !is_memory_bitmap(source) || bitmap_color_depth(source) != bitmap_color_depth(screen) ||
        source->w < requested_w || source->h < requested_h)
        return false;
    const int bytes = requested_w * BYTES_PER_PIXEL(bitmap_color_depth(screen));
    bool aligned = true;
    for (int y = 0; y < requested_h; y++) aligned = aligned && ((uintptr_t)screen->line[y] & 15) == 0;
    if (!aligned) return false;
    for (int y = 0; y < requested_h; y++) stream_row(screen->line[y], source->line[y], bytes);
    _mm_sfence();
    XLOCK();
    XShmPutImage(_xwin.display, _xwin.window, _xwin.gc, _xwin.ximage, 0, 0, 0, 0, requested_w, requested_h, False);
    XUNLOCK();
    return true;
}

void show_window_picture()
{
    if (!win.open || !win.enlarged) return;
    XLOCK();
    upload_frame();
    draw_picture();
    XFlush(win.d);
    XUNLOCK();
}

// The window's size as the server has it now, followed when it changed.
static void follow_window_size()
{
    Window root;
    int x, y;
    unsigned w, h, border, depth;
    if (XGetGeometry(win.d, win.top, &root, &x, &y, &w, &h, &border, &depth) &&
        ((int)w != win.top_w || (int)h != win.top_h)) {
        lay_out((int)w, (int)h);
    }
}

void apply_window_keys()
{
    if (!win.open) return;
    int factor_keys = factor_presses.exchange(0);
    int fullscreen_keys = fullscreen_presses.exchange(0);
    int64_t now = now_ms();
    bool look = now < win.check_size_until_ms || now - win.last_size_check_ms >= size_check_ms;
    if (!factor_keys && !fullscreen_keys && !look) return;
    XLOCK();
    bool changed = false;
    for (int i = 0; i < factor_keys; i++) {
        if (win.choice.fullscreen == -1) {
            win.choice.fullscreen = 0;
            set_fullscreen(false);
        } else {
            screen_area usable;
            win.choice.factor = next_window_factor(win.choice.factor, largest_window_factor_here(usable));
            size_window(win.choice.factor);
        }
        changed = true;
    }
    for (int i = 0; i < fullscreen_keys; i++) {
        win.choice.fullscreen = win.choice.fullscreen == -1 ? 0 : -1;
        set_fullscreen(win.choice.fullscreen == -1);
        changed = true;
    }
    if (changed) watch_size_for_a_while();
    follow_window_size();
    win.last_size_check_ms = now;
    XUNLOCK();
    // A choice that cannot be kept (a full disk) still holds for this run.
    if (changed) write_window_choice(win.choice);
}
