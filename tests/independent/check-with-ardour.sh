#!/usr/bin/env bash
# Loads the built plug-ins in Ardour (Debian's package), a host built from none of our code or
# headers, headless on the dummy audio backend: Ardour's own scanners index each plug-in, then
# its Lua session tool puts it on a MIDI track, reports name, maker and parameters, plays notes
# into it, measures the output peak, checks a preset round trip and a session save and reload.
#
# Usage: check-with-ardour.sh [options] PLUGIN...
#   PLUGIN               a .vst3 bundle (VST3) or a .so file (Linux VST 2)
#   --require-sound      fail when the output peak is below --min-peak
#   --min-peak X         linear peak counted as sound (default 1e-4, -80 dBFS)
#   --max-peak X         linear peak counted as a fault (default 16, +24 dBFS)
#   --listen SECONDS     how long each render is measured (default 1)
#   --expect-name NAME   the name the plug-in must report (default Kesmar; "" for any)
#   --self-test          also run Ardour's own synth, requiring sound, to show the harness hears
#   --keep               keep the work folder (sessions, logs) and print its path
# Needs: apt-get install --no-install-recommends ardour
set -u

here=$(cd "$(dirname "$0")" && pwd)
require_sound=0 min_peak=1e-4 max_peak=16 listen=1 expect_name=Kesmar self_test=0 keep=0
plugins=()
while [ $# -gt 0 ]; do
    case "$1" in
        --require-sound) require_sound=1 ;;
        --min-peak) min_peak=$2; shift ;;
        --max-peak) max_peak=$2; shift ;;
        --listen) listen=$2; shift ;;
        --expect-name) expect_name=$2; shift ;;
        --self-test) self_test=1 ;;
        --keep) keep=1 ;;
        -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) plugins+=("$1") ;;
    esac
    shift
done
if [ ${#plugins[@]} -eq 0 ] && [ $self_test -eq 0 ]; then
    echo "no plug-in given (see --help)" >&2; exit 2
fi

libdir=/usr/lib/ardour7
lua=/usr/bin/ardour7-lua
if [ ! -x "$lua" ] || [ ! -x "$libdir/ardour-vst3-scanner" ] || [ ! -x "$libdir/ardour-vst-scanner" ]; then
    echo "Ardour 7 is not installed: apt-get install --no-install-recommends ardour" >&2
    exit 2
fi

work=$(mktemp -d /tmp/kesmar-ardour-check.XXXXXX)
if [ $keep -eq 1 ]; then echo "work folder: $work"; else trap 'rm -rf "$work"' EXIT; fi

passed=0 failed=0
declare -A seen_name seen_maker seen_settable

# Runs one plug-in through scan, create and reload, each in its own Ardour configuration.
check_one () {
    local format=$1 source=$2 label=$3
    local dir; dir=$(mktemp -d "$work/$format.XXXX")
    mkdir -p "$dir/config/ardour7/scripts" "$dir/cache" "$dir/data" "$dir/plugins"
    export HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_CACHE_HOME=$dir/cache XDG_DATA_HOME=$dir/data
    cp "$here/note_generator.lua" "$here/peak_catcher.lua" "$dir/config/ardour7/scripts/"
    local module="$source" past="@$(( $(date +%s) - 3600 ))"
    # Ardour trusts a scan's cache only when it is newer than the plug-in: date the copies back.
    if [ "$format" = VST3 ]; then
        cp -r "$source" "$dir/plugins/"
        find "$dir/plugins" -exec touch -h -d "$past" {} +
        local bundle="$dir/plugins/$(basename "$source")"
        module=$(ls "$bundle"/Contents/x86_64-linux/*.so 2>/dev/null | head -n 1)
        [ -n "$module" ] || { echo "FAIL $label: no Contents/x86_64-linux/*.so in the bundle"; return 1; }
        LD_LIBRARY_PATH=$libdir "$libdir/ardour-vst3-scanner" -f -v "$bundle" > "$dir/scan.log" 2>&1
    elif [ "$format" = VST2 ]; then
        cp "$source" "$dir/plugins/"
        module="$dir/plugins/$(basename "$source")"
        touch -d "$past" "$module"
        LD_LIBRARY_PATH=$libdir "$libdir/ardour-vst-scanner" -f -v "$module" > "$dir/scan.log" 2>&1
    else
        : > "$dir/scan.log"
    fi
    local rc=$?
    if [ $rc -ne 0 ] || { [ "$format" != SELFTEST ] && ! grep -q 'Found Plugin' "$dir/scan.log"; }; then
        echo "FAIL $label: Ardour's scanner (exit code $rc) found no plug-in:"; sed 's/^/    | /' "$dir/scan.log"; return 1
    fi
    # The dummy backend is hidden by default; plug-in folders hold only the copy under test.
    cat > "$dir/config/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="plugin-path-vst3" value="$dir/plugins"/>
    <Option name="plugin-path-lxvst" value="$dir/plugins"/>
  </Config>
</Ardour>
EOF
    local phase ok=0 preset_check=1
    # Ardour's headless session tool hangs inside its own restartComponent when a VST3 preset is
    # loaded into a running session (it waits for a GUI loop it does not have); for VST3 the
    # session reload below checks the state instead.
    [ "$format" = VST3 ] && preset_check=0
    for phase in create reload; do
        KESMAR_PRESET_CHECK=$preset_check timeout 180 "$lua" "$here/check.lua" "$phase" "$dir/session" "$format" "$module" \
            "$listen" "$require_sound" "$min_peak" "$max_peak" "$expect_name" > "$dir/$phase.log" 2>&1
        rc=$?
        sed -n 's/^KV \(param\|name\|maker\|parameter_count\|settable_parameters\|scan_unique_id\|scan_category\|state_check\|preset_check\|preset_mismatches\|reload_mismatches\|reload_mismatch\|reload_checked_parameters\) /    \1 /p' "$dir/$phase.log"
        sed -n 's/^KV \(render\|reload\)_peak_dbfs \(.*\)/    PEAK \1: \2 dBFS/p' "$dir/$phase.log"
        grep '^FAIL ' "$dir/$phase.log" | sed 's/^/    /'
        if ! grep -qx 'RESULT PASS' "$dir/$phase.log" || [ $rc -ne 0 ]; then
            echo "FAIL $label ($phase): host exit code $rc; last lines of its log:"
            grep -v '^KV ' "$dir/$phase.log" | tail -n 15 | sed 's/^/    | /'
            ok=1
            break
        fi
    done
    seen_name[$format]=$(sed -n 's/^KV name //p' "$dir/create.log")
    seen_maker[$format]=$(sed -n 's/^KV maker //p' "$dir/create.log")
    seen_settable[$format]=$(sed -n 's/^KV settable_parameters //p' "$dir/create.log")
    return $ok
}

run () {
    local format=$1 source=$2 label=$3
    echo "== $label ($format)"
    local start=$SECONDS
    if check_one "$format" "$source" "$label"; then
        passed=$((passed + 1)); echo "PASS $label ($((SECONDS - start)) s)"
    else
        failed=$((failed + 1))
    fi
}

for p in "${plugins[@]}"; do
    p=${p%/}
    if [ -d "$p" ] && [[ "$p" == *.vst3 ]]; then run VST3 "$(cd "$p" && pwd)" "$(basename "$p")"
    elif [ -f "$p" ] && [[ "$p" == *.so ]]; then run VST2 "$(cd "$(dirname "$p")" && pwd)/$(basename "$p")" "$(basename "$p")"
    else echo "FAIL $p: neither a .vst3 bundle nor a .so file"; failed=$((failed + 1)); fi
done

# Both formats come from one source: they must describe the same plug-in.
if [ -n "${seen_name[VST3]:-}" ] && [ -n "${seen_name[VST2]:-}" ]; then
    echo "== VST3 against VST 2"
    mismatch=0
    for what in name maker settable; do
        declare -n m="seen_$what"
        if [ "${m[VST3]}" != "${m[VST2]}" ]; then
            echo "    $what differs: VST3 '${m[VST3]}', VST 2 '${m[VST2]}'"; mismatch=1
        fi
    done
    if [ $mismatch -eq 0 ]; then passed=$((passed + 1)); echo "PASS formats agree"; else failed=$((failed + 1)); echo "FAIL formats disagree"; fi
fi

if [ $self_test -eq 1 ]; then
    saved=$require_sound; require_sound=1
    run SELFTEST "ACE Reasonable Synth" "Ardour's own synth (harness self-test)"
    require_sound=$saved
fi

echo "independent-host: $passed passed, $failed failed"
[ $failed -eq 0 ]
