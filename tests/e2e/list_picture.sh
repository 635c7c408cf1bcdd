# shellcheck shell=bash
# Reading the phone book's list back from a screenshot, shared by the tests that drive the real window
# (on Linux and under Wine). Sourced; needs ImageMagick's convert and the caller's `fail`.
#
#   picture_pixel IMAGE X Y                grey level 0..255 of one pixel
#   picture_ink IMAGE X Y W H              "N LEFT TOP": pixels darker than mid-grey in a crop, and where
#                                          the first of them sits in it (glyphs, not lines or shading)
#   picture_differences IMAGE X Y REFERENCE RX RY W H
#                                          pixels that differ between a W×H crop of IMAGE at X,Y and one
#                                          of REFERENCE at RX,RY
#   check_list_cells IMAGE REFERENCE FRAME TOP W H ROWS
#                                          the list at client y TOP (frame FRAME px, client W×H) shows a
#                                          header with a caption in every column, and its rows area shows
#                                          what REFERENCE shows: a picture of the rows area as it must look
#                                          after ROWS presses, drawn at test time with the window system's
#                                          own text drawing in the list's font (tests/e2e/ListReference on
#                                          Linux); every cell right of the tree lines is compared pixel for
#                                          pixel, and all below the rows. Sets `problems` (empty if so) and
#                                          `header_top`
#   check_list_rows IMAGE FRAME TOP W H ROWS
#                                          the rows' layout alone, by counting ink: a header and exactly
#                                          ROWS rows of text 18 px apart, blank below (the Wine window test
#                                          runs it beside its own comparison with a GDI reference)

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

picture_differences() {
    local out
    out=$(convert \( "$1" -crop "$7x$8+$2+$3" +repage \) \( "$4" -crop "$7x$8+$5+$6" +repage \) \
        -compose difference -composite -colorspace Gray -threshold 0 -format '%[fx:round(mean*w*h)]' info: \
        2>/dev/null) || true
    [[ $out =~ ^[0-9]+$ ]] || fail "cannot compare the crop $7x$8+$2+$3 of $1 with $4"
    echo "$out"
}

# The main column's tree lines are the view's own drawing; the reference has none.
tree_indent=18

check_list_cells() {
    local image=$1 reference=$2 frame=$3 list_top=$4 client_w=$5 client_h=$6 rows=$7 row c x n left width
    problems=()
    header_top=$((list_top + frame))
    local rows_top=$((header_top + header_h)) x0=$frame
    local area_w=$((client_w - 2 * frame)) area_h=$((client_h - list_top - 2 * frame - header_h))
    local ref_size
    ref_size=$(convert "$reference" -format '%wx%h' info: 2>/dev/null) || fail "cannot read $reference"
    [[ $ref_size == "${area_w}x${area_h}" ]] || fail "the reference $reference is $ref_size, the rows area ${area_w}x${area_h}"
    # Captions are the header control's own drawing: they only have to be there.
    x=$frame
    for c in "${!column_widths[@]}"; do
        read -r n _ < <(picture_ink "$image" $((x + 2)) $((header_top + 2)) $((column_widths[c] - 4)) $((header_h - 4)))
        [[ $n -ge 8 ]] || problems+=("header, column ${column_names[c]}: no caption ($n dark pixels)")
        x=$((x + column_widths[c]))
    done
    # The rows asked for and the one after them (blank in the reference), cell by cell.
    for ((row = 0; row <= rows; row++)); do
        left=0
        for c in "${!column_widths[@]}"; do
            width=${column_widths[c]}
            if [[ $c -eq 0 ]]; then
                left=$tree_indent
                width=$((width - tree_indent))
            fi
            n=$(picture_differences "$image" $((x0 + left)) $((rows_top + row * row_h)) "$reference" "$left" \
                $((row * row_h)) "$width" "$row_h")
            [[ $n -eq 0 ]] || problems+=("row $((row + 1)), column ${column_names[c]}: $n pixels differ from the reference")
            left=$((left + width))
        done
    done
    # Everything under them, across the whole rows area.
    local below=$(((rows + 1) * row_h))
    if [[ $below -lt $area_h ]]; then
        n=$(picture_differences "$image" "$x0" $((rows_top + below)) "$reference" 0 "$below" "$area_w" $((area_h - below)))
        [[ $n -eq 0 ]] || problems+=("below row $((rows + 1)): $n pixels differ from the reference")
    fi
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
