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
out=$1
shift
upstream=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=${upstream%-*}
upstream=${upstream#*:}

tree="$(realpath -m "$out")/lindenmere-$upstream"
# Debian's build flags map the build folder's path out of the program and its debugging symbols
# only when the path holds nothing but letters, digits and - + : . ~ / _ (dpkg-buildflags drops
# the mapping rather than quote anything else); elsewhere the path would land in the package.
case "$tree" in
    *[!-+:.0-9a-zA-Z~/_]*)
        echo "$0: $tree: a build folder whose path holds other characters than letters," \
             "digits and - + : . ~ / _ would leave its path in the package" >&2
        exit 2
        ;;
esac
rm -rf "$out"
mkdir -p "$tree"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree" -xf -
cd "$tree"
dpkg-buildpackage -us -uc -b "$@"
