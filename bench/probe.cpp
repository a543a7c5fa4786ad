// tenvials_probe: figures of the real game that only the outside can see.
//
//   tenvials_probe first-picture T0_NS PID [TIMEOUT_S]
//       Watches the X screen ($DISPLAY) until it shows anything but black and
//       prints the milliseconds since T0_NS (CLOCK_REALTIME nanoseconds, as
//       `date +%s%N` gives them) and the CPU milliseconds process PID had used
//       by then: "first_picture_ms N cpu_ms M". Exit status 1 on a timeout.
//   tenvials_probe cpu PID SECONDS
//       The share of one core process PID uses over the next SECONDS seconds,
//       and that of its main thread (the game's own code) and of each other
//       thread (Allegro's): "cpu_percent N main_thread_percent M
//       other_threads TID=P,TID=P".
//   tenvials_probe peak-rss COMMAND [ARGS...]
//       Runs the command and prints its peak resident memory: "peak_rss_kib N";
//       answers the command's exit status.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double realtime_ms()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void sleep_ms(int ms)
{
    timespec t{ ms / 1000, (ms % 1000) * 1000000L };
    nanosleep(&t, nullptr);
}

// User plus system CPU time from a /proc stat file (a process's or one of its
// threads'), in milliseconds (-1 when it is gone).
static double stat_cpu_ms(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return -1;
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // The fields after the command name, which ends at the last ')'.
    char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    unsigned long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
    return (double)(utime + stime) * 1000.0 / (double)sysconf(_SC_CLK_TCK);
}

static double process_cpu_ms(int pid)
{
    return stat_cpu_ms("/proc/" + std::to_string(pid) + "/stat");
}

// The time every thread of a process has run on a CPU, in milliseconds, from
// the scheduler's nanosecond counts (/proc/PID/task/TID/schedstat): the stat
// files count in clock ticks of 10 ms, too coarse for a start-up of 25 ms.
static double process_run_ms(int pid)
{
    std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return -1;
    double ms = 0;
    while (dirent* e = readdir(d)) {
        if (std::atoi(e->d_name) <= 0) continue;
        FILE* f = std::fopen((dir + "/" + e->d_name + "/schedstat").c_str(), "r");
        if (!f) continue;
        unsigned long long ns = 0;
        if (std::fscanf(f, "%llu", &ns) == 1) ms += (double)ns / 1e6;
        std::fclose(f);
    }
    closedir(d);
    return ms;
}

// The CPU time of each thread of a process by thread id.
static std::map<int, double> thread_cpu_ms(int pid)
{
    std::map<int, double> ms;
    std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return ms;
    while (dirent* e = readdir(d)) {
        int tid = std::atoi(e->d_name);
        double t = tid > 0 ? stat_cpu_ms(dir + "/" + e->d_name + "/stat") : -1;
        if (t >= 0) ms[tid] = t;
    }
    closedir(d);
    return ms;
}

// True when a few rows across the screen hold a pixel that is not black.
static bool screen_lit(Display* d)
{
    Window root = DefaultRootWindow(d);
    int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
    for (int y = h / 8; y < h; y += h / 8) {
        XImage* img = XGetImage(d, root, 0, y, (unsigned)w, 1, AllPlanes, ZPixmap);
        if (!img) continue;
        bool lit = false;
        for (int x = 0; x < w && !lit; x++) lit = (XGetPixel(img, x, 0) & 0xFFFFFF) != 0;
        XDestroyImage(img);
        if (lit) return true;
    }
    return false;
}

static int first_picture(double t0_ms, int pid, int timeout_s)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "tenvials_probe: no X display\n");
        return 2;
    }
    while (!screen_lit(d)) {
        if (realtime_ms() - t0_ms > timeout_s * 1000.0) {
            std::fprintf(stderr, "tenvials_probe: the screen stayed black for %d s\n", timeout_s);
            return 1;
        }
        sleep_ms(1);
    }
    double shown = realtime_ms() - t0_ms;
    std::printf("first_picture_ms %.1f cpu_ms %.1f\n", shown, process_run_ms(pid));
    XCloseDisplay(d);
    return 0;
}

static int cpu_share(int pid, int seconds)
{
    std::map<int, double> threads0 = thread_cpu_ms(pid);
    double c0 = process_cpu_ms(pid), t0 = realtime_ms();
    sleep_ms(seconds * 1000);
    double c1 = process_cpu_ms(pid), t1 = realtime_ms();
    std::map<int, double> threads1 = thread_cpu_ms(pid);
    if (c0 < 0 || c1 < 0) {
        std::fprintf(stderr, "tenvials_probe: process %d ended during the measurement\n", pid);
        return 1;
    }
    auto share = [&](double ms) { return 100.0 * ms / (t1 - t0); };
    std::string others;
    for (const auto& [tid, ms] : threads1) {
        if (tid == pid) continue;
        auto before = threads0.find(tid);
        double spent = ms - (before != threads0.end() ? before->second : 0.0);
        if (!others.empty()) others += ',';
        others += std::to_string(tid);
        others += '=';
        others += std::to_string(share(spent));
    }
    double main_thread = threads1.count(pid) && threads0.count(pid) ? threads1[pid] - threads0[pid] : -1;
    std::printf("cpu_percent %.2f main_thread_percent %.2f other_threads %s\n", share(c1 - c0), share(main_thread),
                others.empty() ? "-" : others.c_str());
    return 0;
}

static int peak_rss(char** command)
{
    pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) return 2;
    std::printf("peak_rss_kib %ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int main(int argc, char** argv)
{
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "first-picture" && argc >= 4)
        return first_picture(std::atof(argv[2]) / 1e6, std::atoi(argv[3]), argc > 4 ? std::atoi(argv[4]) : 20);
    if (what == "cpu" && argc == 4) return cpu_share(std::atoi(argv[2]), std::atoi(argv[3]));
    if (what == "peak-rss" && argc >= 3) return peak_rss(argv + 2);
    std::fprintf(stderr, "usage: tenvials_probe first-picture T0_NS PID [TIMEOUT_S] | cpu PID SECONDS | "
                         "peak-rss COMMAND [ARGS...]\n");
    return 2;
}
