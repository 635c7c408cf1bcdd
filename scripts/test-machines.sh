#!/usr/bin/env bash
# Runs the README's test command, scripts/test.sh, on the machines a newcomer may have, each a Debian 12 root
# made with debootstrap, entered with chroot (/proc, /sys, /dev, /dev/pts and /dev/shm bound, all unmounted
# afterwards, whatever happened):
#   fresh       a fresh root, the command run as root with no locale set
#   recommends  another fresh root, where the i386 architecture was added and the packages of
#               scripts/install-deps.sh and scripts/test-win32.sh were installed with their Recommends (as
#               `apt-get install` does by default) before the first run
#   twice       the recommends root: a new checkout, the command run twice in a row
#   two         the fresh root: two checkouts, the command run in both at once
#   user        the fresh root: a normal user with sudo, through `runuser -l` (so no locale either)
# After each run nothing may be left: no process in the root, no new entry in its /tmp, a clean
# `git status` in the checkout. Prints one line a machine with its result and time; each run's output goes to
# build-machines/MACHINE.log. The checkouts are clones of this one's HEAD (what is committed, not the work
# tree). fresh, two and user share one root and run in that order, recommends and twice the other, beside
# them. Runs as root; needs about 15 GB in /var/tmp, and Debian's archive.
# Usage: scripts/test-machines.sh [--keep] [MACHINE...]   (all five by default; --keep leaves the roots)
#   PHONEBOOK_JOBS (default 6) is handed to each run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

fail() {
    echo "test-machines: $*" >&2
    exit 1
}
[[ $EUID -eq 0 ]] || fail "runs as root (debootstrap, mount, chroot)"

keep=
if [[ ${1:-} == --keep ]]; then
    keep=1
    shift
fi
all=(fresh recommends twice two user)
machines=("$@")
[[ ${#machines[@]} -gt 0 ]] || machines=("${all[@]}")
for machine in "${machines[@]}"; do
    [[ " ${all[*]} " == *" $machine "* ]] || fail "unknown machine $machine (known: ${all[*]})"
done
wanted() {
    [[ " ${machines[*]} " == *" $1 "* ]]
}

jobs=${PHONEBOOK_JOBS:-6}
commit=$(git rev-parse HEAD)
logs=$root/build-machines
mkdir -p "$logs"
if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends \
        debootstrap >/dev/null
fi

work=$(mktemp -d /var/tmp/phonebook-machines.XXXXXX)
lane_pids=()
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    local status=$? pid dir
    for pid in "${lane_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    for dir in "$work"/*/; do
        [[ -d $dir ]] && leave_root "${dir%/}"
    done
    if [[ -z $keep ]]; then
        rm -rf --one-file-system "$work"
    else
        echo "test-machines: the roots are kept in $work" >&2
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The processes whose root is DIR.
processes_in() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}
        pid=${pid%/root}
        [[ $(readlink "$link" 2>/dev/null) == "$1" ]] && echo "$pid"
    done
    return 0
}

# Ends what still runs in root DIR and unmounts what is bound there, innermost first.
leave_root() {
    local dir=$1 pids point
    pids=$(processes_in "$dir")
    if [[ -n $pids ]]; then
        # shellcheck disable=SC2086 # one pid a word
        kill -KILL $pids 2>/dev/null || true
        sleep 1
    fi
    while read -r point; do
        [[ -n $point ]] && umount -l "$point"
    done < <(findmnt -rn -o TARGET | grep -F "$dir/" | sort -r)
}

enter_root() {
    local dir=$1 point
    for point in proc sys dev dev/pts dev/shm; do
        mountpoint -q "$dir/$point" || mount --bind "/$point" "$dir/$point"
    done
}

# Runs COMMAND... in root DIR as root, with nothing of this shell's environment.
in_root() {
    local dir=$1
    shift
    chroot "$dir" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        TERM=dumb "$@"
}

# A fresh Debian 12 root in DIR, from Debian's archive, with its updates and security sources.
make_root() {
    local dir=$1 log
    log=$logs/debootstrap-$(basename "$1").log
    debootstrap bookworm "$dir" http://deb.debian.org/debian >"$log" 2>&1 ||
        fail "debootstrap failed (see $log)"
    rm -f "$dir/etc/apt/sources.list"
    cat >"$dir/etc/apt/sources.list.d/debian.sources" <<'EOF'
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    cp /etc/resolv.conf "$dir/etc/resolv.conf"
    enter_root "$dir"
    in_root "$dir" apt-get update -q >>"$log" 2>&1 || fail "apt-get update failed in $dir (see $log)"
}

# The packages the scripts install, read from their lists.
script_packages() {
    local packages=()
    # shellcheck disable=SC1090 # the lists only
    source <(sed -n '/^packages=(/,/^)/p; /^packages+=(/p' "$root/$1")
    echo "${packages[@]}"
}

# A clone of this checkout's HEAD at CHECKOUT in root DIR, owned by USER there.
clone_to() {
    local dir=$1 checkout=$2 user=$3
    git clone -q --no-checkout "$root" "$dir$checkout"
    git -C "$dir$checkout" checkout -q --detach "$commit"
    in_root "$dir" chown -R "$user:" "$checkout"
}

# The entries of root DIR's /tmp, one a line.
tmp_entries() {
    find "$1/tmp" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort
}

# Runs the test command in checkout CHECKOUT (a path inside root DIR) as USER; what it printed goes to LOG.
run_test() {
    local dir=$1 checkout=$2 user=$3 log=$4
    local command="cd '$checkout' && PHONEBOOK_JOBS=$jobs scripts/test.sh"
    if [[ $user == root ]]; then
        in_root "$dir" /bin/bash -c "$command" >>"$log" 2>&1
    else
        in_root "$dir" /usr/sbin/runuser -l "$user" -c "$command" >>"$log" 2>&1
    fi
}

# What a run left in root DIR besides checkout CHECKOUT; BEFORE holds the /tmp entries before it. Prints the
# problems, one a line.
left_behind() {
    local dir=$1 checkout=$2 before=$3 pids entries changes
    pids=$(processes_in "$dir")
    if [[ -n $pids ]]; then
        # shellcheck disable=SC2086 # one pid a word
        echo "processes left: $(ps -o pid=,args= -p "$(tr '\n' ',' <<<"$pids" | sed 's/,$//')" | tr -s ' \n' ' ')"
    fi
    entries=$(comm -13 <(echo "$before") <(tmp_entries "$dir") | sed '/^$/d')
    [[ -z $entries ]] || echo "new in /tmp: $(tr '\n' ' ' <<<"$entries")"
    changes=$(git -c safe.directory="*" -C "$dir$checkout" status --porcelain --ignored=no)
    [[ -z $changes ]] || echo "git status: $(tr '\n' ' ' <<<"$changes")"
}

# Runs machine NAME: CHECKOUTS (space-separated paths in root DIR) as USER, RUNS times each one after the
# other, all checkouts at once; prints the result line.
machine() {
    local name=$1 dir=$2 user=$3 runs=$4 checkouts=$5 log=$logs/$1.log started=$SECONDS status=0
    local before checkout problems pids=() i
    : >"$log"
    for checkout in $checkouts; do
        [[ -d $dir$checkout ]] || clone_to "$dir" "$checkout" "$user"
    done
    before=$(tmp_entries "$dir")
    for checkout in $checkouts; do
        (
            for ((i = 1; i <= runs; i++)); do
                echo "=== $checkout, run $i of $runs" >>"$log.$(basename "$checkout")"
                run_test "$dir" "$checkout" "$user" "$log.$(basename "$checkout")" || exit 1
            done
        ) &
        pids+=($!)
    done
    for i in "${!pids[@]}"; do
        wait "${pids[$i]}" || status=1
    done
    for checkout in $checkouts; do
        cat "$log.$(basename "$checkout")" >>"$log"
        rm -f "$log.$(basename "$checkout")"
    done
    problems=
    for checkout in $checkouts; do
        problems+=$(left_behind "$dir" "$checkout" "$before")
    done
    local result=passed
    [[ $status -eq 0 ]] || result=FAILED
    [[ -z $problems ]] || result="$result, LEFT BEHIND: $(tr '\n' ' ' <<<"$problems")"
    printf 'test-machines: %-10s %s in %d s (%s)\n' "$name" "$result" $((SECONDS - started)) "$log"
    [[ $result == passed ]]
}

# fresh, then two and user on the same root.
fresh_lane() {
    local dir=$work/fresh status=0
    make_root "$dir"
    if wanted fresh; then
        machine fresh "$dir" root 1 /root/phonebook || status=1
    fi
    if wanted two; then
        machine two "$dir" root 1 "/root/phonebook-a /root/phonebook-b" || status=1
    fi
    if wanted user; then
        in_root "$dir" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends sudo \
            >>"$logs/debootstrap-fresh.log" 2>&1 || fail "cannot install sudo in $dir"
        in_root "$dir" useradd -m -s /bin/bash newcomer
        echo 'newcomer ALL=(ALL) NOPASSWD: ALL' >"$dir/etc/sudoers.d/newcomer"
        chmod 440 "$dir/etc/sudoers.d/newcomer"
        machine user "$dir" newcomer 1 /home/newcomer/phonebook || status=1
    fi
    leave_root "$dir"
    return "$status"
}

# recommends, then twice on the same root.
recommends_lane() {
    local dir=$work/recommends status=0 log=$logs/debootstrap-recommends.log
    make_root "$dir"
    in_root "$dir" dpkg --add-architecture i386
    in_root "$dir" apt-get update -q >>"$log" 2>&1 || fail "apt-get update failed in $dir (see $log)"
    # shellcheck disable=SC2046 # one package a word
    in_root "$dir" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        $(script_packages scripts/install-deps.sh) $(script_packages scripts/test-win32.sh) >>"$log" 2>&1 ||
        fail "installing the packages with their Recommends failed in $dir (see $log)"
    if wanted recommends; then
        machine recommends "$dir" root 1 /root/phonebook || status=1
    fi
    if wanted twice; then
        machine twice "$dir" root 2 /root/phonebook-twice || status=1
    fi
    leave_root "$dir"
    return "$status"
}

echo "test-machines: $commit; roots in $work, logs in $logs" >&2
if wanted fresh || wanted two || wanted user; then
    fresh_lane &
    lane_pids+=($!)
fi
if wanted recommends || wanted twice; then
    recommends_lane &
    lane_pids+=($!)
fi
status=0
for pid in "${lane_pids[@]}"; do
    wait "$pid" || status=1
done
lane_pids=()
exit "$status"
