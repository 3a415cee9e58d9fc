#!/usr/bin/env bash
# Builds the Debian packages from debian/ with dpkg-buildpackage, in a fresh copy of the source
# tree inside OUT_DIR (dpkg-buildpackage writes its results beside the folder it builds, and
# leaves its build folder and the staged package inside it):
#
#   packaging/build_deb.sh OUT_DIR [dpkg-buildpackage options...]
#
# OUT_DIR is emptied first and then holds lindenmere-<version>/ (the copy that was built), the
# package lindenmere_<version>_<arch>.deb, its debugging symbols lindenmere-dbgsym_..., and the
# .buildinfo and .changes files. The copy leaves out the build/ folders and .git, which are no
# part of the source. DEB_BUILD_OPTIONS is passed on (e.g. "nocheck parallel=2").
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 OUT_DIR [dpkg-buildpackage options...]" >&2
    exit 2
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$1")
shift
upstream=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=${upstream%-*}
upstream=${upstream#*:}

# Debian's build flags map the build folder's path out of the program and its debugging symbols
# only when the path holds nothing but letters, digits and - + : . ~ / _ (dpkg-buildflags drops
# the mapping rather than quote anything else), and make cannot build in a path with a colon.
# Elsewhere (a blank in the path, say) the packages are built in a temporary folder and moved.
work=$out
case "$out" in
    *[!-+.0-9a-zA-Z~/_]*)
        work=$(mktemp -d /tmp/lindenmere-deb.XXXXXX)
        trap 'rm -rf "$work"' EXIT
        ;;
esac
rm -rf "$out"
mkdir -p "$out" "$work/lindenmere-$upstream"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . |
    tar -C "$work/lindenmere-$upstream" -xf -
(cd "$work/lindenmere-$upstream" && dpkg-buildpackage -us -uc -b "$@")
if [ "$work" != "$out" ]; then
    mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$work/lindenmere-$upstream" "$out"/
fi
