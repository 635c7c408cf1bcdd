# shellcheck shell=bash
# A fresh Wine prefix for running the Windows executables; sourced, not run.
#   wine_prefix_make DIR [ARCH]
#                          makes a prefix in DIR/prefix, 32-bit (ARCH win32, the default) or 64-bit (win64,
#                          which runs 32-bit programs too; needs wine64) (WINEPREFIX, WINEARCH and WINEDEBUG are
#                          exported) with Wine's own fonts, Hangul linked into the system's faces, and no
#                          window manager waited for; then starts one wineserver for the runs that follow,
#                          which the caller ends with `wineserver -k`. Needs DISPLAY. Fails through the
#                          caller's fail MESSAGE.

# A REG_MULTI_SZ value for a .reg file: UTF-16LE bytes, each string and the list ending in a null.
_wine_prefix_multi_string() {
    printf '%s\0\0' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//; s/,$//'
}

wine_prefix_make() {
    local dir=$1 arch=${2:-win32}
    export WINEPREFIX=$dir/prefix WINEARCH=$arch WINEDEBUG=-all
    # No Mono or Gecko: nothing here needs them, and their installers would ask.
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >"$dir/wineboot.log" 2>&1 ||
        fail "wineboot failed: $(cat "$dir/wineboot.log")"
    wineserver -w
    # Tahoma and Marlett (the caption buttons' glyphs) from Wine's own fonts.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    local link
    link=$(_wine_prefix_multi_string "NanumGothic.ttf,NanumGothic")
    # Without a window manager Wine must not wait for one (each window's destruction would stall 2 s);
    # Hangul in the system's faces (the error box, the caption) comes from NanumGothic.
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n'
        printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
        for face in "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2"; do
            printf '"%s"=hex(7):%s\r\n' "$face" "$link"
        done
    } >"$dir/settings.reg"
    wine regedit /S "$(winepath -w "$dir/settings.reg")"
    wineserver -w
    # One server for all the runs that follow.
    wineserver -p
    # Wine's services start with the first program and keep the output it was given open: started here with
    # none, they can hold no later program's output open past its end.
    wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}
