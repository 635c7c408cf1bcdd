# shellcheck shell=bash
# Reading the phone book's list back from a screenshot, shared by the tests that drive the real window
# (on Linux and under Wine). Sourced; needs ImageMagick's convert and the caller's `fail`.
#
#   picture_pixel IMAGE X Y                grey level 0..255 of one pixel
#   picture_ink IMAGE X Y W H              "N LEFT TOP": pixels darker than mid-grey in a crop, and where
#                                          the first of them sits in it (glyphs, not lines or shading)
#   check_list_rows IMAGE FRAME TOP W H ROWS
#                                          the list at client y TOP (frame FRAME px, client W×H) shows a
#                                          header and exactly ROWS rows of text; sets `problems` (empty if
#                                          so) and `header_top`

# The list as the layout declares it.
header_h=17
row_h=18
column_names=(이름 전화번호 성별)
column_widths=(200 200 70)

picture_pixel() {
    convert "$1" -format "%[fx:round(255*p{$2,$3}.intensity)]" info:
}

# Text is near black even where antialiased, while tree lines, grid lines and the header's shading stay
# light, so only glyphs count. The black border gives the bounding box a background to trim against.
picture_ink() {
    local out
    out=$(convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -threshold 50% -negate \
        -bordercolor black -border 1 -format '%[fx:round(mean*w*h)] %@' info: 2>/dev/null) || true
    [[ $out =~ ^([0-9]+)\ [0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$ ]] || fail "cannot measure the crop $4x$5+$2+$3 of $1"
    echo "${BASH_REMATCH[1]} $((BASH_REMATCH[2] - 1)) $((BASH_REMATCH[3] - 1))"
}

check_list_rows() {
    local image=$1 frame=$2 list_top=$3 client_w=$4 client_h=$5 rows=$6 row n below
    problems=()
    # A 2 px inset keeps section separators and row edges out of every crop. Rows show the same text, so
    # each column's text must sit at the same spot in every row band: rows 18 px apart, columns aligned.
    local -A first_place=()
    _check_band() {
        local what=$1 top=$2 height=$3 expect=$4 x=$frame c cell left top_in
        for c in "${!column_widths[@]}"; do
            cell="$what, column ${column_names[c]}"
            read -r n left top_in < <(picture_ink "$image" $((x + 2)) $((top + 2)) $((column_widths[c] - 4)) \
                $((height - 4)))
            case $expect in
            blank)
                [[ $n -eq 0 ]] || problems+=("$cell: not blank ($n dark pixels)")
                ;;
            text | row)
                if [[ $n -lt 8 ]]; then
                    problems+=("$cell: no text ($n dark pixels)")
                elif [[ $expect == row && -z ${first_place[$c]:-} ]]; then
                    first_place[$c]="$left $top_in"
                elif [[ $expect == row && ${first_place[$c]} != "$left $top_in" ]]; then
                    problems+=("$cell: text at +$left+$top_in in the cell, in row 1 at +${first_place[$c]// /+}")
                fi
                ;;
            esac
            x=$((x + column_widths[c]))
        done
    }
    header_top=$((list_top + frame))
    local rows_top=$((header_top + header_h))
    _check_band "header" "$header_top" "$header_h" text
    for ((row = 0; row < rows; row++)); do
        _check_band "row $((row + 1))" $((rows_top + row * row_h)) "$row_h" row
    done
    _check_band "row $((rows + 1))" $((rows_top + rows * row_h)) "$row_h" blank
    # Everything under the last expected row, across the whole viewport, must be empty too.
    below=$((rows_top + (rows + 1) * row_h))
    read -r n _ < <(picture_ink "$image" "$frame" "$below" $((client_w - 2 * frame)) $((client_h - frame - below)))
    [[ $n -eq 0 ]] || problems+=("below row $((rows + 1)): not blank ($n dark pixels)")
}
