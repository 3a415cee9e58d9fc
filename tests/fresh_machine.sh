#!/usr/bin/env bash
# The README's two commands on a machine that has nothing yet: a minimal Debian root
# (mmdebstrap's minbase with make, git and ca-certificates only), with /proc, /sys and /dev
# bound, gets a clone of this repository's current commit and runs, inside it, `make run` and
# then `make test`.
#
#   tests/fresh_machine.sh [FOLDER]      (as root; default FOLDER: build/fresh-machine)
#
# `make run` has no display there, so it starts the program on a virtual X display; this script
# waits for the main window on that display, keeps a screenshot of it, ends the program and
# checks that `make run` ends too. `make test` must then pass as a whole. The root lives in a
# mount namespace of its own, entered with pivot_root rather than chroot (the kernel refuses
# user namespaces, which the package's testbed needs, to a chrooted process), so nothing it
# mounts reaches this machine, and every process left in it is ended at the end.
#
# FOLDER keeps what a run leaves: run.log and test.log (the two commands' output), status (one
# line per command), window.png, and the root itself (root/, removed at the start of the next
# run). Downloads every package the two commands need: expect an hour on two busy cores.
#
#   tests/fresh_machine.sh --again FOLDER COMMAND...
#
# enters the root a run left in FOLDER the same way and runs COMMAND in its clone (say
# `ctest --test-dir build/test -R e2e_test_open_file -V`), to look again at what failed there.
set -euo pipefail

again=()
if [ "${1:-}" = --again ]; then
    [ $# -ge 3 ] || { echo "usage: $0 --again FOLDER COMMAND..." >&2; exit 2; }
    again=("${@:3}")
    set -- "$2"
fi
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
out=$(realpath -m "${1:-$top/build/fresh-machine}")
root=$out/root
suite=bookworm
# How long `make run` may take to build and show its window, and to end once its program ends.
build_seconds=3600
end_seconds=60

if [ "$(id -u)" != 0 ]; then
    echo "fresh_machine.sh: needs root (mmdebstrap, mount namespaces and the commands' installs)" >&2
    exit 2
fi
for tool in mmdebstrap unshare pivot_root xdotool import git; do
    command -v "$tool" >/dev/null || { echo "fresh_machine.sh: $tool is missing" >&2; exit 2; }
done

started=$(date +%s)
say() { printf '[%4d s] %s\n' "$(($(date +%s) - started))" "$*"; }

inner_pid=""
namespace=""
# Ends every process that lives in the root's mount namespace (the namespace ends with the last
# of them, and its mounts with it), then the entering shell.
end_the_root() {
    if [ -n "$namespace" ]; then
        for pass in TERM KILL; do
            for link in /proc/[0-9]*/ns/mnt; do
                if [ "$(readlink "$link" 2>/dev/null)" = "$namespace" ]; then
                    pid=${link#/proc/}
                    kill -s "$pass" "${pid%%/*}" 2>/dev/null || true
                fi
            done
            [ "$pass" = TERM ] && sleep 3
        done
    fi
    if [ -n "$inner_pid" ]; then
        kill "$inner_pid" 2>/dev/null || true
        wait "$inner_pid" 2>/dev/null || true
    fi
}
trap end_the_root EXIT

# The start of the script that runs inside: it enters the root (in the mount namespace of its
# own that enter_root makes) and gives what follows a clean environment, as a new login has.
entering() {
    cat <<EOF
set -u
readlink /proc/self/ns/mnt >"$out/namespace"
mount --bind "$root" "$root"
mount --rbind /proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
cd "$root"
mkdir -p .old-root
pivot_root . .old-root
cd /
umount --lazy /.old-root
rmdir /.old-root
cd /root/lindenmere
clean_env() { env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \\
                  TERM=dumb LINDENMERE_FRESH_MACHINE=$token "\$@"; }
EOF
}

# Runs $out/inside.sh in a mount namespace of its own, and learns which namespace that is.
enter_root() {
    rm -f "$out/namespace"
    unshare --mount --propagation private bash "$out/inside.sh" &
    inner_pid=$!
    for _ in $(seq 100); do
        [ -s "$out/namespace" ] && break
        sleep 0.1
    done
    namespace=$(cat "$out/namespace" 2>/dev/null) || { echo "the root was not entered" >&2; exit 1; }
}

if [ ${#again[@]} -gt 0 ]; then
    [ -d "$root/root/lindenmere" ] || { echo "fresh_machine.sh: no root in $out" >&2; exit 2; }
    token=again
    { entering; printf 'clean_env %s\n' "$(printf '%q ' "${again[@]}")"; } >"$out/inside.sh"
    enter_root
    status=0
    wait "$inner_pid" || status=$?
    inner_pid=""
    exit "$status"
fi

# A root from an earlier run may hold nothing mounted (its namespace ended with it), so it can
# simply go.
rm -rf "$root"
mkdir -p "$out"
rm -f "$out"/{run.log,test.log,status,window.png,namespace,mmdebstrap.log}

say "making a minimal $suite root in $root"
mmdebstrap --variant=minbase --include=make,git,ca-certificates "$suite" "$root" \
    "deb http://deb.debian.org/debian $suite main" \
    "deb http://deb.debian.org/debian $suite-updates main" \
    "deb http://deb.debian.org/debian-security $suite-security main" \
    >"$out/mmdebstrap.log" 2>&1 || { tail -n 30 "$out/mmdebstrap.log"; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf"

commit=$(git -C "$top" rev-parse HEAD)
say "cloning $commit into /root/lindenmere"
git clone --quiet --no-hardlinks "$top" "$root/root/lindenmere"
git -C "$root/root/lindenmere" checkout --quiet --detach "$commit"

# Marks the program that `make run` starts, so that it can be found from outside.
token=fresh-machine-$$-$started
{
    entering
    cat <<EOF
clean_env timeout $build_seconds make run >/root/run.log 2>&1 </dev/null
echo "make run: \$?" >/root/status
clean_env make test >/root/test.log 2>&1 </dev/null
echo "make test: \$?" >>/root/status
EOF
} >"$out/inside.sh"
say "make run, then make test, inside the root"
enter_root

# The program `make run` started: the process named lindenmere that carries the token.
program_of_make_run() {
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%%/*}
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = lindenmere ] || continue
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qx "LINDENMERE_FRESH_MACHINE=$token"; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}
value_of() { tr '\0' '\n' <"/proc/$1/environ" | sed -n "s/^$2=//p"; }

verdict_run="make run: no window seen"
deadline=$(($(date +%s) + build_seconds))
program=""
while [ "$(date +%s)" -lt "$deadline" ] && [ ! -s "$root/root/status" ]; do
    if program=$(program_of_make_run); then
        break
    fi
    sleep 2
done
if [ -n "$program" ]; then
    say "make run started the program (process $program); waiting for its main window"
    display=$(value_of "$program" DISPLAY)
    authority=$(value_of "$program" XAUTHORITY)
    export DISPLAY=$display XAUTHORITY=/proc/$program/root$authority
    window=""
    for _ in $(seq 60); do
        window=$(xdotool search --onlyvisible --name '^Lindenmere v1\.10$' 2>/dev/null | head -n 1) \
            && [ -n "$window" ] && break
        sleep 1
    done
    if [ -n "$window" ]; then
        import -window root "$out/window.png"
        say "its main window is up on $display (screenshot: $out/window.png); ending the program"
        kill "$program"
        for _ in $(seq "$end_seconds"); do
            [ -s "$root/root/status" ] && break
            sleep 1
        done
        if [ -s "$root/root/status" ]; then
            verdict_run="make run: showed the main window and ended with the program ($(cat "$root/root/status"))"
        else
            verdict_run="make run: did not end within $end_seconds s of its program"
        fi
    else
        kill "$program" 2>/dev/null || true
        verdict_run="make run: the program started but showed no main window within a minute"
    fi
    unset DISPLAY XAUTHORITY
fi
say "$verdict_run"
echo "$verdict_run" >"$out/status"

say "make test is running (log: $root/root/test.log)"
wait "$inner_pid" || true
inner_pid=""
cp "$root/root/run.log" "$out/run.log" 2>/dev/null || true
cp "$root/root/test.log" "$out/test.log" 2>/dev/null || true
tested=$(grep '^make test:' "$root/root/status" 2>/dev/null || echo "make test: did not finish")
echo "$tested" >>"$out/status"
say "$tested"
tail -n 60 "$out/test.log" 2>/dev/null || true
say "done in $(($(date +%s) - started)) s"
case "$verdict_run" in "make run: showed the main window"*) ;; *) exit 1 ;; esac
[ "$tested" = "make test: 0" ]
