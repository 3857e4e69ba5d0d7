/* Preloaded into Wine's 32-bit processes under qemu-i386, which leaves the trap number of
 * the signal context at -1: Wine's 32-bit side tells an access violation, a division by zero
 * or a breakpoint by that number alone. This fills it from the signal's code before Wine's
 * own handler sees it.
 *
 * Built with no 32-bit development files (gcc -m32 -nostdlib -ffreestanding, against the
 * root's i386 libc.so.6), so the few layouts it needs are declared here as i386 glibc has
 * them. */

typedef struct {
    int si_signo;
    int si_errno;
    int si_code;
} guide_siginfo;

typedef void (*guide_action)(int, guide_siginfo *, void *);

struct guide_sigaction {
    guide_action action;           /* sa_handler / sa_sigaction */
    unsigned long mask[32];        /* sigset_t: 1024 bits */
    int flags;
    void (*restorer)(void);
};

enum {
    SIGILL_ = 4, SIGTRAP_ = 5, SIGBUS_ = 7, SIGFPE_ = 8, SIGSEGV_ = 11,
    SA_SIGINFO_ = 4,
    SEGV_MAPERR_ = 1, SEGV_ACCERR_ = 2, BUS_ADRALN_ = 1,
    FPE_INTDIV_ = 1, FPE_INTOVF_ = 2, TRAP_TRACE_ = 2,
    /* ucontext_t: uc_flags, uc_link, a 12-byte stack_t, then gregs[] with REG_TRAPNO 12 */
    TRAPNO_OFFSET = 20 + 12 * 4,
};

int __sigaction(int, const struct guide_sigaction *, struct guide_sigaction *);
int unsetenv(const char *);

/* The 64-bit programs this process starts inherit no 32-bit library to preload (the 32-bit
 * ones are given it again by the preloader script). */
__attribute__((constructor)) static void forget_preload(void)
{
    unsetenv("LD_PRELOAD");
}

static guide_action wine_handlers[65];

/* The x86 exception vector the kernel would have put there. */
static int trap_number(int signal, int code)
{
    switch (signal) {
    case SIGSEGV_: return code == SEGV_MAPERR_ || code == SEGV_ACCERR_ ? 14 : 13;
    case SIGBUS_: return code == BUS_ADRALN_ ? 17 : 13;
    case SIGILL_: return 6;
    case SIGFPE_: return code == FPE_INTDIV_ ? 0 : code == FPE_INTOVF_ ? 4 : 16;
    case SIGTRAP_: return code == TRAP_TRACE_ ? 1 : 3;
    }
    return -1;
}

static void with_trap_number(int signal, guide_siginfo *info, void *context)
{
    *(int *)((char *)context + TRAPNO_OFFSET) = trap_number(signal, info->si_code);
    wine_handlers[signal](signal, info, context);
}

int sigaction(int signal, const struct guide_sigaction *act, struct guide_sigaction *old)
{
    if (act && (act->flags & SA_SIGINFO_) && trap_number(signal, 0) >= 0) {
        struct guide_sigaction wrapped = *act;
        guide_action previous = wine_handlers[signal];
        int result;
        wine_handlers[signal] = act->action;
        wrapped.action = with_trap_number;
        result = __sigaction(signal, &wrapped, old);
        if (result != 0)
            wine_handlers[signal] = previous;
        else if (old && old->action == with_trap_number)
            old->action = previous;
        return result;
    }
    {
        int result = __sigaction(signal, act, old);
        if (result == 0 && old && old->action == with_trap_number)
            old->action = wine_handlers[signal];
        return result;
    }
}
