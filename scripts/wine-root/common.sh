# Sourced: where the Debian 13 root that runs Wine's 32-bit half under qemu-i386 lives, and
# whether this machine needs it.
#
# The root (some 2 GB, minutes to make) lives outside any clone, on the machine, which is
# kept between runs while CI's clone is fresh each time. GUIDE_WINE_ROOT overrides the place.
# Making it and running in it (chroot, a mount namespace) take root.
wine_root=${GUIDE_WINE_ROOT:-/var/cache/guide/wine-root}
# Present once the root is made, holding the recipe it was made by.
wine_root_stamp=$wine_root/.guide-recipe

# Whether the kernel runs 32-bit x86 programs: a 32-bit ELF of 93 bytes that exits with 32
# (xor ebx,ebx; mov bl,32; xor eax,eax; inc eax; int 0x80).
kernel_runs_i386() {
    local probe status=0
    probe=$(mktemp)
    printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'`
          `'\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'`
          `'\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00'`
          `'\x00\x00\x00\x00'`
          `'\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'`
          `'\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'`
          `'\x31\xdb\xb3\x20\x31\xc0\x40\xcd\x80' >"$probe"
    chmod +x "$probe"
    "$probe" 2>/dev/null || status=$?
    rm -f "$probe"
    ((status == 32))
}
