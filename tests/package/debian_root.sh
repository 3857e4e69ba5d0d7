# Sourced: a clean Debian 12 root for installing the package into.
#
#   debian_root_sources            the host's Debian sources (bookworm, its updates and its
#                                  security suite), one sources.list line each
#   fresh_debian_root CACHE ROOT   a fresh copy at ROOT of the pristine minbase root kept in
#                                  CACHE, which is made first (debootstrap) when it is missing
#
# The pristine root lives outside the clone, so that later runs (CI clones afresh) copy it
# instead of bootstrapping again; nothing is ever installed into it.

debian_root_sources() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
        awk '$2 ~ /^bookworm(-|$)/ { print "deb " $0 }' | sort -u
}

fresh_debian_root() {
    local cache=$1 root=$2 base=$1/bookworm-minbase-amd64
    mkdir -p "$cache"
    (
        # One run bootstraps; another one waits for it rather than bootstrapping beside it.
        flock 9
        if [[ ! -d $base ]]; then
            local mirror
            mirror=$(debian_root_sources | awk '$3 == "bookworm" { print $2; exit }')
            [[ -n $mirror ]] || { echo "FAIL: the host's apt sources name no bookworm mirror" >&2; exit 1; }
            echo "Bootstrapping a Debian 12 minbase root from $mirror into $base (once)"
            rm -rf "$base.new"
            debootstrap --variant=minbase bookworm "$base.new" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
                { tail -n 30 "$cache/debootstrap.log" >&2; exit 1; }
            debian_root_sources >"$base.new/etc/apt/sources.list"
            # No service of an installed package is started inside the root.
            printf '#!/bin/sh\nexit 101\n' >"$base.new/usr/sbin/policy-rc.d"
            chmod +x "$base.new/usr/sbin/policy-rc.d"
            mv "$base.new" "$base"
        fi
        rm -rf "$root"
        cp -a "$base" "$root"
    ) 9>"$cache/lock"
}
