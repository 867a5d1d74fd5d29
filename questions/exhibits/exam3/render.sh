#!/usr/bin/env bash
# Renders the exhibits of exam 3 (ImageMagick 6 "convert") into this folder.
# Usage: bash render.sh        (run from anywhere; the PNGs are written beside this script)
# Each exhibit is built from plain text below, so an author can edit the text and re-run.
set -euo pipefail
cd "$(dirname "$0")"

MONO=Liberation-Mono
SANS=Liberation-Sans
BOLD=Liberation-Sans-Bold

# -annotate expands % and \ escapes: double them so text is drawn literally.
esc() {
    local s=${1//\\/\\\\}
    s=${s//%/%%}
    printf '%s' "$s"
}

# Finish an image: 8-bit grayscale, no metadata.
finish() {
    convert "$1" -colorspace Gray -depth 8 -strip "$2"
    rm -f "$1"
}

# [FOOTER=text] terminal OUT WIDTH HEIGHT POINTSIZE LINE_HEIGHT TITLE  (lines on stdin)
# Draws a light terminal window: grey title bar, white body, monospaced text.
terminal() {
    local out=$1 w=$2 h=$3 pt=$4 lh=$5 title=$6
    local args=() y=$((34 + lh)) line
    while IFS= read -r line; do
        if [[ -n $line ]]; then
            # -annotate drops leading blanks: shift x by their width instead
            # (Liberation Mono advances 0.6 em per character).
            local body=${line#"${line%%[! ]*}"}
            local x=$(( 12 + (${#line} - ${#body}) * pt * 6 / 10 ))
            args+=(-annotate "+$x+$y" "$(esc "$body")")
        fi
        y=$((y + lh))
    done
    # FOOTER (optional): a grey line at the bottom edge of the window.
    if [[ -n ${FOOTER:-} ]]; then
        args+=(-font "$SANS" -pointsize 12 -fill '#666666'
               -annotate "+12+$((h - 12))" "$(esc "$FOOTER")")
    fi
    convert -size "${w}x${h}" xc:white \
        -fill '#d9d9d9' -stroke '#9a9a9a' -draw "rectangle 0,0 $((w - 1)),26" \
        -fill none -draw "rectangle 0,0 $((w - 1)),$((h - 1))" -stroke none \
        -font "$SANS" -pointsize 14 -fill '#222222' -annotate +10+18 "$(esc "$title")" \
        -font "$MONO" -pointsize "$pt" -fill black "${args[@]}" \
        "tmp-$out"
    finish "tmp-$out" "$out"
}

# ---------------------------------------------------------------------------
# q09: df output showing inode exhaustion (the one LARGE exhibit, 870 x 650).
# The viewer shows only the top-left 729 x 505 pixels, so every line of the session
# lies inside that area; only the footer and empty window space lie beyond it.
FOOTER='captured 2024-03-11 02:20 UTC - page 1 of 1' \
terminal q09-inodes-full.png 870 650 14 20 'root@files02: ~' <<'EOF'
root@files02:~# df -hT
Filesystem                   Type    Size  Used Avail Use% Mounted on
/dev/mapper/vg_sys-lv_root   ext4     30G   18G   11G  62% /
/dev/sda1                    ext4    974M  212M  695M  24% /boot
/dev/mapper/vg_data-lv_var   ext4     50G   18G   30G  38% /var
/dev/mapper/vg_data-lv_home  ext4    100G   41G   55G  43% /home
tmpfs                        tmpfs   3.9G     0  3.9G   0% /dev/shm

root@files02:~# df -iT
Filesystem                   Type     Inodes   IUsed    IFree IUse% Mounted on
/dev/mapper/vg_sys-lv_root   ext4    1966080  284712  1681368   15% /
/dev/sda1                    ext4      65536     354    65182    1% /boot
/dev/mapper/vg_data-lv_var   ext4    3276800 3276800        0  100% /var
/dev/mapper/vg_data-lv_home  ext4    6553600  190233  6363367    3% /home
tmpfs                        tmpfs   1007731       1  1007730    1% /dev/shm

root@files02:~# tail -2 /var/log/app/spooler.log
02:14:09 ERROR create /var/spool/app/q/3a/77d2b0.msg: No space left on device
02:14:10 ERROR create /var/spool/app/q/c4/0be918.msg: No space left on device
root@files02:~# find /var/spool/app -type f | wc -l
3251774
root@files02:~#
EOF

# ---------------------------------------------------------------------------
# q10: backup script whose pipeline hides the failure of the dump program.
terminal q10-backup-script.png 700 465 14 21 'admin@db01: ~' <<'EOF'
$ cat /usr/local/bin/nightly-dump.sh
#!/bin/bash
# nightly-dump.sh - dump the inventory database and compress it
OUT=/backup/inv-$(date +%F).sql.gz

dbdump --all inventory | gzip -9 > "$OUT"
if [ $? -eq 0 ]; then
    logger -t nightly-dump "backup OK: $OUT"
else
    logger -t nightly-dump "backup FAILED"
    exit 1
fi

$ cat /var/log/nightly-dump.err
dbdump: FATAL: authentication failed for user "backup"
$ journalctl -t nightly-dump --since today -o short
Mar 12 01:00:03 db01 nightly-dump: backup OK: /backup/inv-2024-03-12.sql.gz
$ ls -l /backup/inv-2024-03-12.sql.gz
-rw-r--r-- 1 root root 20 Mar 12 01:00 /backup/inv-2024-03-12.sql.gz
EOF

# ---------------------------------------------------------------------------
# q11: topology with two paths between LAN A and LAN B (asymmetric routing).
q11() {
    local out=q11-asymmetric-routing.png
    local box='#f2f2f2' line='#333333'
    local a=()
    # buses (LAN A at x=172, LAN B at x=595)
    a+=(-stroke "$line" -strokewidth 3 -draw "line 172,48 172,300" -draw "line 595,48 595,300")
    # links: client, server, routers to buses, router to router
    a+=(-strokewidth 2
        -draw "line 150,175 172,175" -draw "line 595,175 612,175"
        -draw "line 172,90 190,90" -draw "line 172,255 190,255"
        -draw "line 575,90 595,90" -draw "line 575,255 595,255"
        -draw "line 345,90 420,90" -draw "line 345,255 420,255")
    # boxes
    a+=(-strokewidth 1 -fill "$box"
        -draw "rectangle 10,135 150,215" -draw "rectangle 612,135 715,215"
        -draw "rectangle 190,50 345,130" -draw "rectangle 420,50 575,130"
        -draw "rectangle 190,215 345,295" -draw "rectangle 420,215 575,295")
    a+=(-stroke none -fill black)
    # bus labels
    a+=(-font "$BOLD" -pointsize 14
        -annotate +112+30 'LAN A 10.1.1.0/24' -annotate +535+30 'LAN B 10.2.2.0/24')
    # box titles
    a+=(-annotate +20+157 'Client' -annotate +622+157 'Server'
        -annotate +200+72 'FW1 (stateful)' -annotate +430+72 'R1'
        -annotate +200+237 'R3' -annotate +430+237 'R2')
    # box details
    a+=(-font "$SANS" -pointsize 13
        -annotate +20+180 '10.1.1.20/24' -annotate +20+200 'gw 10.1.1.1'
        -annotate +622+180 '10.2.2.50/24' -annotate +622+200 'gw 10.2.2.254'
        -annotate +200+96 'LAN A: 10.1.1.1' -annotate +200+118 'to R1: 10.9.0.1'
        -annotate +430+96 'to FW1: 10.9.0.2' -annotate +430+118 'LAN B: 10.2.2.1'
        -annotate +200+261 'LAN A: 10.1.1.254' -annotate +200+283 'to R2: 10.8.0.1'
        -annotate +430+261 'to R3: 10.8.0.2' -annotate +430+283 'LAN B: 10.2.2.254')
    # link labels
    a+=(-pointsize 12 -annotate +348+110 '10.9.0.0/30' -annotate +348+275 '10.8.0.0/30')
    # routing table box
    a+=(-fill "$box" -stroke "$line" -strokewidth 1 -draw "rectangle 10,325 715,465"
        -stroke none -fill black -font "$BOLD" -pointsize 14
        -annotate +20+347 'Routing tables (relevant entries)'
        -font "$MONO" -pointsize 13
        -annotate +20+373 'Client  default     via 10.1.1.1'
        -annotate +370+373 'Server  default     via 10.2.2.254'
        -annotate +20+397 'FW1     10.2.2.0/24 via 10.9.0.2'
        -annotate +370+397 'R2      10.1.1.0/24 via 10.8.0.1'
        -annotate +20+421 'R1      10.1.1.0/24 via 10.9.0.1'
        -annotate +370+421 'R3      10.2.2.0/24 via 10.8.0.2'
        -annotate +20+449 'FW1 drops packets that match no session in its state table.')
    convert -size 725x475 xc:white "${a[@]}" "tmp-$out"
    finish "tmp-$out" "$out"
}
q11

# ---------------------------------------------------------------------------
# q21: socket states on an application server that cannot reach its database.
terminal q21-socket-states.png 700 325 14 22 'admin@app01: ~' <<'EOF'
app01:~$ ss -tan | grep -E '^State|:5432'
State     Recv-Q Send-Q    Local Address:Port      Peer Address:Port
SYN-SENT  0      1             10.4.1.15:49822         10.4.2.30:5432
SYN-SENT  0      1             10.4.1.15:49830         10.4.2.30:5432
SYN-SENT  0      1             10.4.1.15:49846         10.4.2.30:5432
SYN-SENT  0      1             10.4.1.15:49851         10.4.2.30:5432
ESTAB     0      0             10.4.1.15:41100         10.4.2.31:5432
ESTAB     0      0             10.4.1.15:41102         10.4.2.31:5432

app01:~$ tail -2 /var/log/app/app.log
10:02:41 ERROR db primary 10.4.2.30:5432: connect timed out after 30000 ms
10:03:12 ERROR db primary 10.4.2.30:5432: connect timed out after 30000 ms
EOF

# ---------------------------------------------------------------------------
# q28: authentication log of a web application with a forged entry.
terminal q28-auth-log.png 715 245 13 22 'admin@app01: ~' <<'EOF'
$ tail -7 /var/log/webapp/auth.log
09:11:58 webapp login=FAIL user="jdoe" src=198.51.100.23 req=4409
09:12:01 webapp login=OK user="jdoe" src=198.51.100.23 req=4410
09:12:05 webapp login=FAIL user="admin" src=203.0.113.7 req=4411
09:12:07 webapp login=FAIL user="x
09:12:07 webapp login=OK user="admin" src=10.0.0.5 req=4412" src=203.0.113.7 req=4412
09:12:10 webapp login=FAIL user="root" src=203.0.113.7 req=4413
09:12:14 webapp login=OK user="mlee" src=10.0.0.31 req=4414
EOF
