# Checks of the files that present the program to the desktop, for the installed tree and the
# package alike. Sourced; the caller defines fail().
#   check_desktop_files DATA_DIR APP_ID VERSION     (DATA_DIR: PREFIX/share)

check_desktop_files() {
    local data=$1 id=$2 version=$3
    local entry=$data/applications/$id.desktop metainfo=$data/metainfo/$id.metainfo.xml

    [ -f "$entry" ] || fail "no desktop entry $id.desktop"
    desktop-file-validate "$entry" || fail "the desktop entry does not validate"
    [ "$(sed -n 's/^Icon=//p' "$entry")" = "$id" ] || fail "the desktop entry's icon is not $id"
    [ -n "$(sed -n 's/^StartupWMClass=//p' "$entry")" ] || fail "the desktop entry names no window class"
    local size
    for size in 48 256; do
        [ "$(identify -format '%wx%h' "$data/icons/hicolor/${size}x${size}/apps/$id.png")" = "${size}x${size}" ] \
            || fail "no ${size}x${size} icon $id.png"
    done

    [ -f "$metainfo" ] || fail "no metainfo $id.metainfo.xml"
    # Valid without reaching the screenshots' web addresses, and without a single remark.
    local remarks
    remarks=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "the metainfo does not validate: $remarks"
    ! grep -E '^[EWIP]: ' <<<"$remarks" || fail "the validator has remarks on the metainfo"
    grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
        || fail "the metainfo does not launch $id.desktop"
    grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "the metainfo has no content rating"
    sed -n "/<release version=\"$version\"/,/<\/release>/p" "$metainfo" | grep -q '<description>' \
        || fail "the metainfo has no release notes for $version"

    # Each screenshot's address ends in a picture that ships in share/quorvane/screenshots, of the
    # size the metainfo states, and every picture there is one of them.
    local shots=$data/quorvane/screenshots width height url named=()
    while read -r width height url; do
        local file=$shots/${url##*/}
        [ -f "$file" ] || fail "the screenshot ${url##*/} does not ship"
        [ "$(identify -format '%wx%h' "$file")" = "${width}x${height}" ] || fail "${url##*/} is not ${width}x${height}"
        named+=("${url##*/}")
    done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\([^<]*\)</image>.*|\1 \2 \3|p' "$metainfo")
    [ ${#named[@]} -gt 0 ] || fail "the metainfo has no screenshots"
    [ "$(ls "$shots" | sort)" = "$(printf '%s\n' "${named[@]}" | sort)" ] || fail "screenshots ship that the metainfo does not name"
}
