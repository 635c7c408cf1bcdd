# shellcheck shell=bash
# Reading the phone book's window back from screenshots, shared by the tests that drive the real window
# (on Linux and under Wine). Sourced; needs ImageMagick's convert, awk and the caller's `fail`.
#
#   picture_pixel IMAGE X Y                grey level 0..255 of one pixel
#   picture_ink IMAGE X Y W H              "N LEFT TOP": pixels darker than mid-grey in a crop, and where
#                                          the first of them sits in it (glyphs, not lines or shading)
#   wait_painted [BEFORE [SECONDS]]        waits up to SECONDS (5) until the caller's `fingerprint` (which
#                                          prints a digest of the window's current picture) differs from
#                                          BEFORE, if given, and then holds still for one poll: the
#                                          program has caught up with its input and painted. Returns 1 if not
#   find_list_frame [--bottom] IMAGE W H   sets `frame`, the width of the list's sunken frame in a picture
#                                          of the client area (W×H) with an empty viewport: the pixels
#                                          between the left edge and the viewport, halfway down; with
#                                          --bottom the bottom edge must be as wide
#   check_list_cells [--end] IMAGE REFERENCE FRAME W H ROWS
#                                          the list (frame FRAME px, in a client area W×H) shows a header
#                                          with a caption in every column, and its rows area shows what
#                                          REFERENCE shows: a picture of the rows area with ROWS rows drawn
#                                          at test time with the window system's own text drawing in the
#                                          list's font (tests/e2e/ListReference on Linux, the Windows test
#                                          program's --reference under Wine). Every cell right of the tree
#                                          lines is compared pixel for pixel: the ROWS rows from the top and
#                                          the one after them, then all below them; with --end, ROWS rows
#                                          ending at the bottom edge (the list scrolled to its end, the top
#                                          one cut). Sets `problems` (empty if so) and `header_top`

# The list as the layout declares it: where it starts in the client area, its header, rows and columns.
list_top=41
header_h=17
row_h=18
column_names=(이름 전화번호 성별)
column_widths=(200 200 70)
# The main column's tree lines are the view's own drawing; the references have none.
tree_indent=18

picture_pixel() {
    convert "$1" -format "%[fx:round(255*p{$2,$3}.intensity)]" info: || fail "cannot read pixel $2,$3 of $1"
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

wait_painted() {
    local before=${1:-} previous current tries=$((${2:-5} * 20))
    previous=$(fingerprint)
    while :; do
        sleep 0.05
        current=$(fingerprint)
        if [[ $current != "$before" && $current == "$previous" ]]; then
            return 0
        fi
        tries=$((tries - 1))
        [[ $tries -gt 0 ]] || return 1
        previous=$current
    done
}

find_list_frame() {
    local bottom=
    if [[ $1 == --bottom ]]; then
        bottom=1
        shift
    fi
    local image=$1 client_w=$2 client_h=$3
    local mid_x=$((client_w / 2)) mid_y=$(((list_top + client_h) / 2)) viewport bottom_frame=0
    viewport=$(picture_pixel "$image" "$mid_x" "$mid_y")
    frame=0
    while [[ $frame -lt 4 && $(picture_pixel "$image" "$frame" "$mid_y") != "$viewport" ]]; do
        frame=$((frame + 1))
    done
    [[ $frame -ge 1 && $frame -le 2 ]] || fail "cannot find the list's frame ($frame px at the left) in $image"
    [[ -n $bottom ]] || return 0
    while [[ $bottom_frame -lt 4 &&
        $(picture_pixel "$image" "$mid_x" $((client_h - 1 - bottom_frame))) != "$viewport" ]]; do
        bottom_frame=$((bottom_frame + 1))
    done
    [[ $bottom_frame -eq $frame ]] ||
        fail "the list's frame is $frame px wide at the left but $bottom_frame px at the bottom in $image"
}

check_list_cells() {
    local end=
    if [[ $1 == --end ]]; then
        end=1
        shift
    fi
    local image=$1 reference=$2 frame=$3 client_w=$4 client_h=$5 rows=$6 c x n
    problems=()
    header_top=$((list_top + frame))
    local rows_top=$((header_top + header_h))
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

    # Row bands from first_y down, in the rows area's coordinates; all under the last band is "below".
    local bands=$((rows + 1)) first_y=0
    if [[ -n $end ]]; then
        bands=$rows
        first_y=$((area_h - rows * row_h))
    fi
    local lefts=() widths=() left=0
    for c in "${!column_widths[@]}"; do
        if [[ $c -eq 0 ]]; then
            lefts+=($((left + tree_indent)))
            widths+=($((column_widths[c] - tree_indent)))
        else
            lefts+=("$left")
            widths+=("${column_widths[c]}")
        fi
        left=$((left + column_widths[c]))
    done
    # One picture of the pixels that differ (plain PGM: 0 where equal), counted per cell in one pass.
    local counts
    counts=$(convert \( "$image" -crop "${area_w}x${area_h}+${frame}+${rows_top}" +repage \) "$reference" \
        -compose difference -composite -colorspace Gray -threshold 0 -depth 8 -compress none pgm:- 2>/dev/null |
        awk -v row_h="$row_h" -v first_y="$first_y" -v bands="$bands" -v lefts="${lefts[*]}" \
            -v widths="${widths[*]}" '
        BEGIN { columns = split(lefts, l, " "); split(widths, w, " "); below_top = first_y + bands * row_h }
        {
            for (i = 1; i <= NF; i++) {
                if (++t <= 4) { header[t] = $i; continue }
                if ($i == 0) continue
                p = t - 5; x = p % header[2]; y = int(p / header[2])
                if (y >= below_top) { below++; continue }
                band = int((y - first_y) / row_h)
                for (c = 1; c <= columns; c++)
                    if (x >= l[c] && x < l[c] + w[c]) { cell[band, c - 1]++; break }
            }
        }
        END {
            if (header[1] != "P2" || t - 4 != header[2] * header[3]) { print "unreadable"; exit }
            for (band = 0; band < bands; band++)
                for (c = 0; c < columns; c++)
                    if (cell[band, c]) print "cell", band, c, cell[band, c]
            if (below) print "below", below
            print "compared"
        }') || true
    # Only a comparison that read the whole picture may pass.
    [[ $counts == *compared ]] || fail "cannot compare the rows area of $image with $reference"
    local kind band count what
    while read -r kind band c count; do
        case $kind in
        cell)
            what="row $((band + 1))"
            [[ -z $end ]] || what="row $((bands - band)) from the end"
            problems+=("$what, column ${column_names[c]}: $count pixels differ from the reference")
            ;;
        below) problems+=("below row $((rows + 1)): $band pixels differ from the reference") ;;
        compared) ;;
        *) fail "cannot compare the rows area of $image with $reference" ;;
        esac
    done <<<"$counts"
}
