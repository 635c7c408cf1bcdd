// Preloaded into a program whose start-up the benchmark measures: the first
// picture a Qt program puts to the X server is its first paint, and this
// marks the moment it has been sent. At that mark it
//   - ends callgrind's first part, when run under it (instructions to here),
//   - writes one line to the descriptor BENCH_FIRST_PAINT_FD names:
//       <CLOCK_MONOTONIC ns> <minor faults> <major faults> <threads> <width> <height> <pid>
//     (strace sees the write, which is how syscalls are counted to here),
//   - stops the process, when BENCH_FIRST_PAINT_STOP is set, so that the
//     picture can be taken before anything else is drawn.
#include <valgrind/callgrind.h>
#include <xcb/xcb.h>

#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int Threads()
{
    int count = 0;
    if (DIR *tasks = opendir("/proc/self/task")) {
        while (const dirent *entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

// The library's own function. Qt's platform plugin brought the library in,
// outside the global scope that RTLD_NEXT searches; the mark itself links
// nothing, so that the tools it is preloaded into start as they would.
template <class Function> Function Next(const char *library, const char *name)
{
    void *handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    void *function = handle ? dlsym(handle, name) : nullptr;
    if (!function) {
        std::fprintf(stderr, "FirstPaintMark: no %s in %s\n", name, library);
        std::abort();
    }
    return reinterpret_cast<Function>(function);
}

void Mark(xcb_connection_t *connection, unsigned width, unsigned height)
{
    static bool marked = false;
    if (marked)
        return;
    marked = true;
    using Flush = int (*)(xcb_connection_t *);
    Next<Flush>("libxcb.so.1", "xcb_flush")(connection);
    CALLGRIND_DUMP_STATS_AT("first paint");
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (const char *fd = std::getenv("BENCH_FIRST_PAINT_FD")) {
        char line[160];
        const int length =
            std::snprintf(line, sizeof line, "%lld %ld %ld %d %u %u %d\n",
                          static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec, usage.ru_minflt,
                          usage.ru_majflt, Threads(), width, height, static_cast<int>(getpid()));
        if (length > 0 && write(std::atoi(fd), line, static_cast<std::size_t>(length)) < 0)
            std::perror("FirstPaintMark");
    }
    if (std::getenv("BENCH_FIRST_PAINT_STOP"))
        raise(SIGSTOP);
}

// The prefix of libxcb-image's image that the mark reads.
struct ImageSize
{
    std::uint16_t width, height;
};

} // namespace

extern "C" {

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t *c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    std::uint16_t totalWidth, std::uint16_t totalHeight, std::uint16_t srcX,
                                    std::uint16_t srcY, std::uint16_t srcWidth, std::uint16_t srcHeight,
                                    std::int16_t dstX, std::int16_t dstY, std::uint8_t depth,
                                    std::uint8_t format, std::uint8_t sendEvent, std::uint32_t segment,
                                    std::uint32_t offset)
{
    using Put = xcb_void_cookie_t (*)(xcb_connection_t *, xcb_drawable_t, xcb_gcontext_t, std::uint16_t,
                                      std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                                      std::uint16_t, std::int16_t, std::int16_t, std::uint8_t, std::uint8_t,
                                      std::uint8_t, std::uint32_t, std::uint32_t);
    static const Put next = Next<Put>("libxcb-shm.so.0", "xcb_shm_put_image");
    const xcb_void_cookie_t cookie = next(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth,
                                          srcHeight, dstX, dstY, depth, format, sendEvent, segment, offset);
    Mark(c, srcWidth, srcHeight);
    return cookie;
}

// Without shared memory, Qt puts its pictures through libxcb-image.
xcb_void_cookie_t xcb_image_put(xcb_connection_t *c, xcb_drawable_t drawable, xcb_gcontext_t gc, void *image,
                                std::int16_t x, std::int16_t y, std::uint8_t leftPad)
{
    using Put = xcb_void_cookie_t (*)(xcb_connection_t *, xcb_drawable_t, xcb_gcontext_t, void *,
                                      std::int16_t, std::int16_t, std::uint8_t);
    static const Put next = Next<Put>("libxcb-image.so.0", "xcb_image_put");
    const xcb_void_cookie_t cookie = next(c, drawable, gc, image, x, y, leftPad);
    const auto *size = static_cast<const ImageSize *>(image);
    Mark(c, size->width, size->height);
    return cookie;
}

} // extern "C"
