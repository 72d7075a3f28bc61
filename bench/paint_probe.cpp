/* Starts a program on the X display and waits for its first paint: the first
 * time it draws into a window of its own, seen through the X Damage
 * extension. Prints the microseconds from its start until then and the
 * processor time it had used by then, and ends the program.
 *   paint_probe PROGRAM [ARGUMENTS...]
 * Every window created on the screen gets a damage report; the first report
 * on a window whose _NET_WM_PID is the program's ends the wait. Windows of
 * the window manager (frames, title bars) carry no such property. Waiting
 * on events rather than asking in a loop leaves both processor cores to the
 * program, the X server and the window manager. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cerrno>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long NowMicroseconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

/* Windows may be gone by the time they are asked about: such errors are
 * expected and ignored. */
static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static long WindowPid(Display* d, Window w, Atom pidAtom) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count == 1)
        pid = (long)*(unsigned long*)data;
    if (data) XFree(data);
    return pid;
}

/* Processor time of the process so far, in microseconds. */
static long long ProcessorMicroseconds(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/schedstat", (int)pid);
    FILE* f = fopen(path, "r");
    unsigned long long ns = 0;
    if (f) {
        if (fscanf(f, "%llu", &ns) != 1) ns = 0;
        fclose(f);
    }
    return (long long)(ns / 1000);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: paint_probe PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        fprintf(stderr, "paint_probe: cannot open the display\n");
        return 2;
    }
    int damageEvent, damageError;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
        fprintf(stderr, "paint_probe: the X server has no Damage extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(d);
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const long long start = NowMicroseconds();
    const pid_t child = fork();
    if (child < 0) {
        perror("paint_probe: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[1], argv + 1);
        fprintf(stderr, "paint_probe: cannot start %s: %s\n", argv[1], strerror(errno));
        _exit(127);
    }

    const int fd = ConnectionNumber(d);
    long long painted = -1, cpu = 0;
    while (painted < 0) {
        while (painted < 0 && XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == CreateNotify) {
                XDamageCreate(d, e.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(d);
            } else if (e.type == damageEvent + XDamageNotify) {
                const XDamageNotifyEvent* n = (const XDamageNotifyEvent*)&e;
                if (WindowPid(d, n->drawable, pidAtom) == (long)child) {
                    painted = NowMicroseconds() - start;
                    cpu = ProcessorMicroseconds(child);
                } else {
                    XDamageSubtract(d, n->damage, None, None);
                }
            }
        }
        if (painted >= 0) break;
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "paint_probe: %s ended before it painted\n", argv[1]);
            return 1;
        }
        if (NowMicroseconds() - start > 30 * 1000000LL) {
            fprintf(stderr, "paint_probe: %s painted nothing within 30 s\n", argv[1]);
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return 1;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval wait = {0, 100000};
        select(fd + 1, &fds, nullptr, nullptr, &wait);
    }
    printf("%lld %lld\n", painted, cpu);
    fflush(stdout);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(d);
    return 0;
}
