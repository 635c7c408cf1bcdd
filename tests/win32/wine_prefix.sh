# shellcheck shell=bash
# A fresh Wine prefix for running the Windows executables; sourced, not run.
#   wine_prefix_make DIR [ARCH]
#                          makes a prefix in DIR/prefix, 32-bit (ARCH win32, the default) or 64-bit (win64,
#                          which runs 32-bit programs too; needs wine64) (WINEPREFIX, WINEARCH and WINEDEBUG are
#                          exported) with Wine's own fonts, Hangul linked into the system's faces, and no
#                          window manager waited for; then starts one wineserver for the runs that follow,
#                          which the caller ends with `wineserver -k`. Needs DISPLAY. Fails through the
#                          caller's fail MESSAGE. With PHONEBOOK_WINE_FONT_LINKS=off the prefix gets no Hangul
#                          faces (Wine's own settings), so that every check of drawn Hangul can be seen to fail.

# The faces Wine and the installer ask for when they draw the system's own text: Tahoma (Wine's captions,
# menus and message boxes), MS Shell Dlg and MS Shell Dlg 2 (dialog templates), and 굴림 (NSIS's Korean
# pages), each linked to NanumGothic for Hangul; 굴림, absent from the prefix, also stands in for NanumGothic.
wine_prefix_linked_faces=("Tahoma" "MS Shell Dlg" "MS Shell Dlg 2" "굴림" "Gulim")
wine_prefix_font_link="NanumGothic.ttf,NanumGothic"
wine_prefix_substitutes=("굴림=NanumGothic" "Gulim=NanumGothic")
wine_prefix_caption_face="굴림"
wine_prefix_link_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
wine_prefix_substitute_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'

# Bytes as a .reg file's hex list.
_wine_prefix_hex() {
    od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//; s/,$//'
}
# A REG_MULTI_SZ value for a .reg file: UTF-16LE bytes, each string and the list ending in a null.
_wine_prefix_multi_string() {
    printf '%s\0\0' "$1" | iconv -f UTF-8 -t UTF-16LE | _wine_prefix_hex
}
# The caption's LOGFONTW: 8 pt at 96 dpi, regular, in face $1.
_wine_prefix_caption_font() {
    {
        printf '\xf5\xff\xff\xff' && head -c 12 /dev/zero && printf '\x90\x01' && head -c 9 /dev/zero && printf '\x22'
        printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE
        head -c $((64 - $(printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | wc -c))) /dev/zero
    } | _wine_prefix_hex
}

# Imports the .reg text on standard input. Wine's regedit reads a file without a byte-order mark in the ANSI
# code page, so that Hangul names and hex(7) data would arrive garbled: the file is UTF-16 with its mark.
wine_prefix_import() {
    local file
    file=$(mktemp --suffix=.reg)
    { printf '\xff\xfe' && iconv -f UTF-8 -t UTF-16LE; } >"$file"
    wine regedit /S "$(winepath -w "$file")"
    wineserver -w
    rm -f "$file"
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
    local link face substitute
    link=$(_wine_prefix_multi_string "$wine_prefix_font_link")
    # Without a window manager Wine must not wait for one (each window's destruction would stall 2 s).
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n'
        if [[ ${PHONEBOOK_WINE_FONT_LINKS:-on} != off ]]; then
            # Wine's caption face is a bold MS Shell Dlg, and a bold face takes no link (it draws Hangul as boxes
            # whatever the link names): the captions are drawn in 굴림, regular, as a Korean system's are.
            printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics]\r\n"CaptionFont"=hex:%s\r\n\r\n' \
                "$(_wine_prefix_caption_font "$wine_prefix_caption_face")"
            printf '[%s]\r\n' "$wine_prefix_link_key"
            for face in "${wine_prefix_linked_faces[@]}"; do
                printf '"%s"=hex(7):%s\r\n' "$face" "$link"
            done
            printf '\r\n[%s]\r\n' "$wine_prefix_substitute_key"
            for substitute in "${wine_prefix_substitutes[@]}"; do
                printf '"%s"="%s"\r\n' "${substitute%%=*}" "${substitute#*=}"
            done
        fi
    } | wine_prefix_import
    # One server for all the runs that follow.
    wineserver -p
    # Wine's services start with the first program and keep the output it was given open: started here with
    # none, they can hold no later program's output open past its end.
    wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}
