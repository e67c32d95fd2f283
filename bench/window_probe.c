// Preloaded into the game by window_bench.sh: it watches the window loop from
// outside, so that any build (old or new) is measured the same way. It counts
// presented frames (whole or in part), times the work between two waits of
// the loop (from SIGUSR1 on, and over every pass after the first frame), notes
// when the first frame was presented and prints one JSON line at exit.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kMaxFrames = 1 << 20 };

static double workMs[kMaxFrames];
static long works;
/// Every pass after the first frame was presented, whatever SIGUSR1 said: the fades into a screen too.
static double sinceFirstMs[kMaxFrames];
static long sinceFirst;
static long presents;
static double lastWake = -1.0;
static double firstPresentRealtime = -1.0;
static double firstPresentCpu = -1.0;  ///< CPU time of all threads spent by then, less sensitive to load

static double monotonicMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/// SIGUSR1 starts the measured stretch: what came before (start-up) is dropped.
static volatile sig_atomic_t restart;

static void onRestart(int sig) {
    (void)sig;
    restart = 1;
}

__attribute__((constructor)) static void install(void) {
    signal(SIGUSR1, onRestart);
}

static void waitStarts(void) {
    if (restart) {
        restart = 0;
        works = 0;
        presents = 0;
        if (lastWake >= 0.0 && firstPresentRealtime >= 0.0 && sinceFirst < kMaxFrames)
            sinceFirstMs[sinceFirst++] = monotonicMs() - lastWake;
        lastWake = -1.0;
        return;
    }
    if (lastWake < 0.0) return;
    const double ms = monotonicMs() - lastWake;
    if (works < kMaxFrames) workMs[works++] = ms;
    if (firstPresentRealtime >= 0.0 && sinceFirst < kMaxFrames) sinceFirstMs[sinceFirst++] = ms;
}

static int copiedSinceWait;  ///< this pass of the loop has shown part of its back buffer

static void waitEnds(void) {
    lastWake = monotonicMs();
    copiedSinceWait = 0;
}

static void presented(void) {
    ++presents;
    if (firstPresentRealtime < 0.0) {
        struct timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        firstPresentRealtime = (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        firstPresentCpu = (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
    }
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    presented();
}

/// A software window presents just the pixels it redrew this way.
int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    static int (*real)(void*, const void*, int);
    if (!real) real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    presented();
    return result;
}

/// A GL window on X11 may show a frame by copying the rectangles it redrew
/// out of its back buffer (glXCopySubBufferMESA, looked up through SDL): the
/// copies of one pass of the loop are one present.
static void (*realCopySubBuffer)(void*, unsigned long, int, int, int, int);

static void copySubBuffer(void* display, unsigned long drawable, int x, int y, int width, int height) {
    realCopySubBuffer(display, drawable, x, y, width, height);
    if (!copiedSinceWait) presented();
    copiedSinceWait = 1;
}

void* SDL_GL_GetProcAddress(const char* proc) {
    static void* (*real)(const char*);
    if (!real) real = (void* (*)(const char*))dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress");
    void* found = real(proc);
    if (found == NULL || strcmp(proc, "glXCopySubBufferMESA") != 0) return found;
    realCopySubBuffer = (void (*)(void*, unsigned long, int, int, int, int))found;
    return (void*)copySubBuffer;
}

void SDL_Delay(uint32_t ms) {
    static void (*real)(uint32_t);
    if (!real) real = (void (*)(uint32_t))dlsym(RTLD_NEXT, "SDL_Delay");
    waitStarts();
    real(ms);
    waitEnds();
}

int SDL_WaitEventTimeout(void* event, int timeout) {
    static int (*real)(void*, int);
    if (!real) real = (int (*)(void*, int))dlsym(RTLD_NEXT, "SDL_WaitEventTimeout");
    waitStarts();
    int got = real(event, timeout);
    waitEnds();
    return got;
}

static int byValue(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static long peakRssKb(void) {
    FILE* f = fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (f && fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0) kb = strtol(line + 6, NULL, 10);
    if (f) fclose(f);
    return kb;
}

__attribute__((destructor)) static void report(void) {
    const char* out = getenv("WINDOW_PROBE_OUT");
    FILE* f = out ? fopen(out, "w") : stderr;
    if (!f) return;
    double median = 0, p99 = 0, max = 0, allP99 = 0, allMax = 0;
    if (works > 0) {
        qsort(workMs, (size_t)works, sizeof workMs[0], byValue);
        median = workMs[works / 2];
        p99 = workMs[(long)((double)(works - 1) * 0.99)];
        max = workMs[works - 1];
    }
    if (sinceFirst > 0) {
        qsort(sinceFirstMs, (size_t)sinceFirst, sizeof sinceFirstMs[0], byValue);
        allP99 = sinceFirstMs[(long)((double)(sinceFirst - 1) * 0.99)];
        allMax = sinceFirstMs[sinceFirst - 1];
    }
    fprintf(f,
            "{\"presents\":%ld,\"waits\":%ld,\"work_median_ms\":%.3f,\"work_p99_ms\":%.3f,"
            "\"work_max_ms\":%.3f,\"after_first_p99_ms\":%.3f,\"after_first_max_ms\":%.3f,"
            "\"first_present_realtime_ms\":%.3f,\"first_present_cpu_ms\":%.1f,\"peak_rss_kb\":%ld}\n",
            presents, works, median, p99, max, allP99, allMax, firstPresentRealtime, firstPresentCpu,
            peakRssKb());
    if (out) fclose(f);
}
